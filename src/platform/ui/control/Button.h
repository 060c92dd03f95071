#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/ui/control/Control.h"
#include "platform/ui/control/Menu.h"
#include "platform/ui/values/AttributedString.h"
#include "platform/ui/values/Image.h"
#include "platform/ui/view/ImageView.h"
#include "platform/ui/view/Label.h"

namespace halvoran::ui {

enum class ButtonType {
  custom,
  system,
  detailDisclosure,
  infoLight,
  infoDark,
  contactAdd,
  plain,
  close
};

// A control with a title and an image per state. A state without its own value shows the
// normal state's. The title label and image view are made on first use.
class Button : public Control {
 public:
  explicit Button(ButtonType type = ButtonType::custom);
  static std::shared_ptr<Button> make(ButtonType type = ButtonType::custom);

  ButtonType buttonType() const { return type_; }

  void setTitle(std::optional<std::string> title, unsigned state);
  std::optional<std::string> title(unsigned state) const;
  std::optional<std::string> currentTitle() const { return title(state()); }
  void setTitleColor(std::optional<Color> color, unsigned state);
  // For a system button without a colour of its own: the tint.
  std::optional<Color> titleColor(unsigned state) const;
  std::optional<Color> currentTitleColor() const { return titleColor(state()); }
  virtual void setAttributedTitle(std::optional<AttributedString> title, unsigned state);
  std::optional<AttributedString> attributedTitle(unsigned state) const;
  std::optional<AttributedString> currentAttributedTitle() const;
  void setImage(std::optional<Image> image, unsigned state);
  std::optional<Image> image(unsigned state) const;
  std::optional<Image> currentImage() const { return image(state()); }

  std::shared_ptr<Label> titleLabel();
  std::shared_ptr<ImageView> imageView();

  EdgeInsets contentEdgeInsets() const { return contentEdgeInsets_; }
  void setContentEdgeInsets(EdgeInsets insets) { contentEdgeInsets_ = insets; }
  EdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
  void setImageEdgeInsets(EdgeInsets insets) { imageEdgeInsets_ = insets; }
  EdgeInsets titleEdgeInsets() const { return titleEdgeInsets_; }
  void setTitleEdgeInsets(EdgeInsets insets) { titleEdgeInsets_ = insets; }

  void setEnabled(bool enabled) override;
  void setSelected(bool selected) override;
  void setHighlighted(bool highlighted) override;

  const std::optional<Menu>& menu() const { return menu_; }
  // Taking the menu away closes it.
  void setMenu(std::optional<Menu> menu);
  bool showsMenuAsPrimaryAction() const { return menuIsPrimary_; }
  void setShowsMenuAsPrimaryAction(bool on) { menuIsPrimary_ = on; }
  // Whether the menu is open: a tap opens it at once when it is the primary action; choosing an
  // action or dismissing it closes it.
  bool isMenuShown() const { return menuShown_; }
  void dismissMenu() { menuShown_ = false; }

  Size intrinsicContentSize() const override;
  Size sizeThatFits(Size size) const override {
    (void)size;
    return intrinsicContentSize();
  }

 protected:
  void touchEndedInside() override;

 private:
  template <class T>
  static std::optional<T> lookup(const std::map<unsigned, T>& values, unsigned state);
  // Shows the current state's title and image in the title label and image view.
  void refresh();

  ButtonType type_;
  std::map<unsigned, std::string> titles_;
  std::map<unsigned, Color> titleColors_;
  std::map<unsigned, AttributedString> attributedTitles_;
  std::map<unsigned, Image> images_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<ImageView> imageView_;
  EdgeInsets contentEdgeInsets_;
  EdgeInsets imageEdgeInsets_;
  EdgeInsets titleEdgeInsets_;
  std::optional<Menu> menu_;
  bool menuIsPrimary_ = false;
  bool menuShown_ = false;
};

}  // namespace halvoran::ui
