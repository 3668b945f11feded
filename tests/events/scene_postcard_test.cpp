// The island postcard over the world map: the card it reads, the achievement of a world island
// only, the back key held while it opens, the item handed to the map where it stands, the
// share reward once per award level, and the fireworks' sounds.
#include <gtest/gtest.h>

#include "economy/coins_manager.hpp"
#include "events/home_dressing.hpp"
#include "events/ramadan_map_part.hpp"
#include "events/monthly_cards.hpp"
#include "events/monthly_map.hpp"
#include "events/scene_postcard.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "map/award_card_receiver.hpp"
#include "map/cards.hpp"
#include "map/drawing/drawing_fixture.hpp"
#include "map/scene_map.hpp"
#include "platform/audio/sounds.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "platform/native/remote_config.hpp"
#include "platform/native/share.hpp"
#include "platform/services/files.hpp"
#include "support/content_peer.hpp"

namespace {

using platform::Json;
using platform::Ref;

// An event map as far as the postcard sees it: a scene that takes the card's hand-back.
class EventMapScene : public platform::Scene, public AwardCardReceiver {
 public:
  void awardCardClosed(const std::string& island, const Ref<platform::DisplayObject>& item) override {
    closedIsland = island;
    handedItem = item;
    ++closed;
  }
  std::string closedIsland;
  Ref<platform::DisplayObject> handedItem;
  int closed = 0;
};

class Postcard : public map_tests::DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    scene_map::registerScene();
    rt->scenes().registerScene("scene_main_menu", [] { return std::make_unique<platform::Scene>(); });
    rt->scenes().registerScene("event_map", [] { return std::make_unique<EventMapScene>(); });
    home_dressing::install();
  }

  // The world map opened just after the first island's award level was solved.
  scene_map* mapWithWorldCard() {
    const auto& card = cards::cards().front();
    cards::levelFinished(card.awardFor, true);
    app_settings::set(app_settings::showSpProg, card.awardFor);
    setCurrentLevel(card.awardFor + 1);
    rt->scenes().go(scene_map::kName);
    rt->advance(50);
    return dynamic_cast<scene_map*>(rt->scenes().getScene(scene_map::kName));
  }
  // The Ramadan postcard over an event map, its card (award level 31) just earned.
  EventMapScene* eventMapWithRamadanCard() {
    monthlyCards::setMonthType(monthlyCards::calcMonthType(true, false));
    monthlyCards::levelFinished(31, true, false);
    return overEventMap(Json{{"monthly", true}, {"isRamadan", true}});
  }
  // The postcard opened with these parameters over an event map.
  EventMapScene* overEventMap(const Json& params) {
    rt->scenes().go("event_map");
    rt->advance(50);
    platform::SceneOptions o;
    o.isModal = true;
    o.params = params;
    if (!rt->scenes().showOverlay(scene_postcard::kName, o)) return nullptr;
    rt->advance(10);
    return dynamic_cast<EventMapScene*>(rt->scenes().getScene("event_map"));
  }
  static const PartDrawing* findDrawing(const Ref<platform::Group>& group) {
    if (!group) return nullptr;
    for (const auto& child : group->children()) {
      if (const auto* d = dynamic_cast<const PartDrawing*>(child.get())) return d;
      if (auto g = std::dynamic_pointer_cast<platform::Group>(child))
        if (const auto* d = findDrawing(g)) return d;
    }
    return nullptr;
  }
  scene_postcard* postcard() { return dynamic_cast<scene_postcard*>(rt->scenes().overlay()); }
  bool islandReported() { return !comm_datasaver::create("aches")->get("newIslandStartTime", nullptr).is_null(); }
  void back() {
    if (auto onBack = rt->scenes().overlayOnBack) { EXPECT_TRUE(onBack()); }
    rt->advance(1);
  }
};

TEST_F(Postcard, WorldCardReportsTheIslandAndHandsItsItemToTheMap) {
  scene_map* m = mapWithWorldCard();
  ASSERT_TRUE(m);
  auto* p = postcard();
  ASSERT_TRUE(p && p->card);
  EXPECT_FALSE(p->isMonthly);
  EXPECT_EQ(p->islandVisName, cards::IslandName(cards::cards().front()));
  ASSERT_TRUE(p->item);
  rt->advance(600);  // the overlay's slide in: the card is awarded and the island reported
  EXPECT_FALSE(cards::cardToAward());
  EXPECT_TRUE(islandReported());

  back();  // still opening: held
  EXPECT_EQ(postcard(), p);
  rt->advance(2000);
  ASSERT_TRUE(p->allVisible);
  const auto item = p->item;
  const auto before = item->contentBounds();
  back();
  EXPECT_FALSE(p->item);
  const platform::DisplayObject* o = item.get();
  while (o && o != m->view().get()) o = o->parent();
  EXPECT_TRUE(o) << "the item now lies in the map's view";
  const auto after = item->contentBounds();
  EXPECT_NEAR((after.xMin + after.xMax) / 2, (before.xMin + before.xMax) / 2, 1);
  EXPECT_NEAR((after.yMin + after.yMax) / 2, (before.yMin + before.yMax) / 2, 1);
  EXPECT_TRUE(app_settings::get(app_settings::showSpProg).is_null()) << "the map took the hand-off";
  rt->advance(3000);
  EXPECT_FALSE(rt->scenes().overlay());
  EXPECT_FALSE(item->parent()) << "the map flew the item into the award button";
}

TEST_F(Postcard, EventCardIsNotAWorldIsland) {
  scene_map* m = mapWithWorldCard();
  ASSERT_TRUE(m && postcard());
  rt->advance(3000);
  back();
  rt->advance(500);
  comm_datasaver::create("aches")->set("newIslandStartTime", nullptr);

  monthlyCards::levelFinished(31, true, false);
  platform::SceneOptions o;
  o.isModal = true;
  o.params = Json{{"monthly", true}, {"isRamadan", true}};
  ASSERT_TRUE(rt->scenes().showOverlay(scene_postcard::kName, o));
  rt->advance(10);
  auto* p = postcard();
  ASSERT_TRUE(p && p->card);
  EXPECT_TRUE(p->isMonthly);
  EXPECT_EQ(p->islandVisName, "رمضان");
  EXPECT_TRUE(p->item) << "the month's item";
  EXPECT_FALSE(monthlyCards::cardToAward()) << "awarded as it shows";
  EXPECT_FALSE(islandReported());
}

// The Ramadan card: its island drawn by the Ramadan map's part with its day buttons (levels 7
// to 31) popping in, and the item handed to the event map as it closes.
TEST_F(Postcard, EventCardDrawsItsEventPartAndHandsItsItemToTheEventMap) {
  EventMapScene* m = eventMapWithRamadanCard();
  ASSERT_TRUE(m);
  auto* p = postcard();
  ASSERT_TRUE(p && p->card && p->item);
  const PartDrawing* drawing = findDrawing(p->island);
  ASSERT_TRUE(drawing) << "the event part draws the island";
  EXPECT_EQ(drawing->mode, PartDrawing::Mode::Postcard);
  ASSERT_EQ(drawing->levels.size(), 25u);
  for (const auto& button : drawing->levels) {
    EXPECT_TRUE(dynamic_cast<EventLevelButton*>(button.get())) << "an event level button";
    EXPECT_EQ(button->alpha, 0) << "pops in later";
  }
  rt->advance(150);
  EXPECT_EQ(drawing->levels.front()->alpha, 0) << "the first starts at 450 ms";
  back();  // still opening: held
  EXPECT_EQ(postcard(), p);
  EXPECT_EQ(m->closed, 0);
  rt->advance(4200);  // the 25th at 150 x 25 + 300 ms, for 250 ms
  for (const auto& button : drawing->levels) EXPECT_EQ(button->alpha, 1);
  back();
  EXPECT_EQ(m->closed, 1);
  EXPECT_EQ(m->closedIsland, "ramadan");
  ASSERT_TRUE(m->handedItem);
  const platform::DisplayObject* o = m->handedItem.get();
  while (o && o != m->view().get()) o = o->parent();
  EXPECT_TRUE(o) << "the item now lies in the event map's view";
}

// World and event cards keep their paid levels apart: a world level above 31 already paid
// leaves the Ramadan card's first share paid, and each card pays once.
TEST_F(Postcard, WorldCupCardDrawsTheWorldCupPart) {
  monthlyCards::levelFinished(30, false, true);
  ASSERT_TRUE(overEventMap(Json{{"monthly", true}, {"isWorldcup", true}}));
  auto* p = postcard();
  ASSERT_TRUE(p && p->card);
  EXPECT_EQ(p->islandVisName, "كأس العالم");
  const PartDrawing* drawing = findDrawing(p->island);
  ASSERT_TRUE(drawing) << "the World Cup part draws the island";
  EXPECT_EQ(drawing->mode, PartDrawing::Mode::Postcard);
  EXPECT_EQ(drawing->levels.size(), 21u);  // levels 10 to 30
}

// The monthly island's card: its island drawn by the monthly map's part, the name of the
// monthly map (its first card's), and the island's downloaded token as the item, read from the
// documents folder and handed to the map.
TEST_F(Postcard, MonthlyCardDrawsTheMonthlyIslandWithItsDownloadedToken) {
  Json parts = Json::array(), levels = Json::array(), heads = Json::array();
  for (const char* key : {"mi_a", "mi_b"}) {
    Json files = Json::array();
    for (char kind : {'i', 'f', 't'}) {
      const std::string address = std::string("https://pictures.invalid/") + key + kind + ".png";
      platform::files::writeWhole(monthly_map::pictureFile(key, kind, address), onlinetest::pngBytes(40));
      files.push_back(address);
    }
    parts.push_back(Json::array({key, 700, 800, files}));
    for (int part = 0; part < 2; ++part) {
      levels.push_back(Json::array({Json::array({200, 600}), Json::array({350, 450}), Json::array({500, 300})}));
      heads.push_back(Json::array({Json::array({240, 600}), Json::array({390, 450}), Json::array({540, 300})}));
    }
  }
  const Json info{{"parts", parts},
                  {"levelsLoc", levels},
                  {"headLoc", heads},
                  {"flagLoc", Json::array({Json::array({400, 200, "", 0}), Json::array({400, 200, "", 0})})},
                  {"cards", Json::array({Json{{"awardFor", 6}, {"island", "mi_a"}, {"island_ar", "جزر القمر"}},
                                         Json{{"awardFor", 12}, {"island", "mi_b"}, {"island_ar", "ب"}}})}};
  bool built = false;
  monthly_map::setup(info, [&](const std::string& a) { built = a.empty(); });
  rt->runUntilIdle();
  ASSERT_TRUE(built);
  monthlyCards::levelFinished(12, false, false);
  ASSERT_TRUE(overEventMap(Json{{"monthly", true}, {"isRamadan", false}}));
  auto* p = postcard();
  ASSERT_TRUE(p && p->card);
  EXPECT_EQ(p->card->island, "mi_b");
  EXPECT_EQ(p->islandVisName, "جزر القمر") << "the monthly map's name, not the card's";
  const PartDrawing* drawing = findDrawing(p->island);
  ASSERT_TRUE(drawing) << "the monthly map's part draws the island";
  EXPECT_EQ(drawing->mode, PartDrawing::Mode::Postcard);
  EXPECT_EQ(drawing->island, "mi_b");
  EXPECT_EQ(drawing->levels.size(), 3u);
  auto item = std::dynamic_pointer_cast<platform::Image>(p->item);
  ASSERT_TRUE(item) << "the downloaded token";
  EXPECT_EQ(item->file, *monthly_map::getTokenRes("mi_b"));
  rt->advance(3000);
  back();
  auto* m = dynamic_cast<EventMapScene*>(rt->scenes().getScene("event_map"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->closedIsland, "mi_b");
  EXPECT_EQ(m->handedItem, item);
}

TEST_F(Postcard, FirstShareOfAnAwardLevelPaysTenCoinsLater) {
  auto& remote = platform::native::install<platform::native::RemoteConfig>(
      std::make_unique<platform::native::ScriptedRemoteConfig>());
  remote.stage("shareHashTags", R"("#جزيرة_مكتملة")");
  remote.fetch(0, {});
  remote.completeFetches(true);
  rt->advance(1);
  auto& share = platform::native::install<platform::native::Share>(std::make_unique<platform::native::ScriptedShare>());
  share.installed = {"whatsapp"};
  const int award = cards::cards().front().awardFor;
  struct Case {
    bool ramadan;
    int worldPaid;
    std::optional<int> ramadanPaid;  // already paid for this year's Ramadan card
    int coins, worldAfter;
  } cases[] = {
      {false, 0, {}, 10, award},
      {false, award + 40, {}, 0, award + 40},
      {true, 40, {}, 10, 40},
      {true, 0, 31, 0, 0},
  };
  for (const auto& c : cases) {
    app_settings::set(app_settings::gotAwardedForReachingLevel, c.worldPaid);
    app_settings::set(app_settings::gotAwardedForEventCards, nullptr);
    const bool opened = c.ramadan ? eventMapWithRamadanCard() != nullptr : mapWithWorldCard() != nullptr;
    auto* p = postcard();
    ASSERT_TRUE(opened && p && p->card) << c.ramadan;
    if (c.ramadanPaid) app_settings::set(app_settings::gotAwardedForEventCards, Json{{*p->eventCardKey, *c.ramadanPaid}});
    rt->advance(2500);
    const int coins = coinsManager::coins();
    for (int round = 0; round < 2; ++round) {  // a second share of the same level pays nothing
      p->share("whatsapp");
      rt->advance(200);  // the card's picture is captured first
      ASSERT_TRUE(share.answer(Json{{"completed", true}, {"network", "whatsapp"}}));
      rt->advance(12000 - 100);
      EXPECT_EQ(coinsManager::coins(), coins + (round ? c.coins : 0)) << "not before 12 s";
      rt->advance(200);
      EXPECT_EQ(coinsManager::coins(), coins + c.coins) << c.ramadan << " " << c.worldPaid;
    }
    EXPECT_EQ(app_settings::get(app_settings::gotAwardedForReachingLevel), c.worldAfter);
    if (c.ramadan) {
      const Json levels = app_settings::get(app_settings::gotAwardedForEventCards);
      ASSERT_TRUE(levels.is_object() && levels.size() == 1) << levels.dump();
      EXPECT_EQ(levels.begin().value(), 31);
      EXPECT_EQ(levels.begin().key().rfind("ramadan", 0), 0u) << levels.dump();
    }
    const std::string words = share.log.calls().back().args.value("text", "");
    EXPECT_NE(words.find(" وأكملت جزيرة " + p->islandVisName), std::string::npos) << words;
    EXPECT_NE(words.find("#جزيرة_مكتملة"), std::string::npos) << words;
    back();
    rt->advance(500);
    rt->scenes().go("scene_main_menu");
    rt->advance(600);
  }
}

// The reward is stored as pending the moment the share completes: a start before its timer
// has run credits it, and the timer then pays nothing more.
TEST_F(Postcard, PendingShareRewardIsCreditedOnce) {
  auto& share = platform::native::install<platform::native::Share>(std::make_unique<platform::native::ScriptedShare>());
  share.installed = {"whatsapp"};
  ASSERT_TRUE(eventMapWithRamadanCard());
  auto* p = postcard();
  ASSERT_TRUE(p);
  rt->advance(2500);
  const int coins = coinsManager::coins();
  p->share("whatsapp");
  rt->advance(200);
  ASSERT_TRUE(share.answer(Json{{"completed", true}, {"network", "whatsapp"}}));
  rt->advance(1000);
  EXPECT_EQ(coinsManager::coins(), coins);
  home_dressing::install();  // what the next start runs
  EXPECT_EQ(coinsManager::coins(), coins + 10);
  home_dressing::install();
  rt->advance(12000);
  EXPECT_EQ(coinsManager::coins(), coins + 10);
  EXPECT_EQ(app_settings::get(app_settings::shareRewardsPending), Json::array());
}

TEST_F(Postcard, OnlyTheFirstTwelveFireworksSound) {
  ASSERT_TRUE(mapWithWorldCard());
  rt->advance(600);
  platform::audio::Sounds::get().clearRecord();
  auto fireworkSounds = [] {
    int n = 0;
    for (const auto& r : platform::audio::Sounds::get().recorded()) n += r.file.rfind("f", 0) == 0 && r.file.size() == 6;
    return n;
  };
  rt->advance(12 * scene_postcard::kFireworksEvery + 10);
  EXPECT_EQ(fireworkSounds(), 12);
  EXPECT_EQ(postcard()->fireworksShown, 12);
  rt->advance(scene_postcard::kFireworksEvery);
  EXPECT_EQ(postcard()->fireworksShown, 13);
  EXPECT_EQ(fireworkSounds(), 12);
}

}  // namespace
