#pragma once

#include <memory>

#include "model/StreamEvent.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/StackView.h"
#include "platform/ui/view/View.h"

namespace halvoran::conversation {

// The automatic-translation block under a message: a rounded grey card, set in from the leading
// edge, holding the translated text, the "pending" notice and the footer, top to bottom. Owners
// decide when it shows and which of its labels do.
class TranslatedMessageView : public ui::View {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kLeadingInset = 20;
  static constexpr ui::CGFloat kCornerRadius = 5;
  static constexpr ui::CGFloat kHorizontalPadding = 15;
  static constexpr ui::CGFloat kVerticalPadding = 10;
  static constexpr ui::CGFloat kSpacing = 10;
  static constexpr double kTextFactor = 0.87;

  explicit TranslatedMessageView(Tag) {}
  static std::shared_ptr<TranslatedMessageView> make();

  const std::shared_ptr<ui::Label>& bodyLabel() const { return bodyLabel_; }
  const std::shared_ptr<ui::Label>& pendingLabel() const { return pendingLabel_; }
  const std::shared_ptr<ui::Label>& footerLabel() const { return footerLabel_; }
  const std::shared_ptr<ui::View>& container() const { return container_; }
  const std::shared_ptr<ui::StackView>& stack() const { return stack_; }

  // Shows the translated text in place of the pending notice.
  void showTranslation(const model::TranslatedMessage& translated);
  // Shows the block with the pending notice and without a translated text.
  void showPending();
  // The event's translation when it has one, else the pending notice when one is asked for, else
  // hides the block.
  void showTranslationState(const model::StreamEvent& event);

  // Hides the block and empties and hides the translation and the pending notice, as the block
  // was made, so that a reused row shows no earlier translation. The footer keeps its caption.
  void clear();

  // Restyles the same labels for the new appearance and text size, back in their first state.
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 private:
  void layOut();
  void style();

  const std::shared_ptr<ui::Label> bodyLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> pendingLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> footerLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::View> container_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::StackView> stack_ = std::make_shared<ui::StackView>();
};

}  // namespace halvoran::conversation
