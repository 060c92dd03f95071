/*
 * Holds an alert's message, style, actions and preferred action, and runs a tap as a dismissal
 * followed by the action's handler. Actions are held by shared pointer, so the preferred-action
 * and tap checks compare identity, not titles. On a pad only action sheets get a popover, made
 * once and then reused.
 */
#include "platform/ui/controller/AlertController.h"

#include <algorithm>

#include "platform/foundation/LogSink.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/Transitions.h"

namespace halvoran::ui {

AlertController::AlertController()
    : AlertController(std::nullopt, std::nullopt, AlertControllerStyle::alert) {}

AlertController::AlertController(std::optional<std::string> title,
                                 std::optional<std::string> message, AlertControllerStyle style)
    : message_(std::move(message)), style_(style) {
  setTitle(std::move(title));
  setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
}

void AlertController::addAction(AlertActionPtr action) {
  // Null actions are dropped; duplicates are not checked.
  if (action) actions_.push_back(std::move(action));
}

void AlertController::setPreferredAction(AlertActionPtr action) {
  // A null action passes and clears the preferred action. A non-null one must already be in
  // actions_, so it has to be added before it is made preferred.
  if (action && std::find(actions_.begin(), actions_.end(), action) == actions_.end()) {
    platform::logSink()->write({"com.halvoran.sdk", "ui", platform::LogSeverity::fault,
                                "preferred action must be one of the alert's actions"});
    return;
  }
  preferred_ = std::move(action);
}

AlertActionPtr AlertController::action(const std::string& title) const {
  const auto it = std::find_if(actions_.begin(), actions_.end(),
                               [&](const AlertActionPtr& a) { return a->title() == title; });
  return it == actions_.end() ? nullptr : *it;
}

bool AlertController::tap(const AlertActionPtr& action) {
  if (!action || !action->isEnabled()) return false;
  if (std::find(actions_.begin(), actions_.end(), action) == actions_.end()) return false;
  if (!presentingViewController() || isBeingDismissed()) return false;  // not on screen
  // The completion captures the alert strongly, which keeps it alive until the handler has run
  // after the dismissal.
  const auto self = shared_from_this();
  dismiss(Transitions::animationsEnabled(), [self, action] {
    if (action->handler()) action->handler()(*action);
  });
  return true;
}

std::shared_ptr<PopoverPresentationController> AlertController::popoverPresentationController() {
  const bool pad = Screen::main().traitCollection().userInterfaceIdiom == UserInterfaceIdiom::pad;
  if (style_ != AlertControllerStyle::actionSheet || !pad) return nullptr;
  if (!popover_) popover_ = std::make_shared<PopoverPresentationController>();
  return popover_;
}

}  // namespace halvoran::ui
