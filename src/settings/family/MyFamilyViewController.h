#pragma once

#include <memory>

#include "platform/ui/controller/ViewController.h"
#include "platform/ui/table/TableView.h"

namespace halvoran::settings {

// The "My Family" screen, listing its rows on the table it is given. For now it holds the table
// and shows nothing else.
class MyFamilyViewController : public ui::ViewController {
  struct Tag {};

 public:
  MyFamilyViewController(Tag, std::shared_ptr<ui::TableView> tableView)
      : tableView_(std::move(tableView)) {}
  static std::shared_ptr<MyFamilyViewController> make(std::shared_ptr<ui::TableView> tableView) {
    return std::make_shared<MyFamilyViewController>(Tag{}, std::move(tableView));
  }

  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

 private:
  const std::shared_ptr<ui::TableView> tableView_;
};

}  // namespace halvoran::settings
