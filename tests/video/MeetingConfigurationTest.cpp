/*
 * Checks that meetingConfiguration puts each credential and address into the session configuration
 * under its own field. It makes a session through the installed scripted client and reads back the
 * configuration and logger the client recorded. Both URL rewriters must exist and return their
 * input unchanged, and the ingestion URL stays unset.
 */
#include <gtest/gtest.h>

#include "platform/meeting/MeetingSessionFactory.h"
#include "support/meeting/ScriptedMeetingClient.h"
#include "video/meeting/MeetingConfiguration.h"

namespace halvoran::video {
namespace meeting_configuration_test {

TEST(MeetingConfiguration, TheClientReceivesEachFieldUnderItsOwnName) {
  struct Case {
    const char* name;
    std::array<std::string, 4> credentials;  // meeting, attendee, external user, token
    model::VideoURLs urls;
  };
  // Each field has its own distinct text, so two swapped fields would show as a mismatch. The
  // second row checks that empty credentials and default addresses pass through as they are.
  const Case cases[] = {
      {"every field its own text",
       {"meeting-1", "attendee-2", "user-3", "token-4"},
       {.audioFallback = "wss://fallback",
        .audioHost = "audio.host:3478",
        .signaling = "wss://signal",
        .turnControl = "https://turn"}},
      {"empty credentials and addresses", {"", "", "", ""}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh scripted client per row, so its sessions list holds only this row's session.
    const test_support::InstalledScriptedMeetingClient client;
    const auto logger =
        std::make_shared<meeting::ConsoleLogger>("Halvoran-Test", meeting::LogLevel::warning);
    const auto& [meetingId, attendeeId, externalUserId, token] = c.credentials;
    const auto session = meeting::makeMeetingSession(
        meetingConfiguration(meetingId, attendeeId, externalUserId, token, c.urls), logger);
    ASSERT_NE(session, nullptr);
    const auto sessions = client->sessions();
    ASSERT_EQ(sessions.size(), 1U);
    const auto& made = sessions[0];
    EXPECT_EQ(made.logger, logger);
    const auto& config = made.configuration;
    EXPECT_EQ(config.meetingId, meetingId);
    EXPECT_EQ(config.credentials,
              (meeting::MeetingSessionCredentials{attendeeId, externalUserId, token}));
    EXPECT_EQ(config.urls.audioFallbackUrl, c.urls.audioFallback);
    EXPECT_EQ(config.urls.audioHostUrl, c.urls.audioHost);
    EXPECT_EQ(config.urls.turnControlUrl, c.urls.turnControl);
    EXPECT_EQ(config.urls.signalingUrl, c.urls.signaling);
    EXPECT_EQ(config.urls.ingestionUrl, std::nullopt);
    // Checks the rewriter on the URLs and the one on the configuration: each must exist and return
    // a URL with a query, and the empty string, unchanged.
    for (const auto& rewriter : {config.urls.urlRewriter, config.urlRewriter}) {
      ASSERT_TRUE(rewriter);
      EXPECT_EQ(rewriter("wss://signal/x?y=1"), "wss://signal/x?y=1");
      EXPECT_EQ(rewriter(""), "");
    }
    EXPECT_EQ(session->configuration().meetingId, meetingId);
  }
}

}  // namespace meeting_configuration_test
}  // namespace halvoran::video
