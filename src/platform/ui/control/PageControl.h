#pragma once

#include <optional>

#include "platform/ui/control/Control.h"

namespace halvoran::ui {

// Values set on the page-control appearance; unset ones leave the control's own alone.
struct PageControlAppearance {
  std::optional<Color> pageIndicatorTintColor;
  std::optional<Color> currentPageIndicatorTintColor;
  std::optional<bool> isUserInteractionEnabled;
};

// Dots for the pages of a paged view.
class PageControl : public Control {
 public:
  using Control::Control;

  // The process-wide appearance, and the one for controls inside a page view controller, which
  // wins where it sets a value. Used on the main thread only.
  static PageControlAppearance& appearance();
  static PageControlAppearance& appearanceWhenContainedInPageViewController();
  static void resetAppearance();

  std::size_t numberOfPages() const { return pages_; }
  void setNumberOfPages(std::size_t pages) { pages_ = pages; }
  std::size_t currentPage() const { return current_; }
  void setCurrentPage(std::size_t page) { current_ = page; }
  const std::optional<Color>& pageIndicatorTintColor() const { return tint_; }
  void setPageIndicatorTintColor(std::optional<Color> color) { tint_ = std::move(color); }
  const std::optional<Color>& currentPageIndicatorTintColor() const { return currentTint_; }
  void setCurrentPageIndicatorTintColor(std::optional<Color> color) {
    currentTint_ = std::move(color);
  }
  // Takes the appearance's values, the contained one over the general one.
  void applyAppearance(bool insidePageViewController);

 private:
  void apply(const PageControlAppearance& appearance);

  std::size_t pages_ = 0;
  std::size_t current_ = 0;
  std::optional<Color> tint_;
  std::optional<Color> currentTint_;
};

}  // namespace halvoran::ui
