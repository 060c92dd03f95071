// A video visit on the whole library against the local service: the library's store, pool,
// effect ports and transport, with the scripted meeting client standing in for the meeting.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/state/app/AppState.h"
#include "core/state/video/VideoAction.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/NavigationController.h"
#include "support/Layers.h"
#include "support/meeting/ScriptedMeetingClient.h"
#include "support/service/LiveScreenTest.h"
#include "support/ui/ControllerDriver.h"
#include "video/VideoSessionFixture.h"
#include "video/screen/VideoSessionViewController.h"

namespace halvoran::video {
namespace video_visit_integration_test {

using video_session_fixture::RecordingHost;
using Strings = std::vector<std::string>;

// The session the service keeps for "stream-primary".
model::VideoSession serviceSession() {
  model::VideoSession session;
  // The id 7001 is the one transcriptionRequests looks for in the PUT path, and streamId and
  // meetingId are the values every host call must carry in the closing checks.
  session.id = 7001;
  session.type = model::VideoType::chime;
  session.streamId = "stream-primary";
  session.meetingId = "meeting-7001";
  session.joinToken = "join-token-7001";
  session.externalUserId = "patient-101";
  session.attendeeId = "attendee-101";
  session.videoURLs = chime_testing::visitURLs();
  session.attendees = {chime_testing::visitAttendee(5, "attendee-provider", "Dr Who"),
                       chime_testing::visitAttendee(101, "attendee-101", "Ada Lovelace")};
  return session;
}

// Pulls the text between "Reason=" and ", Stream ID=". For "Reason=Base Session connected, Stream
// ID=s" it skips the 7 characters of "Reason=" and yields "Base Session connected". A call without
// "Reason=" comes back whole, and one without the stream part runs to its end.
std::string reason(const std::string& call) {
  const auto start = call.find("Reason=");
  if (start == std::string::npos) return call;
  return call.substr(start + 7, call.find(", Stream ID=") - start - 7);
}

class VideoVisitIntegrationTest : public testing_service::LiveScreenTest {
 protected:
  // Order matters: the delegate is set before the session is dispatched so the host sees the
  // connect, and the screen is built only once the store holds an active session.
  void open() {
    start();
    ASSERT_FALSE(HasFatalFailure());
    signIn();
    ASSERT_FALSE(HasFatalFailure());
    facade_->setDelegate(host_);
    const auto session = std::make_shared<const model::VideoSession>(serviceSession());
    store().dispatch(Video::Action::createSession(session));
    ASSERT_TRUE(
        waiter().waitFor([](const App::State& s) { return s.activeVideoSession.has_value(); }));
    // Navigation, window and screen are made on the main thread; the session is captured by shared
    // pointer so the screen gets the same object the store was given.
    onMain([this, session] {
      navigation_ = ui::NavigationController::make(facade_->viewController());
      window_ = ui::test_support::makeKeyWindow(navigation_);
      model::Encounter encounter;
      encounter.uuid = "encounter-primary";
      screen_ = VideoSessionViewController::make(session, ui::Application::shared(),
                                                 session->streamId, encounter, session->attendees);
      navigation_->pushViewController(screen_, false);
    });
    // The first host call is taken as the sign that the session connected.
    ASSERT_TRUE(eventually([this] { return !host_->calls.empty(); })) << "connected";
  }
  // Counts requests that match method, path and exact body; each match adds the bool as 0 or 1.
  std::size_t transcriptionRequests() const {
    std::size_t count = 0;
    for (const auto& request : service_->received()) {
      count += request.method == "PUT" && request.path == "/api/sdk/v2/video_sessions/7001" &&
               request.bodyText() == R"({"video_session":{"transcription":true}})";
    }
    return count;
  }

  test_support::InstalledScriptedMeetingClient client_;
  std::shared_ptr<RecordingHost> host_ = std::make_shared<RecordingHost>();
  std::shared_ptr<ui::NavigationController> navigation_;
  std::shared_ptr<VideoSessionViewController> screen_;
};

TEST_F(VideoVisitIntegrationTest, CaptionsAskOnceAndTheProvidersLeavingEndsTheVisitAtOK) {
  open();
  ASSERT_FALSE(HasFatalFailure());
  // Both the patient and the provider join, so the later leave concerns someone who is present.
  client_->attendeesDidJoin({{"attendee-101", "patient-101"}, {"attendee-provider", "dr-who"}});
  meeting::VideoTileState tile;
  tile.tileId = 3;
  tile.videoStreamContentWidth = 1280;
  tile.videoStreamContentHeight = 720;
  client_->videoTileDidAdd(tile);
  // A hidden loader is how the screen shows that a remote tile arrived.
  ASSERT_TRUE(eventually([this] { return screen_->loader()->isHidden(); })) << "remote video";

  onMain([this] {
    // Three taps in a row must still lead to a single transcription request.
    for (int tap = 0; tap < 3; ++tap) screen_->controlBar()->didTapClosedCapButton();
  });
  ASSERT_TRUE(eventually([this] { return transcriptionRequests() == 1; }));
  bool answered = false;
  // The assignment keeps the last polled value, so answered is true only if the wait ended on
  // transcription being on.
  ASSERT_TRUE(eventually([&] { return answered = screen_->transcriptionIsOn(); }));
  EXPECT_TRUE(answered);

  // Only the provider leaves, which must raise the ending alert.
  client_->attendeesDidLeave({{"attendee-provider", "dr-who"}});
  ASSERT_TRUE(eventually([] { return ui::test_support::presentedAlert() != nullptr; }));
  onMain([] {
    EXPECT_EQ(ui::test_support::presentedAlert()->message(), "Provider ended video call");
    EXPECT_TRUE(ui::test_support::tapAlertAction("OK"));
  });
  // Tapping OK must pop the screen and clear the store's active session.
  ASSERT_TRUE(eventually([this] { return navigation_->topViewController() != screen_; }));
  ASSERT_TRUE(
      waiter().waitFor([](const App::State& s) { return !s.activeVideoSession.has_value(); }));
  // Ending the visit must not send another transcription request.
  EXPECT_EQ(transcriptionRequests(), 1U);
  EXPECT_EQ(client_->calls().back(), "stop");
  onMain([this] {
    Strings reasons;
    for (const auto& call : host_->calls) {
      EXPECT_THAT(call, ::testing::HasSubstr("Encounter ID=encounter-primary"));
      EXPECT_THAT(call,
                  ::testing::HasSubstr("Stream ID=stream-primary, Video Meeting ID=meeting-7001"));
      reasons.push_back(reason(call));
    }
    EXPECT_THAT(reasons, ::testing::IsSupersetOf({"Base Session connected",
                                                  "Provider ended the video session",
                                                  "Base Session disconnected"}));
    // Connect must be the first reason and disconnect the last, whatever comes between.
    EXPECT_EQ(reasons.front(), "Base Session connected");
    EXPECT_EQ(reasons.back(), "Base Session disconnected");
    // The fixture's reference to the screen is dropped inside the main-thread block.
    screen_.reset();
  });
}

}  // namespace video_visit_integration_test
}  // namespace halvoran::video
