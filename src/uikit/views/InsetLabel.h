#pragma once

#include "platform/ui/view/Label.h"

namespace halvoran::uikit {

// A label that draws its text inside fixed insets and reports sizes that include them.
class InsetLabel : public ui::Label {
 public:
  using ui::Label::Label;

  ui::EdgeInsets insets() const { return insets_; }
  void setInsets(ui::EdgeInsets insets) { insets_ = insets; }

  void drawText(ui::Rect rect) override;
  ui::Size sizeThatFits(ui::Size size) const override;
  ui::Size intrinsicContentSize() const override;

 private:
  ui::Size padded(ui::Size size) const;

  ui::EdgeInsets insets_;
};

}  // namespace halvoran::uikit
