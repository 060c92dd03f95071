#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/values/Color.h"
#include "platform/ui/values/Image.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/View.h"
#include "uikit/images/RemoteImageView.h"

namespace halvoran::uikit {

// The circular avatar of a person or group: the remote picture when there is one, otherwise the
// initials, inside an optional ring, with an optional "Edit" strip along the bottom. Its four
// parts are made on first use and inserted at fixed indexes, so that whatever the order of first
// use the stacking order from bottom to top is picture, ring, edit strip, initials.
class AvatarView : public ui::View {
  struct Tag {};

 public:
  AvatarView(Tag, ui::Rect frame);
  static std::shared_ptr<AvatarView> make(ui::Rect frame = {});

  // Shows the picture at `imageUrl` (the service's default profile picture counts as none), or
  // else the initials, upper-cased. Without initials the label keeps its text.
  void configure(const std::optional<std::string>& imageUrl,
                 const std::optional<std::string>& initials);
  // The ring's colour (resolved again on every appearance change) and width.
  void setBorder(const ui::Color& color, ui::CGFloat width);

  // Forgets the person shown: no picture (the load stops, no placeholder), the picture view shown
  // and opaque for the next one, the initials hidden until configured. For reused rows.
  void clearForReuse();

  // A local picture in place of the remote one (one just picked, say).
  const ui::Image& image() const { return image_; }
  void setImage(ui::Image image);

  ui::CGFloat borderWidth() const { return borderWidth_; }
  const ui::Color& borderColor() const { return borderColor_; }
  ui::CGFloat fontSize() const { return fontSize_; }
  void setFontSize(ui::CGFloat size) { fontSize_ = size; }

  const std::shared_ptr<ui::View>& borderView();
  const std::shared_ptr<RemoteImageView>& imageView();
  const std::shared_ptr<ui::Label>& initialsLabel();
  const std::shared_ptr<ui::Label>& editLabel();

  void layoutSubviews() override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 private:
  void setUp();
  // Inserts a part at `index`, or at the end when there are fewer subviews.
  template <class V>
  const std::shared_ptr<V>& part(std::shared_ptr<V>& slot, std::size_t index);

  ui::CGFloat borderWidth_ = 0;
  ui::CGFloat fontSize_ = 20;
  ui::Color borderColor_;
  std::shared_ptr<ui::View> borderView_;
  std::shared_ptr<RemoteImageView> imageView_;
  std::shared_ptr<ui::Label> initialsLabel_;
  std::shared_ptr<ui::Label> editLabel_;
  ui::Image image_;
};

}  // namespace halvoran::uikit
