#pragma once

#include <halvoran/HalvoranResult.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"

namespace halvoran {

using platform::NSError;
namespace ui {
class View;
}

// What the host implements to hear of sign-in, log-out, errors and video connection status, and to
// supply views of its own. The library holds the delegate weakly, so the host keeps it alive. It is
// called on whatever thread the caller runs on: the main thread for screens, an effect's task for
// `userLoggedIn`.
class HalvoranDelegate {
 public:
  // Keyed "Reason", "Video Meeting ID", "Stream ID" and "Encounter ID".
  using Attributes = std::map<std::string, std::string>;

  virtual ~HalvoranDelegate() = default;

  // A view shown in place of the library's own error content; null keeps the library's.
  virtual std::shared_ptr<ui::View> viewForError(HalvoranResult code) = 0;
  // A view shown in place of the library's logged-out content; null keeps the library's.
  virtual std::shared_ptr<ui::View> viewForLoggedOut() = 0;
  virtual void userLoggedIn(std::int64_t credentialId, const std::string& analyticsId) = 0;
  virtual void userLoggedOut() = 0;
  virtual void errorReceived(const NSError& error, const std::optional<Attributes>& attributes) = 0;
  virtual void videoSessionConnectionStatus(const std::optional<Attributes>& attributes) = 0;
  virtual void requestInAppReview() = 0;
};

}  // namespace halvoran
