#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/effects/EffectPorts.h"
#include "net/ApiRequest.h"
#include "platform/graphics/Bitmap.h"

namespace halvoran {
class DI;
struct PatientGoals;
struct IndividualGoal;
struct PatientLabs;
struct InAppNotifications;
struct ActionMessages;
struct HIEConsentPatient;
struct Pharmacies;
struct EmptyApiResponse;
}  // namespace halvoran

namespace halvoran::core {

// The records of the side screens, handed back to the screen that asked; none changes the state.
// Every call is loud: a failure also reaches the application-wide error, and the effect answers
// nothing (or false). Query parameters travel in the URL, bodies as JSON.

template <class T>
using RecordCallback = std::function<void(std::optional<T>)>;

// The list and goal fetches show progress on the HUD while they run.
void fetchGoals(const DI& container, const EffectPorts& ports, std::int64_t patientId,
                Parameters params, RecordCallback<PatientGoals> done);
void fetchGoal(const DI& container, const EffectPorts& ports, std::int64_t patientId,
               const std::string& goalId, RecordCallback<IndividualGoal> done);
void fetchLabs(const DI& container, const EffectPorts& ports, std::int64_t patientId,
               Parameters params, RecordCallback<PatientLabs> done);
void fetchInAppNotifications(const DI& container, const EffectPorts& ports, std::int64_t patientId,
                             Parameters params, RecordCallback<InAppNotifications> done);

void getHIEConsentForm(const DI& container, const EffectPorts& ports, std::int64_t patientId,
                       RecordCallback<ActionMessages> done);
void getHIEConsentDecisions(const DI& container, const EffectPorts& ports,
                            RecordCallback<HIEConsentPatient> done);
// POST the decisions: as JSON without images, else as one multipart body with a PNG part per
// field name. A failure is logged by its status and message length alone.
void submitHIEConsent(const DI& container, const EffectPorts& ports, std::int64_t patientId,
                      Parameters attrs, std::map<std::string, platform::Bitmap> images,
                      RecordCallback<EmptyApiResponse> done);

// GET an action message of the open stream; without an open stream nothing is sent and the call
// fails with the request error.
void fetchActionMessage(const DI& container, const EffectPorts& ports, const std::string& id,
                        Parameters params, RecordCallback<ActionMessages> done);
void fetchActionMessageModel(const DI& container, const EffectPorts& ports, const std::string& name,
                             const std::string& id, RecordCallback<ActionMessages> done);
void submitActionMessage(const DI& container, const EffectPorts& ports, const std::string& id,
                         Parameters attrs, std::function<void(bool)> done);

void searchPharmacies(const DI& container, const EffectPorts& ports, Parameters params,
                      RecordCallback<Pharmacies> done);
void checkBenefits(const DI& container, const EffectPorts& ports, Parameters attrs,
                   std::function<void(bool)> done);

}  // namespace halvoran::core
