#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/control/Control.h"
#include "platform/ui/control/Menu.h"
#include "platform/ui/values/AttributedString.h"

namespace halvoran::ui {

// A row of titled segments, at most one selected. Selecting in code sends nothing; a user's
// choice of another segment runs that segment's action, then sends valueChanged.
class SegmentedControl : public Control {
 public:
  static constexpr int noSegment = -1;

  explicit SegmentedControl(std::vector<std::string> items = {}) : titles_(std::move(items)) {
    actions_.resize(titles_.size());
  }

  std::size_t numberOfSegments() const { return titles_.size(); }
  const std::string& titleForSegment(std::size_t index) const { return titles_.at(index); }
  void insertSegment(std::string title, std::size_t index);
  int selectedSegmentIndex() const { return selected_; }
  void setSelectedSegmentIndex(int index);
  void setTitleTextAttributes(TextAttributes attributes, unsigned state) {
    attributes_[state] = std::move(attributes);
  }
  std::optional<TextAttributes> titleTextAttributes(unsigned state) const;
  // Replaces the title with the action's and runs the action when the user picks the segment.
  void setAction(Action action, std::size_t index);
  // Whether a touch may start on the control; subclasses refuse it to keep a swipe for a parent.
  virtual bool gestureRecognizerShouldBegin() { return true; }
  // A user's tap on a segment: false when ignored (cannot be touched, out of range, refused by
  // gestureRecognizerShouldBegin, or already selected).
  bool userSelectSegment(std::size_t index);

  // Every segment is as wide as the widest title at the normal state's font (13 points when none
  // is set) plus 12 points on each side; the control is at least 32 points high.
  Size intrinsicContentSize() const override;

 private:
  std::vector<std::string> titles_;
  std::vector<std::optional<Action>> actions_;
  int selected_ = noSegment;
  std::map<unsigned, TextAttributes> attributes_;
};

}  // namespace halvoran::ui
