#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/values/Color.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/values/Image.h"
#include "platform/ui/view/ImageView.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/StackView.h"

namespace halvoran::ui {

// How one of the texts of a list row is drawn.
struct ListContentTextProperties {
  Font font;
  Color color;
};

// The content of a list row or header as a value: a text, a secondary text and an image, with the
// look of both texts. Given to a cell, it is shown by the cell's ListContentView.
struct ListContentConfiguration {
  // A row: the body font in the label colour, the secondary text 2 points smaller in grey, one
  // text above the other.
  static ListContentConfiguration cell();
  // A row whose secondary text stands beside the text (the default of value-style cells).
  static ListContentConfiguration valueCell();
  // A section header of a plain list: the body font in bold, no secondary text.
  static ListContentConfiguration plainHeader();

  std::optional<std::string> text;
  std::optional<std::string> secondaryText;
  std::optional<Image> image;
  ListContentTextProperties textProperties;
  ListContentTextProperties secondaryTextProperties;
  bool prefersSideBySideTextAndSecondaryText = false;
};

// The view that shows a list content configuration: the image at the leading edge, then the two
// texts, stacked unless the configuration prefers them side by side. Parts without content are
// hidden.
class ListContentView : public View {
  struct Tag {};

 public:
  explicit ListContentView(Tag);
  static std::shared_ptr<ListContentView> make(ListContentConfiguration configuration);

  const ListContentConfiguration& configuration() const { return configuration_; }
  void setConfiguration(ListContentConfiguration configuration);

  const std::shared_ptr<ImageView>& imageView() const { return imageView_; }
  const std::shared_ptr<Label>& textLabel() const { return textLabel_; }
  const std::shared_ptr<Label>& secondaryTextLabel() const { return secondaryTextLabel_; }
  // The stack of the two texts: vertical when stacked, horizontal when side by side.
  const std::shared_ptr<StackView>& textStack() const { return textStack_; }

 private:
  void setUp();
  void apply();

  ListContentConfiguration configuration_ = ListContentConfiguration::cell();
  const std::shared_ptr<ImageView> imageView_ = std::make_shared<ImageView>();
  const std::shared_ptr<Label> textLabel_ = std::make_shared<Label>();
  const std::shared_ptr<Label> secondaryTextLabel_ = std::make_shared<Label>();
  const std::shared_ptr<StackView> textStack_ = std::make_shared<StackView>();
  const std::shared_ptr<StackView> rowStack_ = std::make_shared<StackView>();
};

}  // namespace halvoran::ui
