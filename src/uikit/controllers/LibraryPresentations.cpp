/*
 * Keeps a process-wide list of weak pointers to the controllers marked as library presentations.
 * Marking prunes dead entries and skips controllers already listed; the query compares the
 * addresses of the live entries.
 */
#include "uikit/controllers/LibraryPresentations.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace halvoran::uikit {

namespace {
std::vector<std::weak_ptr<ui::ViewController>>& marked() {
  static std::vector<std::weak_ptr<ui::ViewController>> controllers;
  return controllers;
}
}  // namespace

void markPresentedByLibrary(const ui::ViewControllerPtr& controller) {
  auto& all = marked();
  // Pruning happens only on marking, so the list does not grow with controllers that are gone; the
  // query never prunes.
  std::erase_if(all, [](const auto& weak) { return weak.expired(); });
  if (controller && !presentedByLibrary(*controller)) all.push_back(controller);
}

bool presentedByLibrary(const ui::ViewController& controller) {
  const auto& all = marked();
  // An expired entry locks to null and so matches no controller.
  return std::any_of(all.begin(), all.end(),
                     [&](const auto& weak) { return weak.lock().get() == &controller; });
}

}  // namespace halvoran::uikit
