/*
 * Lays out and fills the family list row for one dependent, and formats its sex-and-age line. Each
 * time a row is configured, it looks up two services in the theme's dependency container. The main
 * store decides whether the row can be tapped. A date provider supplies "now" for the age, and the
 * system clock is used when no provider is registered. A reused row has its avatar cleared before
 * the base class resets the rest.
 */
#include "settings/family/FamilySettingCell.h"

#include <optional>

#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "model/helpers/DateHelper.h"
#include "model/helpers/StringHelpers.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "shell/family/FamilyPickerCell.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::settings {
namespace family_setting_cell_detail {

// Patient settings hidden by the organisation make a dependent's row a plain label.
bool rowsOpenProfiles() {
  // `resolve` can come back empty; with no store, rows stay tappable.
  const auto& store = uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
  // A store without a loaded customer gives null, which also leaves rows tappable.
  const auto customer = store ? store->state()->customer.value() : nullptr;
  // Only a known customer whose `isPatientSettingsVisible` is false turns rows into plain labels.
  return !customer || customer->isPatientSettingsVisible;
}

platform::Date familyNow() {
  const auto& clock = uikit::ThemeConfiguration::container().resolve(core::DI::Name::dateProvider);
  // Lets the age follow an injected clock when one is registered.
  return clock ? clock->now() : platform::SystemDateProvider().now();
}

}  // namespace family_setting_cell_detail

std::string familyMemberDetailsText(const model::Dependent& dependent, platform::Date now) {
  // Stays 0 when there is no birth date, or when `completedYears` yields no value.
  std::int64_t age = 0;
  if (dependent.dob) {
    // Counts only completed years: a birth date seven years and one day before `now` gives 7.
    age = model::DateHelper::completedYears(*dependent.dob, now).value_or(0);
  }
  return model::capitalizingFirstLetter(dependent.sex) + " | Age " + std::to_string(age);
}

FamilySettingCell::FamilySettingCell(Tag, const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::defaultStyle, reuseIdentifier),
      nameLabel_(shell::FamilyPickerCell::makeNameLabel()) {}

std::shared_ptr<FamilySettingCell> FamilySettingCell::make(const std::string& reuseIdentifier) {
  auto cell = std::make_shared<FamilySettingCell>(Tag{}, reuseIdentifier);
  cell->setupViews();
  return cell;
}

void FamilySettingCell::setupViews() {
  setIsAccessibilityElement(true);
  setAccessibilityTraits(ui::accessibilityTraitButton);
  avatar_->setBorder(uikit::Styles::color(uikit::Styles::Color::primary), kBorderWidth);
  // Required hugging keeps the name label from stretching wider than its text.
  nameLabel_->setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::horizontal);
  detailsLabel_->setAdjustsFontSizeToFitWidth(false);
  detailsLabel_->setMinimumScaleFactor(kDetailsMinimumScale);
  detailsLabel_->setTextColor(uikit::Styles::color(uikit::Styles::Color::text));
  // Read once at setup: with a 17-point body style the details font is (17 - 2) × 0.9 = 13.5
  // points.
  const ui::CGFloat body = ui::Font::preferredFont(ui::TextStyle::body).pointSize();
  detailsLabel_->setFont(ui::Font::systemFont((body - 2) * kDetailsFontFactor));
  // Priority 750 lets the details label give way vertically to any required constraint.
  detailsLabel_->setContentCompressionResistancePriority(ui::LayoutPriority{750},
                                                         ui::LayoutAxis::vertical);
  const auto content = contentView();
  for (const auto& part :
       {avatar_->sharedView(), nameLabel_->sharedView(), detailsLabel_->sharedView()}) {
    content->addSubview(part);
    part->setTranslatesAutoresizingMaskIntoConstraints(false);
  }
  // The avatar has no bottom constraint. Row height therefore comes from the label column: 15 +
  // name + 4 + details + 15. Both labels run to the content's trailing edge with no inset.
  ui::LayoutConstraint::activate({
      avatar_->widthAnchor().constraintEqualToConstant(kAvatarSide),
      avatar_->heightAnchor().constraintEqualToConstant(kAvatarSide),
      avatar_->leadingAnchor().constraintEqualTo(content->leadingAnchor(), kEdgeInset),
      avatar_->topAnchor().constraintEqualTo(content->topAnchor(), kEdgeInset),
      nameLabel_->topAnchor().constraintEqualTo(content->topAnchor(), kEdgeInset),
      nameLabel_->leadingAnchor().constraintEqualTo(avatar_->trailingAnchor(), kAvatarGap),
      nameLabel_->trailingAnchor().constraintEqualTo(content->trailingAnchor()),
      detailsLabel_->topAnchor().constraintEqualTo(nameLabel_->bottomAnchor(), kDetailsGap),
      detailsLabel_->leadingAnchor().constraintEqualTo(avatar_->trailingAnchor(), kAvatarGap),
      detailsLabel_->trailingAnchor().constraintEqualTo(content->trailingAnchor()),
      detailsLabel_->bottomAnchor().constraintEqualTo(content->bottomAnchor(), -kEdgeInset),
  });
}

void FamilySettingCell::configure(const model::Dependent& dependent) {
  // Rechecked on every configure, so a change to the customer record takes effect as rows are
  // refilled.
  const bool opens = family_setting_cell_detail::rowsOpenProfiles();
  setAccessoryType(opens ? ui::TableViewCellAccessoryType::disclosureIndicator
                         : ui::TableViewCellAccessoryType::none);
  // Without interaction the row shows no disclosure arrow and ignores taps.
  setUserInteractionEnabled(opens);
  avatar_->configure(dependent.profileImageUrl, dependent.initials);
  nameLabel_->setText(dependent.name);
  nameLabel_->setAccessibilityLabel(dependent.name);
  // The age is fixed when the row is configured and is not updated while the row stays on screen.
  const auto details = familyMemberDetailsText(dependent, family_setting_cell_detail::familyNow());
  detailsLabel_->setText(details);
  detailsLabel_->setAccessibilityLabel(details);
  setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
}

// A reused row shows no picture of the dependent it showed before, and no initials until
// configured.
void FamilySettingCell::prepareForReuse() {
  // Cleared before the base reset, so a reused row never briefly shows the previous dependent's
  // picture.
  avatar_->clearForReuse();
  TableViewCell::prepareForReuse();
}

}  // namespace halvoran::settings
