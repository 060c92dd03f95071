/*
 * Collects a minor dependent's first and last name, date of birth, zip code and a guardian
 * agreement, then sends them to add the dependent. Field delegate callbacks write each value into
 * apiParameters_ under the field's key, and every write runs validateForm. That rewrites the
 * agreement sentence and enables Add only when formIsValid holds. setupViews, run from
 * viewDidLoad, creates the fields and must come before anything uses them. Submitting copies
 * apiParameters_ into the request, and showOutcome then offers either leaving or resetting after
 * success, or writing to support after a failure. Keyboard observation and the back arrow's store
 * subscription are active only between viewWillAppear and viewDidDisappear.
 */
#include "settings/family/AddMinorDependentViewController.h"

#include <utility>

#include "core/analytics/SegmentPayload.h"
#include "core/analytics/ServiceAnalyticsSender.h"
#include "core/di/DI.h"
#include "core/effects/FamilyEffects.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppState.h"
#include "model/Patient.h"
#include "model/helpers/DateHelper.h"
#include "model/helpers/StringHelpers.h"
#include "platform/texts/AccountTexts.h"
#include "platform/texts/SharedTexts.h"
#include "platform/texts/TextFormat.h"
#include "platform/ui/controller/AlertController.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "uikit/alerts/AlertBuilder.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/helpers/InstalledHud.h"
#include "uikit/helpers/ReadyToSend.h"
#include "uikit/helpers/ViewHelpers.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::settings {

namespace add_minor_dependent_detail {

using Strings = texts::AddMinorDependentStrings;

// Shrinks footnotes: with a 17-point body, (17 - 2) * 0.87 gives about 13 points.
constexpr double kFootnoteFactor = 0.87;
// Both the zip field's limit and the exact length formIsValid requires.
constexpr std::size_t kZipCodeLength = 5;

ui::CGFloat bodySize() {
  // Fonts are derived from the body text style, so they follow the user's text size; a 17-point
  // body gives a 19-point bold title.
  return ui::Font::preferredFont(ui::TextStyle::body).pointSize();
}
ui::Font titleFont() {
  return ui::Font::boldSystemFont(bodySize() + 2);
}
ui::Font footnoteFont() {
  return ui::Font::systemFont((bodySize() - 2) * kFootnoteFactor);
}

void wrap(ui::Label& label, std::string text) {
  // Zero lines with word wrapping lets long localized text grow the label instead of being cut
  // off.
  label.setText(std::move(text));
  label.setNumberOfLines(0);
  label.setLineBreakMode(ui::LineBreakMode::byWordWrapping);
}

std::shared_ptr<const model::Patient> currentPatient() {
  const auto& store = uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
  // Null when the container has no main store; callers treat that as having no patient.
  return store ? store->state()->currentUser.value() : nullptr;
}

// The text stored under `key`, when there is one.
const boost::json::string* textAt(const boost::json::object& values, std::string_view key) {
  const auto* value = values.if_contains(key);
  // A missing key and a non-string value, such as the agreement's bool, both give null, so
  // formIsValid needs no type checks.
  return value ? value->if_string() : nullptr;
}

std::string placeholder(Strings key, std::string_view english) {
  return texts::localized(key, english);
}

}  // namespace add_minor_dependent_detail

AddMinorDependentViewController::AddMinorDependentViewController(
    std::shared_ptr<core::AnalyticsSender> analytics)
    : analytics_(analytics ? std::move(analytics)
                           : std::make_shared<core::ServiceAnalyticsSender>(
                                 uikit::ThemeConfiguration::container())) {}

std::shared_ptr<AddMinorDependentViewController> AddMinorDependentViewController::make(
    std::shared_ptr<core::AnalyticsSender> analytics) {
  return std::make_shared<AddMinorDependentViewController>(std::move(analytics));
}

std::shared_ptr<AddMinorDependentViewController> AddMinorDependentViewController::self() {
  // Valid only when the screen is owned by a shared_ptr, as make ensures.
  return std::static_pointer_cast<AddMinorDependentViewController>(shared_from_this());
}

void AddMinorDependentViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  // The keyboard observer gets the scroll view before setupViews places it on screen.
  keyboardObserver_.setScrollView(scrollView_);
  setupViews();
  // The back arrow is added after the views are built.
  backButton_ = uikit::addBackArrow(shared_from_this());
}

void AddMinorDependentViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // Started here and stopped in viewDidDisappear, so a hidden screen neither reacts to the
  // keyboard nor keeps its back-button subscription.
  keyboardObserver_.startObserving();
  if (backButton_) backButton_->observeStore();
}

void AddMinorDependentViewController::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  keyboardObserver_.stopObserving();
  if (backButton_) backButton_->cancellables().cancelAll();
}

void AddMinorDependentViewController::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ViewController::traitCollectionDidChange(previous);
  // Title and footnote sizes are recomputed from the current body size.
  applyLabelFonts();
}

void AddMinorDependentViewController::applyLabelFonts() {
  using namespace add_minor_dependent_detail;
  headingTitleLabel_->setFont(titleFont());
  informationTitleLabel_->setFont(titleFont());
  headingFooterLabel_->setFont(footnoteFont());
  informationFooterLabel_->setFont(footnoteFont());
}

void AddMinorDependentViewController::setupViews() {
  // Iterates a copy, because removing arranged views changes the live list. Removing an arranged
  // view leaves it as a subview, so it is also taken out of its superview; together these make
  // setupViews safe to run again.
  for (const auto& arranged : std::vector(stackView_->arrangedSubviews())) {
    stackView_->removeArrangedSubview(arranged);
    arranged->removeFromSuperview();
  }
  // Cleared along with the old views; it is refilled with the new fields further down.
  textFields_.clear();
  setupHeading();
  setupInformation();
  // The fields and the agreement view are created here, before the code below sets their delegates
  // and lists them in textFields_.
  setupFields();
  setupUserAgreement();
  setupAddButton();

  // Removes the previous button so a rerun does not leave two in the container.
  if (supportEmailButton_) supportEmailButton_->removeFromSuperview();
  supportEmailButton_ = SupportEmailButton::make(currentSupportEmailAddress());
  supportEmailButton_->setDelegate(std::static_pointer_cast<SupportEmailButtonDelegate>(self()));
  supportContainer_->addSubview(supportEmailButton_);
  supportEmailButton_->setTranslatesAutoresizingMaskIntoConstraints(false);
  // A 5-point margin on each side of the support button.
  ui::LayoutConstraint::activate({
      supportEmailButton_->topAnchor().constraintEqualTo(supportContainer_->topAnchor(), 5),
      supportEmailButton_->leadingAnchor().constraintEqualTo(supportContainer_->leadingAnchor(), 5),
      supportEmailButton_->trailingAnchor().constraintEqualTo(supportContainer_->trailingAnchor(),
                                                              -5),
      supportEmailButton_->bottomAnchor().constraintEqualTo(supportContainer_->bottomAnchor(), -5),
  });

  const auto& root = view();
  // Created only once, so reruns do not stack recognizers.
  if (!backgroundTap_) {
    backgroundTap_ = std::make_shared<ui::TapGestureRecognizer>();
    backgroundTap_->addAction([weak = std::weak_ptr(self())](ui::GestureRecognizer&) {
      if (const auto screen = weak.lock()) screen->dismissKeyboard();
    });
    // Taps still reach the fields and buttons under the recognizer.
    backgroundTap_->setCancelsTouchesInView(false);
    root->addGestureRecognizer(backgroundTap_);
  }
  root->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  // The scrolling stack is laid out only the first time, while the scroll view is not yet on
  // screen.
  if (!scrollView_->superview()) {
    uikit::layOutScrollingStack(root, scrollView_, stackView_, 15, 20, 0,
                                uikit::StackBounds::safeArea);
  }
  stackView_->setAxis(ui::LayoutAxis::vertical);
  stackView_->setAlignment(ui::StackAlignment::fill);
  stackView_->setDistribution(ui::StackDistribution::fill);
  stackView_->setSpacing(20);
  stackView_->setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                      ui::LayoutAxis::vertical);

  // A fresh container each run holds the centered Add button, at least 75 by 50 points and never
  // larger than the container.
  auto buttonContainer = std::make_shared<ui::View>();
  buttonContainer->addSubview(addDependentButton_);
  const auto& button = addDependentButton_;
  button->setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      button->centerXAnchor().constraintEqualTo(buttonContainer->centerXAnchor()),
      button->centerYAnchor().constraintEqualTo(buttonContainer->centerYAnchor()),
      button->topAnchor().constraintGreaterThanOrEqualTo(buttonContainer->topAnchor()),
      button->leadingAnchor().constraintGreaterThanOrEqualTo(buttonContainer->leadingAnchor()),
      button->trailingAnchor().constraintLessThanOrEqualTo(buttonContainer->trailingAnchor()),
      button->bottomAnchor().constraintLessThanOrEqualTo(buttonContainer->bottomAnchor()),
      button->widthAnchor().constraintGreaterThanOrEqualToConstant(75),
      button->heightAnchor().constraintGreaterThanOrEqualToConstant(50),
  });

  // This order is the keyboard toolbar's order, from first name to zip code.
  textFields_ = {firstNameField_->textField(), lastNameField_->textField(),
                 dateOfBirthField_->textField(), zipcodeField_->textField()};
  uikit::addKeyboardToolbar(*this, textFields_, true, true);

  const auto me = self();
  // The screen is the delegate under separate interfaces for text fields, the date field and the
  // checkbox.
  for (const auto& field : {firstNameField_, lastNameField_, zipcodeField_}) {
    field->setDelegate(std::static_pointer_cast<forms::TextInputStackViewDelegate>(me));
  }
  dateOfBirthField_->setDelegate(std::static_pointer_cast<forms::DateOfBirthStackViewDelegate>(me));
  userAgreementView_->setDelegate(std::static_pointer_cast<forms::CheckBoxViewDelegate>(me));

  // The order here is the order from top to bottom on screen.
  for (const std::shared_ptr<ui::View>& arranged : std::vector<std::shared_ptr<ui::View>>{
           headingContainer_, informationContainer_, firstNameField_, lastNameField_,
           dateOfBirthField_, zipcodeField_, userAgreementView_, buttonContainer,
           supportContainer_}) {
    stackView_->addArrangedSubview(arranged);
  }
}

void AddMinorDependentViewController::setupHeading() {
  using namespace add_minor_dependent_detail;
  for (const auto& arranged : std::vector(headingContainer_->arrangedSubviews())) {
    headingContainer_->removeArrangedSubview(arranged);
    arranged->removeFromSuperview();
  }
  const auto patient = currentPatient();
  // Without a patient or a registration age, the heading stays empty after the clearing above.
  if (!patient || !patient->registrationAge) return;
  headingContainer_->setAxis(ui::LayoutAxis::vertical);
  headingContainer_->setAlignment(ui::StackAlignment::leading);
  headingContainer_->setDistribution(ui::StackDistribution::fill);
  headingContainer_->setSpacing(7);
  wrap(*headingTitleLabel_, texts::localized(Strings::headerTitle, "Let's add a minor dependent!"));
  // %d takes the registration age, so an age of 18 reads "Only children under 18 can be added."
  wrap(*headingFooterLabel_,
       texts::localizedFormat(Strings::headerFootnoteText,
                              "Fill in the information below so that you can get care for your "
                              "minor dependent. Only children under %d can be added.",
                              {*patient->registrationAge}));
  headingTitleLabel_->setTextColor(uikit::Styles::color(uikit::Styles::Color::text));
  headingFooterLabel_->setTextColor(uikit::Styles::color(uikit::Styles::Color::text));
  headingTitleLabel_->setFont(titleFont());
  headingFooterLabel_->setFont(footnoteFont());
  headingContainer_->addArrangedSubview(headingTitleLabel_);
  headingContainer_->addArrangedSubview(headingFooterLabel_);
}

void AddMinorDependentViewController::setupInformation() {
  using namespace add_minor_dependent_detail;
  for (const auto& arranged : std::vector(informationContainer_->arrangedSubviews())) {
    informationContainer_->removeArrangedSubview(arranged);
    arranged->removeFromSuperview();
  }
  informationContainer_->setAxis(ui::LayoutAxis::vertical);
  informationContainer_->setAlignment(ui::StackAlignment::leading);
  informationContainer_->setDistribution(ui::StackDistribution::fill);
  informationContainer_->setSpacing(2);
  wrap(*informationTitleLabel_,
       texts::localized(Strings::informationTitle, "Minor dependent's information:"));
  wrap(*informationFooterLabel_,
       texts::localized(Strings::informationFootnoteTitle, "Required fields are marked with *"));
  informationTitleLabel_->setFont(titleFont());
  informationFooterLabel_->setFont(footnoteFont());
  informationContainer_->addArrangedSubview(informationTitleLabel_);
  informationContainer_->addArrangedSubview(informationFooterLabel_);
}

void AddMinorDependentViewController::setupFields() {
  using namespace add_minor_dependent_detail;
  // The third argument becomes the apiParameters_ key through textInputDidEndEditing; names get no
  // length limit.
  firstNameField_ = forms::TextInputStackView::make(
      texts::localized(Strings::firstNameTextFieldTitle, "First Name *:"),
      texts::localized(Strings::firstNameTextFieldPlaceholder,
                       "Enter minor dependent's first name"),
      "first_name", ui::KeyboardType::defaultType, std::nullopt);
  lastNameField_ = forms::TextInputStackView::make(
      texts::localized(Strings::lastNameTextFieldTitle, "Last Name *:"),
      texts::localized(Strings::lastNameTextFieldPlaceholder, "Enter minor dependent's last name"),
      "last_name", ui::KeyboardType::defaultType, std::nullopt);
  dateOfBirthField_ = forms::DateOfBirthStackView::make(
      texts::localized(Strings::dobTextFieldTitle, "Date of Birth *:"));
  zipcodeField_ = forms::TextInputStackView::make(
      texts::localized(Strings::zipcodeTextFieldTitle, "Zip Code *:"),
      texts::localized(Strings::zipCodeTextFieldPlaceholder, "Enter minor dependent's zipcode"),
      "zipcode", ui::KeyboardType::numberPad, kZipCodeLength);
}

void AddMinorDependentViewController::setupUserAgreement() {
  using namespace add_minor_dependent_detail;
  forms::CheckBoxConfig config;
  // Starts unticked, with placeholder words until real values arrive through
  // updateUserAgreementText.
  config.isSelected = false;
  config.padding = 5;
  config.labelText = texts::localizedFormat(
      Strings::userAgreementTitle,
      "By checking this box and proceeding, I confirm that I am the parent or legal guardian of "
      "%@ %@, born %@, and I am authorized to receive their health information.",
      {placeholder(Strings::firstNamePlaceholder, "First Name"),
       placeholder(Strings::lastNamePlaceholder, "Last Name"),
       placeholder(Strings::dobPlaceholder, "Date of birth")});
  userAgreementView_ = forms::CheckboxView::make(std::move(config));
}

void AddMinorDependentViewController::setupAddButton() {
  using namespace add_minor_dependent_detail;
  const auto& button = addDependentButton_;
  button->setConfig(uikit::FancyButton::Config::normal);
  button->setTitle(texts::localized(Strings::addButtonTitle, "Add"));
  button->setAccessibilityLabel(
      texts::localized(Strings::addButtonAccessibilityLabel, "Add minor dependent."));
  // Stays disabled until validateForm finds the form valid.
  button->setEnabled(false);
  button->addAction(
      [weak = std::weak_ptr(self())](ui::Control&) {
        if (const auto screen = weak.lock()) screen->submitForm();
      },
      ui::touchUpInside);
}

void AddMinorDependentViewController::textInputDidEndEditing(const std::string& key,
                                                             const std::string& text) {
  // The value is recorded when editing ends, not on each keystroke.
  apiParameters_[key] = text;
  validateForm();
}

// The day the field shows (the picked moment's day in the device's zone), sent as that day's start
// in UTC, as the profile editor sends birth dates.
void AddMinorDependentViewController::dateOfBirthDidChange(std::optional<platform::Date> date) {
  // A cleared date leaves any earlier "dob" in place.
  if (!date) return;
  const auto day = model::DateHelper::format(model::DateHelper::Formatter::localDay, *date);
  // An empty formatted day removes "dob", so the form becomes invalid instead of sending
  // "T00:00:00Z" alone.
  if (day.empty()) {
    apiParameters_.erase("dob");
  } else {
    // A formatted day D is sent as D followed by "T00:00:00Z".
    apiParameters_["dob"] = day + "T00:00:00Z";
  }
  validateForm();
}

void AddMinorDependentViewController::checkBoxDidChange(bool isSelected) {
  // Stored as a JSON bool for the request; formIsValid reads the checkbox's own state instead.
  apiParameters_["agree_to_dependent_care_agreement"] = isSelected;
  validateForm();
}

void AddMinorDependentViewController::updateUserAgreementText() {
  using namespace add_minor_dependent_detail;
  // Returns while the views are not built yet.
  if (!firstNameField_ || !lastNameField_ || !dateOfBirthField_ || !userAgreementView_) return;
  const auto& first = firstNameField_->textField()->text();
  const auto& last = lastNameField_->textField()->text();
  // Uses the picker's current date, even before a date has been stored in apiParameters_.
  auto day = model::DateHelper::format(model::DateHelper::Formatter::localShortDate,
                                       dateOfBirthField_->datePicker()->date());
  // Any missing part falls back to its placeholder, so the sentence always reads whole.
  if (day.empty()) day = placeholder(Strings::dobPlaceholder, "Date of birth");
  userAgreementView_->setLabelText(texts::localizedFormat(
      Strings::userAgreementTitle,
      "By checking this box and proceeding, I confirm that I am the parent or legal guardian of "
      "%@ %@, born %@, and I am authorized to receive their health information.",
      {first.empty() ? placeholder(Strings::firstNamePlaceholder, "First Name") : first,
       last.empty() ? placeholder(Strings::lastNamePlaceholder, "Last Name") : last, day}));
}

void AddMinorDependentViewController::validateForm() {
  // The sentence is refreshed before the button is enabled or disabled.
  updateUserAgreementText();
  addDependentButton_->setEnabled(formIsValid());
}

bool AddMinorDependentViewController::formIsValid() const {
  using namespace add_minor_dependent_detail;
  const auto* first = textAt(apiParameters_, "first_name");
  const auto* last = textAt(apiParameters_, "last_name");
  const auto* dob = textAt(apiParameters_, "dob");
  const auto* zip = textAt(apiParameters_, "zipcode");
  // For example, zip "1234" fails and "12345" passes; each name needs at least one character and
  // the date at least two, and the box must be ticked.
  return first && last && dob && zip && model::characterCount(*first) >= 1 &&
         model::characterCount(*last) >= 1 && model::characterCount(*dob) >= 2 &&
         model::characterCount(*zip) == kZipCodeLength && userAgreementView_ &&
         userAgreementView_->config().isSelected;
}

void AddMinorDependentViewController::resetForm() {
  // Setting text directly may not reach the delegate, so apiParameters_ is cleared as well. The
  // final validateForm disables Add and restores the placeholder sentence.
  for (const auto& field : textFields_) field->setText("");
  if (userAgreementView_) userAgreementView_->untick();
  apiParameters_.clear();
  validateForm();
}

void AddMinorDependentViewController::dismissKeyboard() {
  for (const auto& field : textFields_) {
    // Only the field that holds the keyboard gives it up.
    if (field->isFirstResponder()) field->resignFirstResponder();
  }
}

// Taps are ignored while the request runs; the answer lets the form decide again, so after a
// failure the values stay and "Add" works again. A field still being edited gives its value first,
// and the form is sent only if it still holds: what goes out is what the fields show.
void AddMinorDependentViewController::submitForm() {
  // The loading flag is the guard against repeated taps.
  if (addDependentButton_->loading()) return;
  // Refreshes the sentence and button state before the check.
  const auto revalidate = [this] {
    validateForm();
    return formIsValid();
  };
  if (!uikit::readyToSend(*this, revalidate)) return;
  // The submit event is sent before the request, whatever its outcome.
  core::SegmentPayload payload;
  payload.eventName = "product_patient_dependent_linking";
  payload.metadata = core::SegmentPayload::Metadata{};
  payload.metadata->pageName = "patient_settings";
  payload.metadata->clickType = "add_minor_dependent_submit";
  core::sendSegmentEvent(payload, *analytics_);

  // With loading set, further taps return at the top.
  addDependentButton_->setLoading(true);
  if (const auto hud = uikit::installedHud()) hud->showThemed(true);
  // apiParameters_ is copied into the request, so edits made during the request do not change what
  // is sent.
  core::addMinorDependent(uikit::ThemeConfiguration::container(), uikit::installedEffectPorts(),
                          std::make_shared<const boost::json::object>(apiParameters_),
                          [weak = std::weak_ptr(self())](bool added) {
                            uikit::runOnMain([weak, added] {
                              // The HUD is dismissed even when the screen is already gone.
                              if (const auto hud = uikit::installedHud()) hud->dismissThemed();
                              if (const auto screen = weak.lock()) screen->showOutcome(added);
                            });
                          });
}

void AddMinorDependentViewController::showOutcome(bool added) {
  using namespace add_minor_dependent_detail;
  // Ends loading, then revalidates, so Add is enabled again if the values still hold.
  addDependentButton_->setLoading(false);
  validateForm();
  const auto me = self();
  const auto weak = std::weak_ptr(me);
  const auto done = texts::localized(texts::SharedStrings::doneButtonTitle, "Done");
  // On success, Done goes back to the previous screen and "Add more" clears the form for another
  // dependent.
  if (added) {
    const auto builder = uikit::alertBuilder()->init(
        me, texts::localized(Strings::successAlertTitle, "Success!"),
        texts::localized(Strings::successAlertMessage,
                         "Your minor dependent was added to your account!"),
        ui::AlertControllerStyle::alert);
    const auto& alert = builder->alert();
    alert->addAction(
        builder->actionBuilder(done, ui::AlertActionStyle::cancel, [weak](ui::AlertAction&) {
          const auto screen = weak.lock();
          // The pop is skipped when the screen has closed or has no navigation controller.
          const auto navigation = screen ? screen->navigationController() : nullptr;
          if (navigation) navigation->popViewController(uikit::transitionsAnimate());
        }));
    alert->addAction(
        builder->actionBuilder(texts::localized(Strings::addMoreButtonTitle, "Add more"),
                               ui::AlertActionStyle::defaultStyle, [weak](ui::AlertAction&) {
                                 if (const auto screen = weak.lock()) screen->resetForm();
                               }));
    builder->present();
    return;
  }
  // On failure the alert names the support address; Done only closes it and Support opens a mail
  // to that address.
  const auto builder = uikit::alertBuilder()->init(
      me, texts::localized(Strings::errorAlertTitle, "Unable to add your minor dependent"),
      texts::localizedFormat(Strings::errorAlertBody,
                             "We encountered an error. Please check the information you entered "
                             "or contact support at %@",
                             {currentSupportEmailAddress()}),
      ui::AlertControllerStyle::alert);
  const auto& alert = builder->alert();
  alert->addAction(builder->actionBuilder(done, ui::AlertActionStyle::cancel, nullptr));
  alert->addAction(builder->actionBuilder(texts::localized(Strings::supportButtonTitle, "Support"),
                                          ui::AlertActionStyle::defaultStyle,
                                          [weak](ui::AlertAction&) {
                                            if (const auto screen = weak.lock())
                                              screen->openEmailToHalvoranSupprt();
                                          }));
  builder->present();
}

void AddMinorDependentViewController::openEmailToHalvoranSupprt() {
  const auto me = self();
  // The composer is presented only if the screen is still alive when writeToSupport hands it back.
  writeToSupport(
      currentSupportEmailAddress(),
      std::static_pointer_cast<ui::MailComposeViewControllerDelegate>(me),
      [weak = std::weak_ptr(me)](std::shared_ptr<ui::MailComposeViewController> composer) {
        if (const auto screen = weak.lock()) {
          screen->present(composer, uikit::transitionsAnimate());
        }
      });
}

// Presents the composer from this screen.
void AddMinorDependentViewController::presentMailComposer(
    const std::shared_ptr<ui::MailComposeViewController>& composer) {
  present(composer, uikit::transitionsAnimate());
}

void AddMinorDependentViewController::mailComposeController(
    ui::MailComposeViewController& controller, ui::MailComposeResult,
    const std::optional<std::string>&) {
  // The composer is closed whatever the result or error.
  controller.dismiss(uikit::transitionsAnimate());
}

}  // namespace halvoran::settings
