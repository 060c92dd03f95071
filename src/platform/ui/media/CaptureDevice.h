#pragma once

#include <functional>
#include <memory>

namespace halvoran::ui {

enum class MediaType { video, audio };

// Whether the user let the application use a capture device. The four known values; any other
// raw value the host gives is kept as it comes, and what it means is the caller's to decide.
enum class AuthorizationStatus : int {
  notDetermined = 0,
  restricted = 1,
  denied = 2,
  authorized = 3
};

// The host's side of capture permission: what the user decided so far, and the prompt.
class CaptureAccessHost {
 public:
  virtual ~CaptureAccessHost() = default;
  virtual AuthorizationStatus authorizationStatus(MediaType type) = 0;
  // Asks the user; `answer` is called with the decision, on any thread.
  virtual void requestAccess(MediaType type, std::function<void(bool granted)> answer) = 0;
};

// The camera and microphone permission. Without a host, both kinds are authorised and every
// request is granted. Safe from any thread.
class CaptureDevice {
 public:
  static AuthorizationStatus authorizationStatus(MediaType type);
  // The completion gets the decision exactly once, on the global queue, never on the caller's
  // stack; a second answer from the host is ignored.
  static void requestAccess(MediaType type, std::function<void(bool granted)> completion);

  // Installs the host's answers (null puts back the default) and returns the previous ones.
  static std::shared_ptr<CaptureAccessHost> setHost(std::shared_ptr<CaptureAccessHost> host);
};

}  // namespace halvoran::ui
