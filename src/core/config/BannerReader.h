/*
 * Gives library code read access to the pinned banner, its action modal and its contact options
 * through one struct of static accessors. Each accessor returns whatever the object's own accessor
 * returns, by reference where that is a reference. A result therefore lives only as long as the
 * object it was read from.
 */
#pragma once

#include <halvoran/HalvoranPinnedBanner.h>

#include <memory>
#include <optional>
#include <string>

// The one place inside the library that reads the pinned banner, its modal and contact lines back:
// the host builds them and can read none of their fields.
namespace halvoran::detail {

struct BannerReader {
  static const std::shared_ptr<const HalvoranActionModal>& actionModal(
      const HalvoranPinnedBanner& banner) noexcept {
    // This is a shared pointer, so callers check it before passing its target to the modal
    // accessors below, which take a reference.
    return banner.actionModal();
  }
  static const std::optional<std::string>& infoBannerMessage(
      const HalvoranPinnedBanner& banner) noexcept {
    return banner.infoBannerMessage();
  }
  static const std::string& bannerTitle(const HalvoranActionModal& modal) noexcept {
    return modal.bannerTitle();
  }
  static const std::string& modalTitle(const HalvoranActionModal& modal) noexcept {
    return modal.modalTitle();
  }
  static const std::string& modalHeader(const HalvoranActionModal& modal) noexcept {
    return modal.modalHeader();
  }
  static const std::string& modalSubHeader(const HalvoranActionModal& modal) noexcept {
    return modal.modalSubHeader();
  }
  static const HalvoranActionModal::ContactOptions& contactOptions(
      const HalvoranActionModal& modal) noexcept {
    return modal.contactOptions();
  }
  static HalvoranContactIcon icon(const HalvoranContactOption& option) noexcept {
    return option.icon();
  }
  static const std::string& contactText(const HalvoranContactOption& option) noexcept {
    return option.contactText();
  }
  // The address is optional, so an option can carry contact text with nothing to open.
  static const std::optional<std::string>& contactURL(
      const HalvoranContactOption& option) noexcept {
    return option.contactURL();
  }
};

}  // namespace halvoran::detail
