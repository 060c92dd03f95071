#pragma once

#include <memory>
#include <optional>

#include "forms/model/FormModel.h"
#include "forms/page/FormPageBuilder.h"
#include "model/ActionMessages.h"
#include "platform/ui/controller/ViewController.h"

namespace halvoran::forms {

// The plainest form host: one page of a form whose answers go into a model of any kind, judged by
// that model's own check. Its buttons are enabled by the check but act on nothing: the creator,
// which holds the model, decides what the answers are for. Cancel (on the right of its navigation
// item) dismisses it and leaves the answers in the model. The keyboard is followed from each
// appearance to the next disappearance. Made through `make`; shown inside a navigation
// controller presented modally. Main queue only.
class InternalFormScreenVC : public ui::ViewController {
  struct Tag {};

 public:
  using Screen = model::ActionMessages::Form::Screen;

  InternalFormScreenVC(Tag, std::shared_ptr<const Screen> formScreen,
                       std::shared_ptr<FormModel> model);
  static std::shared_ptr<InternalFormScreenVC> make(std::shared_ptr<const Screen> formScreen,
                                                    std::shared_ptr<FormModel> model);

  const std::shared_ptr<const Screen>& formScreen() const { return formScreen_; }
  const std::shared_ptr<FormModel>& model() const { return model_; }
  // The page: its views, buttons, scroll state and keyboard observer.
  FormPageBuilder& page() const { return *page_; }

  void setupCancelButton();
  void cancelButtonTapped();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 private:
  const std::shared_ptr<const Screen> formScreen_;
  const std::shared_ptr<FormModel> model_;
  std::shared_ptr<FormPageBuilder> page_;
};

}  // namespace halvoran::forms
