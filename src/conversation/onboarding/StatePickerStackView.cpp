/*
 * Builds the location card's state field: a text field whose keyboard is a one-column wheel over
 * the supported states, with a "Done" toolbar, two icons, a divider and the "ENTER CHAT" button.
 * The view is its own wheel data source and delegate, so a row chosen on the wheel flows through
 * didSelectRow into selected_, the field text and the button's enabled state, while preselect
 * seeds the same state from a saved code. setupView reapplies styling on every trait change but
 * adds subviews and the button target only once, and submit hands the chosen code with a
 * completion to the weakly held delegate.
 */
#include "conversation/onboarding/StatePickerStackView.h"

#include <utility>

#include "conversation/onboarding/OnboardingCard.h"
#include "platform/texts/ConversationTexts.h"
#include "platform/texts/SharedTexts.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/control/BarButtonItem.h"
#include "platform/ui/navigation/Toolbar.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "platform/ui/view/Responder.h"
#include "uikit/helpers/ReadyToSend.h"
#include "uikit/theme/Styles.h"

namespace halvoran::conversation {
namespace state_picker_detail {

// Template rendering lets the icon take the image view's tint colour; a missing image stays empty
// and the image view shows nothing.
std::optional<ui::Image> tintedPicture(std::string_view name) {
  auto picture = uikit::Styles::bundleImage(name);
  if (picture) *picture = picture->withRenderingMode(ui::RenderingMode::alwaysTemplate);
  return picture;
}

}  // namespace state_picker_detail

StatePickerStackView::StatePickerStackView(Tag) : StackView(ui::Rect{}) {}

std::shared_ptr<StatePickerStackView> StatePickerStackView::make() {
  auto view = std::make_shared<StatePickerStackView>(Tag{});
  // Set-up hands weak pointers to the view itself to the wheel, the toolbar item and the button,
  // so it runs only once make_shared owns the object.
  view->setupView();
  return view;
}

void StatePickerStackView::setupView() {
  const auto self = std::static_pointer_cast<StatePickerStackView>(sharedView());
  const auto text = uikit::Styles::color(uikit::Styles::Color::text);
  pickerView_->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(self));
  pickerView_->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(self));
  pickerView_->reloadAllComponents();
  showSelection();

  inputTextField_->setInputView(pickerView_);
  addDoneToolbar();

  styleVerticalStack(*this, 15);

  chatBubble_->setImage(state_picker_detail::tintedPicture("speechBubble"));
  dropArrow_->setImage(state_picker_detail::tintedPicture("downChevron"));
  for (const auto& icon : {chatBubble_, dropArrow_}) {
    icon->setTintColor(text);
    icon->setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::horizontal);
  }
  inputTextField_->setPlaceholder(
      texts::localized(texts::LocationSelectionStrings::selectTitle, "Select\u2026"));
  inputTextField_->setTintColor(text);
  inputTextField_->setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                           ui::LayoutAxis::horizontal);
  inputStackView_->setAxis(ui::LayoutAxis::horizontal);
  inputStackView_->setSpacing(5);
  divider_->setBackgroundColor(text);

  // Every call replaces the five fixed-size constraints (width and height for each icon, height
  // for the divider) instead of stacking duplicates on top of the earlier ones.
  ui::LayoutConstraint::deactivate(sizeConstraints_);
  sizeConstraints_.clear();
  installSize(*chatBubble_, kIconSize, kIconSize);
  installSize(*dropArrow_, kIconSize, kIconSize);
  divider_->setTranslatesAutoresizingMaskIntoConstraints(false);
  sizeConstraints_.push_back(divider_->heightAnchor().constraintEqualToConstant(kDividerHeight));
  ui::LayoutConstraint::activate({sizeConstraints_.back()});

  button_->setTitle(
      texts::localized(texts::LocationSelectionStrings::enterChatButtonTitle, "ENTER CHAT"));
  button_->updateTitle();
  // Checked on every set-up, so a rebuild after a trait change keeps the button disabled while no
  // state is chosen.
  button_->setEnabled(selected_.has_value());

  // Everything below adds subviews and the button target, which must happen once; later calls from
  // trait changes stop here.
  if (wired_) return;
  wired_ = true;
  for (const auto& view :
       {ui::ViewPtr(chatBubble_), ui::ViewPtr(inputTextField_), ui::ViewPtr(dropArrow_)}) {
    inputStackView_->addArrangedSubview(view);
  }
  addArrangedSubview(inputStackView_);
  setCustomSpacing(5, *inputStackView_);
  addArrangedSubview(divider_);
  setCustomSpacing(10, *divider_);

  button_->addTarget(std::weak_ptr(self), &StatePickerStackView::submitButtonTapped,
                     ui::ControlEvent::touchUpInside);
  placeOnboardingButton(*buttonContainer_, button_);
  addArrangedSubview(buttonContainer_);
  setCustomSpacing(10, *buttonContainer_);
}

void StatePickerStackView::installSize(ui::View& view, ui::CGFloat width, ui::CGFloat height) {
  view.setTranslatesAutoresizingMaskIntoConstraints(false);
  sizeConstraints_.push_back(view.widthAnchor().constraintEqualToConstant(width));
  sizeConstraints_.push_back(view.heightAnchor().constraintEqualToConstant(height));
  ui::LayoutConstraint::activate(
      {sizeConstraints_[sizeConstraints_.size() - 2], sizeConstraints_.back()});
}

void StatePickerStackView::addDoneToolbar() {
  // Full screen width and 44 points high; sizeToFit then adjusts the height, and the flexible
  // space pushes "Done" to the right edge.
  auto toolbar =
      std::make_shared<ui::Toolbar>(ui::Rect{0, 0, ui::Screen::main().bounds().size.width, 44});
  auto done = std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::done);
  done->setAction(std::weak_ptr(std::static_pointer_cast<StatePickerStackView>(sharedView())),
                  &StatePickerStackView::doneButtonTapped);
  toolbar->setItems(
      {std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::flexibleSpace), done}, false);
  toolbar->sizeToFit();
  inputTextField_->setInputAccessoryView(std::move(toolbar));
}

void StatePickerStackView::doneButtonTapped() {
  // Forcing the end of editing resigns the text field, which closes the wheel.
  ui::endEditing(*this, true);
}

// A chosen state puts the wheel on its row and its name in the field.
void StatePickerStackView::showSelection() {
  if (!selected_) return;
  // Scans every row without stopping early, so with equal entries the last one wins; the wheel
  // moves without animation.
  for (std::size_t row = 0; row < states_.size(); ++row) {
    if (states_[row] == *selected_) pickerView_->selectRow(row, 0, false);
  }
  inputTextField_->setText(selected_->displayName);
}

void StatePickerStackView::preselect(const std::optional<std::string>& stateCode) {
  // An empty code is no location: it must not land on the placeholder row.
  if (!stateCode || stateCode->empty() || selected_ || states_.empty()) return;
  // The first state whose code matches becomes the choice and enables the button; with no match
  // selected_ stays empty and the button keeps its state.
  for (const auto& state : states_) {
    if (state.code != *stateCode) continue;
    selected_ = state;
    showSelection();
    button_->setEnabled(true);
    return;
  }
}

// The state sent is the one the wheel shows once its editing has ended; none is not sent.
void StatePickerStackView::submit(std::function<void()> done) {
  if (uikit::readyToSend(*this, [this] { return selected_.has_value(); })) {
    // The delegate now owns `done` and calls it when its work ends, so this returns instead of
    // falling through and calling it a second time.
    if (const auto d = delegate()) return d->statePickerDidSubmit(selected_->code, std::move(done));
  }
  // Reached with no choice or no delegate, so a caller waiting on `done` still hears back at once.
  if (done) done();
}

std::size_t StatePickerStackView::numberOfComponents(ui::PickerView&) {
  return 1;
}

std::size_t StatePickerStackView::numberOfRowsInComponent(ui::PickerView&, std::size_t) {
  return states_.size();
}

std::optional<std::string> StatePickerStackView::titleForRow(ui::PickerView&, std::size_t row,
                                                             std::size_t) {
  if (row >= states_.size()) return std::nullopt;
  return states_[row].displayName;
}

void StatePickerStackView::didSelectRow(ui::PickerView&, std::size_t row, std::size_t) {
  if (row >= states_.size()) return;
  const auto& state = states_[row];
  inputTextField_->setText(state.displayName);
  // The placeholder row has an empty code: choosing it clears the choice and disables the button,
  // though the field still shows that row's display name.
  selected_ = state.code.empty() ? std::nullopt : std::optional(state);
  button_->setEnabled(selected_.has_value());
}

void StatePickerStackView::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  StackView::traitCollectionDidChange(previous);
  // Recolours and reloads the icons for the new traits; wired_ keeps this from adding subviews or
  // targets twice.
  setupView();
}

}  // namespace halvoran::conversation
