/*
 * Gives the data-sharing and security screens their shared list setup and store following. A
 * subclass calls setUpList, which adds the way back, the refresh control and the list, and makes
 * the screen the table's data source and delegate. Until then tableView() is null and reloadTable
 * does nothing. Appearing subscribes the back arrow and the screen to the main store on the main
 * queue, and disappearing cancels both. While subscribed, each new version of the signed-in
 * patient calls the subclass's currentUserChanged.
 */
#include "settings/SettingsListScreen.h"

#include <utility>

#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/versions/DoWithVersion.h"
#include "platform/dispatch/Runtime.h"
#include "platform/ui/controller/TransitionCoordinator.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::settings {

std::shared_ptr<SettingsListScreen> SettingsListScreen::listScreen() {
  // Needs the screen to be owned by a shared_ptr, since every weak capture, target and data source
  // below comes from here.
  return std::static_pointer_cast<SettingsListScreen>(shared_from_this());
}

void SettingsListScreen::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // On a pad there is no back arrow, so only the screen subscribes.
  if (backButton_) backButton_->observeStore();
  observeStore();
}

void SettingsListScreen::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  // Both subscriptions end here and are made again on the next appearance, so they never pile up
  // across visits.
  if (backButton_) backButton_->cancellables().cancelAll();
  cancellables_.cancelAll();
}

void SettingsListScreen::viewWillTransition(
    ui::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
  ViewController::viewWillTransition(size, coordinator);
  // Without a coordinator the table is not reloaded for the new size.
  if (!coordinator) return;
  // Held weakly so the pending transition does not keep a dismissed screen alive. The reload runs
  // along the size animation.
  coordinator->animateAlongside({}, [weak = std::weak_ptr(listScreen())] {
    if (const auto screen = weak.lock()) screen->reloadTable();
  });
}

void SettingsListScreen::setUpList(std::shared_ptr<uikit::DefaultSectionHeader> header,
                                   bool allowsSelection) {
  const auto me = listScreen();
  backButton_ = uikit::addCancelOrBackArrow(me);
  view()->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::backgroundDark));
  refreshControl_->setTintColor(uikit::Styles::color(uikit::Styles::Color::text));
  // The target is held weakly and calls the subclass's pulled.
  refreshControl_->addTarget(std::weak_ptr(me), &SettingsListScreen::pulled, ui::valueChanged);
  mainSectionHeader_ = std::move(header);
  // The table now exists, added to the view and pinned to its edges, so tableView() stops
  // returning null.
  list_.emplace(*view(), refreshControl_, kHeaderEstimate, kRowEstimate);
  auto& table = *list_->table();
  table.setAllowsSelection(allowsSelection);
  // The data source is handed over as a weak pointer, so the table does not own the screen through
  // it.
  table.setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
  table.setDelegate(me);
}

void SettingsListScreen::reloadTable() {
  if (list_) list_->table()->reloadData();
}

void SettingsListScreen::observeStore() {
  const auto& store = uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
  // With no store registered nothing is subscribed and currentUserChanged never runs.
  if (!store) return;
  store->publisher()
      .receive(platform::Runtime::shared()->mainQueue())
      .sink([weak = std::weak_ptr(listScreen())](const core::AppStore::StatePtr& state) {
        const auto screen = weak.lock();
        if (!screen) return;
        // The screen is the key under which the last handled version of currentUser is kept, so
        // state changes that leave the patient alone do not reach the subclass.
        core::DoWithVersion(screen, state->currentUser,
                            [&screen] { screen->currentUserChanged(); });
      })
      .store(cancellables_);
}

}  // namespace halvoran::settings
