#include "core/effects/RecordsEffects.h"

#include "core/effects/EffectSupport.h"
#include "logging/Logger.h"
#include "model/ActionMessages.h"
#include "model/HIEConsentPatient.h"
#include "model/InAppNotifications.h"
#include "model/PatientGoals.h"
#include "model/PatientLabs.h"
#include "net/EmptyApiResponse.h"
#include "net/HTTPStatus.h"

namespace halvoran::core {
namespace {

enum class Progress { none, shown };

// GET a record, loud, with the HUD around it when asked.
template <class T>
void fetchRecord(const DI& container, const EffectPorts& ports, ApiEndpoint endpoint,
                 Parameters params, Progress progress, RecordCallback<T> done) {
  const EffectRun run(container, ports);
  if (progress == Progress::shown) run.showProgress();
  run.send<T>(HTTPMethod::get, std::move(endpoint), std::move(params), false,
              [run, progress, done = std::move(done)](net::NetworkResponse<T> response) {
                if (progress == Progress::shown) run.dismissProgress();
                answer(done, recordOf(std::move(response)));
              });
}

// POST a body, loud; true on success.
void submit(const DI& container, const EffectPorts& ports, Endpoint endpoint, Parameters attrs,
            std::function<void(bool)> done) {
  const EffectRun run(container, ports);
  run.send<EmptyApiResponse>(HTTPMethod::post, std::move(endpoint), std::move(attrs), false,
                             [done = std::move(done)](const auto& response) {
                               answer(done, std::holds_alternative<EmptyApiResponse>(response));
                             });
}

void logConsentFailure(const CError& error) {
  // The server's message may repeat what the patient entered: only its length is written.
  Logger::log(
      [status = error.httpStatus, length = error.message.size()] {
        return "Error submitting HIE Consent: status " + std::to_string(rawValue(status)) +
               ", message of " + std::to_string(length) + " bytes";
      },
      LogType::error, LogCategory::networking, "submitHIEConsent");
}

}  // namespace

void fetchGoals(const DI& container, const EffectPorts& ports, std::int64_t patientId,
                Parameters params, RecordCallback<PatientGoals> done) {
  fetchRecord<PatientGoals>(container, ports, Endpoint::goals(patientId), std::move(params),
                            Progress::shown, std::move(done));
}

void fetchGoal(const DI& container, const EffectPorts& ports, std::int64_t patientId,
               const std::string& goalId, RecordCallback<IndividualGoal> done) {
  fetchRecord<IndividualGoal>(container, ports, Endpoint::goal(patientId, goalId), nullptr,
                              Progress::shown, std::move(done));
}

void fetchLabs(const DI& container, const EffectPorts& ports, std::int64_t patientId,
               Parameters params, RecordCallback<PatientLabs> done) {
  fetchRecord<PatientLabs>(container, ports, Endpoint::labs(patientId), std::move(params),
                           Progress::shown, std::move(done));
}

void fetchInAppNotifications(const DI& container, const EffectPorts& ports, std::int64_t patientId,
                             Parameters params, RecordCallback<InAppNotifications> done) {
  fetchRecord<InAppNotifications>(container, ports, Endpoint::inAppNotifications(patientId),
                                  std::move(params), Progress::shown, std::move(done));
}

void getHIEConsentForm(const DI& container, const EffectPorts& ports, std::int64_t patientId,
                       RecordCallback<ActionMessages> done) {
  fetchRecord<ActionMessages>(container, ports, Endpoint::hieConsent(patientId), nullptr,
                              Progress::none, std::move(done));
}

void getHIEConsentDecisions(const DI& container, const EffectPorts& ports,
                            RecordCallback<HIEConsentPatient> done) {
  fetchRecord<HIEConsentPatient>(container, ports, Endpoint::fetchHIEConsentDecisions(), nullptr,
                                 Progress::none, std::move(done));
}

void submitHIEConsent(const DI& container, const EffectPorts& ports, std::int64_t patientId,
                      Parameters attrs, std::map<std::string, platform::Bitmap> images,
                      RecordCallback<EmptyApiResponse> done) {
  const EffectRun run(container, ports);
  auto request =
      run.request(HTTPMethod::post, Endpoint::submitHIEConsent(patientId), std::move(attrs));
  auto then = [done = std::move(done)](net::NetworkResponse<EmptyApiResponse> response) {
    if (const auto* error = std::get_if<CError>(&response)) logConsentFailure(*error);
    answer(done, recordOf(std::move(response)));
  };
  if (images.empty()) {
    run.service()->request<EmptyApiResponse>(std::move(request), false, std::move(then));
  } else {
    run.service()->uploadPNG<EmptyApiResponse>(std::move(request), std::move(images), false,
                                               std::move(then));
  }
}

void fetchActionMessage(const DI& container, const EffectPorts& ports, const std::string& id,
                        Parameters params, RecordCallback<ActionMessages> done) {
  const EffectRun run(container, ports);
  auto streamId = activeStreamId(*run.store());
  if (streamId.empty()) {
    run.service()->fail(makeRequestError(), false);
    return answer(done, std::nullopt);
  }
  fetchRecord<ActionMessages>(container, ports, Endpoint::actionMessages(std::move(streamId), id),
                              std::move(params), Progress::none, std::move(done));
}

void fetchActionMessageModel(const DI& container, const EffectPorts& ports, const std::string& name,
                             const std::string& id, RecordCallback<ActionMessages> done) {
  fetchRecord<ActionMessages>(container, ports, Endpoint::actionMessagesByName(name, id), nullptr,
                              Progress::none, std::move(done));
}

void submitActionMessage(const DI& container, const EffectPorts& ports, const std::string& id,
                         Parameters attrs, std::function<void(bool)> done) {
  submit(container, ports, Endpoint::actionMessagesSubmission(id), std::move(attrs),
         std::move(done));
}

void searchPharmacies(const DI& container, const EffectPorts& ports, Parameters params,
                      RecordCallback<Pharmacies> done) {
  fetchRecord<Pharmacies>(container, ports, Endpoint::pharmaciesSearch(), std::move(params),
                          Progress::none, std::move(done));
}

void checkBenefits(const DI& container, const EffectPorts& ports, Parameters attrs,
                   std::function<void(bool)> done) {
  submit(container, ports, Endpoint::benefitsCheck(), std::move(attrs), std::move(done));
}

}  // namespace halvoran::core
