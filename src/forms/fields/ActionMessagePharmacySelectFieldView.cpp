/*
 * Runs the pharmacy-select field: a table of cards over an add button, with the view acting as the
 * table's data source and delegate. The choice is held as a pharmacy id, not a row, and
 * `chosenRow` finds that id in the shared list each time, so it follows a card that `putOnTop`
 * moves. Every report of a choice or a cleared choice passes through `report`, which needs a field
 * name and a live delegate. The prefill applies at most once and is turned off by `showAnswer` or
 * by an added pharmacy. ADD PHARMACY hands the view to the delegate's search, which comes back
 * through `didChoosePharmacy` and then `addPharmacy`.
 */
#include "forms/fields/ActionMessagePharmacySelectFieldView.h"

#include <algorithm>

#include "forms/fields/FieldViewBase.h"
#include "forms/pharmacy/PharmacyAddressLine.h"
#include "platform/texts/FormTexts.h"
#include "platform/ui/view/ScrollView.h"
#include "shell/cards/UniversalCardCell.h"
#include "uikit/theme/Styles.h"

namespace halvoran::forms {

namespace pharmacy_select_field_detail {

ui::Color pharmacyFieldColor(uikit::Styles::Color color) {
  return uikit::Styles::color(color);
}

void holdVertically(ui::View& view) {
  // Required vertical hugging and compression resistance keep the view at exactly its content
  // height.
  view.setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::vertical);
  view.setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                               ui::LayoutAxis::vertical);
}

ui::IndexPath rowPath(std::size_t row) {
  // The table has a single section, so only the row varies.
  return ui::IndexPath{.section = 0, .row = row};
}

// All six details a pharmacy needs to become an option.
bool isComplete(const model::Pharmacies::Pharmacy& pharmacy) {
  // The second address line and the specialties are not checked; a pharmacy lacking any other of
  // these details is refused.
  return pharmacy.addressLine1 && pharmacy.city && pharmacy.state && pharmacy.zipcode &&
         pharmacy.id && pharmacy.name;
}

}  // namespace pharmacy_select_field_detail

ActionMessagePharmacySelectFieldView::ActionMessagePharmacySelectFieldView(
    Tag, Field field, std::shared_ptr<PharmacyOptionList> list)
    : field_(std::move(field)), options_(std::move(list)) {}

std::shared_ptr<ActionMessagePharmacySelectFieldView> ActionMessagePharmacySelectFieldView::make(
    Field field, std::shared_ptr<PharmacyOptionList> options) {
  // Without a shared list, the view gets one of its own, so its added pharmacies last only as long
  // as that list.
  if (!options) options = std::make_shared<PharmacyOptionList>();
  // `fillOnce` keeps a list that is already filled, so pharmacies that other views of the field
  // added stay in it.
  options->fillOnce(field.options);
  auto view = std::make_shared<ActionMessagePharmacySelectFieldView>(Tag{}, std::move(field),
                                                                     std::move(options));
  // Setup runs only after the shared pointer owns the view, because `setUpTable` and `setUpButton`
  // call `sharedView()`.
  view->setupView();
  return view;
}

// ---- building

void ActionMessagePharmacySelectFieldView::setupView() {
  // This runs before the type check, so even an empty view of another type keeps its content
  // height.
  pharmacy_select_field_detail::holdVertically(*this);
  if (field_.type != model::ActionMessagesFieldType::pharmacySelect) return;
  // `built_` is set before the table is set up, so the `reloadData` inside `setUpTable` already
  // sees the options.
  built_ = true;
  addFieldStack(*this, stackView_, kStackSpacing, ui::LayoutPriority::defaultLow());
  setUpTable();
  setUpButton();
}

void ActionMessagePharmacySelectFieldView::setUpTable() {
  auto& table = *tableView_;
  const auto self = std::static_pointer_cast<ActionMessagePharmacySelectFieldView>(sharedView());
  table.setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
  table.setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
  table.setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  table.setTableFooterView(std::make_shared<ui::View>());
  // One card at a time, kept in step with the choice by the view itself.
  table.setAllowsMultipleSelection(false);
  table.setScrollEnabled(false);
  table.setRowHeight(ui::TableView::automaticDimension);
  table.setEstimatedRowHeight(kEstimatedRowHeight);
  table.setBackgroundColor(
      pharmacy_select_field_detail::pharmacyFieldColor(uikit::Styles::Color::background));
  pharmacy_select_field_detail::holdVertically(table);
  table.registerFactory(kCardReuseIdentifier, [](const std::string& identifier) {
    return shell::UniversalCardCell::make(identifier);
  });
  table.setTranslatesAutoresizingMaskIntoConstraints(false);
  stackView_->addArrangedSubview(tableView_);
  // The 300 points hold only until the content-size observer or the line after `reloadData`
  // replaces them.
  tableViewHeightConstraint_ = table.heightAnchor().constraintEqualToConstant(kInitialTableHeight);
  tableViewHeightConstraint_->setActive(true);
  // The table is as tall as its cards, so it never scrolls inside the page.
  table.setContentSizeObserver(
      [weak = std::weak_ptr<ActionMessagePharmacySelectFieldView>(self)](ui::Size size) {
        if (const auto view = weak.lock(); view && view->tableViewHeightConstraint_) {
          view->tableViewHeightConstraint_->setConstant(size.height);
        }
      });
  table.reloadData();
  // An empty table measures no change from its empty start, and is as tall as its cards too.
  tableViewHeightConstraint_->setConstant(table.contentSize().height);
}

void ActionMessagePharmacySelectFieldView::setUpButton() {
  auto& button = *addPharmacyButton_;
  button.setConfig(uikit::FancyButton::Config::normal);
  // The title is set again on trait changes, so it follows the current language text.
  setButtonTitle();
  button.setAccessibilityLabel(
      texts::localized(texts::ActionMessageFieldStrings::addPharmacyAccessibilityText,
                       "Tap to find and add a pharmacy"));
  button.setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::horizontal);
  button.setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                 ui::LayoutAxis::horizontal);
  button.addTarget(
      std::weak_ptr<ActionMessagePharmacySelectFieldView>(
          std::static_pointer_cast<ActionMessagePharmacySelectFieldView>(sharedView())),
      &ActionMessagePharmacySelectFieldView::addPharmacyButtonTapped, ui::touchUpInside);
  stackView_->addArrangedSubview(addPharmacyButton_);
}

void ActionMessagePharmacySelectFieldView::setButtonTitle() {
  addPharmacyButton_->setTitle(
      texts::localized(texts::ActionMessageFieldStrings::addPharmacyButtonText, "ADD PHARMACY"));
  addPharmacyButton_->updateTitle();
}

// ---- the cards

std::size_t ActionMessagePharmacySelectFieldView::numberOfRowsInSection(ui::TableView& table,
                                                                        std::size_t section) {
  (void)table, (void)section;
  // Before the build, or for a field of another type, the table has no rows.
  return built_ ? options().size() : 0;
}

// Every row gets a new card; the table shows it chosen when its row is the selected one.
std::shared_ptr<ui::TableViewCell> ActionMessagePharmacySelectFieldView::cellForRowAt(
    ui::TableView& table, ui::IndexPath indexPath) {
  (void)table;
  // A row past the end of the list gets no cell.
  if (indexPath.row >= options().size()) return nullptr;
  const auto& option = options()[indexPath.row];
  using pharmacy_select_field_detail::pharmacyFieldColor;
  const auto primary = pharmacyFieldColor(uikit::Styles::Color::primary);
  auto cell = shell::UniversalCardCell::make(kCardReuseIdentifier);
  cell->configure(pharmacyFieldColor(uikit::Styles::Color::background), primary, false, primary,
                  kCardLineWidth, nullptr, option.label,
                  pharmacyAddressLine(option.addressLine1, option.city, option.state),
                  option.specialties, std::nullopt, false);
  return cell;
}

std::shared_ptr<ui::TableViewCell> ActionMessagePharmacySelectFieldView::previouslySelectedCell()
    const {
  // The row is found again from the id, so it stays right after the list is reordered; if the id
  // is no longer in the list, there is no cell.
  const auto row = chosenRow();
  return row ? tableView_->cellForRow(pharmacy_select_field_detail::rowPath(*row)) : nullptr;
}

// ---- choosing

// Without a field name, or on a card without a pharmacy id, a tap changes nothing.
std::optional<ui::IndexPath> ActionMessagePharmacySelectFieldView::willSelectRowAt(
    ui::TableView& table, ui::IndexPath indexPath) {
  (void)table;
  // Returning no index path refuses the selection; the same test also guards against a row past
  // the end of the list.
  if (!field_.name || indexPath.row >= options().size() || !options()[indexPath.row].value) {
    return std::nullopt;
  }
  return indexPath;
}

// A tap on the chosen card takes the choice back, whatever the table did with the tap; a tap on
// another card takes the old choice back first.
void ActionMessagePharmacySelectFieldView::didSelectRowAt(ui::TableView& table,
                                                          ui::IndexPath indexPath) {
  // The same test runs again, so a call that bypasses `willSelectRowAt` still changes nothing.
  if (!willSelectRowAt(table, indexPath)) return;
  // For example, with row 2 chosen, a tap on row 2 clears the choice and reports absent. A tap on
  // row 0 first reports absent, then reports row 0's id. An empty `chosenRow` never equals a row.
  if (chosenRow() == indexPath.row) {
    clearChoice();
    return;
  }
  // Testing the id rather than the row also clears an id that no card holds any longer.
  if (chosenValue_) clearChoice();
  choose(indexPath.row);
}

void ActionMessagePharmacySelectFieldView::didDeselectRowAt(ui::TableView& table,
                                                            ui::IndexPath indexPath) {
  (void)table;
  // Only a deselection of the chosen row clears it; deselecting any other row is ignored.
  if (field_.name && chosenRow() == indexPath.row) clearChoice();
}

void ActionMessagePharmacySelectFieldView::choose(std::size_t row) {
  // Callers have already checked that `row` is in range.
  chosenValue_ = options()[row].value;
  tableView_->selectRow(pharmacy_select_field_detail::rowPath(row), true);
  report(chosenValue_);
}

void ActionMessagePharmacySelectFieldView::clearChoice() {
  if (const auto row = chosenRow()) {
    tableView_->deselectRow(pharmacy_select_field_detail::rowPath(*row), true);
  }
  chosenValue_.reset();
  // Absent is reported even when the old id no longer matched any card.
  report(std::nullopt);
}

void ActionMessagePharmacySelectFieldView::report(const std::optional<std::string>& value) const {
  if (!field_.name) return;
  if (const auto delegate = pharmacySelectDelegate()) {
    delegate->pharmacyFieldValueChanged(*field_.name, value);
  }
}

std::optional<std::size_t> ActionMessagePharmacySelectFieldView::chosenRow() const {
  return chosenValue_ ? rowOfValue(*chosenValue_) : std::nullopt;
}

std::optional<std::size_t> ActionMessagePharmacySelectFieldView::rowOfValue(
    const std::string& value) const {
  const auto& held = options();
  // The search is linear and takes the first match. An option without a value never equals the id.
  const auto found = std::ranges::find_if(held, [&](const Option& o) { return o.value == value; });
  if (found == held.end()) return std::nullopt;
  return static_cast<std::size_t>(found - held.begin());
}

// ---- prefill and held answers

void ActionMessagePharmacySelectFieldView::applyPrefill() {
  // The flag is cleared only once the view is built, so a call before the build leaves the prefill
  // pending, and a second call does nothing.
  if (!built_ || !shouldPrefill_) return;
  shouldPrefill_ = false;
  const auto& prefill = field_.value;
  // The prefill is used up even when it is missing or the field has no name.
  if (!prefill || !prefill->stringValue || !field_.name) return;
  // Unlike `showAnswer`, this path reports the choice; a prefilled id that matches no card reports
  // nothing.
  if (const auto row = rowOfValue(*prefill->stringValue)) choose(*row);
}

void ActionMessagePharmacySelectFieldView::showAnswer(const HeldAnswer& answer) {
  // The prefill is turned off before any check, so even an ignored answer turns it off.
  shouldPrefill_ = false;
  const auto* held = std::get_if<FormAnswer>(&answer);
  const auto* text = held ? held->text() : nullptr;
  if (!built_ || !text) return;
  const auto row = rowOfValue(*text);
  if (!row) return;
  chosenValue_ = *text;
  // The row is selected without animation and without a report.
  tableView_->selectRow(pharmacy_select_field_detail::rowPath(*row), false);
}

// ---- the search

void ActionMessagePharmacySelectFieldView::addPharmacyButtonTapped() {
  if (const auto delegate = pharmacySelectDelegate()) {
    // The view passes itself, so the search can hand its pick back through `didChoosePharmacy`.
    delegate->openPharmacySearch(
        std::static_pointer_cast<ActionMessagePharmacySelectFieldView>(sharedView()));
  }
}

bool ActionMessagePharmacySelectFieldView::didChoosePharmacy(
    const model::Pharmacies::Pharmacy& pharmacy) {
  // For example, a pharmacy without a ZIP code returns false and leaves the list unchanged.
  if (!pharmacy_select_field_detail::isComplete(pharmacy)) return false;
  // The second address line is not carried over.
  addPharmacy(Option{.label = pharmacy.name,
                     .value = pharmacy.id,
                     .addressLine1 = pharmacy.addressLine1,
                     .addressLine2 = std::nullopt,
                     .city = pharmacy.city,
                     .state = pharmacy.state,
                     .zipcode = pharmacy.zipcode,
                     .specialties = pharmacy.specialties});
  return true;
}

void ActionMessagePharmacySelectFieldView::addPharmacy(const Option& option) {
  // The prefill flag is cleared only after these checks, so a refused option leaves the prefill
  // pending.
  if (!built_ || !field_.name || !option.value) return;
  shouldPrefill_ = false;
  options_->putOnTop(option);
  // The table is reloaded before selecting row 0, so row 0 is the new card placed on top.
  tableView_->reloadData();
  chosenValue_ = option.value;
  tableView_->selectRow(pharmacy_select_field_detail::rowPath(0), false);
  // Here the old choice is replaced with a single report of the new id.
  report(chosenValue_);
  scrollPageToTop();
}

// The page's scroll view holds the page's stack, which holds this view.
void ActionMessagePharmacySelectFieldView::scrollPageToTop() const {
  // If the view is not inside a stack inside a scroll view, nothing scrolls. An offset of minus
  // the top inset shows the very top of the page.
  const auto stack = superview();
  const auto page = stack ? std::dynamic_pointer_cast<ui::ScrollView>(stack->superview()) : nullptr;
  if (page) page->setContentOffset({0, -page->contentInset().top}, true);
}

void ActionMessagePharmacySelectFieldView::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  // The base class handles the change first. Once built, the title is localized again and every
  // card is rebuilt with the current colours.
  ui::View::traitCollectionDidChange(previous);
  if (!built_) return;
  setButtonTitle();
  tableView_->reloadData();
}

}  // namespace halvoran::forms
