// The cross-promotion panel and list: the tiles' entrance and departure on the clock, one
// panel at a time, short lists, the framed dialog's back key, the links of the keys, the web
// icons' one download, and the promotion card under a dialog.
#include <gtest/gtest.h>

#include "foundation/config/config_deployment.hpp"
#include "foundation/device/comm_device.hpp"
#include "platform/services/device.hpp"
#include "platform/services/files.hpp"
#include "services/ad_banner.hpp"
#include "services/promo/promo_fixture.hpp"
#include "services/promo_popup.hpp"
#include "support/stage_query.hpp"

namespace {

using platform::Json;
namespace files = platform::files;

constexpr const char* kIcon = testing_support::PicturePeer::kPicture;

// The store addresses are set before each test because getLink builds a link for a plain key out
// of them. A test that needs the unconfigured case replaces them with an empty object.
class AdBannerTest : public testing_support::PromoTest {
 protected:
  void SetUp() override {
    PromoTest::SetUp();
    config_deployment::setForTests(Json{{"storeDetailsUrl", "https://store.example.invalid/details"},
                                        {"storePackagePrefix", "com.maker."},
                                        {"storeCampaignUrl", "https://apps.example.invalid/app/id"},
                                        {"storeProviderToken", "777"}});
  }
  // The link test switches the device profile to ios and any test may change the store addresses,
  // so both are put back here. The profile is reset before comm_device reloads; the other way
  // round, comm_device would read the profile the test left behind.
  void TearDown() override {
    config_deployment::setForTests(Json::object());
    platform::device::reset();
    comm_device::reload();
    PromoTest::TearDown();
  }
  // A list of n games with resource icons, keys "game1", "game2", …
  void games(int n) {
    Json list = Json::array();
    // An entry is an array of icon, title and key, in that order. The configuration takes its
    // values as JSON text, hence the dump; games(0) therefore configures an empty array, not a
    // missing list.
    for (int i = 1; i <= n; ++i) list.push_back({kIcon, "لعبة " + std::to_string(i), "game" + std::to_string(i)});
    configure({{"adBannerList", list.dump()}});
  }
  // Counts what really stands in the top layer, whatever AdBanner::current() says, so a replaced
  // panel that was left behind would show up as a second one.
  int panelsOnStage() const {
    int n = 0;
    for (const auto& c : rt->stage().topLayer()->children())
      if (c->name == "promoPanel" && !c->isRemoved()) ++n;
    return n;
  }
};

TEST_F(AdBannerTest, TilesFlyIn200MsApartAndTheLastToLeaveRemovesThePanel) {
  games(4);
  AdBanner::ShowOptions o;
  o.from = "top";
  o.showAfter = 100;
  auto panel = AdBanner::show(nullptr, o);
  ASSERT_TRUE(panel);
  ASSERT_EQ(panel->icons.size(), 3u) << "three of the four";
  // The flag sits on the third tile, the last to leave; its arrival outside is what ends the
  // panel.
  EXPECT_TRUE(panel->icons[2]->userData.value("isLast", false));
  // These options ask for no overlay, so the panel has neither the dark cover nor the frame behind
  // the tiles.
  EXPECT_FALSE(panel->overlay);
  EXPECT_FALSE(panel->back);
  const double y0 = panel->icons[0]->y;
  EXPECT_DOUBLE_EQ(y0, -300);
  // The three tiles lie symmetrically about the panel's origin: left, middle at 0, and right at
  // the mirrored x.
  EXPECT_LT(panel->icons[0]->x, 0);
  EXPECT_DOUBLE_EQ(panel->icons[1]->x, 0);
  EXPECT_DOUBLE_EQ(panel->icons[2]->x, -panel->icons[0]->x);

  // Tile i lands at 100 + 1500 + 200 (i - 1) ms; its title grows in over the next 300 ms.
  auto title = [&](int i) { return testing_support::findNamed(panel->icons[std::size_t(i)], "promoTitle"); };
  // The first tile lands at 100 + 1500 = 1600 ms and the second at 1800, so 1605 falls between the
  // two.
  rt->advance(1605);
  EXPECT_DOUBLE_EQ(panel->icons[0]->y, 0);
  EXPECT_NE(panel->icons[1]->y, 0) << "the second is still flying";
  EXPECT_LT(title(1)->alpha, 0.01);
  rt->advance(200);
  EXPECT_DOUBLE_EQ(panel->icons[1]->y, 0);
  // The clock now stands at 1605 + 200 + 600 = 2405 ms. The third tile landed at 2000 and its
  // title was full at 2300.
  rt->advance(600);
  EXPECT_DOUBLE_EQ(panel->icons[2]->y, 0);
  EXPECT_DOUBLE_EQ(title(2)->alpha, 1);

  // Leaving: the tiles fly 200 ms apart in 1000 ms each; the last one's arrival removes it.
  AdBanner::hide(0);
  AdBanner::hide(0);  // once is enough
  // The tiles set off at 0, 200 and 400 ms and arrive at 1000, 1200 and 1400. At 1300 the third is
  // still flying, and the panel remains the current one until it arrives; 150 ms more passes 1400.
  rt->advance(1300);
  EXPECT_FALSE(panel->isRemoved()) << "the last tile is still on its way";
  EXPECT_EQ(AdBanner::current(), panel);
  EXPECT_DOUBLE_EQ(panel->icons[0]->y, -400);
  rt->advance(150);
  EXPECT_TRUE(panel->isRemoved());
  EXPECT_FALSE(AdBanner::current());
}

TEST_F(AdBannerTest, ShortListsAreLaidOutAndAnEmptyOneShowsNothing) {
  struct Case {
    int games;
    std::size_t tiles;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}};
  for (const auto& c : cases) {
    // The three lists run within one test, so the state and the cached configuration of the
    // previous list are cleared before the next is set. Without this a case could still see the
    // earlier games.
    platform::test_resets::runAll();
    app_configuration::resetRunCacheForTests();
    games(c.games);
    auto panel = AdBanner::show(nullptr, {});
    // With no game to show, show returns an empty result instead of a bare panel. The case ends
    // here because the checks below need a panel.
    if (c.tiles == 0) {
      EXPECT_FALSE(panel);
      EXPECT_FALSE(AdBanner::pickGame());
      continue;
    }
    ASSERT_TRUE(panel) << c.games;
    ASSERT_EQ(panel->icons.size(), c.tiles);
    // With one tile, front and back are the same object, so x can equal -x only at 0. With two,
    // the tiles must mirror each other.
    EXPECT_DOUBLE_EQ(panel->icons.front()->x, -panel->icons.back()->x) << "centred on the origin";
    EXPECT_TRUE(panel->icons.back()->userData.value("isLast", false));
    // The clock has not moved since show, so the tiles are sent off before they have flown in. The
    // panel must still come to its end.
    AdBanner::hide(0);
    rt->advance(1500);
    EXPECT_TRUE(panel->isRemoved()) << c.games;
  }
}

TEST_F(AdBannerTest, ASecondShowReplacesTheFirstPanel) {
  games(3);
  auto first = AdBanner::show(nullptr, {});
  auto second = AdBanner::show(nullptr, {});
  EXPECT_TRUE(first->isRemoved());
  EXPECT_EQ(AdBanner::current(), second);
  EXPECT_EQ(panelsOnStage(), 1);
  // Unlike hide, which lets the tiles fly out on the clock, remove takes the panel off the stage
  // at once.
  AdBanner::remove();
  EXPECT_EQ(panelsOnStage(), 0);
}

TEST_F(AdBannerTest, TheFramedDialogClosesByTheBackKeyAndLeavesTheChainAsItWas) {
  games(3);
  AdBanner::ShowOptions o;
  o.height = 450;
  o.addOverlay = true;
  o.x = 400;
  o.y = 200;
  auto panel = AdBanner::show(nullptr, o);
  ASSERT_TRUE(panel && panel->overlay && panel->back);
  EXPECT_TRUE(testing_support::stageHasText(*rt, AdBanner::kTitle));
  // The overlay covers the whole screen whatever the panel's origin.
  const auto b = panel->overlay->contentBounds();
  EXPECT_NEAR(b.xMin, 0, 1e-6);
  EXPECT_NEAR(b.yMin, 0, 1e-6);
  rt->advance(3000);
  // A reference, so the size checks below follow the live chain as handlers come and go.
  auto& back = rt->scenes().popupBack;
  ASSERT_EQ(back.size(), 1u);
  // True means the key was used up. The handler also takes itself off the chain, which is why the
  // chain is empty two checks later, before any time has passed.
  EXPECT_TRUE(back.back()());
  EXPECT_TRUE(panel->overlay->isRemoved()) << "the overlay goes at once";
  EXPECT_FALSE(AdBanner::current());
  EXPECT_TRUE(back.empty());
  rt->advance(400);
  EXPECT_TRUE(panel->isRemoved());

  // A panel that went with its screen lets the back key go on.
  auto again = AdBanner::show(nullptr, o);
  again->removeSelf();
  // Removing the panel directly does not touch the chain: its handler stays until the next press,
  // which returns false and drops it.
  ASSERT_EQ(back.size(), 1u);
  EXPECT_FALSE(back.back()());
  EXPECT_TRUE(back.empty());
}

TEST_F(AdBannerTest, LinksOfTheKeysPerPlatform) {
  // The Instagram address stands in the first slot and the other two hold no link.
  configure({{"followUsLinks", R"(["https://insta.example.invalid/maker", "xxx", "xxx"])"}});
  EXPECT_EQ(AdBanner::getLink("https://games.example.invalid/x"), "https://games.example.invalid/x");
  // A plain key becomes the details address, then ?id=, then the package prefix and the key.
  EXPECT_EQ(AdBanner::getLink("wordbridge"), "https://store.example.invalid/details?id=com.maker.wordbridge");
  EXPECT_EQ(AdBanner::getLink(AdBanner::kFollowKey), std::nullopt) << "no network app installed";
  // The follow link depends on the installed apps as well as on the configuration: the same key
  // gives nothing before this line and the address after it.
  share->installed.insert("instagram");
  EXPECT_EQ(AdBanner::getLink(AdBanner::kFollowKey), "https://insta.example.invalid/maker");

  platform::device::Profile apple = platform::device::current();
  apple.platform = "ios";
  platform::device::setProfile(apple);
  // comm_device has to be reloaded after the profile changes, or getLink would go on building the
  // links of the former platform.
  comm_device::reload();
  const auto link = AdBanner::getLink("1604417202");
  ASSERT_TRUE(link);
  // rfind with position 0 tests for a prefix. On iOS the key is the store's number, appended to
  // "id"; the value of ct is checked only by its ending.
  EXPECT_EQ(link->rfind("https://apps.example.invalid/app/id1604417202?pt=777&ct=", 0), 0u) << *link;
  EXPECT_TRUE(link->ends_with("banner&mt=8"));

  config_deployment::setForTests(Json::object());
  EXPECT_EQ(AdBanner::getLink("1604417202"), std::nullopt) << "no store address configured";
}

// The game list is downloaded configuration: its addresses open only through the outside
// links' allow-list (https, store and mail addresses).
TEST_F(AdBannerTest, AListedGameOpensOnlyAnAllowedAddress) {
  // The last three addresses carry the word http somewhere inside, so a check that merely searched
  // for it would let them through.
  const struct {
    const char* key;
    bool opens;
  } cases[] = {
      {"https://games.example.invalid/x", true},
      {"http://games.example.invalid/x", false},
      {"javascript:alert('http')", false},
      {"file:///http/etc/passwd", false},
      {"intent://http#Intent;end", false},
  };
  for (const auto& c : cases) {
    const AdBanner::Game g{kIcon, "لعبة", c.key};
    EXPECT_EQ(g.open(), c.opens) << c.key;
    EXPECT_EQ(opened().size(), c.opens ? 1u : 0u) << c.key;
    // opened() reads this log, so it is emptied to let the next address be counted from zero.
    ui->log.clear();
  }
}

TEST_F(AdBannerTest, TheFollowEntryOpensTheFollowLinkOrNothing) {
  configure({{"adBannerList", Json::array({{kIcon, "تابعنا", AdBanner::kFollowKey}}).dump()},
             {"followUsLinks", R"(["https://insta.example.invalid/maker", "xxx", "xxx"])"}});
  // The uninstalled pass comes first and must open nothing, so the log needs no clearing: after
  // the second pass it holds exactly one address.
  for (bool installed : {false, true}) {
    if (installed) share->installed.insert("instagram");
    AdBanner::show(nullptr, {});
    rt->advance(2000);
    ASSERT_TRUE(testing_support::tapNamed(*rt, std::string("promoGame:") + AdBanner::kFollowKey, 10));
    EXPECT_EQ(opened(), installed ? std::vector<std::string>{"https://insta.example.invalid/maker"}
                                  : std::vector<std::string>{});
  }
  // The lookup here goes by the title in the configured list, not by the key. Instagram is still
  // installed from the second pass, so the follow entry has a link.
  EXPECT_EQ(AdBanner::getLinkByName("تابعنا"), "https://insta.example.invalid/maker");
  EXPECT_EQ(AdBanner::getLinkByName("غيرها"), std::nullopt);
}

TEST_F(AdBannerTest, AWebIconIsDownloadedOnceAndAFailedOneIsNotKept) {
  testing_support::PicturePeer peer;
  auto root = rt->stage().topLayer();
  const std::string key = "https://games.example.invalid/game?id=7";
  // The key is a whole address with slashes in it, so the name of the kept file has to be derived
  // from it.
  const std::string file = AdBanner::iconFileName(key);
  EXPECT_EQ(file.find('/'), std::string::npos) << "an address is no file name";

  auto first = AdBanner::getGameIcon(root, peer.url("/picture.png"), key, 120);
  EXPECT_FALSE(first->fillPattern) << "plain until the picture arrives";
  rt->runUntilIdle(5000);
  ASSERT_TRUE(first->fillPattern);
  EXPECT_EQ(peer.hits, 1);
  EXPECT_TRUE(files::exists(file, files::Dir::Temporary));

  // No time passes between this call and the next check, so the fill can come only from the file
  // kept under the same key. The idle run afterwards would expose a late request.
  auto second = AdBanner::getGameIcon(root, peer.url("/picture.png"), key, 120);
  EXPECT_TRUE(second->fillPattern) << "filled at once from the kept file";
  rt->runUntilIdle(2000);
  EXPECT_EQ(peer.hits, 1) << "no second download";
  EXPECT_DOUBLE_EQ(second->width(), 120);

  auto failed = AdBanner::getGameIcon(root, peer.url("/missing.png"), "game404", 120);
  rt->runUntilIdle(5000);
  EXPECT_FALSE(failed->fillPattern);
  EXPECT_FALSE(files::exists("game404", files::Dir::Temporary)) << "an error page is not kept as the icon";

  // A resource icon is a picture of the size asked for.
  auto res = AdBanner::getGameIcon(root, kIcon, "game1", 90);
  ASSERT_TRUE(res);
  EXPECT_DOUBLE_EQ(res->width(), 90);
}

TEST_F(AdBannerTest, TheBuiltInListHasFiveGamesAndTheFollowEntryPerPlatform) {
  for (bool ios : {false, true}) {
    const Json list = AdBanner::builtInList(ios);
    ASSERT_EQ(list.size(), 6u);
    int follow = 0;
    for (const auto& e : list) {
      // The length is asserted first because the key is read from index 2 below.
      ASSERT_GE(e.size(), 3u);
      EXPECT_TRUE(files::exists(e[0].get<std::string>(), files::Dir::Resource)) << e[0];
      follow += e[2] == AdBanner::kFollowKey;
    }
    EXPECT_EQ(follow, 1);
  }
  EXPECT_NE(AdBanner::builtInList(true)[0][2], AdBanner::builtInList(false)[0][2]) << "store ids differ";
  // "xxx" selects it.
  EXPECT_EQ(AdBanner::getGameList(true).size(), 6u);
}

TEST_F(AdBannerTest, ThePromotionCardStandsUnderTheDialogOrNotAtAll) {
  games(1);
  const auto& ca = rt->stage().content();
  promoPopup::Options o;
  // The lower edge of a centred dialog 450 units high: half its height, 225, below the centre.
  o.avoidBottom = ca.centerY() + 225;
  auto card = promoPopup::show(o);
  ASSERT_TRUE(card);
  rt->advance(1300);
  EXPECT_GT(card->contentBounds().yMin, o.avoidBottom) << "below the dialog";
  EXPECT_LE(card->contentBounds().yMax, ca.height);
  ASSERT_TRUE(testing_support::tapNamed(*rt, "promoOpen", 500));
  EXPECT_EQ(opened(), std::vector<std::string>{"https://store.example.invalid/details?id=com.maker.game1"});
  EXPECT_TRUE(card->isRemoved()) << "it goes once used";

  // Now just 100 units are left under the dialog, too few for the card, and show returns nothing.
  o.avoidBottom = ca.height - 100;
  EXPECT_FALSE(promoPopup::show(o)) << "no room";
  config_deployment::setForTests(Json::object());
  // There is room again, so the missing link is the one reason left for the refusal.
  o.avoidBottom = 0;
  EXPECT_FALSE(promoPopup::show(o)) << "a game without a link is not advertised";
}

}  // namespace
