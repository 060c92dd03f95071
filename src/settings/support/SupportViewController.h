/*
 * Declares the support screen, its section model and the table callbacks it answers. A Section is
 * a header title with a list of Items, each one text row, and both compare by value. buildSections
 * is public, so a state can be turned into sections_ without the store, and sections() exposes the
 * result.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/publisher/Cancellable.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewProtocols.h"
#include "uikit/controllers/BackArrowViewController.h"

namespace halvoran::core::App {
// Only declared here. buildSections takes it by reference, so the full type is needed only in the
// source file.
struct State;
}  // namespace halvoran::core::App

namespace halvoran::settings {

// The support screen: the organisation's technical-support address and its hotline for medical
// concerns, as tappable text in a grouped table that follows the customer record in the store.
class SupportViewController : public ui::ViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
 public:
  struct Item {
    std::string text;
    friend bool operator==(const Item&, const Item&) = default;
  };
  struct Section {
    std::string title;
    // buildSections puts exactly one item in each section it makes.
    std::vector<Item> items;
    friend bool operator==(const Section&, const Section&) = default;
  };

  static std::shared_ptr<SupportViewController> make();

  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<uikit::BackArrowViewController>& backButton() const { return backButton_; }
  const std::vector<Section>& sections() const { return sections_; }

  void buildSections(const core::App::State& state);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  std::size_t numberOfSections(ui::TableView& tableView) override;
  std::size_t numberOfRowsInSection(ui::TableView& tableView, std::size_t section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView,
                                                  ui::IndexPath indexPath) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView,
                                                   std::size_t section) override;
  bool shouldHighlightRowAt(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<ui::IndexPath> willSelectRowAt(ui::TableView& tableView,
                                               ui::IndexPath indexPath) override;

 private:
  void setupTableView();
  void observeCustomer();
  std::shared_ptr<ui::View> makeHeaderView(std::size_t section) const;

  // Grouped style. The table is made with the screen but added to the view only in viewDidLoad.
  const std::shared_ptr<ui::TableView> tableView_ =
      std::make_shared<ui::TableView>(ui::Rect{}, ui::TableViewStyle::grouped);
  std::shared_ptr<uikit::BackArrowViewController> backButton_;
  std::vector<Section> sections_;
  // Holds the store subscription for the screen's lifetime. The back arrow's subscriptions are
  // kept in its own set and cancelled on disappear.
  platform::CancellableSet cancellables_;
};

}  // namespace halvoran::settings
