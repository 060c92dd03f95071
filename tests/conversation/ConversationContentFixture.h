#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ConversationCellsFixture.h"
#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/state/conversation/EventStreamState.h"
#include "model/Patient.h"
#include "platform/ui/values/AttributedString.h"
#include "support/state/StateFixtures.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::conversation::test_support {

// The cells' fixture with a container that the rows read: a main store holding the state a test
// chooses, and a clock that stands still until the test moves it.
class ConversationContentTest : public ConversationCellsTest {
 protected:
  ConversationContentTest() { use(core::App::State(clock->now())); }
  ~ConversationContentTest() override { uikit::ThemeConfiguration::useContainer(nullptr); }

  // The rows read `state` from now on.
  void use(core::App::State state) {
    auto store = std::make_shared<core::AppStore>(
        core::makeMainReducers(clock), std::move(state), "halvoran.state.sync",
        std::vector<core::MiddlewarePtr>{}, false, env.runtime());
    auto next = std::make_unique<core::DI>(
        std::vector<core::DI::Registration>{
            core::DI::service(core::DI::Name::mainStore, [store](const auto&) { return store; }),
            core::DI::service(core::DI::Name::dateProvider,
                              [c = clock](const auto&) { return c; })},
        core::DI::Context{env.runtime(), nullptr});
    uikit::ThemeConfiguration::useContainer(next.get());
    container = std::move(next);
  }

  // A signed-in patient who reads `language` (none: no preferences), with `dependent` chosen.
  static core::App::State reading(std::optional<model::LanguageType> language,
                                  std::shared_ptr<const model::Dependent> dependent = nullptr) {
    auto patient = std::make_shared<model::Patient>(*halvoran::test_support::makePatient(9));
    if (language) {
      patient->preferences =
          std::make_shared<const model::PatientPreferences>(model::PatientPreferences{*language});
    }
    return halvoran::test_support::signedIn(std::move(patient), std::move(dependent));
  }

  // Each run of an attributed text: "text|weight×factor", the factor the font's size over
  // (body size − 2), to two places; runs joined with ";".
  static std::string runsOf(const std::optional<ui::AttributedString>& text) {
    if (!text) return "none";
    std::ostringstream out;
    for (const auto& run : text->runs()) {
      const auto& font = run.attributes.font;
      out << (out.tellp() > 0 ? ";" : "")
          << text->string().substr(run.range.location, run.range.length) << "|";
      if (!font) {
        out << "no font";
        continue;
      }
      out << (font->isBold() ? "bold" : "regular") << "×"
          << std::round(font->pointSize() / smallBody() * 100) / 100;
    }
    return out.str();
  }

  const std::shared_ptr<halvoran::test_support::FixedClock> clock =
      std::make_shared<halvoran::test_support::FixedClock>();
  std::unique_ptr<core::DI> container;
};

}  // namespace halvoran::conversation::test_support
