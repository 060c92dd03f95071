/*
 * Builds and fills one row of the data-sharing list. make constructs the cell and then builds a
 * main stack holding a name row (status symbol, avatar, name, spacer) and a button row (spacer,
 * then four buttons). configure shows a person: lookOf picks one of three fixed DecisionLook
 * values from the decision text, and showDecision applies its symbol, colour, accessibility texts
 * and button visibility. applyTraits runs at setup and on every trait change to set the name font
 * and both stack axes. A button tap goes through handOn to the weakly held delegate, along with
 * the stored person.
 */
#include "settings/datasharing/DataSharingTableViewCell.h"

#include <array>
#include <string_view>

#include "platform/texts/AccountTexts.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "uikit/helpers/TextSize.h"
#include "uikit/theme/Styles.h"

namespace halvoran::settings {

namespace data_sharing_cell_detail {

using Strings = texts::DataSharingStrings;
using Color = uikit::Styles::Color;

// 250 sits below 750, which sits below required: a spacer at 250 hugs least and takes the spare
// width, while the name at 750 gives up width before the required status symbol and avatar do.
constexpr float kLowPriority = 250;
constexpr float kHighPriority = 750;
// Points taken off the body text size for the name; for example, a body size of 17 gives a bold
// 15.
constexpr ui::CGFloat kNameSizeDrop = 2;

// How a row shows one kind of decision.
struct DecisionLook {
  // The symbol's name, its tint, the localized accessibility label with its English fallback, and
  // the accessibility identifier.
  std::string_view symbol;
  Color color;
  Strings label;
  std::string_view englishLabel;
  std::string_view identifier;
  // Which of the four buttons show for this decision, in the order OPT-OUT, NEEDS REVIEW, REVISE,
  // VIEW.
  bool optOut, needsReview, revise, view;
};

constexpr DecisionLook kOptedIn{"checkmark.circle.fill",
                                Color::peridot_70,
                                Strings::optInAccessibilityLabel,
                                "Opted into HIE DataSharing",
                                "status_opted_in",
                                true,
                                false,
                                false,
                                true};
constexpr DecisionLook kOptedOut{"xmark.circle.fill",
                                 Color::ruby_60,
                                 Strings::optOutAccessibilityLabel,
                                 "Opted out of HIE DataSharing",
                                 "status_opted_out",
                                 false,
                                 false,
                                 true,
                                 false};
// Also the look for an absent or unknown decision; its symbol is the one shown before configure
// runs.
constexpr DecisionLook kNeedsReview{"questionmark.circle.fill",
                                    Color::aquamarine_60,
                                    Strings::needsReviewAccessibilityLabel,
                                    "HIE data sharing needs review",
                                    "status_needs_review",
                                    false,
                                    true,
                                    false,
                                    false};

// Only the exact texts count; any other text, or none, asks for a review.
const DecisionLook& lookOf(const std::optional<std::string>& decision) {
  // An empty optional never equals a text, so an absent decision falls through to the last line.
  if (decision == "opt_in") return kOptedIn;
  if (decision == "opt_out") return kOptedOut;
  return kNeedsReview;
}

// When the symbol is missing, the image view is left empty rather than failing; alwaysOriginal
// keeps the given colour, so the image view's tint cannot override it.
std::optional<ui::Image> statusSymbol(std::string_view name, Color color) {
  const auto symbol = uikit::Styles::symbolImage(name);
  if (!symbol) return std::nullopt;
  return symbol->withTintColor(uikit::Styles::color(color), ui::RenderingMode::alwaysOriginal);
}

// This is recomputed in applyTraits on each trait change, so the name follows the user's text
// size.
ui::Font nameFont() {
  return ui::Font::boldSystemFont(ui::Font::preferredFont(ui::TextStyle::body).pointSize() -
                                  kNameSizeDrop);
}

// Its low hugging priority makes it the part that stretches, and the floor of zero keeps its width
// from going negative when space is short.
std::shared_ptr<ui::View> clearSpacer() {
  auto spacer = std::make_shared<ui::View>();
  spacer->setBackgroundColor(ui::Color::clear());
  spacer->setContentHuggingPriority(ui::LayoutPriority{kLowPriority}, ui::LayoutAxis::horizontal);
  spacer->widthAnchor().constraintGreaterThanOrEqualToConstant(0)->setActive(true);
  return spacer;
}

// Required hugging and compression resistance along `axis`: the view keeps its natural or fixed
// size there, neither stretched nor squeezed.
void holdFirmly(ui::View& view, ui::LayoutAxis axis) {
  view.setContentHuggingPriority(ui::LayoutPriority::required(), axis);
  view.setContentCompressionResistancePriority(ui::LayoutPriority::required(), axis);
}

}  // namespace data_sharing_cell_detail

ui::LayoutAxis dataSharingMainStackAxis(ui::UserInterfaceIdiom idiom,
                                        ui::DeviceOrientation orientation,
                                        ui::ContentSizeCategory category) {
  if (idiom == ui::UserInterfaceIdiom::pad) return ui::LayoutAxis::horizontal;
  switch (orientation) {
    case ui::DeviceOrientation::unknown:
    case ui::DeviceOrientation::portrait:
    case ui::DeviceOrientation::portraitUpsideDown:
    case ui::DeviceOrientation::faceUp:
      return ui::LayoutAxis::vertical;
    default:
      return ui::isAccessibilityCategory(category) ? ui::LayoutAxis::vertical
                                                   : ui::LayoutAxis::horizontal;
  }
}

// Tag is private, so only members such as make can name it; other code cannot build a cell that
// skips setupView.
DataSharingTableViewCell::DataSharingTableViewCell(Tag, const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::defaultStyle, reuseIdentifier) {}

std::shared_ptr<DataSharingTableViewCell> DataSharingTableViewCell::make(
    const std::string& reuseIdentifier) {
  auto cell = std::make_shared<DataSharingTableViewCell>(Tag{}, reuseIdentifier);
  // setupView runs only after construction because setUpButton calls self(), and shared_from_this
  // needs the cell to be owned by a shared_ptr already; inside the constructor that call would
  // fail.
  cell->setupView();
  return cell;
}

std::shared_ptr<DataSharingTableViewCell> DataSharingTableViewCell::self() {
  // Narrows the base's shared_from_this to this type; it is valid only once make has put the cell
  // in a shared_ptr.
  return std::static_pointer_cast<DataSharingTableViewCell>(shared_from_this());
}

void DataSharingTableViewCell::setupView() {
  // Taps on the row itself show nothing; only the buttons act.
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  // The main stack has to be in the content view before both rows are added to it, and applyTraits
  // comes last so that it sets the font and axes on parts that already exist.
  setUpMainStack();
  setUpNameRow();
  setUpButtonRow();
  applyTraits();
}

void DataSharingTableViewCell::setUpMainStack() {
  // The axis is left for applyTraits to set.
  mainStackView_->setAlignment(ui::StackAlignment::fill);
  mainStackView_->setDistribution(ui::StackDistribution::fillProportionally);
  mainStackView_->setSpacing(kSpacing);
  mainStackView_->setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                          ui::LayoutAxis::vertical);
  const auto content = contentView();
  content->addSubview(mainStackView_);
  mainStackView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  // The sides follow the safe area, while the top and bottom follow the content view itself; every
  // edge is inset by kInset, with negative trailing and bottom constants because they measure from
  // the far edge.
  const auto safe = content->safeAreaLayoutGuide();
  ui::LayoutConstraint::activate({
      mainStackView_->leadingAnchor().constraintEqualTo(safe->leadingAnchor(), kInset),
      mainStackView_->trailingAnchor().constraintEqualTo(safe->trailingAnchor(), -kInset),
      mainStackView_->topAnchor().constraintEqualTo(content->topAnchor(), kInset),
      mainStackView_->bottomAnchor().constraintEqualTo(content->bottomAnchor(), -kInset),
  });
}

// Status symbol, avatar, name and a spacer that takes what is left.
void DataSharingTableViewCell::setUpNameRow() {
  using namespace data_sharing_cell_detail;
  nameStackView_->setAxis(ui::LayoutAxis::horizontal);
  nameStackView_->setAlignment(ui::StackAlignment::center);
  nameStackView_->setDistribution(ui::StackDistribution::fill);
  nameStackView_->setSpacing(kSpacing);
  for (const auto axis : {ui::LayoutAxis::horizontal, ui::LayoutAxis::vertical}) {
    // The name row is never squeezed in either direction, and its 750 horizontal hugging keeps it
    // from widening ahead of lower-priority views.
    nameStackView_->setContentCompressionResistancePriority(ui::LayoutPriority::required(), axis);
  }
  nameStackView_->setContentHuggingPriority(ui::LayoutPriority{kHighPriority},
                                            ui::LayoutAxis::horizontal);

  // Until configure runs, the row shows the needs-review symbol in the border colour rather than
  // in a decision's colour.
  statusImageView_->setImage(statusSymbol(kNeedsReview.symbol, Color::healthCoachBorder));
  holdFirmly(*statusImageView_, ui::LayoutAxis::horizontal);
  // Made an accessibility element with the image trait so that the label set in showDecision is
  // read out for the status.
  statusImageView_->setIsAccessibilityElement(true);
  statusImageView_->setAccessibilityTraits(ui::accessibilityTraitImage);

  holdFirmly(*avatarView_, ui::LayoutAxis::horizontal);
  avatarView_->setFontSize(kAvatarFontSize);
  avatarView_->setBorder(uikit::Styles::color(Color::primary), kAvatarBorderWidth);

  // Unlimited lines with word wrapping let a long name grow the row downward; because its
  // horizontal compression resistance is 750, the label narrows first, never the required symbol
  // and avatar.
  nameLabel_->setNumberOfLines(0);
  nameLabel_->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  nameLabel_->setTextAlignment(ui::TextAlignment::left);
  nameLabel_->setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                      ui::LayoutAxis::vertical);
  nameLabel_->setContentCompressionResistancePriority(ui::LayoutPriority{kHighPriority},
                                                      ui::LayoutAxis::horizontal);
  nameLabel_->setContentHuggingPriority(ui::LayoutPriority{kHighPriority},
                                        ui::LayoutAxis::horizontal);

  // The two fixed-size parts need autoresizing constraints turned off before they get the size
  // constraints below.
  for (const ui::ViewPtr& part : {ui::ViewPtr(statusImageView_), ui::ViewPtr(avatarView_)}) {
    part->setTranslatesAutoresizingMaskIntoConstraints(false);
  }
  ui::LayoutConstraint::activate({
      statusImageView_->widthAnchor().constraintEqualToConstant(kStatusSide),
      statusImageView_->heightAnchor().constraintEqualToConstant(kStatusSide),
      avatarView_->widthAnchor().constraintEqualToConstant(kAvatarSide),
      avatarView_->heightAnchor().constraintEqualToConstant(kAvatarSide),
  });
  nameStackView_->addArrangedSubview(statusImageView_);
  nameStackView_->addArrangedSubview(avatarView_);
  nameStackView_->addArrangedSubview(nameLabel_);
  // The spacer goes last so that leftover width lands after the name, keeping the name beside the
  // avatar.
  nameStackView_->addArrangedSubview(clearSpacer());
  mainStackView_->addArrangedSubview(nameStackView_);
}

// A spacer first, so the buttons gather at the trailing side.
void DataSharingTableViewCell::setUpButtonRow() {
  using namespace data_sharing_cell_detail;
  buttonStackView_->setAlignment(ui::StackAlignment::fill);
  buttonStackView_->setDistribution(ui::StackDistribution::fill);
  buttonStackView_->setSpacing(kSpacing);
  holdFirmly(*buttonStackView_, ui::LayoutAxis::horizontal);
  buttonStackView_->addArrangedSubview(clearSpacer());

  const auto text = uikit::Styles::color(Color::text);
  // All four buttons are built and added here, and showDecision decides which of them are visible;
  // each title falls back to the English text given.
  optOutButton_->setConfig(uikit::FancyButton::Config::normal);
  optOutButton_->setBackground(uikit::Styles::color(Color::error));
  optOutButton_->setTitle(texts::localized(Strings::optOutLabel, "OPT-OUT"));
  setUpButton(*optOutButton_, &DataSharingTableViewCell::optOutButtonTapped);
  needsReviewButton_->setConfig(uikit::FancyButton::Config::outline);
  needsReviewButton_->setBackground(text);
  needsReviewButton_->setTitle(texts::localized(Strings::needsReviewLabel, "NEEDS REVIEW"));
  setUpButton(*needsReviewButton_, &DataSharingTableViewCell::needsReviewButtonTapped);
  reviseButton_->setConfig(uikit::FancyButton::Config::outline);
  reviseButton_->setBackground(text);
  reviseButton_->setTitle(texts::localized(Strings::reviseLabel, "REVISE"));
  setUpButton(*reviseButton_, &DataSharingTableViewCell::reviseButtonTapped);
  viewButton_->setConfig(uikit::FancyButton::Config::outline);
  viewButton_->setBackground(text);
  viewButton_->setTitle(texts::localized(Strings::viewLabel, "VIEW"));
  setUpButton(*viewButton_, &DataSharingTableViewCell::viewButtonTapped);
  mainStackView_->addArrangedSubview(buttonStackView_);
}

void DataSharingTableViewCell::setUpButton(uikit::FancyButton& button,
                                           void (DataSharingTableViewCell::*action)()) {
  for (const auto axis : {ui::LayoutAxis::horizontal, ui::LayoutAxis::vertical}) {
    // Required compression resistance on both axes keeps the button titles from being squeezed by
    // the spacer or the name row.
    button.setContentCompressionResistancePriority(ui::LayoutPriority::required(), axis);
  }
  // The target is held weakly, so a button owned by the cell does not keep the cell alive; this
  // needs self(), which is why setupView runs from make.
  button.addTarget(std::weak_ptr(self()), action, ui::touchUpInside);
  buttonStackView_->addArrangedSubview(button.sharedView());
}

void DataSharingTableViewCell::configure(const HIEPerson& person) {
  avatarView_->configure(person.profileImageUrl, person.initials);
  nameLabel_->setText(person.name);
  // A person without a consent decision passes nothing, which lookOf treats as needing review.
  showDecision(person.hieConsentDecision ? std::optional(person.hieConsentDecision->decision)
                                         : std::nullopt);
  // Stored last; handOn reads it, so taps made before the first configure do nothing.
  patientModel_ = person;
}

void DataSharingTableViewCell::showDecision(const std::optional<std::string>& decision) {
  using namespace data_sharing_cell_detail;
  const auto& look = lookOf(decision);
  statusImageView_->setImage(statusSymbol(look.symbol, look.color));
  statusImageView_->setAccessibilityLabel(texts::localized(look.label, look.englishLabel));
  statusImageView_->setAccessibilityIdentifier(std::string(look.identifier));
  // Each button's visibility is set both ways on every call, so a reused row drops the previous
  // person's buttons.
  optOutButton_->setHidden(!look.optOut);
  needsReviewButton_->setHidden(!look.needsReview);
  reviseButton_->setHidden(!look.revise);
  viewButton_->setHidden(!look.view);
}

ui::LayoutAxis DataSharingTableViewCell::mainStackAxis() const {
  // Combines the device's current idiom and orientation with the cell's own content size category.
  const auto& device = ui::Device::current();
  return dataSharingMainStackAxis(device.userInterfaceIdiom(), device.orientation(),
                                  traitCollection().preferredContentSizeCategory);
}

void DataSharingTableViewCell::applyTraits() {
  nameLabel_->setFont(data_sharing_cell_detail::nameFont());
  mainStackView_->setAxis(mainStackAxis());
  // The buttons stack vertically at an accessibility text size and sit side by side otherwise.
  buttonStackView_->setAxis(uikit::isAccessibilityCategory(*this) ? ui::LayoutAxis::vertical
                                                                  : ui::LayoutAxis::horizontal);
}

void DataSharingTableViewCell::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  // The base runs first; then the font and both axes are recomputed for the new traits.
  TableViewCell::traitCollectionDidChange(previous);
  applyTraits();
}

template <class Tap>
void DataSharingTableViewCell::handOn(Tap tap) const {
  // Does nothing when no person has been configured or the delegate has been released; because
  // `tap` is a member pointer, one helper serves all four buttons.
  const auto delegate = delegate_.lock();
  if (patientModel_ && delegate) ((*delegate).*tap)(*patientModel_);
}

// Each handler only picks the delegate method; the delegate decides what the action does.
void DataSharingTableViewCell::optOutButtonTapped() {
  handOn(&DataSharingTableViewCellDelegate::didTapOptOut);
}

void DataSharingTableViewCell::needsReviewButtonTapped() {
  handOn(&DataSharingTableViewCellDelegate::didTapNeedsReview);
}

void DataSharingTableViewCell::reviseButtonTapped() {
  handOn(&DataSharingTableViewCellDelegate::didTapRevise);
}

void DataSharingTableViewCell::viewButtonTapped() {
  handOn(&DataSharingTableViewCellDelegate::didTapView);
}

}  // namespace halvoran::settings
