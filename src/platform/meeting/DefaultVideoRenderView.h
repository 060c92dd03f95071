#pragma once

#include "platform/ui/view/View.h"

namespace halvoran::meeting {

// The view a meeting client draws a video tile into, once the tile is bound to it.
class DefaultVideoRenderView : public ui::View {
 public:
  // Whether the picture is shown mirrored (the local camera reads like a mirror).
  bool mirror() const { return mirror_; }
  void setMirror(bool mirror) { mirror_ = mirror; }

 private:
  bool mirror_ = false;
};

}  // namespace halvoran::meeting
