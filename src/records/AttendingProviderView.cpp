/*
 * Builds the provider block shown under a progress note. make constructs the view and runs setUp,
 * which styles the two labels, the avatar ring and the separator, and limits accessibility to the
 * name. setUp then calls layOut, which adds the four parts and pins them with constraints.
 */
#include "records/AttendingProviderView.h"

#include "conversation/views/SmallBodySize.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "uikit/theme/Styles.h"

namespace halvoran::records {
namespace attending_provider_detail {

// Labels wrap by word over as many lines as the text needs, since a line count of 0 means
// unlimited.
void styleText(ui::Label& label, ui::Font font) {
  label.setFont(std::move(font));
  label.setTextColor(uikit::Styles::color(uikit::Styles::Color::text));
  label.setNumberOfLines(0);
  label.setLineBreakMode(ui::LineBreakMode::byWordWrapping);
}

}  // namespace attending_provider_detail

// The Tag parameter is private, so outside code builds the view through make, which also runs
// setUp.
AttendingProviderView::AttendingProviderView(Tag) : ui::View(ui::Rect{}) {}

std::shared_ptr<AttendingProviderView> AttendingProviderView::make() {
  auto view = std::make_shared<AttendingProviderView>(Tag{});
  view->setUp();
  return view;
}

void AttendingProviderView::setUp() {
  attending_provider_detail::styleText(
      *name_, ui::Font::boldSystemFont(conversation::smallBodySize() * kNameFactor));
  attending_provider_detail::styleText(*planName_,
                                       ui::Font::systemFont(conversation::smallBodySize()));
  avatar_->setBorder(uikit::Styles::color(uikit::Styles::Color::primary), kRingWidth);
  separator_->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::border));
  // The block is read as its name alone.
  setIsAccessibilityElement(false);
  name_->setIsAccessibilityElement(true);
  setAccessibilityElements(std::vector<std::shared_ptr<ui::View>>{name_});
  layOut();
}

void AttendingProviderView::layOut() {
  for (const ui::ViewPtr& part : {ui::ViewPtr(avatar_), ui::ViewPtr(name_), ui::ViewPtr(planName_),
                                  ui::ViewPtr(separator_)}) {
    // Autoresizing masks are turned off so that only the constraints below size and place each
    // part.
    part->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(part);
  }
  ui::LayoutConstraint::activate({
      avatar_->widthAnchor().constraintEqualToConstant(kAvatarSide),
      avatar_->heightAnchor().constraintEqualToConstant(kAvatarSide),
      avatar_->topAnchor().constraintEqualTo(topAnchor(), kInset),
      avatar_->leadingAnchor().constraintEqualTo(leadingAnchor(), kInset),
      name_->leadingAnchor().constraintEqualTo(avatar_->trailingAnchor(), kNameGap),
      name_->trailingAnchor().constraintEqualTo(trailingAnchor()),
      name_->topAnchor().constraintEqualTo(avatar_->topAnchor(), kNameTop),
      planName_->leadingAnchor().constraintEqualTo(name_->leadingAnchor()),
      planName_->trailingAnchor().constraintEqualTo(name_->trailingAnchor()),
      planName_->topAnchor().constraintEqualTo(name_->bottomAnchor()),
      planName_->bottomAnchor().constraintEqualTo(bottomAnchor(), -kInset),
      separator_->heightAnchor().constraintEqualToConstant(kSeparatorHeight),
      separator_->bottomAnchor().constraintEqualTo(bottomAnchor()),
      separator_->leadingAnchor().constraintEqualTo(leadingAnchor(), kInset),
      separator_->trailingAnchor().constraintEqualTo(trailingAnchor(), kSeparatorOverhang),
  });
}

}  // namespace halvoran::records
