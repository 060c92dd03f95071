#pragma once

#include <memory>
#include <optional>
#include <string>

#include "shell/cards/CardCell.h"
#include "uikit/buttons/FancyButton.h"

namespace halvoran::core {
struct StreamViewModel;
}  // namespace halvoran::core

namespace halvoran::shell {

// The home screen's card of one membership stream: a primary accent line along the leading edge,
// the round icon (the provider's photo or initials, or the plan's logo), the card's title over its
// details, the red dot of unread activity and a "START CHAT" button that takes no touches (a tap
// anywhere selects the row).
class StreamCardCell : public CardCell {
  struct Tag {};

 public:
  static constexpr std::string_view kReuseIdentifier = "StreamCardCell";
  static constexpr ui::CGFloat kAvatarBorderWidth = 2;

  StreamCardCell(Tag, ui::TableViewCellStyle style, std::string reuseIdentifier);
  static std::shared_ptr<StreamCardCell> make(const std::string& reuseIdentifier = {});

  // Paints the card `background` (or `greyHighlight` while selected) with a `border` and an accent
  // line in `lineColor`, shows `leadingView` as the icon, the header (none clears it) and the
  // details (none leaves them), and titles the button.
  virtual void configure(const ui::Color& background, const ui::Color& border,
                         const ui::Color& lineColor, const std::shared_ptr<ui::View>& leadingView,
                         const std::optional<std::string>& header,
                         const std::optional<std::string>& details,
                         const std::optional<std::string>& buttonTitle);
  // Fills the card from one stream's view model.
  void configure(const core::StreamViewModel& model);

  const std::shared_ptr<ui::View>& leadingLineView() const { return leadingLineView_; }
  const std::shared_ptr<ui::Label>& nameLabel() const { return titleText(); }
  const std::shared_ptr<ui::Label>& detailsLabel() const { return detailText(); }
  const std::shared_ptr<ui::View>& redDotView() const { return redDotView_; }
  const std::shared_ptr<ui::View>& buttonContainer() const { return buttonContainer_; }
  const std::shared_ptr<uikit::FancyButton>& button() const { return button_; }

  void prepareForReuse() override;

 protected:
  virtual void setupViews();

 private:
  const std::shared_ptr<ui::View> leadingLineView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::View> redDotView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::View> buttonContainer_ = std::make_shared<ui::View>();
  const std::shared_ptr<uikit::FancyButton> button_ = uikit::FancyButton::make();
};

}  // namespace halvoran::shell
