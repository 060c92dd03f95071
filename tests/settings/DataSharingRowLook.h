#pragma once

#include <string>
#include <utility>

#include "settings/datasharing/DataSharingTableViewCell.h"

namespace halvoran::settings::data_sharing_row_look {

// The buttons a consent row shows, in its order: "O" OPT-OUT, "N" NEEDS REVIEW, "R" REVISE,
// "V" VIEW, "-" for each hidden one.
inline std::string shownButtons(const DataSharingTableViewCell& cell) {
  std::string shown;
  for (const auto& [button, letter] :
       {std::pair{cell.optOutButton(), 'O'}, std::pair{cell.needsReviewButton(), 'N'},
        std::pair{cell.reviseButton(), 'R'}, std::pair{cell.viewButton(), 'V'}}) {
    shown += button->isHidden() ? '-' : letter;
  }
  return shown;
}

}  // namespace halvoran::settings::data_sharing_row_look
