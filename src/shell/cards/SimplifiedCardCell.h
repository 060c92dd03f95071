#pragma once

#include <memory>
#include <optional>
#include <string>

#include "shell/cards/CardCell.h"

namespace halvoran::shell {

// The compact card row of the home screen: the leading square, a bold title over a short subtext
// and a chevron that is always shown. The owner fills it with one `configure` per row.
class SimplifiedCardCell : public CardCell {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kLeadingSpacer = 12;
  static constexpr ui::CGFloat kTrailingSpacer = 16;
  static constexpr ui::CGFloat kLeadingGap = 16;

  SimplifiedCardCell(Tag, ui::TableViewCellStyle style, std::string reuseIdentifier);
  static std::shared_ptr<SimplifiedCardCell> make(const std::string& reuseIdentifier = {});

  // Absent `leadingView` and `subtext` leave what the card shows; absent `title` clears it.
  virtual void configure(const ui::Color& background, const ui::Color& border,
                         const std::shared_ptr<ui::View>& leadingView,
                         const std::optional<std::string>& title,
                         const std::optional<std::string>& subtext);

  const std::shared_ptr<ui::Label>& titleLabel() const { return titleText(); }
  const std::shared_ptr<ui::Label>& subtextLabel() const { return detailText(); }

  void prepareForReuse() override;

 protected:
  virtual void setupView();

 private:
  ui::ConstraintPtr leadingSpacerWidth_;
  ui::ConstraintPtr trailingSpacerWidth_;
};

}  // namespace halvoran::shell
