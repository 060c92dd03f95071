/*
 * Builds and styles the conversation's input bar. `make` constructs the bar with its subviews,
 * then `setUp` places them in one container, styles them and activates the constraints; every
 * trait change reruns `setUp`, which then only restyles. The text view sets its own height, and
 * the bar's constraints hang the other subviews off it. As a result, the send button and the
 * attachment slot stay level with the field's bottom as it grows.
 */
#include "conversation/input/StreamEventInputBar.h"

#include "platform/texts/ConversationTexts.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "uikit/theme/Styles.h"

namespace halvoran::conversation {
namespace {

using uikit::Styles;

// This is added to the text view's intrinsic height, which is always 30, so the bar asks for 35
// points.
constexpr ui::CGFloat kIntrinsicPadding = 5;
constexpr ui::CGFloat kIndicatorInset = 8;
constexpr ui::CGFloat kSlotWidth = 45;
// The slot and the send button both sit this far above the field's bottom.
constexpr ui::CGFloat kBottomAboveTextView = 3;
// This is the gap between the typing line and the field, and again between the field and the
// container's bottom.
constexpr ui::CGFloat kTextViewSpacing = 5;
constexpr ui::CGFloat kTextViewCornerRadius = 17;
constexpr ui::CGFloat kTextViewBorderWidth = 1;
constexpr ui::CGFloat kPlaceholderInset = 13;
constexpr ui::CGFloat kSendButtonSpacing = 5;
constexpr ui::CGFloat kSendButtonInset = 8;
constexpr double kDisabledFillAlpha = 0.2;

ui::Font fieldFont() {
  // The size is two points under the body text style, so it follows the user's text size: a
  // 17-point body gives 15. `setUp` calls this again after each trait change.
  return ui::Font::systemFont(ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2);
}

}  // namespace

StreamEventInputBar::StreamEventInputBar(Tag, ui::Rect frame) : ui::View(frame) {
  actionButtonContainer_->setAccessibilityLabel(
      texts::localized(texts::EventStreamStrings::addImageAccessibilityAnnouncement, "Add Image"));
  textView_->setAccessibilityLabel(texts::localized(
      texts::EventStreamStrings::typeMessageAccessibilityAnnouncement, "Type message"));
  placeholder_->setNumberOfLines(1);
  placeholder_->setText(
      texts::localized(texts::EventStreamStrings::typeMessageTitle, "Type Message"));
  // Only the text view's "Type message" label is announced, not the placeholder drawn over it.
  placeholder_->setIsAccessibilityElement(false);
  sendButton_->setAccessibilityLabel(
      texts::localized(texts::EventStreamStrings::sendTitle, "Send"));
  messageLabel_->setNumberOfLines(1);
}

std::shared_ptr<StreamEventInputBar> StreamEventInputBar::make(ui::Rect frame) {
  auto bar = std::make_shared<StreamEventInputBar>(Tag{}, frame);
  // The constructor only sets texts; placing, styling and constraining happen here, so a bar built
  // without `make` has no subviews placed.
  bar->setUp();
  return bar;
}

// With the 26-point side and the 5-point inset, the glyph is drawn in a 26 by 26 square. Its
// central 16 by 16 square, at (5, 5), is laid over the filled square before the result is clipped
// to a circle.
ui::Image StreamEventInputBar::sendImage(const ui::Color& fill) {
  const ui::Size side{kSendButtonSide, kSendButtonSide};
  const ui::Image glyph =
      Styles::iconImage(ui::Color::white(), Styles::Icon::send, side, kSendGlyphFontSize);
  const ui::Rect centre =
      ui::Rect({0, 0}, side)
          .inset({kSendGlyphInset, kSendGlyphInset, kSendGlyphInset, kSendGlyphInset});
  return ui::Image::solidColor(fill, side).overlaid(glyph.cropped(centre), true).circleClipped();
}

ui::Size StreamEventInputBar::intrinsicContentSize() const {
  return {noIntrinsicMetric, textView_->intrinsicContentSize().height + kIntrinsicPadding};
}

void StreamEventInputBar::invalidateIntrinsicContentSize() {
  textView_->invalidateIntrinsicContentSize();
  ui::View::invalidateIntrinsicContentSize();
}

void StreamEventInputBar::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ui::View::traitCollectionDidChange(previous);
  // The base class handles the change first, then the restyle picks up the new colours and text
  // size.
  setUp();
}

// Runs at creation and at every trait change. The views and their constraints are made on the
// first run only: running it again restyles them in place, so appearance and text-size changes
// never pile up containers or conflicting constraints.
void StreamEventInputBar::setUp() {
  const bool firstRun = container_ == nullptr;
  setBackgroundColor(Styles::color(Styles::Color::background));
  if (firstRun) placeSubviews();
  // This runs on every call, so a trait change also clears whatever the typing line showed.
  typingIndicator_->reset();
  styleAttachmentSlot();
  styleTextView();
  stylePlaceholder();
  styleSendButton();
  if (firstRun) activateConstraints();
}

void StreamEventInputBar::placeSubviews() {
  container_ = std::make_shared<ui::View>();
  container_->setTranslatesAutoresizingMaskIntoConstraints(false);
  addSubview(container_);
  // Later ones lie above earlier ones.
  const std::shared_ptr<ui::View> stacked[] = {typingIndicator_, textView_, placeholder_,
                                               actionButtonContainer_, sendButton_};
  // The placeholder is added after the field, so it draws over it.
  for (const auto& view : stacked) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    container_->addSubview(view);
  }
}

void StreamEventInputBar::styleAttachmentSlot() {
  actionButtonContainer_->setBackgroundColor(ui::Color::clear());
}

void StreamEventInputBar::styleTextView() {
  auto& field = *textView_;
  const auto text = Styles::color(Styles::Color::text);
  field.setTintColor(text);
  field.setTextColor(text);
  // GrowingTextView::setFont also recomputes the field's maximum height for the new line height.
  field.setFont(fieldFont());
  field.setShowsHorizontalScrollIndicator(false);
  field.setDataDetectorTypes(ui::dataDetectorNone);
  field.layer().cornerRadius = kTextViewCornerRadius;
  field.layer().borderWidth = kTextViewBorderWidth;
  field.layer().borderColor = Styles::color(Styles::Color::border).cgColor();
  field.setBackgroundColor(Styles::color(Styles::Color::background));
}

void StreamEventInputBar::stylePlaceholder() {
  // The label lies over the field; with interaction off, touches reach the field beneath it.
  placeholder_->setUserInteractionEnabled(false);
  placeholder_->setTextColor(Styles::color(Styles::Color::text));
  placeholder_->setFont(fieldFont());
}

void StreamEventInputBar::styleSendButton() {
  // The normal, highlighted and selected states share the primary-colour image. The disabled state
  // gets the text colour at 0.2 alpha.
  const auto enabled = sendImage(Styles::color(Styles::Color::primary));
  for (const unsigned state :
       {ui::controlStateNormal, ui::controlStateHighlighted, ui::controlStateSelected}) {
    sendButton_->setImage(enabled, state);
  }
  sendButton_->setImage(
      sendImage(Styles::color(Styles::Color::text).withAlphaComponent(kDisabledFillAlpha)),
      ui::controlStateDisabled);
}

void StreamEventInputBar::activateConstraints() {
  auto& box = *container_;
  auto& indicator = *typingIndicator_;
  auto& slot = *actionButtonContainer_;
  auto& field = *textView_;
  auto& hint = *placeholder_;
  auto& send = *sendButton_;
  const auto safe = safeAreaLayoutGuide();
  // Vertically, the container is pinned to the safe area, the typing line sits at its top, and the
  // field lies 5 below the line and 5 above the container's bottom. Horizontally, the order is a
  // 45-point slot, the field, a 5-point gap, the 26-point button and an 8-point margin, so a
  // 375-point container leaves the field 291. The field's height comes from its own constraint.
  // The slot is no taller than the field, and the placeholder covers the field from 13 points in.
  ui::LayoutConstraint::activate({
      box.topAnchor().constraintEqualTo(safe->topAnchor()),
      box.bottomAnchor().constraintEqualTo(safe->bottomAnchor()),
      box.leftAnchor().constraintEqualTo(safe->leftAnchor()),
      box.rightAnchor().constraintEqualTo(safe->rightAnchor()),

      indicator.topAnchor().constraintEqualTo(box.topAnchor()),
      indicator.leftAnchor().constraintEqualTo(box.leftAnchor(), kIndicatorInset),
      indicator.rightAnchor().constraintEqualTo(box.rightAnchor(), -kIndicatorInset),

      slot.leftAnchor().constraintEqualTo(box.leftAnchor()),
      slot.bottomAnchor().constraintEqualTo(field.bottomAnchor(), -kBottomAboveTextView),
      slot.heightAnchor().constraintLessThanOrEqualTo(field.heightAnchor()),
      slot.widthAnchor().constraintEqualToConstant(kSlotWidth),

      field.topAnchor().constraintEqualTo(indicator.bottomAnchor(), kTextViewSpacing),
      field.bottomAnchor().constraintEqualTo(box.bottomAnchor(), -kTextViewSpacing),
      field.leftAnchor().constraintEqualTo(slot.rightAnchor()),

      hint.leftAnchor().constraintEqualTo(field.leftAnchor(), kPlaceholderInset),
      hint.topAnchor().constraintEqualTo(field.topAnchor()),
      hint.rightAnchor().constraintEqualTo(field.rightAnchor()),
      hint.bottomAnchor().constraintEqualTo(field.bottomAnchor()),

      send.leftAnchor().constraintEqualTo(field.rightAnchor(), kSendButtonSpacing),
      send.bottomAnchor().constraintEqualTo(field.bottomAnchor(), -kBottomAboveTextView),
      send.rightAnchor().constraintEqualTo(box.rightAnchor(), -kSendButtonInset),
      send.widthAnchor().constraintEqualToConstant(kSendButtonSide),
      send.heightAnchor().constraintEqualToConstant(kSendButtonSide),
  });
}

}  // namespace halvoran::conversation
