#pragma once

#include "platform/ui/values/Font.h"

namespace halvoran::conversation {

// The base of the conversation's text sizes: the body text size in force now, less 2 points.
// Each text multiplies it by a factor of its own, so that it follows the user's text-size setting.
inline ui::CGFloat smallBodySize() {
  return ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2;
}

}  // namespace halvoran::conversation
