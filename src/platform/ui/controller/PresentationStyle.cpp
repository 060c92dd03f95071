/*
 * Maps each style to its name by indexing an array with the enumerator's value, so the array's
 * order must match the order in which the enum is declared.
 */
#include "platform/ui/controller/PresentationStyle.h"

#include <array>

namespace halvoran::ui {

std::string_view name(ModalPresentationStyle style) {
  constexpr std::array<std::string_view, 8> names = {
      "automatic",      "fullScreen",     "pageSheet",          "formSheet",
      "currentContext", "overFullScreen", "overCurrentContext", "popover"};
  return names[static_cast<std::size_t>(style)];
}

bool hidesPresenter(ModalPresentationStyle style) {
  // Only these two styles hide the presenter; the over styles and sheets leave it in view.
  return style == ModalPresentationStyle::fullScreen ||
         style == ModalPresentationStyle::currentContext;
}

std::string_view name(ModalTransitionStyle style) {
  constexpr std::array<std::string_view, 4> names = {"coverVertical", "flipHorizontal",
                                                     "crossDissolve", "partialCurl"};
  return names[static_cast<std::size_t>(style)];
}

}  // namespace halvoran::ui
