#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/view/View.h"

namespace halvoran::shell {

// One card of the home screen's card sections. Cards are told apart by `id` alone, so the list
// diff keeps a card whose texts or icon changed as the same row (the home reloads its whole table,
// so the new texts still show).
struct UniversalCardCellModel {
  std::string id;
  // Shown in the card's leading square; the card keeps its square as it is without one.
  std::shared_ptr<ui::View> leadingView = nullptr;
  std::string header;
  std::string details;
  // Carried for other owners; the home cards show no button.
  std::optional<std::string> buttonTitle = std::nullopt;

  friend bool operator==(const UniversalCardCellModel& a, const UniversalCardCellModel& b) {
    return a.id == b.id;
  }
};

}  // namespace halvoran::shell
