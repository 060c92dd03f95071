#pragma once

#include <memory>
#include <string_view>

#include "MeetingSession.h"

namespace halvoran::meeting {

// Where meeting sessions come from. The library ships no meeting client: a host that offers video
// visits installs its own factory; without one every session it makes fails to start.
class MeetingSessionFactory {
 public:
  virtual ~MeetingSessionFactory() = default;
  virtual std::shared_ptr<MeetingSession> makeMeetingSession(
      MeetingSessionConfiguration configuration, std::shared_ptr<ConsoleLogger> logger) = 0;
};

// The error domain and code of a session made without an installed client.
inline constexpr std::string_view kMeetingErrorDomain = "com.halvoran.meeting";
inline constexpr long kNoMeetingClientCode = 1;
inline constexpr std::string_view kNoMeetingClientDescription =
    "No video meeting client is installed";

// Makes `factory` the process-wide one and returns the previous; null puts back the factory of
// sessions that cannot start. Safe from any thread.
std::shared_ptr<MeetingSessionFactory> installMeetingSessionFactory(
    std::shared_ptr<MeetingSessionFactory> factory);
std::shared_ptr<MeetingSessionFactory> meetingSessionFactory();

// A session made by the installed factory.
std::shared_ptr<MeetingSession> makeMeetingSession(MeetingSessionConfiguration configuration,
                                                   std::shared_ptr<ConsoleLogger> logger);

}  // namespace halvoran::meeting
