/*
 * Backs the multi-line text view: edit-menu names, link detection, the styled text as shown, its
 * fitting height, link taps and user edits. Detected links are cached in links_, keyed by the
 * storage revision and the detector flags. displayedText and tapLink both read that cache, so one
 * scan serves both. A user edit asks the delegate, applies the change to storage, then tells the
 * delegate and posts a notification. The responder hooks pass begin and end of editing to the
 * delegate and post notifications the same way.
 */
#include "platform/ui/view/TextView.h"

#include <algorithm>

#include "platform/ui/app/Application.h"
#include "platform/ui/app/NotificationCenter.h"
#include "platform/ui/app/UiNotifications.h"

namespace halvoran::ui {
namespace text_view_detail {
// The platform's text views write in the 12-point system font until given another.
constexpr CGFloat kDefaultFontSize = 12;
}  // namespace text_view_detail

std::string_view name(EditAction action) {
  switch (action) {
    case EditAction::copy:
      return "copy";
    case EditAction::select:
      return "select";
    case EditAction::selectAll:
      return "selectAll";
    case EditAction::lookUp:
      return "lookUp";
    case EditAction::share:
      return "share";
  }
  // Reached only for a value outside the enumerators, such as one cast from an integer.
  return "?";
}

bool TextView::canPerformAction(EditAction action) const {
  (void)action;
  // The action is ignored: a selectable view offers every command and an unselectable one offers
  // none.
  return selectable_;
}

void TextView::setEditable(bool on) {
  editable_ = on;
  // canBecomeFirstResponder follows editable_, so a view that can no longer take focus gives it up
  // here.
  if (!on) resignFirstResponder(true);
}

const std::vector<DetectedLink>& TextView::detectedLinks() const {
  static const std::vector<DetectedLink> none;
  // A function-local static is returned so the reference stays valid for callers.
  if (editable_ || detectors_ == dataDetectorNone) return none;
  const auto revision = storage().revision();
  // Rescans only when there is no cache, the text's revision moved, or the flags changed; changing
  // the flags once costs exactly one scan, counted in linkScans_.
  if (!links_ || links_->revision != revision || links_->types != detectors_) {
    links_ = FoundLinks{revision, detectors_, detectLinks(text(), detectors_)};
    ++linkScans_;
  }
  // The reference points into links_ and is replaced by the next rescan.
  return links_->links;
}

AttributedString TextView::displayedText() const {
  AttributedString shown = attributedText().value_or(AttributedString(text()));
  // Plain text gets the view's font and colour over its whole length; attributed text keeps its
  // own.
  if (!attributedText()) {
    TextAttributes base;
    base.font = font();
    base.foregroundColor = textColor();
    shown.addAttributes(base, {0, shown.length()});
  }
  if (!editable_) {
    // All the linked runs in one pass, however many there are.
    std::vector<AttributedString::Addition> linked;
    shown.forEachRun([&](Range16 range, const TextAttributes& attributes) {
      // Only runs that already carry a link get the link text attributes.
      if (attributes.link) linked.push_back({range, linkAttributes_});
    });
    shown.addAttributesInOrder(linked);
  }
  std::vector<AttributedString::Addition> changes;
  // Empty while editable, so detected links are styled only in a read-only view, each carrying its
  // URL as .link.
  for (const auto& link : detectedLinks()) {
    changes.push_back({link.range, linkAttributes_});
    changes.back().attributes.link = link.url;
  }
  shown.addAttributesInOrder(changes);
  return shown;
}

Size TextView::sizeThatFits(Size size) const {
  const Font shownFont = font().value_or(Font::systemFont(text_view_detail::kDefaultFontSize));
  AttributedString shown = attributedText().value_or(AttributedString(text()));
  if (!attributedText()) {
    TextAttributes base;
    base.font = shownFont;
    shown.addAttributes(base, {0, shown.length()});
  }
  // Horizontal insets come off the width, clamped at zero: width 10 with insets totalling 16 gives
  // 0, not a negative width.
  const CGFloat width =
      std::max<CGFloat>(0, size.width - containerInset_.left - containerInset_.right);
  CGFloat height = shown.boundingSize(width).height;
  const std::string& plain = shown.string();
  // An empty text, or one ending in a newline, gets one more line height for that empty last line.
  if (plain.empty() || plain.back() == '\n') height += shownFont.lineHeight();
  // The caller's width is returned unchanged; only the height is computed, plus the top and bottom
  // insets.
  return {size.width, height + containerInset_.top + containerInset_.bottom};
}

bool TextView::tapLink(std::size_t index) {
  if (!isUserInteractionEnabled() || isHidden() || editable_) return false;
  if (const auto& attributed = attributedText()) {
    // A link in the attributed text itself takes precedence over detected links.
    if (const auto at = attributed->attributes(index); at && at->link) {
      Application::shared().open(*at->link);
      return true;
    }
  }
  // The links are in text order: the first that ends after `index` is the only one to look at.
  const auto& links = detectedLinks();
  // With links [0,5) and [10,15): index 12 finds [10,15) and opens it; index 7 also finds [10,15),
  // which does not contain 7, so the tap fails.
  const auto link = std::partition_point(links.begin(), links.end(),
                                         [index](const auto& l) { return l.range.end() <= index; });
  if (link == links.end() || !link->range.contains(index)) return false;
  Application::shared().open(link->url);
  return true;
}

bool TextView::userReplace(Range16 range, const std::string& replacement) {
  if (!isFirstResponder()) return false;
  // Locked once so the delegate stays alive across every callback below.
  const auto d = delegate_.lock();
  // The delegate can veto the change before storage sees it.
  if (d && !d->shouldChangeTextIn(*this, range, replacement)) return false;
  // A change that storage refuses stops here, with no callbacks or notification.
  if (!storage().apply(range, replacement)) return false;
  // Selection change is reported before the text change; the notification is posted even with no
  // delegate.
  if (d) d->textViewDidChangeSelection(*this);
  if (d) d->textViewDidChange(*this);
  NotificationCenter::defaultCenter().post(notifications::textViewDidChange, this);
  return true;
}

bool TextView::userSelect(Range16 range) {
  // Allowed either while first responder or, without focus, when the view is selectable.
  if (!isFirstResponder() && !selectable_) return false;
  storage().setSelectedRange(range);
  if (const auto d = delegate_.lock()) d->textViewDidChangeSelection(*this);
  return true;
}

bool TextView::shouldBeginResponding() {
  const auto d = delegate_.lock();
  // With no delegate, or a delegate that has gone away, beginning is allowed.
  return !d || d->textViewShouldBeginEditing(*this);
}

void TextView::didBeginResponding() {
  if (const auto d = delegate_.lock()) d->textViewDidBeginEditing(*this);
  NotificationCenter::defaultCenter().post(notifications::textViewDidBeginEditing, this);
}

bool TextView::shouldEndResponding() {
  const auto d = delegate_.lock();
  return !d || d->textViewShouldEndEditing(*this);
}

void TextView::didEndResponding() {
  if (const auto d = delegate_.lock()) d->textViewDidEndEditing(*this);
  NotificationCenter::defaultCenter().post(notifications::textViewDidEndEditing, this);
}

}  // namespace halvoran::ui
