/*
 * Checks how a single form input of each field kind is drawn as a table row in the profile and
 * security lists, and how FormInputCollection turns its inputs into request parameters. Two
 * helpers do the per-kind work: shownValue draws one input into a fresh cell and reads back its
 * secondary text, and sent puts an input of the same kind into a one-row collection and reads back
 * what it would send. The collection tests cover which inputs are listed and which are sent,
 * pictures going to their own map, a later row of the same name replacing an earlier one, extra
 * inputs, the pencil accessory, and equality of the parameters. The death tests check that a list
 * given a kind it does not take logs an error and leaves the cell empty in release builds, and
 * stops debug builds.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SettingsFixture.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/view/ImageView.h"
#include "settings/rows/FormInputCells.h"
#include "settings/rows/FormInputCollection.h"
#include "support/core/CapturedLog.h"
#include "uikit/theme/Styles.h"

namespace halvoran::settings {
namespace form_rows_test {
namespace form_rows_test {

using namespace settings_fixture;
using namespace std::chrono_literals;
using std::chrono::May;

// What the list shows as the row's value: its secondary text, or nothing when the row is drawn
// without one.
std::optional<std::string> shownValue(const FormFieldInput& input, FormInputList list) {
  // A new cell for every call, so nothing from an earlier input can show through. A false result
  // from showFormInput is recorded as a failure, but the function still returns whatever content
  // the cell holds.
  auto cell = FormInputCell::make();
  EXPECT_TRUE(showFormInput(*cell, input, list));
  const auto content = cell->contentConfiguration();
  // Two empty outcomes are kept apart here: a cell with no content configuration gives nullopt,
  // and so does a configured row with no secondary text. An empty string is a third case and means
  // a value line that is blank.
  return content ? content->secondaryText : std::nullopt;
}

// Builds a new input named "field" that has the given input's field type, so the key to look up is
// always known. nullopt means the kind puts nothing into fields, as for a date with no date or a
// divider. Pictures go to the images map and are never found here.
std::optional<boost::json::value> sent(const FormFieldInput& input) {
  FormInputCollection collection;
  collection.add({FormFieldInput::make("field", "Field", false, input.fieldType())});
  const auto attributes = collection.parameters();
  const auto found = attributes.fields->find("field");
  if (found == attributes.fields->end()) return std::nullopt;
  return found->value();
}

TEST(FormRows, EachKindSendsItsValueAndShowsItInBothLists) {
  struct Case {
    const char* name;
    FieldType type;
    std::optional<boost::json::value> sent;
    std::optional<std::string> shown;  // the same in both lists
  };
  // Midnight UTC on 4 May 2024. It is expected to be sent as "2024-05-04T00:00:00Z" and shown as
  // "5/4/2024" in both zones below, even though those zones lie 26 hours apart.
  const auto may4 = utcDay(2024y / May / 4);
  // Some worked pairs. A picker sends its raw value but shows each word capitalised with the rest
  // in lower case: "prefer NOT to say" shows as "Prefer Not To Say". A multi-select sends a JSON
  // array and shows the items joined by ", ". A boolean sends a JSON bool and shows Yes or No. A
  // divider has no value line at all (nullopt), while a date with no date has an empty one ("").
  const Case cases[] = {
      {"date", FieldType::date(may4), "2024-05-04T00:00:00Z", "5/4/2024"},
      {"date without a date", FieldType::date(std::nullopt), std::nullopt, ""},
      {"numeric", FieldType::numeric("90210"), "90210", "90210"},
      {"phone", FieldType::phone("555 1234"), "555 1234", "555 1234"},
      {"text", FieldType::text("Ann"), "Ann", "Ann"},
      {"text area", FieldType::textArea("one\ntwo"), "one\ntwo", "one\ntwo"},
      {"picker", FieldType::picker({"male", "female"}, "male"), "male", "Male"},
      {"picker of several words", FieldType::picker({}, "prefer NOT to say"), "prefer NOT to say",
       "Prefer Not To Say"},
      {"multi-select", FieldType::multiSelect({"Asian", "Black", "White"}, {"Asian", "White"}),
       boost::json::array{"Asian", "White"}, "Asian, White"},
      {"multi-select of none", FieldType::multiSelect({"Asian"}, {}), boost::json::array{}, ""},
      {"true", FieldType::boolean(true), true, "Yes"},
      {"false", FieldType::boolean(false), false, "No"},
      {"divider", FieldType::divider(), std::nullopt, std::nullopt},
  };
  // The day is the same whatever the device's zone: UTC+14 and UTC-12.
  for (const auto* zone : {"Etc/GMT-14", "Etc/GMT+12"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " in " + zone);
      // Each case gets its own fixture, and the zone is set only after the fixture has been built.
      SettingsFixture fixture;
      model::DateHelper::setDeviceTimeZone(zone);
      const auto input = FormFieldInput::make("field", "Field", false, c.type);
      EXPECT_EQ(sent(*input), c.sent);
      // The profile list and the security list must agree on every kind in this table.
      EXPECT_EQ(shownValue(*input, FormInputList::profile), c.shown);
      EXPECT_EQ(shownValue(*input, FormInputList::security), c.shown);
    }
  }
}

TEST(FormRows, SecurityKindsShowTheirTextInTheSecurityList) {
  struct Case {
    const char* name;
    FieldType type;
    std::optional<std::string> shown;
  };
  // An MFA number of eleven digits drops its leading digit and is grouped as area code, three
  // digits and four digits: "15551234567" becomes "(555) 123-4567". A number that is too short
  // gets no value line at all.
  const Case cases[] = {
      {"e-mail", FieldType::email("ann@example.org"), "ann@example.org"},
      {"password", FieldType::password("********"), "********"},
      {"MFA phone of eleven digits", FieldType::mfaPhone("15551234567"), "(555) 123-4567"},
      {"MFA phone too short", FieldType::mfaPhone("12"), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsFixture fixture;
    const auto input = FormFieldInput::make("field", "Field", false, c.type);
    EXPECT_EQ(shownValue(*input, FormInputList::security), c.shown);
    // The second path to the same text is the security cell's own configure, on a cell built with
    // the reuse identifier "security".
    auto cell = std::make_shared<AMFormInputCell>(ui::TableViewCellStyle::defaultStyle, "security");
    cell->configure(input);
    // The cell keeps the very input it was given; this compares pointers, not values.
    EXPECT_EQ(cell->fieldInput(), input);
    // This dereferences the content without a check, so configure must set content for each of
    // these kinds.
    EXPECT_EQ(cell->contentConfiguration()->secondaryText, c.shown);
  }
}

TEST(FormRows, ARowShowsItsLabelInBoldAboveItsValueAndADividerIsAHeading) {
  SettingsFixture fixture;
  // Label and value both use the body text size minus two. For example, a body size of 17 points
  // gives 15-point text.
  const auto size = ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2;
  const auto text = uikit::Styles::color(uikit::Styles::Color::text).hexString();
  auto row = FormInputCell::make();
  ASSERT_TRUE(showFormInput(
      *row, *FormFieldInput::make("first_name", "First name", false, FieldType::text("Ann")),
      FormInputList::profile));
  const auto content = *row->contentConfiguration();
  EXPECT_EQ(content.text, "First name");
  EXPECT_EQ(content.textProperties.font, ui::Font::boldSystemFont(size));
  EXPECT_EQ(content.textProperties.color.hexString(), text);
  EXPECT_EQ(content.secondaryTextProperties.font, ui::Font::systemFont(size));
  EXPECT_EQ(content.secondaryTextProperties.color.hexString(), text);
  EXPECT_FALSE(content.prefersSideBySideTextAndSecondaryText) << "a value-1 cell, stacked";
  EXPECT_EQ(row->accessibilityTraits(), ui::accessibilityTraitNone);
  // Every row is drawn with this fixed identifier and with no selection highlight.
  EXPECT_EQ(row->reuseIdentifier(), "n/a");
  EXPECT_EQ(row->selectionStyle(), ui::TableViewCellSelectionStyle::none);

  // A divider is drawn as a section heading: semibold label, no value line, the dark background,
  // and a zero separator inset so its line runs edge to edge.
  auto heading = FormInputCell::make();
  ASSERT_TRUE(showFormInput(*heading,
                            *FormFieldInput::make("contact", "Contact", true, FieldType::divider()),
                            FormInputList::profile));
  const auto headingContent = *heading->contentConfiguration();
  EXPECT_EQ(headingContent.text, "Contact");
  EXPECT_FALSE(headingContent.secondaryText);
  EXPECT_EQ(headingContent.textProperties.font,
            ui::Font::systemFont(size, ui::FontWeight::semibold));
  EXPECT_EQ(heading->backgroundColor()->hexString(),
            uikit::Styles::color(uikit::Styles::Color::backgroundDark).hexString());
  EXPECT_EQ(heading->separatorInset(), ui::EdgeInsets{});
  // VoiceOver reads the heading as a header, while an ordinary row has no traits.
  EXPECT_EQ(heading->accessibilityTraits(), ui::accessibilityTraitHeader);
}

TEST(FormRows, ARowsIconShowsAtItsLeadingEdge) {
  SettingsFixture fixture;
  const auto icon = ui::Image::systemNamed("pencil");
  // The fifth argument is an optional icon. It goes into the content's image, so the list draws it
  // at the row's leading edge.
  const auto input = FormFieldInput::make("zip", "Zip", false, FieldType::numeric("1"), icon);
  auto cell = FormInputCell::make();
  showFormInput(*cell, *input, FormInputList::profile);
  EXPECT_EQ(cell->contentConfiguration()->image, icon);
}

// ---- the collection

model::ProfileImagePtr picture(const std::string& url) {
  // Each call makes a new object, even for the same address. The equality test below relies on
  // this.
  return std::make_shared<model::ProfileImage>(std::nullopt, url);
}

// In this example three inputs go in. The picture is left out of the list but is sent in images
// under its name. The divider is listed but sends nothing. So two rows are listed and one field is
// sent.
TEST(FormInputCollection, PicturesAreNotListedButStillSent) {
  SettingsFixture fixture;
  const auto avatar = picture("https://example.org/a.png");
  FormInputCollection collection;
  collection.add({FormFieldInput::make("profile_image", "", false, FieldType::image(avatar)),
                  FormFieldInput::make("first_name", "First name", false, FieldType::text("Ann")),
                  FormFieldInput::make("contact", "Contact", false, FieldType::divider())});
  ASSERT_EQ(collection.listedInputs().size(), 2U);
  EXPECT_EQ(collection.listedInputs()[0]->name(), "first_name");
  EXPECT_EQ(collection.listedInputs()[1]->name(), "contact");
  const auto attributes = collection.parameters();
  EXPECT_EQ(*attributes.fields, (boost::json::object{{"first_name", "Ann"}}));
  ASSERT_EQ(attributes.images.size(), 1U);
  EXPECT_EQ(attributes.images.at("profile_image"), avatar);

  const auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, 320, 600});
  // The deleter does nothing, so the table can hold the collection, which lives on the stack,
  // without freeing it. The collection is declared first, so it outlives both this pointer and the
  // table.
  const auto source = std::shared_ptr<FormInputCollection>(&collection, [](auto*) {});
  table->setDataSource(source);
  table->reloadData();
  EXPECT_EQ(table->numberOfRows(0), 2U);
  // The divider row, at index 1, also comes out of the data source as a FormInputCell.
  EXPECT_TRUE(std::dynamic_pointer_cast<FormInputCell>(table->cellForRow({0, 1})));
}

TEST(FormInputCollection, ALaterRowOfTheSameNameReplacesTheEarlierEntry) {
  SettingsFixture fixture;
  const auto avatar = picture("https://example.org/a.png");
  struct Case {
    const char* name;
    std::vector<FieldType> types;
    boost::json::object fields;
    bool picture;
  };
  // Traced per case: "picture then text" leaves only the text and no image. "text then picture"
  // moves the entry out of fields into images. "text then divider" keeps "Ann", because a divider
  // is not an entry and does not replace anything.
  const Case cases[] = {
      {"text then text", {FieldType::text("Ann"), FieldType::text("Bo")}, {{"name", "Bo"}}, false},
      {"picture then text",
       {FieldType::image(avatar), FieldType::text("Bo")},
       {{"name", "Bo"}},
       false},
      {"text then picture", {FieldType::text("Ann"), FieldType::image(avatar)}, {}, true},
      {"text then divider",
       {FieldType::text("Ann"), FieldType::divider()},
       {{"name", "Ann"}},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FormInputCollection collection;
    // A separate add call for each type, so the replacement has to work across calls and not only
    // within one batch.
    for (const auto& type : c.types)
      collection.add({FormFieldInput::make("name", "", false, type)});
    const auto attributes = collection.parameters();
    EXPECT_EQ(*attributes.fields, c.fields);
    EXPECT_EQ(attributes.images.contains("name"), c.picture);
  }
}

TEST(FormInputCollection, ExtraInputsComeAfterTheListedOnes) {
  SettingsFixture fixture;
  const auto first = FormFieldInput::make("gender", "Gender", false, FieldType::text("f"));
  const auto extra = FormFieldInput::make("first_name", "First", false, FieldType::text("Ann"));
  FormInputCollection collection;
  collection.add({first});
  // With no extra inputs, allInputs is just the listed inputs.
  EXPECT_EQ(collection.allInputs(), collection.inputs);
  collection.extraInputs = std::vector{extra};
  EXPECT_EQ(collection.allInputs(), (std::vector{first, extra}));
  EXPECT_EQ(collection.listedInputs(), std::vector{first});
  // Extra inputs are never drawn as rows, but both names are still sent, giving two fields.
  EXPECT_EQ(collection.parameters().fields->size(), 2U);
}

TEST(FormInputCollection, OnlyEditableRowsShowThePencil) {
  SettingsFixture fixture;
  FormInputCollection collection;
  collection.add({FormFieldInput::make("email", "E-mail", true, FieldType::text("a@b.c")),
                  FormFieldInput::make("nickname", "Nickname", false, FieldType::text("A"))});
  // The collection acts as its own data source here: row 0 is the first input added and row 1 the
  // second.
  const auto locked = collection.cell({0, 0});
  // The third argument to make is true for the locked e-mail row. That row comes back disabled
  // with no accessory, while the other row gets a pencil image view.
  EXPECT_TRUE(locked->disable());
  EXPECT_FALSE(locked->accessoryView());
  const auto editable = collection.cell({0, 1});
  EXPECT_FALSE(editable->disable());
  const auto pencil = std::dynamic_pointer_cast<ui::ImageView>(editable->accessoryView());
  ASSERT_TRUE(pencil && pencil->image());
  EXPECT_EQ(pencil->image()->name(), "pencil");

  // The security cell leaves an e-mail row disabled and without the pencil, as the collection
  // does.
  auto security = std::make_shared<AMFormInputCell>(ui::TableViewCellStyle::defaultStyle, "s");
  security->configure(FormFieldInput::make("email", "E-mail", true, FieldType::email("a@b.c")));
  EXPECT_TRUE(security->disable());
  EXPECT_FALSE(security->accessoryView());
}

TEST(FormInputCollection, ParametersAreEqualForEqualValuesAndTheSamePictures) {
  SettingsFixture fixture;
  const auto avatar = picture("https://example.org/a.png");
  const auto make = [](model::ProfileImagePtr image, std::string name) {
    FormInputCollection collection;
    collection.add({FormFieldInput::make("profile_image", "", false, FieldType::image(image)),
                    FormFieldInput::make("first_name", "", false, FieldType::text(name)),
                    FormFieldInput::make("agree", "", false, FieldType::boolean(false))});
    return collection.parameters();
  };
  EXPECT_EQ(make(avatar, "Ann"), make(avatar, "Ann"));
  EXPECT_NE(make(avatar, "Ann"), make(avatar, "Bo"));
  // Pictures compare by object, not by address: two ProfileImage objects with the same URL make
  // the parameters differ.
  EXPECT_NE(make(avatar, "Ann"), make(picture("https://example.org/a.png"), "Ann"))
      << "a new picture at the same address is a change";
  EXPECT_EQ(core::ProfileAttributes{}, FormInputCollection().parameters())
      << "no fields and empty fields alike";
}

// ---- kinds a list does not take

TEST(FormRowsDeathTest, AKindTheListDoesNotTakeLeavesTheCellEmpty) {
  struct Case {
    const char* name;
    FieldType type;
    FormInputList list;
    // A piece of text that the one logged error must contain.
    const char* line;
  };
  const Case cases[] = {
      {"e-mail in a profile list", FieldType::email("a@b.c"), FormInputList::profile,
       "Security field types not supported here: email"},
      {"password in a profile list", FieldType::password("x"), FormInputList::profile,
       "Security field types not supported here: password"},
      {"MFA phone in a profile list", FieldType::mfaPhone("1"), FormInputList::profile,
       "MFA field types not supported here: mfaPhone"},
      {"picture in the security list", FieldType::image(nullptr), FormInputList::security,
       "image inputs do not get their own cell: image"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsFixture fixture;
    const auto input = FormFieldInput::make("field", "Field", false, c.type);
#ifdef NDEBUG
    // The first cell builds the main store, which sets the configured log level: capture after it.
    auto cell = FormInputCell::make();
    // Captures only messages at error level or above, for the life of this object.
    test_support::CapturedLog log(HalvoranLogLevel::error);
    EXPECT_FALSE(showFormInput(*cell, *input, c.list));
    EXPECT_FALSE(cell->contentConfiguration());
    // Exactly one error per rejected kind; the cell is left without any content.
    ASSERT_EQ(log.messages().size(), 1U);
    EXPECT_NE(log.messages()[0].find(c.line), std::string::npos);
#else
    auto cell = FormInputCell::make();
    // In debug builds the same call ends the process with a message containing "not supported
    // here".
    EXPECT_DEATH(showFormInput(*cell, *input, c.list), "not supported here");
#endif
  }
}

// Two rejections in one place: an e-mail row asked of the collection, and a picture given to a
// security cell.
TEST(FormRowsDeathTest, AnEmailRowInACollectionAndAPictureInASecurityCellStopDebugBuilds) {
  SettingsFixture fixture;
  FormInputCollection collection;
  collection.add({FormFieldInput::make("email", "E-mail", false, FieldType::email("a@b.c"))});
  auto security = std::make_shared<AMFormInputCell>(ui::TableViewCellStyle::defaultStyle, "s");
  const auto avatar = FormFieldInput::make("profile_image", "", false, FieldType::image(nullptr));
#ifdef NDEBUG
  test_support::CapturedLog log(HalvoranLogLevel::error);
  EXPECT_FALSE(collection.cell({0, 0})->contentConfiguration());
  security->configure(avatar);
  EXPECT_FALSE(security->contentConfiguration());
  // One error from each of the two calls above.
  EXPECT_EQ(log.messages().size(), 2U);
#else
  // Each call runs in its own death-test child, so the first abort does not stop the second check.
  EXPECT_DEATH(collection.cell({0, 0}), "not supported here");
  EXPECT_DEATH(security->configure(avatar), "not supported here");
#endif
}

}  // namespace form_rows_test
}  // namespace form_rows_test
}  // namespace halvoran::settings
