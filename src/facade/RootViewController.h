#pragma once

#include <memory>

namespace halvoran::ui {
class ViewController;
}  // namespace halvoran::ui

namespace halvoran {

// The controller that holds the library's whole user interface, handed to the host once. Until
// the session screens exist it is a plain controller of the toolkit with an empty view; this is
// the one place where the session's root screen is made.
std::shared_ptr<ui::ViewController> makeRootViewController();

}  // namespace halvoran
