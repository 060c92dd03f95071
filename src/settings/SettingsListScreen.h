#pragma once

#include <memory>
#include <optional>

#include "platform/publisher/Cancellable.h"
#include "platform/ui/control/RefreshControl.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewProtocols.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "settings/SettingsListTable.h"
#include "uikit/controllers/BackArrowViewController.h"
#include "uikit/views/DefaultSectionHeader.h"

namespace halvoran::settings {

// What the data-sharing and security screens share: the way back (a left Cancel on a pad, else
// the back arrow), the pulled-to-refresh list on the dark background under its main section
// header, and, while the screen is on screen, the back arrow's and the screen's store
// subscriptions, the screen's following each new version of the signed-in patient. The table is
// reloaded along a size transition. Main queue only.
class SettingsListScreen : public ui::ViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
 public:
  // Null until the view has loaded.
  std::shared_ptr<ui::TableView> tableView() const { return list_ ? list_->table() : nullptr; }
  const std::shared_ptr<ui::RefreshControl>& refreshControl() const { return refreshControl_; }
  const std::shared_ptr<uikit::DefaultSectionHeader>& mainSectionHeader() const {
    return mainSectionHeader_;
  }
  // Null on a pad.
  const std::shared_ptr<uikit::BackArrowViewController>& backButton() const { return backButton_; }
  // Made at the table's first content-size report.
  ui::ConstraintPtr tableHeightConstraint() const {
    return list_ ? list_->heightConstraint() : nullptr;
  }

  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void viewWillTransition(ui::Size size,
                          const std::shared_ptr<ui::TransitionCoordinator>& coordinator) override;

  // The refresh control's action.
  virtual void pulled() = 0;
  // Runs once for each new version of the signed-in patient while the screen is on screen.
  virtual void currentUserChanged() = 0;

 protected:
  static constexpr ui::CGFloat kHeaderEstimate = 35;
  static constexpr ui::CGFloat kRowEstimate = 160;

  // The way back, the background, the refresh control and its action, `header` as the main
  // section header and the list with the screen as data source and delegate.
  void setUpList(std::shared_ptr<uikit::DefaultSectionHeader> header, bool allowsSelection);
  void reloadTable();

  platform::CancellableSet cancellables_;
  std::shared_ptr<uikit::DefaultSectionHeader> mainSectionHeader_;
  std::shared_ptr<uikit::BackArrowViewController> backButton_;
  const std::shared_ptr<ui::RefreshControl> refreshControl_ =
      std::make_shared<ui::RefreshControl>();
  std::optional<SettingsListTable> list_;

 private:
  std::shared_ptr<SettingsListScreen> listScreen();
  void observeStore();
};

}  // namespace halvoran::settings
