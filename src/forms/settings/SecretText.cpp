/*
 * Stores secret text in a `std::string` and zeroes its bytes with `OPENSSL_cleanse` whenever it is
 * destroyed, cleared, moved or taken over. The string overload resizes to the full capacity and
 * then calls the raw overload, which reports each zeroed buffer to the single process-wide
 * observer when one is set.
 */
#include "forms/settings/SecretText.h"

#include <openssl/crypto.h>

#include <utility>

namespace halvoran::forms {

namespace secret_text_detail {

// A function-local static built on first use and shared by every secret.
SecretText::WipeObserver& observer() {
  static SecretText::WipeObserver instance;
  return instance;
}

}  // namespace secret_text_detail

SecretText::SecretText(std::string text) : text_(std::move(text)) {}

SecretText::~SecretText() {
  wipe(text_);
}

SecretText::SecretText(SecretText&& other) noexcept : text_(std::move(other.text_)) {
  // The moved-from string may keep its own buffer, for example a short text stored inline, so it
  // is wiped as well.
  wipe(other.text_);
}

SecretText& SecretText::operator=(SecretText&& other) noexcept {
  if (this != &other) {
    wipe(text_);
    text_ = std::move(other.text_);
    wipe(other.text_);
  }
  return *this;
}

SecretText SecretText::take(std::optional<std::string>& text) {
  if (!text) return SecretText();
  SecretText secret(*text);
  wipe(*text);
  text.reset();
  return secret;
}

void SecretText::clear() {
  wipe(text_);
}

void SecretText::wipe(std::string& text) {
  // The whole buffer: a short text lives inside the string itself, a long one on the heap.
  text.resize(text.capacity());
  wipe(text.data(), text.size());
  text.clear();
}

void SecretText::wipe(char* data, std::size_t size) {
  // `OPENSSL_cleanse` is used because it is meant to survive optimisation.
  OPENSSL_cleanse(data, size);
  if (const auto& observe = secret_text_detail::observer()) observe(std::string_view(data, size));
}

void SecretText::setWipeObserver(WipeObserver observer) {
  secret_text_detail::observer() = std::move(observer);
}

}  // namespace halvoran::forms
