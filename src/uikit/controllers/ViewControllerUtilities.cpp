/*
 * Implements the library's controller helpers: animation switched off under a test suite,
 * main-queue dispatch, walking the presentation chain, keyboard toolbars, visibility, Cancel
 * items, dismissal and pushes. The toolbar and Cancel actions capture their targets weakly, so a
 * tap after the field, view or controller has gone does nothing. Dismissal and pushes read
 * `transitionsAnimate`, so a test run makes them instant.
 */
#include "uikit/controllers/ViewControllerUtilities.h"

#include "platform/dispatch/Runtime.h"
#include "platform/foundation/TestSuite.h"
#include "platform/texts/SharedTexts.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/control/Control.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/navigation/Toolbar.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/view/Responder.h"
#include "platform/ui/view/Window.h"
#include "uikit/HostNavigation.h"

namespace halvoran::uikit {

namespace {

constexpr ui::CGFloat kPrevNextWidth = 30;
constexpr double kInactiveTitleAlpha = 0.5;

// A plain item titled `title` that makes `field` the first responder; disabled without a field.
ui::BarButtonItemPtr focusItem(std::string title, const std::shared_ptr<ui::TextField>& field) {
  // The fixed width keeps Prev and Next the same size whatever the localized titles.
  auto item = std::make_shared<ui::BarButtonItem>(std::move(title), ui::BarButtonItemStyle::plain);
  item->setWidth(kPrevNextWidth);
  // A disabled item still takes its place, so the toolbar looks the same on the first and the last
  // field.
  if (!field) {
    item->setEnabled(false);
    return item;
  }
  item->setAction([weak = std::weak_ptr<ui::TextField>(field)](ui::BarButtonItem&) {
    if (const auto target = weak.lock()) target->becomeFirstResponder();
  });
  return item;
}

std::vector<ui::BarButtonItemPtr> prevNextItems(
    const std::vector<std::shared_ptr<ui::TextField>>& fields, std::size_t i) {
  // For fields a, b and c with i = 1, Prev focuses a and Next focuses c. With i = 0, `first` is
  // true, so Prev is disabled and `fields[i - 1]` is never read.
  const bool first = fields[i] == fields.front();
  const bool last = fields[i] == fields.back();
  return {focusItem(texts::localized(texts::ViewControllerStrings::previousTitle, "Prev"),
                    first ? nullptr : fields[i - 1]),
          focusItem(texts::localized(texts::ViewControllerStrings::nextTitle, "Next"),
                    last ? nullptr : fields[i + 1])};
}

std::vector<ui::BarButtonItemPtr> doneItems(const ui::ViewPtr& view) {
  auto done = std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::done);
  done->setAction([weak = std::weak_ptr<ui::View>(view)](ui::BarButtonItem&) {
    // Passing true ends editing inside the view even when a field would keep the keyboard.
    if (const auto target = weak.lock()) ui::endEditing(*target, true);
  });
  // The flexible space pushes Done to the trailing end of the toolbar.
  return {std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::flexibleSpace),
          std::move(done)};
}

ui::Color cancelColor() {
  const auto host = hostNavigationController();
  // A missing host or an unset tint both give white.
  const auto& tint = host ? host->navigationBar()->explicitTintColor() : std::nullopt;
  return tint ? *tint : ui::Color::white();
}

enum class Side { left, right };

// The colour in the normal state, faded in the disabled, selected and highlighted ones.
void setCancelTitleAttributes(ui::BarButtonItem& item, const ui::Color& color) {
  ui::TextAttributes title;
  // The title is two points under the preferred body size; for example, a body size of 17 gives
  // 15.
  title.font = ui::Font::systemFont(ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2,
                                    ui::FontWeight::regular);
  title.foregroundColor = color;
  item.setTitleTextAttributes(title, ui::controlStateNormal);
  // The other states use the same font with the colour at half alpha.
  title.foregroundColor = color.withAlphaComponent(kInactiveTitleAlpha);
  for (const auto state :
       {ui::controlStateDisabled, ui::controlStateSelected, ui::controlStateHighlighted}) {
    item.setTitleTextAttributes(title, state);
  }
}

void addCancelButton(const ui::ViewControllerPtr& controller, Side side) {
  auto item = std::make_shared<ui::BarButtonItem>(
      texts::localized(texts::SharedStrings::cancelButtonTitle, "Cancel"),
      ui::BarButtonItemStyle::plain);
  item->setAction([weak = std::weak_ptr<ui::ViewController>(controller)](ui::BarButtonItem&) {
    if (const auto target = weak.lock()) hlv_dissmissVC(*target);
  });
  setCancelTitleAttributes(*item, cancelColor());
  const auto& navigationItem = controller->navigationItem();
  if (side == Side::left) {
    navigationItem->setLeftBarButtonItem(std::move(item));
  } else {
    navigationItem->setRightBarButtonItem(std::move(item));
  }
}

}  // namespace

bool transitionsAnimate() {
  return !platform::isRunningTestSuite();
}

void runOnMain(platform::Task work) {
  // Under a test suite on the main thread the work runs synchronously, so a test sees its effects
  // at once. Otherwise the work is always queued, even when the caller is already on the main
  // thread.
  if (platform::isRunningTestSuite() && platform::isMainThread()) {
    work();
    return;
  }
  platform::Runtime::shared()->mainQueue()->async(std::move(work));
}

ui::ViewControllerPtr topMostPresented(const ui::ViewControllerPtr& controller) {
  auto top = controller;
  // The loop follows `presentedViewController` until it is null; a null input comes back as null.
  while (top) {
    auto next = top->presentedViewController();
    if (!next) break;
    top = std::move(next);
  }
  return top;
}

void addKeyboardToolbar(ui::ViewController& controller,
                        const std::vector<std::shared_ptr<ui::TextField>>& fields, bool done,
                        bool prevNext) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // Each field gets its own toolbar, because its Prev and Next targets depend on its index.
    auto toolbar = std::make_shared<ui::Toolbar>();
    toolbar->sizeToFit();
    std::vector<ui::BarButtonItemPtr> items;
    // Without `prevNext` the list starts empty, and Done alone is appended when asked for.
    if (prevNext) items = prevNextItems(fields, i);
    if (done) {
      auto tail = doneItems(controller.view());
      items.insert(items.end(), tail.begin(), tail.end());
    }
    toolbar->setItems(std::move(items), false);
    fields[i]->setInputAccessoryView(std::move(toolbar));
  }
}

bool isVisible(const ui::ViewController& controller) {
  // A child or presented controller counts as visible once its view is loaded, whichever window
  // holds it.
  if (controller.parent() || controller.presentingViewController()) {
    return controller.isViewLoaded();
  }
  for (const auto& window : ui::Application::shared().windows()) {
    // The search stops at the first key window; if that window's root is another controller, the
    // answer is false.
    if (window->isKeyWindow()) {
      return controller.isViewLoaded() && window->rootViewController().get() == &controller;
    }
  }
  // When no window is key, nothing counts as visible.
  return false;
}

void addLeftCancelButton(const ui::ViewControllerPtr& controller) {
  addCancelButton(controller, Side::left);
}

void addRightCancelButton(const ui::ViewControllerPtr& controller) {
  addCancelButton(controller, Side::right);
}

void hlv_dissmissVC(ui::ViewController& controller) {
  controller.dismiss(transitionsAnimate());
}

void pushFrom(const ui::ViewControllerPtr& from, const ui::ViewControllerPtr& screen) {
  // A null `from`, or one outside any navigation controller, gives a null navigation controller,
  // and nothing is pushed.
  if (const auto navigation = from ? from->navigationController() : nullptr) {
    navigation->pushViewController(screen, transitionsAnimate());
  }
}

}  // namespace halvoran::uikit
