/*
 * Tests stream loading and video session effects using stream answers built from JSON fixtures.
 * streamAnswer parses the stream and encounter fixtures, lets a case edit the encounter, and nests
 * it as the stream's active_encounter. The tests check each effect's request and dispatched
 * actions, the invitation's provider and patient names with their fallbacks, and that with no open
 * stream nothing is sent and starting a session fails at once with a fixed error.
 */
#include "EffectsFixture.h"
#include "core/effects/VideoEffects.h"
#include "core/state/models/Models.h"
#include "model/VideoSession.h"
#include "support/Layers.h"
#include "support/model/Fixtures.h"

namespace halvoran::testing_effects {
namespace {

namespace bj = boost::json;
using testing_net::httpAnswer;
using Strings = std::vector<std::string>;
using Done = std::function<void()>;

// The stream answer with an active encounter made by `edit` from the fixture's.
std::string streamAnswer(const std::function<void(bj::object&)>& edit) {
  auto stream = bj::parse(fixtures::kStream).as_object();
  auto encounter = bj::parse(fixtures::kEncounter).as_object();
  edit(encounter);
  // Overwrites any active_encounter already present in the stream fixture.
  stream["active_encounter"] = encounter;
  return bj::serialize(stream);
}

class VideoEffectsTest : public EffectsTest {
 protected:
};

TEST_F(VideoEffectsTest, EachEffectSendsItsRequestAndDispatchesInOrder) {
  const auto load = [this](Done done) { core::loadStream(*container_, ports_, done); };
  const auto start = [this](Done done) {
    core::startVideoSession(*container_, ports_, "s-1", done);
  };
  const auto update = [this](Done done) {
    // The callback receives something testable for truth; result_ records only whether a session
    // came back.
    core::updateVideoSession(*container_, ports_, "v-9", [this, done](auto session) {
      result_ = session ? "session" : "nothing";
      done();
    });
  };
  // Updating a session sends transcription=true nested under video_session.
  const auto transcription = R"({"video_session":{"transcription":true}})";
  // A 201 start dispatches createSession; a 410 start dispatches endSession and then error, both
  // inside a HUD show/dismiss, and loading dispatches videoNowInitiated.
  check(
      {
          {"load",
           httpAnswer(200, streamAnswer([](auto&) {})),
           load,
           "GET",
           "streams/s-1",
           "",
           {"Video.Action.videoNowInitiated"},
           {}},
          {"load fails", httpAnswer(500), load, "GET", "streams/s-1", "", {"error"}, {}},
          {"start",
           httpAnswer(201),
           start,
           "POST",
           "streams/s-1/video_sessions",
           "{}",
           {"Video.Action.createSession"},
           {"hud.show", "hud.dismiss"}},
          {"start fails",
           httpAnswer(410),
           start,
           "POST",
           "streams/s-1/video_sessions",
           "{}",
           {"Video.Action.endSession", "error"},
           {"hud.show", "hud.dismiss"}},
          {"transcription",
           httpAnswer(200),
           update,
           "PUT",
           "video_sessions/v-9",
           transcription,
           {},
           {},
           "session"},
          {"transcription fails",
           httpAnswer(500),
           update,
           "PUT",
           "video_sessions/v-9",
           transcription,
           {},
           {},
           "nothing"},
      },
      [this] { return withOpenStream(); });
}

TEST_F(VideoEffectsTest, TheInvitationNamesProviderAndPatientWithFallbacks) {
  struct Case {
    std::string name;
    std::string answer;
    VideoNowData invitation;
  };
  // Without a doctor the provider falls back to "Your provider"; without any encounter the patient
  // name is empty as well.
  const std::vector<Case> cases = {
      {"both", streamAnswer([](auto&) {}), {"s-1", "Dr Who", "Ada Lovelace"}},
      {"no provider",
       streamAnswer([](bj::object& e) { e.erase("doctor"); }),
       {"s-1", "Your provider", "Ada Lovelace"}},
      {"no encounter", std::string(fixtures::kStream), {"s-1", "Your provider", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts again from an open stream so the previous case's session cannot leak into
    // this one.
    reset(withOpenStream());
    session_->script(httpAnswer(200, c.answer));
    run([this](Done done) { core::loadStream(*container_, ports_, done); });
    // The stream id is the one read before the call, not the answer's "stream-1".
    EXPECT_EQ(state().models->videoNowSession.value(), c.invitation);
  }
}

TEST_F(VideoEffectsTest, WithoutAStreamNothingIsSentAndAStartFailsAtOnce) {
  // With no open stream, loading leaves seen_ empty.
  run([this](Done done) { core::loadStream(*container_, ports_, done); });
  EXPECT_TRUE(seen_.empty());
  // Starting with an empty stream id also sends no request.
  run([this](Done done) { core::startVideoSession(*container_, ports_, "", done); });
  EXPECT_TRUE(session_->requests().empty());
  EXPECT_EQ(actions(), (Strings{"Video.Action.endSession", "error"}));
  ASSERT_TRUE(state().error.has_value());
  // The error shown to the user has a fixed title and message.
  EXPECT_EQ(state().error->value().title, "This video call is no longer available.");
  EXPECT_EQ(state().error->value().message, "Please try again later.");
}

}  // namespace
}  // namespace halvoran::testing_effects
