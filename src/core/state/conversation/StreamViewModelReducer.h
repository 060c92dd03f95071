#pragma once

#include <memory>

#include "core/state/app/AppState.h"
#include "core/store/Reducer.h"
#include "platform/time/DateProvider.h"

namespace halvoran::core {

// Keeps `models.streamViewModels`, every person's home cards: rebuilt from the signed-in patient
// on updateStreamViewModels (view flags carried over), view flags set as the conversation reports
// them. Encounters created or deleted patch the active encounters of the patient's and the
// dependents' streams in a new patient record; the cards follow at the next rebuild.
class StreamViewModelReducer : public Reducer<App::State> {
 public:
  explicit StreamViewModelReducer(std::shared_ptr<const platform::DateProvider> clock)
      : clock_(std::move(clock)) {}

  App::State handle(const Action& action, App::State state) const override;

 private:
  std::shared_ptr<const platform::DateProvider> clock_;
};

}  // namespace halvoran::core
