/*
 * Builds the home screen's card cell for one membership stream and fills it from a stream view
 * model. The views are laid out once in setupViews, which make runs after construction. The
 * view-model configure picks the theme colours, builds the round icon and the details colour, and
 * shows or hides the red dot. It passes all of this to the general configure, which paints the
 * card and places the texts. prepareForReuse puts back the default paint and border and removes
 * the icon and the button title before the next configure.
 */
#include "shell/home/StreamCardCell.h"

#include "core/state/conversation/StreamViewModel.h"
#include "model/Encounter.h"
#include "model/MembershipStream.h"
#include "model/Provider.h"
#include "platform/texts/ConversationTexts.h"
#include "shell/cards/HomeListLayout.h"
#include "uikit/images/AvatarView.h"
#include "uikit/theme/Styles.h"

namespace halvoran::shell {

namespace stream_card_detail {

using uikit::Styles;

// Null when the model has no stream, so a stream without one is treated like a stream with no
// encounter.
const model::Encounter* activeEncounter(const core::StreamViewModel& model) {
  return model.stream ? model.stream->activeEncounter.get() : nullptr;
}

// An open encounter shows its provider's photo, else the provider's initials; anything else (the
// plan's card, a finished visit) shows the picture alone.
std::shared_ptr<uikit::AvatarView> makeIcon(const core::StreamViewModel& model) {
  auto avatar = uikit::AvatarView::make();
  const auto* encounter = activeEncounter(model);
  // An encounter whose completedAt is set takes the picture-only branch, like a model with no
  // encounter at all.
  if (encounter && !encounter->completedAt) {
    const auto& provider = encounter->provider;
    // With no provider the initials are nullopt, so configure has only the image URL to show.
    avatar->configure(model.imageUrl,
                      provider ? std::optional<std::string>(provider->initials) : std::nullopt);
  } else {
    // The picture is forced visible and opaque and the initials are hidden directly, whatever
    // state AvatarView::make leaves them in.
    const auto& picture = avatar->imageView();
    picture->setImage(std::optional<std::string>(model.imageUrl));
    picture->setHidden(false);
    picture->setAlpha(1);
    avatar->initialsLabel()->setHidden(true);
  }
  // Unlike the icon choice, this check ignores completedAt, so a finished visit with a health
  // coach still gets the coach's border colour.
  const bool coach = encounter && encounter->provider &&
                     encounter->provider->role == model::ProviderRole::healthCoach;
  avatar->setBorder(
      Styles::color(coach ? Styles::Color::healthCoachBorder : Styles::Color::primary),
      StreamCardCell::kAvatarBorderWidth);
  return avatar;
}

}  // namespace stream_card_detail

using uikit::Styles;

StreamCardCell::StreamCardCell(Tag, ui::TableViewCellStyle style, std::string reuseIdentifier)
    : CardCell(style, std::move(reuseIdentifier)) {}

// setupViews runs only once the object is fully built, so a subclass's override of the virtual
// setupViews is the one called.
std::shared_ptr<StreamCardCell> StreamCardCell::make(const std::string& reuseIdentifier) {
  auto cell = std::make_shared<StreamCardCell>(Tag{}, ui::TableViewCellStyle::defaultStyle,
                                               reuseIdentifier);
  cell->setupViews();
  return cell;
}

// The dot keeps only its top and trailing ties: a leading tie to the texts as well would ask for
// more width than the trailing gap leaves.
void StreamCardCell::setupViews() {
  setUpCard();
  leadingLineView_->setBackgroundColor(Styles::color(Styles::Color::primary));
  // The order of this list is the order along the stack: the accent line, the leading spacer, the
  // content, then the trailing spacer.
  for (const auto& view :
       {leadingLineView_, leadingSpacerView(), contentContainerView(), trailingSpacerView()}) {
    mainStackView()->addArrangedSubview(view);
  }
  setUpContent(StreamCardSizes::leadingGap, false);
  ui::LayoutConstraint::activate(StreamCardSizes::constraints(
      *leadingLineView_, *leadingSpacerView(), *leadingView(), *trailingSpacerView()));
  setUpRedDot(redDotView_);
  setUpButtonRow(buttonContainer_, button_);
}

void StreamCardCell::configure(const ui::Color& background, const ui::Color& border,
                               const ui::Color& lineColor,
                               const std::shared_ptr<ui::View>& leadingView,
                               const std::optional<std::string>& header,
                               const std::optional<std::string>& details,
                               const std::optional<std::string>& buttonTitle) {
  setBackground(background);
  setBorder(border);
  leadingLineView_->setBackgroundColor(lineColor);
  placeLeadingView(leadingView);
  // The false and true flags give the header and the details their different handling of a missing
  // text.
  setLabelText(*nameLabel(), header, false);
  setLabelText(*detailsLabel(), details, true);
  // A missing title becomes the empty string; updateTitle is needed to show a title set this way.
  button_->setTitle(buttonTitle.value_or(""));
  button_->updateTitle();
}

void StreamCardCell::configure(const core::StreamViewModel& model) {
  // One primary colour serves as both the border and the accent line, so a stream card never tints
  // them differently.
  const auto primary = Styles::color(Styles::Color::primary);
  configure(Styles::color(Styles::Color::background), primary, primary,
            stream_card_detail::makeIcon(model), model.header, model.details,
            texts::localized(texts::PatientStreamStrings::chatButtonTitle, "START CHAT"));
  button_->setBackground(Styles::color(Styles::Color::success));
  // Example: an assigned stream, or one where someone is typing, shows its details in the sub-text
  // colour; every other stream uses the plain text colour.
  detailsLabel()->setTextColor(Styles::color(model.isAssigned || model.typing
                                                 ? Styles::Color::quenorPrimarySubText
                                                 : Styles::Color::text));
  // The dot is hidden whenever showRedDot() is false, so a reused cell never keeps an earlier
  // stream's dot.
  redDotView_->setHidden(!model.showRedDot());
}

// The next configure sets the texts again; the old icon and button title never show meanwhile.
void StreamCardCell::prepareForReuse() {
  // The base reset runs first; the card's own paint, primary border and empty icon slot are then
  // applied on top of it.
  CardCell::prepareForReuse();
  paintCard();
  setBorder(Styles::color(Styles::Color::primary));
  emptyLeadingView();
  button_->setTitle("");
}

}  // namespace halvoran::shell
