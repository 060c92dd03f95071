/*
 * Permission status and requests go to the installed host; without one, everything is authorised.
 * Answers always reach the caller asynchronously on the global queue.
 */
#include "platform/ui/media/CaptureDevice.h"

#include <atomic>
#include <utility>

#include "platform/dispatch/Runtime.h"
#include "platform/ui/media/HostSlot.h"

namespace halvoran::ui {
namespace {

HostSlot<CaptureAccessHost>& installed() {
  // Built on first use; a function-local static initialises safely across threads.
  static HostSlot<CaptureAccessHost> slot;
  return slot;
}

void deliver(std::function<void(bool)> completion, bool granted) {
  // Posting means the completion never runs on the requester's stack.
  platform::Runtime::shared()->globalQueue()->async(
      [completion = std::move(completion), granted] { completion(granted); });
}

}  // namespace

AuthorizationStatus CaptureDevice::authorizationStatus(MediaType type) {
  const auto host = installed().get();
  return host ? host->authorizationStatus(type) : AuthorizationStatus::authorized;
}

void CaptureDevice::requestAccess(MediaType type, std::function<void(bool granted)> completion) {
  // A null completion becomes a no-op so deliver can always call it.
  if (!completion) completion = [](bool) {};
  const auto host = installed().get();
  if (!host) {
    deliver(std::move(completion), true);
    return;
  }
  // The host may answer twice or from several threads; only its first answer counts.
  auto answered = std::make_shared<std::atomic<bool>>(false);
  host->requestAccess(type, [answered, completion = std::move(completion)](bool granted) {
    // Copies of the callback share one flag; exchange returns the previous value, so only the
    // first call sees false.
    if (!answered->exchange(true)) deliver(completion, granted);
  });
}

std::shared_ptr<CaptureAccessHost> CaptureDevice::setHost(std::shared_ptr<CaptureAccessHost> host) {
  return installed().exchange(std::move(host));
}

}  // namespace halvoran::ui
