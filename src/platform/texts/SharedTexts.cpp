/*
 * Looks up both words together on the first call to either accessor, in one function-local static,
 * and hands out references to that single stored pair.
 */
#include "platform/texts/SharedTexts.h"

namespace halvoran::texts {
namespace {

struct YesNo {
  std::string yes = localized(BoolStrings::yesTitle, "Yes");
  std::string no = localized(BoolStrings::noTitle, "No");
};

const YesNo& yesNo() {
  static const YesNo pair;
  return pair;
}

}  // namespace

const std::string& yesTitle() {
  return yesNo().yes;
}

const std::string& noTitle() {
  return yesNo().no;
}

}  // namespace halvoran::texts
