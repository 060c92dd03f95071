/*
 * Shows the signed-in content on a pad as a two-column split. The home column is fixed at
 * kPrimaryColumnWidth, and the last child decides the status bar. Each viewDidAppear checks the
 * main store's active stream. If no stream is open, it dispatches setActiveStream with the first
 * card built from the current state.
 */
#include "shell/root/MainSplitViewController.h"

#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppState.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/streams/StreamCards.h"
#include "model/MembershipStream.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::shell {

void MainSplitViewController::viewDidLoad() {
  ui::SplitViewController::viewDidLoad();
  // With the minimum and maximum set to the same value, the primary column cannot be resized away
  // from 350 pt.
  setPreferredDisplayMode(DisplayMode::oneBesideSecondary);
  setMinimumPrimaryColumnWidth(kPrimaryColumnWidth);
  setMaximumPrimaryColumnWidth(kPrimaryColumnWidth);
}

void MainSplitViewController::viewDidAppear(bool animated) {
  ui::SplitViewController::viewDidAppear(animated);
  openFirstStreamIfNeeded();
}

ui::ViewControllerPtr MainSplitViewController::childViewControllerForStatusBarStyle() const {
  const auto& controllers = children();
  // The last child is the secondary column, because the split is given the home first; nullptr
  // before any child exists.
  return controllers.empty() ? nullptr : controllers.back();
}

ui::ViewControllerPtr MainSplitViewController::childViewControllerForStatusBarHidden() const {
  return childViewControllerForStatusBarStyle();
}

// The cards taken are those of the person the home shows, so the open conversation is one of
// the cards beside it.
void MainSplitViewController::openFirstStreamIfNeeded() {
  const auto store = uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
  // Without a registered main store there is nothing to open, and the call does nothing.
  if (!store) return;
  const auto state = store->state();
  const auto& active = state->activeStream->stream.value();
  // A stream with an empty id counts as no stream open, so a first card is still chosen.
  if (active && !active->id.empty()) return;
  const auto cards = core::currentPatientStreamViewModels(*state);
  if (cards.empty()) return;
  // Only the first card's id is sent; the store's reducers do the opening.
  store->dispatch(core::EventStream::Action::setActiveStream(cards.front().id));
}

}  // namespace halvoran::shell
