/*
 * Fills a family-picker row from one family member: the avatar, the name, the red dot's size and a
 * spoken label that mentions the dot when it is shown. cell() applies this only when the dequeued
 * cell really is a FamilyPickerCell.
 */
#include "shell/family/FamilyPickerPresenter.h"

#include "platform/foundation/ResourceBundle.h"
#include "platform/texts/AccountTexts.h"
#include "platform/texts/TextFormat.h"
#include "shell/family/FamilyPickerCell.h"

namespace halvoran::shell {

void FamilyPickerPresenter::configure(FamilyPickerCell& cell, const model::FamilyPatient& item) {
  if (!platform::ResourceBundle::sdk()) return;
  cell.setAccessoryType(ui::TableViewCellAccessoryType::none);
  cell.avatar()->configure(item.profileImageUrl, item.initials);
  cell.nameLabel()->setText(item.name);
  // The dot is 10 points when flagged and 0 otherwise, so every configure resets what a reused row
  // showed.
  cell.setRedDotSide(item.showRedDot ? FamilyPickerCell::kDotSide : 0);
  cell.setIsAccessibilityElement(true);
  cell.setAccessibilityTraits(ui::accessibilityTraitButton);
  // The name goes in only as a value, so one holding "%@" reads as written.
  const auto name = cell.nameLabel()->text().value_or("");
  cell.setAccessibilityLabel(
      item.showRedDot
          ? texts::localizedFormat(texts::FamilyStrings::familyPickerRedDotAccessibilityLabelTitle,
                                   "Profile image, %@, red dot shown.", {name})
          : texts::localizedFormat(texts::FamilyStrings::familyPickerAccessibilityLabelTitle,
                                   "Profile image, %@.", {name}));
}

std::shared_ptr<ui::TableViewCell> FamilyPickerPresenter::cell(
    const model::FamilyPatient& item, const uikit::TableViewProperties& properties) const {
  // Any other kind of cell, or none, is returned untouched.
  if (const auto row = std::dynamic_pointer_cast<FamilyPickerCell>(properties.dequeuedCell)) {
    configure(*row, item);
  }
  return properties.dequeuedCell;
}

}  // namespace halvoran::shell
