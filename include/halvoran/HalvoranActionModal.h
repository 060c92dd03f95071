#pragma once

#include <halvoran/HalvoranContactOption.h>

#include <memory>
#include <string>
#include <vector>

namespace halvoran {
namespace detail {
struct BannerReader;
}  // namespace detail

// The modal that the pinned banner's first row opens: its texts and its contact lines, in the order
// they are shown. Fixed at creation.
class HalvoranActionModal {
 public:
  using ContactOptions = std::vector<std::shared_ptr<const HalvoranContactOption>>;

  HalvoranActionModal(std::string bannerTitle, std::string modalTitle, std::string modalHeader,
                      std::string modalSubHeader, ContactOptions contactOptions)
      : bannerTitle_(std::move(bannerTitle)),
        modalTitle_(std::move(modalTitle)),
        modalHeader_(std::move(modalHeader)),
        modalSubHeader_(std::move(modalSubHeader)),
        contactOptions_(std::move(contactOptions)) {}

 private:
  // The library reads the fields; the host cannot read them back.
  friend struct halvoran::detail::BannerReader;

  const std::string& bannerTitle() const noexcept { return bannerTitle_; }
  const std::string& modalTitle() const noexcept { return modalTitle_; }
  const std::string& modalHeader() const noexcept { return modalHeader_; }
  const std::string& modalSubHeader() const noexcept { return modalSubHeader_; }
  const ContactOptions& contactOptions() const noexcept { return contactOptions_; }

  std::string bannerTitle_;
  std::string modalTitle_;
  std::string modalHeader_;
  std::string modalSubHeader_;
  ContactOptions contactOptions_;
};

}  // namespace halvoran
