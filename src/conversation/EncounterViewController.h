#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "conversation/ConversationLayout.h"
#include "conversation/onboarding/StreamInfoViewDelegate.h"
#include "platform/publisher/Cancellable.h"
#include "platform/time/DateProvider.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "platform/ui/view/ScrollView.h"
#include "platform/ui/view/StackView.h"
#include "uikit/controllers/BackArrowViewController.h"
#include "uikit/lists/KeyboardObserver.h"

namespace halvoran::core::App {
struct State;
}  // namespace halvoran::core::App
namespace halvoran::core::EventStream {
struct State;
}  // namespace halvoran::core::EventStream
namespace halvoran::core {
struct VideoNowData;
}  // namespace halvoran::core
namespace halvoran::model {
struct Encounter;
struct MembershipStream;
struct Patient;
struct VideoSession;
}  // namespace halvoran::model

namespace halvoran::conversation {

class EventStreamViewController;
class StreamEventInputViewController;
class StreamInactiveView;
class StreamQueueStatusView;

// The conversation screen: the open stream's event table, the inactive panel, the queue status
// panel and the message input in one column that the keyboard lifts. It never chooses a stream:
// while on screen it follows the open stream of the main store and decides from each new version
// of it the title, whether the input shows, which panel shows, the info item of a clinician with
// a profile, the plan's pre-encounter alert (once per stream) and the satisfaction survey. Its
// back arrow ends the open conversation. Main thread only.
class EncounterViewController : public ui::ViewController,
                                public uikit::BackArrowParent,
                                public StreamInfoViewDelegate {
  struct Tag {};

 public:
  // When a throttled action last ran; shared by every call of one throttle. Starts at the first
  // moment of year 1, so the first call always runs. Main thread only.
  struct LastRun {
    static constexpr platform::Date kDistantPast{
        std::chrono::sys_days{std::chrono::year{1} / 1 / 1}.time_since_epoch()};
    platform::Date date = kDistantPast;
  };

  // The conversation's typing notices go out at most this often.
  static constexpr double kTypingInterval = 2;
  // Events this close together (seconds) run on under one header.
  static constexpr double kItemThreshold = 300;
  // How long the column takes to follow the keyboard.
  static constexpr double kKeyboardAnimation = 0.25;

  explicit EncounterViewController(Tag) {}
  static std::shared_ptr<EncounterViewController> make();

  // A call that runs `action` when at least `interval` seconds (either way round, on the runtime's
  // clock) have passed since the run stored in `box`, storing the new run first; otherwise it does
  // nothing.
  static std::function<void()> throttle(std::shared_ptr<LastRun> box, double interval,
                                        std::function<void()> action);

  bool closesConversationOnBack() const override { return true; }

  // ---- children and views, each made on first use
  uikit::KeyboardObserver& keyboardObserver();
  const std::shared_ptr<EventStreamViewController>& eventStream();
  const std::shared_ptr<StreamEventInputViewController>& eventInput();
  const std::shared_ptr<StreamInactiveView>& streamInactiveView();
  const std::shared_ptr<StreamQueueStatusView>& streamQueueStatusView();
  const std::shared_ptr<uikit::BackArrowViewController>& backButton() const { return backButton_; }
  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<ui::StackView>& stackView() const { return stackView_; }
  const ui::ConstraintPtr& bottomConstraint() const { return bottomConstraint_; }
  const std::string& preEncounterAlertStreamId() const { return preEncounterAlertStreamId_; }
  const std::shared_ptr<const core::App::State>& prevState() const { return prevState_; }
  const platform::CancellableSet& cancellables() const { return cancellables_; }
  // The info item while the open visit's clinician has a profile to show.
  const ui::BarButtonItemPtr& infoItem() const { return infoItem_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

  // Opens the profile of the open visit's provider: pushed on a phone, a form sheet on a pad;
  // nothing without a navigation controller.
  void infoTapped();

  // ---- what the panels ask of the screen
  bool currentLocationSet() const override { return currentLocationSet_; }
  void setCurrentLocationSet(bool set) override { currentLocationSet_ = set; }
  std::optional<std::string> streamId() const override { return streamId_; }
  std::shared_ptr<ui::ViewController> presentingController() override { return shared_from_this(); }
  void showSubscriberIDCapture(bool isDependent) override;

  // ---- video invitation and the camera and microphone gate
  // NO: ends the video session in the store.
  void declineVideoInvitation();
  // YES: asks the service for a video session of the invitation's stream, on the next main-queue
  // turn; nothing without an invitation or with an empty stream id.
  void acceptVideoInvitation();
  // The permission alert: "Cancel" closes it, "Settings" opens the application's settings page.
  void presentPermissionDeniedAlert();
  static void openAppSettings();

  // One delivery of the main store's state; each reaction runs once per new version of its field.
  void stateDidChange(const std::shared_ptr<const core::App::State>& previous,
                      const std::shared_ptr<const core::App::State>& current);

 private:
  std::shared_ptr<EncounterViewController> self();
  void setupViews();
  void addChildToStack(const std::shared_ptr<ui::ViewController>& child);
  void registerKeyboardStrategies();
  void keyboardWillShow(ui::Rect frame);
  void updateBottomOffset(ui::CGFloat offset);
  void observeStore();

  void videoNowSessionDidChange(const core::App::State& state);
  void presentVideoInvitation(const model::Patient& patient, const core::VideoNowData& data);
  void checkVideoPermissions(const std::string& encounterId, const std::string& streamId,
                             const std::shared_ptr<const model::VideoSession>& session,
                             const std::shared_ptr<const model::Encounter>& encounter);
  void activeStreamDidChange(const core::EventStream::State* previous,
                             const core::App::State& current);
  void updateTitle(const std::optional<std::string>& title);
  void updateInputVisibility(bool hidden);
  void updateStreamPanels(const std::shared_ptr<const model::MembershipStream>& stream,
                          ConversationLayout::Panel panel);
  void presentPreEncounterAlertIfNeeded(const core::EventStream::State* previous,
                                        const core::EventStream::State& current);
  void preEncounterAlertDismissed();
  void updateInfoButton(const std::shared_ptr<const model::MembershipStream>& stream);
  void presentPatientSatSurveyIfNeeded(
      const std::shared_ptr<const model::MembershipStream>& stream);
  // The navigation item that carries the title and info item: on a pad the host's root
  // controller's (none when the host's first controller is not the library's root), else ours.
  std::shared_ptr<ui::NavigationItem> barItem();
  bool isPresentingAlert() const;

  std::optional<uikit::KeyboardObserver> keyboardObserver_;
  std::shared_ptr<EventStreamViewController> eventStream_;
  std::shared_ptr<StreamEventInputViewController> eventInput_;
  std::shared_ptr<StreamInactiveView> streamInactiveView_;
  std::shared_ptr<StreamQueueStatusView> streamQueueStatusView_;
  std::shared_ptr<uikit::BackArrowViewController> backButton_;
  bool currentLocationSet_ = false;
  const std::shared_ptr<ui::ScrollView> scrollView_ = std::make_shared<ui::ScrollView>();
  const std::shared_ptr<ui::StackView> stackView_ = std::make_shared<ui::StackView>();
  ui::ConstraintPtr bottomConstraint_;
  std::string preEncounterAlertStreamId_;
  std::optional<std::string> streamId_;
  platform::CancellableSet cancellables_;
  std::shared_ptr<const core::App::State> prevState_;
  ui::BarButtonItemPtr infoItem_;
};

// Whether a conversation screen is on top of the navigation controller that holds the library's
// root screen: then the conversation is in front and need not be loaded for a video visit. Main
// thread only.
bool conversationInFront();

// Loads the newest page of the open conversation and then runs `done` on the main queue, whether
// the page came or not.
void runFetchEventsOnMainActor(std::function<void()> done = {});

}  // namespace halvoran::conversation
