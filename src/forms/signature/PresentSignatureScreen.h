#pragma once

#include <memory>
#include <optional>
#include <string>

#include "forms/fields/ActionMessageSignatureFieldView.h"
#include "platform/ui/controller/ViewController.h"

namespace halvoran::forms {

// Opens a new capture screen for `fieldView` from `presenter`: the field hears the accepted
// signature, the shown picture is offered to the canvas, the screen bears `title` inside a styled
// navigation controller, as a form sheet on a pad and full screen otherwise.
void presentSignatureScreen(ui::ViewController& presenter,
                            const std::shared_ptr<ActionMessageSignatureFieldView>& fieldView,
                            const std::string& title, const std::optional<ui::Image>& image);

}  // namespace halvoran::forms
