#pragma once

namespace halvoran::ui {

class View;

// The object that receives typed text. At most one responder is first at a time: becoming first
// asks the current one to resign, and fails when it refuses. Used on the main thread only.
class Responder {
 public:
  Responder() = default;
  Responder(const Responder&) = delete;
  Responder& operator=(const Responder&) = delete;
  virtual ~Responder();

  virtual bool canBecomeFirstResponder() const { return false; }
  bool becomeFirstResponder();
  // With `force`, the responder's wish to stay first is not asked.
  bool resignFirstResponder(bool force = false);
  bool isFirstResponder() const { return current_ == this; }
  static Responder* firstResponder() { return current_; }
  // The view this responder is, for endEditing's search of a tree.
  virtual const View* responderView() const = 0;

 protected:
  virtual bool shouldBeginResponding() { return true; }
  virtual void didBeginResponding() {}
  virtual bool shouldEndResponding() { return true; }
  virtual void didEndResponding() {}

 private:
  static inline Responder* current_ = nullptr;
};

// Ends the editing of the first responder when it is `root` or inside it. False when it refused
// (only without `force`).
bool endEditing(const View& root, bool force);

}  // namespace halvoran::ui
