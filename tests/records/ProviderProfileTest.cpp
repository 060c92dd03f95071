/*
 * Checks the provider profile in two ways. `ProviderProfilePresenter` alone turns the open stream
 * into two sections of rows: an optional photo row and an introduction row for the visit's
 * provider, then a row for the bio. `ProviderProfileScreenTest` runs the view controller against a
 * store whose active stream changes, to show that the table follows new stream versions only while
 * the screen is visible. It also measures header heights at two text sizes and the photo's layout
 * constraints. The fixture points the theme at its container on construction and clears it on
 * destruction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/state/MainStore.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "model/Encounter.h"
#include "model/MembershipStream.h"
#include "model/Provider.h"
#include "platform/ui/controller/NavigationController.h"
#include "records/provider/ProfileCells.h"
#include "records/provider/ProviderProfilePresenter.h"
#include "records/provider/ProviderProfileViewController.h"
#include "support/core/EffectContainer.h"
#include "support/net/FakeURLSession.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/FakeImageLoader.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/ThemeConfiguration.h"
#include "uikit/views/InsetLabel.h"

namespace halvoran::records {
namespace provider_profile_test {

namespace drive = ui::test_support;
namespace fixtures = halvoran::test_support;
using Entry = ProviderProfilePresenter::Entry;
using Row = ProviderProfilePresenter::Row;

// Stream s1 whose visit is with `provider` (no visit when `withEncounter` is false).
std::shared_ptr<const model::MembershipStream> streamWith(
    std::shared_ptr<const model::Provider> provider, bool withEncounter = true) {
  // The stream always has id "s1"; an encounter carrying the provider is attached only when
  // `withEncounter` is true.
  auto stream = std::make_shared<model::MembershipStream>();
  stream->id = "s1";
  if (withEncounter) {
    auto encounter = std::make_shared<model::Encounter>();
    encounter->provider = std::move(provider);
    stream->activeEncounter = std::move(encounter);
  }
  return stream;
}

std::shared_ptr<const model::Provider> provider(std::string imageUrl, std::string bio) {
  auto made = std::make_shared<model::Provider>();
  made->name = "Dr Ada Lee";
  made->profileImageUrl = std::move(imageUrl);
  made->bio = std::move(bio);
  return made;
}

Row intro() {
  // Each expected row pairs an entry, holding a name, an image URL or a text, with the name of the
  // cell that shows it.
  return {Entry{"Dr Ada Lee", std::nullopt, std::nullopt}, "ProfileIntroductionCell"};
}
Row photo() {
  return {Entry{std::nullopt, "https://h/p.png", std::nullopt}, "ProfileImageCell"};
}
Row text(std::string bio) {
  return {Entry{std::nullopt, std::nullopt, bio}, "ProfileTextAreaCell"};
}

TEST(ProviderProfilePresenter, RowsOfTheVisitsProvider) {
  const struct {
    const char* name;
    std::shared_ptr<const model::MembershipStream> stream;
    std::vector<std::vector<Row>> sections;
  } cases[] = {
      {"photo and bio",
       streamWith(provider("https://h/p.png", "Family medicine")),
       {{photo(), intro()}, {text("Family medicine")}}},
      {"no photo",
       streamWith(provider("", "Family medicine")),
       {{intro()}, {text("Family medicine")}}},
      {"empty bio", streamWith(provider("", "")), {{intro()}, {text("")}}},
      {"no provider", streamWith(nullptr), {{}, {}}},
      {"no visit", streamWith(provider("", "x"), false), {{}, {}}},
      {"no stream", nullptr, {{}, {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh presenter for each case keeps rows from carrying over between cases.
    ProviderProfilePresenter presenter;
    presenter.setStream(c.stream);
    EXPECT_EQ(presenter.sections(), c.sections);
  }
}

class ProviderProfileScreenTest : public ::testing::Test {
 protected:
  ProviderProfileScreenTest() {
    auto state = fixtures::signedIn(fixtures::makePatient(1));
    // The open stream starts with a provider who has both a photo and a bio, so the first drawing
    // has two rows in section 0 and one in section 1.
    state.activeStream = core::EventStream::State(streamWith(provider("https://h/p.png", "Bio")));
    auto made = fixtures::makeStoreContainer(env.runtime(), std::move(state), session);
    store = std::move(made.store);
    container = std::move(made.container);
    uikit::ThemeConfiguration::useContainer(container.get());
  }
  // The destructor body runs before the members are destroyed, so the theme lets go of the
  // container before `container` frees it.
  ~ProviderProfileScreenTest() override { uikit::ThemeConfiguration::useContainer(nullptr); }

  std::size_t rows(std::size_t section) const { return screen->tableView()->numberOfRows(section); }

  const drive::UiEnvironment env;
  const drive::ScopedFakeImageLoader loader;
  const std::shared_ptr<testing_net::FakeURLSession> session =
      std::make_shared<testing_net::FakeURLSession>(env.runtime());
  std::shared_ptr<core::AppStore> store;
  std::unique_ptr<core::DI> container;
  // Declared after `env`, so the screen and navigation controller are made once the UI environment
  // exists.
  const std::shared_ptr<ProviderProfileViewController> screen =
      ProviderProfileViewController::make(std::make_shared<ProviderProfilePresenter>());
  const std::shared_ptr<ui::NavigationController> navigation =
      ui::NavigationController::make(std::make_shared<ui::ViewController>());
};

// While shown, each new version of the open stream redraws the table once; a version the screen
// drew before is not drawn again after it was hidden and shown.
TEST_F(ProviderProfileScreenTest, FollowsTheOpenStreamWhileShown) {
  navigation->pushViewController(screen, false);
  const auto window = drive::makeKeyWindow(navigation);
  drive::pump();
  EXPECT_EQ(screen->title(), "Details");
  EXPECT_EQ(rows(0), 2U);
  EXPECT_EQ(rows(1), 1U);
  // A stream whose encounter has no provider empties section 0 on the next pump.
  store->dispatch(core::EventStream::Action::updateStream(streamWith(nullptr)));
  drive::pump();
  EXPECT_EQ(rows(0), 0U);
  // Hidden, the screen does not follow; the bio is drawn once it shows again.
  navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
  drive::pump();
  // This version has no photo and a bio of "Later", so when it is drawn it yields the single
  // introduction row checked after the pop.
  store->dispatch(core::EventStream::Action::updateStream(streamWith(provider("", "Later"))));
  drive::pump();
  EXPECT_EQ(rows(0), 0U);
  navigation->popViewController(false);
  drive::pump();
  EXPECT_EQ(rows(0), 1U);
  // The same version again changes nothing, even when the presenter was given something else.
  screen->presenter().setStream(nullptr);
  screen->dataSource()->dataSource().update(0, {});
  navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
  drive::pump();
  navigation->popViewController(false);
  drive::pump();
  EXPECT_EQ(screen->dataSource()->dataSource().items()[0].size(), 0U);
}

// Headers are twice the line of the small bold text at every text size; the photo is square at
// the table's width; "About Your Provider" heads the second section only.
TEST_F(ProviderProfileScreenTest, HeadersAndPhotoSizes) {
  auto& presenter = screen->presenter();
  auto& table = *screen->tableView();
  // The 320-point width is the width the section 1 header is expected to match.
  table.setFrame({0, 0, 320, 600});
  for (const auto category :
       {ui::ContentSizeCategory::large, ui::ContentSizeCategory::extraExtraLarge}) {
    drive::setContentSizeCategory(category);
    // The expected height is twice the line height of a bold system font at the body size minus 2,
    // recomputed after each change of text size.
    const auto body = ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2;
    const auto height = 2 * ui::Font::boldSystemFont(body).lineHeight();
    EXPECT_EQ(presenter.heightForHeaderInSection(table, 0), height);
    EXPECT_EQ(presenter.heightForHeaderInSection(table, 1), height);
    EXPECT_EQ(presenter.heightForFooterInSection(table, 0),
              ProviderProfilePresenter::kFooterHeight);
  }
  EXPECT_FALSE(presenter.viewForHeaderInSection(table, 0));
  const auto header =
      std::dynamic_pointer_cast<uikit::InsetLabel>(presenter.viewForHeaderInSection(table, 1));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->text(), "About Your Provider");
  EXPECT_EQ(header->frame().size.width, 320);
  // The photo is as wide as the row and as tall as it is wide.
  const auto cell = ProfileImageCell::make("ProfileImageCell");
  const auto& photo = cell->photo();
  // Looks among the host's constraints for one tying the photo's given attribute to the other
  // item's width, with multiplier 1 and constant 0.
  const auto ties = [&](const ui::ViewPtr& host, ui::LayoutAttribute first,
                        const std::shared_ptr<ui::LayoutItem>& other) {
    for (const auto& c : host->constraints()) {
      if (c->firstItem() == photo && c->firstAttribute() == first && c->secondItem() == other &&
          c->secondAttribute() == ui::LayoutAttribute::width && c->multiplier() == 1 &&
          c->constant() == 0) {
        return true;
      }
    }
    return false;
  };
  // Width matching the content view is stored on the content view, and height matching the photo's
  // own width is stored on the photo, which together make the photo square.
  EXPECT_TRUE(ties(cell->contentView(), ui::LayoutAttribute::width, cell->contentView()));
  EXPECT_TRUE(ties(photo, ui::LayoutAttribute::height, photo));
}

}  // namespace provider_profile_test
}  // namespace halvoran::records
