/*
 * Builds the header card shown above the profile table: the picture next to a column with a "Basic
 * Information" title, the first name, a thin line and the last name. make creates the avatar and
 * its tap gesture, which is forwarded to the delegate. setUpView builds the rows only once both
 * name fields are set, and keeps each row's configuration. When traits change, the layout switches
 * between side by side and a centred vertical stack, and the rows are rebuilt from the fields so
 * they show current values and fonts.
 */
#include "settings/profile/UserProfileHeader.h"

#include <string>
#include <utility>

#include "platform/texts/AccountTexts.h"
#include "platform/ui/gesture/GestureRecognizer.h"
#include "uikit/helpers/TextSize.h"
#include "uikit/theme/Styles.h"

namespace halvoran::settings {
namespace user_profile_header_detail {

ui::CGFloat headerTextSize() {
  // The size stays two points under the body text style, so it follows the user's text size. For
  // example, a 17-point body gives 15.
  return ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2;
}

ui::Color textColor() {
  return uikit::Styles::color(uikit::Styles::Color::text);
}

}  // namespace user_profile_header_detail

// The header starts with an empty frame; its size comes from the constraints set up in setUpView
// and applyLayout.
UserProfileHeader::UserProfileHeader(Tag) : ui::View(ui::Rect{}) {}

std::shared_ptr<UserProfileHeader> UserProfileHeader::make() {
  auto header = std::make_shared<UserProfileHeader>(Tag{});
  // The tap target is the header held weakly, which needs the shared pointer, so the gesture is
  // wired here rather than in the constructor.
  header->avatar_ = header->makeAvatar();
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(std::weak_ptr(header), &UserProfileHeader::avatarTapped);
  header->avatar_->addGestureRecognizer(tap);
  return header;
}

std::shared_ptr<UserProfileHeader> UserProfileHeader::self() {
  return std::static_pointer_cast<UserProfileHeader>(sharedView());
}

std::shared_ptr<uikit::AvatarView> UserProfileHeader::makeAvatar() {
  auto avatar = uikit::AvatarView::make();
  avatar->setBorder(uikit::Styles::color(uikit::Styles::Color::primary), kRingWidth);
  avatar->setFontSize(kAvatarFontSize);
  // The edit label stays visible, marking the picture as something that can be changed.
  avatar->editLabel()->setHidden(false);
  avatar->setNeedsLayout();
  avatar->setAccessibilityTraits(ui::accessibilityTraitButton);
  avatar->setAccessibilityHint(texts::localized(texts::ProfileStrings::avatarAccessibilityHint,
                                                "Activate to select a new profile image"));
  return avatar;
}

bool UserProfileHeader::accessibilitySize() const {
  return uikit::isAccessibilityCategory(*this);
}

void UserProfileHeader::setUpView() {
  // Without both name fields nothing is built, and updateForContentSize later finds no rows and
  // returns.
  if (!firstNameField_ || !lastNameField_) return;
  backgroundView_->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  addSubview(backgroundView_);
  addSubview(stackView_);
  stackView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  stackView_->setDistribution(ui::StackDistribution::fill);
  stackView_->addArrangedSubview(avatar_);
  avatar_->setTranslatesAutoresizingMaskIntoConstraints(false);
  // The avatar keeps a fixed square side in both layouts.
  ui::LayoutConstraint::activate({avatar_->widthAnchor().constraintEqualToConstant(kAvatarSide),
                                  avatar_->heightAnchor().constraintEqualToConstant(kAvatarSide)});
  contentStackView_->setAxis(ui::LayoutAxis::vertical);
  contentStackView_->setAlignment(ui::StackAlignment::fill);
  contentStackView_->setDistribution(ui::StackDistribution::fill);
  stackView_->addArrangedSubview(contentStackView_);
  // These pin the content column to the stack's edges. applyLayout decides whether they are
  // active, so it must run after both exist.
  contentLeadingConstraint_ =
      contentStackView_->leadingAnchor().constraintEqualTo(stackView_->leadingAnchor());
  contentTrailingConstraint_ =
      contentStackView_->trailingAnchor().constraintEqualTo(stackView_->trailingAnchor());
  applyLayout();

  // Each configuration is kept so applyRows can rebuild it later. The rows appear in the order
  // added: title, first name, line, last name.
  headerConfig_ = headerConfiguration();
  headerContentView_ = addRow(*headerConfig_);
  firstNameConfig_ = nameConfiguration(*firstNameField_);
  firstContentView_ = addRow(*firstNameConfig_);
  line_->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::coal_05));
  line_->setTranslatesAutoresizingMaskIntoConstraints(false);
  // The separator line's only size rule is its fixed height; the stack gives it its width.
  line_->heightAnchor().constraintEqualToConstant(kLineHeight)->setActive(true);
  contentStackView_->addArrangedSubview(line_);
  lastNameConfig_ = nameConfiguration(*lastNameField_);
  lastContentView_ = addRow(*lastNameConfig_);

  // The card starts just under "Basic Information" and closes just under the last name.
  backgroundView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      backgroundView_->leadingAnchor().constraintEqualTo(leadingAnchor()),
      backgroundView_->trailingAnchor().constraintEqualTo(trailingAnchor()),
      backgroundView_->topAnchor().constraintEqualTo(headerContentView_->bottomAnchor(), kCardGap),
      backgroundView_->bottomAnchor().constraintEqualTo(lastContentView_->bottomAnchor(), kCardGap),
  });
}

std::shared_ptr<ui::ListContentView> UserProfileHeader::addRow(
    const ui::ListContentConfiguration& configuration) {
  auto row = ui::ListContentView::make(configuration);
  // Required vertical compression resistance keeps the text rows from being squeezed when the
  // stack is short.
  row->setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                               ui::LayoutAxis::vertical);
  contentStackView_->addArrangedSubview(row);
  return row;
}

// Axis, alignment and side insets of the current text size; the content column spans the stack
// only under accessibility sizes.
void UserProfileHeader::applyLayout() {
  const bool large = accessibilitySize();
  stackView_->setAxis(large ? ui::LayoutAxis::vertical : ui::LayoutAxis::horizontal);
  stackView_->setAlignment(large ? ui::StackAlignment::center : ui::stackAlignmentTop);
  // The old edge constraints are deactivated before new ones are made, so repeated text-size
  // changes never leave two conflicting sets. On the first call the set is empty.
  ui::LayoutConstraint::deactivate(stackEdges_);
  // Accessibility sizes drop the side insets so the centred column can use the full width.
  const ui::CGFloat side = large ? 0 : kSideInset;
  stackEdges_ = {
      stackView_->topAnchor().constraintEqualTo(topAnchor(), kVerticalInset),
      stackView_->bottomAnchor().constraintEqualTo(bottomAnchor(), -kVerticalInset),
      stackView_->leadingAnchor().constraintEqualTo(leadingAnchor(), side),
      stackView_->trailingAnchor().constraintEqualTo(trailingAnchor(), -side),
  };
  ui::LayoutConstraint::activate(stackEdges_);
  // For example, at an accessibility size both pins turn on and the column spans the stack; at a
  // regular size they are off and the column sits beside the picture.
  contentLeadingConstraint_->setActive(large);
  contentTrailingConstraint_->setActive(large);
}

ui::ListContentConfiguration UserProfileHeader::headerConfiguration() {
  auto configuration = ui::ListContentConfiguration::plainHeader();
  configuration.textProperties.font =
      ui::Font::boldSystemFont(user_profile_header_detail::headerTextSize());
  configuration.textProperties.color = user_profile_header_detail::textColor();
  configuration.text =
      texts::localized(texts::ProfileStrings::headerLabelTitle, "Basic Information");
  return configuration;
}

// The label in bold over the value, when the value is text, and the field's icon.
ui::ListContentConfiguration UserProfileHeader::nameConfiguration(const FormFieldInput& field) {
  auto configuration = ui::ListContentConfiguration::cell();
  const ui::CGFloat size = user_profile_header_detail::headerTextSize();
  configuration.text = field.displayName();
  configuration.textProperties = {ui::Font::boldSystemFont(size),
                                  user_profile_header_detail::textColor()};
  const auto value = field.value();
  // A value that is missing or not a string leaves the secondary text empty, so only the label
  // shows.
  const auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
  configuration.secondaryText = text ? std::optional<std::string>(*text) : std::nullopt;
  configuration.secondaryTextProperties = {ui::Font::systemFont(size),
                                           user_profile_header_detail::textColor()};
  // The label and the value are stacked rather than side by side.
  configuration.prefersSideBySideTextAndSecondaryText = false;
  configuration.image = field.icon();
  return configuration;
}

void UserProfileHeader::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ui::View::traitCollectionDidChange(previous);
  // Any trait change reapplies the layout, not only a change of text size.
  updateForContentSize();
}

void UserProfileHeader::updateForContentSize() {
  // Until setUpView has built every row, there is nothing to update.
  if (!firstNameField_ || !lastNameField_ || !headerConfig_ || !firstNameConfig_ ||
      !lastNameConfig_ || !headerContentView_ || !firstContentView_ || !lastContentView_) {
    return;
  }
  applyLayout();
  // The configurations are rebuilt from the fields rather than reused, so the fonts pick up the
  // new size and the names show their current values.
  applyRows();
}

void UserProfileHeader::applyRows() {
  headerConfig_ = headerConfiguration();
  headerContentView_->setConfiguration(*headerConfig_);
  firstNameConfig_ = nameConfiguration(*firstNameField_);
  firstContentView_->setConfiguration(*firstNameConfig_);
  lastNameConfig_ = nameConfiguration(*lastNameField_);
  lastContentView_->setConfiguration(*lastNameConfig_);
}

void UserProfileHeader::avatarTapped() {
  // The delegate is held weakly; with no delegate, a tap has no effect.
  if (const auto listener = delegate_.lock()) listener->didTapAvatar();
}

}  // namespace halvoran::settings
