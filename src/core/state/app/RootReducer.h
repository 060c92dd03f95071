#pragma once

#include <memory>

#include "core/state/app/AppAction.h"
#include "core/state/app/AppState.h"
#include "core/store/Reducer.h"
#include "platform/time/DateProvider.h"

namespace halvoran::core {

// The first reducer of the main store: turns each application action into a new state. Actions
// of other kinds pass through unchanged. Runs on the store's queue only.
class RootReducer : public Reducer<App::State> {
 public:
  explicit RootReducer(std::shared_ptr<const platform::DateProvider> clock);

  App::State handle(const halvoran::core::Action& action, App::State state) const override;
  virtual App::State handleAccessGranted(const App::Action::UserPtr& user, App::State state) const;

 private:
  App::State apply(const App::Action& action, App::State state) const;

  std::shared_ptr<const platform::DateProvider> clock_;
};

}  // namespace halvoran::core
