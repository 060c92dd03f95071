/*
 * Runs the labs screen, a two-section table of a patient's lab orders (section 0) and lab results
 * (section 1). The first load asks the service for both groups at once; only results are paged.
 * Each further page is asked for with a page number as results rows reach the screen, through a
 * PagedLoader whose rules call showLabs for a first page and appendLabResults for later ones.
 * viewDidLoad builds the views before the first load so the answer has a table to fill, and
 * pulling the list loads the first page again. Tapping a card opens the order's requisition or the
 * result's report, shows an alert when that cannot be done, and records the view for analytics.
 */
#include "records/labs/PatientLabsViewController.h"

#include <boost/json.hpp>
#include <utility>

#include "core/di/DI.h"
#include "core/effects/RecordsEffects.h"
#include "model/helpers/DateHelper.h"
#include "platform/texts/RecordsTexts.h"
#include "platform/texts/SharedTexts.h"
#include "platform/texts/TextFormat.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/AlertController.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "records/goals/GoalActions.h"
#include "records/goals/GoalCards.h"
#include "records/labs/PatientLabTableViewCell.h"
#include "uikit/alerts/AlertBuilder.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/images/ImageAddress.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::records {
namespace labs_screen_detail {

using Labs = std::vector<model::PatientLab::Data>;
using Section = uikit::DataSource<model::PatientLab::Data>::Section;
// Every row of both sections uses the one cell type registered under this identifier in setupView.
constexpr const char* kCellIdentifier = PatientLabTableViewCell::kReuseIdentifier;

// Shared by both presenters, which differ only in the strip colour. A dequeued cell that is not a
// lab card yields a blank cell instead of failing.
std::shared_ptr<ui::TableViewCell> card(const model::PatientLab::Data& lab,
                                        const uikit::TableViewProperties& properties,
                                        uikit::Styles::Color line) {
  const auto cell = std::dynamic_pointer_cast<PatientLabTableViewCell>(properties.dequeuedCell);
  if (!cell) return std::make_shared<ui::TableViewCell>();
  cell->configure(uikit::Styles::color(line), lab);
  return cell;
}

// Builds a section from `labs`, moved in, followed by `more`, copied. 20 rows already shown plus a
// 10-row page give a 30-row section, with space reserved for both at once.
Section rowsOf(Labs labs, const Labs& more = {}) {
  Section section;
  section.reserve(labs.size() + more.size());
  for (auto& lab : labs) section.emplace_back(std::move(lab), kCellIdentifier);
  for (const auto& lab : more) section.emplace_back(lab, kCellIdentifier);
  return section;
}

// The row that stands for an empty group.
Section placeholder(std::string id, std::string text) {
  // Only the id and the message are set. The message is what makes the card a placeholder, and
  // what didSelectRowAt checks to ignore the tap.
  model::PatientLab::Data lab;
  lab.id = std::move(id);
  lab.emptyStateText = std::move(text);
  return rowsOf({std::move(lab)});
}

// A group without links, or whose links carry no next page, yields nothing, which ends paging for
// the results.
std::optional<std::int64_t> nextOf(const model::PatientLab& group) {
  return group.links ? group.links->next : std::nullopt;
}

}  // namespace labs_screen_detail

std::shared_ptr<ui::TableViewCell> LabOrdersPresenter::cell(
    const Model& lab, const uikit::TableViewProperties& properties) const {
  // Orders keep the cell's default strip colour.
  return labs_screen_detail::card(lab, properties, uikit::Styles::Color::saphire_50);
}

std::shared_ptr<ui::TableViewCell> LabResultsPresenter::cell(
    const Model& lab, const uikit::TableViewProperties& properties) const {
  // Results get a different strip colour so the two sections can be told apart.
  return labs_screen_detail::card(lab, properties, uikit::Styles::Color::goalBoarder);
}

// Tag keeps construction to make(), which adds the label and its constraints.
std::shared_ptr<LabsSectionHeaderView> LabsSectionHeaderView::make() {
  auto header = std::make_shared<LabsSectionHeaderView>(Tag{});
  header->setupView();
  return header;
}

void LabsSectionHeaderView::setupView() {
  auto& label = *label_;
  // The same size rule as the lab cell's lines, scaled by the header's own factor, read once when
  // the header is made.
  label.setFont(ui::Font::systemFont(
      (ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2) * kFontFactor));
  label.setTextColor(uikit::Styles::color(uikit::Styles::Color::text));
  label.setNumberOfLines(0);
  label.setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  label.setTextAlignment(ui::TextAlignment::natural);
  label.setTranslatesAutoresizingMaskIntoConstraints(false);
  addSubview(label_);
  // The label sits kTopInset below the header's top and fills the rest, so its wrapped text sets
  // the header's height.
  ui::LayoutConstraint::activate({
      label.topAnchor().constraintEqualTo(topAnchor(), kTopInset),
      label.bottomAnchor().constraintEqualTo(bottomAnchor()),
      label.leadingAnchor().constraintEqualTo(leadingAnchor()),
      label.trailingAnchor().constraintEqualTo(trailingAnchor()),
  });
}

// The loader's fetch and rules capture `this`, so it is built here, together with the screen that
// owns it.
PatientLabsViewController::PatientLabsViewController(
    Tag, std::int64_t patientId, std::shared_ptr<core::AnalyticsSender> analytics)
    : patientId_(patientId), analytics_(std::move(analytics)), loader_(makeLoader()) {}

std::shared_ptr<PatientLabsViewController> PatientLabsViewController::make(
    std::int64_t patientId, std::shared_ptr<core::AnalyticsSender> analytics) {
  return std::make_shared<PatientLabsViewController>(Tag{}, patientId, std::move(analytics));
}

// shared_from_this only works once the screen is owned by a shared pointer, so self() is called
// from viewDidLoad onward and not from the constructor.
std::shared_ptr<PatientLabsViewController> PatientLabsViewController::self() {
  return std::static_pointer_cast<PatientLabsViewController>(shared_from_this());
}

// The rules see the screen through `this`: the loader is a member, so it and its answers go
// with the screen.
PatientLabsViewController::Loader PatientLabsViewController::makeLoader() {
  Loader::Rules rules;
  // A first answer replaces both sections.
  rules.first = [this](model::PatientLabs labs) { showLabs(labs); };
  rules.next = [this](model::PatientLabs labs, Page) {
    // The rows already in the results section are passed along, or none when it has no rows, so
    // the new page is shown after them.
    appendLabResults(labs, results_->dataSource().items(1).value_or(labs_screen_detail::Labs{}));
  };
  // A page's request takes its progress down once more, as the full load's effect does itself.
  rules.arrived = [](std::optional<Page> page) {
    const auto hud = uikit::installedEffectPorts().hud;
    if (hud && page) hud->dismissThemed();
  };
  // Every request, first or next, goes through fetchNextLabsPage; the loader supplies the page, or
  // none for the first.
  return Loader([this](std::optional<Page> page,
                       Loader::Reply reply) { fetchNextLabsPage(page, std::move(reply)); },
                std::move(rules));
}

void PatientLabsViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  setupView();
  // The first load comes after setupView, so the data sources, table and refresh control exist
  // when its answer arrives.
  fetchInitialPatientLabs();
}

void PatientLabsViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // The back button watches the store only while the screen is visible; viewDidDisappear cancels
  // what this starts.
  if (backButton_) backButton_->observeStore();
}

void PatientLabsViewController::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  if (backButton_) backButton_->cancellables().cancelAll();
}

void PatientLabsViewController::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ViewController::traitCollectionDidChange(previous);
  // Row cells are configured again, and section headers, made on each request, pick up the current
  // body text size.
  tableView_->reloadData();
}

// ---- loading

void PatientLabsViewController::fetchInitialPatientLabs() {
  // Also the refresh control's target, so a pull asks for the first page again.
  loader_.loadFirst();
}

void PatientLabsViewController::fetchNextLabsPage(std::optional<Page> page, Loader::Reply reply) {
  // The first load sends no parameters and gets orders and results together. A page request names
  // the page and the results status alone; page 2 sends {"page": 2, "status": "lab_results"}.
  boost::json::object params;
  if (page) {
    params["page"] = *page;
    params["status"] = "lab_results";
  }
  // The loader's reply is passed through unchanged.
  core::fetchLabs(uikit::ThemeConfiguration::container(), uikit::installedEffectPorts(), patientId_,
                  std::make_shared<const boost::json::object>(std::move(params)), std::move(reply));
}

void PatientLabsViewController::showLabs(const model::PatientLabs& labs) {
  namespace detail = labs_screen_detail;
  // Either group missing counts as nothing to show, the same as both being empty.
  const bool missing = !labs.labOrders || !labs.labResults;
  // An empty load changes neither the rows nor the results page to ask for next: a page left
  // from an earlier load is still asked for when the last results row shows.
  if (missing || (labs.labOrders->data.empty() && labs.labResults->data.empty())) {
    empty_.view->setHidden(false);
    return;
  }
  // With anything to show, the empty state hides and both sections are filled, an empty group
  // getting one placeholder row with a fixed id. For 3 orders and no results, that is three order
  // cards and the "There are no Lab Results" row.
  empty_.view->setHidden(true);
  const auto& results = *labs.labResults;
  // The next results page is taken only from a non-empty results group; with orders alone, any
  // page from an earlier load stays.
  if (!results.data.empty()) loader_.setNextPage(labs_screen_detail::nextOf(results));
  const auto& orders = labs.labOrders->data;
  // Each data source holds its rows under the table section it serves, 0 for orders and 1 for
  // results.
  orders_->dataSource().replace(
      0, orders.empty() ? detail::placeholder(
                              kOrdersEmptyId,
                              texts::localized(texts::MedicalRecordsStrings::noLabOrdersLabelText,
                                               "There are no Lab Orders"))
                        : detail::rowsOf(orders));
  results_->dataSource().replace(
      1, results.data.empty()
             ? detail::placeholder(
                   kResultsEmptyId,
                   texts::localized(texts::MedicalRecordsStrings::noLabResultsLabelText,
                                    "There are no Lab Results"))
             : detail::rowsOf(results.data));
  // Reloaded once, after both replacements, so the table sees both sections change together.
  tableView_->reloadData();
}

void PatientLabsViewController::appendLabResults(const model::PatientLabs& labs,
                                                 std::vector<model::PatientLab::Data> rows) {
  // An answer without results keeps the rows and the page to ask for next as they were; the reload
  // still runs.
  if (labs.labResults) {
    // On the last page nextOf gives nothing, and willDisplay stops passing rows to the loader.
    loader_.setNextPage(labs_screen_detail::nextOf(*labs.labResults));
    results_->dataSource().replace(
        1, labs_screen_detail::rowsOf(std::move(rows), labs.labResults->data));
  }
  tableView_->reloadData();
}

// ---- views

void PatientLabsViewController::setupView() {
  // Needs self(), so this runs only after make() has handed the screen to a shared pointer.
  backButton_ = uikit::addCancelOrBackArrow(self());
  refreshControl_->setTintColor(uikit::Styles::color(uikit::Styles::Color::text));
  // The target is held weakly, so the control does not keep the screen alive.
  refreshControl_->addTarget(std::weak_ptr(self()),
                             &PatientLabsViewController::fetchInitialPatientLabs, ui::valueChanged);
  loader_.setRefreshControl(refreshControl_);
  const auto& root = view();
  root->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  auto& table = *tableView_;
  table.setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(tableView_);
  // The table fills the height and sits 16 points in from each side.
  ui::LayoutConstraint::activate({
      table.topAnchor().constraintEqualTo(root->topAnchor()),
      table.bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      table.leadingAnchor().constraintEqualTo(root->leadingAnchor(), kTableInset),
      table.trailingAnchor().constraintEqualTo(root->trailingAnchor(), -kTableInset),
  });
  styleRecordsTable(table, refreshControl_, kHeaderHeight, kRowHeight);
  // Cells made for the identifier are lab cards, which card() relies on when it casts them.
  table.registerFactory(labs_screen_detail::kCellIdentifier, [](const std::string& identifier) {
    return PatientLabTableViewCell::make(identifier);
  });
  // The screen answers as the table's data source and forwards each section to its own data
  // source.
  table.setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
  table.setDelegate(self());
  // Last, because the empty state is laid out against the table already in the view.
  setupEmptyStateView();
}

void PatientLabsViewController::setupEmptyStateView() {
  layOutEmptyState(*view(), *tableView_, empty_,
                   uikit::Styles::bundleImage("medicalRecordsLabsIcon"),
                   texts::localized(texts::MedicalRecordsStrings::labsTitleLabel, "Labs"),
                   texts::localized(texts::MedicalRecordsStrings::labsEmptyStateLabel,
                                    "No lab orders or results available."),
                   0);  // the stack may reach the bottom edge
}

// ---- table

std::size_t PatientLabsViewController::numberOfSections(ui::TableView&) {
  // Always two sections, even while the empty state covers the table.
  return 2;
}

std::size_t PatientLabsViewController::numberOfRowsInSection(ui::TableView& tableView,
                                                             std::size_t section) {
  // Each section's data source is asked about the table section it was filled under.
  if (section == 0) return orders_->numberOfRowsInSection(tableView, 0);
  if (section == 1) return results_->numberOfRowsInSection(tableView, 1);
  return 0;
}

std::shared_ptr<ui::TableViewCell> PatientLabsViewController::cellForRowAt(
    ui::TableView& tableView, ui::IndexPath indexPath) {
  if (indexPath.section == 0) return orders_->cellForRowAt(tableView, indexPath);
  if (indexPath.section == 1) return results_->cellForRowAt(tableView, indexPath);
  // Any other section gets a blank cell.
  return std::make_shared<ui::TableViewCell>();
}

std::shared_ptr<ui::View> PatientLabsViewController::viewForHeaderInSection(ui::TableView&,
                                                                            std::size_t section) {
  // Headers are made anew for every request; any section past the second gets a blank view.
  if (section > 1) return std::make_shared<ui::View>();
  auto header = LabsSectionHeaderView::make();
  header->label()->setText(
      section == 0 ? texts::localized(texts::MedicalRecordsStrings::labOrdersSectionHeaderLabel,
                                      "Labs Ordered")
                   : texts::localized(texts::MedicalRecordsStrings::labResultsSectionHeaderLabel,
                                      "Lab Results"));
  return header;
}

void PatientLabsViewController::willDisplay(ui::TableView&, ui::TableViewCell&,
                                            ui::IndexPath indexPath) {
  // Paging follows the results section only, and stops once no next page is known.
  if (indexPath.section != 1 || !loader_.nextPage()) return;
  const auto rows = results_->dataSource().rows(1);
  if (!rows) return;
  // The loader gets the row and the row count so it can judge how near the end the row is, for
  // instance row 19 of 20.
  loader_.rowWillDisplay(indexPath.row, rows->size());
}

void PatientLabsViewController::didSelectRowAt(ui::TableView&, ui::IndexPath indexPath) {
  // Any section other than 0 is looked up in the results.
  const auto* row = indexPath.section == 0 ? orders_->dataSource().item(indexPath)
                                           : results_->dataSource().item(indexPath);
  // A placeholder tap is ignored before the missing-row check, so only a missing row raises the
  // alert.
  if (row && row->first.emptyStateText) return;  // a placeholder cannot be opened
  if (!row) return showLabErrorAlert();
  openDocument(row->first, indexPath.section);
}

// The order's requisition or the result's report, named after the time it is opened.
void PatientLabsViewController::openDocument(const model::PatientLab::Data& lab,
                                             std::size_t section) {
  // Orders open their requisition, results their report. A missing address, one that fails the
  // address check, or a failed timestamp each end in the error alert.
  const bool order = section == 0;
  const auto& url = order ? lab.requisitionPdfUrl : lab.resultsPdfUrl;
  if (!url || !uikit::isValidImageAddress(*url)) return showLabErrorAlert();
  const auto stamp = model::DateHelper::fileTimestampString(goalsNow());
  if (!stamp) return showLabErrorAlert();
  // The screen's own patterns, never a translation's: the name becomes a file's.
  const texts::TextValue values[] = {*stamp};
  // An order stamped S is named "My_lab_order_S".
  const auto name =
      texts::fillPlaceholders(order ? "My_lab_order_%@" : "My_lab_results_%@", values);
  presentDocumentViewer(*this, *url, name, self());
  // Tracked only once the viewer has been presented.
  trackLabViewed(lab.id, section);
}

void PatientLabsViewController::showLabErrorAlert() {
  // No title, only the message, and one OK button with no handler beyond closing the alert.
  const auto builder = uikit::alertBuilder()->init(
      self(), std::nullopt,
      texts::localized(texts::MedicalRecordsStrings::pdfDownloadFailedAlertMessage,
                       "There was an error accessing your lab, please reload the page and try "
                       "again"),
      ui::AlertControllerStyle::alert);
  builder->alert()->addAction(
      builder->actionBuilder(texts::localized(texts::SharedStrings::okButtonTitle, "OK"),
                             ui::AlertActionStyle::defaultStyle, nullptr));
  builder->present();
}

void PatientLabsViewController::trackLabViewed(const std::string& labId,
                                               std::size_t section) const {
  // The event's action names the section the opened lab came from, along with the lab's id and the
  // patient.
  trackPatientCare(
      patientCarePayload("labs_home", "patient_labs",
                         section == 0 ? "view_patient_labs_ordered" : "view_patient_lab_results",
                         labId, patientId_),
      analytics_);
}

}  // namespace halvoran::records
