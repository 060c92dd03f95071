/*
 * Hosts one page of a form whose model is supplied and kept by the creator. make builds the screen
 * and then its page, because the page builder needs the screen's shared pointer. The view life
 * cycle loads the page, adds Cancel, refreshes the buttons, and follows the keyboard only while
 * the screen is visible.
 */
#include "forms/internal/InternalFormScreenVC.h"

#include "platform/texts/SharedTexts.h"
#include "platform/ui/control/BarButtonItem.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "uikit/controllers/ViewControllerUtilities.h"

namespace halvoran::forms {

// The private Tag makes the constructor callable only through make, so every screen is owned by a
// shared pointer and has a page.
InternalFormScreenVC::InternalFormScreenVC(Tag, std::shared_ptr<const Screen> formScreen,
                                           std::shared_ptr<FormModel> model)
    : formScreen_(std::move(formScreen)), model_(std::move(model)) {}

std::shared_ptr<InternalFormScreenVC> InternalFormScreenVC::make(
    std::shared_ptr<const Screen> formScreen, std::shared_ptr<FormModel> model) {
  auto screen =
      std::make_shared<InternalFormScreenVC>(Tag{}, std::move(formScreen), std::move(model));
  // Made after make_shared, because the builder takes the screen's shared pointer; page_ is never
  // null once make returns.
  screen->page_ =
      FormPageBuilder::make(screen, FormPageBuilder::Page::of(screen->formScreen_, screen->model_),
                            FormPagePolicy::internal());
  return screen;
}

void InternalFormScreenVC::viewDidLoad() {
  ViewController::viewDidLoad();
  // The page is loaded before Cancel is added and the buttons are refreshed, so the button states
  // reflect the loaded fields.
  page_->loadPage();
  setupCancelButton();
  page_->updateButtonStates();
}

void InternalFormScreenVC::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  page_->keyboardObserver().startObserving();
}

void InternalFormScreenVC::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  page_->keyboardObserver().stopObserving();
}

void InternalFormScreenVC::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ViewController::traitCollectionDidChange(previous);
  page_->traitCollectionDidChange();
}

void InternalFormScreenVC::setupCancelButton() {
  auto cancel = std::make_shared<ui::BarButtonItem>(
      texts::localized(texts::SharedStrings::cancelButtonTitle, "Cancel"),
      ui::BarButtonItemStyle::plain);
  // A weak pointer, so the bar button does not keep the screen alive.
  cancel->setAction(
      std::weak_ptr(std::static_pointer_cast<InternalFormScreenVC>(shared_from_this())),
      &InternalFormScreenVC::cancelButtonTapped);
  navigationItem()->setRightBarButtonItem(std::move(cancel));
}

void InternalFormScreenVC::cancelButtonTapped() {
  // Only the form is dismissed; the answers stay in the creator's model.
  uikit::hlv_dissmissVC(*this);
}

}  // namespace halvoran::forms
