#pragma once

#include <string>

#include "model/VideoSession.h"
#include "platform/meeting/SessionSetup.h"

namespace halvoran::video {

// The meeting client's configuration for a visit's credentials: each address goes to the field of
// its own name (the record and the client list them in different orders), and both rewriters
// return their address unchanged; there is no ingestion address.
meeting::MeetingSessionConfiguration meetingConfiguration(std::string meetingId,
                                                          std::string attendeeId,
                                                          std::string externalUserId,
                                                          std::string joinToken,
                                                          const model::VideoURLs& videoURLs);

}  // namespace halvoran::video
