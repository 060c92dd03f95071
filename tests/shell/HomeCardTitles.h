/*
 * Test helper that reads the stream cards' titles by asking the home for the cell of each row in
 * its streams section, in row order.
 */
#pragma once

#include <string>
#include <vector>

#include "shell/home/PatientStreamPickerViewController.h"
#include "shell/home/StreamCardCell.h"

namespace halvoran::shell::home_cards {

// The titles of the stream cards `home`'s table shows, in row order.
inline std::vector<std::string> cardTitles(PatientStreamPickerViewController& home) {
  using Home = PatientStreamPickerViewController;
  auto& table = *home.tableView();
  std::vector<std::string> titles;
  for (std::size_t row = 0; row < table.numberOfRows(Home::streams); ++row) {
    const auto card = std::dynamic_pointer_cast<StreamCardCell>(
        home.cellForRowAt(table, ui::IndexPath{Home::streams, row}));
    // A cell that is not a StreamCardCell gives "<not a card>", and a card whose label has no text
    // gives an empty title.
    titles.push_back(card ? card->nameLabel()->text().value_or("") : "<not a card>");
  }
  return titles;
}

}  // namespace halvoran::shell::home_cards
