#pragma once

#include <halvoran/HalvoranPinnedBanner.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/values/Color.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/StackView.h"

namespace halvoran::shell {

// The banner's font: the system font of min((body − 2) × 0.9, 27) points, bold or regular.
ui::Font bannerFont(bool bold);

// One row of the pinned banner: its text centred and wrapped, 5 points inside the row's own
// background.
class BannerSegment : public ui::View {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kInset = 5;

  explicit BannerSegment(Tag) {}
  static std::shared_ptr<BannerSegment> make();

  const std::shared_ptr<ui::StackView>& mainStack() const { return mainStack_; }
  const std::shared_ptr<ui::Label>& lblBanner() const { return lblBanner_; }
  // Black text when set, white otherwise.
  bool hasDarkText() const { return hasDarkText_; }
  virtual void setHasDarkText(bool dark) { hasDarkText_ = dark; }
  bool hasBoldFont() const { return hasBoldFont_; }
  virtual void setHasBoldFont(bool bold) { hasBoldFont_ = bold; }

  virtual void configure(const std::string& text, const ui::Color& backgroundColor,
                         bool hasDarkText, bool hasBoldFont);

 private:
  void setUp();

  const std::shared_ptr<ui::StackView> mainStack_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::Label> lblBanner_ = std::make_shared<ui::Label>();
  bool hasDarkText_ = false;
  bool hasBoldFont_ = false;
};

// The strip the host configures, pinned under the top of a screen: a dark-red row with the action
// modal's banner title that runs `openModal` when tapped, over a pale-yellow row with the info
// message. Built once from the configuration; afterwards only its fonts follow the text size.
class PinnedBanner : public ui::View {
  struct Tag {};

 public:
  static constexpr std::string_view kActionSuffix = "  >";
  static constexpr ui::CGFloat kMaximumFontSize = 27;

  explicit PinnedBanner(Tag) {}
  static std::shared_ptr<PinnedBanner> make();

  const std::shared_ptr<ui::StackView>& mainStack() const { return mainStack_; }
  const std::function<void()>& openModal() const { return openModal_; }
  virtual void setOpenModal(std::function<void()> openModal) { openModal_ = std::move(openModal); }

  // Adds the action row when the banner has an action modal, then the info row when it has an
  // info message. Called once, right after creation.
  virtual void configure(const HalvoranPinnedBanner& banner);
  // What a tap on the action row does: runs `openModal` when there is one.
  void bannerWithModalTapped();
  // Sets every row's font again by the text size now, keeping bold and regular.
  void updateFonts();

  // Fonts are refreshed after the main queue turns, once the trait change has been delivered.
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 private:
  void setUp();
  void addActionRow(const std::string& bannerTitle);
  void addInfoRow(const std::string& message);

  const std::shared_ptr<ui::StackView> mainStack_ = std::make_shared<ui::StackView>();
  std::function<void()> openModal_;
};

}  // namespace halvoran::shell
