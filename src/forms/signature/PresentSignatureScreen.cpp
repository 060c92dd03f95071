/*
 * Builds a capture screen, links it to the field as its delegate, and presents it wrapped in a
 * styled navigation controller.
 */
#include "forms/signature/PresentSignatureScreen.h"

#include "forms/signature/HLVSignatureVC.h"
#include "platform/ui/app/Screen.h"
#include "uikit/controllers/StyledNavigation.h"
#include "uikit/controllers/ViewControllerUtilities.h"

namespace halvoran::forms {

void presentSignatureScreen(ui::ViewController& presenter,
                            const std::shared_ptr<ActionMessageSignatureFieldView>& fieldView,
                            const std::string& title, const std::optional<ui::Image>& image) {
  const auto screen = HLVSignatureVC::make();
  // The field is held weakly, so it must stay alive elsewhere for the signature to reach it.
  screen->setDelegate(std::weak_ptr<HLVSignatureViewControllerDelegate>(fieldView));
  screen->signatureView()->restoreDrawing(image);
  screen->setTitle(title);
  const auto navigation = uikit::styled(screen);
  // Chooses by the main screen's idiom, not by the presenter's traits.
  const bool pad =
      ui::Screen::main().traitCollection().userInterfaceIdiom == ui::UserInterfaceIdiom::pad;
  navigation->setModalPresentationStyle(pad ? ui::ModalPresentationStyle::formSheet
                                            : ui::ModalPresentationStyle::fullScreen);
  presenter.present(navigation, uikit::transitionsAnimate());
}

}  // namespace halvoran::forms
