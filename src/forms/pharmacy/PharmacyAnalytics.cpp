/*
 * Names the analytics pages of the pharmacy search flow and sends its click events. Each page name
 * matches the screen shown after the tap: the search sub-screen (1) for opening the search and for
 * backing out of the results, the results sub-screen (2) for a search, and the form page itself
 * for cancelling and for choosing a result. pharmacyClickPayload fills an "rx" in-stream click
 * with the page, button and detail; the short trackPharmacyClick overload first looks up the main
 * store and a service sender through the theme's container.
 */
#include "forms/pharmacy/PharmacyAnalytics.h"

#include <utility>

#include "core/analytics/AnalyticsSender.h"
#include "core/analytics/ServiceAnalyticsSender.h"
#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::forms {

std::string PharmacyPageNames::addPharmacy(int screenNumber) {
  return core::pharmacySubscreenPageName(screenNumber, 1);
}
std::string PharmacyPageNames::search(int screenNumber) {
  return core::pharmacySubscreenPageName(screenNumber, 2);
}
std::string PharmacyPageNames::cancel(int screenNumber) {
  return core::formPageName(screenNumber);
}
std::string PharmacyPageNames::resultsBack(int screenNumber) {
  return core::pharmacySubscreenPageName(screenNumber, 1);
}
std::string PharmacyPageNames::resultChosen(int screenNumber) {
  return core::formPageName(screenNumber);
}

core::SegmentPayload pharmacyClickPayload(std::string pageName, std::string buttonType,
                                          std::optional<std::string> detail,
                                          const core::InStreamClickContext& context) {
  // Metadata is dereferenced unchecked, so this relies on inStreamClickPayload having set it; the
  // three fields below replace whatever it held.
  auto payload = core::inStreamClickPayload(std::string("rx"), context);
  auto& metadata = *payload.metadata;
  metadata.pageName = std::move(pageName);
  metadata.buttonType = std::move(buttonType);
  metadata.detail = std::move(detail);
  return payload;
}

void trackPharmacyClick(std::string pageName, std::string buttonType,
                        std::optional<std::string> detail,
                        const core::InStreamClickContext& context, core::AnalyticsSender& sender) {
  core::sendSegmentEvent(
      pharmacyClickPayload(std::move(pageName), std::move(buttonType), std::move(detail), context),
      sender);
}

void trackPharmacyClick(std::string pageName, std::string buttonType,
                        std::optional<std::string> detail, core::AnalyticsSender* sender) {
  const auto& container = uikit::ThemeConfiguration::container();
  const auto store = container.resolve(core::DI::Name::mainStore);
  // Without a main store no event is sent at all, even when a sender was passed.
  if (!store) return;
  // Built on every call but used only when `sender` is null.
  core::ServiceAnalyticsSender service(container);
  trackPharmacyClick(std::move(pageName), std::move(buttonType), std::move(detail),
                     core::inStreamClickContext(*store->state()), sender ? *sender : service);
}

}  // namespace halvoran::forms
