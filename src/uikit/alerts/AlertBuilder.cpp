/*
 * Builds an alert in the library's tint and interface style, then picks one of three outcomes on
 * present: show it now over the top-most presented controller, hand it to the shared
 * AlertWaitQueue, or drop it as a repeat of the alert on top. For a real originating controller,
 * init runs before present; without a live one, present shows nothing. alertBuilder prefers a
 * builder registered in the container and otherwise makes a new one. presentNoYesAlert chains the
 * whole path for a two-button question.
 */
#include "uikit/alerts/AlertBuilder.h"

#include <algorithm>

#include "platform/texts/SharedTexts.h"
#include "uikit/alerts/AlertWaitQueue.h"
#include "uikit/controllers/LibraryPresentations.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::uikit {

namespace {

// A popover cannot point at an empty rectangle: a side of 0 or less becomes 1.
ui::Rect popoverSourceRect(const ui::View& sourceView) {
  auto rect = sourceView.bounds();
  rect.size.width = rect.size.width > 0 ? rect.size.width : 1;
  rect.size.height = rect.size.height > 0 ? rect.size.height : 1;
  return rect;
}

// Only title and message are compared, so two alerts with the same texts but different actions or
// styles count as repeats.
bool repeats(const ui::AlertController& shown, const ui::AlertController& next) {
  return shown.title() == next.title() && shown.message() == next.message();
}

}  // namespace

std::shared_ptr<AlertBuilder> AlertBuilder::make() {
  return std::make_shared<AlertBuilder>(Tag{});
}

ui::AlertActionPtr AlertBuilder::plainAction(std::optional<std::string> title,
                                             ui::AlertActionStyle style,
                                             ui::AlertAction::Handler handler) {
  return std::make_shared<ui::AlertAction>(std::move(title), style, std::move(handler));
}

const std::shared_ptr<ui::AlertController>& AlertBuilder::alert() {
  // Made lazily so `present` always has an alert to show; a later `init` replaces it.
  if (!alert_) alert_ = std::make_shared<ui::AlertController>();
  return alert_;
}

std::shared_ptr<AlertBuilder> AlertBuilder::init(
    const std::shared_ptr<ui::ViewController>& originatingVC, std::optional<std::string> title,
    std::optional<std::string> message, ui::AlertControllerStyle style,
    const std::shared_ptr<ui::View>& sourceView) {
  originatingVC_ = originatingVC;
  // Every `init` discards any alert made earlier, along with the actions already added to it.
  alert_ = std::make_shared<ui::AlertController>(std::move(title), std::move(message), style);
  alert_->view()->setTintColor(Styles::color(Styles::Color::text));
  const auto config = ThemeConfiguration::current();
  // Without a theme configuration, the alert follows the system style.
  alert_->setOverrideUserInterfaceStyle(config ? config->overrideUserInterfaceStyle()
                                               : ui::UserInterfaceStyle::unspecified);
  anchorPopover(*alert_, sourceView);
  return shared_from_this();
}

void AlertBuilder::present() {
  const auto& shown = alert();
  // The OK action is added only when no action was added, so a bare message still gets a button;
  // the localized title falls back to "OK".
  if (shown->actions().empty()) {
    shown->addAction(plainAction(texts::localized(texts::SharedStrings::okButtonTitle, "OK"),
                                 ui::AlertActionStyle::defaultStyle, {}));
  }
  const auto origin = originatingVC();
  // The controller is held weakly; once it is gone, the alert is neither shown nor queued.
  if (!origin) return;
  // This runs before the three branches below, so an alert that is queued or dropped is marked
  // too.
  markPresentedByLibrary(shown);
  const auto top = topMostPresented(origin);
  auto& queue = AlertWaitQueue::shared();
  // With an alert already on top, a repeat is dropped and anything else waits, so two alerts never
  // stack.
  if (const auto onTop = std::dynamic_pointer_cast<ui::AlertController>(top)) {
    if (repeats(*onTop, *shown)) return;
    queue.enqueue(shared_from_this());
  } else if (queue.isBusy()) {
    queue.enqueue(shared_from_this());  // behind the alerts already waiting
  } else {
    top->present(shown, transitionsAnimate());
  }
}

void anchorPopover(ui::ViewController& controller, const std::shared_ptr<ui::View>& sourceView) {
  if (!sourceView) return;
  if (const auto popover = controller.popoverPresentationController()) {
    popover->setSourceView(sourceView);
    popover->setSourceRect(popoverSourceRect(*sourceView));
  }
}

// A registered builder is shared by every caller, whereas the fallback is a new builder on each
// call.
std::shared_ptr<AlertBuilder> alertBuilder(const core::DI& container) {
  if (const auto& registered = container.resolve(alertBuilderKey)) return registered;
  return AlertBuilder::make();
}

std::shared_ptr<AlertBuilder> alertBuilder() {
  return alertBuilder(ThemeConfiguration::container());
}

void presentNoYesAlert(const std::shared_ptr<ui::ViewController>& from,
                       std::optional<std::string> title, std::optional<std::string> message,
                       ui::AlertActionStyle yesStyle, std::function<void()> onYes,
                       std::function<void()> onNo) {
  // An empty std::function becomes a null handler, so the action is created with no handler at
  // all.
  const auto handler = [](std::function<void()> action) -> ui::AlertAction::Handler {
    if (!action) return nullptr;
    return [action = std::move(action)](ui::AlertAction&) { action(); };
  };
  const auto builder = alertBuilder()->init(from, std::move(title), std::move(message),
                                            ui::AlertControllerStyle::alert);
  const auto& alert = builder->alert();
  // NO is added before YES, so the cancel action comes first in the alert's action list.
  alert->addAction(
      builder->actionBuilder(texts::localized(texts::SharedStrings::noButtonTitle, "NO"),
                             ui::AlertActionStyle::cancel, handler(std::move(onNo))));
  alert->addAction(
      builder->actionBuilder(texts::localized(texts::SharedStrings::yesButtonTitle, "YES"),
                             yesStyle, handler(std::move(onYes))));
  builder->present();
}

}  // namespace halvoran::uikit
