/*
 * Fetches and submits the records of the side screens. Each public call builds an EffectRun from
 * the container and ports, names an endpoint and hands the result to its callback without changing
 * the store's state. Reads go through fetchRecord and bodies through submit. The consent
 * submission chooses between a plain request and a PNG upload. Every send passes false, the loud
 * setting, so a failure also reaches the application-wide error while the callback hears nothing
 * or false.
 */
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

// Decides whether fetchRecord shows the HUD. The callback checks the same value before dismissing,
// so the HUD is dismissed only when it was shown.
enum class Progress { none, shown };

// GET a record, loud, with the HUD around it when asked.
template <class T>
void fetchRecord(const DI& container, const EffectPorts& ports, net::ApiEndpoint endpoint,
                 net::Parameters params, Progress progress, RecordCallback<T> done) {
  // The run is copied into the callback below, so its HUD can still be dismissed after this
  // function has returned.
  const EffectRun run(container, ports);
  if (progress == Progress::shown) run.showProgress();
  run.send<T>(net::HTTPMethod::get, std::move(endpoint), std::move(params), false,
              [run, progress, done = std::move(done)](net::NetworkResponse<T> response) {
                if (progress == Progress::shown) run.dismissProgress();
                // done hears what recordOf makes of the response, which is the optional record
                // that RecordCallback takes.
                answer(done, recordOf(std::move(response)));
              });
}

// POST a body, loud; true on success.
void submit(const DI& container, const EffectPorts& ports, net::Endpoint endpoint,
            net::Parameters attrs, std::function<void(bool)> done) {
  const EffectRun run(container, ports);
  run.send<net::EmptyApiResponse>(net::HTTPMethod::post, std::move(endpoint), std::move(attrs),
                                  false, [done = std::move(done)](const auto& response) {
                                    // This is true only when the response holds the empty success
                                    // value; an error alternative gives false.
                                    answer(done,
                                           std::holds_alternative<net::EmptyApiResponse>(response));
                                  });
}

// The text is built inside the closure from the status and length captured by value, so the error
// object need not outlive this call.
void logConsentFailure(const net::CError& error) {
  // The server's message may repeat what the patient entered: only its length is written.
  logging::Logger::log(
      [status = error.httpStatus, length = error.message.size()] {
        return "Error submitting HIE Consent: status " + std::to_string(rawValue(status)) +
               ", message of " + std::to_string(length) + " bytes";
      },
      logging::LogType::error, logging::LogCategory::networking, "submitHIEConsent");
}

}  // namespace

void fetchGoals(const DI& container, const EffectPorts& ports, std::int64_t patientId,
                net::Parameters params, RecordCallback<model::PatientGoals> done) {
  // Goals, labs and notifications pass the caller's query parameters and show the HUD; a single
  // goal sends no parameters (nullptr) but still shows the HUD.
  fetchRecord<model::PatientGoals>(container, ports, net::Endpoint::goals(patientId),
                                   std::move(params), Progress::shown, std::move(done));
}

void fetchGoal(const DI& container, const EffectPorts& ports, std::int64_t patientId,
               const std::string& goalId, RecordCallback<model::IndividualGoal> done) {
  fetchRecord<model::IndividualGoal>(container, ports, net::Endpoint::goal(patientId, goalId),
                                     nullptr, Progress::shown, std::move(done));
}

void fetchLabs(const DI& container, const EffectPorts& ports, std::int64_t patientId,
               net::Parameters params, RecordCallback<model::PatientLabs> done) {
  fetchRecord<model::PatientLabs>(container, ports, net::Endpoint::labs(patientId),
                                  std::move(params), Progress::shown, std::move(done));
}

void fetchInAppNotifications(const DI& container, const EffectPorts& ports, std::int64_t patientId,
                             net::Parameters params,
                             RecordCallback<model::InAppNotifications> done) {
  fetchRecord<model::InAppNotifications>(container, ports,
                                         net::Endpoint::inAppNotifications(patientId),
                                         std::move(params), Progress::shown, std::move(done));
}

void getHIEConsentForm(const DI& container, const EffectPorts& ports, std::int64_t patientId,
                       RecordCallback<model::ActionMessages> done) {
  // Both consent reads run without the HUD.
  fetchRecord<model::ActionMessages>(container, ports, net::Endpoint::hieConsent(patientId),
                                     nullptr, Progress::none, std::move(done));
}

void getHIEConsentDecisions(const DI& container, const EffectPorts& ports,
                            RecordCallback<model::HIEConsentPatient> done) {
  fetchRecord<model::HIEConsentPatient>(container, ports, net::Endpoint::fetchHIEConsentDecisions(),
                                        nullptr, Progress::none, std::move(done));
}

void submitHIEConsent(const DI& container, const EffectPorts& ports, std::int64_t patientId,
                      net::Parameters attrs, std::map<std::string, platform::Bitmap> images,
                      RecordCallback<net::EmptyApiResponse> done) {
  const EffectRun run(container, ports);
  // The request is built once, so either path below sends the same endpoint and body.
  auto request = run.request(net::HTTPMethod::post, net::Endpoint::submitHIEConsent(patientId),
                             std::move(attrs));
  auto then = [done = std::move(done)](net::NetworkResponse<net::EmptyApiResponse> response) {
    // Only a failure is logged; a success goes straight to done.
    if (const auto* error = std::get_if<net::CError>(&response)) logConsentFailure(*error);
    answer(done, recordOf(std::move(response)));
  };
  // With no images this is a plain JSON POST; otherwise the same request goes out as a PNG upload
  // of the map's bitmaps.
  if (images.empty()) {
    run.call<net::EmptyApiResponse>(std::move(request), false, std::move(then));
  } else {
    run.uploadPNG<net::EmptyApiResponse>(std::move(request), std::move(images), false,
                                         std::move(then));
  }
}

void fetchActionMessage(const DI& container, const EffectPorts& ports, const std::string& id,
                        net::Parameters params, RecordCallback<model::ActionMessages> done) {
  const EffectRun run(container, ports);
  auto streamId = activeStreamId(*run.store());
  // Without an open stream the endpoint cannot be formed. The request error is raised through the
  // service with the same loud flag a sent request would use, and then done hears an empty
  // optional.
  if (streamId.empty()) {
    run.service()->fail(net::makeRequestError(), false);
    return answer(done, std::nullopt);
  }
  fetchRecord<model::ActionMessages>(container, ports,
                                     net::Endpoint::actionMessages(std::move(streamId), id),
                                     std::move(params), Progress::none, std::move(done));
}

void fetchActionMessageModel(const DI& container, const EffectPorts& ports, const std::string& name,
                             const std::string& id, RecordCallback<model::ActionMessages> done) {
  // Unlike fetchActionMessage, this call names the message by the given name and id rather than by
  // the open stream, so it needs no stream check.
  fetchRecord<model::ActionMessages>(container, ports,
                                     net::Endpoint::actionMessagesByName(name, id), nullptr,
                                     Progress::none, std::move(done));
}

void submitActionMessage(const DI& container, const EffectPorts& ports, const std::string& id,
                         net::Parameters attrs, std::function<void(bool)> done) {
  submit(container, ports, net::Endpoint::actionMessagesSubmission(id), std::move(attrs),
         std::move(done));
}

void searchPharmacies(const DI& container, const EffectPorts& ports, net::Parameters params,
                      RecordCallback<model::Pharmacies> done) {
  // Pharmacy search is a plain loud GET without the HUD, with the caller's parameters in the URL.
  fetchRecord<model::Pharmacies>(container, ports, net::Endpoint::pharmaciesSearch(),
                                 std::move(params), Progress::none, std::move(done));
}

void checkBenefits(const DI& container, const EffectPorts& ports, net::Parameters attrs,
                   std::function<void(bool)> done) {
  // Shares submit with submitActionMessage: a loud POST whose callback hears only whether it
  // succeeded.
  submit(container, ports, net::Endpoint::benefitsCheck(), std::move(attrs), std::move(done));
}

}  // namespace halvoran::core
