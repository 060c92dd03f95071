#pragma once

#include <memory>
#include <string>

#include "platform/ui/controller/ViewController.h"

namespace halvoran::survey {

// What every question page of the survey shares: the name of the question it shows, by which it
// finds its title, options and saved answer in the state, and the pager it reports answers to,
// held weakly.
template <class Delegate>
class SurveyQuestionPage : public ui::ViewController {
 public:
  explicit SurveyQuestionPage(std::string questionName) : questionName_(std::move(questionName)) {}

  const std::string& questionName() const { return questionName_; }
  std::shared_ptr<Delegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<Delegate> delegate) { delegate_ = std::move(delegate); }

 private:
  std::string questionName_;
  std::weak_ptr<Delegate> delegate_;
};

}  // namespace halvoran::survey
