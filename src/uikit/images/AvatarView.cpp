/*
 * Shows a circular avatar with four parts: a remote picture view, a ring, an initials label and an
 * edit strip. Each part is made lazily by its accessor through part(), which inserts it at a fixed
 * index, clamped to the current subview count. configure chooses between picture and initials,
 * setImage shows a local picture, and clearForReuse resets both for the next person.
 * layoutSubviews sizes the picture and initials inside the ring and rounds every layer to a
 * circle.
 */
#include "uikit/images/AvatarView.h"

#include <algorithm>
#include <cmath>

#include "model/helpers/StringHelpers.h"
#include "platform/texts/SharedTexts.h"
#include "uikit/theme/HexColor.h"
#include "uikit/theme/Styles.h"

namespace halvoran::uikit {
namespace {

constexpr std::string_view kDefaultProfilePicture = "/images/default-profile.png";

// An address ending in the default picture's path counts as no picture, so the initials show
// instead.
std::optional<std::string> withoutDefaultPicture(const std::optional<std::string>& url) {
  if (url && url->ends_with(kDefaultProfilePicture)) return std::nullopt;
  return url;
}

}  // namespace

AvatarView::AvatarView(Tag, ui::Rect frame)
    : ui::View(frame), borderColor_(Styles::color(Styles::Color::primary)) {}

std::shared_ptr<AvatarView> AvatarView::make(ui::Rect frame) {
  auto view = std::make_shared<AvatarView>(Tag{}, frame);
  view->setUp();
  return view;
}

void AvatarView::setUp() {
  setIsAccessibilityElement(false);
  setClipsToBounds(true);
  layer().cornerCurve = ui::CornerCurve::circular;
  setBackgroundColor(ui::Color::white());
  // Making the picture first puts it at index 0, as no subviews exist yet; the edit strip made
  // next asks for index 4 and gets 1.
  const auto& picture = imageView();
  picture->setBackgroundColor(backgroundColor());
  picture->setClipsToBounds(true);
  picture->layer().cornerCurve = ui::CornerCurve::circular;
  const auto& edit = editLabel();
  edit->setTextColor(ui::Color::white());
  edit->setBackgroundColor(ui::Color::black().withAlphaComponent(0.6));
  edit->setText(texts::localized(texts::SharedStrings::editButtonTitle, "Edit"));
  edit->setAccessibilityLabel("Edit avatar image");
  edit->setAccessibilityTraits(ui::accessibilityTraitButton);
  edit->setTextAlignment(ui::TextAlignment::center);
  edit->setHidden(true);
}

template <class V>
const std::shared_ptr<V>& AvatarView::part(std::shared_ptr<V>& slot, std::size_t index) {
  if (!slot) {
    slot = std::make_shared<V>();
    // Clamping keeps the insert in range when parts are made before those below them.
    insertSubview(slot, std::min(index, subviews().size()));
  }
  return slot;
}

const std::shared_ptr<ui::View>& AvatarView::borderView() {
  const bool made = !borderView_;
  const auto& ring = part(borderView_, 1);
  // The alpha is set only when the ring is made, so later calls leave it as it is.
  if (made) ring->setAlpha(1);
  return ring;
}
const std::shared_ptr<RemoteImageView>& AvatarView::imageView() {
  return part(imageView_, 2);
}
const std::shared_ptr<ui::Label>& AvatarView::initialsLabel() {
  return part(initialsLabel_, 3);
}
const std::shared_ptr<ui::Label>& AvatarView::editLabel() {
  return part(editLabel_, 4);
}

void AvatarView::configure(const std::optional<std::string>& imageUrl,
                           const std::optional<std::string>& initials) {
  if (initials) {
    const auto& label = initialsLabel();
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.7);
    label->setTextAlignment(ui::TextAlignment::center);
    label->setTextColor(colorFromHexString("#4a4a4a"));
    label->setText(model::uppercased(*initials));
  }
  const auto url = withoutDefaultPicture(imageUrl);
  imageView()->setImage(url);
  // An empty address is passed on to the picture view but still counts as no picture.
  const bool showsPicture = url && !url->empty();
  imageView()->setHidden(!showsPicture);
  imageView()->setAlpha(showsPicture ? 1 : 0);
  initialsLabel()->setHidden(showsPicture);
}

void AvatarView::setBorder(const ui::Color& color, ui::CGFloat width) {
  borderColor_ = color;
  borderWidth_ = width;
  auto& ring = borderView()->layer();
  ring.borderWidth = width;
  ring.borderColor = color.cgColor();
  ring.cornerCurve = ui::CornerCurve::circular;
}

void AvatarView::clearForReuse() {
  const auto& picture = imageView();
  picture->setImage(std::optional<std::string>());
  picture->setHidden(false);
  picture->setAlpha(1);
  initialsLabel()->setHidden(true);
}

void AvatarView::setImage(ui::Image image) {
  image_ = std::move(image);
  imageView()->setHidden(false);
  imageView()->setAlpha(1);
  initialsLabel()->setHidden(true);
  imageView()->setImage(std::optional<ui::Image>(image_));
}

void AvatarView::layoutSubviews() {
  ui::View::layoutSubviews();
  const auto box = bounds();
  const auto inner =
      borderWidth_ > 0
          ? box.inset({borderWidth_ + 1, borderWidth_ + 1, borderWidth_ + 1, borderWidth_ + 1})
          : box;
  imageView()->setFrame(inner);
  initialsLabel()->setFrame(inner);
  if (!editLabel()->isHidden()) {
    // An 80 pt box gives a 20 pt strip at y = 57 with a 10 pt font.
    const ui::CGFloat h = std::round(box.height() * 0.25);
    editLabel()->setFrame({{0, box.height() - h - 3}, {box.width(), h}});
    editLabel()->setFont(ui::Font::systemFont(std::round(h * 0.5)));
  }
  initialsLabel()->setFont(ui::Font::systemFont(fontSize_));
  borderView()->setFrame({{0, 0}, {box.width(), box.height()}});
  layer().cornerRadius = box.width() / 2;
  borderView()->layer().cornerRadius = box.width() / 2;
  // Rounded from the inner frame, which is narrower than the box when there is a ring.
  imageView()->layer().cornerRadius = imageView()->frame().width() / 2;
}

void AvatarView::traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) {
  ui::View::traitCollectionDidChange(previous);
  // The ring's layer holds a resolved colour, so it is set again from the stored colour once the
  // traits change.
  setBorder(borderColor_, borderWidth_);
}

}  // namespace halvoran::uikit
