/*
 * Fills a home card row from a `UniversalCardCellModel` through `SimplifiedCardCell::configure`,
 * using the theme's background and `primary` colours.
 */
#include "shell/cards/SimplifiedCardPresenter.h"

#include "logging/Logger.h"
#include "shell/cards/SimplifiedCardCell.h"
#include "uikit/theme/Styles.h"

namespace halvoran::shell {

std::shared_ptr<ui::TableViewCell> SimplifiedCardPresenter::cell(
    const Model& model, const uikit::TableViewProperties& properties) const {
  // The cast yields null when the dequeued cell is absent or of another class.
  const auto card = std::dynamic_pointer_cast<SimplifiedCardCell>(properties.dequeuedCell);
  if (!card) {
    logging::Logger::log(
        [] { return std::string("A home card row was given a cell that is no simplified card"); },
        logging::LogType::error, logging::LogCategory::none, "SimplifiedCardPresenter");
    return properties.dequeuedCell;
  }
  using uikit::Styles;
  // `header` and `details` become engaged optionals, so both labels are always set, even to empty
  // strings.
  card->configure(Styles::color(Styles::Color::background), Styles::color(Styles::Color::primary),
                  model.leadingView, model.header, model.details);
  return card;
}

}  // namespace halvoran::shell
