/*
 * Shows the pharmacies one search returned and reports the chosen one. The controller is its own
 * table data source and delegate, so it must be owned by a shared_ptr (make) before viewDidLoad,
 * which wires the back arrow and builds a stack of the title label and the table. An empty list
 * also lays a scroll view with a centred message over the table. A tap asks the weakly held
 * delegate whether the pharmacy is taken, and only a taken one, or any one when there is no
 * delegate, is marked and tracked; both the back arrow and a choice are reported under
 * actionScreen_.
 */
#include "forms/pharmacy/PharmacySelectResultsViewController.h"

#include <utility>

#include "forms/pharmacy/PharmacyAddressLine.h"
#include "forms/pharmacy/PharmacyAnalytics.h"
#include "platform/texts/FormTexts.h"
#include "platform/ui/control/BarButtonItem.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "platform/ui/view/StackView.h"
#include "shell/cards/UniversalCardCell.h"
#include "uikit/theme/Styles.h"

namespace halvoran::forms {

namespace pharmacy_results_detail {

using Strings = texts::PharmacySearchStrings;

constexpr ui::CGFloat kInset = 16;
constexpr ui::CGFloat kStackSpacing = 15;
constexpr ui::CGFloat kEstimatedRowHeight = 40;
constexpr ui::CGFloat kCardLineWidth = 13;
constexpr double kTitleFactor = 1.5;
constexpr double kMessageFactor = 1.2;

ui::Font resultsFont(double factor) {
  return ui::Font::systemFont((ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2) *
                              factor);
}

// Zero lines lets the label grow to as many word-wrapped lines as the text needs.
void wrapLines(ui::Label& label, std::string text) {
  label.setText(std::move(text));
  label.setNumberOfLines(0);
  label.setLineBreakMode(ui::LineBreakMode::byWordWrapping);
}

ui::Color resultsColor(uikit::Styles::Color color) {
  return uikit::Styles::color(color);
}

}  // namespace pharmacy_results_detail

// The views are created here but laid out only in viewDidLoad; a null `analytics` makes
// trackPharmacyClick fall back to the service sender.
PharmacySelectResultsViewController::PharmacySelectResultsViewController(
    model::Pharmacies pharmacies, std::shared_ptr<core::AnalyticsSender> analytics)
    : pharmacies_(std::move(pharmacies)),
      label_(std::make_shared<ui::Label>()),
      zeroStateScrollView_(std::make_shared<ui::ScrollView>()),
      zeroStateMessageLabel_(std::make_shared<ui::Label>()),
      tableView_(std::make_shared<ui::TableView>()),
      analytics_(std::move(analytics)) {}

std::shared_ptr<PharmacySelectResultsViewController> PharmacySelectResultsViewController::make(
    model::Pharmacies pharmacies, std::shared_ptr<core::AnalyticsSender> analytics) {
  return std::make_shared<PharmacySelectResultsViewController>(std::move(pharmacies),
                                                               std::move(analytics));
}

void PharmacySelectResultsViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  // addBackArrow may yield null; only a present arrow gets this controller as its signal delegate.
  backButton_ = uikit::addBackArrow(shared_from_this());
  if (backButton_) {
    backButton_->setSignalDelegate(std::dynamic_pointer_cast<uikit::BackArrowVCSignal>(
        std::static_pointer_cast<PharmacySelectResultsViewController>(shared_from_this())));
  }
  setupView();
}

// On a text-size change the fonts are recomputed and the rows reloaded, so cards are measured
// again under automatic row height.
void PharmacySelectResultsViewController::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ViewController::traitCollectionDidChange(previous);
  applyFonts();
  tableView_->reloadData();
}

void PharmacySelectResultsViewController::applyFonts() {
  using namespace pharmacy_results_detail;
  label_->setFont(resultsFont(kTitleFactor));
  zeroStateMessageLabel_->setFont(resultsFont(kMessageFactor));
}

void PharmacySelectResultsViewController::setupView() {
  using namespace pharmacy_results_detail;
  navigationItem()->setBackBarButtonItem(
      std::make_shared<ui::BarButtonItem>(std::string(), ui::BarButtonItemStyle::plain));
  const auto& root = view();
  root->setBackgroundColor(resultsColor(uikit::Styles::Color::background));

  auto stack = std::make_shared<ui::StackView>();
  stack->setAxis(ui::LayoutAxis::vertical);
  stack->setDistribution(ui::StackDistribution::fill);
  stack->setAlignment(ui::StackAlignment::fill);
  stack->setSpacing(kStackSpacing);
  root->addSubview(stack);
  stack->setTranslatesAutoresizingMaskIntoConstraints(false);
  // The top is inset 16 points and the bottom pinned, so the stack is 16 points shorter than the
  // view; at required priority this equal-height constraint would conflict, so it is kept low.
  auto height = stack->heightAnchor().constraintEqualTo(root->heightAnchor());
  height->setPriority(ui::LayoutPriority::defaultLow());
  // The trailing constant is negative because it is measured toward the view's trailing edge,
  // giving the same 16-point inset as the leading side.
  ui::LayoutConstraint::activate({
      stack->topAnchor().constraintEqualTo(root->topAnchor(), kInset),
      stack->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      stack->leadingAnchor().constraintEqualTo(root->leadingAnchor(), kInset),
      stack->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -kInset),
      height,
  });

  wrapLines(*label_, texts::localized(Strings::searchResultsTitle, "Select a Preferred Pharmacy"));
  label_->setTextAlignment(ui::TextAlignment::left);
  // The loop covers only the vertical axis: the title gets required hugging and compression
  // resistance there, so it is never squeezed or stretched vertically.
  for (const auto axis : {ui::LayoutAxis::vertical}) {
    label_->setContentHuggingPriority(ui::LayoutPriority::required(), axis);
    label_->setContentCompressionResistancePriority(ui::LayoutPriority::required(), axis);
  }
  stack->addArrangedSubview(label_);
  setupTable();
  stack->addArrangedSubview(tableView_);
  // Decided once at setup; pharmacies_ is const, so the message never has to appear or go later.
  if (pharmacies_.pharmacies.empty()) setupZeroState();
  // Fonts are applied after both labels exist and have their text, and again on each trait change.
  applyFonts();
}

void PharmacySelectResultsViewController::setupTable() {
  using namespace pharmacy_results_detail;
  // shared_from_this requires the controller to be owned by a shared_ptr, as make provides.
  const auto me = std::static_pointer_cast<PharmacySelectResultsViewController>(shared_from_this());
  tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
  tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
  tableView_->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  tableView_->setTableFooterView(std::make_shared<ui::View>());
  tableView_->setAllowsSelection(true);
  tableView_->setAllowsMultipleSelection(false);
  tableView_->setScrollEnabled(true);
  tableView_->setEstimatedRowHeight(kEstimatedRowHeight);
  tableView_->setRowHeight(ui::TableView::automaticDimension);
  tableView_->setBackgroundColor(resultsColor(uikit::Styles::Color::background));
  tableView_->setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::vertical);
  tableView_->setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                      ui::LayoutAxis::vertical);
  // The registered factory builds cards under the same identifier, though cellForRowAt makes its
  // own card each time.
  tableView_->registerFactory(kCardReuseIdentifier, [](const std::string& identifier) {
    return shell::UniversalCardCell::make(identifier);
  });
}

// The message sits in a scroll view laid over the table, from the title's bottom to the view's
// bottom, so a long message at large text sizes can scroll. Its container is pinned to the view's
// sides, which fixes the scroll content's width; the inequality constraints keep the message at
// least 16 points inside the container while it stays centred.
void PharmacySelectResultsViewController::setupZeroState() {
  using namespace pharmacy_results_detail;
  const auto& root = view();
  root->addSubview(zeroStateScrollView_);
  zeroStateScrollView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  auto container = std::make_shared<ui::View>();
  zeroStateScrollView_->addSubview(container);
  container->setTranslatesAutoresizingMaskIntoConstraints(false);
  container->addSubview(zeroStateMessageLabel_);
  zeroStateMessageLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
  wrapLines(*zeroStateMessageLabel_,
            texts::localized(Strings::zeroStateTitle,
                             "No pharmacies available. Please update your search parameters and "
                             "try again."));
  zeroStateMessageLabel_->setTextAlignment(ui::TextAlignment::center);
  const auto& message = zeroStateMessageLabel_;
  ui::LayoutConstraint::activate({
      zeroStateScrollView_->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      zeroStateScrollView_->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      zeroStateScrollView_->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      zeroStateScrollView_->topAnchor().constraintEqualTo(label_->bottomAnchor()),
      zeroStateScrollView_->widthAnchor().constraintEqualTo(root->widthAnchor()),
      container->topAnchor().constraintEqualTo(zeroStateScrollView_->topAnchor()),
      container->bottomAnchor().constraintEqualTo(zeroStateScrollView_->bottomAnchor()),
      container->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      container->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      message->centerXAnchor().constraintEqualTo(container->centerXAnchor()),
      message->centerYAnchor().constraintEqualTo(container->centerYAnchor()),
      message->topAnchor().constraintGreaterThanOrEqualTo(container->topAnchor(), kInset),
      message->leadingAnchor().constraintGreaterThanOrEqualTo(container->leadingAnchor(), kInset),
      message->trailingAnchor().constraintLessThanOrEqualTo(container->trailingAnchor(), -kInset),
      message->bottomAnchor().constraintLessThanOrEqualTo(container->bottomAnchor(), -kInset),
  });
}

// Rows are counted from the pharmacies whatever the section index.
std::size_t PharmacySelectResultsViewController::numberOfRowsInSection(ui::TableView&,
                                                                       std::size_t) {
  return pharmacies_.pharmacies.size();
}

// Every row gets a new card: the list is short and never changes.
std::shared_ptr<ui::TableViewCell> PharmacySelectResultsViewController::cellForRowAt(
    ui::TableView&, ui::IndexPath indexPath) {
  using namespace pharmacy_results_detail;
  auto cell = shell::UniversalCardCell::make(kCardReuseIdentifier);
  // A row past the list gets a blank, unconfigured card instead of an out-of-range read.
  if (indexPath.row >= pharmacies_.pharmacies.size()) return cell;
  const auto& pharmacy = pharmacies_.pharmacies[indexPath.row];
  const auto primary = resultsColor(uikit::Styles::Color::primary);
  // The card is filled with the pharmacy's name, its one-line address and its specialties.
  cell->configure(resultsColor(uikit::Styles::Color::background), primary, false, primary,
                  kCardLineWidth, nullptr, pharmacy.name,
                  pharmacyAddressLine(pharmacy.addressLine1, pharmacy.city, pharmacy.state),
                  pharmacy.specialties, std::nullopt, false);
  return cell;
}

// A refused pharmacy leaves the card unchosen and sends no event; without a delegate the card
// still shows as chosen.
void PharmacySelectResultsViewController::didSelectRowAt(ui::TableView& tableView,
                                                         ui::IndexPath indexPath) {
  // When the table gives no cell for the tapped row, the tap is dropped: no delegate call and no
  // event.
  const auto cell = tableView.cellForRow(indexPath);
  if (!cell || indexPath.row >= pharmacies_.pharmacies.size()) return;
  if (const auto delegate = pharmacyResultsDelegate()) {
    // The search screen refuses when its own field delegate does; deselecting both the table row
    // and the cell undoes the tap's highlight.
    if (!delegate->didSelectPharmacyResult(pharmacies_.pharmacies[indexPath.row])) {
      tableView.deselectRow(indexPath, true);
      cell->setSelected(false, true);
      return;
    }
  }
  cell->setSelected(true, true);
  trackPharmacySelected();
}

// Back-arrow taps report the search sub-screen as the page, with no detail.
void PharmacySelectResultsViewController::trackPreviousTapped() {
  trackPharmacyClick(PharmacyPageNames::resultsBack(actionScreen_), "previous", std::nullopt,
                     analytics_.get());
}

// A taken pharmacy reports the form page with the detail "preferred_pharmacy_added".
void PharmacySelectResultsViewController::trackPharmacySelected() {
  trackPharmacyClick(PharmacyPageNames::resultChosen(actionScreen_), "pharmacy_click",
                     "preferred_pharmacy_added", analytics_.get());
}

}  // namespace halvoran::forms
