#pragma once

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/PopoverPresentationController.h"
#include "platform/ui/controller/ViewController.h"

namespace halvoran::ui {

// The share sheet: a record of what would be shared (texts, links, images, files as given). The
// host's user picks an activity or cancels; tests do that through finish(). On a pad it sits in a
// popover, which its presenter anchors.
class ActivityViewController : public ViewController {
 public:
  // The activity chosen (nothing when cancelled), whether it completed, and an error text.
  using CompletionHandler = std::function<void(std::optional<std::string> activityType,
                                               bool completed, std::optional<std::string> error)>;

  explicit ActivityViewController(std::vector<std::any> activityItems)
      : items_(std::move(activityItems)) {}

  const std::vector<std::any>& activityItems() const { return items_; }
  // The popover the sheet sits in on a pad; null on a phone.
  std::shared_ptr<PopoverPresentationController> popoverPresentationController() override {
    if (Screen::main().traitCollection().userInterfaceIdiom != UserInterfaceIdiom::pad) {
      return nullptr;
    }
    if (!popover_) popover_ = std::make_shared<PopoverPresentationController>();
    return popover_;
  }
  void setCompletionWithItemsHandler(CompletionHandler handler) { handler_ = std::move(handler); }
  // Ends the sheet as the user would: tells the handler once, then dismisses.
  void finish(std::optional<std::string> activityType, bool completed,
              std::optional<std::string> error = std::nullopt) {
    if (auto handler = std::exchange(handler_, nullptr)) handler(activityType, completed, error);
    if (presentingViewController()) dismiss(false);
  }

 private:
  std::vector<std::any> items_;
  CompletionHandler handler_;
  std::shared_ptr<PopoverPresentationController> popover_;
};

}  // namespace halvoran::ui
