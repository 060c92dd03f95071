#pragma once

namespace halvoran::settings {

// Told when an editor has written a new value into its row; the owner reads the row itself and
// redraws.
class EditProfileFieldViewControllerDelegate {
 public:
  virtual ~EditProfileFieldViewControllerDelegate() = default;
  virtual void didUpdateField() = 0;
};

}  // namespace halvoran::settings
