#pragma once

#include "platform/ui/values/Font.h"
#include "platform/ui/view/TextView.h"

namespace halvoran::conversation {

// The message text of the conversation's bottom panels: white, centred and bold on the panel's
// colour, read-only, growing with its text instead of scrolling, and with phone numbers, links
// and addresses that can be followed, drawn white and underlined. Empty at first.
void stylePanelText(ui::TextView& text);
// The font of that text, at the text size in force now.
ui::Font panelTextFont();

}  // namespace halvoran::conversation
