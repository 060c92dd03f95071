// The profile screen's Save item against the local service: what goes over the wire for the
// patient with and without a new picture, and for a family member.
#include <gtest/gtest.h>

#include <atomic>
#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/state/app/AppState.h"
#include "model/Patient.h"
#include "model/ProfileImage.h"
#include "platform/graphics/ImageDecoding.h"
#include "settings/profile/ProfileUpdateButton.h"
#include "settings/rows/FormInputCollection.h"
#include "support/net/PythonPeer.h"
#include "support/service/ServiceScreenTest.h"
#include "support/ui/PictureFixtures.h"

namespace halvoran::settings {
namespace profile_save_integration_test {

// Turns each byte into two lowercase hex digits, high nibble first, so a binary body can travel as
// a JSON string; for example the byte 167 gives "a7", since 167 >> 4 is 10, picking 'a', and 167 &
// 15 is 7.
std::string hex(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const auto b : bytes) out += {kDigits[b >> 4], kDigits[b & 15]};
  return out;
}

// Reverses hex() by reading two characters at a time as a base-16 number; an odd last character is
// dropped because the loop needs i + 1 below the size, an empty string gives an empty vector, and
// a pair that is not hex makes std::stoi throw.
std::vector<std::uint8_t> unhex(const std::string& text) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
  }
  return out;
}

class ProfileSaveIntegrationTest : public testing_service::ServiceScreenTest {};

TEST_F(ProfileSaveIntegrationTest, SavesGoAsMultipartWithANewPictureAndAsJsonOtherwise) {
  // Every case needs the signed-in patient and the family member 202 in the store, so a fatal
  // failure during sign-in stops the test before any case runs.
  signIn();
  ASSERT_FALSE(HasFatalFailure());
  // An empty parts set means the PUT must carry a JSON body equal to json; otherwise it must be
  // multipart and its part names must equal parts.
  struct Case {
    const char* name;
    bool dependent;
    bool newPicture;
    std::string path;
    // Multipart: the part names; JSON: the body.
    std::set<std::string> parts;
    std::string json;
  };
  const Case cases[] = {
      {"the patient with a new picture",
       false,
       true,
       "/api/sdk/v2/profile",
       {"profile[first_name]", "profile[profile_image]"},
       ""},
      {"the patient without one",
       false,
       false,
       "/api/sdk/v2/profile",
       {},
       R"({"first_name":"Augusta"})"},
      {"a family member",
       true,
       false,
       "/api/sdk/v2/dependents/202",
       {},
       R"({"first_name":"Augusta"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The request log is measured before the save, so only requests this case caused are searched;
    // the sign-in and earlier cases already left requests in it.
    const std::size_t before = service_->received().size();
    // -1 means the save has not ended; the callback stores 1 or 0, and the value is atomic because
    // the callback runs on the main thread while the test thread polls it.
    std::atomic<int> ended{-1};
    onMain([&] {
      auto collection = std::make_shared<FormInputCollection>();
      // The gradient is the new picture only in the multipart case; its 8 by 6 size is what the
      // decoded picture part is checked against below.
      auto picture = std::make_shared<model::ProfileImage>(
          c.newPicture ? std::optional(test_support::gradient(8, 6)) : std::nullopt, std::nullopt);
      collection->add(
          {FormFieldInput::make("first_name", "First name", false, FieldType::text("Augusta")),
           FormFieldInput::make("profile_image", "Photo", false, FieldType::image(picture))});
      std::shared_ptr<const model::Dependent> member;
      if (c.dependent) {
        // The member is looked up by id 202 in the signed-in user's dependents; for the patient's
        // cases it stays null, and those cases expect the save to go to /profile.
        for (const auto& d : store().state()->currentUser.value()->dependents) {
          if (d->id == 202) member = d;
        }
      }
      // Without this, a missing member 202 would silently turn the family-member case into a
      // patient save.
      ASSERT_TRUE(!c.dependent || member);
      const auto button =
          ProfileUpdateButton::make(collection, std::make_shared<ui::View>(), member);
      // Capturing button keeps it alive for as long as the callback itself is held, after this
      // block has returned.
      button->startSave([&ended, button](bool saved) { ended = saved ? 1 : 0; });
    });
    ASSERT_TRUE(eventually([&] { return ended != -1; }));
    EXPECT_EQ(ended, 1);

    std::optional<testing_service::ReceivedRequest> put;
    const auto received = service_->received();
    // The last PUT after the mark is kept, so other requests made around the save do not matter.
    for (std::size_t i = before; i < received.size(); ++i) {
      if (received[i].method == "PUT") put = received[i];
    }
    ASSERT_TRUE(put);
    EXPECT_EQ(put->path, c.path);
    const std::string type = put->header("Content-Type").value_or("");
    if (c.parts.empty()) {
      // Both sides are parsed, so key order and spacing in the body do not matter.
      EXPECT_EQ(boost::json::parse(put->bodyText()), boost::json::parse(c.json));
      continue;
    }
    ASSERT_TRUE(type.starts_with("multipart/form-data")) << type;
    // The raw multipart body is hex-encoded to fit in JSON; parse_multipart.py answers with a
    // parts array, each part carrying a name, a content type and a hex body.
    const boost::json::object asked{{"content_type", type}, {"body_hex", hex(put->body)}};
    const auto run =
        testing_net::runPeerScript("parse_multipart.py", boost::json::serialize(asked));
    ASSERT_EQ(run.exitCode, 0);
    std::set<std::string> names;
    const auto parsed = boost::json::parse(run.output);
    for (const auto& part : parsed.at("parts").as_array()) {
      const auto& p = part.as_object();
      names.insert(std::string(p.at("name").as_string()));
      // Only the picture part is checked further: it must be JPEG and decode back to the 8 by 6
      // gradient's size.
      if (p.at("name") != "profile[profile_image]") continue;
      EXPECT_EQ(p.at("content_type"), "image/jpeg");
      const auto decoded = platform::decodeImage(unhex(std::string(p.at("body_hex").as_string())));
      const auto* bitmap = std::get_if<platform::Bitmap>(&decoded);
      ASSERT_TRUE(bitmap);
      EXPECT_EQ(bitmap->width, 8);
      EXPECT_EQ(bitmap->height, 6);
    }
    EXPECT_EQ(names, c.parts);
  }
  // The service kept the names: the signed-in patient's profile now shows them.
  ASSERT_TRUE(waiter().waitFor([](const App::State& s) {
    const auto& user = s.currentUser.value();
    return user && user->firstName == "Augusta";
  }));
}

}  // namespace profile_save_integration_test
}  // namespace halvoran::settings
