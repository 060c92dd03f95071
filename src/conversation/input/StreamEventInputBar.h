#pragma once

#include <memory>
#include <optional>

#include "conversation/input/GrowingTextView.h"
#include "conversation/input/TypingIndicator.h"
#include "platform/ui/control/Button.h"
#include "platform/ui/values/Image.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/View.h"

namespace halvoran::conversation {

// The bar at the bottom of the conversation in which the patient types: a rounded growing field
// with a placeholder, a round send button on its right, a slot on its left for the attachment
// button, and the typing line above. A passive view: its owner reaches the subviews directly,
// fills them and reacts to them.
class StreamEventInputBar : public ui::View {
  struct Tag {};

 public:
  // The send button's side and the size of its glyph, in points.
  static constexpr ui::CGFloat kSendButtonSide = 26;
  static constexpr ui::CGFloat kSendGlyphFontSize = 26;
  // The glyph keeps its central square, inset by this much on every side.
  static constexpr ui::CGFloat kSendGlyphInset = 5;

  StreamEventInputBar(Tag, ui::Rect frame);
  static std::shared_ptr<StreamEventInputBar> make(ui::Rect frame = {});

  const std::shared_ptr<ui::View>& actionButtonContainer() const { return actionButtonContainer_; }
  const std::shared_ptr<GrowingTextView>& textView() const { return textView_; }
  const std::shared_ptr<ui::Label>& placeholder() const { return placeholder_; }
  const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }
  // Made with the bar and never placed in it.
  const std::shared_ptr<ui::Label>& messageLabel() const { return messageLabel_; }
  const std::shared_ptr<TypingIndicator>& typingIndicator() const { return typingIndicator_; }
  // The one view that holds the subviews, pinned to the safe area.
  const std::shared_ptr<ui::View>& container() const { return container_; }

  // The send button's picture: the white send glyph centred on a `fill` circle.
  static ui::Image sendImage(const ui::Color& fill);

  // No intrinsic width; the text view's height and 5 points.
  ui::Size intrinsicContentSize() const override;
  // The text view's first, then the bar's.
  void invalidateIntrinsicContentSize() override;
  // Restyles the bar for the new traits, which also resets the typing line.
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 private:
  // Styles every subview; the first run also places them and lays them out.
  void setUp();
  void placeSubviews();
  void styleAttachmentSlot();
  void styleTextView();
  void stylePlaceholder();
  void styleSendButton();
  void activateConstraints();

  const std::shared_ptr<ui::View> actionButtonContainer_ = std::make_shared<ui::View>();
  const std::shared_ptr<GrowingTextView> textView_ = GrowingTextView::make();
  const std::shared_ptr<ui::Label> placeholder_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Button> sendButton_ = ui::Button::make();
  const std::shared_ptr<ui::Label> messageLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<TypingIndicator> typingIndicator_ = TypingIndicator::make();
  std::shared_ptr<ui::View> container_;
};

}  // namespace halvoran::conversation
