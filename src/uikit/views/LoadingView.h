#pragma once

#include <memory>

#include "platform/ui/control/ActivityIndicator.h"
#include "platform/ui/view/View.h"

namespace halvoran::uikit {

// A background-coloured strip with a spinning indicator in its middle: the paging footer of long
// lists.
class LoadingView : public ui::View {
  struct Tag {};

 public:
  LoadingView(Tag, ui::Rect frame);
  static std::shared_ptr<LoadingView> make(ui::Rect frame = {});

  const std::shared_ptr<ui::ActivityIndicator>& spinner() const { return spinner_; }

  void layoutSubviews() override;

 private:
  void setUp();

  std::shared_ptr<ui::ActivityIndicator> spinner_;
};

}  // namespace halvoran::uikit
