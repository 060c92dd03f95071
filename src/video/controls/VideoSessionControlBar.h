#pragma once

#include <memory>
#include <vector>

#include "core/di/Injectable.h"
#include "platform/ui/control/Button.h"
#include "platform/ui/control/Menu.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/StackView.h"
#include "platform/ui/view/VisualEffectView.h"
#include "video/controls/VideoSessionControlDelegate.h"

namespace halvoran::video {

// The call's strip of controls on a dark blur: end call, captions, mute and a settings button
// whose menu (flip camera, camera on or off, audio device, transcription view) opens on a tap.
// It keeps no call state beyond the mute button's picture, which follows the delegate's answers;
// every control is handed to the delegate. The screen places its view.
class VideoSessionControlBar : public ui::ViewController, public core::Injectable {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kButtonSpacing = 20;
  static constexpr ui::CGFloat kVerticalInset = 8;
  static constexpr ui::CGFloat kHorizontalInset = 15;
  static constexpr ui::Size kSettingsImageBox{30, 30};
  static constexpr ui::CGFloat kSettingsGlyphSize = 29;

  explicit VideoSessionControlBar(Tag);
  static std::shared_ptr<VideoSessionControlBar> make();

  std::shared_ptr<VideoSessionControlDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VideoSessionControlDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

  // The four menu actions, in menu order; each holds the bar weakly.
  std::vector<ui::Action> buildActionItems();

  // The button actions.
  void didTapDismissButton();
  void didTapClosedCapButton();
  void didTapMuteButton();
  // The mute button's picture for a microphone that is enabled or muted.
  void updateMuteButton(bool isMicEnabled);

  const std::shared_ptr<ui::VisualEffectView>& effectView() const { return effectView_; }
  const std::shared_ptr<ui::StackView>& stackView() const { return stackView_; }
  const std::shared_ptr<ui::Button>& dismissButton() const { return dismissButton_; }
  const std::shared_ptr<ui::Button>& closedCapButton() const { return closedCapButton_; }
  const std::shared_ptr<ui::Button>& muteButton() const { return muteButton_; }
  const std::shared_ptr<ui::Button>& settingsButton() const { return settingsButton_; }

  void loadView() override;
  void viewDidLoad() override;

 private:
  std::shared_ptr<VideoSessionControlBar> self();
  void setUpFields();
  void setupViews();
  // The action of one menu item: runs `call` on the delegate while the bar and its delegate live.
  template <class Call>
  std::function<void(const ui::Action&)> menuHandler(Call call);

  const std::shared_ptr<ui::VisualEffectView> effectView_;
  std::weak_ptr<VideoSessionControlDelegate> delegate_;
  const std::shared_ptr<ui::StackView> stackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::Button> dismissButton_ = ui::Button::make();
  const std::shared_ptr<ui::Button> closedCapButton_ = ui::Button::make();
  const std::shared_ptr<ui::Button> muteButton_ = ui::Button::make();
  const std::shared_ptr<ui::Button> settingsButton_ = ui::Button::make();
};

}  // namespace halvoran::video
