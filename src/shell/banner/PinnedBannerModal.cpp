/*
 * Builds the sheet that the banner's action row opens. PinnedBannerModal::configure fills a
 * vertical stack with the header, the sub-header and one ContactLineItem per contact option.
 * viewDidLoad later puts that stack into a scroll view and adds Done, so configure can run before
 * the view loads. Each contact row either shows bold heading text or, when it has an address, an
 * underlined link that opens the address on tap. Every font is recomputed from the body text size;
 * updateFonts redoes them after trait changes, on the next main-queue turn.
 */
#include "shell/banner/PinnedBannerModal.h"

#include <algorithm>

#include "core/config/BannerReader.h"
#include "platform/texts/SharedTexts.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/control/BarButtonItem.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/gesture/GestureRecognizer.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/theme/Styles.h"

namespace halvoran::shell {
namespace {

using detail::BannerReader;
using uikit::Styles;

constexpr ui::CGFloat kContactFactor = 1.3;
constexpr ui::CGFloat kContactMaximum = 35;
constexpr ui::CGFloat kHeaderFactor = 1.1;
constexpr ui::LayoutPriority kFitHeight{250};

// Every font in this file is derived from the body text size minus 2.
ui::CGFloat bodySize() {
  return ui::Font::preferredFont(ui::TextStyle::body).pointSize();
}

ui::Font headerFont() {
  // For example, a 17-point body gives (17 − 2) × 1.1 = 16.5 points. There is no cap, unlike the
  // contact rows.
  return ui::Font::boldSystemFont((bodySize() - 2) * kHeaderFactor);
}
ui::Font subHeaderFont() {
  return ui::Font::systemFont(bodySize() - 2, ui::FontWeight::regular);
}

// Maps each icon to a symbol name. none falls through to an empty name, though configure never
// asks for it.
std::string_view symbolName(HalvoranContactIcon icon) {
  switch (icon) {
    case HalvoranContactIcon::chat:
      return "bubble.left.and.bubble.right.fill";
    case HalvoranContactIcon::phone:
      return "phone.fill";
    case HalvoranContactIcon::text:
      return "iphone";
    case HalvoranContactIcon::tty:
      return "teletype.answer";
    case HalvoranContactIcon::link:
      return "arrow.up.forward.square";
    case HalvoranContactIcon::none:
      break;
  }
  return {};
}

void wrapLines(ui::Label& label) {
  label.setNumberOfLines(0);
  label.setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  // Required vertical compression resistance keeps wrapped lines from being squeezed; the scroll
  // view takes the extra height instead.
  label.setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                ui::LayoutAxis::vertical);
}

}  // namespace

ui::Font contactLineFont(bool bold) {
  // For example, a 17-point body gives 15 × 1.3 = 19.5 points, while a 30-point body gives 36.4,
  // which is capped at 35.
  const ui::CGFloat size = std::min((bodySize() - 2) * kContactFactor, kContactMaximum);
  return bold ? ui::Font::boldSystemFont(size)
              : ui::Font::systemFont(size, ui::FontWeight::regular);
}

ui::AttributedString underlinedLinkText(const std::string& text) {
  ui::TextAttributes attributes;
  attributes.font = contactLineFont(false);
  attributes.foregroundColor = Styles::color(Styles::Color::link);
  attributes.underlineStyle = ui::UnderlineStyle::single;
  return ui::AttributedString(text, attributes);
}

// ---- ContactLineItem

std::shared_ptr<ContactLineItem> ContactLineItem::make() {
  // Tag is private, so every row is shared-owned; that is what lets configure hand sharedView() to
  // the recognizer.
  auto item = std::make_shared<ContactLineItem>(Tag{});
  item->setUp();
  return item;
}

void ContactLineItem::setUp() {
  mainStack_->setAxis(ui::LayoutAxis::horizontal);
  mainStack_->setAlignment(ui::StackAlignment::fill);
  mainStack_->setDistribution(ui::StackDistribution::fill);
  mainStack_->setSpacing(kSpacing);
  addSubview(mainStack_);
  mainStack_->setTranslatesAutoresizingMaskIntoConstraints(false);
  // The stack fills the row with no inset; spacing between icon and text comes from kSpacing.
  ui::LayoutConstraint::activate({
      mainStack_->leadingAnchor().constraintEqualTo(leadingAnchor()),
      mainStack_->trailingAnchor().constraintEqualTo(trailingAnchor()),
      mainStack_->topAnchor().constraintEqualTo(topAnchor()),
      mainStack_->bottomAnchor().constraintEqualTo(bottomAnchor()),
  });
}

void ContactLineItem::configure(const HalvoranContactOption& option) {
  rawText_ = BannerReader::contactText(option);
  lineItemURL_ = BannerReader::contactURL(option);
  // The look follows only whether there is an address, whatever the text says.
  needsTitleDesign_ = !lineItemURL_;
  const auto icon = BannerReader::icon(option);
  // The icon is added before the label, so it leads the row.
  if (icon != HalvoranContactIcon::none) addIcon(icon);
  // Also sets the text, since updateFont puts it in either as plain or as attributed text.
  updateFont();
  if (lineItemURL_) {
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    // Held weakly so the recognizer, which this row owns, does not keep the row alive.
    tap->addTarget(std::weak_ptr(std::static_pointer_cast<ContactLineItem>(sharedView())),
                   &ContactLineItem::openURLForItem);
    addGestureRecognizer(tap);
    setUserInteractionEnabled(true);
  }
  wrapLines(*lblContact_);
  lblContact_->setTextAlignment(ui::TextAlignment::left);
  mainStack_->addArrangedSubview(lblContact_);
  // True only when addIcon found an image and arranged the icon; otherwise these constraints are
  // skipped.
  if (imgIcon_->superview()) {
    imgIcon_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The icon is a square as tall as the label, so a label that wraps onto more lines makes a
    // larger icon.
    ui::LayoutConstraint::activate({
        imgIcon_->widthAnchor().constraintEqualTo(lblContact_->heightAnchor()),
        imgIcon_->heightAnchor().constraintEqualTo(lblContact_->heightAnchor()),
    });
  }
}

// Without the symbol on this system (one error line names it) the row shows no icon.
void ContactLineItem::addIcon(HalvoranContactIcon icon) {
  const auto image = Styles::symbolImage(symbolName(icon));
  // A missing symbol leaves imgIcon_ out of the stack, which the superview check in configure
  // relies on.
  if (!image) return;
  imgIcon_->setContentMode(ui::ContentMode::scaleAspectFit);
  imgIcon_->setImage(image);
  imgIcon_->setTintColor(Styles::color(Styles::Color::link));
  mainStack_->addArrangedSubview(imgIcon_);
}

// The look follows the address alone, so a row that cannot be tapped never looks like a link.
void ContactLineItem::updateFont() {
  if (needsTitleDesign_) {
    lblContact_->setText(rawText_);
    lblContact_->setFont(contactLineFont(true));
    lblContact_->setTextColor(Styles::color(Styles::Color::text));
    return;
  }
  // The attributed string carries its own font, colour and underline, so setFont and setTextColor
  // are not used here.
  lblContact_->setAttributedText(underlinedLinkText(rawText_));
  lblContact_->setNumberOfLines(0);
}

void ContactLineItem::openURLForItem() {
  // Rows without an address have no recognizer, and the guard makes a direct call harmless too.
  if (lineItemURL_) ui::Application::shared().open(*lineItemURL_);
}

// ---- PinnedBannerModal

std::shared_ptr<PinnedBannerModal> PinnedBannerModal::make() {
  // No set-up here: the views are laid out in viewDidLoad, and content comes from configure.
  return std::make_shared<PinnedBannerModal>(Tag{});
}

void PinnedBannerModal::configure(const HalvoranActionModal& modal) {
  setTitle(BannerReader::modalTitle(modal));
  headerLabel_->setFont(headerFont());
  // The gap replaces kStackSpacing below this label only: 15 points under the header and 42 under
  // the sub-header.
  addText(headerLabel_, BannerReader::modalHeader(modal), kHeaderGap);
  bodyLabel_->setFont(subHeaderFont());
  addText(bodyLabel_, BannerReader::modalSubHeader(modal), kSubHeaderGap);
  for (const auto& option : BannerReader::contactOptions(modal)) {
    // Null options are skipped, so no empty rows appear.
    if (!option) continue;
    const auto item = ContactLineItem::make();
    item->configure(*option);
    mainStack_->addArrangedSubview(item);
    // Rows are kept so updateFonts can reach them without searching the stack.
    contactItems_.push_back(item);
  }
}

void PinnedBannerModal::addText(const std::shared_ptr<ui::Label>& label, const std::string& text,
                                ui::CGFloat gap) {
  label->setText(text);
  wrapLines(*label);
  mainStack_->addArrangedSubview(label);
  mainStack_->setCustomSpacing(gap, *label);
}

void PinnedBannerModal::viewDidLoad() {
  ViewController::viewDidLoad();
  setupView();
}

void PinnedBannerModal::setupView() {
  const auto& root = view();
  root->setBackgroundColor(Styles::color(Styles::Color::background));
  root->addSubview(scrollView_);
  auto& scroll = *scrollView_;
  scroll.setTranslatesAutoresizingMaskIntoConstraints(false);
  mainStack_->setAxis(ui::LayoutAxis::vertical);
  mainStack_->setAlignment(ui::StackAlignment::fill);
  mainStack_->setDistribution(ui::StackDistribution::fill);
  mainStack_->setSpacing(kStackSpacing);
  // Together with the labels' required resistance, this makes tall content grow the scroll area
  // instead of shrinking text.
  mainStack_->setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                      ui::LayoutAxis::vertical);
  scroll.addSubview(mainStack_);
  auto& stack = *mainStack_;
  stack.setTranslatesAutoresizingMaskIntoConstraints(false);
  const auto safe = scroll.safeAreaLayoutGuide();
  // At low priority (250), the stack stretches to the scroll view's height when the content is
  // short, and gives way when the content is taller so the column can scroll.
  auto fitHeight = stack.heightAnchor().constraintEqualTo(scroll.heightAnchor());
  fitHeight->setPriority(kFitHeight);
  // The scroll view fills the root view, while the stack sits 16 points inside the safe area at
  // the sides and 25 points below the top.
  ui::LayoutConstraint::activate({
      scroll.leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      scroll.trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      scroll.topAnchor().constraintEqualTo(root->topAnchor()),
      scroll.bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      stack.leadingAnchor().constraintEqualTo(safe->leadingAnchor(), kSideInset),
      stack.trailingAnchor().constraintEqualTo(safe->trailingAnchor(), -kSideInset),
      stack.topAnchor().constraintEqualTo(scroll.topAnchor(), kTopInset),
      stack.bottomAnchor().constraintEqualTo(scroll.bottomAnchor()),
      fitHeight,
  });
  addDoneButton();
}

void PinnedBannerModal::addDoneButton() {
  auto done = std::make_shared<ui::BarButtonItem>(
      texts::localized(texts::SharedStrings::doneButtonTitle, "Done"),
      ui::BarButtonItemStyle::done);
  // The target is weak, so the bar item does not keep the sheet alive.
  done->setAction(std::weak_ptr(std::static_pointer_cast<PinnedBannerModal>(shared_from_this())),
                  &PinnedBannerModal::doneButtonAction);
  navigationItem()->setRightBarButtonItem(done);
}

void PinnedBannerModal::updateFonts() {
  headerLabel_->setFont(headerFont());
  bodyLabel_->setFont(subHeaderFont());
  // Each row keeps its own look; only its size follows the new text size.
  for (const auto& item : contactItems_) item->updateFont();
}

void PinnedBannerModal::doneButtonAction() {
  // The sheet is shown inside a navigation controller, so dismissing through it removes the whole
  // wrapper. Without one, the sheet dismisses itself.
  if (const auto navigation = navigationController()) {
    navigation->dismiss(uikit::transitionsAnimate());
    return;
  }
  dismiss(uikit::transitionsAnimate());
}

void PinnedBannerModal::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ViewController::traitCollectionDidChange(previous);
  uikit::runOnMain(
      [weak = std::weak_ptr(std::static_pointer_cast<PinnedBannerModal>(shared_from_this()))] {
        if (const auto modal = weak.lock()) modal->updateFonts();
      });
}

}  // namespace halvoran::shell
