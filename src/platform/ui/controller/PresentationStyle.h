#pragma once

#include <string_view>

namespace halvoran::ui {

enum class ModalPresentationStyle {
  automatic,
  fullScreen,
  pageSheet,
  formSheet,
  currentContext,
  overFullScreen,
  overCurrentContext,
  popover,
};
std::string_view name(ModalPresentationStyle style);
// Whether a presentation in this style takes the presenter out of view (it then hears the
// disappear pair, and the appear pair after the dismissal).
bool hidesPresenter(ModalPresentationStyle style);

enum class ModalTransitionStyle { coverVertical, flipHorizontal, crossDissolve, partialCurl };
std::string_view name(ModalTransitionStyle style);

}  // namespace halvoran::ui
