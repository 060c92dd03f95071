#pragma once

#include <memory>

#include "model/ActionMessages.h"

namespace halvoran::forms {

// The forms the modal shows that the library makes itself.
class AMModalFormBuilder {
 public:
  using Screen = model::ActionMessages::Form::Screen;

  struct Form {
    model::ActionMessages actionMessages;
    // The record's only screen (the very object in its form).
    std::shared_ptr<const Screen> screen;
  };

  // The single-sign-on e-mail collection: "Email Collection Required", one screen asking for an
  // address and its confirmation (both required, of type "email", named "email" and
  // "confirmThisEmail") with one "Submit" button for "updateEmailForSSO". A new record per call.
  static Form ssoEmailCollectionForm();
};

}  // namespace halvoran::forms
