/*
 * Implements a button whose titles, colours, attributed titles and images are kept per control
 * state in maps and looked up for the current state, falling back to the normal state. Setters and
 * state changes call refresh, which copies the current values into the title label and image view
 * once those subviews have been made on first request. Sizing adds image, title and content
 * insets.
 */
#include "platform/ui/control/Button.h"

#include <algorithm>

namespace halvoran::ui {

Button::Button(ButtonType type) : type_(type) {
  setIsAccessibilityElement(true);
  setAccessibilityTraits(accessibilityTraitButton);
}

std::shared_ptr<Button> Button::make(ButtonType type) {
  return std::make_shared<Button>(type);
}

void Button::setMenu(std::optional<Menu> menu) {
  menu_ = std::move(menu);
  if (!menu_) menuShown_ = false;
}

void Button::touchEndedInside() {
  // Only a tap that ends inside opens the menu, and only when the menu is the primary action and
  // one is set.
  if (menuIsPrimary_ && menu_) menuShown_ = true;
}

template <class T>
std::optional<T> Button::lookup(const std::map<unsigned, T>& values, unsigned state) {
  // Exact state first, then normal: with only selected (4) stored, selected and highlighted (5)
  // gets the normal value, not the selected one.
  if (const auto it = values.find(state); it != values.end()) return it->second;
  if (const auto it = values.find(controlStateNormal); it != values.end()) return it->second;
  return std::nullopt;
}

template <class T>
static void store(std::map<unsigned, T>& values, std::optional<T> value, unsigned state) {
  // An absent value erases the state's entry, so lookups fall back to normal again.
  if (value) {
    values.insert_or_assign(state, std::move(*value));
  } else {
    values.erase(state);
  }
}

void Button::setTitle(std::optional<std::string> title, unsigned state) {
  store(titles_, std::move(title), state);
  refresh();
}

std::optional<std::string> Button::title(unsigned state) const {
  return lookup(titles_, state);
}

void Button::setTitleColor(std::optional<Color> color, unsigned state) {
  store(titleColors_, std::move(color), state);
  refresh();
}

std::optional<Color> Button::titleColor(unsigned state) const {
  if (auto c = lookup(titleColors_, state)) return c;
  if (type_ == ButtonType::system) return tintColor();
  return std::nullopt;
}

void Button::setAttributedTitle(std::optional<AttributedString> title, unsigned state) {
  store(attributedTitles_, std::move(title), state);
  refresh();
}

std::optional<AttributedString> Button::attributedTitle(unsigned state) const {
  return lookup(attributedTitles_, state);
}

std::optional<AttributedString> Button::currentAttributedTitle() const {
  return attributedTitle(state());
}

void Button::setImage(std::optional<Image> image, unsigned state) {
  store(images_, std::move(image), state);
  refresh();
}

std::optional<Image> Button::image(unsigned state) const {
  return lookup(images_, state);
}

std::shared_ptr<Label> Button::titleLabel() {
  if (!titleLabel_) {
    titleLabel_ = std::make_shared<Label>();
    // Added as a subview and refreshed at once, so a label made late still shows the current
    // title.
    addSubview(titleLabel_);
    refresh();
  }
  return titleLabel_;
}

std::shared_ptr<ImageView> Button::imageView() {
  if (!imageView_) {
    imageView_ = std::make_shared<ImageView>();
    addSubview(imageView_);
    refresh();
  }
  return imageView_;
}

void Button::refresh() {
  if (titleLabel_) {
    // An attributed title wins; the plain title and title colour are then not applied.
    if (auto attributed = currentAttributedTitle()) {
      titleLabel_->setAttributedText(std::move(attributed));
    } else {
      titleLabel_->setText(currentTitle());
      if (auto color = currentTitleColor()) titleLabel_->setTextColor(*color);
    }
  }
  if (imageView_) imageView_->setImage(currentImage());
}

void Button::setEnabled(bool enabled) {
  // The base updates the flag first, so refresh reads the new state().
  Control::setEnabled(enabled);
  refresh();
}

void Button::setSelected(bool selected) {
  Control::setSelected(selected);
  refresh();
}

void Button::setHighlighted(bool highlighted) {
  Control::setHighlighted(highlighted);
  refresh();
}

Size Button::intrinsicContentSize() const {
  Size content;
  if (const auto img = currentImage()) content = img->size();
  if (const auto attributed = currentAttributedTitle()) {
    const Size t = attributed->boundingSize(1e9);
    // Image and title sit side by side: widths add, and the height is the larger of the two.
    content = {content.width + t.width, std::max(content.height, t.height)};
  } else if (const auto text = currentTitle()) {
    const Font font = titleLabel_ ? titleLabel_->font() : Font::systemFont(17);
    content = {content.width + font.advance(*text), std::max(content.height, font.lineHeight())};
  }
  // Example: a 20×20 image, a title advance of 40 and a line height of 22 with insets of 5 all
  // round give 70 by 32.
  return {content.width + contentEdgeInsets_.left + contentEdgeInsets_.right,
          content.height + contentEdgeInsets_.top + contentEdgeInsets_.bottom};
}

}  // namespace halvoran::ui
