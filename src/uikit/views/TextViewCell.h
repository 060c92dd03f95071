#pragma once

#include <memory>
#include <string>

#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/view/TextView.h"

namespace halvoran::uikit {

// A row of read-only text whose web addresses, mail addresses and phone numbers can be tapped.
// Screens set the text view's text.
class TextViewCell : public ui::TableViewCell {
  struct Tag {};

 public:
  TextViewCell(Tag, ui::TableViewCellStyle style, std::string reuseIdentifier);
  static std::shared_ptr<TextViewCell> make(const std::string& reuseIdentifier = {});

  const std::shared_ptr<ui::TextView>& textView() const { return textView_; }

 private:
  void setUp();

  const std::shared_ptr<ui::TextView> textView_ = std::make_shared<ui::TextView>();
};

}  // namespace halvoran::uikit
