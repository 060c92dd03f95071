/*
 * Keeps one process-wide results provider in a static slot. Each picker hands itself to that
 * provider when it appears, and the provider later calls finishPicking. finishPicking trims the
 * results and passes them to the delegate if the delegate is still alive. Pickers must be owned by
 * a shared_ptr, because self() relies on shared_from_this.
 */
#include "platform/ui/media/PhotoPickerViewController.h"

#include <utility>

#include "platform/ui/media/HostSlot.h"

namespace halvoran::ui {
namespace {

HostSlot<PhotoResultsProvider>& library() {
  // A function-local static, so the slot is built on first use.
  static HostSlot<PhotoResultsProvider> slot;
  return slot;
}

}  // namespace

std::shared_ptr<PhotoPickerViewController> PhotoPickerViewController::make(
    PhotoPickerConfiguration configuration) {
  return std::make_shared<PhotoPickerViewController>(std::move(configuration));
}

PhotoPickerViewController::PhotoPickerViewController(PhotoPickerConfiguration configuration)
    : configuration_(std::move(configuration)) {}

std::shared_ptr<PhotoResultsProvider> PhotoPickerViewController::registerResultsProvider(
    std::shared_ptr<PhotoResultsProvider> provider) {
  return library().exchange(std::move(provider));
}

std::shared_ptr<PhotoPickerViewController> PhotoPickerViewController::self() {
  return std::static_pointer_cast<PhotoPickerViewController>(shared_from_this());
}

void PhotoPickerViewController::finishPicking(std::vector<PhotoPickerResult> results) {
  const auto limit = static_cast<std::size_t>(configuration_.selectionLimit);
  // For example, a limit of 3 with 5 results keeps the first 3; a limit of 0 or below keeps all of
  // them.
  if (configuration_.selectionLimit > 0 && results.size() > limit) results.resize(limit);
  if (const auto delegate = delegate_.lock()) delegate->pickerDidFinishPicking(self(), results);
}

void PhotoPickerViewController::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  const auto provider = library().get();
  if (provider) provider->pickerDidAppear(self());
}

}  // namespace halvoran::ui
