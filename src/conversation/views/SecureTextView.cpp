/*
 * Answers false for every edit action, whatever the action asked about.
 */
#include "conversation/views/SecureTextView.h"

namespace halvoran::conversation {

bool SecureTextView::canPerformAction(ui::EditAction action) const {
  (void)action;
  return false;
}

}  // namespace halvoran::conversation
