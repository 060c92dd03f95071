/*
 * Lets lifecycle tests see several controllers' callbacks interleaved in one shared vector as
 * "<name>.<callback>" strings. The test can then compare exact cross-controller order, such as one
 * controller's willDisappear falling between another's willMove and load.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/ViewController.h"
#include "support/Layers.h"

namespace halvoran::ui::test_support {

using CallLog = std::vector<std::string>;

// A controller that writes each lifecycle and containment callback to a shared log as
// "<name>.<callback>".
class RecordingController : public ViewController {
 public:
  RecordingController(std::string name, std::shared_ptr<CallLog> log)
      : name_(std::move(name)), log_(std::move(log)) {}

  void viewDidLoad() override { note("load"); }
  void viewWillAppear(bool) override { note("willAppear"); }
  void viewDidAppear(bool) override { note("didAppear"); }
  void viewWillDisappear(bool) override { note("willDisappear"); }
  void viewDidDisappear(bool) override { note("didDisappear"); }
  // Only whether a parent is given is logged, so entries read "willMove(parent)" or
  // "willMove(nil)".
  void willMove(const ViewControllerPtr& parent) override {
    note(parent ? "willMove(parent)" : "willMove(nil)");
  }
  void didMove(const ViewControllerPtr& parent) override {
    note(parent ? "didMove(parent)" : "didMove(nil)");
  }
  void note(const std::string& what) { log_->push_back(name_ + "." + what); }

 private:
  std::string name_;
  // Shared by every recorder of a scene, so one vector holds all their calls in order.
  std::shared_ptr<CallLog> log_;
};

inline std::shared_ptr<RecordingController> recording(const std::string& name,
                                                      const std::shared_ptr<CallLog>& log) {
  return std::make_shared<RecordingController>(name, log);
}

}  // namespace halvoran::ui::test_support
