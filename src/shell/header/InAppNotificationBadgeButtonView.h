#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/ui/control/Button.h"
#include "platform/ui/values/Font.h"
#include "uikit/views/InsetLabel.h"

namespace halvoran::shell {

// Told when the patient taps the bell.
class InAppNotificationBadgeButtonDelegate {
 public:
  virtual ~InAppNotificationBadgeButtonDelegate() = default;
  virtual void inAppNotificationBadgeButtonTapped() = 0;
};

// The bell of the home header: the "bell.fill" symbol with a red pill that counts the unread in-app
// notifications. The owner sets the count and hears taps through the delegate. The spoken label
// always carries the exact count, and a growing count is announced.
class InAppNotificationBadgeButtonView : public ui::Button {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kBadgeSize = 15;
  static constexpr ui::CGFloat kImageSide = 26;
  static constexpr ui::CGFloat kMaximumBadgeFontSize = 20;
  static constexpr std::int64_t kLargestShownCount = 99;

  explicit InAppNotificationBadgeButtonView(Tag);
  static std::shared_ptr<InAppNotificationBadgeButtonView> make();

  // The badge's font: regular, min((body − 2) × 0.8, 20) points.
  static ui::Font badgeFont();

  std::int64_t badgeCount() const { return badgeCount_; }
  ui::CGFloat badgeSize() const { return badgeSize_; }
  const std::shared_ptr<uikit::InsetLabel>& badgeLabel() const { return badgeLabel_; }
  std::shared_ptr<InAppNotificationBadgeButtonDelegate> delegate() const {
    return delegate_.lock();
  }
  void setDelegate(const std::shared_ptr<InAppNotificationBadgeButtonDelegate>& delegate) {
    delegate_ = delegate;
  }

  virtual void setupButton();
  // Stores the count, announces an increase, and shows it: hidden at 0, "99+" from 100.
  virtual void updateBadge(std::int64_t count);
  void buttonTapped();

  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 private:
  void setupBadge();
  void updateAccessibilityLabel();

  std::int64_t badgeCount_ = 0;
  std::weak_ptr<InAppNotificationBadgeButtonDelegate> delegate_;
  ui::CGFloat badgeSize_ = kBadgeSize;
  std::shared_ptr<uikit::InsetLabel> badgeLabel_;
};

}  // namespace halvoran::shell
