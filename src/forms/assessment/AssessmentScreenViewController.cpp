/*
 * Builds one assessment page on a FormPageBuilder and relays everything that page reports to the
 * pager. make sets up the builder with this controller as the field views' delegates and as the
 * prefill receiver. The view's lifecycle then drives the builder: the page loads with the view,
 * keyboard observation lasts from appearing to disappearing, and trait changes are passed on. Each
 * field report and each prefill is forwarded to the delegate, and it is dropped when the pager is
 * no longer alive.
 */
#include "forms/assessment/AssessmentScreenViewController.h"

#include <utility>

namespace halvoran::forms {

// Public only so make_shared can reach it; the private Tag means only the class itself can call
// it, so instances come from make.
AssessmentScreenViewController::AssessmentScreenViewController(
    Tag, std::shared_ptr<const Screen> formScreen, std::optional<std::string> assessmentBodyString)
    : formScreen_(std::move(formScreen)), assessmentBodyString_(std::move(assessmentBodyString)) {}

std::shared_ptr<AssessmentScreenViewController> AssessmentScreenViewController::make(
    std::shared_ptr<const Screen> formScreen, std::optional<std::string> assessmentBodyString,
    std::shared_ptr<PharmacyOptionLists> pharmacyOptions) {
  // The screen must exist first, because the builder takes it as owner and as delegate.
  auto screen = std::make_shared<AssessmentScreenViewController>(Tag{}, std::move(formScreen),
                                                                 std::move(assessmentBodyString));
  // No model: the pager keeps the answers, and the page has no buttons to judge.
  FormPageBuilder::Page page{screen->formScreen_, nullptr, screen->assessmentBodyString_,
                             std::nullopt, std::move(pharmacyOptions)};
  // The builder works from the screen's own copies of the form screen and body text, under the
  // assessment policy.
  screen->page_ = FormPageBuilder::make(screen, std::move(page), FormPagePolicy::assessment());
  // Seven of the eight slots are this screen; the slot given {} has no delegate.
  screen->page_->setDelegates(
      FormPageDelegates{screen, screen, screen, screen, screen, screen, {}, screen});
  // Prefills are sent while the page is first built, so the receiver has to be in place before
  // loadPage runs in viewDidLoad.
  screen->page_->setPrefillReceiver(screen);
  return screen;
}

void AssessmentScreenViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  // The field views are built here, and the prefills reach the delegate during this call, so the
  // pager must be set as delegate before the view loads or its prefills are lost.
  page_->loadPage();
}

void AssessmentScreenViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // Started on every appearance and stopped on every disappearance, so only a page on screen
  // follows the keyboard.
  page_->keyboardObserver().startObserving();
}

void AssessmentScreenViewController::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  page_->keyboardObserver().stopObserving();
}

void AssessmentScreenViewController::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ViewController::traitCollectionDidChange(previous);
  // The builder adapts to the new traits; the previous collection is not passed along.
  page_->traitCollectionDidChange();
}

// ---- reports

void AssessmentScreenViewController::textInputChanged(const std::string& fieldName,
                                                      const std::optional<std::string>& value) {
  // Reports both kinds of text field as updateValue, where a missing or empty value clears the
  // answer.
  if (const auto pager = delegate()) pager->updateValue(fieldName, value);
}

void AssessmentScreenViewController::textAreaChanged(const std::string& fieldName,
                                                     const std::optional<std::string>& value) {
  if (const auto pager = delegate()) pager->updateValue(fieldName, value);
}

void AssessmentScreenViewController::selectOptionSelected(const std::string& fieldName,
                                                          const std::string& value) {
  // Select, date and radio reports always carry a value, so they always set an answer.
  if (const auto pager = delegate()) pager->updateValue(fieldName, value);
}

void AssessmentScreenViewController::dateSelected(const std::string& fieldName,
                                                  const std::string& value) {
  if (const auto pager = delegate()) pager->updateValue(fieldName, value);
}

void AssessmentScreenViewController::radioOptionSelected(const std::string& fieldName,
                                                         const std::string& value) {
  if (const auto pager = delegate()) pager->updateValue(fieldName, value);
}

void AssessmentScreenViewController::pharmacyFieldValueChanged(
    const std::string& name, const std::optional<std::string>& value) {
  // The pharmacy field's value takes the same path as a typed answer, keyed by the field's name.
  if (const auto pager = delegate()) pager->updateValue(name, value);
}

void AssessmentScreenViewController::openPharmacySearch(
    std::shared_ptr<PharmacySelectSearchDelegate> field) {
  // The pager presents the search; the field goes with it so the chosen pharmacy reaches that
  // field.
  if (const auto pager = delegate()) pager->openPharmacySearch(std::move(field));
}

void AssessmentScreenViewController::multiSelectOptionSelected(const std::string& fieldName,
                                                               const std::string& value) {
  // Multi-select options are added and removed one at a time instead of replacing the whole
  // answer.
  if (const auto pager = delegate()) pager->addSelection(fieldName, value);
}

void AssessmentScreenViewController::multiSelectOptionDeselected(const std::string& fieldName,
                                                                 const std::string& value) {
  // Only the one option named by value is withdrawn from the field's answer.
  if (const auto pager = delegate()) pager->removeSelection(fieldName, value);
}

void AssessmentScreenViewController::prefillValue(const std::string& fieldName,
                                                  const std::string& value) {
  // A prefilled value is recorded exactly as a typed one.
  if (const auto pager = delegate()) pager->updateValue(fieldName, value);
}

void AssessmentScreenViewController::prefillSelection(const std::string& fieldName,
                                                      const std::string& value) {
  // A prefilled multi-select option is added the same way as a tapped one.
  if (const auto pager = delegate()) pager->addSelection(fieldName, value);
}

}  // namespace halvoran::forms
