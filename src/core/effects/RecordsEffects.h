#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/effects/EffectPorts.h"
#include "net/ApiRequest.h"
#include "platform/graphics/Bitmap.h"

namespace halvoran::model {
struct PatientGoals;
struct IndividualGoal;
struct PatientLabs;
struct InAppNotifications;
struct ActionMessages;
struct HIEConsentPatient;
struct Pharmacies;
}  // namespace halvoran::model
namespace halvoran::net {
struct EmptyApiResponse;
}  // namespace halvoran::net

namespace halvoran::core {
class DI;
}  // namespace halvoran::core

namespace halvoran::core {

// The records of the side screens, handed back to the screen that asked; none changes the state.
// Every call is loud: a failure also reaches the application-wide error, and the effect answers
// nothing (or false). Query parameters travel in the URL, bodies as JSON.

template <class T>
using RecordCallback = std::function<void(std::optional<T>)>;

// The list and goal fetches show progress on the HUD while they run.
void fetchGoals(const DI& container, const EffectPorts& ports, std::int64_t patientId,
                net::Parameters params, RecordCallback<model::PatientGoals> done);
void fetchGoal(const DI& container, const EffectPorts& ports, std::int64_t patientId,
               const std::string& goalId, RecordCallback<model::IndividualGoal> done);
void fetchLabs(const DI& container, const EffectPorts& ports, std::int64_t patientId,
               net::Parameters params, RecordCallback<model::PatientLabs> done);
void fetchInAppNotifications(const DI& container, const EffectPorts& ports, std::int64_t patientId,
                             net::Parameters params,
                             RecordCallback<model::InAppNotifications> done);

void getHIEConsentForm(const DI& container, const EffectPorts& ports, std::int64_t patientId,
                       RecordCallback<model::ActionMessages> done);
void getHIEConsentDecisions(const DI& container, const EffectPorts& ports,
                            RecordCallback<model::HIEConsentPatient> done);
// POST the decisions: as JSON without images, else as one multipart body with a PNG part per
// field name. A failure is logged by its status and message length alone.
void submitHIEConsent(const DI& container, const EffectPorts& ports, std::int64_t patientId,
                      net::Parameters attrs, std::map<std::string, platform::Bitmap> images,
                      RecordCallback<net::EmptyApiResponse> done);

// GET an action message of the open stream; without an open stream nothing is sent and the call
// fails with the request error.
void fetchActionMessage(const DI& container, const EffectPorts& ports, const std::string& id,
                        net::Parameters params, RecordCallback<model::ActionMessages> done);
void fetchActionMessageModel(const DI& container, const EffectPorts& ports, const std::string& name,
                             const std::string& id, RecordCallback<model::ActionMessages> done);
void submitActionMessage(const DI& container, const EffectPorts& ports, const std::string& id,
                         net::Parameters attrs, std::function<void(bool)> done);

void searchPharmacies(const DI& container, const EffectPorts& ports, net::Parameters params,
                      RecordCallback<model::Pharmacies> done);
void checkBenefits(const DI& container, const EffectPorts& ports, net::Parameters attrs,
                   std::function<void(bool)> done);

}  // namespace halvoran::core
