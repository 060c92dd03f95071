#pragma once

namespace halvoran::forms {

// A screen that reloads its content once an assessment it opened was submitted. Held weakly.
class RefreshViewDelegate {
 public:
  virtual ~RefreshViewDelegate() = default;
  virtual void refreshView() = 0;
};

}  // namespace halvoran::forms
