/*
 * Drives one page of a settings form. `make` builds the page through FormPageBuilder with a button
 * policy that asks the model for each button's colour and outline, then sets this screen as the
 * text-input delegate and button target and takes a request guard from the page. The lifecycle
 * callbacks load the page, add Cancel, watch the keyboard while the screen is visible, and show
 * the radio choices again on each appearance. A button tap passes the page's check, the tapped
 * button is remembered, and the action goes to the model, which brackets a submission with
 * beginRequest and endRequest. Leaving for good calls the model's screenLeft.
 */
#include "forms/settings/SettingsAMFormScreen.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>

#include "forms/fields/ActionMessageRadioFieldView.h"
#include "platform/texts/SharedTexts.h"
#include "platform/ui/control/BarButtonItem.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "uikit/alerts/AlertBuilder.h"
#include "uikit/controllers/ViewControllerUtilities.h"

namespace halvoran::forms {

namespace settings_form_screen_detail {

// The one field whose typed text is reduced to digits in textInputChanged.
constexpr const char* kPhoneField = "phone";

// The colour comes from the model; a secondary button gets the outline config, any other the
// normal one.
FormButtonLook lookOf(const SettingsAMModel& model, const std::string& action) {
  return {model.buttonColor(action), model.isSecondaryButton(action)
                                         ? uikit::FancyButton::Config::outline
                                         : uikit::FancyButton::Config::normal};
}

}  // namespace settings_form_screen_detail

// Walks the UTF-8 text one code point at a time, since U8_NEXT moves `at` past each sequence. An
// ill-formed sequence gives c < 0 and is dropped. A digit is copied as its original bytes, so "+1
// (555) 010" gives "1555010".
std::string decimalDigitsOnly(std::string_view text) {
  std::string digits;
  // U8_NEXT works on int32 offsets, hence the cast of the length.
  const auto length = static_cast<std::int32_t>(text.size());
  for (std::int32_t at = 0; at < length;) {
    // Keeps where this code point began, so its bytes can still be copied after `at` has moved on.
    const std::int32_t start = at;
    UChar32 c = 0;
    U8_NEXT(text.data(), at, length, c);
    if (c >= 0 && u_charType(c) == U_DECIMAL_DIGIT_NUMBER) {
      digits.append(
          text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(at - start)));
    }
  }
  return digits;
}

// Tag is private, so code outside the class cannot name it and must build the screen through make.
SettingsAMFormScreen::SettingsAMFormScreen(Tag, std::shared_ptr<const Screen> formScreen,
                                           std::shared_ptr<SettingsAMModel> model)
    : formScreen_(std::move(formScreen)), model_(std::move(model)) {}

std::shared_ptr<SettingsAMFormScreen> SettingsAMFormScreen::make(
    std::shared_ptr<const Screen> formScreen, std::shared_ptr<SettingsAMModel> model) {
  auto screen =
      std::make_shared<SettingsAMFormScreen>(Tag{}, std::move(formScreen), std::move(model));
  // The policy holds the model weakly, so it keeps no share of it; once the model is gone, buttons
  // fall back to a default FormButtonLook.
  const std::weak_ptr<SettingsAMModel> weakModel = screen->model_;
  auto policy = FormPagePolicy::settings([weakModel](const std::string& action) {
    const auto model = weakModel.lock();
    return model ? settings_form_screen_detail::lookOf(*model, action) : FormButtonLook{};
  });
  // This happens here and not in the constructor because the page, the delegates and the button
  // target all need the screen as a shared pointer, which exists only once make_shared has
  // returned.
  screen->page_ = FormPageBuilder::make(
      screen, FormPageBuilder::Page::of(screen->formScreen_, screen->model_), std::move(policy));
  // Keeps the page's own delegates and swaps only the text-input one, so typed answers pass
  // through textInputChanged.
  auto delegates = screen->page_->answerDelegates();
  delegates.textInput = screen;
  screen->page_->setDelegates(std::move(delegates));
  screen->page_->setButtonTarget(screen);
  // The guard can only come from the finished page, which is why requests_ is an optional filled
  // in here.
  screen->requests_.emplace(screen->page_->makeRequestGuard());
  return screen;
}

// Needs the screen to be owned by a shared_ptr, which make ensures.
std::shared_ptr<SettingsAMFormScreen> SettingsAMFormScreen::self() {
  return std::static_pointer_cast<SettingsAMFormScreen>(shared_from_this());
}

// The page must be loaded before the button states can be updated from it.
void SettingsAMFormScreen::viewDidLoad() {
  ViewController::viewDidLoad();
  page_->loadPage();
  setupCancelButton();
  page_->updateButtonStates();
}

void SettingsAMFormScreen::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // Stopped again in viewDidDisappear, so the keyboard is observed only while the screen is on
  // view.
  page_->keyboardObserver().startObserving();
}

void SettingsAMFormScreen::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  // This also runs when a later screen is popped and this one shows again.
  showRadioChoices();
}

// Popped, or gone with the form's dismissal: the model forgets what it must not keep.
void SettingsAMFormScreen::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  page_->keyboardObserver().stopObserving();
  const auto navigation = navigationController();
  // The form is presented inside a navigation controller, so a dismissal of the whole form marks
  // that controller and not this screen.
  const bool dismissed = isBeingDismissed() || (navigation && navigation->isBeingDismissed());
  // Pushing the next screen also makes this one disappear, but neither condition holds then, so
  // the model keeps its state across pages.
  if (isMovingFromParent() || dismissed) model_->screenLeft();
}

void SettingsAMFormScreen::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ViewController::traitCollectionDidChange(previous);
  page_->traitCollectionDidChange();
}

// The choice the form holds shows again; the prefill only while the form holds none, so that the
// patient sees the method the request will carry.
void SettingsAMFormScreen::showRadioChoices() const {
  const auto& answers = model_->formResults();
  for (const auto& view : page_->fieldViews()) {
    const auto radio = std::dynamic_pointer_cast<ActionMessageRadioFieldView>(view);
    if (!radio) continue;
    const auto& name = radio->field().name;
    // A radio field with no name never matches a held answer, so it always gets its prefill.
    const auto held = name ? answers.find(*name) : answers.end();
    if (held != answers.end()) {
      radio->showAnswer(held->second);
    } else {
      radio->applyPrefill();
    }
  }
}

void SettingsAMFormScreen::setupCancelButton() {
  auto cancel = std::make_shared<ui::BarButtonItem>(
      texts::localized(texts::SharedStrings::cancelButtonTitle, "Cancel"),
      ui::BarButtonItemStyle::plain);
  cancel->setAction(std::weak_ptr(self()), &SettingsAMFormScreen::cancelButtonTapped);
  navigationItem()->setRightBarButtonItem(std::move(cancel));
}

void SettingsAMFormScreen::cancelButtonTapped() {
  // The model forgets its state before the form goes away.
  model_->screenLeft();
  uikit::hlv_dissmissVC(*this);
}

void SettingsAMFormScreen::actionButtonTapped(ui::Control& sender) {
  // The page decides whether the tap counts and which entry it belongs to; a refused tap does
  // nothing.
  const auto entry = page_->buttonAllowedToAct(sender);
  if (!entry) return;
  const auto& buttons = page_->screenButtons();
  const auto tapped = std::ranges::find_if(
      buttons, [&sender](const auto& button) { return button.get() == &sender; });
  // Held weakly; a sender that is not among the screen's buttons clears it, and beginRequest then
  // passes null.
  tappedButton_ = tapped == buttons.end() ? nullptr : *tapped;
  // The screen is passed so that the model can push, pop or dismiss from it.
  model_->handleAction(entry->action, self());
}

void SettingsAMFormScreen::presentError(const net::CError& error) {
  uikit::alertBuilder()
      ->init(self(), error.title, error.message, ui::AlertControllerStyle::alert)
      ->present();
}

bool SettingsAMFormScreen::beginRequest() {
  return requests_->begin(tappedButton_.lock());
}

void SettingsAMFormScreen::endRequest() {
  requests_->end();
}

void SettingsAMFormScreen::textInputChanged(const std::string& fieldName,
                                            const std::optional<std::string>& value) {
  // Only a present phone value is filtered, so "+1 555-0100" is stored as "15550100"; a cleared
  // value (nullopt) and every other field pass through unchanged.
  if (value && fieldName == settings_form_screen_detail::kPhoneField) {
    page_->updateFormResult(fieldName, decimalDigitsOnly(*value));
    return;
  }
  page_->updateFormResult(fieldName, value);
}

}  // namespace halvoran::forms
