// The row tables of the profile, medical, insurance and family-member screens: which rows, in
// which order, with which labels, values, locks and icons.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "SettingsFixture.h"
#include "model/Customer.h"
#include "model/Patient.h"
#include "platform/ui/values/Image.h"
#include "settings/rows/FormInputCollection.h"
#include "settings/rows/SettingsRows.h"
#include "uikit/theme/Styles.h"

namespace halvoran::settings {
namespace settings_rows_test {

using namespace settings_fixture;
using namespace std::chrono_literals;

// Row names in their order, so a whole list can be compared with EXPECT_EQ.
std::vector<std::string> names(const std::vector<FormFieldInputPtr>& rows) {
  std::vector<std::string> out;
  for (const auto& row : rows) out.push_back(row->name());
  return out;
}

// Returns the first row with the name. On a miss it records a non-fatal failure and returns a
// divider row under that name, so the caller can still dereference the result and the test goes on
// reporting.
FormFieldInputPtr named(const std::vector<FormFieldInputPtr>& rows, const std::string& name) {
  for (const auto& row : rows) {
    if (row->name() == name) return row;
  }
  ADD_FAILURE() << "no row " << name;
  return FormFieldInput::make(name, "", false, FieldType::divider());
}

// Reads the row's field variant as Kind. On a mismatch it records a failure naming the actual kind
// and returns a shared default Kind, so callers can still read fields. The returned reference
// points into the row, so the row must outlive it.
template <typename Kind>
const Kind& kindOf(const FormFieldInput& row) {
  const auto* kind = std::get_if<Kind>(&row.fieldType());
  EXPECT_TRUE(kind) << row.name() << " is " << row.fieldType().kindName();
  static const Kind none{};
  return kind ? *kind : none;
}

// A record with every profile field set. The birth date is midnight UTC, and the gender and race
// lists hold one entry each.
model::Patient patient() {
  model::Patient p;
  p.firstName = "Ann";
  p.lastName = "Lee";
  p.sex = "female";
  p.dob = utcDay(1990y / std::chrono::May / 4);
  p.zipcode = "90210";
  p.phone = "5551234";
  p.profileImageUrl = "https://pictures.test/ann.png";
  p.genderIdentity = {"Female"};
  p.raceOrEthnicity = {"Asian"};
  return p;
}

// Only the demographics switch is set, and every other organisation field keeps its default.
model::Customer customer(bool demographics) {
  model::Customer c;
  c.showDemographicData = demographics;
  return c;
}

// The fixture gives back the device zone and the text tables after each test.
class SettingsRowsTest : public ::testing::Test {
  SettingsFixture fixture_;
};

// The race row appears only when a customer with showDemographicData is passed, and no customer
// behaves like the switch being off. The marketing row appears whenever the patient has an answer
// at all, including false.
TEST_F(SettingsRowsTest, ProfileListFollowsTheTwoRowConditions) {
  struct Case {
    const char* name;
    std::optional<bool> marketing;
    std::optional<bool> demographics;  // no customer when absent
    std::vector<std::string> list;
  };
  const std::vector<std::string> base{"sex", "dob", "display_first_name", "gender_identity",
                                      "pronouns"};
  // Builds the expected list as the base rows, the optional middle, then divider, zipcode and
  // phone, then the optional tail. For example, "both" gives 5 + 1 + 3 + 1 = 10 names.
  auto with = [&](std::vector<std::string> middle, std::vector<std::string> tail) {
    auto all = base;
    all.insert(all.end(), middle.begin(), middle.end());
    all.insert(all.end(), {"divider", "zipcode", "phone"});
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  const Case cases[] = {
      {"neither", std::nullopt, false, with({}, {})},
      {"no customer", std::nullopt, std::nullopt, with({}, {})},
      {"demographics", std::nullopt, true, with({"race_or_ethnicity"}, {})},
      {"marketing answered no", false, false, with({}, {"agree_to_marketing_push_notifications"})},
      {"both", true, true, with({"race_or_ethnicity"}, {"agree_to_marketing_push_notifications"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = patient();
    p.agreeToMarketingPush = c.marketing;
    // A customer is always built, but its address is passed only when the case has a demographics
    // value.
    const auto organisation = customer(c.demographics.value_or(false));
    const auto rows = profileRows(p, c.demographics ? &organisation : nullptr);
    EXPECT_EQ(names(rows.list), c.list);
    // The marketing switch shows the stored answer, so "answered no" must be a row whose value is
    // false.
    if (c.marketing) {
      EXPECT_EQ(kindOf<field_type::Bool>(*named(rows.list, "agree_to_marketing_push_notifications"))
                    .value,
                *c.marketing);
    }
  }
}

// Uses all ten rows. "locked" is the row's disabled state, and no row carries info text.
TEST_F(SettingsRowsTest, ProfileRowsCarryTheirLabelsValuesAndLocks) {
  struct Row {
    const char* name;
    const char* label;
    bool locked;
  };
  const Row expected[] = {
      {"sex", "Assigned Sex at Birth", true},
      {"dob", "Date of Birth", true},
      {"display_first_name", "Preferred Name (Optional)", false},
      {"gender_identity", "Gender (Optional)", false},
      {"pronouns", "Pronouns (Optional)", false},
      {"race_or_ethnicity", "Race/Ethnicity (Optional)", false},
      {"divider", "More Information", true},
      {"zipcode", "Zip Code", true},
      {"phone", "Phone", false},
      {"agree_to_marketing_push_notifications", "Marketing Messages", false},
  };
  auto p = patient();
  p.agreeToMarketingPush = true;
  const auto organisation = customer(true);
  const auto rows = profileRows(p, &organisation);
  ASSERT_EQ(rows.list.size(), std::size(expected));
  for (std::size_t i = 0; i < rows.list.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(rows.list[i]->name(), expected[i].name);
    EXPECT_EQ(rows.list[i]->displayName(), expected[i].label);
    EXPECT_EQ(rows.list[i]->disabled(), expected[i].locked);
    EXPECT_EQ(rows.list[i]->info(), "");
  }
  // The lower-case "female" is shown as "Female" among three options. The gender row offers ten
  // options with the record's choice selected, and the race row's options start with the first
  // listed category.
  const auto& sex = kindOf<field_type::Picker>(*rows.list[0]);
  EXPECT_EQ(sex.selected, "Female");
  EXPECT_EQ(sex.options, (std::vector<std::string>{"Male", "Female", "Other"}));
  EXPECT_EQ(kindOf<field_type::Date>(*rows.list[1]).date, p.dob);
  EXPECT_EQ(kindOf<field_type::MultiSelect>(*rows.list[3]).options.size(), 10U);
  EXPECT_EQ(kindOf<field_type::MultiSelect>(*rows.list[3]).selected,
            std::vector<std::string>{"Female"});
  EXPECT_EQ(kindOf<field_type::MultiSelect>(*rows.list[5]).options.front(),
            "American Indian or Alaska Native");
  EXPECT_EQ(kindOf<field_type::Numeric>(*rows.list[7]).text, "90210");
  EXPECT_EQ(kindOf<field_type::Phone>(*rows.list[8]).text, "5551234");
  // The header rows.
  EXPECT_EQ(rows.avatar->name(), "profile_image");
  EXPECT_EQ(rows.avatar->displayName(), "Profile Image");
  EXPECT_FALSE(rows.avatar->disabled());
  EXPECT_FALSE(rows.avatar->icon());
  const auto& picture = kindOf<field_type::Image>(*rows.avatar).image;
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->url, p.profileImageUrl);
  EXPECT_FALSE(picture->image);
  EXPECT_EQ(rows.firstName->displayName(), "Legal First Name");
  EXPECT_EQ(rows.lastName->displayName(), "Legal Last Name");
  EXPECT_TRUE(rows.firstName->disabled());
  EXPECT_EQ(kindOf<field_type::Text>(*rows.lastName).text, "Lee");
}

// Each word is capitalised and the rest lower-cased: "MALE" becomes "Male", "other sex" becomes
// "Other Sex", and an empty value stays empty. The same holds for the profile and for a dependent.
TEST_F(SettingsRowsTest, SexSelectionIsCapitalisedWordByWord) {
  const std::pair<const char*, const char*> cases[] = {
      {"female", "Female"}, {"MALE", "Male"}, {"", ""}, {"other sex", "Other Sex"}};
  for (const auto& [sex, shown] : cases) {
    auto p = patient();
    p.sex = sex;
    EXPECT_EQ(kindOf<field_type::Picker>(*profileRows(p, nullptr).list[0]).selected, shown);
    model::Dependent d;
    d.sex = sex;
    EXPECT_EQ(kindOf<field_type::Picker>(*named(dependentRows(d).list, "sex")).selected, shown);
  }
}

// Unset optional fields still get rows: plain text, empty and editable. Once values are set, the
// rows show them.
TEST_F(SettingsRowsTest, AbsentPreferredNameAndPronounsAreEmptyAndEditable) {
  auto p = patient();
  const auto rows = profileRows(p, nullptr);
  for (const char* name : {"display_first_name", "pronouns"}) {
    SCOPED_TRACE(name);
    const auto row = named(rows.list, name);
    EXPECT_EQ(kindOf<field_type::Text>(*row).text, "");
    EXPECT_FALSE(row->disabled());
  }
  p.displayFirstName = "Annie";
  p.pronouns = "she/her";
  const auto filled = profileRows(p, nullptr);
  EXPECT_EQ(kindOf<field_type::Text>(*named(filled.list, "display_first_name")).text, "Annie");
  EXPECT_EQ(kindOf<field_type::Text>(*named(filled.list, "pronouns")).text, "she/her");
}

// With no birth date, both the patient and the dependent still get a locked dob row holding no
// date. Collected into a FormInputCollection, that row adds no "dob" parameter, while other rows
// such as sex are still sent.
TEST_F(SettingsRowsTest, ARecordWithoutBirthDateGetsALockedEmptyDateThatSendsNothing) {
  auto p = patient();
  p.dob.reset();
  model::Dependent d;
  d.id = 7;
  const std::pair<const char*, std::vector<FormFieldInputPtr>> cases[] = {
      {"patient", profileRows(p, nullptr).list}, {"dependent", dependentRows(d).list}};
  for (const auto& [who, list] : cases) {
    SCOPED_TRACE(who);
    const auto row = named(list, "dob");
    EXPECT_TRUE(row->disabled());
    EXPECT_FALSE(kindOf<field_type::Date>(*row).date);
    FormInputCollection collection;
    collection.add(list);
    const auto sent = collection.parameters();
    EXPECT_FALSE(sent.fields->contains("dob"));
    EXPECT_TRUE(sent.fields->contains("sex"));
  }
}

// The patient and dependent overloads give the same four rows in the same order. Only the
// physician row is single-line text; the other three are text areas.
TEST_F(SettingsRowsTest, MedicalRowsReadTheRecordShown) {
  model::Patient p;
  p.primaryCarePhysician = "Dr P";
  p.history = "h";
  p.medications = "m";
  p.allergies = "a";
  model::Dependent d;
  d.primaryCarePhysician = "Dr D";
  d.history = "dh";
  d.medications = "dm";
  d.allergies = "da";
  struct Row {
    const char* name;
    const char* label;
    bool area;
  };
  const Row expected[] = {
      {"primary_care_physician", "Primary Care Physician (PCP)", false},
      {"history", "Medical Conditions & History", true},
      {"medications", "Prescriptions & Medications", true},
      {"allergies", "Allergies / Drug Sensitivities", true},
  };
  const std::pair<std::vector<FormFieldInputPtr>, std::vector<std::string>> cases[] = {
      {medicalRows(p), {"Dr P", "h", "m", "a"}},
      {medicalRows(d), {"Dr D", "dh", "dm", "da"}},
  };
  for (const auto& [rows, values] : cases) {
    ASSERT_EQ(rows.size(), 4U);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(expected[i].name);
      EXPECT_EQ(rows[i]->name(), expected[i].name);
      EXPECT_EQ(rows[i]->displayName(), expected[i].label);
      EXPECT_FALSE(rows[i]->disabled());
      const auto text = expected[i].area ? kindOf<field_type::TextArea>(*rows[i]).text
                                         : kindOf<field_type::Text>(*rows[i]).text;
      EXPECT_EQ(text, values[i]);
    }
  }
  // A dependent's list starts with dob and sex, followed by the same four medical rows.
  const auto dependent = dependentRows(d);
  EXPECT_EQ(names(dependent.list),
            (std::vector<std::string>{"dob", "sex", "primary_care_physician", "history",
                                      "medications", "allergies"}));
}

// An absent or empty subscriber id shows "not verified". The id row's label is the payor's own
// display label, and both rows are locked and have no icon.
TEST_F(SettingsRowsTest, InsuranceShowsTheSubscriberIdOrNotVerifiedUnderThePayorsLabel) {
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {std::nullopt, "not verified"}, {"", "not verified"}, {"W123", "W123"}};
  for (const auto& [id, shown] : cases) {
    model::PayorPlan plan;
    plan.subscriberId = id;
    auto payor = std::make_shared<model::Payor>();
    payor->name = "Acme Health";
    payor->subscriberIdDisplayLabel = "Member Number";
    plan.payor = payor;
    const auto rows = insuranceRows(plan);
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0]->name(), "insurance_provider");
    EXPECT_EQ(rows[0]->displayName(), "Provider");
    EXPECT_EQ(kindOf<field_type::Text>(*rows[0]).text, "Acme Health");
    EXPECT_EQ(rows[1]->name(), "insurance_subscriber_id");
    EXPECT_EQ(rows[1]->displayName(), "Member Number");
    EXPECT_EQ(kindOf<field_type::Text>(*rows[1]).text, shown);
    for (const auto& row : rows) {
      EXPECT_TRUE(row->disabled());
      EXPECT_FALSE(row->icon());
    }
  }
}

// A dependent's header labels drop the word "Legal". Both names are locked, and the picture
// carries the record's URL.
TEST_F(SettingsRowsTest, DependentHeaderNamesAreNotTheLegalNames) {
  model::Dependent d;
  d.firstName = "Kim";
  d.lastName = "Lee";
  d.profileImageUrl = "https://pictures.test/kim.png";
  const auto rows = dependentRows(d);
  EXPECT_EQ(rows.firstName->displayName(), "First Name");
  EXPECT_EQ(rows.lastName->displayName(), "Last Name");
  EXPECT_EQ(kindOf<field_type::Text>(*rows.firstName).text, "Kim");
  EXPECT_TRUE(rows.firstName->disabled() && rows.lastName->disabled());
  EXPECT_EQ(kindOf<field_type::Image>(*rows.avatar).image->url, d.profileImageUrl);
}

// Each listed row must carry the named symbol, tinted with the theme's text colour, drawn always
// in its original colours, with the same symbol configuration as the theme's phone symbol. The
// divider row has no icon.
TEST_F(SettingsRowsTest, IconsAreRegularSymbolsInTheTextColourNeverRetinted) {
  auto p = patient();
  p.agreeToMarketingPush = true;
  const auto organisation = customer(true);
  const auto rows = profileRows(p, &organisation);
  const std::pair<FormFieldInputPtr, const char*> cases[] = {
      {rows.firstName, "person.crop.circle"},
      {named(rows.list, "dob"), "calendar"},
      {named(rows.list, "pronouns"), "person.bubble"},
      {named(rows.list, "zipcode"), "mappin.and.ellipse"},
      {named(rows.list, "phone"), "phone"},
      {named(rows.list, "agree_to_marketing_push_notifications"), "paperplane"},
      {named(medicalRows(p), "primary_care_physician"), "stethoscope"},
      {named(medicalRows(p), "history"), "staroflife"},
      {named(medicalRows(p), "medications"), "pill"},
  };
  for (const auto& [row, symbol] : cases) {
    SCOPED_TRACE(row->name());
    ASSERT_TRUE(row->icon());
    EXPECT_EQ(row->icon()->name(), symbol);
    EXPECT_EQ(row->icon()->tintColor(), uikit::Styles::color(uikit::Styles::Color::text));
    EXPECT_EQ(row->icon()->renderingMode(), ui::RenderingMode::alwaysOriginal);
    EXPECT_EQ(row->icon()->symbolConfiguration(),
              uikit::Styles::symbolImage("phone")->symbolConfiguration());
  }
  EXPECT_FALSE(named(rows.list, "divider")->icon());
}

// With their symbols taken out of the catalog, pronouns falls back to another symbol that keeps
// the original rendering, and medications falls back to the same symbol as the history row.
TEST_F(SettingsRowsTest, ThemePicturesFallBackWhenTheirSymbolIsMissing) {
  ui::ImageCatalog::removeSymbol("person.bubble");
  ui::ImageCatalog::removeSymbol("pill");
  const auto pronouns = named(profileRows(patient(), nullptr).list, "pronouns");
  ASSERT_TRUE(pronouns->icon());
  EXPECT_EQ(pronouns->icon()->name(), "bubble.left.and.bubble.right");
  EXPECT_EQ(pronouns->icon()->renderingMode(), ui::RenderingMode::alwaysOriginal);
  const auto medications = named(medicalRows(patient()), "medications");
  ASSERT_TRUE(medications->icon());
  EXPECT_EQ(medications->icon()->name(), "staroflife");
}

// Email is always listed. Password appears only when credentials are editable, and the MFA row
// only when MFA is enabled. The placeholder address with a lower-case domain shows as "Set Email",
// but the mixed-case one is shown as given, so the match is case-sensitive.
TEST_F(SettingsRowsTest, SecurityRowsFollowTheOrganisationsSwitches) {
  struct Case {
    const char* name;
    std::string email;
    std::optional<std::string> mfaPhone;
    bool credentialsEditable;
    bool mfa;
    std::vector<std::string> rows;
    std::string shownEmail;
  };
  const Case cases[] = {
      {"placeholder address, all on",
       "x@example.com",
       "5551234",
       true,
       true,
       {"email", "password", "mfa_phone_number"},
       "Set Email"},
      {"capitals are a real address",
       "x@EXAMPLE.com",
       std::nullopt,
       true,
       true,
       {"email", "password", "mfa_phone_number"},
       "x@EXAMPLE.com"},
      {"credentials fixed",
       "ann@mail.test",
       std::nullopt,
       false,
       true,
       {"email", "mfa_phone_number"},
       "ann@mail.test"},
      {"no two-step sign-in",
       "ann@mail.test",
       "5551234",
       true,
       false,
       {"email", "password"},
       "ann@mail.test"},
      {"both off", "ann@mail.test", std::nullopt, false, false, {"email"}, "ann@mail.test"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = patient();
    p.email = c.email;
    p.mfaPhoneNumber = c.mfaPhone;
    model::Customer organisation;
    organisation.isCredentialsEditable = c.credentialsEditable;
    organisation.isMFAEnabled = c.mfa;
    const auto rows = securityRows(p, organisation);
    EXPECT_EQ(names(rows), c.rows);
    const auto email = named(rows, "email");
    EXPECT_EQ(email->displayName(), "Email");
    EXPECT_EQ(kindOf<field_type::Email>(*email).text, c.shownEmail);
    // Email is locked exactly when the organisation does not allow credential edits.
    EXPECT_EQ(email->disabled(), !c.credentialsEditable);
    EXPECT_EQ(email->icon()->name(), "envelope");
    if (c.credentialsEditable) {
      const auto password = named(rows, "password");
      EXPECT_EQ(password->displayName(), "Change Password");
      EXPECT_EQ(kindOf<field_type::Password>(*password).text, kPasswordMask);
      EXPECT_FALSE(password->disabled());
      EXPECT_EQ(password->icon()->name(), "lock.fill");
    }
    if (c.mfa) {
      const auto phone = named(rows, "mfa_phone_number");
      EXPECT_EQ(phone->displayName(), "Multi-Factor Authentication - Update Phone Number");
      // An absent MFA number shows as empty text.
      EXPECT_EQ(kindOf<field_type::MfaPhone>(*phone).text, c.mfaPhone.value_or(""));
      EXPECT_FALSE(phone->disabled());
      EXPECT_EQ(phone->icon()->name(), "phone");
      EXPECT_EQ(phone->icon()->renderingMode(), ui::RenderingMode::alwaysOriginal);
    }
  }
}

TEST_F(SettingsRowsTest, ThePasswordMaskIsTenTextStyleRecordCircles) {
  // Built by repeating one fixed byte sequence ten times. Comparing as std::string checks the mask
  // byte for byte.
  std::string expected;
  for (int i = 0; i < 10; ++i) expected += "\xE2\x8F\xBA\xEF\xB8\x8E";
  EXPECT_EQ(std::string(kPasswordMask), expected);
}

// Two calls with the same record must give distinct row objects and distinct picture objects, so
// an edit made on one screen's rows never shows up on another.
TEST_F(SettingsRowsTest, EveryCallMakesNewRows) {
  const auto p = patient();
  const auto first = profileRows(p, nullptr);
  const auto second = profileRows(p, nullptr);
  EXPECT_NE(first.list.front(), second.list.front());
  EXPECT_NE(kindOf<field_type::Image>(*first.avatar).image,
            kindOf<field_type::Image>(*second.avatar).image);
}

}  // namespace settings_rows_test
}  // namespace halvoran::settings
