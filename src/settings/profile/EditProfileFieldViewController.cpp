/*
 * Shows one editor for a single profile row and, on Save, writes the edited value back into that
 * shared row. The editor is a text view, a wheel, a date wheel or a multi-select table, chosen by
 * the row's field kind. make() styles every control up front. viewDidLoad then places a
 * fixed-height label under the safe area and pins only the chosen editor below it. On Save,
 * editedValue() turns the editor's state into a new FieldType of the same kind. The row is then
 * updated, the delegate is told and the editor closes. Analytics events fire when a display name
 * or pronouns change while the editor disappears, and when a gender identity or ethnicity option
 * is newly ticked.
 */
#include "settings/profile/EditProfileFieldViewController.h"

#include <algorithm>
#include <array>

#include "core/analytics/SegmentPayload.h"
#include "core/analytics/ServiceAnalyticsSender.h"
#include "core/store/Cases.h"
#include "model/helpers/StringHelpers.h"
#include "platform/texts/SharedTexts.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/ReadyToSend.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::settings {
namespace {

using namespace field_type;

// Points taken off the body text size for both the editor and the label.
constexpr ui::CGFloat kEditorTextSizeDrop = 2;
constexpr ui::EdgeInsets kHeaderInsets{16, 16, 4, 16};
constexpr ui::CGFloat kEstimatedRowHeight = 100;
// Every event from this screen uses this name; only its click type varies.
constexpr std::string_view kEventName = "product_patient_settings_click";
// Free-text medical rows take text of any length.
constexpr std::array<std::string_view, 4> kUnlimitedFields{"primary_care_physician", "history",
                                                           "medications", "allergies"};

ui::CGFloat editorTextSize() {
  return ui::Font::preferredFont(ui::TextStyle::body).pointSize() - kEditorTextSizeDrop;
}

ui::Color themeColor(uikit::Styles::Color which) {
  return uikit::Styles::color(which);
}

// Only these two rows record their opening text, so that a change can be detected when the editor
// disappears.
bool keepsInitialValue(const std::string& name) {
  return name == "display_first_name" || name == "pronouns";
}

// Gives no value when the row is not one of the tracked rows, or when its value is missing or is
// not a string.
std::optional<std::string> initialText(const FormFieldInput& field) {
  if (!keepsInitialValue(field.name())) return std::nullopt;
  const auto value = field.value();
  if (const auto* text = value ? std::get_if<std::string>(&*value) : nullptr) return *text;
  return std::nullopt;
}

// Event for a text change, used when the editor disappears.
std::optional<std::string> changeEvent(const std::string& name) {
  if (name == "display_first_name") return "settings_change_display_name";
  if (name == "pronouns") return "settings_change_pronouns";
  return std::nullopt;
}

// Event for ticking a new option in the multi-select list.
std::optional<std::string> tickEvent(const std::string& name) {
  if (name == "gender_identity") return "settings_change_gender_identity";
  if (name == "race_or_ethnicity") return "settings_change_race_or_ethnicity";
  return std::nullopt;
}

}  // namespace

EditProfileFieldViewController::EditProfileFieldViewController(
    Tag, FormFieldInputPtr field, std::shared_ptr<core::AnalyticsSender> analytics)
    : field_(std::move(field)),
      analytics_(std::move(analytics)),
      initialValue_(initialText(*field_)) {
  header_->setText(field_->displayName());
}

std::shared_ptr<EditProfileFieldViewController> EditProfileFieldViewController::make(
    FormFieldInputPtr field, std::shared_ptr<core::AnalyticsSender> analytics) {
  // A null sender is replaced by one built on the theme container, so analytics_ is never null
  // after make().
  if (!analytics) {
    analytics =
        std::make_shared<core::ServiceAnalyticsSender>(uikit::ThemeConfiguration::container());
  }
  auto editor = std::make_shared<EditProfileFieldViewController>(Tag{}, std::move(field),
                                                                 std::move(analytics));
  // Styles the controls before the view loads; viewDidLoad later adds only the editor the row's
  // kind needs.
  editor->setUpViews();
  return editor;
}

std::shared_ptr<EditProfileFieldViewController> EditProfileFieldViewController::self() {
  return std::static_pointer_cast<EditProfileFieldViewController>(shared_from_this());
}

void EditProfileFieldViewController::setUpViews() {
  textView_->setFont(ui::Font::systemFont(editorTextSize()));
  textView_->setTextColor(themeColor(uikit::Styles::Color::text));
  textView_->setBackgroundColor(themeColor(uikit::Styles::Color::background));
  picker_->setBackgroundColor(themeColor(uikit::Styles::Color::background));
  datePicker_->setBackgroundColor(themeColor(uikit::Styles::Color::background));
  datePicker_->setDatePickerMode(ui::DatePickerMode::date);
  datePicker_->setPreferredDatePickerStyle(ui::DatePickerStyle::wheels);
  datePicker_->setTextColor(themeColor(uikit::Styles::Color::text));
  // Multiple selection lets every ticked option count toward the saved value.
  tableView_->setAllowsMultipleSelection(true);
  // An empty footer stops the table from drawing separators under the last option.
  tableView_->setTableFooterView(std::make_shared<ui::View>());
  tableView_->setRowHeight(ui::TableView::automaticDimension);
  tableView_->setEstimatedRowHeight(kEstimatedRowHeight);
  header_->setInsets(kHeaderInsets);
  header_->setFont(ui::Font::systemFont(editorTextSize(), ui::FontWeight::semibold));
  header_->setTextColor(themeColor(uikit::Styles::Color::text));
  header_->setBackgroundColor(themeColor(uikit::Styles::Color::backgroundDark));
}

void EditProfileFieldViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  view()->setBackgroundColor(themeColor(uikit::Styles::Color::background));
  // The header must be in place first, because place() pins each editor to the header's bottom.
  setUpHeader();
  setUpEditor();
}

void EditProfileFieldViewController::setUpHeader() {
  const auto& root = view();
  root->addSubview(header_);
  header_->setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      header_->topAnchor().constraintEqualTo(root->safeAreaLayoutGuide()->topAnchor()),
      header_->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      header_->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      header_->heightAnchor().constraintEqualToConstant(kHeaderHeight),
  });
}

void EditProfileFieldViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // Only the text kinds put the text view on screen.
  if (textView_->superview()) textView_->becomeFirstResponder();
}

void EditProfileFieldViewController::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  // Only rows with a recorded opening text are checked. A Cancel leaves the row's value equal to
  // that text, so no event is sent.
  if (!initialValue_) return;
  const auto value = field_->value();
  const auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
  if (!text || *text == *initialValue_) return;
  if (const auto event = changeEvent(field_->name())) trackSettingsChange(*event);
}

void EditProfileFieldViewController::setUpEditor() {
  // The Save and Cancel items are added for every kind, including the kinds that get no editor.
  setUpNavigationItems();
  std::visit(
      core::Overloaded{
          [this](const Date& c) { setUpDatePicker(c.date); },
          [this](const Numeric& c) { setUpTextView(c.text, ui::KeyboardType::numberPad); },
          [this](const Phone& c) { setUpTextView(c.text, ui::KeyboardType::phonePad); },
          [this](const Text& c) { setUpTextView(c.text, ui::KeyboardType::defaultType); },
          [this](const TextArea& c) { setUpTextView(c.text, ui::KeyboardType::defaultType); },
          [this](const Picker& c) {
            // Finds the row of the current choice; for example, the options {"A","B","C"} with "B"
            // selected give row 1. A choice that is not among the options leaves the wheel
            // unselected.
            const auto match = std::find(c.options.begin(), c.options.end(), c.selected);
            const auto row = match == c.options.end()
                                 ? std::nullopt
                                 : std::optional(std::size_t(match - c.options.begin()));
            setUpPicker(c.options, row);
          },
          [this](const Bool& c) {
            // "Yes" is row 0 and "No" is row 1; editedValue reads the answer back by that row.
            setUpPicker({texts::localized(texts::BoolStrings::yesTitle, "Yes"),
                         texts::localized(texts::BoolStrings::noTitle, "No")},
                        c.value ? 0 : 1);
          },
          [this](const MultiSelect& c) { setUpOptionList(c.options, c.selected); },
          core::ignoring<Image, MfaPhone, Email, Password, Divider>(),
      },
      static_cast<const Cases&>(field_->fieldType()));
}

void EditProfileFieldViewController::setUpNavigationItems() {
  const auto& item = navigationItem();
  item->setTitle(field_->displayName());
  uikit::addLeftCancelButton(self());
  auto save = std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::save);
  // The weak target keeps the button from holding the editor alive.
  save->setAction(std::weak_ptr(self()), &EditProfileFieldViewController::saveFieldValues);
  item->setRightBarButton(save, false);
}

void EditProfileFieldViewController::setUpTextView(const std::string& text,
                                                   ui::KeyboardType keyboard) {
  textView_->setText(text);
  textView_->setDelegate(std::weak_ptr<ui::TextViewDelegate>(self()));
  textView_->inputTraits().keyboardType = keyboard;
  // Text editors get a 12-point inset on the sides and bottom, while the wheels fill the full
  // width.
  place(textView_, kEditorInset);
}

void EditProfileFieldViewController::setUpPicker(std::vector<std::string> options,
                                                 std::optional<std::size_t> selected) {
  // Replaces the single empty option set at construction; it must be set before the reload so the
  // wheel counts the new rows.
  pickerOptions_ = std::move(options);
  picker_->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(self()));
  picker_->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(self()));
  picker_->reloadAllComponents();
  if (selected) picker_->selectRow(*selected, 0, uikit::transitionsAnimate());
  place(picker_, 0);
}

void EditProfileFieldViewController::setUpDatePicker(std::optional<platform::Date> date) {
  // With no date, the wheel keeps its own starting date.
  if (date) datePicker_->setDate(*date);
  // Shows and returns the date in UTC, so the day does not shift with the device's time zone.
  datePicker_->setTimeZone("UTC");
  place(datePicker_, 0);
}

void EditProfileFieldViewController::setUpOptionList(std::vector<std::string> options,
                                                     std::vector<std::string> selected) {
  tableView_->setDelegate(self());
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
  // The items must be set before reloadData, which reads their count and cells.
  tableViewItems_ = std::move(options);
  selectedItems_ = std::move(selected);
  tableView_->reloadData();
  // The rows ticked at opening are selected now, not only once their cells are shown, so that a
  // Save keeps them whatever the table has displayed.
  for (std::size_t row = 0; row < tableViewItems_.size(); ++row) {
    if (wasTicked(tableViewItems_[row])) tableView_->selectRow(ui::IndexPath{0, row}, false);
  }
  place(tableView_, kEditorInset);
}

void EditProfileFieldViewController::place(const std::shared_ptr<ui::View>& editor,
                                           ui::CGFloat inset) {
  // Pins the editor below the header and to the view's sides and bottom, using the same inset on
  // each edge.
  const auto& root = view();
  root->addSubview(editor);
  editor->setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      editor->topAnchor().constraintEqualTo(header_->bottomAnchor()),
      editor->leadingAnchor().constraintEqualTo(root->leadingAnchor(), inset),
      editor->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -inset),
      editor->bottomAnchor().constraintEqualTo(root->bottomAnchor(), -inset),
  });
}

// The row takes what the editor shows once its editing has ended; no value is refused.
void EditProfileFieldViewController::saveFieldValues() {
  uikit::readyToSend(*this);
  // With no new value, the row stays unchanged, but the delegate is still told and the editor
  // still closes.
  if (auto value = editedValue()) field_->setFieldType(std::move(*value));
  // The row is updated before the delegate is told, so the delegate reads the new value.
  if (const auto d = delegate()) d->didUpdateField();
  dismiss(uikit::transitionsAnimate());
}

std::optional<FieldType> EditProfileFieldViewController::editedValue() const {
  using Result = std::optional<FieldType>;
  // Read once for all the text kinds; the wheel kinds ignore it.
  const auto& text = textView_->text();
  return std::visit(
      core::Overloaded{
          [this](const Date&) -> Result { return FieldType::date(datePicker_->date()); },
          [&text](const Numeric&) -> Result { return FieldType::numeric(text); },
          [&text](const Phone&) -> Result { return FieldType::phone(text); },
          [&text](const Text&) -> Result { return FieldType::text(text); },
          [&text](const TextArea&) -> Result { return FieldType::textArea(text); },
          [this](const Picker&) -> Result {
            // Without options there is nothing to choose: the row keeps its value.
            if (auto option = pickedOption()) return FieldType::picker(pickerOptions_, *option);
            return std::nullopt;
          },
          // By row, not by the option's wording, which may be translated.
          [this](const Bool&) -> Result {
            // Row 0 saves true; any other row, including no selection, saves false.
            return FieldType::boolean(picker_->selectedRow(0) == 0);
          },
          [this](const MultiSelect&) -> Result {
            // Saves the options selected in the table at Save time, not the options ticked when
            // the editor opened.
            return FieldType::multiSelect(tableViewItems_, tickedOptions());
          },
          [](const Divider&) -> Result { return std::nullopt; },
          [this](const Image&) -> Result {
            reportUnsupportedKind("image field types not supported here", field_->fieldType(),
                                  "saveFieldValues");
            return std::nullopt;
          },
          [this](const MfaPhone&) -> Result {
            reportUnsupportedKind("MFA field types not supported here", field_->fieldType(),
                                  "saveFieldValues");
            return std::nullopt;
          },
          core::onCases<Email, Password>([this]() -> Result {
            reportUnsupportedKind("Security field types not supported here", field_->fieldType(),
                                  "saveFieldValues");
            return std::nullopt;
          }),
      },
      static_cast<const Cases&>(field_->fieldType()));
}

std::optional<std::string> EditProfileFieldViewController::pickedOption() const {
  // The selected row can be negative when nothing is selected, so it is checked against both ends.
  const int row = picker_->selectedRow(0);
  if (row < 0 || std::size_t(row) >= pickerOptions_.size()) return std::nullopt;
  return pickerOptions_[std::size_t(row)];
}

std::vector<std::string> EditProfileFieldViewController::tickedOptions() const {
  std::vector<std::string> ticked;
  // Follows the order in which the table reports the selected rows, dropping any path beyond the
  // options.
  for (const auto& indexPath : tableView_->indexPathsForSelectedRows()) {
    if (indexPath.row < tableViewItems_.size()) ticked.push_back(tableViewItems_[indexPath.row]);
  }
  return ticked;
}

bool EditProfileFieldViewController::wasTicked(const std::string& option) const {
  return std::find(selectedItems_.begin(), selectedItems_.end(), option) != selectedItems_.end();
}

void EditProfileFieldViewController::trackSettingsChange(const std::string& clickType) const {
  core::SegmentPayload payload{std::string(kEventName), core::SegmentPayload::Metadata{}};
  payload.metadata->clickType = clickType;
  core::sendSegmentEvent(payload, *analytics_);
}

std::size_t EditProfileFieldViewController::numberOfComponents(ui::PickerView& picker) {
  (void)picker;
  // One column; the row count is the number of options.
  return 1;
}

std::size_t EditProfileFieldViewController::numberOfRowsInComponent(ui::PickerView& picker,
                                                                    std::size_t component) {
  (void)picker, (void)component;
  return pickerOptions_.size();
}

std::optional<ui::AttributedString> EditProfileFieldViewController::attributedTitleForRow(
    ui::PickerView& picker, std::size_t row, std::size_t component) {
  (void)picker, (void)component;
  // Returns no title for rows beyond the options.
  if (row >= pickerOptions_.size()) return std::nullopt;
  ui::TextAttributes attributes;
  attributes.foregroundColor = themeColor(uikit::Styles::Color::text);
  return ui::AttributedString(pickerOptions_[row], std::move(attributes));
}

bool EditProfileFieldViewController::shouldChangeTextIn(ui::TextView& view, ui::Range16 range,
                                                        const std::string& replacement) {
  // Deletions are always allowed, even when the text is already longer than the limit.
  if (replacement.empty()) return true;
  const auto& name = field_->name();
  if (std::find(kUnlimitedFields.begin(), kUnlimitedFields.end(), name) != kUnlimitedFields.end())
    return true;
  const auto& text = view.text();
  // Converts the UTF-16 range from the text view into a range over the stored string; a range that
  // cannot be converted refuses the edit.
  const auto replaced = model::rangeFromNSRange(text, range.location, range.length);
  if (!replaced) return false;
  const auto result = text.substr(0, replaced->begin) + replacement + text.substr(replaced->end);
  // Counts user-perceived characters in the text as it would be after the edit. For example, 20
  // characters with 2 of them replaced by 4 gives 22, which is allowed; replacing 1 instead gives
  // 23, which is refused.
  return model::characterCount(result) <= kMaxCharacters;
}

std::size_t EditProfileFieldViewController::numberOfRowsInSection(ui::TableView& tableView,
                                                                  std::size_t section) {
  (void)tableView, (void)section;
  return tableViewItems_.size();
}

std::shared_ptr<ui::TableViewCell> EditProfileFieldViewController::cellForRowAt(
    ui::TableView& tableView, ui::IndexPath indexPath) {
  // A new cell is built for each call; the check mark shows selection instead of a highlight.
  auto cell = std::make_shared<ui::TableViewCell>();
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  // Rows beyond the options get an empty cell.
  if (indexPath.row >= tableViewItems_.size()) return cell;
  const auto& option = tableViewItems_[indexPath.row];
  auto content = cell->defaultContentConfiguration();
  content.text = option;
  cell->setContentConfiguration(std::move(content));
  if (wasTicked(option)) {
    cell->setAccessoryType(ui::TableViewCellAccessoryType::checkmark);
    tableView.selectRow(indexPath, false, ui::TableViewScrollPosition::none);
  }
  return cell;
}

void EditProfileFieldViewController::didSelectRowAt(ui::TableView& tableView,
                                                    ui::IndexPath indexPath) {
  const auto cell = tableView.cellForRow(indexPath);
  // A row whose cell is not on screen, or a path beyond the options, is ignored.
  if (!cell || indexPath.row >= tableViewItems_.size()) return;
  cell->setAccessoryType(ui::TableViewCellAccessoryType::checkmark);
  tableView.selectRow(indexPath, true, ui::TableViewScrollPosition::none);
  // Options ticked at opening are not reported again; other rows have no tick event and stay
  // silent.
  if (wasTicked(tableViewItems_[indexPath.row])) return;
  if (const auto event = tickEvent(field_->name())) trackSettingsChange(*event);
}

void EditProfileFieldViewController::didDeselectRowAt(ui::TableView& tableView,
                                                      ui::IndexPath indexPath) {
  const auto cell = tableView.cellForRow(indexPath);
  // Deselection is handled only while the row's cell is on screen.
  if (!cell) return;
  cell->setAccessoryType(ui::TableViewCellAccessoryType::none);
  tableView.deselectRow(indexPath, true);
}

}  // namespace halvoran::settings
