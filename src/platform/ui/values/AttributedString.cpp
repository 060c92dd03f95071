#include "platform/ui/values/AttributedString.h"

#include <algorithm>

#include "platform/ui/values/Utf16.h"

namespace halvoran::ui {
namespace {

template <class T>
void take(std::optional<T>& into, const std::optional<T>& from) {
  if (from) into = from;
}

}  // namespace

TextAttributes TextAttributes::merged(const TextAttributes& other) const {
  TextAttributes out = *this;
  take(out.font, other.font);
  take(out.foregroundColor, other.foregroundColor);
  take(out.backgroundColor, other.backgroundColor);
  take(out.underlineStyle, other.underlineStyle);
  take(out.underlineColor, other.underlineColor);
  take(out.paragraphStyle, other.paragraphStyle);
  take(out.link, other.link);
  take(out.kern, other.kern);
  take(out.strokeColor, other.strokeColor);
  take(out.strokeWidth, other.strokeWidth);
  return out;
}

AttributedString::AttributedString(std::string text, TextAttributes attributes)
    : text_(std::move(text)), length_(utf16Length(text_)) {
  if (length_ > 0) runs_.push_back({{0, length_}, std::move(attributes)});
}

// Both run lists are already maximal, so only the seam can join: an append costs the length of
// `other`, never of the text so far.
void AttributedString::append(const AttributedString& other) {
  auto run = other.runs_.begin();
  if (run != other.runs_.end() && !runs_.empty() && runs_.back().attributes == run->attributes) {
    runs_.back().range.length += run->range.length;
    ++run;
  }
  for (; run != other.runs_.end(); ++run) {
    runs_.push_back({{run->range.location + length_, run->range.length}, run->attributes});
  }
  text_ += other.text_;
  length_ += other.length_;
}

bool AttributedString::isValidRange(Range16 range) const {
  if (range.location > length_ || range.length > length_ - range.location) return false;
  return utf8Offset(text_, range.location) && utf8Offset(text_, range.end());
}

void AttributedString::splitAt(std::size_t index) {
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    Run& run = runs_[i];
    if (index > run.range.location && index < run.range.end()) {
      Run tail{{index, run.range.end() - index}, run.attributes};
      run.range.length = index - run.range.location;
      runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
      return;
    }
  }
}

template <class Change>
void AttributedString::changeRange(Range16 range, Change change) {
  splitAt(range.location);
  splitAt(range.end());
  for (Run& run : runs_) {
    if (run.range.location >= range.location && run.range.end() <= range.end()) {
      change(run.attributes);
    }
  }
  coalesce();
}

bool AttributedString::addAttributes(const TextAttributes& attributes, Range16 range) {
  if (!isValidRange(range)) return false;
  changeRange(range, [&](TextAttributes& a) { a = a.merged(attributes); });
  return true;
}

bool AttributedString::setAttributes(const TextAttributes& attributes, Range16 range) {
  if (!isValidRange(range)) return false;
  changeRange(range, [&](TextAttributes& a) { a = attributes; });
  return true;
}

bool AttributedString::areValidInOrder(const std::vector<Addition>& changes) const {
  // The boundaries rise through the text, so one walk over its code points checks them all.
  std::size_t pos = 0;
  std::size_t units = 0;
  const auto isBoundary = [&](std::size_t at) {
    while (units < at && pos < text_.size()) units += utf16Length(decodeUtf8(text_, pos));
    return units == at;
  };
  std::size_t last = 0;
  for (const auto& change : changes) {
    const auto range = change.range;
    if (range.location < last || range.location > length_ ||
        range.length > length_ - range.location) {
      return false;
    }
    if (!isBoundary(range.location) || !isBoundary(range.end())) return false;
    last = range.end();
  }
  return true;
}

bool AttributedString::addAttributesInOrder(const std::vector<Addition>& changes) {
  if (!areValidInOrder(changes)) return false;
  std::vector<Run> out;
  out.reserve(runs_.size() + 2 * changes.size());
  auto change = changes.begin();
  for (const Run& run : runs_) {
    for (std::size_t at = run.range.location; at < run.range.end();) {
      while (change != changes.end() && change->range.end() <= at) ++change;
      const bool inside = change != changes.end() && change->range.location <= at;
      std::size_t end = run.range.end();
      if (change != changes.end()) {
        end = std::min(end, inside ? change->range.end() : change->range.location);
      }
      out.push_back(
          {{at, end - at}, inside ? run.attributes.merged(change->attributes) : run.attributes});
      at = end;
    }
  }
  runs_ = std::move(out);
  coalesce();
  return true;
}

void AttributedString::coalesce() {
  std::vector<Run> out;
  for (Run& run : runs_) {
    if (run.range.length == 0) continue;
    if (!out.empty() && out.back().attributes == run.attributes) {
      out.back().range.length += run.range.length;
    } else {
      out.push_back(std::move(run));
    }
  }
  runs_ = std::move(out);
}

std::optional<TextAttributes> AttributedString::attributes(std::size_t index,
                                                           Range16* effectiveRange) const {
  for (const Run& run : runs_) {
    if (run.range.contains(index)) {
      if (effectiveRange) *effectiveRange = run.range;
      return run.attributes;
    }
  }
  return std::nullopt;
}

Range16 AttributedString::rangeOf(std::string_view needle) const {
  const auto at = needle.empty() ? std::string::npos : text_.find(needle);
  if (at == std::string::npos) return {Range16::notFound, 0};
  const std::string_view text(text_);
  return {utf16Length(text.substr(0, at)), utf16Length(needle)};
}

std::vector<AttributedString::Run> AttributedString::runs() const {
  return runs_;
}

Size AttributedString::boundingSize(CGFloat maxWidth) const {
  const Font fallback = Font::systemFont(17);
  CGFloat widest = 0, lineWidth = 0, height = 0, lineHeight = 0;
  const auto newLine = [&] {
    widest = std::max(widest, lineWidth);
    height += lineHeight;
    lineWidth = 0;
    lineHeight = 0;
  };
  std::size_t unit = 0;
  for (std::size_t pos = 0; pos < text_.size();) {
    const std::size_t start = pos;
    const char32_t cp = decodeUtf8(text_, pos);
    const auto attrs = attributes(unit).value_or(TextAttributes{});
    unit += utf16Length(cp);
    const Font font = attrs.font.value_or(fallback);
    if (cp == U'\n') {
      lineHeight = std::max(lineHeight, font.lineHeight());
      newLine();
      continue;
    }
    const CGFloat w =
        font.advance(std::string_view(text_).substr(start, pos - start)) + attrs.kern.value_or(0);
    // A character that moves to the next line counts only there.
    if (lineWidth + w > maxWidth && lineWidth > 0) newLine();
    lineHeight = std::max(lineHeight, font.lineHeight());
    lineWidth += w;
  }
  if (lineWidth > 0 || lineHeight > 0) newLine();
  return {widest, height};
}

}  // namespace halvoran::ui
