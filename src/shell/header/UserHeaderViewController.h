#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/publisher/Cancellable.h"
#include "platform/ui/control/Button.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/StackView.h"
#include "platform/ui/view/View.h"
#include "shell/header/FamilyButton.h"
#include "shell/header/InAppNotificationBadgeButtonView.h"
#include "shell/header/UserHeaderScreenMakers.h"
#include "uikit/images/AvatarView.h"

namespace halvoran::core {
class AnalyticsSender;
namespace App {
struct State;
}  // namespace App
}  // namespace halvoran::core

namespace halvoran::shell {

// The strip at the top of the home screen: the avatar and name of the signed-in patient, or of the
// dependent they selected with the patient's own small avatar over it, the family button, the
// notification bell and the settings gear. It follows the main store and opens the family picker,
// the settings screen and the notification centre through the makers it is given.
class UserHeaderViewController : public ui::ViewController,
                                 public InAppNotificationBadgeButtonDelegate {
 protected:
  struct Tag {};

 public:
  static constexpr ui::CGFloat kAvatarSide = 40;
  static constexpr ui::CGFloat kLilAvatarSide = 24;
  static constexpr ui::CGFloat kFamilyWidth = 44;
  static constexpr ui::CGFloat kBellSide = 44;
  static constexpr ui::CGFloat kSettingsWidth = 44;

  // Events go to `analytics`, or to the service when none is given.
  UserHeaderViewController(Tag, UserHeaderScreenMakers makers,
                           std::shared_ptr<core::AnalyticsSender> analytics);
  static std::shared_ptr<UserHeaderViewController> make(
      UserHeaderScreenMakers makers = UserHeaderScreenMakers::defaults(),
      std::shared_ptr<core::AnalyticsSender> analytics = nullptr);

  const std::shared_ptr<uikit::AvatarView>& avatar() const { return avatar_; }
  const std::shared_ptr<uikit::AvatarView>& lilAvatar() const { return lilAvatar_; }
  const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<ui::View>& settingsView() const { return settingsView_; }
  const std::shared_ptr<ui::StackView>& containerStackView() const { return containerStackView_; }
  const std::shared_ptr<InAppNotificationBadgeButtonView>& notificationBadgeButton() const {
    return notificationBadgeButton_;
  }
  const std::shared_ptr<ui::Button>& settingsButton() const { return settingsButton_; }
  const std::shared_ptr<ui::View>& avatarContainerView() const { return avatarContainerView_; }
  const std::shared_ptr<ui::View>& spacerView() const { return spacerView_; }
  const std::shared_ptr<ui::View>& tapArea() const { return tapArea_; }
  const std::shared_ptr<FamilyButton>& family() const { return family_; }
  std::optional<std::int64_t> currentPatientId() const { return currentPatientId_; }

  void viewDidLoad() override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

  void setupViews();
  // Visibility, avatars, name and the shown person's id, from `state`.
  virtual void updateHeader(const core::App::State& state);
  // The bell's count for the shown person; 0 while notifications are off.
  void updateNotificationBadge(const core::App::State& state);
  // Whether the family feature is offered, from the main store's current state.
  bool shouldShowFamilyButton() const;
  void showFamilyPicker();
  void presentSettings();
  void inAppNotificationBadgeButtonTapped() override;
  void trackNotificationCenterEvent(const std::string& buttonType, const std::string& detail);

 private:
  std::shared_ptr<UserHeaderViewController> self();
  void setupAvatars();
  void setupNameLabel();
  void setupStack();
  void setupSettingsButton();
  void setupTapArea();
  void observeStore();
  void stateDidChange(const core::App::State& state);
  void showPerson(const core::App::State& state);
  // Presents `wrapper` from the split's first column when the header sits in a split view, else
  // from the header itself.
  void presentFromHeader(const ui::ViewControllerPtr& wrapper);

  const std::shared_ptr<uikit::AvatarView> avatar_ = uikit::AvatarView::make();
  const std::shared_ptr<uikit::AvatarView> lilAvatar_ = uikit::AvatarView::make();
  const std::shared_ptr<ui::Label> nameLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::View> settingsView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::StackView> containerStackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<InAppNotificationBadgeButtonView> notificationBadgeButton_ =
      InAppNotificationBadgeButtonView::make();
  const std::shared_ptr<ui::Button> settingsButton_ = ui::Button::make();
  const std::shared_ptr<ui::View> avatarContainerView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::View> spacerView_ = std::make_shared<ui::View>();
  std::optional<std::int64_t> currentPatientId_;
  const std::shared_ptr<FamilyButton> family_ = FamilyButton::make();
  platform::CancellableSet cancellables_;
  std::shared_ptr<ui::View> tapArea_;
  const UserHeaderScreenMakers makers_;
  const std::shared_ptr<core::AnalyticsSender> analytics_;
};

}  // namespace halvoran::shell
