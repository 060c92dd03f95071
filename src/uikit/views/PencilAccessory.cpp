/*
 * Sets or clears a table cell's accessory view, depending on whether the row is disabled.
 */
#include "uikit/views/PencilAccessory.h"

#include "platform/ui/view/ImageView.h"
#include "uikit/theme/Styles.h"

namespace halvoran::uikit {

void applyPencilAccessory(ui::TableViewCell& cell, bool disable) {
  if (disable) {
    cell.setAccessoryView(nullptr);
    return;
  }
  auto pencil = ui::Image::systemNamed("pencil", {.weight = ui::FontWeight::black});
  // If the symbol is not found, the image view is still set, with no image.
  if (pencil) {
    pencil = pencil->withTintColor(Styles::color(Styles::Color::text),
                                   ui::RenderingMode::alwaysOriginal);
  }
  cell.setAccessoryView(std::make_shared<ui::ImageView>(pencil));
}

}  // namespace halvoran::uikit
