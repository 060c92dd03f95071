#include "uikit/helpers/ViewHelpers.h"

#include "platform/ui/view/LayoutConstraint.h"

namespace halvoran::uikit {

void pinToContentView(ui::VisualEffectView& effectView, const std::shared_ptr<ui::View>& view) {
  const auto content = effectView.contentView();
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      view->topAnchor().constraintEqualTo(content->topAnchor()),
      view->leftAnchor().constraintEqualTo(content->leftAnchor()),
      view->bottomAnchor().constraintEqualTo(content->bottomAnchor()),
      view->rightAnchor().constraintEqualTo(content->rightAnchor()),
  });
}

void pinToEdges(ui::View& inner, ui::View& outer) {
  inner.setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      inner.topAnchor().constraintEqualTo(outer.topAnchor()),
      inner.bottomAnchor().constraintEqualTo(outer.bottomAnchor()),
      inner.leadingAnchor().constraintEqualTo(outer.leadingAnchor()),
      inner.trailingAnchor().constraintEqualTo(outer.trailingAnchor()),
  });
}

void deselectSelectedRow(ui::TableView& table, bool animated) {
  if (const auto selected = table.indexPathForSelectedRow()) table.deselectRow(*selected, animated);
}

}  // namespace halvoran::uikit
