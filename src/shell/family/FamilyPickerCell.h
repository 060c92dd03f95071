#pragma once

#include <memory>
#include <string>

#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "uikit/images/AvatarView.h"

namespace halvoran::shell {

// One row of the family picker: the member's avatar, their name and a red dot at the trailing
// edge, which the presenter sizes (none until it does).
class FamilyPickerCell : public ui::TableViewCell {
  struct Tag {};

 public:
  static constexpr const char* kReuseIdentifier = "FamilyPickerCell";
  static constexpr ui::CGFloat kAvatarSide = 44;
  static constexpr ui::CGFloat kDotSide = 10;
  static constexpr ui::CGFloat kEdgeInset = 15;

  FamilyPickerCell(Tag, const std::string& reuseIdentifier);
  static std::shared_ptr<FamilyPickerCell> make(const std::string& reuseIdentifier = {});

  // A name label as the family screens show names: bold, (body − 2) × 1.2 points, in the text
  // colour, not shrunk to fit.
  static std::shared_ptr<ui::Label> makeNameLabel();

  const std::shared_ptr<uikit::AvatarView>& avatar() const { return avatar_; }
  const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<ui::View>& redDot() const { return redDot_; }

  // Sizes the red dot, replacing its size constraints: a circle of `side` points (0 collapses it).
  void setRedDotSide(ui::CGFloat side);

  void prepareForReuse() override;

 private:
  void setupViews();
  void constrainDot(ui::CGFloat width, ui::CGFloat height);

  const std::shared_ptr<uikit::AvatarView> avatar_ = uikit::AvatarView::make();
  const std::shared_ptr<ui::Label> nameLabel_ = makeNameLabel();
  const std::shared_ptr<ui::View> redDot_ = std::make_shared<ui::View>();
  ui::ConstraintPtr dotWidth_;
  ui::ConstraintPtr dotHeight_;
};

}  // namespace halvoran::shell
