// The page's reports, button states and keyboard following.
#include <algorithm>

#include "forms/model/ActionMessageFormModel.h"
#include "forms/page/FormPageBuilder.h"
#include "platform/foundation/TestSuite.h"
#include "uikit/helpers/ReadyToSend.h"

namespace halvoran::forms {

// ---- answers

void FormPageBuilder::updateFormResult(const std::string& fieldName,
                                       const std::optional<std::string>& value) {
  // Without a model nothing is stored, but the buttons are still refreshed. A present, non-empty
  // value replaces any earlier answer for the field. A missing or empty value removes the answer,
  // so clearing a field leaves no stale entry.
  if (auto* model = page_.model.get()) {
    if (value && !value->empty()) {
      model->formResults().insert_or_assign(fieldName, FormAnswer(*value));
    } else {
      model->formResults().erase(fieldName);
    }
  }
  updateButtonStates();
}

void FormPageBuilder::textInputChanged(const std::string& fieldName,
                                       const std::optional<std::string>& value) {
  updateFormResult(fieldName, value);
}

void FormPageBuilder::textAreaChanged(const std::string& fieldName,
                                      const std::optional<std::string>& value) {
  updateFormResult(fieldName, value);
}

// The plain string converts to an optional, so an empty selection is removed just as an emptied
// text field is.
void FormPageBuilder::selectOptionSelected(const std::string& fieldName, const std::string& value) {
  updateFormResult(fieldName, value);
}

void FormPageBuilder::dateSelected(const std::string& fieldName, const std::string& value) {
  updateFormResult(fieldName, value);
}

void FormPageBuilder::pharmacyFieldValueChanged(const std::string& fieldName,
                                                const std::optional<std::string>& value) {
  updateFormResult(fieldName, value);
}

void FormPageBuilder::radioOptionSelected(const std::string& fieldName, const std::string& value) {
  updateFormResult(fieldName, value);
}

void FormPageBuilder::multiSelectOptionSelected(const std::string& fieldName,
                                                const std::string& value) {
  // Multi-select reports go through the model's own selection calls instead of updateFormResult,
  // so the value gets no emptiness check here.
  if (page_.model) page_.model->addSelection(fieldName, value);
  updateButtonStates();
}

void FormPageBuilder::multiSelectOptionDeselected(const std::string& fieldName,
                                                  const std::string& value) {
  if (page_.model) page_.model->removeSelection(fieldName, value);
  updateButtonStates();
}

void FormPageBuilder::signatureChanged(const std::string& fieldName,
                                       const std::optional<ui::Image>& image) {
  // Only an ActionMessageFormModel keeps signatures. On any other page the image is dropped,
  // though the buttons are still refreshed. A missing image removes the stored one.
  if (auto* held = signatures()) {
    if (image) {
      held->insert_or_assign(fieldName, *image);
    } else {
      held->erase(fieldName);
    }
  }
  updateButtonStates();
}

std::map<std::string, ui::Image>* FormPageBuilder::signatures() const {
  auto* model = dynamic_cast<ActionMessageFormModel*>(page_.model.get());
  return model ? &model->signatures() : nullptr;
}

// ---- buttons

void FormPageBuilder::updateButtonStates() {
  if (!page_.screen) return;
  const auto& entries = page_.screen->buttons;
  const bool valid = screenPassesCheck();
  for (const auto& button : screenButtons_) {
    const auto& identifier = button->accessibilityIdentifier();
    if (!identifier) return;
    const auto entry = std::ranges::find(entries, *identifier, &Screen::Button::action);
    if (entry == entries.end()) return;
    // Buttons marked skipValidation keep their state. A loading button is also left alone, so a
    // running request keeps it disabled until RequestGuard::end refreshes the buttons.
    if (entry->skipValidation || button->loading()) continue;
    button->setEnabled(valid);
  }
}

bool FormPageBuilder::screenPassesCheck() const {
  // A page without a model has nothing to check and always passes.
  return !page_.model || page_.model->validate(*page_.screen);
}

std::optional<FormPageBuilder::Screen::Button> FormPageBuilder::buttonAllowedToAct(
    const ui::Control& sender) {
  const auto revalidate = [this] {
    updateButtonStates();
    return screenPassesCheck();
  };
  const auto host = host_.lock();
  // With a live host, uikit::readyToSend produces the result and is handed revalidate, which
  // refreshes the buttons before checking. Without a host the check runs directly.
  const bool passes = host ? uikit::readyToSend(*host, revalidate) : revalidate();
  const auto& identifier = sender.accessibilityIdentifier();
  if (!identifier || !page_.screen) return std::nullopt;
  const auto& entries = page_.screen->buttons;
  const auto entry = std::ranges::find(entries, *identifier, &Screen::Button::action);
  if (entry == entries.end()) return std::nullopt;
  // The entry is returned only when the screen lists the sender's action. A skipValidation button
  // acts even while the check fails.
  if (!entry->skipValidation && !passes) return std::nullopt;
  return *entry;
}

RequestGuard FormPageBuilder::makeRequestGuard() {
  // The guard holds the builder weakly, so once the builder is gone, ending a request refreshes
  // nothing.
  return RequestGuard([self = weakSelf()] {
    if (const auto builder = self.lock()) builder->updateButtonStates();
  });
}

std::optional<ui::Rect> FormPageBuilder::activeFieldFrame() const {
  // Only ActionMessageFieldView instances are considered, and the first active one in fieldViews_
  // order wins.
  for (const auto& view : fieldViews_) {
    const auto* field = dynamic_cast<const ActionMessageFieldView*>(view.get());
    if (field && field->isActive()) return view->frame();
  }
  return std::nullopt;
}

// ---- keyboard

uikit::KeyboardObserver& FormPageBuilder::keyboardObserver() {
  // Created on first use and reused afterwards, so both strategies land on one observer.
  if (!keyboardObserver_) keyboardObserver_ = std::make_unique<uikit::KeyboardObserver>();
  return *keyboardObserver_;
}

void FormPageBuilder::registerKeyboardHandlers() {
  registerKeyboardHandlers(
      [self = weakSelf()](ui::Rect keyboardFrame) {
        if (const auto builder = self.lock()) builder->keyboardWillShow(keyboardFrame);
      },
      [self = weakSelf()] {
        if (const auto builder = self.lock()) builder->keyboardWillHide();
      });
}

void FormPageBuilder::registerKeyboardHandlers(std::function<void(ui::Rect)> willShow,
                                               std::function<void()> willHide) {
  // Under the test suite no observer is created and no handler is installed.
  if (platform::isRunningTestSuite()) return;
  // A handler runs only while both the host and this builder still exist, and an empty handler is
  // skipped.
  const auto alive = [host = host_, self = weakSelf()] {
    return !host.expired() && !self.expired();
  };
  auto& observer = keyboardObserver();
  observer.setStrategy(uikit::KeyboardObserver::Strategy::willShow,
                       [alive, willShow = std::move(willShow)](ui::Rect keyboardFrame) {
                         if (alive() && willShow) willShow(keyboardFrame);
                       });
  observer.setStrategy(uikit::KeyboardObserver::Strategy::willHide,
                       [alive, willHide = std::move(willHide)](ui::Rect) {
                         if (alive() && willHide) willHide();
                       });
}

void FormPageBuilder::keyboardWillShow(ui::Rect keyboardFrame) {
  const auto host = host_.lock();
  if (!host) return;
  const auto scroll = scrollForKeyboard(activeFieldFrame(), host->view()->frame(),
                                        scrollView_->contentOffset().y, keyboardFrame);
  if (!scroll) return;
  // Kept so that keyboardWillHide can return to the offset the scroll started from.
  keyboardScroll_ = *scroll;
  scrollView_->setContentOffset({0, scroll->scrollOffset + scroll->scrollDistance}, true);
}

void FormPageBuilder::keyboardWillHide() {
  const auto back = scrollBackAfterKeyboard(keyboardScroll_);
  if (!back) return;
  scrollView_->setContentOffset({0, *back}, true);
  // Clearing the kept scroll leaves a zero distance, so a second hide without a new show does
  // nothing.
  keyboardScroll_ = {};
}

}  // namespace halvoran::forms
