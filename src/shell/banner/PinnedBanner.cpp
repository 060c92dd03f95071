/*
 * Builds the strip of rows pinned under the top of a screen. Each BannerSegment is a coloured box
 * with a centred, wrapping label 5 points inside it, and a PinnedBanner stacks these rows
 * vertically. PinnedBanner::configure reads the banner configuration and adds an action row, whose
 * tap reaches openModal_ through bannerWithModalTapped, then an info row. Each row stores its bold
 * flag. When the text size changes, updateFonts finds the rows by type and rebuilds each font from
 * that flag.
 */
#include "shell/banner/PinnedBanner.h"

#include <algorithm>

#include "core/config/BannerReader.h"
#include "platform/ui/gesture/GestureRecognizer.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/theme/Styles.h"

namespace halvoran::shell {
namespace {

// Scales the body size down for banner text. For example, a 17-point body gives (17 − 2) × 0.9 =
// 13.5 points.
constexpr ui::CGFloat kFontFactor = 0.9;

// The four edges of `view` `inset` inside `reference`'s, active.
void pin(ui::View& view, ui::View& reference, ui::CGFloat inset) {
  // Switched off so the four constraints below alone place the view, with no constraints from the
  // autoresizing mask fighting them.
  view.setTranslatesAutoresizingMaskIntoConstraints(false);
  // Trailing and bottom take -inset because those anchors grow the other way, so every edge ends
  // up `inset` inside.
  ui::LayoutConstraint::activate({
      view.leadingAnchor().constraintEqualTo(reference.leadingAnchor(), inset),
      view.trailingAnchor().constraintEqualTo(reference.trailingAnchor(), -inset),
      view.topAnchor().constraintEqualTo(reference.topAnchor(), inset),
      view.bottomAnchor().constraintEqualTo(reference.bottomAnchor(), -inset),
  });
}

}  // namespace

ui::Font bannerFont(bool bold) {
  const ui::CGFloat body = ui::Font::preferredFont(ui::TextStyle::body).pointSize();
  // Large text sizes are capped. A 33-point body gives 31 × 0.9 = 27.9, which is clamped to
  // kMaximumFontSize, 27.
  const ui::CGFloat size = std::min((body - 2) * kFontFactor, PinnedBanner::kMaximumFontSize);
  return bold ? ui::Font::boldSystemFont(size)
              : ui::Font::systemFont(size, ui::FontWeight::regular);
}

std::shared_ptr<BannerSegment> BannerSegment::make() {
  // Tag is private, so make is the only way in, and every segment is shared-owned and already set
  // up.
  auto segment = std::make_shared<BannerSegment>(Tag{});
  segment->setUp();
  return segment;
}

void BannerSegment::setUp() {
  mainStack_->setAxis(ui::LayoutAxis::horizontal);
  mainStack_->setAlignment(ui::StackAlignment::fill);
  mainStack_->setDistribution(ui::StackDistribution::fill);
  addSubview(mainStack_);
  pin(*mainStack_, *this, kInset);
  // Zero lines means no limit, so long text wraps by word instead of being cut.
  lblBanner_->setNumberOfLines(0);
  lblBanner_->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  lblBanner_->setTextAlignment(ui::TextAlignment::center);
  mainStack_->addArrangedSubview(lblBanner_);
}

void BannerSegment::configure(const std::string& text, const ui::Color& backgroundColor,
                              bool hasDarkText, bool hasBoldFont) {
  // The flags are kept as well as applied, because updateFonts later rebuilds the font from
  // hasBoldFont.
  setHasDarkText(hasDarkText);
  setHasBoldFont(hasBoldFont);
  setBackgroundColor(backgroundColor);
  lblBanner_->setText(text);
  lblBanner_->setTextColor(hasDarkText ? ui::Color::black() : ui::Color::white());
  lblBanner_->setFont(bannerFont(hasBoldFont));
}

std::shared_ptr<PinnedBanner> PinnedBanner::make() {
  auto banner = std::make_shared<PinnedBanner>(Tag{});
  banner->setUp();
  return banner;
}

void PinnedBanner::setUp() {
  mainStack_->setAxis(ui::LayoutAxis::vertical);
  mainStack_->setAlignment(ui::StackAlignment::fill);
  mainStack_->setDistribution(ui::StackDistribution::fill);
  mainStack_->setSpacing(0);
  setBackgroundColor(ui::Color::clear());
  addSubview(mainStack_);
  pin(*mainStack_, *this, 0);
}

void PinnedBanner::configure(const HalvoranPinnedBanner& banner) {
  using detail::BannerReader;
  // The action row is added first, so it sits above the info row in the vertical stack.
  if (const auto& modal = BannerReader::actionModal(banner)) {
    addActionRow(BannerReader::bannerTitle(*modal));
  }
  if (const auto& message = BannerReader::infoBannerMessage(banner)) addInfoRow(*message);
}

void PinnedBanner::addActionRow(const std::string& bannerTitle) {
  const auto row = BannerSegment::make();
  // The suffix is appended to the title, so a title "Call us" shows as "Call us  >", in regular
  // white text.
  row->configure(bannerTitle + std::string(kActionSuffix),
                 uikit::Styles::color(uikit::Styles::Color::pinnedBannerModal), false, false);
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  // The banner is passed as a weak target, so the recognizer, which the banner's own row holds,
  // does not keep the banner alive.
  tap->addTarget(std::weak_ptr(std::static_pointer_cast<PinnedBanner>(sharedView())),
                 &PinnedBanner::bannerWithModalTapped);
  row->addGestureRecognizer(tap);
  // Turned on explicitly so the row delivers taps to the recognizer.
  row->setUserInteractionEnabled(true);
  mainStack_->addArrangedSubview(row);
}

void PinnedBanner::addInfoRow(const std::string& message) {
  const auto row = BannerSegment::make();
  // The info row has no recognizer, so taps on it do nothing.
  row->configure(message, uikit::Styles::color(uikit::Styles::Color::pinnedBannerInfo), true, true);
  mainStack_->addArrangedSubview(row);
}

void PinnedBanner::bannerWithModalTapped() {
  // Before setOpenModal, or when it is given an empty function, a tap does nothing.
  if (openModal_) openModal_();
}

void PinnedBanner::updateFonts() {
  for (const auto& view : mainStack_->arrangedSubviews()) {
    // Arranged views that are not BannerSegment are skipped by the cast.
    if (const auto row = std::dynamic_pointer_cast<BannerSegment>(view)) {
      row->lblBanner()->setFont(bannerFont(row->hasBoldFont()));
    }
  }
}

void PinnedBanner::traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) {
  View::traitCollectionDidChange(previous);
  // Captured weakly, so a banner released before the main queue runs the block is simply skipped.
  uikit::runOnMain([weak = std::weak_ptr(std::static_pointer_cast<PinnedBanner>(sharedView()))] {
    if (const auto banner = weak.lock()) banner->updateFonts();
  });
}

}  // namespace halvoran::shell
