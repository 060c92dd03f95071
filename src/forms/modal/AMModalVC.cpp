/*
 * Shows one form screen as a card over a dimmed backdrop and drives it through its life. `make`
 * creates the controller, then builds a FormPageBuilder bound to it, makes it the page's button
 * target and takes a request guard from the page. `viewDidLoad` lays out the card, lets the page
 * fill the content view and wires the keyboard callbacks. Keyboard observation runs only between
 * `viewWillAppear` and `viewDidDisappear`. A shown keyboard switches the card from its centre
 * constraint to its top constraint and scrolls the page. A Submit tap opens the guard and sends
 * through the model, and `submissionEnded` closes the guard again.
 */
#include "forms/modal/AMModalVC.h"

#include "forms/fields/ActionMessageRadioFieldView.h"
#include "model/helpers/StringHelpers.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/values/Font.h"
#include "uikit/theme/Styles.h"

namespace halvoran::forms {

// `Tag` is private, so outside code cannot name it and has to go through `make`, which finishes
// the wiring this constructor leaves undone.
AMModalVC::AMModalVC(Tag, std::shared_ptr<const Screen> formScreen,
                     std::shared_ptr<AMModalModel> model)
    : formScreen_(std::move(formScreen)), model_(std::move(model)) {}

std::shared_ptr<AMModalVC> AMModalVC::make(std::shared_ptr<const Screen> formScreen,
                                           std::shared_ptr<AMModalModel> model) {
  // The controller is owned by a shared_ptr before anything else happens, because the page builder
  // takes that pointer and `self()` relies on `shared_from_this`.
  auto modal = std::make_shared<AMModalVC>(Tag{}, std::move(formScreen), std::move(model));
  // The page can only be built after construction, since it needs the controller's own shared
  // pointer together with the stored screen and model.
  modal->page_ = FormPageBuilder::make(
      modal, FormPageBuilder::Page::of(modal->formScreen_, modal->model_), FormPagePolicy::modal());
  modal->page_->setButtonTarget(modal);
  // The guard lives in an optional because it can only come from the page. `actionButtonTapped`
  // dereferences it, so it relies on `make` having run.
  modal->submitGuard_.emplace(modal->page_->makeRequestGuard());
  return modal;
}

std::shared_ptr<AMModalVC> AMModalVC::self() {
  // This downcast from `shared_from_this` is valid only while a shared_ptr owns the object, which
  // `make` guarantees.
  return std::static_pointer_cast<AMModalVC>(shared_from_this());
}

// Example: a phone screen 390 points wide gives 390 × 0.13 = 50.7 on each side, and a pad screen
// 1024 wide gives 256.
ui::CGFloat AMModalVC::horizontalInset() {
  const bool pad = ui::Device::current().userInterfaceIdiom() == ui::UserInterfaceIdiom::pad;
  return ui::Screen::main().bounds().width() * (pad ? kPadInsetFactor : kPhoneInsetFactor);
}

// ---- life cycle

void AMModalVC::viewDidLoad() {
  ViewController::viewDidLoad();
  // The card is set up first so that `contentView_` already sits inside it when the page builds
  // the form into it.
  setUpCard();
  page_->setupForm(contentView_);
  page_->keyboardObserver().setScrollView(page_->scrollView());
  // The closures are held by the page, which the controller owns. Capturing the controller
  // strongly would keep both alive, so each closure locks a weak pointer and does nothing once the
  // controller is gone.
  const auto weakSelf = std::weak_ptr(self());
  page_->registerKeyboardHandlers(
      [weakSelf](ui::Rect keyboardFrame) {
        if (const auto modal = weakSelf.lock()) modal->keyboardWillShow(keyboardFrame);
      },
      [weakSelf] {
        if (const auto modal = weakSelf.lock()) modal->keyboardWillHide();
      });
  // Sets the buttons' first state now that the form's fields exist.
  page_->updateButtonStates();
}

void AMModalVC::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // Observation runs only while the card is on screen; `viewDidDisappear` stops it.
  page_->keyboardObserver().startObserving();
}

// A prefilled radio option shows chosen once the card is on screen.
void AMModalVC::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  for (const auto& view : page_->fieldViews()) {
    if (const auto radio = std::dynamic_pointer_cast<ActionMessageRadioFieldView>(view)) {
      radio->applyPrefill();
    }
  }
}

void AMModalVC::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  page_->keyboardObserver().stopObserving();
}

// The fonts and the Markdown as on every form page, then the card's inset for the screen now.
void AMModalVC::traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) {
  ViewController::traitCollectionDidChange(previous);
  page_->traitCollectionDidChange();
  // The inset is read from the main screen at this moment. Both constraints are null until
  // `setUpCard` has run, hence the checks.
  ui::View::animate(kMoveDuration, [this] {
    const auto inset = horizontalInset();
    if (modalLeadTrailConstraint_.first) modalLeadTrailConstraint_.first->setConstant(inset);
    // The trailing constant is negative because it is measured from the root's trailing edge
    // towards the card.
    if (modalLeadTrailConstraint_.second) modalLeadTrailConstraint_.second->setConstant(-inset);
    // Laying out inside the animation block makes the new inset animate rather than jump.
    view()->layoutIfNeeded();
  });
}

// ---- the card

// A card over a dark backdrop, as wide as the inset leaves, no taller than the screen, centred
// in the safe area (its top constraint waits for the keyboard).
void AMModalVC::setUpCard() {
  const auto& root = view();
  root->setBackgroundColor(ui::Color::black().withAlphaComponent(kBackdropAlpha));
  auto& card = *modalView_;
  card.layer().cornerRadius = kCornerRadius;
  // Clipping makes the title bar and the content view follow the rounded corners.
  card.setClipsToBounds(true);
  card.setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(modalView_);
  const auto safe = root->safeAreaLayoutGuide();
  const auto inset = horizontalInset();
  // The top constraint is only prepared here; `moveCard(true)` is what turns it on.
  modalTopConstraint_ = card.topAnchor().constraintEqualTo(safe->topAnchor(), kTopInset);
  modalCenterConstraint_ = card.centerYAnchor().constraintEqualTo(safe->centerYAnchor());
  modalLeadTrailConstraint_ = {
      card.leadingAnchor().constraintEqualTo(root->leadingAnchor(), inset),
      card.trailingAnchor().constraintEqualTo(root->trailingAnchor(), -inset)};
  // The top constraint is switched off again straight after this activation, so only the centre
  // constraint places the card vertically until a keyboard shows.
  ui::LayoutConstraint::activate({
      modalTopConstraint_,
      card.heightAnchor().constraintLessThanOrEqualToConstant(ui::Screen::main().bounds().height()),
      modalLeadTrailConstraint_.first,
      modalLeadTrailConstraint_.second,
      modalCenterConstraint_,
  });
  modalTopConstraint_->setActive(false);
  setUpTitleBar();
  // The title bar is added first, because the content view's top is pinned to the title bar's
  // bottom and both views must already be in the card.
  setUpContentView();
}

void AMModalVC::setUpTitleBar() {
  auto& bar = *contentTitleView_;
  bar.setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::primary));
  bar.setTranslatesAutoresizingMaskIntoConstraints(false);
  modalView_->addSubview(contentTitleView_);
  ui::LayoutConstraint::activate({
      bar.leadingAnchor().constraintEqualTo(modalView_->leadingAnchor()),
      bar.trailingAnchor().constraintEqualTo(modalView_->trailingAnchor()),
      bar.topAnchor().constraintEqualTo(modalView_->topAnchor()),
      bar.heightAnchor().constraintEqualToConstant(kTitleBarHeight),
  });
  auto& title = *contentTitle_;
  const auto& header = model_->actionMessages().header;
  // Without a header the label has no text; with one, the header is shown uppercased.
  title.setText(header ? std::optional(model::uppercased(*header)) : std::nullopt);
  // Zero lines means no limit, so a long header wraps inside the fixed-height bar.
  title.setNumberOfLines(0);
  title.setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  title.setTextAlignment(ui::TextAlignment::center);
  title.setFont(ui::Font::boldSystemFont(ui::Font::preferredFont(ui::TextStyle::body).pointSize() -
                                         FormPageBuilder::kTextSizeReduction));
  title.setTextColor(ui::Color::white());
  title.setTranslatesAutoresizingMaskIntoConstraints(false);
  bar.addSubview(contentTitle_);
  ui::LayoutConstraint::activate({
      title.leadingAnchor().constraintEqualTo(bar.leadingAnchor(), kTitleInset),
      title.trailingAnchor().constraintEqualTo(bar.trailingAnchor(), -kTitleInset),
      title.topAnchor().constraintEqualTo(bar.topAnchor(), kTitleInset),
      title.bottomAnchor().constraintEqualTo(bar.bottomAnchor(), -kTitleInset),
  });
}

void AMModalVC::setUpContentView() {
  auto& content = *contentView_;
  content.setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  content.setTranslatesAutoresizingMaskIntoConstraints(false);
  modalView_->addSubview(contentView_);
  ui::LayoutConstraint::activate({
      content.leadingAnchor().constraintEqualTo(modalView_->leadingAnchor()),
      content.trailingAnchor().constraintEqualTo(modalView_->trailingAnchor()),
      content.bottomAnchor().constraintEqualTo(modalView_->bottomAnchor()),
      content.topAnchor().constraintEqualTo(contentTitleView_->bottomAnchor()),
  });
}

void AMModalVC::moveCard(bool toTop) {
  // After each call exactly one of the top and centre constraints is active.
  ui::View::animate(kMoveDuration, [this, toTop] {
    if (toTop) {
      modalTopConstraint_->setActive(true);
      modalCenterConstraint_->setActive(false);
    } else {
      modalTopConstraint_->setActive(false);
      modalCenterConstraint_->setActive(true);
    }
    view()->layoutIfNeeded();
  });
}

// Passed to the scroll computation as the phone-with-compact-height case.
bool AMModalVC::isCompactPhone() const {
  const auto traits = traitCollection();
  return traits.userInterfaceIdiom == ui::UserInterfaceIdiom::phone &&
         traits.verticalSizeClass == ui::SizeClass::compact;
}

// ---- keyboard

void AMModalVC::keyboardWillShow(ui::Rect keyboardFrame) {
  const auto active = page_->activeFieldFrame();
  // Without an edited field, nothing moves and the card stays centred.
  if (!active) return;
  const auto& scroll = page_->scrollView();
  const auto contentFrame = contentView_->frame();
  // The offset is read before the card starts moving, so the computation starts from where the
  // page was scrolled.
  const auto offset = scroll->contentOffset().y;
  moveCard(true);
  const auto moved = modalScrollForKeyboard(active, contentFrame, view()->frame().height(), offset,
                                            keyboardFrame, isCompactPhone());
  // When no movement is computed, the card stays at the top without scrolling.
  if (!moved) return;
  // Kept on the page for when the keyboard hides.
  page_->setKeyboardScroll(*moved);
  // Target offset is the start plus the distance, for example 40 + 120 = 160, scrolled with
  // animation.
  scroll->setContentOffset({0, moved->scrollOffset + moved->scrollDistance}, true);
}

void AMModalVC::keyboardWillHide() {
  moveCard(false);
  // The card is re-centred before the page handles the hide.
  page_->keyboardWillHide();
}

// ---- buttons

void AMModalVC::actionButtonTapped(ui::Control& sender) {
  const auto entry = page_->buttonAllowedToAct(sender);
  // Taps that the page refuses, and any action other than Submit, stop here without sending
  // anything.
  if (!entry || entry->action != kSubmitAction) return;
  // This yields null when the sender is not a FancyButton; the guard receives the result either
  // way.
  const auto button =
      std::dynamic_pointer_cast<uikit::FancyButton>(static_cast<ui::View&>(sender).sharedView());
  // When the guard refuses to begin, nothing is sent.
  if (!submitGuard_->begin(button)) return;
  // The model receives the controller itself; `submissionEnded` is what closes the guard again.
  model_->updateEmailForSSO(self());
}

void AMModalVC::submissionEnded() {
  // Closes the guard that the Submit tap opened.
  submitGuard_->end();
}

}  // namespace halvoran::forms
