/*
 * Turns an error into readable text: its stored description when set, otherwise a generic sentence
 * naming domain and code.
 */
#include "platform/foundation/NSError.h"

namespace halvoran::platform {

std::string NSError::localizedDescription() const {
  if (userInfo.localizedDescription) return *userInfo.localizedDescription;
  return "The operation couldn\u2019t be completed. (" + domain + " error " + std::to_string(code) +
         ".)";
}

}  // namespace halvoran::platform
