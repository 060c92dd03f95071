/*
 * Creates the video visit screen, gives it a connection, and runs its lifecycle. make takes a
 * connection through the registered pool, or builds it directly when there is no pool. When the
 * session lacks credentials, it uses a blank connection. viewDidLoad builds the views and then
 * makes the screen the delegate of the connection, the control bar and the captions model. The
 * first viewDidAppear connects. The idle timer is disabled from load until tearDownSession.
 * closeScreen acts only once, and the destructor hands the connection to the pool if a dismiss
 * left that pending.
 */
#include "video/screen/VideoSessionViewController.h"

#include <typeinfo>
#include <utility>

#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/state/video/VideoAction.h"
#include "logging/Logger.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/gesture/GestureRecognizer.h"
#include "platform/ui/view/TypeName.h"
#include "uikit/alerts/AlertWaitQueue.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/theme/ThemeConfiguration.h"
#include "video/captions/CaptionsModel.h"
#include "video/controls/VibrantBlurView.h"
#include "video/meeting/HLVChime.h"
#include "video/pool/VideoConnectionPool.h"

namespace halvoran::video {
namespace video_session_screen_detail {

constexpr const char* kInitFunction = "init(session:application:streamId:encounter:attendees:)";

// The join token, meeting id, attendee id, external user id and media addresses are all there.
bool canJoin(const model::VideoSession& session) {
  // Any missing field makes the session unjoinable, and takeConnection then falls back to a blank
  // connection.
  return session.joinToken && session.meetingId && session.attendeeId && session.externalUserId &&
         session.videoURLs;
}

// Only the record's type is written: its fields hold the meeting's credentials.
void logUnjoinable() {
  logging::Logger::log(
      [] {
        return "unable to join video session: " +
               ui::qualifiedTypeName(typeid(model::VideoSession));
      },
      logging::LogType::error, logging::LogCategory::none, kInitFunction);
}

std::shared_ptr<VideoConnection> unpooledConnection() {
  // Built directly from empty values, without going through the pool.
  return HLVChime::make({}, {}, {}, {}, model::VideoURLs{}, std::nullopt, {});
}

}  // namespace video_session_screen_detail

namespace screen_detail = video_session_screen_detail;

VideoSessionViewController::VideoSessionViewController(Tag, ui::Application& application)
    : application_(application), gapView_(vibrantBlurView(kDarkBlurStyle)) {}

// A screen that goes before the pool took its connection over hands it over on its way out.
VideoSessionViewController::~VideoSessionViewController() {
  if (poolTakeOverDue_) handConnectionToPool();
}

std::shared_ptr<VideoSessionViewController> VideoSessionViewController::make(
    const SessionPtr& session, ui::Application& application, std::string streamId,
    const model::Encounter& encounter, const std::vector<model::VideoAttendee>& attendees) {
  auto screen = std::make_shared<VideoSessionViewController>(Tag{}, application);
  // takeConnection sets connection_ and sessionId_ first. The remaining ids follow.
  screen->takeConnection(session, encounter, attendees);
  screen->streamId_ = std::move(streamId);
  screen->encounterId_ = encounter.uuid;
  // Becomes 0 without a session. requestTranscription sends this id as a string.
  screen->sessionObjectId_ = session ? session->id : 0;
  screen->setHidesBottomBarWhenPushed(true);
  return screen;
}

void VideoSessionViewController::takeConnection(
    const SessionPtr& session, const model::Encounter& encounter,
    const std::vector<model::VideoAttendee>& attendees) {
  if (!session || !screen_detail::canJoin(*session)) {
    screen_detail::logUnjoinable();
    // The status attributes then carry an empty meeting id.
    sessionId_.clear();
    connection_ = screen_detail::unpooledConnection();
    return;
  }
  const auto& pool = uikit::ThemeConfiguration::container().resolve(videoConnectionPoolKey);
  const VideoConnectionFactory kind = HLVChime::make;
  // The pool receives the same arguments as the factory, plus the factory itself.
  connection_ = pool ? pool->makeConnection(*session->meetingId, *session->attendeeId,
                                            *session->externalUserId, *session->joinToken,
                                            *session->videoURLs, kind, encounter, attendees)
                     : kind(*session->meetingId, *session->attendeeId, *session->externalUserId,
                            *session->joinToken, *session->videoURLs, encounter, attendees);
  sessionId_ = *session->meetingId;
}

std::shared_ptr<VideoSessionViewController> VideoSessionViewController::self() {
  // Requires the screen to be owned by a shared_ptr, which make ensures. Otherwise
  // shared_from_this throws.
  return std::static_pointer_cast<VideoSessionViewController>(shared_from_this());
}

void VideoSessionViewController::connectOnce() {
  // viewDidAppear can run many times, but the connection connects only once.
  if (connected_) return;
  connected_ = true;
  connection_->connect();
}

void VideoSessionViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  view()->setBackgroundColor(ui::Color::black());
  setupViews();
  addChild(controlBar_);  // tells the bar it moves here first
  controlBar_->didMove(self());
  // Keeps the device awake during the visit. tearDownSession turns this off again.
  application_.setIdleTimerDisabled(true);
  // Delegates are set after setupViews, because the connection's reports write into the containers
  // and the table.
  becomeDelegate();
  addTapRecognizer();
}

void VideoSessionViewController::becomeDelegate() {
  const auto screen = self();
  connection_->setDelegate(screen);
  controlBar_->setDelegate(std::weak_ptr<VideoSessionControlDelegate>(screen));
  if (const auto& captions = connection_->captionsModel()) {
    // The handler holds the screen weakly, so the captions model does not keep the screen alive.
    captions->setRefreshCaptionsTableHandler([weak = std::weak_ptr(screen)] {
      if (const auto live = weak.lock()) live->tableView_->reloadData();
    });
  }
}

void VideoSessionViewController::addTapRecognizer() {
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  // A tap anywhere on the root view shows or hides the controls.
  tap->addTarget(std::weak_ptr(self()),
                 &VideoSessionViewController::toggleControlsWithDefaultDuration);
  view()->addGestureRecognizer(tap);
}

void VideoSessionViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // The bar is hidden without animation on appearing and shown again with animation on leaving.
  if (const auto navigation = navigationController())
    navigation->setNavigationBarHidden(true, false);
}

void VideoSessionViewController::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  // The loader animates from the first appearance until didAddRemoteVideo hides it.
  connectOnce();
  loader_->startAnimating();
}

void VideoSessionViewController::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  if (const auto navigation = navigationController()) {
    navigation->setNavigationBarHidden(false, uikit::transitionsAnimate());
  }
}

bool VideoSessionViewController::prefersStatusBarHidden() const {
  const bool compact =
      ui::Screen::main().traitCollection().horizontalSizeClass == ui::SizeClass::compact;
  // The status bar is hidden only at compact width, and only while the controls are toggled off.
  return compact && statusBarHidden_;
}

void VideoSessionViewController::toggleControlsWithDefaultDuration() {
  // Flips the state. Hidden controls fade in to alpha 1, and shown ones fade to 0. The status bar
  // update runs inside the animation so it moves with them.
  const bool wasHidden = statusBarHidden_;
  statusBarHidden_ = !wasHidden;
  const ui::CGFloat alpha = wasHidden ? 1 : 0;
  ui::View::animate(kControlsFadeDuration, [this, alpha] {
    controlBar_->view()->setAlpha(alpha);
    gapView_->setAlpha(alpha);
    setNeedsStatusBarAppearanceUpdate();
    view()->layoutIfNeeded();
  });
}

void VideoSessionViewController::tearDownSession() {
  application_.setIdleTimerDisabled(false);
  // An ending alert still waiting for its turn has nothing left to end.
  uikit::AlertWaitQueue::shared().dropWaitingFrom(*this);
  // Disconnects first and then tells the store the session has ended, if a store is registered.
  connection_->disconnect();
  if (const auto& store =
          uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore)) {
    store->dispatch(core::Video::Action::endSession());
  }
}

// A second close would find the screen gone from its stack and dismiss whatever presented that
// stack, so only the first one acts.
void VideoSessionViewController::closeScreen() {
  if (closed_) return;
  closed_ = true;
  const auto navigation = navigationController();
  // Pops the screen when it is the top of its navigation stack. Otherwise it dismisses, as for a
  // modal presentation.
  if (navigation && navigation->topViewController() == shared_from_this()) {
    navigation->popViewController(uikit::transitionsAnimate());
    return;
  }
  dismiss(uikit::transitionsAnimate());
}

void VideoSessionViewController::endSessionAndClose() {
  tearDownSession();
  closeScreen();
}

}  // namespace halvoran::video
