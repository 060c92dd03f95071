#pragma once

#include <memory>
#include <string>

#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/values/Color.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/view/Label.h"

namespace halvoran::uikit {

// The row a list shows when it has nothing to list: a title over a subtitle, both multi-line.
// The screens fill both labels. Its look comes from the style table, read once when it is built.
class EmptyTableViewCell : public ui::TableViewCell {
  struct Tag {};

 public:
  struct Style {
    ui::Font titleFont;
    ui::Font subTitleFont;
    ui::Color textColor;
  };
  // Bold and italic system fonts at the body size less 2, in `coal_50`.
  static Style defaultStyle();

  EmptyTableViewCell(Tag, ui::TableViewCellStyle style, std::string reuseIdentifier);
  static std::shared_ptr<EmptyTableViewCell> make(const std::string& reuseIdentifier = {});

  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ui::Label>& subTitleLabel() const { return subTitleLabel_; }

 private:
  void setUp();

  const std::shared_ptr<ui::Label> titleLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> subTitleLabel_ = std::make_shared<ui::Label>();
};

}  // namespace halvoran::uikit
