#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace halvoran::forms {

// A password, token or code held in memory: its bytes are overwritten with zeros whenever the text
// is replaced, cleared or released, so nothing of it stays behind in freed memory. It never prints
// and has no equality; read it with `view()` only where it is sent. Main queue only.
class SecretText {
 public:
  SecretText() = default;
  explicit SecretText(std::string text);
  ~SecretText();
  SecretText(SecretText&& other) noexcept;
  SecretText& operator=(SecretText&& other) noexcept;
  SecretText(const SecretText&) = delete;
  SecretText& operator=(const SecretText&) = delete;

  // An absent text gives the empty secret; the given text is wiped after it was taken over.
  static SecretText take(std::optional<std::string>& text);

  bool empty() const { return text_.empty(); }
  std::string_view view() const { return text_; }
  // A copy for a request body; the caller wipes it with `wipe` when the request ends.
  std::string reveal() const { return text_; }
  void clear();

  // Overwrites every byte of `text` (its whole capacity) with zeros, then empties it.
  static void wipe(std::string& text);
  // Overwrites `size` bytes at `data` with zeros.
  static void wipe(char* data, std::size_t size);

  // Test hook: called with every buffer just zeroed, before it is given back.
  using WipeObserver = std::function<void(std::string_view zeroed)>;
  static void setWipeObserver(WipeObserver observer);

 private:
  std::string text_;
};

}  // namespace halvoran::forms
