/*
 * Replaces every child of a container with a new list, in the will-move, remove, add, did-move
 * order of view controller containment.
 */
#include "platform/ui/controller/ChildReplacement.h"

namespace halvoran::ui {

void replaceChildren(ViewController& container, const std::vector<ViewControllerPtr>& controllers,
                     const std::function<void(const ViewControllerPtr&)>& place) {
  // Walks a copy, since removeFromParent shrinks container.children() during the loop.
  for (const auto& old : std::vector<ViewControllerPtr>(container.children())) {
    old->willMove(nullptr);
    if (const auto& view = old->viewIfLoaded()) view->removeFromSuperview();
    old->removeFromParent();
  }
  const auto self = container.shared_from_this();
  for (const auto& controller : controllers) {
    if (!controller || controller == self) continue;
    container.addChild(controller);
    if (place) place(controller);
    controller->didMove(self);
  }
}

}  // namespace halvoran::ui
