#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace halvoran::meeting {

// How much the meeting client writes to its console log, from everything (0) to nothing (5).
enum class LogLevel : int { verbose = 0, debug = 1, info = 2, warning = 3, error = 4, off = 5 };

int rawValue(LogLevel level);
// The level of a raw value 0 to 5; nothing for any other value.
std::optional<LogLevel> logLevelFromRaw(int raw);
std::string_view description(LogLevel level);

// The log of one meeting session, by name; the client writes its own lines through it.
class ConsoleLogger {
 public:
  ConsoleLogger(std::string name, LogLevel level) : name_(std::move(name)), level_(level) {}

  const std::string& name() const { return name_; }
  LogLevel level() const { return level_; }

 private:
  std::string name_;
  LogLevel level_;
};

// Who joins: the service's attendee id, the caller's own user id and the one-time join token.
struct MeetingSessionCredentials {
  std::string attendeeId;
  std::string externalUserId;
  std::string joinToken;

  friend bool operator==(const MeetingSessionCredentials&,
                         const MeetingSessionCredentials&) = default;
};

// Turns an address of the service into the one the client connects to.
using URLRewriter = std::function<std::string(const std::string&)>;

// The service's addresses for one meeting. Fill them by field name: callers hold the same four
// addresses in another order.
struct MeetingSessionURLs {
  std::string audioFallbackUrl;
  std::string audioHostUrl;
  std::string turnControlUrl;
  std::string signalingUrl;
  URLRewriter urlRewriter;
  std::optional<std::string> ingestionUrl;
};

// Everything a session needs to join one meeting.
struct MeetingSessionConfiguration {
  std::string meetingId;
  MeetingSessionCredentials credentials;
  MeetingSessionURLs urls;
  URLRewriter urlRewriter;
};

}  // namespace halvoran::meeting
