/*
 * Drives the family picker end to end against a local Python service. The fixture checks that
 * python3 is present, points the resource bundle at the repository's resources and builds the
 * signed-in library, whose main thread runs every UI step through onMain. The single test signs
 * in, waits for the store's family list and puts a home screen in a key window. It then presents a
 * fresh picker twice: first as the patient, where the only row is her dependent, then with the
 * dependent current, where the only row is the patient. Each choice is checked through the store's
 * current dependent and the picker closing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/state/models/Models.h"
#include "platform/foundation/ResourceBundle.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/view/Window.h"
#include "shell/family/FamilyPickerCell.h"
#include "shell/family/FamilyPickerViewController.h"
#include "support/Layers.h"
#include "support/core/StateWaiter.h"
#include "support/net/PythonPeer.h"
#include "support/service/LibraryOnService.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/TableDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/controllers/StyledNavigation.h"
#include "uikit/views/StyledTableView.h"

namespace halvoran::shell {
namespace family_picker_integration_test {

using test_support::StateWaiter;

// The library signed in through the facade against the local service (the patient Ada with her
// dependent Tim) on a threaded runtime; the picker runs on the runtime's main thread.
class FamilyPickerIntegrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here returns from SetUp before library_ is built. gtest then skips the test
    // body, and TearDown's check of library_ keeps it from using a library that was never made.
    ASSERT_TRUE(testing_net::pythonAvailable());
    platform::ResourceBundle::setPath(std::filesystem::path(HALVORAN_TEST_SUPPORT_DIR) / ".." /
                                      ".." / "resources");
    library_.emplace();
  }
  void TearDown() override {
    if (library_) {
      // The window and home screen are released on the library's main thread while library_ still
      // holds a value, because onMain is only reachable through it.
      library_->onMain([this] {
        window_.reset();
        home_.reset();
      });
      library_.reset();
    }
    // Clears the bundle path so later tests start without it.
    platform::ResourceBundle::setPath(std::nullopt);
  }

  // Opens a new picker over the home screen; true once it lists `names`.
  bool openListing(const std::vector<std::string>& names) {
    // Any earlier picker is dismissed first, so each call shows a new picker that fills from the
    // current store state rather than reusing old rows.
    library_->onMain([this] {
      home_->dismiss(false);
      picker_ = FamilyPickerViewController::make(
          uikit::StyledTableView::make({}, ui::TableViewStyle::grouped));
      home_->present(uikit::styled(picker_), false);
    });
    // The vector comparison needs the exact names in the same order. eventually retries it, giving
    // the new picker time to fill its rows.
    return library_->eventually([this, &names] { return shownNames() == names; });
  }

  // The names the picker's rows show.
  std::vector<std::string> shownNames() {
    std::vector<std::string> names;
    auto& table = *picker_->tableView();
    // Rows are read through the data source's cellForRowAt rather than from visible cells, so
    // every row counts. A cell that is not a FamilyPickerCell, or has no text, gives "", so it
    // shows up as a mismatch instead of being dropped.
    for (std::size_t row = 0; row < table.numberOfRows(0); ++row) {
      const auto cell = std::dynamic_pointer_cast<FamilyPickerCell>(
          picker_->dataSource()->cellForRowAt(table, {0, row}));
      names.push_back(cell ? cell->nameLabel()->text().value_or("") : "");
    }
    return names;
  }

  std::optional<testing_service::LibraryOnService> library_;
  std::shared_ptr<ui::ViewController> home_ = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<FamilyPickerViewController> picker_;
};

TEST_F(FamilyPickerIntegrationTest, ThePickerListsTheFamilyAndChoosingTheDependentShowsThem) {
  // The waiter is made on the store before signIn, so it can see the family list arrive from the
  // sign-in.
  auto& store = *library_->container().resolve(DI::Name::mainStore);
  StateWaiter waiter(store);
  ASSERT_EQ(library_->signIn(), HalvoranResult::success);
  ASSERT_TRUE(waiter.waitFor(
      [](const App::State& s) { return !s.models->familyPatients.value().empty(); }));
  // The window is made only after the family list is in the store.
  ASSERT_TRUE(library_->onMain([this] { window_ = ui::test_support::makeKeyWindow(home_); }));

  // The list leaves out the person shown: the patient sees her dependent.
  ASSERT_TRUE(openListing({"Tim Lovelace"}));
  // onMain returns whether the block ran; the tap's own result is checked inside it.
  ASSERT_TRUE(library_->onMain([this] {
    EXPECT_TRUE(ui::test_support::tapRow(*picker_->tableView(), {0, 0}));
  }));
  // 202 is the id this test expects for Tim. Choosing his row must make him the current dependent.
  ASSERT_TRUE(waiter.waitFor([](const App::State& s) {
    const auto& dependent = s.currentDependent.value();
    return dependent && dependent->id == 202;
  }));
  // Choosing a row also closes the picker.
  EXPECT_TRUE(library_->eventually([this] { return !home_->presentedViewController(); }));

  // With Tim current, the list now holds only the patient.
  ASSERT_TRUE(openListing({"Ada Lovelace"}));
  ASSERT_TRUE(library_->onMain([this] {
    EXPECT_TRUE(ui::test_support::tapRow(*picker_->tableView(), {0, 0}));
  }));
  // Choosing the patient's own row clears the current dependent to an empty pointer.
  EXPECT_TRUE(waiter.waitFor([](const App::State& s) { return !s.currentDependent.value(); }));
}

}  // namespace family_picker_integration_test
}  // namespace halvoran::shell
