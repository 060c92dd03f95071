#pragma once

#include <memory>
#include <optional>
#include <string>

#include "conversation/cells/CacheableCell.h"
#include "conversation/views/AttachmentView.h"
#include "conversation/views/TranslatedMessageView.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/values/AttributedString.h"
#include "platform/ui/values/Color.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/StackView.h"
#include "platform/ui/view/TextView.h"
#include "uikit/images/AvatarView.h"

namespace halvoran::conversation {

// The row of one chat message: the author's round avatar with a small second one over its lower
// right quarter, and beside them the header line, the picture, the text and the translation. The
// cell builds and lays out these views and empties them on reuse; the presenter fills them.
class MessageEventCell : public ui::TableViewCell, public CacheableCell {
  struct Tag {};

 public:
  struct Style {
    ui::Color background;
    ui::Color imageViewBackground;
    ui::TextAttributes headerNameAttrs;
    ui::TextAttributes headerPronounsAttrs;
    ui::TextAttributes headerTimeAttrs;
    ui::TextAttributes messageTextAttrs;
  };
  // The theme's background and text colours; sizes from the body text size of the moment.
  static Style defaultStyle();

  static constexpr ui::CGFloat kAvatarSide = 49;
  static constexpr ui::CGFloat kLilAvatarSide = 28;
  static constexpr ui::CGFloat kLilInitialsSize = 14;

  MessageEventCell(Tag, ui::TableViewCellStyle style, std::string reuseIdentifier);
  static std::shared_ptr<MessageEventCell> make(const std::string& reuseIdentifier = {});

  // The style read when the cell was built; the presenter takes the text attributes from it.
  const Style& style() const { return style_; }

  const std::shared_ptr<uikit::AvatarView>& avatarView() const { return avatarView_; }
  const std::shared_ptr<uikit::AvatarView>& lilAvatarView() const { return lilAvatarView_; }
  const std::shared_ptr<ui::Label>& headerLabel() const { return headerLabel_; }
  const std::shared_ptr<ui::TextView>& messageTextView() const { return messageTextView_; }
  const std::shared_ptr<TranslatedMessageView>& translatedMessageView() const {
    return translatedMessageView_;
  }
  const std::shared_ptr<AttachmentView>& attachmentView() const { return attachmentView_; }

  const std::optional<std::string>& cellCacheKey() const override { return cellCacheKey_; }
  void setCellCacheKey(std::optional<std::string> key) override { cellCacheKey_ = std::move(key); }

  // Shows a picture just sent as it is, or else loads the one at `imageUrl` (none empties the
  // view); the attachment's height follows `width`, the table's.
  void configureAttachment(const std::optional<std::string>& imageUrl,
                           std::optional<ui::Image> image, ui::CGFloat width);

  void prepareForReuse() override;
  void layoutSubviews() override;

 private:
  void setUp();
  void setUpAvatars();
  void setUpTexts();
  void paintBackground();
  void layOut();
  std::shared_ptr<ui::View> avatarContainer();
  static void resetAvatar(uikit::AvatarView& avatar);

  Style style_;
  std::optional<std::string> cellCacheKey_;
  const std::shared_ptr<uikit::AvatarView> avatarView_ = uikit::AvatarView::make();
  const std::shared_ptr<uikit::AvatarView> lilAvatarView_ = uikit::AvatarView::make();
  const std::shared_ptr<ui::Label> headerLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::TextView> messageTextView_ = std::make_shared<ui::TextView>();
  const std::shared_ptr<TranslatedMessageView> translatedMessageView_ =
      TranslatedMessageView::make();
  const std::shared_ptr<AttachmentView> attachmentView_ = AttachmentView::make();
};

}  // namespace halvoran::conversation
