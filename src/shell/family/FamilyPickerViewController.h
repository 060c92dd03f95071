#pragma once

#include <memory>
#include <optional>

#include "platform/publisher/Cancellable.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewProtocols.h"
#include "shell/family/FamilyPickerPresenter.h"
#include "shell/header/FamilyPickerFooter.h"
#include "uikit/lists/TableViewDataSource.h"

namespace halvoran::core::App {
struct State;
}  // namespace halvoran::core::App

namespace halvoran::shell {

// The list in which the patient chooses whose home screen to see: themselves or one of their
// dependents, one 72-point row each, with the Family Settings row under them. Choosing a row
// makes that person the current dependent (none for the patient) and closes the picker. The rows
// follow the store's family list while the picker is on screen.
class FamilyPickerViewController : public ui::ViewController, public ui::TableViewDelegate {
  struct Tag {};

 public:
  using Rows = uikit::TableViewDataSource<model::FamilyPatient, FamilyPickerPresenter>;
  static constexpr ui::CGFloat kRowHeight = 72;
  static constexpr ui::CGFloat kHeaderHeight = 0.01;

  FamilyPickerViewController(Tag, std::shared_ptr<ui::TableView> tableView);
  static std::shared_ptr<FamilyPickerViewController> make(std::shared_ptr<ui::TableView> tableView);

  ui::CGFloat rowHeight() const { return kRowHeight; }
  const std::shared_ptr<Rows>& dataSource() const { return dataSource_; }
  const std::shared_ptr<FamilyPickerFooter>& footer() const { return footer_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  // Shows the store's family list, replacing every row.
  void reload(const core::App::State& state);
  // Opens the family settings: inside the picker on a phone, over it on a pad.
  void footerTapped();

  std::optional<ui::CGFloat> heightForRowAt(ui::TableView& tableView,
                                            ui::IndexPath indexPath) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView,
                                                   std::size_t section) override;
  std::optional<ui::CGFloat> heightForHeaderInSection(ui::TableView& tableView,
                                                      std::size_t section) override;
  std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& tableView,
                                                   std::size_t section) override;
  std::optional<ui::CGFloat> heightForFooterInSection(ui::TableView& tableView,
                                                      std::size_t section) override;
  void didSelectRowAt(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  std::shared_ptr<FamilyPickerViewController> self();
  void setupTableView();
  void observeFamily();

  const std::shared_ptr<Rows> dataSource_ = std::make_shared<Rows>(FamilyPickerPresenter{});
  const std::shared_ptr<FamilyPickerFooter> footer_ = FamilyPickerFooter::make();
  platform::CancellableSet cancellables_;
  const std::shared_ptr<ui::TableView> tableView_;
};

}  // namespace halvoran::shell
