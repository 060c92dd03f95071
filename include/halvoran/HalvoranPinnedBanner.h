#pragma once

#include <halvoran/HalvoranActionModal.h>

#include <memory>
#include <optional>
#include <string>

namespace halvoran {
namespace detail {
struct BannerReader;
}  // namespace detail

// The banner pinned on the home, conversation and settings screens: a row that opens the action
// modal when one is set, and a row with the info message when one is set. Fixed at creation.
class HalvoranPinnedBanner {
 public:
  HalvoranPinnedBanner(std::shared_ptr<const HalvoranActionModal> actionModal,
                       std::optional<std::string> infoBannerMessage)
      : actionModal_(std::move(actionModal)), infoBannerMessage_(std::move(infoBannerMessage)) {}

 private:
  // The library reads the fields; the host cannot read them back.
  friend struct halvoran::detail::BannerReader;

  const std::shared_ptr<const HalvoranActionModal>& actionModal() const noexcept {
    return actionModal_;
  }
  const std::optional<std::string>& infoBannerMessage() const noexcept {
    return infoBannerMessage_;
  }

  std::shared_ptr<const HalvoranActionModal> actionModal_;
  std::optional<std::string> infoBannerMessage_;
};

}  // namespace halvoran
