#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/di/Injectable.h"
#include "model/Encounter.h"
#include "model/VideoSession.h"
#include "platform/publisher/Cancellable.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewProtocols.h"
#include "platform/ui/view/VisualEffectView.h"
#include "uikit/views/PulsatingLoaderView.h"
#include "video/captions/Caption.h"
#include "video/controls/VideoSessionControlBar.h"
#include "video/controls/VideoSessionControlDelegate.h"
#include "video/meeting/ChimeDelegate.h"
#include "video/meeting/VideoConnection.h"

namespace halvoran::video {

// The two layouts of a visit: the provider's video over the whole screen (captions, when shown,
// in a strip above the controls), or the provider in a framed window at the top left with the
// captions filling the rest.
enum class VideoChatMode { largeView, transcriptMode };

// The full-screen view of one video visit. It takes its meeting connection from the pool (or, for
// an incomplete session record, a connection of its own that cannot join), connects on its first
// appearance, and shows the provider's video, the patient's preview at the top right, a pulsing
// loader while the provider is not shown, the control bar with a blur below it, and the live
// captions above the bar. A tap fades the controls (and, on compact width, the status bar).
//
// The connection and the control bar hold the screen weakly, as does the captions' refresh. Used
// on the main thread.
class VideoSessionViewController : public ui::ViewController,
                                   public ChimeDelegate,
                                   public VideoSessionControlDelegate,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public core::Injectable {
  struct Tag {};

 public:
  using SessionPtr = std::shared_ptr<const model::VideoSession>;
  // What the host hears of the visit: "Reason", "Video Meeting ID", "Stream ID", "Encounter ID".
  using StatusAttributes = std::map<std::string, std::string>;

  static constexpr ui::CGFloat controlBarHeight = 70;
  static constexpr const char* kReuseID = "NoteEventCell";
  static constexpr double kControlsFadeDuration = 0.3;
  static constexpr double kLayoutSpringDuration = 0.4;
  static constexpr ui::CGFloat kInset = 8;
  static constexpr ui::CGFloat kCaptionsHeight = 150;
  static constexpr ui::CGFloat kReturnedCaptionsHeight = 100;
  static constexpr ui::CGFloat kEstimatedRowHeight = 100;
  static constexpr ui::CGFloat kTranscriptHeaderHeight = 4;
  static constexpr double kLoaderWidthShare = 0.6;
  static constexpr ui::CGFloat kLoaderMaximum = 300;
  static constexpr float kLoaderSharePriority = 999;
  static constexpr double kWindowShare = 0.2;
  static constexpr ui::CGFloat kRemoteWindowRadius = 14;
  static constexpr ui::CGFloat kRemoteWindowBorder = 2;

  VideoSessionViewController(Tag, ui::Application& application);
  ~VideoSessionViewController() override;
  // The screen of `session`'s visit in `streamId`'s conversation. A session with its join token,
  // meeting id, attendee id, external user id and media addresses gets a connection from the
  // container's pool; any other gets an error line and a connection with empty credentials that
  // reports its failure like any other.
  static std::shared_ptr<VideoSessionViewController> make(
      const SessionPtr& session, ui::Application& application, std::string streamId,
      const model::Encounter& encounter, const std::vector<model::VideoAttendee>& attendees);

  // ---- fields
  const std::shared_ptr<VideoSessionControlBar>& controlBar() const { return controlBar_; }
  const std::shared_ptr<uikit::PulsatingLoaderView>& loader() const { return loader_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<VideoConnection>& connection() const { return connection_; }
  ui::Application& application() const { return application_; }
  const std::shared_ptr<ui::View>& publisherContainer() const { return publisherContainer_; }
  // The preview window's top-edge constraint.
  const ui::ConstraintPtr& publisherBottom() const { return publisherBottom_; }
  const std::shared_ptr<ui::VisualEffectView>& gapView() const { return gapView_; }
  const std::shared_ptr<ui::View>& remoteContainer() const { return remoteContainer_; }
  const std::string reuseID = kReuseID;
  bool statusBarHidden() const { return statusBarHidden_; }
  std::int64_t sessionObjectId() const { return sessionObjectId_; }
  const std::string& sessionId() const { return sessionId_; }
  const std::string& streamId() const { return streamId_; }
  const std::string& encounterId() const { return encounterId_; }
  VideoChatMode transcriptMode() const { return transcriptMode_; }
  void setTranscriptMode(VideoChatMode mode) { transcriptMode_ = mode; }
  bool askedForAudio() const { return askedForAudio_; }
  bool transcriptionIsOn() const { return transcriptionIsOn_; }

  // Connects on its first call only.
  void connectOnce();

  // ---- lifecycle
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  // Only on compact width, while the controls are faded out.
  bool prefersStatusBarHidden() const override;
  ui::StatusBarAnimation preferredStatusBarUpdateAnimation() const override {
    return ui::StatusBarAnimation::fade;
  }

  // Fades the control bar and its blur out, or back in, with the status bar.
  void toggleControlsWithDefaultDuration();

  // ---- layout
  void setupViews();
  void configureTableView();
  // Sizes the preview for a local video of `aspect` (width over height) within the longer side
  // of its current size.
  void resizePublisher(double aspect);
  // Sizes the provider's window the same way; only the transcription layout has one.
  void resizeRemoteWindow(double aspect);
  // Shrinks the provider to a framed window at the top left and lets the captions fill the rest.
  void showTranscriptMode();
  // The provider over the whole screen again, the captions in a 100-point strip (hidden when
  // `hidingCaptions`). The mode itself is left to the caller.
  void restoreLargeView(bool hidingCaptions);
  // The constants of the size constraints of the preview and of the provider's window; none
  // while that view has none.
  std::optional<ui::Size> publisherSize() const;
  std::optional<ui::Size> remoteWindowSize() const;

  // ---- reports to the host
  StatusAttributes statusAttributes(const std::string& reason) const;
  // Sent to the host's delegate, when there is one.
  void reportStatus(const std::string& reason) const;

  // ---- the end of a visit
  // Lets the device lock again, disconnects and ends the visit in the main store.
  void tearDownSession();
  // Pops the screen when it is on top of its navigation stack, else dismisses it; only once.
  void closeScreen();
  void endSessionAndClose();

  // ---- captions table (the captions model's last delivered captions, oldest first)
  std::size_t numberOfSections(ui::TableView& tableView) override;
  std::size_t numberOfRowsInSection(ui::TableView& tableView, std::size_t section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView,
                                                  ui::IndexPath indexPath) override;
  std::optional<ui::CGFloat> heightForHeaderInSection(ui::TableView& tableView,
                                                      std::size_t section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView,
                                                   std::size_t section) override;
  // What the large layout shows without captions.
  static Caption emptyCaption();

  // ---- ChimeDelegate
  void didAddLocalVideo(const std::shared_ptr<ui::View>& view,
                        std::optional<double> aspect) override;
  void didAddRemoteVideo(const std::shared_ptr<ui::View>& view) override;
  void didRemoveRemoteVideo() override;
  void didFail(const std::optional<platform::NSError>& error, const std::string& reason) override;
  void showMessage(const std::string& message) override;
  void didUpdateStatus(const std::string& status) override;
  void didDisconnectFromSession(const std::shared_ptr<VideoConnection>& connection) override;
  void providerDidEndSession(const std::shared_ptr<VideoConnection>& connection) override;
  void didChangeAspect(bool isLocal, double aspect) override;
  void audioDevicesDidChange() override;

  // ---- VideoSessionControlDelegate
  void didTapDismiss() override;
  void didToggleClosedCaptions() override;
  bool didToggleMute() override;
  void didSwapCamera() override;
  bool didToggleVideo() override;
  void didTapChangeAudioDevice() override;
  void toggleTranscriptionMode() override;

 private:
  std::shared_ptr<VideoSessionViewController> self();
  // An alert with `message` whose OK ends the visit and closes the screen.
  void presentEndingAlert(const std::string& message);
  void offerAudioDevicesIfMany();
  void presentAudioDeviceMenu();
  void setCaptionsTint(bool shown);
  // Back to the large layout in a spring; the mode changes and the table reloads only when the
  // animation finishes.
  void animateBackToLarge(bool hidingCaptions);
  // Asks the service to switch live transcription on; `function` names the control in the log.
  void requestTranscription(std::string function);
  void transcriptionFailed();
  void takeConnection(const SessionPtr& session, const model::Encounter& encounter,
                      const std::vector<model::VideoAttendee>& attendees);
  void becomeDelegate();
  // The pool becomes the connection's delegate and receives its reports from then on.
  void handConnectionToPool();
  void addTapRecognizer();
  void setUpRemoteContainer();
  void setUpLoader();
  void setUpPublisherContainer();
  void setUpControlBarView();
  void setUpGapView();
  void setUpTableView();
  // Replaces the provider's window's constraints (and the captions') with `remote` (`table`).
  void remakeRemoteConstraints(std::vector<ui::ConstraintPtr> remote);
  void remakeTableConstraints(std::vector<ui::ConstraintPtr> table);
  std::vector<ui::ConstraintPtr> fullScreenRemoteConstraints();
  std::vector<ui::ConstraintPtr> tableSideConstraints();
  ui::Size transcriptWindowSize() const;
  // The captions the table shows now.
  std::shared_ptr<const std::vector<CaptionPtr>> captions() const;

  const std::shared_ptr<VideoSessionControlBar> controlBar_ = VideoSessionControlBar::make();
  const std::shared_ptr<uikit::PulsatingLoaderView> loader_ =
      uikit::PulsatingLoaderView::make(ui::Color::black());
  const std::shared_ptr<ui::TableView> tableView_ =
      std::make_shared<ui::TableView>(ui::Rect{}, ui::TableViewStyle::plain);
  bool connected_ = false;
  std::shared_ptr<VideoConnection> connection_;
  ui::Application& application_;
  const std::shared_ptr<ui::View> publisherContainer_ = std::make_shared<ui::View>();
  ui::ConstraintPtr publisherBottom_;
  const std::shared_ptr<ui::VisualEffectView> gapView_;
  const std::shared_ptr<ui::View> remoteContainer_ = std::make_shared<ui::View>();
  bool statusBarHidden_ = false;
  std::int64_t sessionObjectId_ = 0;
  std::string sessionId_;
  std::string streamId_;
  std::string encounterId_;
  VideoChatMode transcriptMode_ = VideoChatMode::largeView;
  bool askedForAudio_ = false;
  bool transcriptionIsOn_ = false;

  // The constraints the layouts remake, and the size constraints the resizes change in place.
  ui::ConstraintPtr publisherHeight_;
  ui::ConstraintPtr publisherWidth_;
  std::vector<ui::ConstraintPtr> remoteConstraints_;
  ui::ConstraintPtr remoteHeight_;
  ui::ConstraintPtr remoteWidth_;
  std::vector<ui::ConstraintPtr> tableConstraints_;
  bool closed_ = false;
  // The pool's taking over after the patient hangs up; dropped with the screen, which then hands
  // the connection over itself.
  platform::Cancellable poolTakeOver_;
  bool poolTakeOverDue_ = false;
};

}  // namespace halvoran::video
