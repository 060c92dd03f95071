#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/values/Color.h"
#include "platform/ui/view/ImageView.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "platform/ui/view/StackView.h"
#include "uikit/buttons/FancyButton.h"

namespace halvoran::shell {

// What the two home cards share: a rounded, bordered card inset 8 points in its row, holding a
// row of spacers around the content; the content is an optional 52-point leading square, a bold
// title over a smaller text, and a right chevron. The card shows `greyHighlight` while selected
// and its own background otherwise. Fonts are taken once, when the cell is built; the border is a
// layer snapshot, so the card resolves it again whenever its traits change.
class CardCell : public ui::TableViewCell {
 public:
  static constexpr ui::CGFloat kRowGap = 8;
  static constexpr ui::CGFloat kContentInset = 24;
  static constexpr ui::CGFloat kLeadingSquare = 52;
  static constexpr ui::CGFloat kCornerRadius = 10;
  static constexpr ui::CGFloat kBorderWidth = 1;
  static constexpr ui::CGFloat kLabelSpacing = 4;
  static constexpr ui::CGFloat kTitleFactor = 1.2;
  static constexpr ui::CGFloat kDetailFactor = 0.9;
  static constexpr std::string_view kChevronImage = "rightChevronIcon";
  static constexpr ui::CGFloat kRedDotSide = 15;
  static constexpr ui::CGFloat kRedDotInset = 8;
  static constexpr ui::CGFloat kButtonGap = 12;
  static constexpr ui::CGFloat kButtonMinimumWidth = 100;

  // The card's colour while the cell is not selected.
  const ui::Color& cardBackgroundColor() const { return cardBackgroundColor_; }
  void setCardBackgroundColor(ui::Color color) { cardBackgroundColor_ = std::move(color); }

  const std::shared_ptr<ui::View>& cardView() const { return cardView_; }
  const std::shared_ptr<ui::View>& leadingSpacerView() const { return leadingSpacerView_; }
  const std::shared_ptr<ui::View>& trailingSpacerView() const { return trailingSpacerView_; }
  const std::shared_ptr<ui::StackView>& mainStackView() const { return mainStackView_; }
  const std::shared_ptr<ui::View>& contentContainerView() const { return contentContainerView_; }
  const std::shared_ptr<ui::StackView>& verticalStackView() const { return verticalStackView_; }
  const std::shared_ptr<ui::StackView>& horizontalStackView() const { return horizontalStackView_; }
  const std::shared_ptr<ui::StackView>& labelStackView() const { return labelStackView_; }
  // The square that receives the owner's leading view.
  const std::shared_ptr<ui::View>& leadingView() const { return leadingView_; }
  const std::shared_ptr<ui::StackView>& rightChevronStackView() const {
    return rightChevronStackView_;
  }
  // The chevron's image view; without "rightChevronIcon" in the bundle it shows no picture.
  const std::shared_ptr<ui::ImageView>& chevronImageView() const { return chevronImageView_; }

  void setSelected(bool selected, bool animated) override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 protected:
  CardCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

  // The card in the content view and the main stack filling it; the caller arranges the stack.
  void setUpCard();
  // The vertical stack inside the content container, 24 points from its top and bottom, and the
  // content row in it: the hidden leading square `leadingGap` before the labels, then the chevron.
  void setUpContent(ui::CGFloat leadingGap, bool showsChevron);
  // The hidden red circle over the card, its top level with the content's top and its trailing
  // edge 8 points inside the card's; answers its top and trailing ties.
  std::vector<ui::ConstraintPtr> setUpRedDot(const std::shared_ptr<ui::View>& dot);
  // The call-to-action row under the content row, 12 points below it: the button takes no
  // touches (a tap selects the row), keeps its width, and sits at the container's trailing edge,
  // at least 100 points wide.
  void setUpButtonRow(const std::shared_ptr<ui::View>& container,
                      const std::shared_ptr<uikit::FancyButton>& button);
  // A fixed width for `view`, active, to be changed in place later.
  static ui::ConstraintPtr fixWidth(ui::View& view, ui::CGFloat width);

  // The colour the card shows now: `greyHighlight` while selected, else its background.
  void paintCard();
  void setBorder(ui::Color color);
  void setBackground(ui::Color background);
  // Shows `view` in the leading square, edge to edge; nothing without one.
  void placeLeadingView(const std::shared_ptr<ui::View>& view);
  // Empties the leading square, leaving its visibility as it is.
  void emptyLeadingView();
  // Text and accessibility label; absent clears both, or leaves them when `keepWhenAbsent`.
  static void setLabelText(ui::Label& label, const std::optional<std::string>& text,
                           bool keepWhenAbsent);

  const std::shared_ptr<ui::Label>& titleText() const { return titleLabel_; }
  const std::shared_ptr<ui::Label>& detailText() const { return detailLabel_; }

 private:
  void setUpLabels();
  void setUpChevron(bool showsChevron);

  ui::Color cardBackgroundColor_;
  ui::Color borderColor_;
  const std::shared_ptr<ui::View> cardView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::View> leadingSpacerView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::View> trailingSpacerView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::StackView> mainStackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::View> contentContainerView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::StackView> verticalStackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::StackView> horizontalStackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::StackView> labelStackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::View> leadingView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::Label> titleLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> detailLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::StackView> rightChevronStackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::ImageView> chevronImageView_ = std::make_shared<ui::ImageView>();
};

}  // namespace halvoran::shell
