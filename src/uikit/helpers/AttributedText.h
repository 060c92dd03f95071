#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/values/AttributedString.h"

namespace halvoran::uikit {

// The texts joined without a separator, each text carrying the attributes at the same index. Texts
// beyond the last attributes stay plain; attributes beyond the last text are ignored.
ui::AttributedString pairs(const std::vector<std::string>& texts,
                           const std::vector<ui::TextAttributes>& attrs);

// HTML read as attributed text, with its plain text that of `model::htmlToPlainText`: b and strong
// bold, i and em italic, a with an href a link, everything in the 12-point system font. Nothing is
// fetched. Nothing when the bytes are not UTF-8 or the reader refuses the document.
std::optional<ui::AttributedString> htmlToAttributedString(std::string_view html);

}  // namespace halvoran::uikit
