#pragma once

#include <string>

#include "platform/ui/view/View.h"
#include "support/Layers.h"

namespace halvoran::ui::test_support {

struct DumpOptions {
  bool constraints = false;
};

// A stable indented text of a view tree: one line per view with its type, identifier or
// accessibility label, and the properties that differ from the type's defaults (colours resolved
// to #RRGGBB under the view's own traits; layout margins, hugging and compression resistance; a
// stack's custom spacings by the index of the view they follow). With `constraints`, the active
// constraints installed on a view follow its line, marked "|". For failure messages and structure
// checks.
std::string dumpViewTree(View& root, DumpOptions options = {});

}  // namespace halvoran::ui::test_support
