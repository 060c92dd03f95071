/*
 * Holds JSON texts of single service records as raw string literals, for tests to parse. The
 * records share identifiers so a test can join them. Patient 101 with credential 9001 appears in
 * full in kPatient and shortened inside kStream and kEncounter. Provider group 5 appears in
 * kProviderGroup and in kStream. Stream "stream-1" is referenced by kEncounter and kEvent, and
 * doctor 12 appears in kEncounter and as kEvent's sender.
 */
#pragma once

#include <string_view>

#include "support/Layers.h"

// Small records as the service sends them.
namespace halvoran::fixtures {

inline constexpr std::string_view kProviderGroup = R"({"id": 5, "name": "Care Team"})";

// The dob here is a full timestamp, while the shortened patients in kStream and kEncounter give
// the date alone as "1990-12-10", so both forms are exercised.
inline constexpr std::string_view kPatient = R"({
  "id": 101, "tracker_id": "trk-1", "credential_id": 9001, "first_name": "Ada",
  "last_name": "Lovelace", "name": "Ada Lovelace", "initials": "AL", "type": "Patient",
  "profile_image_url": "https://img.example/ada.png", "dob": "1990-12-10T00:00:00Z",
  "gender": "female", "gender_identity": ["woman"], "display_first_name": " Addy ",
  "pronouns": "she/her", "race_or_ethnicity": ["x"], "registration_age": 21,
  "email": "ada@example.com", "phone": "5551234567"
})";

inline constexpr std::string_view kStream = R"({
  "id": "stream-1", "state": "active", "queue_length": 3, "member_id": "M-1",
  "patient": {"id": 101, "credential_id": 9001, "first_name": "Ada", "last_name": "Lovelace",
              "name": "Ada Lovelace", "type": "Patient", "profile_image_url": "",
              "dob": "1990-12-10", "gender": "female"},
  "plan": {"id": 7, "external_id": "ext-7", "name": "Gold", "logo_image_url": "logo",
           "patient_location_selection_enabled": true,
           "config": {"stream_welcome_message": "Hi", "inactive_stream_message": "Off",
                      "service_hours_display": "9-5"}},
  "provider_group": {"id": 5, "name": "Care Team"}
})";

// The two timestamps lie 53 minutes apart, from 14:07 to 15:00 UTC on the same day. The creation
// time matches kEvent's.
inline constexpr std::string_view kEncounter = R"({
  "id": "enc-1", "stream_id": "stream-1", "state": "assigned",
  "created_at": "2024-03-05T14:07:00Z", "last_updated_at": "2024-03-05T15:00:00Z",
  "plan_name": "ignored",
  "patient": {"id": 101, "credential_id": 9001, "first_name": "Ada", "last_name": "Lovelace",
              "name": "Ada Lovelace", "type": "Patient", "profile_image_url": "",
              "dob": "1990-12-10", "gender": "female"},
  "doctor": {"id": 12, "name": "Dr Who", "first_name": "Dr", "last_name": "Who",
             "initials": "DW", "type": "Doctor", "profile_image_url": "p"}
})";

// The metadata object is present but empty, and the sender carries a role that the doctor record
// in kEncounter does not have.
inline constexpr std::string_view kEvent = R"({
  "id": 42, "created_at": "2024-03-05T14:07:00Z", "body": "Hello", "stream_id": "stream-1",
  "message_type": "Message", "position": 5, "metadata": {},
  "sender": {"id": 12, "name": "Dr Who", "type": "Doctor", "profile_image_url": "p",
             "initials": "DW", "role": "provider"}
})";

}  // namespace halvoran::fixtures
