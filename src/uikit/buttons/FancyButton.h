#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/control/ActivityIndicator.h"
#include "platform/ui/control/Button.h"
#include "platform/ui/values/AttributedString.h"
#include "platform/ui/values/Color.h"

namespace halvoran::uikit {

// The standard action button: a pill in one of five looks with a bold, spaced title, a pressed and
// a disabled look derived from its colour, and a loading state that shows a spinner beside the
// title and disables the button. Callers set the look, the colour (and `maxTextSize`) first and
// the title last: only a new title, an appearance change or `setAttributedTitle` rebuilds the
// title, so a colour set afterwards shows in the title only from the next rebuild on.
class FancyButton : public ui::Button {
  struct Tag {};

 public:
  enum class Config { normal, outline, outlineWhite, plain, plainWhite };

  explicit FancyButton(Tag);
  static std::shared_ptr<FancyButton> make(ui::Rect frame = {});

  Config config() const { return config_; }
  void setConfig(Config config);
  const ui::Color& background() const { return background_; }
  // Sets the fill (and border) at once for the current look; the title keeps its colour.
  void setBackground(ui::Color color);
  using ui::Button::setTitle;
  using ui::Button::title;
  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  // A value the owner keeps with the button; the button never reads it.
  const std::optional<std::string>& storedValue() const { return storedValue_; }
  void setStoredValue(std::optional<std::string> value) { storedValue_ = std::move(value); }
  bool loading() const { return loading_; }
  void setLoading(bool loading);
  // The largest title size; takes effect at the next title rebuild.
  std::optional<ui::CGFloat> maxTextSize() const { return maxTextSize_; }
  void setMaxTextSize(std::optional<ui::CGFloat> size) { maxTextSize_ = size; }
  const std::shared_ptr<ui::ActivityIndicator>& spinner() const { return spinner_; }

  // The fills of the three looks of a state; choosing one also sets the layer's border colour.
  ui::Color normalBackgroundColor();
  ui::Color disabledBackgroundColor();
  ui::Color highlightedBackgroundColor();

  ui::TextAttributes titleAttributes(const ui::Color& color) const;
  void updateTitle();
  void updateLoadingState();

  // Keeps only the text: the title is rebuilt with the button's own attributes for every state.
  void setAttributedTitle(std::optional<ui::AttributedString> title, unsigned state) override;
  void setEnabled(bool enabled) override;
  void setHighlighted(bool highlighted) override;
  void layoutSubviews() override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 private:
  void setUp();
  void placeSpinnerAndShape();
  void pinTitleLabel();

  Config config_ = Config::normal;
  ui::Color background_ = ui::Color::black();
  std::string title_ = "Default Title";
  std::optional<std::string> storedValue_;
  bool loading_ = false;
  std::optional<ui::CGFloat> maxTextSize_;
  std::shared_ptr<ui::ActivityIndicator> spinner_;
  // Left, right, top and bottom of the title label inside the button.
  std::array<ui::ConstraintPtr, 4> titleConstraints_;
};

}  // namespace halvoran::uikit
