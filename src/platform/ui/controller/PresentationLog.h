#pragma once

#include <string>
#include <vector>

#include "platform/ui/controller/PresentationStyle.h"

namespace halvoran::ui {

// What the toolkit presented, dismissed and refused, in order, for tests and failure messages.
class PresentationLog {
 public:
  enum class Kind { presented, dismissed, refused };
  struct Entry {
    Kind kind;
    std::string controller;  // description of the presented (or refused) controller
    std::string presenter;
    ModalPresentationStyle style;
    bool animated;
  };

  static void record(Entry entry);
  static std::vector<Entry> entries();
  static std::vector<Entry> refusals();
  static void clear();
};

}  // namespace halvoran::ui
