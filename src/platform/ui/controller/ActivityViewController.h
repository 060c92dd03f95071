#pragma once

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controller/ViewController.h"

namespace halvoran::ui {

// The share sheet: a record of what would be shared (texts, links, images, files as given). The
// host's user picks an activity or cancels; tests do that through finish().
class ActivityViewController : public ViewController {
 public:
  // The activity chosen (nothing when cancelled), whether it completed, and an error text.
  using CompletionHandler = std::function<void(std::optional<std::string> activityType,
                                               bool completed, std::optional<std::string> error)>;

  explicit ActivityViewController(std::vector<std::any> activityItems)
      : items_(std::move(activityItems)) {}

  const std::vector<std::any>& activityItems() const { return items_; }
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
};

}  // namespace halvoran::ui
