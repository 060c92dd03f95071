/*
 * Two overloads that end editing by force on a screen and then report the result of `revalidate`,
 * or true when none is passed.
 */
#include "uikit/helpers/ReadyToSend.h"

#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/Responder.h"
#include "platform/ui/view/View.h"

namespace halvoran::uikit {

bool readyToSend(const ui::View& screen, const std::function<bool()>& revalidate) {
  // Passing true makes a field resign even when it would refuse, so its value is committed before
  // `revalidate` reads it.
  ui::endEditing(screen, true);
  return !revalidate || revalidate();
}

bool readyToSend(ui::ViewController& screen, const std::function<bool()>& revalidate) {
  // The load check comes first, so a controller whose view is not loaded skips ending editing.
  if (screen.isViewLoaded()) ui::endEditing(*screen.view(), true);
  return !revalidate || revalidate();
}

}  // namespace halvoran::uikit
