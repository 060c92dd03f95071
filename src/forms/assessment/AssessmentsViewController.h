#pragma once

#include <memory>
#include <utility>

#include "forms/assessment/RefreshViewDelegate.h"
#include "model/ActionMessages.h"
#include "platform/ui/controller/ViewController.h"

namespace halvoran::forms {

// The paged assessment over an action-message form, shown as the root of a navigation controller
// that the caller presents. `shouldSendStreamId` says whether the submission names the open
// stream. For now it only holds what it was made with; the pages come with the pager itself.
class AssessmentsViewController : public ui::ViewController {
  struct Tag {};

 public:
  AssessmentsViewController(Tag, model::ActionMessages actionMessages, bool shouldSendStreamId)
      : actionMessages_(std::move(actionMessages)), shouldSendStreamId_(shouldSendStreamId) {}
  static std::shared_ptr<AssessmentsViewController> make(model::ActionMessages actionMessages,
                                                         bool shouldSendStreamId) {
    return std::make_shared<AssessmentsViewController>(Tag{}, std::move(actionMessages),
                                                       shouldSendStreamId);
  }

  const model::ActionMessages& actionMessages() const { return actionMessages_; }
  bool shouldSendStreamId() const { return shouldSendStreamId_; }
  std::shared_ptr<RefreshViewDelegate> refreshDelegate() const { return refreshDelegate_.lock(); }
  void setRefreshDelegate(std::weak_ptr<RefreshViewDelegate> d) { refreshDelegate_ = std::move(d); }

 private:
  const model::ActionMessages actionMessages_;
  const bool shouldSendStreamId_;
  std::weak_ptr<RefreshViewDelegate> refreshDelegate_;
};

}  // namespace halvoran::forms
