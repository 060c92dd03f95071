#pragma once

#include <memory>
#include <optional>

#include "platform/ui/values/Color.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/View.h"

namespace halvoran::uikit {

// A section header: one multi-line label, inset from the header's safe area. Screens set the
// insets and the text right after making it; the insets in force are applied at the next
// constraint update.
class DefaultSectionHeader : public ui::View {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kMinimumLabelHeight = 26;

  DefaultSectionHeader(Tag, ui::Rect frame, std::optional<ui::Color> background);
  // On `backgroundDark`, or on `background` when given.
  static std::shared_ptr<DefaultSectionHeader> make(ui::Rect frame = {});
  static std::shared_ptr<DefaultSectionHeader> make(const ui::Color& background, ui::Rect frame);

  ui::CGFloat leadingInset = 0;
  ui::CGFloat trailingInset = 0;
  ui::CGFloat topInset = 5;
  ui::CGFloat bottomInset = 2;

  const std::shared_ptr<ui::Label>& label() const { return label_; }
  const ui::Color& headerBackgroundColor() const { return headerBackgroundColor_; }

  void updateConstraints() override;

 private:
  void setUp();

  const std::shared_ptr<ui::Label> label_ = std::make_shared<ui::Label>();
  ui::Color headerBackgroundColor_;
  ui::ConstraintPtr leading_, top_, trailing_, bottom_;
};

}  // namespace halvoran::uikit
