#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace halvoran::ui {

enum class AlertActionStyle { defaultStyle, cancel, destructive };

// A button of an alert: a title, a style, an enabled flag and the handler run once the alert is
// gone.
class AlertAction {
 public:
  using Handler = std::function<void(AlertAction&)>;

  AlertAction(std::optional<std::string> title, AlertActionStyle style, Handler handler = {})
      : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}
  AlertAction(const AlertAction&) = delete;
  AlertAction& operator=(const AlertAction&) = delete;

  const std::optional<std::string>& title() const { return title_; }
  AlertActionStyle style() const { return style_; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  const Handler& handler() const { return handler_; }

 private:
  std::optional<std::string> title_;
  AlertActionStyle style_;
  Handler handler_;
  bool enabled_ = true;
};

using AlertActionPtr = std::shared_ptr<AlertAction>;

}  // namespace halvoran::ui
