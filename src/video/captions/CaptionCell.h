#pragma once

#include <memory>
#include <optional>
#include <string>

#include "conversation/cells/CacheableCell.h"
#include "conversation/views/TranslatedMessageView.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/values/Color.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/TextView.h"
#include "uikit/images/AvatarView.h"
#include "video/captions/Caption.h"

namespace halvoran::video {

// The row of one live caption: the speaker's round avatar, and beside it the speaker's name in
// bold followed by the pronouns, over what was said, in white on a dark veil. Its fonts follow
// the text size of the moment it is built. A partial caption looks like a final one.
class CaptionCell : public ui::TableViewCell, public conversation::CacheableCell {
  struct Tag {};

 public:
  // Only the background is painted.
  struct Style {
    ui::Color background;
    ui::Color imageViewBackground;
  };
  // A clear background; `coal_50` behind pictures.
  static Style defaultStyle();
  // The style table's entry for this cell when it holds a `Style`, else the default.
  static Style style();

  static constexpr ui::EdgeInsets kContentMargins{8, 8, 8, 8};
  static constexpr ui::CGFloat kCornerRadius = 4;
  static constexpr ui::CGFloat kRowSpacing = 10;
  // The row's leading edge sits 2 points inside the margin, its trailing edge 2 points past it.
  static constexpr ui::CGFloat kRowOffset = 2;
  static constexpr double kNameFactor = 1.1;
  static constexpr double kVeilOpacity = 0.3;
  static constexpr ui::CGFloat kSelectedBackgroundShortening = 8;

  const std::string captionCellReuseIdentifier = "captionCell";

  CaptionCell(Tag, ui::TableViewCellStyle style, std::string reuseIdentifier);
  static std::shared_ptr<CaptionCell> make(const std::string& reuseIdentifier = {});

  // Shows `caption`; the row only names the text view for accessibility.
  void configure(const Caption& caption, const ui::IndexPath& indexPath);

  const std::shared_ptr<uikit::AvatarView>& avatarView() const { return avatarView_; }
  const std::shared_ptr<uikit::AvatarView>& lilAvatarView() const { return lilAvatarView_; }
  const std::shared_ptr<ui::Label>& headerLabel() const { return headerLabel_; }
  const std::shared_ptr<ui::Label>& pronounLabel() const { return pronounLabel_; }
  const std::shared_ptr<ui::TextView>& messageTextView() const { return messageTextView_; }
  const std::shared_ptr<conversation::TranslatedMessageView>& translatedMessageView() const {
    return translatedMessageView_;
  }

  const std::optional<std::string>& cellCacheKey() const override { return cellCacheKey_; }
  void setCellCacheKey(std::optional<std::string> key) override { cellCacheKey_ = std::move(key); }

  // Empties the texts and both avatars' pictures and shows the big avatar again; the pronouns,
  // the colours and the ring wait for the next `configure`.
  void prepareForReuse() override;
  void layoutSubviews() override;

 private:
  void setUpFields();
  void setupViews();
  void setUpContentView();
  std::shared_ptr<ui::View> headerContainer(const ui::Color& background);
  void setUpRow(const std::shared_ptr<ui::View>& header);

  std::optional<std::string> cellCacheKey_;
  const std::shared_ptr<uikit::AvatarView> avatarView_ = uikit::AvatarView::make();
  const std::shared_ptr<uikit::AvatarView> lilAvatarView_ = uikit::AvatarView::make();
  const std::shared_ptr<ui::Label> headerLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> pronounLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::TextView> messageTextView_ = std::make_shared<ui::TextView>();
  const std::shared_ptr<conversation::TranslatedMessageView> translatedMessageView_ =
      conversation::TranslatedMessageView::make();
};

}  // namespace halvoran::video
