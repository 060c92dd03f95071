#pragma once

#include "platform/ui/view/TextView.h"

namespace halvoran::conversation {

// A text view whose edit menu offers nothing: no copy, select, look-up or share. Whoever makes
// one sets it not editable, selectable and detecting every kind of link.
class SecureTextView : public ui::TextView {
 public:
  using ui::TextView::TextView;

  bool canPerformAction(ui::EditAction action) const override;
};

}  // namespace halvoran::conversation
