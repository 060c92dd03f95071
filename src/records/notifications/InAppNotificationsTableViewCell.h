#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/InAppNotifications.h"
#include "platform/ui/control/Control.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/view/ImageView.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/StackView.h"
#include "uikit/buttons/FancyButton.h"

namespace halvoran::records {

// What a notification's action button does.
enum class InAppNotificationAction { loadActionMessage, navigate };
// The action of a button's `buttonAction` ("load_action_message", "navigate"); nothing for any
// other text.
std::optional<InAppNotificationAction> inAppNotificationAction(std::string_view raw);
std::string_view rawValue(InAppNotificationAction action);

// Told which action button of a notification row was tapped.
class InAppNotificationTableViewCellDelegate {
 public:
  virtual ~InAppNotificationTableViewCellDelegate() = default;
  virtual void handleNotificationAction(
      InAppNotificationAction action,
      const model::InAppNotifications::Data::ActionButton& button) = 0;
};

// One notification of the notification centre: the icon, the message, the day it was sent and one
// button per action the service offers, side by side or stacked as room and text size allow. A
// tapped button hands exactly its own action record to the delegate. Main thread only.
class InAppNotificationsTableViewCell : public ui::TableViewCell {
  struct Tag {};

 public:
  static constexpr const char* kReuseIdentifier = "InAppNotificationsTableViewCell";
  static constexpr ui::CGFloat kSpacing = 12;
  static constexpr ui::CGFloat kInset = 16;
  static constexpr ui::CGFloat kIconSide = 24;
  static constexpr ui::CGFloat kButtonMinimumHeight = 32;
  static constexpr ui::CGFloat kButtonSpacing = 20;
  static constexpr ui::CGFloat kDateFactor = 0.8;

  InAppNotificationsTableViewCell(Tag, ui::TableViewCellStyle style, std::string reuseIdentifier);
  static std::shared_ptr<InAppNotificationsTableViewCell> make(
      const std::string& reuseIdentifier = kReuseIdentifier);

  std::shared_ptr<InAppNotificationTableViewCellDelegate> delegate() const {
    return delegate_.lock();
  }
  void setDelegate(std::weak_ptr<InAppNotificationTableViewCellDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  const std::optional<model::InAppNotifications::Data>& notification() const {
    return notification_;
  }
  const std::shared_ptr<ui::StackView>& horizontalStackView() const { return horizontalStack_; }
  const std::shared_ptr<ui::StackView>& verticalStackView() const { return verticalStack_; }
  const std::shared_ptr<ui::ImageView>& typeImageView() const { return typeImageView_; }
  const std::shared_ptr<ui::Label>& messageLabel() const { return messageLabel_; }
  const std::shared_ptr<ui::Label>& sentAtLabel() const { return sentAtLabel_; }
  const std::shared_ptr<ui::StackView>& actionButtonsStackView() const { return buttonsStack_; }
  // The buttons of the notification shown, one per action record, in order.
  const std::vector<std::shared_ptr<uikit::FancyButton>>& actionButtons() const {
    return actionButtons_;
  }

  void configure(const model::InAppNotifications::Data& notification);
  // The axis of `count` buttons: stacked for more than two; side by side in landscape; stacked
  // with the icon hidden at an accessibility text size; else side by side with the icon shown.
  ui::LayoutAxis actionButtonsAxis(std::size_t count);
  void prepareForReuse() override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;
  // The action of every action button: the record the button was made for goes to the delegate.
  void actionButtonTapped(ui::Control& sender);

 private:
  void setupView();
  void applyFonts();
  void addActionButton(const model::InAppNotifications::Data::ActionButton& entry);
  void clearActionButtons();

  std::weak_ptr<InAppNotificationTableViewCellDelegate> delegate_;
  std::optional<model::InAppNotifications::Data> notification_;
  const std::shared_ptr<ui::StackView> horizontalStack_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::StackView> verticalStack_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::ImageView> typeImageView_ = std::make_shared<ui::ImageView>();
  const std::shared_ptr<ui::Label> messageLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> sentAtLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::StackView> buttonsStack_ = std::make_shared<ui::StackView>();
  std::vector<std::shared_ptr<uikit::FancyButton>> actionButtons_;
};

}  // namespace halvoran::records
