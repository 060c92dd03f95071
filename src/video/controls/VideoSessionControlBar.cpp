/*
 * Shows the video visit's control bar: end call, captions, mute and a settings menu in an
 * equal-width row on a dark vibrant blur, each tap forwarded to the bar's delegate. The
 * constructor builds the blur and sets the buttons' images and labels; loadView installs the blur
 * as the view, and viewDidLoad then lays out the row and attaches the button targets and the menu.
 * Menu actions hold the bar weakly and do nothing once it or its delegate is gone.
 */
#include "video/controls/VideoSessionControlBar.h"

#include <optional>
#include <string>

#include "logging/LogText.h"
#include "logging/Logger.h"
#include "platform/texts/ConversationTexts.h"
#include "platform/ui/control/ActivityIndicator.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "uikit/theme/Styles.h"
#include "video/controls/VibrantBlurView.h"

namespace halvoran::video {
namespace video_session_control_bar_detail {

using texts::VideoStrings;

constexpr const char* kEndCallImage = "videoNowEndCall";
constexpr const char* kMuteImage = "videoNowMuteMic";
constexpr const char* kUnmuteImage = "videoNowUnmuteMic";

std::string endCallLabel() {
  return texts::localized(VideoStrings::endCallContentDescription, "End Call");
}
std::string captionsLabel() {
  return texts::localized(VideoStrings::closedCaptionContentDescription,
                          "Turn Closed Caption on or off");
}
std::string muteLabel() {
  return texts::localized(VideoStrings::turnAudioOnOrOffContentDescription, "Turn audio on or off");
}
std::string settingsLabel() {
  return texts::localized(VideoStrings::videoSettingsMenuContentDescription, "Video Settings");
}

// A menu action whose title is also its accessibility label.
ui::Action menuAction(std::string title, std::optional<ui::Image> image,
                      std::function<void(const ui::Action&)> handler) {
  auto label = title;
  // The title is copied into the label before being moved, so both hold the same text.
  return ui::Action{std::move(title), std::move(image), std::move(label), std::move(handler)};
}

// The delegate of a bar that may be gone.
std::shared_ptr<VideoSessionControlDelegate> liveDelegate(
    const std::weak_ptr<VideoSessionControlBar>& weakBar) {
  const auto bar = weakBar.lock();
  // A bar that is gone gives no delegate, so the callers do nothing.
  return bar ? bar->delegate() : nullptr;
}

}  // namespace video_session_control_bar_detail

namespace control_bar = video_session_control_bar_detail;

VideoSessionControlBar::VideoSessionControlBar(Tag) : effectView_(vibrantBlurView(kDarkBlurStyle)) {
  // Only fixed properties here; layout and targets wait for viewDidLoad.
  setUpFields();
}

std::shared_ptr<VideoSessionControlBar> VideoSessionControlBar::make() {
  return std::make_shared<VideoSessionControlBar>(Tag{});
}

std::shared_ptr<VideoSessionControlBar> VideoSessionControlBar::self() {
  // Casts the pointer from shared_from_this to this class, for the weak pointers handed to targets
  // and menu handlers.
  return std::static_pointer_cast<VideoSessionControlBar>(shared_from_this());
}

void VideoSessionControlBar::setUpFields() {
  stackView_->setAxis(ui::LayoutAxis::horizontal);
  // Equal filling gives the four buttons the same width.
  stackView_->setDistribution(ui::StackDistribution::fillEqually);
  stackView_->setAlignment(ui::StackAlignment::center);
  stackView_->setSpacing(kButtonSpacing);
  dismissButton_->setImage(uikit::Styles::bundleImage(control_bar::kEndCallImage),
                           ui::controlStateNormal);
  dismissButton_->setAccessibilityLabel(control_bar::endCallLabel());
  closedCapButton_->setTintColor(ui::Color::white());
  closedCapButton_->setImage(uikit::Styles::closedCaptionImage(), ui::controlStateNormal);
  closedCapButton_->setAccessibilityLabel(control_bar::captionsLabel());
  muteButton_->setImage(uikit::Styles::bundleImage(control_bar::kMuteImage),
                        ui::controlStateNormal);
  muteButton_->setAccessibilityLabel(control_bar::muteLabel());
  settingsButton_->setTintColor(ui::Color::white());
  settingsButton_->setImage(
      uikit::Styles::iconImage(ui::Color::white(), uikit::Styles::Icon::settings, kSettingsImageBox,
                               kSettingsGlyphSize),
      ui::controlStateNormal);
  settingsButton_->setAccessibilityLabel(control_bar::settingsLabel());
}

void VideoSessionControlBar::loadView() {
  // The blur built in the constructor becomes the controller's view, so everything the bar shows
  // sits on its content view.
  setView(effectView_);
}

void VideoSessionControlBar::viewDidLoad() {
  ViewController::viewDidLoad();
  setupViews();
  // Targets receive a weak pointer to the bar rather than a strong one.
  const auto weakSelf = std::weak_ptr(self());
  dismissButton_->addTarget(weakSelf, &VideoSessionControlBar::didTapDismissButton,
                            ui::touchUpInside);
  closedCapButton_->addTarget(weakSelf, &VideoSessionControlBar::didTapClosedCapButton,
                              ui::touchUpInside);
  muteButton_->addTarget(weakSelf, &VideoSessionControlBar::didTapMuteButton, ui::touchUpInside);
  settingsButton_->setMenu(ui::Menu{"", buildActionItems()});
  // The settings button opens its menu on a tap instead of sending an action.
  settingsButton_->setShowsMenuAsPrimaryAction(true);
}

void VideoSessionControlBar::setupViews() {
  const auto content = effectView_->contentView();
  stackView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  content->addSubview(stackView_);
  // The row keeps kVerticalInset above and below and kHorizontalInset at each side of the blur's
  // content view.
  ui::LayoutConstraint::activate({
      stackView_->topAnchor().constraintEqualTo(content->topAnchor(), kVerticalInset),
      stackView_->bottomAnchor().constraintEqualTo(content->bottomAnchor(), -kVerticalInset),
      stackView_->leadingAnchor().constraintEqualTo(content->leadingAnchor(), kHorizontalInset),
      stackView_->trailingAnchor().constraintEqualTo(content->trailingAnchor(), -kHorizontalInset),
  });
  // The arranged order is the leading-to-trailing order: end call, captions, mute, settings.
  for (const auto& button : {dismissButton_, closedCapButton_, muteButton_, settingsButton_}) {
    stackView_->addArrangedSubview(button);
  }
}

template <class Call>
std::function<void(const ui::Action&)> VideoSessionControlBar::menuHandler(Call call) {
  return [weakSelf = std::weak_ptr(self()), call](const ui::Action&) {
    // A bar that is gone, or one with no delegate, makes the action a no-op.
    if (const auto delegate = control_bar::liveDelegate(weakSelf)) call(*delegate);
  };
}

std::vector<ui::Action> VideoSessionControlBar::buildActionItems() {
  using Delegate = VideoSessionControlDelegate;
  std::vector<ui::Action> items;
  // The four menu entries are flip camera, video on or off, audio device and transcription view,
  // in that order.
  items.push_back(control_bar::menuAction(
      texts::localized(texts::VideoStrings::flipCameraSourceContentDescription,
                       "Flip camera source"),
      uikit::Styles::bundleImage("videoNowSwapCamera"),
      menuHandler([](Delegate& delegate) { delegate.didSwapCamera(); })));
  items.push_back(control_bar::menuAction(
      texts::localized(texts::VideoStrings::turnVideoOnOrOffContentDescription,
                       "Turn video on or off"),
      uikit::Styles::bundleImage("videoNowCameraOn"),
      [weakSelf = std::weak_ptr(self())](const ui::Action&) {
        std::optional<bool> isCameraOn;
        // Without a delegate the result stays empty and "nil" is logged; otherwise the camera
        // state the delegate returns is logged.
        if (const auto delegate = control_bar::liveDelegate(weakSelf))
          isCameraOn = delegate->didToggleVideo();
        logging::Logger::log(
            [isCameraOn] { return isCameraOn ? logging::logText(*isCameraOn) : "nil"; },
            logging::LogType::debug, logging::LogCategory::none, "buildActionItems()");
      }));
  items.push_back(control_bar::menuAction(
      texts::localized(texts::VideoStrings::changeAudioMenuOption, "Change Audio Device"),
      uikit::Styles::symbolImage("headphones"),
      menuHandler([](Delegate& delegate) { delegate.didTapChangeAudioDevice(); })));
  items.push_back(control_bar::menuAction(
      texts::localized(texts::VideoStrings::transcriptionViewText, "Trasncription View"),
      uikit::Styles::bundleImage("transcriptionMode"),
      menuHandler([](Delegate& delegate) { delegate.toggleTranscriptionMode(); })));
  return items;
}

void VideoSessionControlBar::didTapDismissButton() {
  // Disabled first so further taps cannot ask the delegate to end the call again.
  dismissButton_->setEnabled(false);
  const auto spinner = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::medium);
  spinner->setColor(ui::Color::white());
  spinner->setTranslatesAutoresizingMaskIntoConstraints(false);
  dismissButton_->addSubview(spinner);
  ui::LayoutConstraint::activate({
      spinner->centerXAnchor().constraintEqualTo(dismissButton_->centerXAnchor()),
      spinner->centerYAnchor().constraintEqualTo(dismissButton_->centerYAnchor()),
  });
  spinner->startAnimating();
  // Asks for layout so the new spinner's constraints take effect on the next pass.
  dismissButton_->setNeedsLayout();
  if (const auto listener = delegate()) listener->didTapDismiss();
}

void VideoSessionControlBar::didTapClosedCapButton() {
  if (const auto listener = delegate()) listener->didToggleClosedCaptions();
}

void VideoSessionControlBar::didTapMuteButton() {
  const auto listener = delegate();
  // With no delegate the microphone counts as off, so the unmute image is shown.
  updateMuteButton(listener ? listener->didToggleMute() : false);
}

void VideoSessionControlBar::updateMuteButton(bool isMicEnabled) {
  // true (microphone on) shows the mute image, false the unmute image.
  muteButton_->setImage(uikit::Styles::bundleImage(isMicEnabled ? control_bar::kMuteImage
                                                                : control_bar::kUnmuteImage),
                        ui::controlStateNormal);
}

}  // namespace halvoran::video
