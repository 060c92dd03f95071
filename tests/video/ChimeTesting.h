#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/helpers/DecimalText.h"
#include "platform/dispatch/Runtime.h"
#include "platform/foundation/LogSink.h"
#include "platform/ui/app/UiThread.h"
#include "support/Layers.h"
#include "video/meeting/ChimeDelegate.h"
#include "video/meeting/HLVChime.h"

// What the wrapper and pool tests share: a delegate that writes down every report, and the
// credentials of one visit.
namespace halvoran::video::chime_testing {

// One line per report, in arrival order: "didAddLocalVideo:ASPECT" (or ":none"),
// "didAddRemoteVideo", "didRemoveRemoteVideo", "didFail:REASON", "message:TEXT", "status:TEXT",
// "disconnected", "ended", "didChangeAspect:local|remote:ASPECT", "audioDevicesDidChange"; aspects
// as decimal texts. Views and connections are kept in arrival order. Reports must arrive on the
// main thread: one that does not is counted in `offMain` (and a threaded test's sanitizer sees the
// unguarded lines).
class RecordingChimeDelegate final : public ChimeDelegate {
 public:
  void didAddLocalVideo(const std::shared_ptr<ui::View>& view,
                        std::optional<double> aspect) override {
    views.push_back(view);
    note("didAddLocalVideo:" + (aspect ? model::decimalText(*aspect) : std::string("none")));
  }
  void didAddRemoteVideo(const std::shared_ptr<ui::View>& view) override {
    views.push_back(view);
    note("didAddRemoteVideo");
  }
  void didRemoveRemoteVideo() override { note("didRemoveRemoteVideo"); }
  void didFail(const std::optional<platform::NSError>& error, const std::string& reason) override {
    errors.push_back(error);
    note("didFail:" + reason);
  }
  void showMessage(const std::string& message) override { note("message:" + message); }
  void didUpdateStatus(const std::string& status) override { note("status:" + status); }
  void didDisconnectFromSession(const std::shared_ptr<VideoConnection>& connection) override {
    connections.push_back(connection);
    note("disconnected");
    if (onDisconnected) onDisconnected();
  }
  void providerDidEndSession(const std::shared_ptr<VideoConnection>& connection) override {
    connections.push_back(connection);
    note("ended");
  }
  void didChangeAspect(bool isLocal, double aspect) override {
    note(std::string("didChangeAspect:") + (isLocal ? "local:" : "remote:") +
         model::decimalText(aspect));
  }
  void audioDevicesDidChange() override { note("audioDevicesDidChange"); }

  std::vector<std::string> calls;
  std::vector<std::optional<platform::NSError>> errors;
  std::vector<std::shared_ptr<VideoConnection>> connections;
  std::vector<std::shared_ptr<ui::View>> views;
  std::atomic<int> offMain{0};
  // Runs after the disconnection is written down.
  std::function<void()> onDisconnected;

 private:
  void note(std::string call) {
    if (!platform::isMainThread() && !ui::isUiThread()) ++offMain;
    calls.push_back(std::move(call));
  }
};

inline model::VideoURLs visitURLs() {
  return {.audioFallback = "wss://fallback.example.test",
          .audioHost = "audio.example.test:3478",
          .signaling = "wss://signal.example.test",
          .turnControl = "https://turn.example.test"};
}

inline model::VideoAttendee visitAttendee(std::int64_t id, std::string attendeeId,
                                          std::string name) {
  model::VideoAttendee person;
  person.id = id;
  person.attendeeId = std::move(attendeeId);
  person.name = std::move(name);
  return person;
}

// A wrapper for one visit's credentials, made by the installed meeting client.
inline std::shared_ptr<HLVChime> makeVisitChime(
    const std::vector<model::VideoAttendee>& attendees = {}) {
  return HLVChime::make("meeting-1", "attendee-2", "user-3", "token-4", visitURLs(), std::nullopt,
                        attendees);
}

// The message of a log line without its markers.
inline std::string bareMessage(const platform::LogRecord& record) {
  static const std::string kMark = "\U0001F539";
  std::string text = record.message;
  if (text.starts_with(kMark)) text.erase(0, kMark.size());
  if (text.ends_with(kMark)) text.erase(text.size() - kMark.size());
  return text;
}

}  // namespace halvoran::video::chime_testing
