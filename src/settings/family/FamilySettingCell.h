#pragma once

#include <memory>
#include <string>

#include "model/Customer.h"
#include "model/Patient.h"
#include "platform/time/DateProvider.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/view/Label.h"
#include "uikit/images/AvatarView.h"

namespace halvoran::settings {

// "Female | Age 7": the sex with its first character upper-cased, then the whole years from the
// birth date to `now` in the device's zone (0 without a birth date).
std::string familyMemberDetailsText(const model::Dependent& dependent, platform::Date now);

// One dependent in the family list: avatar, name and the sex and age line. The row opens the
// dependent's profile only when the organisation shows patient settings (or is not known).
class FamilySettingCell : public ui::TableViewCell {
  struct Tag {};

 public:
  static constexpr const char* kReuseIdentifier = "FamilySettingCell";
  static constexpr ui::CGFloat kAvatarSide = 44;
  static constexpr ui::CGFloat kEdgeInset = 15;
  static constexpr ui::CGFloat kAvatarGap = 10;
  static constexpr ui::CGFloat kDetailsGap = 4;
  static constexpr ui::CGFloat kBorderWidth = 2;
  static constexpr ui::CGFloat kDetailsFontFactor = 0.9;
  static constexpr ui::CGFloat kDetailsMinimumScale = 0.5;

  FamilySettingCell(Tag, const std::string& reuseIdentifier);
  static std::shared_ptr<FamilySettingCell> make(
      const std::string& reuseIdentifier = kReuseIdentifier);

  const std::shared_ptr<uikit::AvatarView>& avatar() const { return avatar_; }
  const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<ui::Label>& detailsLabel() const { return detailsLabel_; }

  // Reads the organisation record from the main store to decide whether the row can be tapped.
  void configure(const model::Dependent& dependent);
  void prepareForReuse() override;

 private:
  void setupViews();

  const std::shared_ptr<uikit::AvatarView> avatar_ = uikit::AvatarView::make();
  const std::shared_ptr<ui::Label> nameLabel_;
  const std::shared_ptr<ui::Label> detailsLabel_ = std::make_shared<ui::Label>();
};

}  // namespace halvoran::settings
