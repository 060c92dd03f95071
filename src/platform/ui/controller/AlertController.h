#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controller/AlertAction.h"
#include "platform/ui/controller/ViewController.h"

namespace halvoran::ui {

enum class AlertControllerStyle { actionSheet, alert };

// An alert or action sheet: title, message and actions. It leaves its presenter in view.
class AlertController : public ViewController {
 public:
  AlertController();
  AlertController(std::optional<std::string> title, std::optional<std::string> message,
                  AlertControllerStyle style);

  const std::optional<std::string>& message() const { return message_; }
  void setMessage(std::optional<std::string> message) { message_ = std::move(message); }
  AlertControllerStyle preferredStyle() const { return style_; }
  const std::vector<AlertActionPtr>& actions() const { return actions_; }
  void addAction(AlertActionPtr action);
  const AlertActionPtr& preferredAction() const { return preferred_; }
  // Only one of our actions can be the preferred one; anything else is refused and logged.
  void setPreferredAction(AlertActionPtr action);
  // The first action with this title; null when none has it.
  AlertActionPtr action(const std::string& title) const;

  // What a tap on `action` does: the alert is dismissed, then the handler runs (so it may
  // present). False, and nothing happens, for a disabled action, one that is not ours, or an
  // alert that is not presented.
  bool tap(const AlertActionPtr& action);

  // Action sheets point at a source on a pad.
  std::shared_ptr<PopoverPresentationController> popoverPresentationController() override;

 private:
  std::optional<std::string> message_;
  AlertControllerStyle style_ = AlertControllerStyle::alert;
  std::vector<AlertActionPtr> actions_;
  AlertActionPtr preferred_;
  std::shared_ptr<PopoverPresentationController> popover_;
};

}  // namespace halvoran::ui
