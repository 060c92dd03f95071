/*
 * Builds the family list's add row: a button centred in the content view, with a localized title
 * and accessibility label. A tap is forwarded to the weakly held delegate. `make` runs
 * `setupViews` only after the cell is owned by a shared pointer, because the button's target is
 * built from `sharedView()`.
 */
#include "settings/family/FamilySettingAddDependentCell.h"

#include "platform/texts/AccountTexts.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "uikit/theme/Styles.h"

namespace halvoran::settings {

// `Tag` is private, so only members can make one, and outside code has to go through `make`.
FamilySettingAddDependentCell::FamilySettingAddDependentCell(Tag,
                                                             const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::defaultStyle, reuseIdentifier) {}

std::shared_ptr<FamilySettingAddDependentCell> FamilySettingAddDependentCell::make(
    const std::string& reuseIdentifier) {
  auto cell = std::make_shared<FamilySettingAddDependentCell>(Tag{}, reuseIdentifier);
  cell->setupViews();
  return cell;
}

void FamilySettingAddDependentCell::setupViews() {
  using Strings = texts::FamilyStrings;
  setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  button_->setConfig(uikit::FancyButton::Config::normal);
  button_->setTitle(
      texts::localized(Strings::addAMinorDependentButtonTitle, "ADD A MINOR DEPENDENT"));
  button_->setAccessibilityLabel(texts::localized(
      Strings::addAMinorDependentButtonAccessibilityLabel, "Add a minor dependent."));
  // The target is held weakly, so the button does not keep its own cell alive.
  button_->addTarget(
      std::weak_ptr(std::static_pointer_cast<FamilySettingAddDependentCell>(sharedView())),
      &FamilySettingAddDependentCell::addDependentButtonTapped, ui::touchUpInside);
  const auto content = contentView();
  content->addSubview(button_);
  button_->setTranslatesAutoresizingMaskIntoConstraints(false);
  // The button is centred and kept at least 20 points from each edge, with a minimum width of 250.
  // The content therefore needs at least 250 + 2 × 20 = 290 points of width to meet every
  // constraint.
  ui::LayoutConstraint::activate({
      button_->centerXAnchor().constraintEqualTo(content->centerXAnchor()),
      button_->centerYAnchor().constraintEqualTo(content->centerYAnchor()),
      button_->topAnchor().constraintGreaterThanOrEqualTo(content->topAnchor(), kButtonInset),
      button_->leadingAnchor().constraintGreaterThanOrEqualTo(content->leadingAnchor(),
                                                              kButtonInset),
      button_->trailingAnchor().constraintLessThanOrEqualTo(content->trailingAnchor(),
                                                            -kButtonInset),
      button_->bottomAnchor().constraintLessThanOrEqualTo(content->bottomAnchor(), -kButtonInset),
      button_->widthAnchor().constraintGreaterThanOrEqualToConstant(kMinimumButtonWidth),
  });
}

void FamilySettingAddDependentCell::addDependentButtonTapped() {
  // If the delegate has been released, the tap does nothing.
  if (const auto delegate = delegate_.lock()) delegate->didTapAddDependent();
}

}  // namespace halvoran::settings
