#pragma once

#include <memory>
#include <string>

#include "platform/ui/table/TableViewCell.h"
#include "uikit/buttons/FancyButton.h"

namespace halvoran::settings {

// Told when the family list's add button is tapped.
class FamilySettingAddDependentCellDelegate {
 public:
  virtual ~FamilySettingAddDependentCellDelegate() = default;
  virtual void didTapAddDependent() = 0;
};

// The family list's last row: one button that adds a minor dependent. The row itself does nothing
// when selected.
class FamilySettingAddDependentCell : public ui::TableViewCell {
  struct Tag {};

 public:
  static constexpr const char* kReuseIdentifier = "FamilySettingAddDependentCell";
  static constexpr ui::CGFloat kButtonInset = 20;
  static constexpr ui::CGFloat kMinimumButtonWidth = 250;

  FamilySettingAddDependentCell(Tag, const std::string& reuseIdentifier);
  static std::shared_ptr<FamilySettingAddDependentCell> make(
      const std::string& reuseIdentifier = kReuseIdentifier);

  const std::shared_ptr<uikit::FancyButton>& button() const { return button_; }
  std::shared_ptr<FamilySettingAddDependentCellDelegate> delegate() const {
    return delegate_.lock();
  }
  void setDelegate(std::weak_ptr<FamilySettingAddDependentCellDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

  void addDependentButtonTapped();

 private:
  void setupViews();

  const std::shared_ptr<uikit::FancyButton> button_ = uikit::FancyButton::make();
  std::weak_ptr<FamilySettingAddDependentCellDelegate> delegate_;
};

}  // namespace halvoran::settings
