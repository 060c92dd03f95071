#pragma once

#include <optional>
#include <string>

#include "platform/ui/controller/ViewController.h"
#include "platform/ui/values/Color.h"

namespace halvoran::ui {

// The in-app web browser: a record of the page it shows and the tints its bars take. It is
// presented like any controller and loads nothing; the host's user closes it.
class InAppBrowserViewController : public ViewController {
 public:
  explicit InAppBrowserViewController(std::string url) : url_(std::move(url)) {}

  const std::string& url() const { return url_; }
  const std::optional<Color>& preferredBarTintColor() const { return barTint_; }
  void setPreferredBarTintColor(Color color) { barTint_ = std::move(color); }
  const std::optional<Color>& preferredControlTintColor() const { return controlTint_; }
  void setPreferredControlTintColor(Color color) { controlTint_ = std::move(color); }

 private:
  std::string url_;
  std::optional<Color> barTint_;
  std::optional<Color> controlTint_;
};

}  // namespace halvoran::ui
