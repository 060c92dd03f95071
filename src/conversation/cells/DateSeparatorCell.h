#pragma once

#include <memory>
#include <string>

#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/values/Color.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/view/Label.h"

namespace halvoran::conversation {

// The heading row between the days of a conversation: the day, right-aligned on one line that
// shrinks to fit, above a thin line. The presenter sets the label's text.
class DateSeparatorCell : public ui::TableViewCell {
  struct Tag {};

 public:
  struct Style {
    ui::Color textColor;
    ui::Font font;
  };
  // The theme's text colour, bold at a little less than small body text.
  static Style defaultStyle();

  static constexpr ui::CGFloat kMinimumScale = 0.7;
  static constexpr ui::CGFloat kLabelTop = 30;
  static constexpr ui::CGFloat kLineHeight = 1;
  static constexpr ui::CGFloat kLineBottom = 10;
  static constexpr ui::CGFloat kSideInset = 15;

  DateSeparatorCell(Tag, ui::TableViewCellStyle style, std::string reuseIdentifier);
  static std::shared_ptr<DateSeparatorCell> make(const std::string& reuseIdentifier = {});

  const std::shared_ptr<ui::Label>& label() const { return label_; }
  const std::shared_ptr<ui::View>& bottomLine() const { return bottomLine_; }

 private:
  void setUp();
  void layOut();

  const std::shared_ptr<ui::Label> label_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::View> bottomLine_ = std::make_shared<ui::View>();
};

}  // namespace halvoran::conversation
