#pragma once

#include <functional>

namespace halvoran::ui {
class View;
class ViewController;
}  // namespace halvoran::ui

namespace halvoran::uikit {

// The first step of every tap that sends what a patient typed or picked. A field of `screen` still
// being edited ends its editing, so it reports what it shows and the screen's values and buttons
// follow it; then `revalidate` judges the values as they now stand (and sets the buttons). The
// send goes on only when it answers true; a screen that refuses nothing passes no `revalidate`.
// Main queue only.
bool readyToSend(const ui::View& screen, const std::function<bool()>& revalidate = {});
// The same over the controller's view; a controller whose view is not loaded has no field being
// edited.
bool readyToSend(ui::ViewController& screen, const std::function<bool()>& revalidate = {});

}  // namespace halvoran::uikit
