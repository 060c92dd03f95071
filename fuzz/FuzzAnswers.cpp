// Every top-level answer the service sends, decoded from the JSON that follows the first byte; the
// first byte chooses the kind of answer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "model/ActionMessages.h"
#include "model/CostAndQuality.h"
#include "model/Customer.h"
#include "model/Encounter.h"
#include "model/HIEConsentPatient.h"
#include "model/InAppNotifications.h"
#include "model/MembershipStream.h"
#include "model/PatientGoals.h"
#include "model/PatientLabs.h"
#include "model/VideoSession.h"
#include "model/json/Decode.h"
#include "net/EmptyApiResponse.h"
#include "net/GetEncountersApiResponse.h"
#include "net/GetMessagesApiResponse.h"
#include "net/GetProfileApiResponse.h"

namespace halvoran::fuzz {
namespace {

// Decoding is a function of the text: two decodings of one body agree on success and on the
// error, and white space around an accepted body changes nothing. (Records are not compared: an
// empty body and missing dates take fresh ids and the moment of decoding.)
template <class T>
void decodeAnswer(std::string_view body) {
  noEscape([&] {
    const auto first = model::json::decodeBody<T>(body);
    const auto second = model::json::decodeBody<T>(body);
    require(first.ok() == second.ok(), "decoding one body twice disagrees on success");
    if (!first.ok()) {
      require(first.error() == second.error(), "decoding one body twice gives different errors");
      require(!first.error().description().empty(), "a refusal without a description");
      return;
    }
    if (!body.empty()) {
      const std::string padded = " " + std::string(body) + "\n";
      require(model::json::decodeBody<T>(padded).ok(),
              "white space around an accepted body refused");
    }
  });
}

using Decoder = void (*)(std::string_view);

constexpr Decoder kDecoders[] = {
    decodeAnswer<net::GetProfileApiResponse>, decodeAnswer<model::Customer>,
    decodeAnswer<model::MembershipStream>,    decodeAnswer<net::GetMessagesApiResponse>,
    decodeAnswer<model::Encounter>,           decodeAnswer<net::GetEncountersApiResponse>,
    decodeAnswer<model::NotificationCounts>,  decodeAnswer<model::PatientGoals>,
    decodeAnswer<model::PatientLabs>,         decodeAnswer<model::InAppNotifications>,
    decodeAnswer<model::HIEConsentPatient>,   decodeAnswer<model::ActionMessages>,
    decodeAnswer<model::Pharmacies>,          decodeAnswer<model::VideoSession>,
    decodeAnswer<model::MFAPhoneResponse>,    decodeAnswer<model::CostAndQuality>,
    decodeAnswer<model::StreamEvent>,         decodeAnswer<net::EmptyApiResponse>,
};

}  // namespace
}  // namespace halvoran::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace halvoran::fuzz;
  if (size == 0) return 0;
  constexpr std::size_t kinds = std::size(kDecoders);
  kDecoders[data[0] % kinds](text(data + 1, size - 1));
  return 0;
}
