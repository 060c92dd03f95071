#pragma once

#include <string>

#include "platform/ui/control/TextField.h"
#include "platform/ui/view/TextView.h"
#include "support/Layers.h"

namespace halvoran::ui::test_support {

// Makes the input first responder, as a tap on it would.
bool focus(Responder& input);
// Types `text` one user-perceived character at a time at the caret, each through the delegate.
// Answers how many characters were taken.
std::size_t type(TextField& field, const std::string& text);
std::size_t type(TextView& view, const std::string& text);
// One edit, as a paste over a selection or a delete would make it.
bool replace(TextField& field, Range16 range, const std::string& text);
bool replace(TextView& view, Range16 range, const std::string& text);
// Ends editing in the tree under `root` (without asking the input), as a tap outside would.
void endEditing(View& root);

}  // namespace halvoran::ui::test_support
