#pragma once

#include <functional>
#include <vector>

#include "platform/ui/controller/ViewController.h"

namespace halvoran::ui {

// For containers that show a list of children: the old children leave (will move, their views
// leave, removed), then each new one (none, and the container itself, are skipped) is added,
// handed to `place` for its view, and told it moved.
void replaceChildren(ViewController& container, const std::vector<ViewControllerPtr>& controllers,
                     const std::function<void(const ViewControllerPtr&)>& place);

}  // namespace halvoran::ui
