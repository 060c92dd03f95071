/*
 * Gives the settings form model its default behaviour: handleAction branches on the action name
 * and acts through the screen's navigation controller, while the look methods return the same look
 * for every action.
 */
#include "forms/settings/SettingsAMModel.h"

#include "forms/settings/SettingsAMFormScreen.h"
#include "platform/ui/controller/NavigationController.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/theme/Styles.h"

namespace halvoran::forms {

void SettingsAMModel::handleAction(const std::string& action,
                                   const std::shared_ptr<SettingsAMFormScreen>& screen) {
  if (action == "next") {
    const auto next = nextScreen(*screen->formScreen());
    const auto navigation = screen->navigationController();
    // With no next screen or no navigation controller, the tap does nothing.
    if (!next || !navigation) return;
    // The pushed screen shares this same model, so answers carry over from page to page.
    auto self = std::static_pointer_cast<SettingsAMModel>(screen->model());
    navigation->pushViewController(SettingsAMFormScreen::make(next, std::move(self)),
                                   uikit::transitionsAnimate());
  } else if (action == "back") {
    const auto navigation = screen->navigationController();
    // On the first page there is nothing to pop, so "back" does nothing.
    if (previousScreen(*screen->formScreen()) && navigation) {
      navigation->popViewController(uikit::transitionsAnimate());
    }
  } else if (action == "close") {
    uikit::hlv_dissmissVC(*screen);
  }
}

ui::Color SettingsAMModel::buttonColor(const std::string&) const {
  return uikit::Styles::color(uikit::Styles::Color::primary);
}

bool SettingsAMModel::isSecondaryButton(const std::string&) const {
  return false;
}

}  // namespace halvoran::forms
