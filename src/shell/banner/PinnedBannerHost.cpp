/*
 * Decides whether a screen gets a pinned banner, places it and wires its tap. The tap closure
 * holds the host weakly and keeps its own reference to the modal, so a tap can present the sheet
 * later without keeping the host alive.
 */
#include "shell/banner/PinnedBannerHost.h"

#include "core/config/BannerReader.h"
#include "platform/ui/controller/NavigationController.h"
#include "shell/banner/PinnedBannerModal.h"
#include "uikit/controllers/StyledNavigation.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::shell {

std::shared_ptr<PinnedBanner> addPinnedBanner(const std::shared_ptr<ui::ViewController>& host,
                                              bool phoneOnly) {
  using detail::BannerReader;
  const auto config = uikit::ThemeConfiguration::current();
  const auto pinned = config ? config->pinnedBanner() : nullptr;
  // There is no banner without a current theme configuration or without its pinned banner.
  if (!pinned) return nullptr;
  const auto& modal = BannerReader::actionModal(*pinned);
  // A banner with neither an action modal nor an info message would have no rows, so none is made.
  if (!modal && !BannerReader::infoBannerMessage(*pinned)) return nullptr;
  if (phoneOnly && host->traitCollection().userInterfaceIdiom == ui::UserInterfaceIdiom::pad) {
    return nullptr;
  }
  const auto banner = PinnedBanner::make();
  banner->configure(*pinned);
  const auto& view = host->view();
  view->addSubview(banner);
  banner->setTranslatesAutoresizingMaskIntoConstraints(false);
  // No bottom or height constraint: the banner's height comes from its rows.
  ui::LayoutConstraint::activate({
      banner->leadingAnchor().constraintEqualTo(view->leadingAnchor()),
      banner->trailingAnchor().constraintEqualTo(view->trailingAnchor()),
      banner->topAnchor().constraintEqualTo(view->safeAreaLayoutGuide()->topAnchor()),
  });
  if (modal) {
    // The host is captured weakly because the host's view holds the banner, which holds this
    // closure; a strong capture would make a cycle.
    banner->setOpenModal([weakHost = std::weak_ptr(host), modal] {
      if (const auto strongHost = weakHost.lock()) presentPinnedBannerModal(*strongHost, modal);
    });
  }
  return banner;
}

void presentPinnedBannerModal(ui::ViewController& host,
                              const std::shared_ptr<const HalvoranActionModal>& modal) {
  const auto content = PinnedBannerModal::make();
  content->configure(*modal);
  const auto wrapper = uikit::styled(content);
  wrapper->setModalPresentationStyle(ui::ModalPresentationStyle::formSheet);
  if (const auto navigation = host.navigationController()) {
    // A host outside any navigation controller presents nothing.
    navigation->present(wrapper, uikit::transitionsAnimate());
  }
}

}  // namespace halvoran::shell
