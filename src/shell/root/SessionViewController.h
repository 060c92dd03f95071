#pragma once

#include "platform/ui/controller/ViewController.h"

namespace halvoran::shell {

// The root controller that the host receives, the first controller of the host's navigation
// controller. On a pad the conversation screen, which has no bar of its own in the split layout,
// writes its title and info item into this controller's navigation item.
class SessionViewController : public ui::ViewController {
 public:
  SessionViewController() = default;
};

}  // namespace halvoran::shell
