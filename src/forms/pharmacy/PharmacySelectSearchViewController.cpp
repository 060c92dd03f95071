/*
 * Collects a pharmacy search's query in a modal form, runs the search and pushes the results, then
 * passes the chosen pharmacy on to the form field that opened the search. presentPharmacySearch
 * wraps the screen in a styled navigation controller and presents it; viewDidLoad builds the
 * Cancel button and the stack of labels and field views. The field views report into
 * apiParameters_ through the text, select and radio delegate methods. SEARCH sends a copy of those
 * values and, on an answer, pushes a results screen whose delegate is this screen. A result is
 * taken only if the field's delegate accepts it, after which the whole modal is dismissed; a
 * refusal shows an alert over the results.
 */
#include "forms/pharmacy/PharmacySelectSearchViewController.h"

#include <utility>
#include <vector>

#include "core/effects/RecordsEffects.h"
#include "forms/pharmacy/PharmacyAnalytics.h"
#include "model/MembershipStream.h"
#include "net/NetTexts.h"
#include "platform/texts/FormTexts.h"
#include "platform/texts/SharedTexts.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/control/BarButtonItem.h"
#include "platform/ui/controller/AlertController.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "uikit/HostNavigation.h"
#include "uikit/alerts/AlertBuilder.h"
#include "uikit/controllers/StyledNavigation.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/helpers/InstalledHud.h"
#include "uikit/helpers/ReadyToSend.h"
#include "uikit/helpers/ViewHelpers.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::forms {

namespace pharmacy_search_detail {

using Strings = texts::PharmacySearchStrings;
using Field = FieldViewBase::Field;
using FieldType = model::ActionMessagesFieldType;

constexpr ui::CGFloat kStackTop = 24;
constexpr ui::CGFloat kStackBottom = 24;
constexpr ui::CGFloat kStackInset = 16;
constexpr ui::CGFloat kStackSpacing = 15;
constexpr ui::CGFloat kInstructionsSpacing = 16;
constexpr double kTitleFactor = 1.5;
constexpr double kHighlightedTitleAlpha = 0.5;

// The labels' base size is the body style less 2 points, scaled up for the title: a 17-point body
// gives 15-point labels and a 22.5-point title.
ui::CGFloat labelSize() {
  return ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2;
}

Field makeField(std::string label, std::string name, FieldType type) {
  Field field;
  field.label = std::move(label);
  field.name = std::move(name);
  field.type = type;
  return field;
}

Field::Option makeOption(std::string label, std::string value) {
  Field::Option option;
  option.label = std::move(label);
  option.value = std::move(value);
  return option;
}

Field specialtiesField() {
  auto field = makeField(texts::localized(Strings::pharmacySpecialties, "Specialties"),
                         "specialtyFilter", FieldType::radio);
  field.options = {
      makeOption(texts::localized(Strings::specialtyAll, "All"), "all"),
      makeOption(texts::localized(Strings::specialty24Hour, "24-Hour"), "open_24hr"),
      makeOption(texts::localized(Strings::specialtyMailOrder, "Mail Order"), "mail_order"),
  };
  // Prefilled with "all", which matches the empty parameters: no specialty flag is sent until
  // another option is picked.
  field.value = model::PrefillValue{std::string("all"), std::nullopt};
  return field;
}

// One option per supported state, shown by its display name and sent as its code; no value is
// prefilled.
Field stateField() {
  auto field =
      makeField(texts::localized(Strings::searchState, "State"), "state", FieldType::select);
  for (const auto& state : model::SupportedStates::states()) {
    field.options.push_back(makeOption(state.displayName, state.code));
  }
  return field;
}

void setUpLabel(ui::Label& label, std::string text) {
  label.setText(std::move(text));
  label.setNumberOfLines(0);
  label.setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  label.setTextAlignment(ui::TextAlignment::left);
  label.setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::vertical);
  label.setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                ui::LayoutAxis::vertical);
}

// Falls back to white when there is no host navigation controller or it has no bar.
ui::Color hostBarTint() {
  const auto host = uikit::hostNavigationController();
  const auto& bar = host ? host->navigationBar() : nullptr;
  return bar ? bar->tintColor() : ui::Color::white();
}

}  // namespace pharmacy_search_detail

// The views are only created here; setupForm, called from viewDidLoad, arranges them.
PharmacySelectSearchViewController::PharmacySelectSearchViewController(
    std::shared_ptr<core::AnalyticsSender> analytics)
    : scrollView_(std::make_shared<ui::ScrollView>()),
      stackView_(std::make_shared<ui::StackView>()),
      titleLabel_(std::make_shared<ui::Label>()),
      instructionsLabel_(std::make_shared<ui::Label>()),
      pharmacyInfoLabel_(std::make_shared<ui::Label>()),
      nearAddressLabel_(std::make_shared<ui::Label>()),
      searchButton_(uikit::FancyButton::make()),
      analytics_(std::move(analytics)) {}

std::shared_ptr<PharmacySelectSearchViewController> PharmacySelectSearchViewController::make(
    std::shared_ptr<core::AnalyticsSender> analytics) {
  return std::make_shared<PharmacySelectSearchViewController>(std::move(analytics));
}

// Valid only once the controller is owned by a shared_ptr, as make provides; every delegate and
// action wiring goes through it.
std::shared_ptr<PharmacySelectSearchViewController> PharmacySelectSearchViewController::self() {
  return std::static_pointer_cast<PharmacySelectSearchViewController>(shared_from_this());
}

// The scroll view is handed to the keyboard observer before the form is built; the observer stays
// idle until viewWillAppear starts it.
void PharmacySelectSearchViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  setupNavigationBar();
  keyboardObserver_.setScrollView(scrollView_);
  setupForm();
}

void PharmacySelectSearchViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  keyboardObserver_.startObserving();
}

// Keyboard observing spans only the time the screen is on display, from viewWillAppear to here.
void PharmacySelectSearchViewController::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  keyboardObserver_.stopObserving();
}

void PharmacySelectSearchViewController::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ViewController::traitCollectionDidChange(previous);
  applyLabelFonts();
}

void PharmacySelectSearchViewController::applyLabelFonts() {
  using namespace pharmacy_search_detail;
  titleLabel_->setFont(ui::Font::boldSystemFont(labelSize() * kTitleFactor));
  instructionsLabel_->setFont(ui::Font::systemFont(labelSize()));
  pharmacyInfoLabel_->setFont(ui::Font::boldSystemFont(labelSize()));
  nearAddressLabel_->setFont(ui::Font::boldSystemFont(labelSize()));
}

void PharmacySelectSearchViewController::setupNavigationBar() {
  using namespace pharmacy_search_detail;
  const auto tint = hostBarTint();
  auto cancel = std::make_shared<ui::BarButtonItem>(
      texts::localized(texts::SharedStrings::cancelButtonTitle, "Cancel"),
      ui::BarButtonItemStyle::plain);
  // The button gets only a weak reference to the screen, so this link does not keep it alive.
  cancel->setAction(std::weak_ptr(self()), &PharmacySelectSearchViewController::cancelButtonTapped);
  ui::TextAttributes normal;
  normal.foregroundColor = tint;
  normal.font = ui::Font::systemFont(labelSize());
  auto dimmed = normal;
  // Highlighted, disabled and selected titles use the tint at half alpha; the normal title uses it
  // in full.
  dimmed.foregroundColor = tint.withAlphaComponent(kHighlightedTitleAlpha);
  cancel->setTitleTextAttributes(normal, ui::controlStateNormal);
  for (const auto state :
       {ui::controlStateHighlighted, ui::controlStateDisabled, ui::controlStateSelected}) {
    cancel->setTitleTextAttributes(dimmed, state);
  }
  navigationItem()->setLeftBarButtonItem(std::move(cancel));
}

// Each field's name ("name", "city", "state", "zipcode") is the key its changes are stored under
// in apiParameters_, through the delegate methods below.
void PharmacySelectSearchViewController::makeFieldViews() {
  using namespace pharmacy_search_detail;
  const auto me = self();
  // Captures `me` by reference, which holds because the lambda is called only within this method.
  const auto textField = [&me](std::string label, std::string name, FieldType type) {
    auto view =
        ActionMessageTextInputFieldView::make(makeField(std::move(label), std::move(name), type));
    view->setTextInputDelegate(
        std::static_pointer_cast<ActionMessageTextInputFieldViewDelegate>(me));
    return view;
  };
  nameFieldView_ =
      textField(texts::localized(Strings::pharmacyName, "Pharmacy Name"), "name", FieldType::text);
  // The specialty radio reports through radioOptionSelected, which maps the option to a flag
  // instead of storing its text.
  specialtiesFieldView_ = ActionMessageRadioFieldView::make(specialtiesField());
  specialtiesFieldView_->setRadioDelegate(
      std::static_pointer_cast<ActionMessageRadioFieldViewDelegate>(me));
  cityFieldView_ =
      textField(texts::localized(Strings::searchCity, "City"), "city", FieldType::text);
  stateFieldView_ = ActionMessageSelectFieldView::make(stateField());
  stateFieldView_->setSelectDelegate(
      std::static_pointer_cast<ActionMessageSelectFieldViewDelegate>(me));
  zipcodeFieldView_ =
      textField(texts::localized(Strings::searchZip, "ZIP code"), "zipcode", FieldType::zipcode);
}

void PharmacySelectSearchViewController::setupForm() {
  using namespace pharmacy_search_detail;
  navigationItem()->setBackBarButtonItem(
      std::make_shared<ui::BarButtonItem>(std::string(), ui::BarButtonItemStyle::plain));
  const auto& root = view();
  root->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  // The scroll view and stack are laid out only once; a second call leaves them in place.
  if (!scrollView_->superview()) {
    uikit::layOutScrollingStack(root, scrollView_, stackView_, kStackTop, kStackInset,
                                kStackBottom);
  }
  stackView_->setAxis(ui::LayoutAxis::vertical);
  stackView_->setAlignment(ui::StackAlignment::fill);
  stackView_->setDistribution(ui::StackDistribution::fill);
  stackView_->setSpacing(kStackSpacing);
  makeFieldViews();

  setUpLabel(*titleLabel_, texts::localized(Strings::searchTitle, "Pharmacy Search"));
  setUpLabel(*instructionsLabel_,
             texts::localized(Strings::searchSubTitle,
                              "Please provide a Zip Code or City and State to perform a search. "
                              "You can also provide a name to help narrow the results."));
  setUpLabel(*pharmacyInfoLabel_, texts::localized(Strings::pharmacyInfo, "Pharmacy Info"));
  setUpLabel(*nearAddressLabel_, texts::localized(Strings::nearAddress, "Near Address"));
  applyLabelFonts();

  searchButton_->setConfig(uikit::FancyButton::Config::normal);
  searchButton_->setTitle(texts::localized(texts::SharedStrings::searchButtonTitle, "SEARCH"));
  searchButton_->updateTitle();
  searchButton_->addTarget(std::weak_ptr(self()),
                           &PharmacySelectSearchViewController::searchButtonTapped,
                           ui::ControlEvent::touchUpInside);

  // Arranged top to bottom in this order, so name and specialty come under "Pharmacy Info" and
  // city, state and ZIP code under "Near Address".
  for (const std::shared_ptr<ui::View>& arranged : std::vector<std::shared_ptr<ui::View>>{
           titleLabel_, instructionsLabel_, pharmacyInfoLabel_, nameFieldView_,
           specialtiesFieldView_, nearAddressLabel_, cityFieldView_, stateFieldView_,
           zipcodeFieldView_, searchButton_}) {
    stackView_->addArrangedSubview(arranged);
  }
  // The instructions get 16 points below them instead of the stack's 15.
  stackView_->setCustomSpacing(kInstructionsSpacing, *instructionsLabel_);
}

void PharmacySelectSearchViewController::updateParameter(const std::string& name,
                                                         const std::optional<std::string>& value) {
  apiParameters_.updateParameter(name, value);
}

void PharmacySelectSearchViewController::updateSpecialty(const std::string& value) {
  apiParameters_.updateSpecialty(value);
}

// Text fields pass an absent or empty value straight through to updateParameter's removal rules.
void PharmacySelectSearchViewController::textInputChanged(const std::string& fieldName,
                                                          const std::optional<std::string>& value) {
  updateParameter(fieldName, value);
}

// Stores the chosen state's code under the field's name.
void PharmacySelectSearchViewController::selectOptionSelected(const std::string& fieldName,
                                                              const std::string& value) {
  updateParameter(fieldName, value);
}

// The field name is ignored: the only radio on this screen is the specialty field.
void PharmacySelectSearchViewController::radioOptionSelected(const std::string&,
                                                             const std::string& value) {
  updateSpecialty(value);
}

void PharmacySelectSearchViewController::searchButtonTapped() {
  // While a search is running the tap is ignored and not tracked.
  if (searchButton_->loading()) return;
  search();
  trackSearchTapped();
}

void PharmacySelectSearchViewController::cancelButtonTapped() {
  // Nothing from the query is handed back; only the cancel event is sent.
  dismiss(uikit::transitionsAnimate());
  trackCancelTapped();
}

// The text being typed counts: editing ends before the query is read. Taps are ignored until the
// answer comes, whatever it is; a failure keeps every value.
void PharmacySelectSearchViewController::search() {
  if (searchButton_->loading()) return;
  // Every value may be absent: the search refuses nothing.
  uikit::readyToSend(*this);
  searchButton_->setLoading(true);
  if (const auto hud = uikit::installedHud()) hud->showThemed(true);
  // The query is copied, so edits made while the search runs do not change what was sent.
  core::searchPharmacies(uikit::ThemeConfiguration::container(), uikit::installedEffectPorts(),
                         std::make_shared<const boost::json::object>(apiParameters_.values()),
                         [screen = self()](std::optional<model::Pharmacies> found) {
                           // UI work moves to the main thread; the HUD is dismissed and loading
                           // cleared before any results are pushed.
                           uikit::runOnMain([screen, found = std::move(found)]() mutable {
                             if (const auto hud = uikit::installedHud()) hud->dismissThemed();
                             screen->searchButton_->setLoading(false);
                             if (found) screen->showResults(std::move(*found));
                           });
                         });
}

void PharmacySelectSearchViewController::showResults(model::Pharmacies pharmacies) {
  // The results reuse this screen's sender and page number, and hold this screen only weakly as
  // their delegate.
  auto results = PharmacySelectResultsViewController::make(std::move(pharmacies), analytics_);
  results->setPharmacyResultsDelegate(
      std::static_pointer_cast<PharmacySelectResultsViewControllerDelegate>(self()));
  results->setActionScreen(actionScreen_);
  // Without a navigation controller the results are dropped silently.
  if (const auto navigation = navigationController()) {
    navigation->pushViewController(results, uikit::transitionsAnimate());
  }
}

bool PharmacySelectSearchViewController::didSelectPharmacyResult(
    const model::Pharmacies::Pharmacy& pharmacy) {
  const auto delegate = pharmacySearchDelegate();
  // With no field delegate any pharmacy counts as taken.
  const bool taken = !delegate || delegate->didChoosePharmacy(pharmacy);
  if (!taken) {
    showRefusedPharmacy();
    return false;
  }
  // Dismissing from the navigation controller closes the modal search along with the results
  // pushed on it.
  if (const auto navigation = navigationController())
    navigation->dismiss(uikit::transitionsAnimate());
  return true;
}

void PharmacySelectSearchViewController::showRefusedPharmacy() {
  using namespace pharmacy_search_detail;
  const auto navigation = navigationController();
  // The alert goes over the top screen, normally the results, so it shows where the tap happened;
  // without a navigation controller it falls back to this screen.
  const ui::ViewControllerPtr presenter =
      navigation && navigation->topViewController() ? navigation->topViewController() : self();
  const auto builder = uikit::alertBuilder()->init(
      presenter, net::net_texts::oopsSomethingWentWrong(),
      texts::localized(Strings::incompletePharmacyMessage,
                       "This pharmacy cannot be chosen because its address is incomplete. Please "
                       "choose another one."),
      ui::AlertControllerStyle::alert);
  // A single OK action with no handler, which only closes the alert.
  builder->alert()->addAction(
      builder->actionBuilder(texts::localized(texts::SharedStrings::okButtonTitle, "OK"),
                             ui::AlertActionStyle::cancel, nullptr));
  builder->present();
}

void PharmacySelectSearchViewController::trackCancelTapped() {
  trackPharmacyClick(PharmacyPageNames::cancel(actionScreen_), "previous", std::nullopt,
                     analytics_.get());
}

void PharmacySelectSearchViewController::trackSearchTapped() {
  trackPharmacyClick(PharmacyPageNames::search(actionScreen_), "search", std::nullopt,
                     analytics_.get());
}

std::shared_ptr<PharmacySelectSearchViewController> presentPharmacySearch(
    const ui::ViewControllerPtr& host, std::shared_ptr<PharmacySelectSearchDelegate> field,
    int pageNumber, std::shared_ptr<core::AnalyticsSender> analytics) {
  // The add-pharmacy click is sent before anything is presented, naming the search sub-screen of
  // `pageNumber`.
  trackPharmacyClick(PharmacyPageNames::addPharmacy(pageNumber), "add_pharmacy", std::nullopt,
                     analytics.get());
  // An iPad gets a form sheet; every other idiom gets a full-screen modal.
  const bool pad =
      ui::Screen::main().traitCollection().userInterfaceIdiom == ui::UserInterfaceIdiom::pad;
  auto search = PharmacySelectSearchViewController::make(std::move(analytics));
  search->setPharmacySearchDelegate(field);
  search->setActionScreen(pageNumber);
  const auto navigation = uikit::styled(search);
  navigation->setModalPresentationStyle(pad ? ui::ModalPresentationStyle::formSheet
                                            : ui::ModalPresentationStyle::fullScreen);
  host->present(navigation, uikit::transitionsAnimate());
  // The caller receives the search screen, not its navigation controller.
  return search;
}

}  // namespace halvoran::forms
