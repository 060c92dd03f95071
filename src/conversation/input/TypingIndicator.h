#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/publisher/Cancellable.h"
#include "platform/ui/values/Color.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/view/Label.h"

namespace halvoran::conversation {

// The line above the message field that says who of the care team is typing: their names, "is
// typing" or "are typing", and three dots that cycle every half second. Idle, it takes no height.
// Its owner passes the names and resets it when nobody types any more.
class TypingIndicator : public ui::Label {
  struct Tag {};

 public:
  struct Style {
    ui::Font font;
    ui::Color textColor;
  };
  // Bold system font at (body size - 2) × 0.93 in the theme's text colour.
  static Style defaultStyle();
  // The style table's entry for this view, else the default; read afresh at every call.
  static Style style();

  static constexpr double kDotInterval = 0.5;
  static constexpr double kFadeDuration = 0.2;
  static constexpr ui::CGFloat kMinimumScaleFactor = 0.8;

  explicit TypingIndicator(Tag);
  static std::shared_ptr<TypingIndicator> make();
  ~TypingIndicator() override = default;

  // The names joined after sorting and trimming them, then "is typing" (fewer than two names) or
  // "are typing".
  static std::string sentence(const std::vector<std::string>& names);

  // Shows the sentence for `names` and (re)starts the dots; announces the sentence when the list
  // differs from the last one, order included.
  void show(const std::vector<std::string>& names);
  // Stops the dots, forgets the names and collapses the line; the text stays.
  void reset();
  // Moves the dots on by one and writes the sentence again with a short fade.
  void updateSuffix();

  // The names last passed to show, exactly as passed.
  const std::vector<std::string>& textItems() const { return textItems_; }
  bool isAnimating() const { return timer_.isActive(); }
  const ui::ConstraintPtr& heightConstraint() const { return heightConstraint_; }

 private:
  void startTimer();

  platform::Cancellable timer_;
  std::vector<std::string> textItems_;
  ui::ConstraintPtr heightConstraint_;
};

}  // namespace halvoran::conversation
