#pragma once
// The world of the ways of getting coins: the coin store's fixture with a scripted share
// sheet (the social apps installed), a scripted ads SDK for the rewarded video, a scripted
// offer wall and browser, the network clock on a loopback time server, and a plain home
// scene under the overlays.
#include <string>
#include <vector>

#include "account/current_user.hpp"
#include "economy/add_coins.hpp"
#include "economy/coins/coins_fixture.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/time/network_clock.hpp"
#include "foundation/time/time_peer.hpp"
#include "platform/display/on_screen.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/input/input.hpp"
#include "platform/native/ads.hpp"
#include "platform/native/offer_wall.hpp"
#include "platform/native/share.hpp"
#include "platform/native/system_ui.hpp"
#include "platform/scene/scene.hpp"
#include "services/ads.hpp"
#include "platform/core/test_resets.hpp"
#include "services/outside_links.hpp"
#include "ui/dialogs/popup_scene.hpp"
#include "support/ads_ready.hpp"

class OffersTest : public CoinsTest {
 protected:
  using Ref = platform::Ref<platform::DisplayObject>;

  void SetUp() override {
    platform::test_resets::runAll();  // the follow link chosen by an earlier test among them
    CoinsTest::SetUp();
    AddCoins::resetForTests();
    comm_videoNetworks::resetForTests();
    share = &platform::native::install<platform::native::Share>(std::make_unique<platform::native::ScriptedShare>());
    share->installed = {"instagram"};
    ads = &platform::native::install<platform::native::Ads>(std::make_unique<platform::native::ScriptedAds>());
    testing_support::adsReady(*ads);
    wall = &platform::native::install<platform::native::OfferWall>(
        std::make_unique<platform::native::ScriptedOfferWall>());
    browser = &platform::native::install<platform::native::SystemUi>(
        std::make_unique<platform::native::ScriptedSystemUi>());
    config_deployment::setForTests(
        Json{{"followUsLinks", Json::array({"insta://pelorvansk", "tw://pelorvansk", "fb://pelorvansk"})}});
    app_configuration::resetRunCacheForTests();
    comm_videoNetworks::init([] {});
    NetworkClock::reset();
    NetworkClock::setTimeSourceUrl(peer.url());
    rt->scenes().registerScene("home", [] { return std::make_unique<platform::Scene>(); });
    popup_scene::registerScene(rt->scenes());
    rt->scenes().go("home");
    rt->advance(20);
  }
  void TearDown() override {
    CurrentUserData::setUser(std::nullopt);
    NetworkClock::reset();
    config_deployment::setForTests(Json::object());
    comm_videoNetworks::resetForTests();
    AddCoins::resetForTests();
    CoinsTest::TearDown();
  }

  // The runtime made anew for a screen of that size, the home scene showing.
  void restartAt(double width, double height) {
    rt.reset();
    rt = platform::Runtime::create({.contentWidth = width, .contentHeight = height});
    rt->stage().setImageProvider(std::make_shared<platform::render::FileImageProvider>());
    rt->scenes().registerScene("home", [] { return std::make_unique<platform::Scene>(); });
    popup_scene::registerScene(rt->scenes());
    rt->scenes().go("home");
    rt->advance(20);
  }
  // The first object named so under `root`, depth first.
  static Ref find(const Ref& root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name == name) return root;
    if (auto g = std::dynamic_pointer_cast<platform::Group>(root))
      for (int i = 1; auto c = g->child(i); ++i)
        if (auto f = find(c, name)) return f;
    return nullptr;
  }

  void sync() {
    NetworkClock::sync();
    rt->runUntilIdle(20000);
    ASSERT_TRUE(NetworkClock::isSynced());
  }
  // A rewarded video is loaded and ready, or none is.
  void video(bool ready) {
    comm_videoNetworks::resetForTests();
    ads->loaded.clear();
    comm_videoNetworks::init([] {});
    if (ready) {
      comm_videoNetworks::load();
      const auto* load = ads->log.last("load");
      ASSERT_TRUE(load);
      ads->send(platform::native::AdPhase::Loaded, platform::native::AdKind::RewardedVideo, load->args.value("unit", ""));
    }
    rt->advance(1);
  }
  // The offer wall reports coins earned there.
  void wallEarned(int coins) {
    wall->answerCoins(coins);
    rt->advance(1);
  }

  // Shown objects whose name matches (see onscreen::nameMatches), in drawing order.
  std::vector<platform::onscreen::Shown> shown(const std::string& name) const {
    std::vector<platform::onscreen::Shown> out;
    for (auto& s : platform::onscreen::shownObjects(rt->stage()))
      if (platform::onscreen::nameMatches(s.object->name, name)) out.push_back(s);
    return out;
  }
  Ref named(const std::string& name) const {
    auto all = shown(name);
    return all.empty() ? nullptr : all.back().object;
  }
  bool shows(const std::string& text) const {
    for (auto& s : platform::onscreen::shownObjects(rt->stage()))
      if (auto t = std::dynamic_pointer_cast<platform::Text>(s.object); t && t->text() == text) return true;
    return false;
  }
  void tap(const std::string& name) {
    auto all = shown(name);
    ASSERT_FALSE(all.empty()) << name;
    const auto p = all.back().centre();
    rt->input().tapAt(p.x, p.y);
    rt->advance(20);
  }

  timetest::TimePeer peer;
  platform::native::ScriptedShare* share = nullptr;
  platform::native::ScriptedAds* ads = nullptr;
  platform::native::ScriptedOfferWall* wall = nullptr;
  platform::native::ScriptedSystemUi* browser = nullptr;
};
