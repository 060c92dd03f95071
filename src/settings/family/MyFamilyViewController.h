#pragma once

#include <memory>
#include <optional>

#include "core/state/app/AppState.h"
#include "platform/publisher/Cancellable.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewProtocols.h"
#include "platform/ui/view/TextView.h"
#include "settings/family/FamilySettingAddDependentCell.h"
#include "settings/family/FamilySettingPresenter.h"
#include "settings/family/FamilySettingsModel.h"
#include "uikit/controllers/BackArrowViewController.h"
#include "uikit/lists/TableViewDataSource.h"
#include "uikit/views/DefaultSectionHeader.h"

namespace halvoran::settings {

// The "My Family" screen on the table it is given: an explanatory header, one row per dependent
// of the signed-in patient (a tap opens the dependent's profile) and, when the organisation
// allows linking dependents, a row whose button opens the form that adds one. The rows are built
// again for each new version of the signed-in patient while the screen is on screen; without a
// signed-in patient the list stays empty. Main thread.
class MyFamilyViewController : public ui::ViewController,
                               public ui::TableViewDelegate,
                               public FamilySettingAddDependentCellDelegate {
  struct Tag {};

 public:
  using Rows = uikit::TableViewDataSource<FamilySettingsModel, FamilySettingPresenter>;

  static constexpr ui::CGFloat rowHeight = 72;
  static constexpr ui::CGFloat kEstimatedHeaderHeight = 35;
  static constexpr ui::CGFloat kTitleHeaderHeight = 40;
  static constexpr ui::CGFloat kTitleHeaderInset = 15;
  static constexpr ui::EdgeInsets kHeaderTextInsets{20, 15, 20, 15};

  MyFamilyViewController(Tag, std::shared_ptr<ui::TableView> tableView);
  static std::shared_ptr<MyFamilyViewController> make(std::shared_ptr<ui::TableView> tableView);

  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<Rows>& dataSource() const { return dataSource_; }
  const std::shared_ptr<const model::Patient>& currentUser() const { return currentUser_; }
  const std::shared_ptr<uikit::DefaultSectionHeader>& titleHeader() const { return titleHeader_; }
  const std::shared_ptr<ui::TextView>& header() const { return header_; }
  // Null on a pad, which has a Cancel item instead.
  const std::shared_ptr<uikit::BackArrowViewController>& backButton() const { return backButton_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void viewDidDisappear(bool animated) override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

  // The section header: "My Family", as wide as the screen.
  std::shared_ptr<uikit::DefaultSectionHeader> makeTitleHeader() const;
  void handleState(const core::App::State& state);
  void reloadRows(const model::Patient& patient, const core::App::State& state);

  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView,
                                                   std::size_t section) override;
  std::optional<ui::CGFloat> heightForHeaderInSection(ui::TableView& tableView,
                                                      std::size_t section) override;
  std::optional<ui::CGFloat> heightForRowAt(ui::TableView& tableView,
                                            ui::IndexPath indexPath) override;
  void didSelectRowAt(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void didTapAddDependent() override;

 private:
  std::shared_ptr<MyFamilyViewController> self();
  void setupViews();
  void setUpHeaderText();
  void setUpTable();
  void fitHeader();

  std::shared_ptr<uikit::BackArrowViewController> backButton_;
  platform::CancellableSet cancellables_;
  std::shared_ptr<uikit::DefaultSectionHeader> titleHeader_;
  const std::shared_ptr<ui::TextView> header_ = std::make_shared<ui::TextView>();
  std::shared_ptr<const model::Patient> currentUser_;
  std::shared_ptr<Rows> dataSource_;
  const std::shared_ptr<ui::TableView> tableView_;
};

}  // namespace halvoran::settings
