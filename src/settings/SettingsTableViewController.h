#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/publisher/Cancellable.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewProtocols.h"
#include "shell/banner/PinnedBanner.h"
#include "uikit/controllers/BackArrowViewController.h"

namespace halvoran::core::App {
struct State;
}  // namespace halvoran::core::App
namespace halvoran::model {
struct Patient;
}  // namespace halvoran::model

namespace halvoran::settings {

// The settings list: the patient's account rows as the organisation's switches allow, then
// sign-out, the host's version, account deletion and debug, each in a section of its own. The
// rows follow the signed-in patient, the organisation and the configuration while the screen
// shows. Main queue only.
class SettingsTableViewController : public ui::ViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
 public:
  // What a row is; the cell and the selection go by it, never by the (translated) title.
  enum class ItemKind { account, insurance, signOut, version, deletion, debug };

  struct Item {
    std::string name;
    ItemKind kind = ItemKind::account;
    std::function<void(const std::shared_ptr<SettingsTableViewController>&)> strategy;
  };
  using Section = std::vector<Item>;

  static constexpr ui::CGFloat kHeaderSpacerHeight = 20;
  static constexpr ui::CGFloat kFooterHeight = 0.01;
  static constexpr ui::CGFloat kSeparatorInset = 16;
  static constexpr ui::CGFloat kTextSizeDrop = 2;

  SettingsTableViewController();
  static std::shared_ptr<SettingsTableViewController> make();

  const std::vector<Section>& itemMatrix() const { return itemMatrix_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<uikit::BackArrowViewController>& backButton() const { return backButton_; }
  const std::shared_ptr<shell::PinnedBanner>& pinnedBanner() const { return pinnedBanner_; }
  std::size_t subscriptionCount() const { return cancellables_.size(); }

  // The row at `indexPath`; nothing out of range.
  const Item* item(ui::IndexPath indexPath) const;
  void buildItemMatrix();
  // The account rows from the store's customer and patient now; none without a customer.
  static Section accountItems(const core::App::State& state);
  // "Version <host version>"; none when the host has no version.
  static Section versionItems();

  std::shared_ptr<ui::TableViewCell> cell(ui::IndexPath indexPath) const;
  void didSelect(ui::IndexPath indexPath);

  using RefreshDone = std::function<void(const std::shared_ptr<const model::Patient>&)>;
  void refreshCurrentUser(RefreshDone done = nullptr);
  void confirmSignOut();
  void signOut();
  void openInsurance();
  void openSupport();
  void openSystemSettings();
  void openTermsOfUse();
  void openDeleteAccount();
  void openDebug();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  ui::StatusBarStyle preferredStatusBarStyle() const override {
    return ui::StatusBarStyle::lightContent;
  }

  std::size_t numberOfSections(ui::TableView&) override { return itemMatrix_.size(); }
  std::size_t numberOfRowsInSection(ui::TableView&, std::size_t section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView&,
                                                  ui::IndexPath indexPath) override {
    return cell(indexPath);
  }
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, std::size_t) override;
  std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView&, std::size_t) override;
  std::optional<ui::CGFloat> heightForFooterInSection(ui::TableView&, std::size_t) override {
    return kFooterHeight;
  }
  void didSelectRowAt(ui::TableView&, ui::IndexPath indexPath) override { didSelect(indexPath); }

 private:
  std::shared_ptr<SettingsTableViewController> self();
  void layOutTable();
  void setUpTable();
  void observeState(const core::App::State& state);
  void rebuild();

  std::vector<Section> itemMatrix_;
  std::shared_ptr<uikit::BackArrowViewController> backButton_;
  platform::CancellableSet cancellables_;
  const std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<shell::PinnedBanner> pinnedBanner_;
  // While the profile refreshes for the plans: further taps on the row are ignored.
  bool openingInsurance_ = false;
};

}  // namespace halvoran::settings
