/*
 * Turns one FormFieldInput into the content of a table cell. secondaryText decides, from the row's
 * kind and the list it is drawn in, either the value text or the reason the row is refused.
 * showFormInput then either logs the refusal and leaves the cell alone, or fills a fresh content
 * configuration with a bold label, a regular value and the icon, styling a divider as a heading.
 * FormInputCell is built new for each profile row by FormInputCollection. AMFormInputCell is
 * reused and keeps its row. Both cell types show or hide the pencil from the row's lock.
 */
#include "settings/rows/FormInputCells.h"

#include "core/store/Cases.h"
#include "model/helpers/DateHelper.h"
#include "model/helpers/StringHelpers.h"
#include "platform/texts/SharedTexts.h"
#include "uikit/theme/Styles.h"
#include "uikit/views/PencilAccessory.h"

namespace halvoran::settings {
namespace {

constexpr ui::CGFloat kRowTextSizeDrop = 2;
constexpr std::string_view kSecurityKinds = "Security field types not supported here";
constexpr std::string_view kMfaKinds = "MFA field types not supported here";
constexpr std::string_view kImageKinds = "image inputs do not get their own cell";

using namespace field_type;

// The secondary text of a row, or the reason its kind has no place in the list.
struct Secondary {
  // Only one of the two fields is set: shown() fills `text`, refused() fills `unsupported`.
  std::optional<std::string> text;
  std::optional<std::string_view> unsupported;
};

Secondary shown(std::optional<std::string> text) {
  return {std::move(text), std::nullopt};
}

Secondary refused(std::string_view reason) {
  return {std::nullopt, reason};
}

// Puts ", " between items, so {"Asian", "White"} gives "Asian, White". An empty selection gives an
// empty string, and the row still shows its label.
std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const auto& text : texts) out += (out.empty() ? "" : ", ") + text;
  return out;
}

// E-mail and password rows belong to the security list only.
Secondary securityText(const std::string& text, bool security) {
  if (!security) return refused(kSecurityKinds);
  return shown(text);
}

// The profile list refuses image, mfaPhone, email and password rows. The security list refuses
// only image rows. A divider has no secondary text, and a date row without a date shows an empty
// string.
Secondary secondaryText(const FieldType& type, FormInputList list) {
  const bool security = list == FormInputList::security;
  return std::visit(
      core::Overloaded{
          [](const Date& c) { return shown(formInputDisplayDate(c.date).value_or("")); },
          [](const Image&) { return refused(kImageKinds); },
          [](const Picker& c) { return shown(model::capitalized(c.selected)); },
          [](const Bool& c) { return shown(c.value ? formInputYesText() : formInputNoText()); },
          [](const MultiSelect& c) { return shown(joined(c.selected)); },
          [security](const MfaPhone& c) {
            return security ? shown(model::formatAsFullPhoneNumber(c.text)) : refused(kMfaKinds);
          },
          [security](const Email& c) { return securityText(c.text, security); },
          [security](const Password& c) { return securityText(c.text, security); },
          [](const Divider&) { return shown(std::nullopt); },
          [](const auto& c) { return shown(c.text); },
      },
      static_cast<const Cases&>(type));
}

// The row font follows the preferred body size, two points smaller. A 17-point body gives 15-point
// rows, and rows grow with larger text settings.
ui::CGFloat rowTextSize() {
  return ui::Font::preferredFont(ui::TextStyle::body).pointSize() - kRowTextSizeDrop;
}

// This runs after showFormInput has set its defaults, so the semibold font replaces the bold
// label. The header trait lets assistive technologies announce the divider as a heading.
void applyHeadingStyle(ui::TableViewCell& cell, ui::ListContentConfiguration& content) {
  content.textProperties.font = ui::Font::systemFont(rowTextSize(), ui::FontWeight::semibold);
  cell.setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::backgroundDark));
  cell.setSeparatorInset({});
  cell.setAccessibilityTraits(ui::accessibilityTraitHeader);
}

}  // namespace

std::optional<std::string> formInputDisplayDate(std::optional<platform::Date> date) {
  return model::DateHelper::shortDateString(date);
}

const std::string& formInputYesText() {
  return texts::yesTitle();
}

const std::string& formInputNoText() {
  return texts::noTitle();
}

bool showFormInput(ui::TableViewCell& cell, const FormFieldInput& input, FormInputList list) {
  const auto& type = input.fieldType();
  auto secondary = secondaryText(type, list);
  // The refusal is checked before anything touches the cell, so a refused row leaves whatever
  // content the cell already had.
  if (secondary.unsupported) {
    reportUnsupportedKind(*secondary.unsupported, type, "showFormInput");
    return false;
  }
  const auto text = uikit::Styles::color(uikit::Styles::Color::text);
  auto content = cell.defaultContentConfiguration();
  content.textProperties = {ui::Font::boldSystemFont(rowTextSize()), text};
  content.secondaryTextProperties = {ui::Font::systemFont(rowTextSize()), text};
  // Puts the value under the label whatever the cell's style would otherwise do.
  content.prefersSideBySideTextAndSecondaryText = false;
  content.text = input.displayName();
  content.image = input.icon();
  content.secondaryText = std::move(secondary.text);
  if (std::holds_alternative<Divider>(type)) applyHeadingStyle(cell, content);
  cell.setContentConfiguration(std::move(content));
  return true;
}

FormInputCell::FormInputCell(Tag)
    : TableViewCell(ui::TableViewCellStyle::value1, std::string(kReuseIdentifier)) {}

std::shared_ptr<FormInputCell> FormInputCell::make() {
  auto cell = std::make_shared<FormInputCell>(Tag{});
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  cell->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  return cell;
}

// Stores the flag first, so disable() always matches the pencil state just applied.
void FormInputCell::setDisable(bool disable) {
  disable_ = disable;
  uikit::applyPencilAccessory(*this, disable);
}

AMFormInputCell::AMFormInputCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)) {
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
}

void AMFormInputCell::setDisable(bool disable) {
  disable_ = disable;
  uikit::applyPencilAccessory(*this, disable);
}

// The row pointer is stored even when it is null. A null row then returns early and keeps the
// accessory and content from the cell's earlier use. Rows are drawn against the security list, so
// email, password and MFA rows show here. The result of showFormInput is not checked.
void AMFormInputCell::configure(const std::shared_ptr<FormFieldInput>& input) {
  fieldInput_ = input;
  if (!input) return;
  setDisable(input->disabled());
  showFormInput(*this, *input, FormInputList::security);
}

}  // namespace halvoran::settings
