#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/controller/ViewController.h"

namespace halvoran::ui {

// How the columns of a split share the screen; the platform's raw values.
enum class SplitViewControllerDisplayMode {
  automatic = 0,
  secondaryOnly = 1,
  oneBesideSecondary = 2,  // all columns side by side
  oneOverSecondary = 3,
  twoBesideSecondary = 4,
  twoOverSecondary = 5,
  twoDisplaceSecondary = 6,
};

// Two columns of controllers: the primary one on the leading side and the secondary one filling
// the rest. Both children appear with the split. The primary column takes its width from the
// platform's default held between the minimum and maximum widths set; it is hidden when only the
// secondary column is shown. Made with its default constructor only.
class SplitViewController : public ViewController {
 public:
  using DisplayMode = SplitViewControllerDisplayMode;
  // The primary column's width when no bound moves it.
  static constexpr CGFloat kDefaultPrimaryColumnWidth = 320;

  SplitViewController() = default;

  const std::vector<ViewControllerPtr>& viewControllers() const { return children(); }
  // The primary controller, then the secondary one; controllers past the second are ignored.
  void setViewControllers(std::vector<ViewControllerPtr> controllers);

  DisplayMode preferredDisplayMode() const { return displayMode_; }
  void setPreferredDisplayMode(DisplayMode mode);
  // Bounds of the primary column's width; none leaves the platform's default.
  std::optional<CGFloat> minimumPrimaryColumnWidth() const { return minimumWidth_; }
  void setMinimumPrimaryColumnWidth(std::optional<CGFloat> width);
  std::optional<CGFloat> maximumPrimaryColumnWidth() const { return maximumWidth_; }
  void setMaximumPrimaryColumnWidth(std::optional<CGFloat> width);
  // The width the primary column takes now: the default, raised to the minimum, then lowered to
  // the maximum, never wider than the split; 0 while only the secondary column shows.
  CGFloat primaryColumnWidth() const;

  void loadView() override;
  void viewDidLayoutSubviews() override;

 private:
  void layoutColumns();

  DisplayMode displayMode_ = DisplayMode::automatic;
  std::optional<CGFloat> minimumWidth_;
  std::optional<CGFloat> maximumWidth_;
};

}  // namespace halvoran::ui
