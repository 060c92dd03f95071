#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/values/Geometry.h"

namespace halvoran::ui {

// Carries one change of the screen's size (a rotation, a split resize) to the controllers that
// hear of it before it happens: what they hand to `animateAlongside` runs with the views' move to
// the new size, then the completions after the transition time, each in the order given.
class TransitionCoordinator {
 public:
  using Block = std::function<void()>;

  // Either block may be empty.
  void animateAlongside(Block alongside, Block completion = {});
  double transitionDuration() const;
  bool isAnimated() const;

  // ---- for the one that runs the transition
  void runAlongside();
  void complete();

 private:
  std::vector<Block> alongside_;
  std::vector<Block> completions_;
};

// Resizes the main screen and every window to `size`: each window's controllers (the root, its
// children and what it presents, depth first) first hear `viewWillTransition` with the new size,
// then the windows take it and the blocks run alongside; the completions follow after the
// transition time on the main queue's timers, or before this returns with animations off.
void transitionScreenSize(Size size);

}  // namespace halvoran::ui
