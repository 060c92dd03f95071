#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/cards/CardCell.h"
#include "uikit/buttons/FancyButton.h"

namespace halvoran::shell {

// The general card row: an accent line at the leading or trailing edge, the leading square, a
// bold title over details and a row of coloured tag badges, an optional chevron, and a
// call-to-action button under the texts (a tap on it selects the row). The owner fills it with
// one `configure` per row. The red dot is never shown by the cell itself.
class UniversalCardCell : public CardCell {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kLineWidth = 13;
  static constexpr ui::CGFloat kWideGap = 12;
  static constexpr ui::CGFloat kNarrowGap = 8;
  static constexpr ui::CGFloat kReuseTrailingGap = 25;
  static constexpr ui::CGFloat kLeadingGap = 12;
  static constexpr ui::CGFloat kTagSpacing = 4;

  UniversalCardCell(Tag, ui::TableViewCellStyle style, std::string reuseIdentifier);
  static std::shared_ptr<UniversalCardCell> make(const std::string& reuseIdentifier = {});

  // `leadingLine` false puts the accent line at the leading edge, true at the trailing edge;
  // absent `leadingView`, `details` and `buttonTitle` leave what the card shows; absent `header`
  // clears the title; `tags` (even empty) adds its badges and then a spacer.
  virtual void configure(const ui::Color& background, const ui::Color& border, bool leadingLine,
                         const ui::Color& lineColor, ui::CGFloat lineWidth,
                         const std::shared_ptr<ui::View>& leadingView,
                         const std::optional<std::string>& header,
                         const std::optional<std::string>& details,
                         const std::optional<std::vector<std::string>>& tags,
                         const std::optional<std::string>& buttonTitle, bool showsChevron);

  const std::shared_ptr<ui::View>& leadingLineView() const { return leadingLineView_; }
  const std::shared_ptr<ui::View>& trailingLineView() const { return trailingLineView_; }
  const std::shared_ptr<ui::StackView>& tagStackView() const { return tagStackView_; }
  const std::shared_ptr<ui::Label>& nameLabel() const { return titleText(); }
  const std::shared_ptr<ui::Label>& detailsLabel() const { return detailText(); }
  const std::shared_ptr<ui::View>& redDotView() const { return redDotView_; }
  const std::shared_ptr<ui::View>& buttonContainer() const { return buttonContainer_; }
  const std::shared_ptr<uikit::FancyButton>& button() const { return button_; }

  void prepareForReuse() override;

 protected:
  virtual void setupView();

 private:
  void setUpRedDot();
  void setUpButton();
  void placeLine(bool leadingLine);
  void setLineWidths(ui::CGFloat width);
  void paintLines(const ui::Color& color);
  void addTags(const std::vector<std::string>& tags);
  void removeTags();

  const std::shared_ptr<ui::View> leadingLineView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::View> trailingLineView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::StackView> tagStackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::View> redDotView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::View> buttonContainer_ = std::make_shared<ui::View>();
  const std::shared_ptr<uikit::FancyButton> button_ = uikit::FancyButton::make();
  ui::ConstraintPtr leadingLineWidth_;
  ui::ConstraintPtr trailingLineWidth_;
  ui::ConstraintPtr leadingSpacerWidth_;
  ui::ConstraintPtr trailingSpacerWidth_;
};

}  // namespace halvoran::shell
