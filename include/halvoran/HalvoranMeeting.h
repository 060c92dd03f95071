#pragma once

#include "platform/meeting/MeetingSessionFactory.h"

// The video meeting client. The library ships none: a host that offers video visits implements
// `MeetingSessionFactory` (and the session and calls it makes) over its meeting client and installs
// it once, before the first visit:
//
//   halvoran::installMeetingSessionFactory(std::make_shared<MyMeetingClient>());
//
// Without one, every visit fails to connect with an error that says no client is installed.
namespace halvoran {

using meeting::installMeetingSessionFactory;
using meeting::MeetingSessionFactory;

}  // namespace halvoran
