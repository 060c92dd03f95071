/*
 * Declares the controller behind one progress-note screen. The presenter is fixed when the
 * controller is built, and the patient, note and optional plan come in through setters. Its
 * subviews are created together with the controller and only exposed through read-only getters.
 * `make` returns the controller in a shared pointer, and the private steps below build and fill
 * the screen from that state.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "conversation/presenter/EventStreamPresenter.h"
#include "conversation/views/TranslatedMessageView.h"
#include "model/Patient.h"
#include "model/StreamEvent.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/ScrollView.h"
#include "platform/ui/view/StackView.h"
#include "platform/ui/view/TextView.h"
#include "records/AttendingProviderView.h"
#include "uikit/controllers/BackArrowViewController.h"
#include "uikit/views/InsetLabel.h"

namespace halvoran::records {

// The screen of one progress note from the conversation: a header with the note's day and time,
// the note (links and phone numbers tappable), its translation when there is one, and the
// attending provider with the plan. Made with the presenter whose date texts it shows; filled once
// when it loads, so later changes of the note or the plan do not show.
class ProgressNoteViewController : public ui::ViewController {
  // Constructor key: the public constructor asks for one, and `make` passes it in so that `make`
  // can build the controller in a shared pointer.
  struct Tag {};

 public:
  // Layout sizes in points, kept public next to the views they size.
  static constexpr ui::CGFloat kStackTop = 20;
  static constexpr ui::CGFloat kSideInset = 16;
  static constexpr ui::CGFloat kTranslationSpacing = 28;
  static constexpr ui::CGFloat kLineHeight = 0.5;
  static constexpr ui::CGFloat kLineSpacing = 4;
  static constexpr ui::EdgeInsets kNoteInset{-6, -4, 0, 0};
  static constexpr ui::EdgeInsets kProviderLabelInsets{16, 16, 4, 16};
  static constexpr ui::CGFloat kRingWidth = 2;

  ProgressNoteViewController(Tag,
                             std::shared_ptr<const conversation::EventStreamPresenter> presenter);
  // Builds the controller in a shared pointer with `presenter`, which then stays fixed for the
  // controller's lifetime.
  static std::shared_ptr<ProgressNoteViewController> make(
      std::shared_ptr<const conversation::EventStreamPresenter> presenter);

  const std::shared_ptr<const conversation::EventStreamPresenter>& streamPresenter() const {
    return streamPresenter_;
  }
  // The patient of the note's stream; the conversation sets it, the screen does not show it.
  const std::shared_ptr<const model::Patient>& patient() const { return patient_; }
  // Set this, the note and the plan before the view loads, because the screen reads them only
  // once.
  void setPatient(std::shared_ptr<const model::Patient> patient) { patient_ = std::move(patient); }
  const std::shared_ptr<const model::StreamEvent>& progressNote() const { return progressNote_; }
  void setProgressNote(std::shared_ptr<const model::StreamEvent> note) {
    progressNote_ = std::move(note);
  }
  const std::optional<std::string>& plan() const { return plan_; }
  void setPlan(std::optional<std::string> plan) { plan_ = std::move(plan); }

  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<ui::StackView>& scrollContentStackView() const {
    return scrollContentStackView_;
  }
  const std::shared_ptr<conversation::TranslatedMessageView>& translatedMessageView() const {
    return translatedMessageView_;
  }
  const std::shared_ptr<ui::TextView>& noteTextView() const { return noteTextView_; }
  const std::shared_ptr<uikit::InsetLabel>& providerLabel() const { return providerLabel_; }
  const std::shared_ptr<ui::View>& providerLabelContainer() const {
    return providerLabelContainer_;
  }
  const std::shared_ptr<ui::View>& line() const { return line_; }
  const std::shared_ptr<AttendingProviderView>& providerCell() const { return providerCell_; }
  const std::shared_ptr<uikit::BackArrowViewController>& backButton() const { return backButton_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

 private:
  std::shared_ptr<ProgressNoteViewController> self();
  void makeViews();
  void addNavigation();
  void labelBackItem();
  void layOut();
  void showProvider();
  void showTranslation();
  void showNote();

  // Given at construction and never replaced.
  const std::shared_ptr<const conversation::EventStreamPresenter> streamPresenter_;
  std::shared_ptr<const model::Patient> patient_;
  // Null until `setProgressNote` is called.
  std::shared_ptr<const model::StreamEvent> progressNote_;
  // Empty when the note has no plan.
  std::optional<std::string> plan_;
  // Each view is created together with the controller and never replaced, so every getter returns
  // the same object both before and after the view loads.
  const std::shared_ptr<ui::ScrollView> scrollView_ = std::make_shared<ui::ScrollView>();
  const std::shared_ptr<ui::StackView> scrollContentStackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<conversation::TranslatedMessageView> translatedMessageView_ =
      conversation::TranslatedMessageView::make();
  const std::shared_ptr<ui::TextView> noteTextView_ = std::make_shared<ui::TextView>();
  const std::shared_ptr<uikit::InsetLabel> providerLabel_ = std::make_shared<uikit::InsetLabel>();
  const std::shared_ptr<ui::View> providerLabelContainer_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::View> line_ = std::make_shared<ui::View>();
  const std::shared_ptr<AttendingProviderView> providerCell_ = AttendingProviderView::make();
  // Stays null until the controller sets it, so `backButton()` can return null.
  std::shared_ptr<uikit::BackArrowViewController> backButton_;
};

}  // namespace halvoran::records
