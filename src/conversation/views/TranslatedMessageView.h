#pragma once

#include <memory>

#include "platform/ui/view/Label.h"
#include "platform/ui/view/StackView.h"
#include "platform/ui/view/View.h"

namespace halvoran::conversation {

// The automatic-translation block under a message: the translated text, the "pending" notice and
// the footer, top to bottom in one column. Owners show it and fill its labels.
class TranslatedMessageView : public ui::View {
  struct Tag {};

 public:
  explicit TranslatedMessageView(Tag) {}
  static std::shared_ptr<TranslatedMessageView> make();

  const std::shared_ptr<ui::Label>& bodyLabel() const { return bodyLabel_; }
  const std::shared_ptr<ui::Label>& pendingLabel() const { return pendingLabel_; }
  const std::shared_ptr<ui::Label>& footerLabel() const { return footerLabel_; }
  const std::shared_ptr<ui::StackView>& stack() const { return stack_; }

  // Hides the block and empties and hides the translation and the pending notice, as the block
  // was made, so that a reused row shows no earlier translation. The footer keeps its caption.
  void clear();

 private:
  void setUp();

  std::shared_ptr<ui::Label> bodyLabel_ = std::make_shared<ui::Label>();
  std::shared_ptr<ui::Label> pendingLabel_ = std::make_shared<ui::Label>();
  std::shared_ptr<ui::Label> footerLabel_ = std::make_shared<ui::Label>();
  std::shared_ptr<ui::StackView> stack_ = std::make_shared<ui::StackView>();
};

}  // namespace halvoran::conversation
