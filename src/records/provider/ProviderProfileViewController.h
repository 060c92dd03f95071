#pragma once

#include <memory>

#include "platform/publisher/Cancellable.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/table/TableView.h"
#include "records/provider/ProviderProfilePresenter.h"
#include "uikit/controllers/BackArrowViewController.h"
#include "uikit/lists/TableViewDataSource.h"

namespace halvoran::core::App {
struct State;
}  // namespace halvoran::core::App

namespace halvoran::records {

// The provider of the open conversation's visit: photo, introduction and biography in a grouped
// table that is the screen's view. While shown it follows the open stream and redraws on each of
// its new versions (once per version for this screen).
class ProviderProfileViewController : public ui::ViewController {
  struct Tag {};

 public:
  using DataSource = uikit::TableViewDataSource<ProviderProfilePresenter::Entry,
                                                uikit::SharedPresenter<ProviderProfilePresenter>>;
  static constexpr ui::CGFloat kEstimatedRowHeight = 44;

  ProviderProfileViewController(Tag, std::shared_ptr<ProviderProfilePresenter> presenter);
  static std::shared_ptr<ProviderProfileViewController> make(
      std::shared_ptr<ProviderProfilePresenter> presenter);

  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  ProviderProfilePresenter& presenter() const { return *dataSource_->presenter(); }
  const std::shared_ptr<DataSource>& dataSource() const { return dataSource_; }
  const std::shared_ptr<uikit::BackArrowViewController>& backButton() const { return backButton_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

 private:
  std::shared_ptr<ProviderProfileViewController> self();
  void followStore();
  void streamChanged(const core::App::State& state);

  const std::shared_ptr<ui::TableView> tableView_;
  const std::shared_ptr<DataSource> dataSource_;
  std::shared_ptr<uikit::BackArrowViewController> backButton_;
  platform::CancellableSet cancellables_;
};

}  // namespace halvoran::records
