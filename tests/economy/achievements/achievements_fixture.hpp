/*
 * Runs the game-service code against a scripted service that logs each call and answers when the
 * test tells it to. A test signs in with connect(), acts, then reads what reached the service
 * through reports() and what was held back through queue(). The log belongs to the installed
 * service, while the waiting achievements sit in the "aches" store, so the two views are
 * independent.
 */
#pragma once
// The game service's world: a scripted service, the coin store's fixture (stores, remote
// configuration, a device profile of either platform) and a configured table of Android
// achievement ids.
#include <string>

#include "economy/coins/coins_fixture.hpp"
#include "economy/game_center.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/native/game_services.hpp"

class GameServiceTest : public CoinsTest {
 protected:
  using Event = platform::native::GameServiceEvent;
  using Phase = platform::native::GameServicePhase;

  void SetUp() override {
    // The base setup goes first because it resets the native services, and the scripted one is
    // installed after that.
    CoinsTest::SetUp();
    comm_GGGameCenter::resetForTests();
    games = &platform::native::install<platform::native::GameServices>(
        std::make_unique<platform::native::ScriptedGameServices>());
    // A key left out, such as brazil_comp, and one mapped to "xxx" both let a test reach the case
    // without an id.
    config_deployment::setForTests(Json{{"achievementIds",
                                         {{"morocco_comp", "A_morocco"},
                                          {"canada_comp", "A_canada"},
                                          {"rush_hour", "A_rush"},
                                          {"secrets_1", "A_secrets1"},
                                          {"s_crossword", "A_cross"},
                                          {"solve_daily", "A_daily"},
                                          {"addicted", "xxx"},
                                          {"lvl10", "A_lvl10"},
                                          {"lvl50", "A_lvl50"},
                                          {"lvl100", "A_lvl100"},
                                          {"lvl200", "A_lvl200"},
                                          {"lvl500", "A_lvl500"},
                                          {"lvl1000", "A_lvl1000"},
                                          {"lvl2000", "A_lvl2000"},
                                          {"stars10", "A_stars10"},
                                          {"secrets_3", "A_secrets3"},
                                          {"secrets_5", "A_secrets5"},
                                          {"secrets_10", "A_secrets10"}}}});
  }
  void TearDown() override {
    comm_GGGameCenter::resetForTests();
    config_deployment::setForTests(Json::object());
    CoinsTest::TearDown();
  }

  static comm_GGGameCenter& gc() { return comm_GGGameCenter::getInstance(); }
  // The defaults describe a success; event(Phase::Login, true, "", true) is a cancelled sign-in.
  static Event event(Phase phase, bool isError = false, std::string message = "", bool cancelled = false) {
    Event e;
    e.phase = phase;
    e.isError = isError;
    e.errorMessage = std::move(message);
    e.cancelled = cancelled;
    return e;
  }
  // A successful sign-in of the platform in use.
  void connect() {
    gc().login(false);
    // The answer needs the login above it, and the phase that means success differs by platform.
    ASSERT_TRUE(games->answerLogin(event(comm_device::isiOS() ? Phase::Login : Phase::LoggedIn)));
    rt->advance(1);
    // Earlier calls are dropped, so reports() starts empty after connecting.
    games->log.clear();
  }
  static Json queue() { return comm_datasaver::create("aches")->get("achIdToInc", Json::object()); }
  // The achievement reports in order: {id, percent} on iOS, {id, steps} (or -1 for a plain
  // unlock) elsewhere.
  std::vector<std::pair<std::string, double>> reports() const {
    std::vector<std::pair<std::string, double>> out;
    for (const auto& c : games->log.calls()) {
      // An unlock logged without a percent becomes -1, as in {"A_morocco", -1}; three steps on
      // A_cross give {"A_cross", 3}.
      if (c.op == "unlock") out.emplace_back(c.args["id"], c.args.value("percentComplete", -1.0));
      if (c.op == "increment") out.emplace_back(c.args["id"], c.args["steps"]);
    }
    return out;
  }

  platform::native::ScriptedGameServices* games = nullptr;
};
