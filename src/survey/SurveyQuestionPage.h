#pragma once

#include <memory>
#include <string>

#include "model/MembershipStream.h"
#include "platform/publisher/Cancellable.h"
#include "platform/ui/controller/ViewController.h"

namespace halvoran::survey {

// What every question page of the survey shares: the name of the question it shows, by which it
// finds its title, options and saved answer in the state. While it is on screen the page follows
// the active stream: once per new version, the first question of that name in the stream's survey
// goes to `questionDidChange`. A stream without a survey, or a survey without the question, changes
// nothing.
class SurveyQuestionPageBase : public ui::ViewController {
 public:
  using Question = model::MembershipStream::PatientSatSurvey::Field;

  explicit SurveyQuestionPageBase(std::string questionName)
      : questionName_(std::move(questionName)) {}

  const std::string& questionName() const { return questionName_; }

  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

 protected:
  // The question as the service holds it now. What arrives here was saved already: the page shows
  // it and reports nothing.
  virtual void questionDidChange(const Question& question) = 0;

 private:
  std::string questionName_;
  platform::CancellableSet cancellables_;
};

// A question page that reports the patient's answers to the pager, held weakly.
template <class Delegate>
class SurveyQuestionPage : public SurveyQuestionPageBase {
 public:
  using SurveyQuestionPageBase::SurveyQuestionPageBase;

  std::shared_ptr<Delegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<Delegate> delegate) { delegate_ = std::move(delegate); }

 private:
  std::weak_ptr<Delegate> delegate_;
};

}  // namespace halvoran::survey
