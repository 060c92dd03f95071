#pragma once

#include <memory>
#include <string>
#include <variant>

#include "forms/model/FormModel.h"
#include "net/CError.h"

namespace halvoran::forms {

class AMModalVC;

// The model of the form shown in the action-message modal: the e-mail rules join the screen
// check, and the one submission stores the address as a profile update. Main queue only.
class AMModalModel : public FormModel {
 public:
  static constexpr const char* kEmailField = "email";
  static constexpr const char* kConfirmEmailField = "confirmThisEmail";

  using FormModel::FormModel;

  // True when every field passes `fieldPasses`; a screen without fields passes.
  bool validate(const Screen& screen) const override;
  // A field that is not required, or has no name, passes. "email" passes when its text reads as
  // an address; "confirmThisEmail" when it equals that text exactly (letter case and blanks
  // count), or, without an address, when it holds anything; any other field when it is answered.
  bool fieldPasses(const Field& field) const;

  // Sends the answers but the confirmation as a silent profile update. Success: `from` is
  // dismissed, then its delegate hears `didUpdateField()`. Failure: an alert over `from` with the
  // error's title and message; the modal keeps its answers. Either way `from` hears
  // `submissionEnded()` last.
  void updateEmailForSSO(const std::shared_ptr<AMModalVC>& from);

 private:
  const std::string* textAt(const std::string& name) const;
  static void finishUpdate(const std::shared_ptr<AMModalVC>& from,
                           const std::variant<bool, net::CError>& outcome);
};

}  // namespace halvoran::forms
