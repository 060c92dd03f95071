// A video-now notice on the conversation screen, on the whole library against the local service:
// "YES" asks the service for a session, and the screen joins it through the camera and
// microphone check (both authorised without a capture host).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "conversation/EncounterViewController.h"
#include "conversation/eventtable/EventStreamViewController.h"
#include "core/state/app/AppState.h"
#include "core/state/video/VideoAction.h"
#include "core/state/video/VideoNowData.h"
#include "model/VideoSession.h"
#include "platform/meeting/MeetingSessionFactory.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/media/CaptureDevice.h"
#include "support/Layers.h"
#include "support/meeting/ScriptedMeetingClient.h"
#include "support/service/ServiceScreenTest.h"
#include "support/ui/ControllerDriver.h"
#include "video/captions/CaptionsModel.h"
#include "video/screen/VideoSessionViewController.h"

namespace halvoran::conversation {
namespace video_invitation_integration_test {

namespace drive = ui::test_support;
// Stream id that the local service lists and the test opens; it also makes up the session-request
// path that sessionRequests counts, and the video screen must report it as its stream.
constexpr const char* kStream = "stream-video";

// The library's own meeting client (none installed: every session fails to start) for the life of
// a test.
class UnavailableMeetingClient {
 public:
  // Installs a null factory and keeps the factory that was installed before, so sessions fail to
  // start while this object lives.
  UnavailableMeetingClient() : previous_(meeting::installMeetingSessionFactory(nullptr)) {}
  // Puts the saved factory back, so later tests get the meeting client they had before.
  ~UnavailableMeetingClient() { meeting::installMeetingSessionFactory(previous_); }
  // Copying is deleted so that only one object ever restores the saved factory.
  UnavailableMeetingClient(const UnavailableMeetingClient&) = delete;
  UnavailableMeetingClient& operator=(const UnavailableMeetingClient&) = delete;

 private:
  std::shared_ptr<meeting::MeetingSessionFactory> previous_;
};

// Each test signs in against the local service, builds a navigation stack on the main queue, and
// keeps the conversation screen and the pushed video screen for its checks.
class VideoInvitationIntegrationTest : public testing_service::ServiceScreenTest {
 protected:
  // Only kStream is listed, so it is the one stream signInAndOpen can open.
  testing_service::LocalService::Options serviceOptions() const override {
    testing_service::LocalService::Options options;
    options.listedStreams = {kStream};
    return options;
  }
  void TearDown() override {
    // The controllers were made on the main queue and are released there too, the video screen
    // first, before the base fixture tears the service down.
    onMain([this] {
      video_.reset();
      screen_.reset();
      stack_.reset();
    });
    ServiceScreenTest::TearDown();
  }

  // Opens the stream with the visit in a conversation screen and taps "YES" on its invitation.
  void acceptInvitation() {
    // Cleared before any session arrives, so the camera and microphone check runs with no scripted
    // host.
    ui::CaptureDevice::setHost(nullptr);
    signInAndOpen(waiter(), kStream);
    // A fatal failure inside signInAndOpen only returns from that helper, so the test stops here
    // instead of building a screen for a stream that never opened.
    ASSERT_FALSE(HasFatalFailure());
    onMain([this] {
      // The conversation screen is pushed over a plain root controller, so the video screen it
      // pushes later becomes the top of this stack.
      stack_ = ui::NavigationController::make(std::make_shared<ui::ViewController>());
      window_ = drive::makeKeyWindow(stack_);
      screen_ = EncounterViewController::make();
      stack_->pushViewController(screen_, false);
    });
    // Dispatched from the test thread; the provider name given here is the one the alert message
    // must quote.
    store().dispatch(Video::Action::videoNowInitiated({kStream, "Dr Who", "Ada Lovelace"}));
    ASSERT_TRUE(eventually([] {
      const auto alert = drive::presentedAlert();
      return alert && alert->title() == "Incoming Video Call";
    }));
    onMain([] {
      EXPECT_EQ(drive::presentedAlert()->message(),
                "Dr Who wants to start a video call. Do you want to join?");
      EXPECT_TRUE(drive::tapAlertAction("YES"));
    });
    // Each poll reassigns video_, so it is null until the top controller is a video screen and
    // holds that screen once the poll succeeds.
    ASSERT_TRUE(eventually([this] {
      video_ =
          std::dynamic_pointer_cast<video::VideoSessionViewController>(stack_->topViewController());
      return video_ != nullptr;
    })) << "the video screen was not pushed";
  }

  // Counts the POSTs the local service received on this stream's video_sessions path; each match
  // adds one, so one YES should give 1.
  std::size_t sessionRequests() const {
    std::size_t count = 0;
    for (const auto& request : service_->received()) {
      count += request.method == "POST" &&
               request.path == std::string("/api/sdk/v2/streams/") + kStream + "/video_sessions";
    }
    return count;
  }

  std::shared_ptr<ui::NavigationController> stack_;
  std::shared_ptr<EncounterViewController> screen_;
  std::shared_ptr<video::VideoSessionViewController> video_;
};

TEST_F(VideoInvitationIntegrationTest, YesJoinsTheSessionTheServiceMadeWithItsTwoAttendees) {
  // Installs the scripted meeting client for the whole test, so session starts are recorded
  // instead of failing.
  const halvoran::test_support::InstalledScriptedMeetingClient client;
  acceptInvitation();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(sessionRequests(), 1U);
  onMain([this] {
    // The active session is an optional versioned pointer: both the optional and the pointer must
    // be set before its id is read.
    const auto session = store().state()->activeVideoSession;
    ASSERT_TRUE(session.has_value());
    ASSERT_TRUE(session->value());
    EXPECT_EQ(video_->sessionObjectId(), session->value()->id);
    EXPECT_NE(video_->sessionObjectId(), 7001) << "a new session of the service";
    // The meeting id is built from the object id, so an object id of 42 must give "meeting-42".
    EXPECT_EQ(video_->sessionId(), "meeting-" + std::to_string(video_->sessionObjectId()));
    EXPECT_EQ(video_->streamId(), kStream);
    EXPECT_EQ(video_->encounterId(), "enc-video-1");
    // An ordered map from id to name makes the comparison independent of the order in which the
    // captions model keeps its attendees.
    std::map<std::string, std::string> speakers;
    for (const auto& [id, attendee] : video_->connection()->captionsModel()->attendeeNames()) {
      speakers[id] = attendee.name;
    }
    EXPECT_EQ(speakers, (std::map<std::string, std::string>{{"attendee-provider", "Dr Who"},
                                                            {"attendee-101", "Ada Lovelace"}}));
  });
  // The meeting session starts after the push, so the test polls until the client has recorded
  // one.
  ASSERT_TRUE(eventually([&client] { return !client->sessions().empty(); }));
  const auto made = client->sessions().front().configuration;
  EXPECT_EQ(made.meetingId, "meeting-" + std::to_string(video_->sessionObjectId()));
  // The session joins as the patient's attendee, not the provider's.
  EXPECT_EQ(made.credentials.attendeeId, "attendee-101");
  EXPECT_EQ(sessionRequests(), 1U) << "one request for one YES";
}

TEST_F(VideoInvitationIntegrationTest, WithoutAMeetingClientTheVideoScreenFailsAndStaysUntilEnded) {
  const UnavailableMeetingClient unavailable;
  acceptInvitation();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(sessionRequests(), 1U);
  // Without a factory the start fails, and the store records this error.
  ASSERT_TRUE(waiter().waitFor([](const App::State& s) {
    return s.error.has_value() && s.error->value().title == "Failed to Connect Video";
  }));
  // The failure reached the store; the screen's own turn on the main queue has run by now.
  onMain([this] { EXPECT_EQ(stack_->topViewController(), video_) << "still on top"; });
  // eventually returns on its first check that holds, so this confirms from the polling side that
  // the video screen is still on top.
  ASSERT_TRUE(eventually([this] { return stack_->topViewController() == video_; }));

  // Dismissing from the control bar pops back to the conversation screen, and the store then drops
  // the active session.
  onMain([this] { video_->controlBar()->didTapDismissButton(); });
  ASSERT_TRUE(eventually([this] { return stack_->topViewController() == screen_; }));
  ASSERT_TRUE(
      waiter().waitFor([](const App::State& s) { return !s.activeVideoSession.has_value(); }));
}

}  // namespace video_invitation_integration_test
}  // namespace halvoran::conversation
