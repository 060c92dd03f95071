#pragma once

#include <halvoran/HalvoranActionModal.h>

#include <memory>

#include "platform/ui/controller/ViewController.h"
#include "shell/banner/PinnedBanner.h"

namespace halvoran::shell {

// Puts the host's pinned banner under the top of `host`'s safe area, full width, from the
// configuration in the main store now, and answers it; the host keeps it and lays its next content
// under it. No banner (null) when the configuration has none, or neither an action modal nor an
// info message, or when `phoneOnly` and the device is a pad. With an action modal, a tap on the
// action row presents the modal from `host` while `host` lives.
std::shared_ptr<PinnedBanner> addPinnedBanner(const std::shared_ptr<ui::ViewController>& host,
                                              bool phoneOnly);

// Shows `modal` as a form sheet in a styled navigation controller, presented by the navigation
// controller that holds `host`; nothing when `host` is in none.
void presentPinnedBannerModal(ui::ViewController& host,
                              const std::shared_ptr<const HalvoranActionModal>& modal);

}  // namespace halvoran::shell
