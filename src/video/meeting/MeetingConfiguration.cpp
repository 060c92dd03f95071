/*
 * Fills the meeting client's session configuration from a visit's ids, join token and media
 * addresses. The string arguments are moved in, and the addresses are copied from `videoURLs`.
 */
#include "video/meeting/MeetingConfiguration.h"

#include <utility>

namespace halvoran::video {

meeting::MeetingSessionConfiguration meetingConfiguration(std::string meetingId,
                                                          std::string attendeeId,
                                                          std::string externalUserId,
                                                          std::string joinToken,
                                                          const model::VideoURLs& videoURLs) {
  // A single identity rewriter fills both the `urls` block's rewriter and the top-level one, so
  // every address reaches the client exactly as given.
  const meeting::URLRewriter unchanged = [](const std::string& url) { return url; };
  return meeting::MeetingSessionConfiguration{
      .meetingId = std::move(meetingId),
      .credentials = {.attendeeId = std::move(attendeeId),
                      .externalUserId = std::move(externalUserId),
                      .joinToken = std::move(joinToken)},
      .urls = {.audioFallbackUrl = videoURLs.audioFallback,
               .audioHostUrl = videoURLs.audioHost,
               .turnControlUrl = videoURLs.turnControl,
               .signalingUrl = videoURLs.signaling,
               .urlRewriter = unchanged,
               .ingestionUrl = std::nullopt},
      .urlRewriter = unchanged,
  };
}

}  // namespace halvoran::video
