/*
 * Decodes provider records from service JSON and builds their identity and debug texts. Each
 * fromJson reads its keys through an ObjectReader and returns that reader's finish result. Case
 * texts map to enums through requiredCase with a fallback, and shift times that do not parse
 * become the decoding moment. ProviderGroup reads only id and name, so its other fields keep their
 * defaults.
 */
#include "model/Provider.h"

#include "model/RecordDecoding.h"
#include "platform/texts/SharedTexts.h"

namespace halvoran::model {

using namespace records;

std::string_view caseName(UserType type) {
  switch (type) {
    case UserType::patient:
      return "patient";
    case UserType::provider:
      return "provider";
    case UserType::providerGroup:
      return "providerGroup";
    case UserType::system:
      return "system";
  }
  // Reached only for a value outside the listed cases, such as one cast from an integer; it gives
  // an empty case name.
  return "";
}

Decoded<ProviderGroup> ProviderGroup::fromJson(const JsonValue& value) {
  ProviderGroup g;
  ObjectReader in(value);
  in.required("id", g.id).required("name", g.name);
  return in.finish(std::move(g));
}

Decoded<Provider> Provider::fromJson(const JsonValue& value) {
  Provider p;
  ObjectReader in(value);
  in.required("id", p.id)
      .optional("bio", p.bio)
      .required("name", p.name)
      .required("first_name", p.firstName)
      .required("last_name", p.lastName)
      .required("initials", p.initials)
      .optional("title", p.title);
  // An unrecognised "type" text becomes provider instead of failing the decode.
  requiredCase(in, "type", p.type, UserType::provider);
  in.required("profile_image_url", p.profileImageUrl).optional("credentials_id", p.credentialId);
  // Only "none" and "health_coach" change the role; everything else is a provider.
  std::optional<std::string> role;
  in.optional("role", role);
  if (role == "none") p.role = ProviderRole::none;
  if (role == "health_coach") p.role = ProviderRole::healthCoach;
  return in.finish(std::move(p));
}

std::string Provider::identityText() const {
  return std::to_string(id) + ":" + std::string(caseName(type));
}

std::string Provider::debugDescription() const {
  return name + ", id: " + std::to_string(id) + ", role: " + std::string(json::rawValue(role));
}

StreamEventAuthor StreamEventAuthor::placeholder() {
  StreamEventAuthor a;
  a.name = texts::localized(texts::SharedStrings::unknownUserTitle, "Unknown User");
  return a;
}

Decoded<StreamEventAuthor> StreamEventAuthor::fromJson(const JsonValue& value) {
  StreamEventAuthor a;
  ObjectReader in(value);
  in.required("id", a.id).required("name", a.name);
  requiredCase(in, "type", a.type, UserType::providerGroup);
  in.required("profile_image_url", a.profileImageUrl).required("initials", a.initials);
  // Reset before the read, so the field does not keep its empty-text default if the optional read
  // leaves it untouched.
  a.pronouns.reset();
  in.optional("pronouns", a.pronouns);
  // An unrecognised role falls back to none here, while Provider's role defaults to provider.
  in.enumeration("role", a.role, ProviderRole::none);
  return in.finish(std::move(a));
}

Decoded<ProviderShift> ProviderShift::fromJson(const JsonValue& value) {
  ProviderShift s;
  ObjectReader in(value);
  in.required("id", s.id);
  requiredCase(in, "state", s.state, State::offDuty);
  // Either time that does not parse becomes the decoding moment, so a shift can end up starting
  // and ending at that same moment.
  requiredMomentOrNow(in, "start_time", s.startTime);
  requiredMomentOrNow(in, "end_time", s.endTime);
  in.required("provider", s.provider);
  return in.finish(std::move(s));
}

}  // namespace halvoran::model
