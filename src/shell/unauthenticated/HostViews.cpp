/*
 * Reaches the host's delegate through the installed effect ports each time it is called, and asks
 * it for its view for the state's SDK error.
 */
#include "shell/unauthenticated/HostViews.h"

#include <halvoran/HalvoranDelegate.h>

#include "core/state/app/AppState.h"
#include "uikit/helpers/InstalledEffectPorts.h"

namespace halvoran::shell {

std::shared_ptr<ui::View> hostErrorView(const core::App::State& state,
                                        const std::shared_ptr<HalvoranDelegate>& delegate) {
  const auto& error = state.sdkError.value();
  if (!error || !delegate) return nullptr;
  return delegate->viewForError(*error);
}

std::shared_ptr<HalvoranDelegate> installedHostDelegate() {
  const auto ports = uikit::installedEffectPorts();
  // The ports' delegate accessor is called on every lookup, so no delegate is cached here.
  return ports.delegate ? ports.delegate() : nullptr;
}

}  // namespace halvoran::shell
