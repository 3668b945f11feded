// The monthly island's map model: built from a fixture island info, its pictures fetched from
// a loopback server (or found in the documents folder), a failure answered once, a retry that
// builds afresh, and the names, files and keys it gives out.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "events/monthly_cards.hpp"
#include "events/monthly_map.hpp"
#include "map/drawing/drawing_fixture.hpp"
#include "platform/core/console.hpp"
#include "platform/services/files.hpp"
#include "support/content_peer.hpp"

namespace {

using platform::Json;

// Drives the map model from one JSON description of two islands, with the island, flag and token
// pictures answered by a local content server. Each test adjusts that description or the server's
// replies, runs setup until the model answers, then reads the model, the file names and the
// server's request log. An empty string is the answer for success and "error" the one for failure.
// The log shows whether pictures were requested, so it proves reuse and early refusal as well as
// downloads.
class MonthlyMap : public map_tests::DrawingTest {
 protected:
  // Two islands: "isl_a07" with island, flag and token, "isl_b" with all three too; island
  // spots 3 + 4 on part 2 and 2 on part 4, one each on the seas.
  Json info(bool withCards = true) {
    // An entry holds the key, the width, the height and then the picture addresses in the order
    // island, flag, token. The islands land on the even parts with a sea before each, so entry 0
    // becomes part 2 and entry 1 becomes part 4.
    Json parts = Json::array();
    parts.push_back(Json::array({"isl_a07", 700, 800, Json::array({peer.url("/a_i.png"), peer.url("/a_f.png"),
                                                                    peer.url("/a_t.png")})}));
    parts.push_back(Json::array({"isl_b", 760, 900, Json::array({peer.url("/b_i.png"), peer.url("/b_f.png"),
                                                                  peer.url("/b_t.png")})}));
    Json i{{"parts", parts},
           {"levelsLoc", Json::array({Json::array({Json::array({300, 400})}),
                                      Json::array({Json::array({300, 700, true}), Json::array({400, 600}),
                                                   Json::array({500, 500})}),
                                      Json::array({Json::array({350, 300})}),
                                      Json::array({Json::array({300, 600}), Json::array({400, 400})})})},
           {"headLoc", Json::array({Json::array({Json::array({340, 400})}),
                                    Json::array({Json::array({340, 700}), Json::array({440, 600}),
                                                 Json::array({540, 500})}),
                                    Json::array({Json::array({390, 300})}),
                                    Json::array({Json::array({340, 600}), Json::array({440, 400})})})},
           {"flagLoc", Json::array({Json::array({600, 300, "", 0}), Json::array({650, 200, "small", 10})})},
           {"nature", Json::array({Json::array(), Json::array(), Json::array(), Json::array()})}};
    // The cards supply the award levels and the Arabic names. Without them the map still builds,
    // but awardFor stays unset and getMapName falls back to another name.
    if (withCards)
      i["cards"] = Json::array({Json{{"awardFor", 4}, {"island", "isl_a07"}, {"island_ar", "جزيرة أ"}},
                                Json{{"awardFor", 8}, {"island", "isl_b"}, {"island_ar", "ب"}}});
    return i;
  }
  void servePictures() {
    // The six paths share the same bytes, so the tests tell the pictures apart by file name and
    // not by content.
    for (const char* p : {"/a_i.png", "/a_f.png", "/a_t.png", "/b_i.png", "/b_f.png", "/b_t.png"})
      peer.set(p, {200, onlinetest::pngBytes(), "image/png"});
  }
  // Calls setup and lets the downloads run; the answers it got.
  std::vector<std::string> setup(const Json& i) {
    std::vector<std::string> answers;
    monthly_map::setup(i, [&](const std::string& a) { answers.push_back(a); });
    // The runtime's clock moves 5 ms a round, while the 1 ms sleep gives the real server time to
    // reply. After 2000 rounds without an answer the list comes back empty, which fails a
    // comparison with {""} instead of hanging the test.
    for (int n = 0; n < 2000 && answers.empty(); ++n) {
      rt->advance(5);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The loop stops at the first answer. This extra time lets a wrongly repeated one arrive, and
    // comparing the whole list then catches it.
    rt->advance(10);
    return answers;
  }
  // The fixture is built anew for each test, so the log starts empty and counts that test's
  // requests alone.
  onlinetest::ContentPeer peer;
};

TEST_F(MonthlyMap, TwoIslandsBuildFourPartsWithTheirPictures) {
  servePictures();
  EXPECT_EQ(setup(info()), std::vector<std::string>{""});
  auto& m = monthly_map::model();
  ASSERT_EQ(m.count(), 4);
  const std::vector<std::string> islands{"sea", "isl_a07", "sea", "isl_b"};
  // A part starts where the spots before it end: 1, then 1 + 1 = 2, 2 + 3 = 5 and 5 + 1 = 6. The
  // last part holds levels 6 and 7, hence the highest level 7.
  const std::vector<int> first{1, 2, 5, 6};
  for (int p = 1; p <= 4; ++p) {
    EXPECT_EQ(m.part(p)->island, islands[p - 1]) << p;
    EXPECT_EQ(m.part(p)->startingIndex, first[p - 1]) << p;
  }
  EXPECT_EQ(m.getMaxLevel(), 7);
  EXPECT_DOUBLE_EQ(m.part(1)->partH, 740);
  EXPECT_DOUBLE_EQ(m.part(4)->partW, 760);
  EXPECT_DOUBLE_EQ(m.part(4)->partH, 900);
  // Island 2's flag spot is the second of flagLoc, on part 4, with its downloaded cloth.
  ASSERT_TRUE(m.part(4)->flag);
  EXPECT_EQ(*m.part(4)->flag, (map_spots::FlagSpot{650, 200, "small", 10}));
  EXPECT_EQ(m.part(4)->flagRes, monthly_map::pictureFile("isl_b", 'f', peer.url("/b_f.png")));
  EXPECT_FALSE(m.part(1)->flag);
  EXPECT_FALSE(m.part(3)->flag);
  // Award levels and tokens from the cards; the island picture from the documents folder.
  EXPECT_EQ(m.part(2)->awardFor, 4);
  EXPECT_EQ(m.part(4)->awardFor, 8);
  EXPECT_EQ(m.part(2)->imagePath, monthly_map::pictureFile("isl_a07", 'i', peer.url("/a_i.png")));
  EXPECT_TRUE(platform::files::exists(m.part(2)->imagePath, platform::files::Dir::Documents));
  EXPECT_EQ(monthly_map::getTokenRes("isl_b"), monthly_map::pictureFile("isl_b", 't', peer.url("/b_t.png")));
  // Called without a key, getFlagRes gives the first island's flag.
  EXPECT_EQ(monthly_map::getFlagRes(), monthly_map::pictureFile("isl_a07", 'f', peer.url("/a_f.png")));
  EXPECT_EQ(monthly_map::getMapName(), "جزيرة أ");
  // The cards went to the award cards.
  monthlyCards::setMonthType(monthlyCards::monthType::Reg);
  ASSERT_EQ(monthlyCards::cards().size(), 2u);
  EXPECT_EQ(monthlyCards::cards()[1].island, "isl_b");
  // The previous spots of part 2: part 1's last, part 2's height lower.
  ASSERT_TRUE(m.part(2)->prevLevelLoc);
  EXPECT_DOUBLE_EQ(m.part(2)->prevLevelLoc->y, 400 + 800);

  // A second setup answers at once and changes nothing.
  const auto asked = peer.log().size();
  std::vector<std::string> again;
  monthly_map::setup(info(), [&](const std::string& a) { again.push_back(a); });
  EXPECT_EQ(again, std::vector<std::string>{""});
  EXPECT_EQ(m.count(), 4);
  EXPECT_EQ(peer.log().size(), asked);
}

TEST_F(MonthlyMap, TheAwardCardsFindTheirItemsFolderAndIsland) {
  servePictures();
  setup(info());
  // The month type selects which cards, items and folder the calls below work with. Switching it
  // to Ramadan further down changes all three without another setup.
  monthlyCards::setMonthType(monthlyCards::monthType::Reg);
  const auto b = monthlyCards::cards().at(1);
  EXPECT_EQ(monthlyCards::getItem(b), monthly_map::pictureFile("isl_b", 't', peer.url("/b_t.png")));
  EXPECT_EQ(monthlyCards::getResFolder(), platform::files::Dir::Documents);
  const auto size = monthlyCards::getIslandSize(monthlyCards::cards().at(0));
  ASSERT_TRUE(size);
  EXPECT_DOUBLE_EQ(size->partW, 700);
  EXPECT_DOUBLE_EQ(size->partH, 800);
  EXPECT_EQ(size->part, monthly_map::getPart("isl_a07"));
  // A card whose island is not on the map gets no item, rather than a file name that leads
  // nowhere.
  EXPECT_FALSE(monthlyCards::getItem({9, "nowhere", "", "", 0}));

  monthlyCards::setMonthType(monthlyCards::monthType::Ramadan);
  EXPECT_EQ(monthlyCards::getItem(monthlyCards::cards().at(0)), "res/items/ramadan.png");
  EXPECT_EQ(monthlyCards::getResFolder(), platform::files::Dir::Resource);
  const auto ramadan = monthlyCards::getIslandSize(monthlyCards::cards().at(0));
  ASSERT_TRUE(ramadan);
  EXPECT_DOUBLE_EQ(ramadan->partW, 808);
  EXPECT_NEAR(ramadan->partH, 918.76, 1e-9);
}

TEST_F(MonthlyMap, NarrowScreenScalesTheSpotsOnce) {
  restart(640);
  servePictures();
  setup(info());
  // k is 800 / 640 = 1.25. Spots are multiplied by it, so 700 becomes 875 and 200 becomes 250,
  // while the part's width goes the other way, from 760 to 608. A second scaling would put the
  // first spot at 1093.75.
  const double k = 800.0 / 640;
  auto& m = monthly_map::model();
  EXPECT_DOUBLE_EQ(m.part(2)->levelsLocations[0].y, 700 * k);
  EXPECT_DOUBLE_EQ(m.part(4)->flag->y, 200 * k);
  EXPECT_DOUBLE_EQ(m.part(4)->partW, 760 * 640.0 / 800);
}

TEST_F(MonthlyMap, PicturesAlreadyThereAreNotFetchedAgain) {
  const Json i = info();
  // The stored name depends on the key, the kind and the address, so the addresses must match
  // those in info exactly: "/a", "_", 'i' and ".png" give "/a_i.png". The files have to be there
  // before setup looks for them.
  for (const auto& [key, path] : std::vector<std::pair<std::string, std::string>>{{"isl_a07", "/a"}, {"isl_b", "/b"}})
    for (char kind : {'i', 'f', 't'})
      platform::files::writeWhole(monthly_map::pictureFile(key, kind, peer.url(path + "_" + kind + ".png")),
                                  onlinetest::pngBytes());
  EXPECT_EQ(setup(i), std::vector<std::string>{""});
  EXPECT_EQ(monthly_map::model().count(), 4);
  EXPECT_TRUE(peer.log().empty());
}

TEST_F(MonthlyMap, OnlyAnIslandAddressGivesNoFlagAndNoToken) {
  servePictures();
  Json i = info();
  // Index 3 of an entry is its address list, and a single address leaves the island picture alone.
  i["parts"][0][3] = Json::array({peer.url("/a_i.png")});
  EXPECT_EQ(setup(i), std::vector<std::string>{""});
  auto& m = monthly_map::model();
  EXPECT_FALSE(m.part(2)->flag);
  // The card for isl_a07 still says 4, yet without a token picture the part gets no award level.
  EXPECT_FALSE(m.part(2)->awardFor);
  EXPECT_FALSE(monthly_map::getFlagRes("isl_a07"));
  EXPECT_FALSE(monthly_map::getTokenRes("isl_a07"));
  int asked = 0;
  // rfind with position 0 matches at the start only, so this counts the requests for the first
  // island and leaves out those for isl_b.
  for (const auto& p : peer.log()) asked += p.rfind("/a_", 0) == 0;
  EXPECT_EQ(asked, 1);
}

TEST_F(MonthlyMap, AFailedIslandPictureAnswersErrorOnceAndARetryBuildsAfresh) {
  servePictures();
  // The status is still 200, so success has to be judged by the content and not by the status.
  peer.set("/b_i.png", {200, "<html>no</html>", "text/html"});
  EXPECT_EQ(setup(info(false)), std::vector<std::string>{"error"});
  EXPECT_FALSE(monthly_map::isBuilt());
  // A failure leaves no parts behind, although the other island's pictures could be had. The retry
  // therefore starts from an empty model and does not add to a half-built one.
  EXPECT_EQ(monthly_map::model().count(), 0);
  EXPECT_TRUE(platform::console::contains("monthly_map: the picture of island isl_b cannot be had"));

  peer.set("/b_i.png", {200, onlinetest::pngBytes(), "image/png"});
  EXPECT_EQ(setup(info(false)), std::vector<std::string>{""});
  auto& m = monthly_map::model();
  EXPECT_EQ(m.count(), 4);
  EXPECT_DOUBLE_EQ(m.part(2)->levelsLocations[0].y, 700);  // scaled once (k = 1 here)
  EXPECT_EQ(monthly_map::getMapName(), "الشهر 07");
  EXPECT_FALSE(m.part(2)->awardFor);
}

TEST_F(MonthlyMap, KeysAndAddressesFromOutsideAreChecked) {
  // The last key uses allowed characters but is 41 long, so it is refused for its length.
  for (const char* bad : {"", "../x", "a/b", "Capital", "with space", "k1234567890123456789012345678901234567890"})
    EXPECT_FALSE(monthly_map::isValidKey(bad)) << bad;
  for (const char* good : {"a", "isl_07", "z9_"}) EXPECT_TRUE(monthly_map::isValidKey(good)) << good;
  Json i = info();
  // The first island is valid here, yet nothing is requested: one bad key refuses the whole map
  // before the downloads begin.
  i["parts"][1][0] = "../etc";
  EXPECT_EQ(setup(i), std::vector<std::string>{"error"});
  EXPECT_TRUE(peer.log().empty());
  // A picture name holds no separator whatever the address.
  const std::string f = monthly_map::pictureFile("isl", 'i', "https://x/../../y?z");
  EXPECT_EQ(f.find('/'), std::string::npos);
  EXPECT_EQ(f.find(".."), std::string::npos);
  // Key and kind are the same and only the address differs, so a new address for an island's
  // picture is not answered with the old file.
  EXPECT_NE(f, monthly_map::pictureFile("isl", 'i', "https://x/other.png"));
  // A plain http address off this machine is refused, and the island with it.
  i = info();
  i["parts"][0][3][0] = "http://example.com/a.png";
  EXPECT_EQ(setup(i), std::vector<std::string>{"error"});
}

}  // namespace
