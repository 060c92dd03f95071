/*
 * Decodes a patient's conversation streams with their plan, plan texts and satisfaction survey,
 * builds placeholder streams, and supplies the fixed list of US states. defaultConfig gives the
 * localised welcome and inactive texts that both empty() and Config::fromJson start from. Each
 * fromJson fills a default value through an ObjectReader and returns the Decoded result of finish.
 * The exception is the survey answer value, which is built directly. The state list is built once
 * and shared by reference.
 */
#include "model/MembershipStream.h"

#include "model/Patient.h"
#include "model/RecordDecoding.h"
#include "platform/texts/ConversationTexts.h"
#include "platform/texts/SharedTexts.h"

namespace halvoran::model {

using namespace records;

namespace {

// Only the welcome and inactive texts get defaults, each looked up by its string key together with
// its English text; serviceHours stays empty.
MembershipStream::Plan::Config defaultConfig() {
  MembershipStream::Plan::Config c;
  c.welcomeMessage =
      texts::localized(texts::MembershipStreamStrings::welcomeMessageTitle,
                       "Welcome. This is the very beginning of your medical encounter history.");
  c.inactiveMessage =
      texts::localized(texts::MembershipStreamStrings::inactiveMessageTitle,
                       "Your membership is inactive. Please contact your plan's administrator.");
  return c;
}

}  // namespace

MembershipStream MembershipStream::empty() {
  MembershipStream s;
  // An empty Patient is stored instead of leaving the pointer null, so code reading stream.patient
  // can dereference it even on a placeholder stream.
  s.patient = std::make_shared<const Patient>();
  s.plan.config = defaultConfig();
  return s;
}

MembershipStream MembershipStream::empty(std::string id, State state) {
  // Builds on empty() so the placeholder keeps the empty patient and default plan texts, then only
  // id and state are replaced.
  MembershipStream s = empty();
  s.id = std::move(id);
  s.state = state;
  return s;
}

Decoded<MembershipStream> MembershipStream::fromJson(const JsonValue& value) {
  MembershipStream s;
  ObjectReader in(value);
  in.required("id", s.id).optional("is_message_images_enabled", s.imageUploadsEnabled);
  std::string state;
  // state is read as text instead of through its RawValues table: only the exact text "inactive"
  // gives State::inactive, and any other text, an unknown one or the empty text left after a
  // failed read included, gives active.
  in.required("state", state);
  s.state = state == "inactive" ? State::inactive : State::active;
  in.optional("pre_encounter_alert", s.preEncounterAlert)
      .required("queue_length", s.queueLength)
      .optional("member_id", s.memberId)
      .optional("active_encounter", s.activeEncounter)
      .required("patient", s.patient)
      .required("plan", s.plan)
      .required("provider_group", s.providerGroup)
      .optional("patient_queue_status", s.queueStatus)
      .optional("patient_sat_survey", s.patientSatSurvey);
  return in.finish(std::move(s));
}

Decoded<MembershipStream::Plan::Config> MembershipStream::Plan::Config::fromJson(
    const JsonValue& value) {
  // Starting from defaultConfig means the welcome and inactive texts hold the localised defaults
  // until the three required keys overwrite them.
  Config c = defaultConfig();
  ObjectReader in(value);
  in.required("stream_welcome_message", c.welcomeMessage)
      .required("inactive_stream_message", c.inactiveMessage)
      .required("service_hours_display", c.serviceHours);
  return in.finish(std::move(c));
}

Decoded<MembershipStream::Plan> MembershipStream::Plan::fromJson(const JsonValue& value) {
  Plan p;
  ObjectReader in(value);
  in.required("id", p.id)
      .optional("external_id", p.externalId)
      .required("name", p.name)
      .optional("logo_image_url", p.planLogoURL)
      .required("patient_location_selection_enabled", p.patientLocationSelectionEnabled)
      .optional("pre_encounter_action_message_name", p.preEncounterActionMessageName)
      .required("config", p.config);
  return in.finish(std::move(p));
}

Decoded<MembershipStream::PatientSatSurvey> MembershipStream::PatientSatSurvey::fromJson(
    const JsonValue& value) {
  PatientSatSurvey s;
  ObjectReader in(value);
  // The questions arrive under the key fields, and every key of the survey is required.
  in.required("footer", s.footer)
      .required("fields", s.questions)
      .required("post_survey_thank_you", s.postSurveyThankYou)
      .required("post_survey_text", s.postSurveyText)
      .required("post_survey_url", s.postSurveyUrl)
      .required("post_survey_url_text", s.postSurveyUrlText);
  return in.finish(std::move(s));
}

Decoded<MembershipStream::PatientSatSurvey::Field>
MembershipStream::PatientSatSurvey::Field::fromJson(const JsonValue& value) {
  Field f;
  ObjectReader in(value);
  // The key label fills title; options and a preset value may be absent.
  in.required("label", f.title).optional("options", f.options).optional("value", f.value);
  in.required("name", f.name);
  // The type text must name a PatientSatSurveyQuestionType case from its RawValues table: star,
  // select, binary or text.
  requiredCase(in, "type", f.type, PatientSatSurveyQuestionType::binary);
  in.required("required", f.isRequired);
  return in.finish(std::move(f));
}

Decoded<MembershipStream::PatientSatSurvey::Field::Value>
MembershipStream::PatientSatSurvey::Field::Value::fromJson(const JsonValue& value) {
  // Each reading is tried on its own; none of them fails the field.
  Value v;
  v.intValue = value.integer();
  // string() yields a view, so the text is copied into an owned string.
  if (const auto text = value.string()) v.stringValue = std::string(*text);
  v.boolValue = value.boolean();
  // Returned directly without an ObjectReader or finish, so decoding a value always succeeds, with
  // each reading that did not apply left empty.
  return v;
}

Decoded<SupportedStates::State> SupportedStates::State::fromJson(const JsonValue& value) {
  State s;
  ObjectReader in(value);
  // These keys are displayName and code, in camel case unlike the snake-case keys of the other
  // records.
  in.required("displayName", s.displayName).required("code", s.code);
  return in.finish(std::move(s));
}

Decoded<SupportedStates> SupportedStates::fromJson(const JsonValue&) {
  return SupportedStates{};
}

const std::vector<SupportedStates::State>& SupportedStates::states() {
  // A function-local static, built on the first call and returned by reference afterwards, so the
  // placeholder's localised text is fixed at what that first call obtained.
  static const std::vector<State> list = [] {
    std::vector<State> out{
        {texts::localized(texts::SharedStrings::selectStateText, "Select State"), ""}};
    static constexpr std::pair<const char*, const char*> kStates[] = {
        {"Alabama", "AL"},        {"Alaska", "AK"},        {"Arizona", "AZ"},
        {"Arkansas", "AR"},       {"California", "CA"},    {"Colorado", "CO"},
        {"Connecticut", "CT"},    {"Delaware", "DE"},      {"Florida", "FL"},
        {"Georgia", "GA"},        {"Hawaii", "HI"},        {"Idaho", "ID"},
        {"Illinois", "IL"},       {"Indiana", "IN"},       {"Iowa", "IA"},
        {"Kansas", "KS"},         {"Kentucky", "KY"},      {"Louisiana", "LA"},
        {"Maine", "ME"},          {"Maryland", "MD"},      {"Massachusetts", "MA"},
        {"Michigan", "MI"},       {"Minnesota", "MN"},     {"Mississippi", "MS"},
        {"Missouri", "MO"},       {"Montana", "MT"},       {"Nebraska", "NE"},
        {"Nevada", "NV"},         {"New Hampshire", "NH"}, {"New Jersey", "NJ"},
        {"New Mexico", "NM"},     {"New York", "NY"},      {"North Carolina", "NC"},
        {"North Dakota", "ND"},   {"Ohio", "OH"},          {"Oklahoma", "OK"},
        {"Oregon", "OR"},         {"Pennsylvania", "PA"},  {"Rhode Island", "RI"},
        {"South Carolina", "SC"}, {"South Dakota", "SD"},  {"Tennessee", "TN"},
        {"Texas", "TX"},          {"Utah", "UT"},          {"Vermont", "VT"},
        {"Virginia", "VA"},       {"Washington", "WA"},    {"Washington D.C.", "DC"},
        {"West Virginia", "WV"},  {"Wisconsin", "WI"},     {"Wyoming", "WY"},
    };
    // Each pair becomes a State after the placeholder, keeping the table order.
    for (const auto& [name, code] : kStates) out.push_back({name, code});
    return out;
  }();
  return list;
}

}  // namespace halvoran::model
