#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace halvoran::ui {

// The general pasteboard: one text, readable and writable from any thread.
class Pasteboard {
 public:
  static Pasteboard& general();

  std::optional<std::string> string() const {
    const std::lock_guard lock(mutex_);
    return string_;
  }
  void setString(std::optional<std::string> text) {
    const std::lock_guard lock(mutex_);
    string_ = std::move(text);
  }

 private:
  Pasteboard() = default;
  mutable std::mutex mutex_;
  std::optional<std::string> string_;
};

inline Pasteboard& Pasteboard::general() {
  static Pasteboard board;
  return board;
}

}  // namespace halvoran::ui
