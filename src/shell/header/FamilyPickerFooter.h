#pragma once

#include <memory>
#include <optional>

#include "platform/ui/control/Button.h"
#include "platform/ui/view/ImageView.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/StackView.h"
#include "platform/ui/view/View.h"

namespace halvoran::shell {

// The last row of the family picker: a gear and the bold text "Family Settings" between two thin
// lines, under a transparent button that covers the row and that the picker wires to its own
// action. The row is 72 points high at every text size; the label's size is taken once, when the
// footer is made, and never shrinks to fit.
class FamilyPickerFooter : public ui::View {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kRowHeight = 72;
  static constexpr ui::CGFloat kLineHeight = 1;
  static constexpr ui::CGFloat kGearImageSide = 30;
  static constexpr ui::CGFloat kGearFontSize = 28;

  explicit FamilyPickerFooter(Tag, ui::Rect frame);
  static std::shared_ptr<FamilyPickerFooter> make(ui::Rect frame = {});

  const std::shared_ptr<ui::Button>& button() const { return button_; }
  const std::shared_ptr<ui::View>& familySettingsContainer() const {
    return familySettingsContainer_;
  }
  const std::shared_ptr<ui::View>& top() const { return top_; }
  const std::shared_ptr<ui::View>& bottom() const { return bottom_; }
  const std::shared_ptr<ui::Label>& label() const { return label_; }
  const std::shared_ptr<ui::ImageView>& gear() const { return gear_; }

  void setupViews();
  // The gear is drawn again so that it follows the appearance.
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 private:
  const std::shared_ptr<ui::Button> button_;
  const std::shared_ptr<ui::View> familySettingsContainer_;
  const std::shared_ptr<ui::View> top_;
  const std::shared_ptr<ui::View> bottom_;
  const std::shared_ptr<ui::Label> label_;
  const std::shared_ptr<ui::ImageView> gear_;
};

}  // namespace halvoran::shell
