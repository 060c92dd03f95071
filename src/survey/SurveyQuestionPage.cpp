/*
 * Keeps a question page in step with the main store while it is on screen. viewWillAppear
 * subscribes on the main queue, and with each new state the page looks up its question by name in
 * the active stream's survey and passes it to questionDidChange. viewDidDisappear cancels every
 * subscription, so updates arrive only between the two calls.
 */
#include "survey/SurveyQuestionPage.h"

#include <algorithm>

#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppState.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/versions/DoWithVersion.h"
#include "platform/dispatch/Runtime.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::survey {
void SurveyQuestionPageBase::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  const auto& store = uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
  // With no store registered the page still appears but never gets updates.
  if (!store) return;
  // The subscription captures the page weakly, so it does not keep the page alive; once the page
  // is gone each state is dropped.
  const auto weak =
      std::weak_ptr(std::static_pointer_cast<SurveyQuestionPageBase>(shared_from_this()));
  // Each appearance adds a subscription, and they build up until viewDidDisappear cancels them
  // all.
  cancellables_.insert(store->publisher()
                           .receive(platform::Runtime::shared()->mainQueue())
                           .sink([weak](const auto& state) {
                             const auto page = weak.lock();
                             if (!page) return;
                             const auto& stream = state->activeStream->stream;
                             core::DoWithVersion(page, stream, [&] {
                               const auto& current = stream.value();
                               // No current stream value, or a stream with no survey, changes
                               // nothing.
                               if (!current || !current->patientSatSurvey) return;
                               const auto& questions = current->patientSatSurvey->questions;
                               const auto found = std::ranges::find(questions, page->questionName_,
                                                                    &Question::name);
                               // A question name missing from the survey leaves the page as it is.
                               if (found != questions.end()) page->questionDidChange(*found);
                             });
                           }));
}

void SurveyQuestionPageBase::viewDidDisappear(bool animated) {
  ui::ViewController::viewDidDisappear(animated);
  cancellables_.cancelAll();
}

}  // namespace halvoran::survey
