#pragma once

#include <halvoran/HalvoranContactIcon.h>

#include <optional>
#include <string>

namespace halvoran {
namespace detail {
struct BannerReader;
}  // namespace detail

// One line of the pinned banner's modal: an icon, a text and the address a touch opens.
// Fixed at creation.
class HalvoranContactOption {
 public:
  HalvoranContactOption(HalvoranContactIcon icon, std::string contactText,
                        std::optional<std::string> contactURL)
      : icon_(icon), contactText_(std::move(contactText)), contactURL_(std::move(contactURL)) {}

 private:
  // The library reads the fields; the host cannot read them back.
  friend struct halvoran::detail::BannerReader;

  HalvoranContactIcon icon() const noexcept { return icon_; }
  const std::string& contactText() const noexcept { return contactText_; }
  const std::optional<std::string>& contactURL() const noexcept { return contactURL_; }

  HalvoranContactIcon icon_;
  std::string contactText_;
  std::optional<std::string> contactURL_;
};

}  // namespace halvoran
