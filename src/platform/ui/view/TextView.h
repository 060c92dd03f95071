#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/view/DataDetector.h"
#include "platform/ui/view/Responder.h"
#include "platform/ui/view/ScrollView.h"
#include "platform/ui/view/TextInput.h"

namespace halvoran::ui {

class TextView;

// The commands of a text's edit menu.
enum class EditAction { copy, select, selectAll, lookUp, share };
std::string_view name(EditAction action);

// Held weakly.
class TextViewDelegate {
 public:
  virtual ~TextViewDelegate() = default;
  virtual bool textViewShouldBeginEditing(TextView& view) { return (void)view, true; }
  virtual void textViewDidBeginEditing(TextView& view) { (void)view; }
  virtual bool textViewShouldEndEditing(TextView& view) { return (void)view, true; }
  virtual void textViewDidEndEditing(TextView& view) { (void)view; }
  // `range` is in UTF-16 units of the current text.
  virtual bool shouldChangeTextIn(TextView& view, Range16 range, const std::string& replacement) {
    (void)view, (void)range, (void)replacement;
    return true;
  }
  virtual void textViewDidChange(TextView& view) { (void)view; }
  virtual void textViewDidChangeSelection(TextView& view) { (void)view; }
};

// A scrolling, multi-line text input. User edits go through the delegate; setting the text in
// code does not. Editing posts the begin, change and end notifications about the view.
class TextView : public ScrollView, public Responder, public TextInput {
 public:
  using ScrollView::ScrollView;

  std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<TextViewDelegate> delegate) { delegate_ = std::move(delegate); }

  void setSelectedRange(Range16 range) { storage().setSelectedRange(range); }
  // Remembered for tests; there is no text layout to scroll.
  void scrollRangeToVisible(Range16 range) { lastScrolledRange_ = range; }
  std::optional<Range16> lastScrolledRange() const { return lastScrolledRange_; }

  bool isEditable() const { return editable_; }
  void setEditable(bool on);
  bool isSelectable() const { return selectable_; }
  void setSelectable(bool on) { selectable_ = on; }
  unsigned dataDetectorTypes() const { return detectors_; }
  void setDataDetectorTypes(unsigned types) { detectors_ = types; }
  const TextAttributes& linkTextAttributes() const { return linkAttributes_; }
  void setLinkTextAttributes(TextAttributes attributes) { linkAttributes_ = std::move(attributes); }
  // The links the detector flags find in the text; none while the view is editable. The text is
  // scanned once for each text and set of flags, not again on every display or tap.
  const std::vector<DetectedLink>& detectedLinks() const;
  // How many times the text has been scanned for links; for tests.
  std::size_t linkScans() const { return linkScans_; }
  // The text as shown: the attributed text (or the text in the view's font and colour) with each
  // link, detected or carried by the attributed text as `.link`, in the link text attributes.
  AttributedString displayedText() const;
  // A tap on UTF-16 index `index`: the link there (the attributed text's own, else a detected one)
  // goes to Application::open. False when there is no link there, the view is editable, or it
  // takes no touches.
  bool tapLink(std::size_t index);
  EdgeInsets textContainerInset() const { return containerInset_; }
  void setTextContainerInset(EdgeInsets insets) { containerInset_ = insets; }

  // ---- user input (only while first responder; false when nothing happened)
  bool userReplace(Range16 range, const std::string& replacement);
  bool userSelect(Range16 range);

  // Whether the edit menu offers `action`: a selectable view offers every one.
  virtual bool canPerformAction(EditAction action) const;

  bool canBecomeFirstResponder() const override { return editable_; }
  const View* responderView() const override { return this; }

 protected:
  bool shouldBeginResponding() override;
  void didBeginResponding() override;
  bool shouldEndResponding() override;
  void didEndResponding() override;

 private:
  std::weak_ptr<TextViewDelegate> delegate_;
  std::optional<Range16> lastScrolledRange_;
  bool editable_ = true;
  bool selectable_ = true;
  unsigned detectors_ = dataDetectorNone;
  TextAttributes linkAttributes_;
  EdgeInsets containerInset_{8, 0, 8, 0};
  // The links of the text at `revision` for the flags `types`.
  struct FoundLinks {
    std::uint64_t revision = 0;
    unsigned types = dataDetectorNone;
    std::vector<DetectedLink> links;
  };
  mutable std::optional<FoundLinks> links_;
  mutable std::size_t linkScans_ = 0;
};

}  // namespace halvoran::ui
