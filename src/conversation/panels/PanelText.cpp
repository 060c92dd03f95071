/*
 * Gives every bottom panel's message text one look, with a bold font derived from the current
 * small body size times kTextFactor.
 */
#include "conversation/panels/PanelText.h"

#include "conversation/views/SmallBodySize.h"
#include "platform/ui/view/LayoutConstraint.h"

namespace halvoran::conversation {
namespace panel_text_detail {

constexpr ui::CGFloat kTextFactor = 1.3;

}  // namespace panel_text_detail

ui::Font panelTextFont() {
  // Computed on each call, so calling it again after the text size changes picks up the new size;
  // a small body size of 14 gives 18.2.
  return ui::Font::boldSystemFont(smallBodySize() * panel_text_detail::kTextFactor);
}

void stylePanelText(ui::TextView& text) {
  text.setText(std::string());
  text.setEditable(false);
  text.setScrollEnabled(false);
  text.setBackgroundColor(ui::Color::clear());
  text.setTextColor(ui::Color::white());
  text.setTextAlignment(ui::TextAlignment::center);
  text.setFont(panelTextFont());
  text.setDataDetectorTypes(ui::dataDetectorPhoneNumber | ui::dataDetectorLink |
                            ui::dataDetectorAddress);
  ui::TextAttributes link;
  link.foregroundColor = ui::Color::white();
  link.underlineStyle = ui::UnderlineStyle::single;
  text.setLinkTextAttributes(link);
}

}  // namespace halvoran::conversation
