// Share cards: texts and link paths, the link chance per network, and the flow of one card
// over several networks (capture once, upload once, link once) with its fallbacks.
#include <gtest/gtest.h>

#include <regex>

#include "foundation/config/config_fixture.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/display/stage.hpp"
#include "platform/native/analytics.hpp"
#include "platform/native/share.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/services/files.hpp"
#include "services/share_utils.hpp"

namespace {

using platform::Json;
namespace native = platform::native;
namespace files = platform::files;
using namespace ShareUtils;

// Runs ShareUtils against a scripted share service, scripted analytics and a fake backend. The
// fake records each upload and link request and answers 40 ms later on the runtime's clock, so a
// test moves a share forward with `rt->advance` and then reads `uploads`, `links`, `completed` and
// the two logs.
class ShareUtilsTest : public ConfigTest {
 protected:
  void SetUp() override {
    platform::test_resets::runAll();
    ConfigTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv-share");
    files::setResourceRoot(PV_ASSETS_DIR);
    comm_datasaver::forgetAll();
    rt->stage().setImageProvider(std::make_shared<platform::render::FileImageProvider>());
    share = &native::install<native::Share>(std::make_unique<native::ScriptedShare>());
    analytics = &native::install<native::Analytics>(std::make_unique<native::ScriptedAnalytics>());
    // Two functions make up the backend: the first uploads a picture, the second makes a link.
    // Both return at once and report through `done` later, which leaves a gap in which a test can
    // look at a half-finished share.
    setBackend({[this](const std::string& type, const std::string& file, const std::string& name, auto done) {
                  uploads.push_back(Json{{"type", type}, {"file", file}, {"name", name}});
                  // `uploadAnswer` is read when the timer fires, not when the upload is asked for;
                  // an empty one stands for a failed upload.
                  rt->after(40, [this, done] { done(uploadAnswer); });
                },
                [this](const LinkRequest& r, auto done) {
                  links.push_back(Json{{"path", r.path}, {"title", r.title}, {"description", r.description},
                                       {"imageUrl", r.imageUrl}, {"name", r.name}});
                  // The path is copied into the callback because `r` is only a reference and may
                  // be gone 40 ms later. The answer is built from the path, so a test can work out
                  // the link it should see.
                  rt->after(40, [done, p = r.path] { done("https://l.test/" + p); });
                }});
    // The card: a picture of the game's art, as the overlay shows it.
    card = platform::display::newGroup(rt->stage().root());
    platform::display::newImage(card, "res/ui2/popup/rankUp/share_rankup_bg2.png", files::Dir::Resource, 680, 680);
    state = std::make_shared<ShareState>();
  }
  void TearDown() override {
    card->removeSelf();
    platform::test_resets::runAll();
    testing_support::removeDataRoot(root_);
    ConfigTest::TearDown();
  }
  // Gives every entry of the list the same percentage, so the random draw is settled in advance:
  // 100 draws a link on each listed network, 0 on none. chance(100) writes
  // "[100,100,100,100,100]".
  void chance(int percent) {
    setRemote({{"dlgNetworkProb", "[" + std::to_string(percent) + "," + std::to_string(percent) + "," +
                                      std::to_string(percent) + "," + std::to_string(percent) + "," +
                                      std::to_string(percent) + "]"}});
  }
  // A share request for the one card of the test. Requests from the same test carry the same
  // `state`, which is how a link made for one network is found again by the next.
  Options defeat(const std::string& network) {
    Options o;
    o.parent = state;
    o.container = card;
    o.network = network;
    o.shareType = SHARE_TYPES::DEFEAT_FRIEND;
    o.data = Json{{"winnerName", "سارة"}, {"loserName", "علي"}, {"levelNum", 42}, {"myId", "U1"}};
    // A completion without a link is stored as JSON null, so the list shows that it was reported
    // as well as what it brought.
    o.onComplete = [this](const std::optional<std::string>& link) { completed.push_back(link ? Json(*link) : Json()); };
    o.owner = platform::Owner(*card);
    return o;
  }
  std::vector<Json> shares(const std::string& op) const {
    std::vector<Json> out;
    for (const auto& c : share->log.calls())
      if (c.op == op) out.push_back(c.args);
    return out;
  }
  // The parameters of each "popup_shared" event as JSON text, in logging order; other analytics
  // calls are left out.
  std::vector<std::string> shared() const {
    std::vector<std::string> out;
    for (const auto& c : analytics->calls.calls())
      if (c.op == "logEvent" && c.args["name"] == "popup_shared") out.push_back(c.args["params"].dump());
    return out;
  }
  // Looks at the card's direct children only, for a text equal to the whole tag.
  bool markShown() const {
    for (const auto& c : card->children())
      if (auto* t = dynamic_cast<platform::Text*>(c.get()); t && t->text() == "#بيلور فانسك") return true;
    return false;
  }

  std::string root_;
  native::ScriptedShare* share = nullptr;
  native::ScriptedAnalytics* analytics = nullptr;
  platform::Ref<platform::Group> card;
  std::shared_ptr<ShareState> state;
  std::vector<Json> uploads, links, completed;
  std::optional<std::string> uploadAnswer = "https://store.test/pelorVansk/defeatFriend/U1_x.jpg";
  // Closes the text of a share that goes out with a picture instead of a link.
  const std::string tags = "#لعبة #بيلور_فانسك من #كوينفيك";
};

TEST_F(ShareUtilsTest, CardTextsLinkPathsAndChances) {
  EXPECT_EQ(cardText(SHARE_TYPES::DEFEAT_FRIEND, {{"winnerName", "سارة"}, {"loserName", "علي"}, {"levelNum", 42}}),
            "سارة تجاوز علي في المرحلة 42");
  // The level count follows Arabic number forms: 1 and 2 are words without a digit, 7 takes the
  // plural, and 20 goes back to the singular.
  for (const auto& [level, words] : std::vector<std::pair<int, std::string>>{
           {1, "مرحلة"}, {2, "مرحلتين"}, {7, "7 مراحل"}, {20, "20 مرحلة"}})
    EXPECT_EQ(cardText(SHARE_TYPES::ISLAND_COMPLETE, {{"atLevel", level}, {"islandName", "الجزائر"}}),
              "لقد أنهيت " + words + " وأكملت جزيرة الجزائر 🌴");
  // Empty data is not an error: the count reads as 0 and the missing island name leaves two spaces
  // before the palm.
  EXPECT_EQ(cardText(SHARE_TYPES::ISLAND_COMPLETE, Json::object()), "لقد أنهيت 0 مرحلة وأكملت جزيرة  🌴");

  const auto island = linkPath(SHARE_TYPES::ISLAND_COMPLETE, {{"island", "algeria"}});
  ASSERT_TRUE(island);
  EXPECT_TRUE(std::regex_match(*island, std::regex("algeria_[A-Za-z0-9]{10}"))) << *island;
  // Both paths come from the same data, most likely within the same second, so only the random
  // tail can keep them apart.
  const auto a = linkPath(SHARE_TYPES::DEFEAT_FRIEND, {{"myId", "U1"}}), b = linkPath(SHARE_TYPES::DEFEAT_FRIEND, {{"myId", "U1"}});
  ASSERT_TRUE(a && b);
  // The player's id, a stamp of six numbers whose first has two digits, then six random letters or
  // digits.
  EXPECT_TRUE(std::regex_match(*a, std::regex(R"(U1_\d\d_\d+_\d+_\d+_\d+_\d+_[A-Za-z0-9]{6})"))) << *a;
  EXPECT_NE(*a, *b) << "two cards in one second";
  EXPECT_EQ(linkPath(SHARE_TYPES::REVEAL_SECRET, Json::object()), std::nullopt);
  // Without "myId" the name keeps its underscore and simply starts with it.
  EXPECT_EQ(linkName(SHARE_TYPES::DEFEAT_FRIEND, Json::object()), "_defeat_friend");
  EXPECT_EQ(linkName(SHARE_TYPES::ISLAND_COMPLETE, {{"island", "oman"}}), "island_oman");

  // The chances that hold while no list is configured; a network outside the list, such as
  // telegram, gets 0.
  for (const auto& [net, pct] : std::vector<std::pair<std::string, int>>{
           {"whatsapp", 70}, {"facebook", 80}, {"twitter", 80}, {"instagram", 70}, {"other", 80}, {"telegram", 0}})
    EXPECT_EQ(linkChance(net), pct) << net;
  // The list is read by position: whatsapp is first and gets 100, facebook's entry is a text, and
  // other lies past the end. Bad and missing entries count as 0 and do not return to the defaults
  // above.
  setRemote({{"dlgNetworkProb", R"([100, "x"])"}});
  EXPECT_EQ(linkChance("whatsapp"), 100);
  EXPECT_EQ(linkChance("facebook"), 0) << "not a number";
  EXPECT_EQ(linkChance("other"), 0) << "missing";

  // The limit itself fails: a file passes only with more than 10000 bytes.
  ASSERT_TRUE(files::writeWhole("p10000", std::string(10000, 'x')));
  ASSERT_TRUE(files::writeWhole("p10001", std::string(10001, 'x')));
  EXPECT_FALSE(passesSizeTest("p10000"));
  EXPECT_TRUE(passesSizeTest("p10001"));
}

TEST_F(ShareUtilsTest, ALinkIsMadeOnceForTheCardAndSharedOnEveryNetworkThatDrawsOne) {
  chance(100);
  std::vector<std::string> ready;
  auto o = defeat("whatsapp");
  // `ready` is captured by reference and has to outlive the share, so it is declared before the
  // request.
  o.onImageReady = [&](const std::string& p) { ready.push_back(p); };
  shareContent(o);
  rt->advance(10);
  EXPECT_FALSE(markShown()) << "no mark on a WhatsApp picture";
  rt->advance(300);
  // ASSERT rather than EXPECT, as the lines below index the list and would read past its end if it
  // were empty.
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0]["type"], "defeatFriend");
  EXPECT_EQ(uploads[0]["file"], "vic.jpg");
  EXPECT_TRUE(passesSizeTest("vic.jpg"));
  EXPECT_EQ(ready, std::vector<std::string>{"vic.jpg"});
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0]["path"], uploads[0]["name"]) << "the picture is stored under the link's path";
  EXPECT_EQ(links[0]["title"], "سارة تجاوز علي في المرحلة 42");
  EXPECT_EQ(links[0]["description"], "في لعبة بيلور فانسك");
  EXPECT_EQ(links[0]["imageUrl"], *uploadAnswer);
  EXPECT_EQ(links[0]["name"], "U1_defeat_friend");
  EXPECT_TRUE(shares("shareToApp").empty()) << "shared only after dlgImgShareDelay";
  // By 310 ms both 40 ms answers are in and the share is still held back; these 250 ms carry it
  // past the delay.
  rt->advance(250);
  // The path ends in random characters, so the expected link is built from the one the backend
  // recorded.
  const std::string link = "https://l.test/" + links[0]["path"].get<std::string>();
  ASSERT_EQ(shares("shareToApp").size(), 1u);
  EXPECT_EQ(shares("shareToApp")[0], (Json{{"network", "whatsapp"}, {"text", link}, {"image", nullptr}}));
  EXPECT_EQ(completed, std::vector<Json>{Json(link)});
  EXPECT_EQ(state->shareDynamicLink, link);

  // Another network of the same card: the stored link at once, no capture, no upload.
  shareContent(defeat("other"));
  // The clock has not moved since the call, so a kept link must be handed over inside shareContent
  // itself.
  EXPECT_EQ(shares("shareSheet").size(), 1u);
  EXPECT_EQ(shares("shareSheet")[0], (Json{{"text", link}, {"image", nullptr}}));
  EXPECT_EQ(uploads.size(), 1u);
  // Sharing the kept link is logged as well, with its own network.
  EXPECT_EQ(shared(), (std::vector<std::string>{R"({"dlg":"true","network":"whatsapp","popup":"defeat_friend"})",
                                                R"({"dlg":"true","network":"other","popup":"defeat_friend"})"}));
  // A configured link is shared instead of making one, and not kept.
  auto fixed = defeat("twitter");
  fixed.dynamicLink = "https://l.test/configured";
  // Empties the kept link first; otherwise the check below could not tell whether the configured
  // link had been kept.
  cleanShareContent(*state);
  shareContent(fixed);
  EXPECT_EQ(shares("shareToApp").back()["text"], "https://l.test/configured");
  EXPECT_EQ(state->shareDynamicLink, "");
  EXPECT_EQ(uploads.size(), 1u);
}

TEST_F(ShareUtilsTest, WithoutALinkThePictureAndTextAreShared) {
  chance(0);
  shareContent(defeat("facebook"));
  rt->advance(10);
  EXPECT_TRUE(markShown()) << "the game's tag on a Facebook picture";
  rt->advance(100);
  EXPECT_FALSE(markShown()) << "removed after the capture";
  // The share log holds the folder as a number, hence the cast.
  const Json picture{{"filename", "vic.jpg"}, {"dir", static_cast<int>(files::Dir::Documents)}};
  ASSERT_EQ(shares("shareToApp").size(), 1u);
  // The card's text and the tags are joined by one line break, and the picture travels as a file
  // name with its folder.
  EXPECT_EQ(shares("shareToApp")[0],
            (Json{{"network", "facebook"}, {"text", "سارة تجاوز علي في المرحلة 42\n" + tags}, {"image", picture}}));
  EXPECT_TRUE(uploads.empty());
  EXPECT_EQ(completed, std::vector<Json>{Json()});
  // The system sheet takes the picture alone.
  shareContent(defeat("other"));
  rt->advance(100);
  EXPECT_EQ(shares("shareSheet").at(0), (Json{{"text", nullptr}, {"image", picture}}));
}

TEST_F(ShareUtilsTest, AFailedUploadFallsBackToThePlainShare) {
  chance(100);
  // With no address to return, the upload ends in failure after its 40 ms.
  uploadAnswer.reset();
  shareContent(defeat("whatsapp"));
  rt->advance(500);
  const Json picture{{"filename", "vic.jpg"}, {"dir", static_cast<int>(files::Dir::Documents)}};
  ASSERT_EQ(shares("shareToApp").size(), 1u);
  EXPECT_EQ(shares("shareToApp")[0],
            (Json{{"network", "whatsapp"}, {"text", "سارة تجاوز علي في المرحلة 42\n" + tags}, {"image", picture}}));
  // The link is asked for only after a successful upload, since it needs the picture's address.
  EXPECT_TRUE(links.empty());
  EXPECT_TRUE(platform::console::contains("SHARE ERROR (falling back to normal share): Failed to upload image."));
  shareContent(defeat("other"));
  rt->advance(500);
  EXPECT_EQ(shares("shareSheet").at(0), (Json{{"text", nullptr}, {"image", picture}}));
  // Nothing to capture and no picture held: the sheet opens with nothing.
  cleanShareContent(*state);
  auto empty = defeat("other");
  // Without a container there is no card to capture, and the state was cleared just above.
  empty.container = nullptr;
  shareContent(empty);
  rt->advance(500);
  // Still the one sheet from before: this share ends with a console line and opens nothing.
  EXPECT_EQ(shares("shareSheet").size(), 1u);
  EXPECT_TRUE(platform::console::contains("SHARE FAILED: The 'other' network requires an image to share."));
}

TEST_F(ShareUtilsTest, ATapWhileTheCardIsBeingPreparedIsIgnored) {
  chance(100);
  shareContent(defeat("whatsapp"));
  rt->advance(100);
  shareContent(defeat("facebook"));  // the upload and the link are under way
  // At 500 ms the first share is through; had the second tap been queued instead of dropped, there
  // would be a second share here.
  rt->advance(400);
  EXPECT_EQ(shares("shareToApp").size(), 1u);
  EXPECT_EQ(shared().size(), 1u) << "an ignored tap draws nothing";
  shareContent(defeat("facebook"));  // handed over: a new share
  // No time has passed since the tap, so this share uses the link kept from the first one.
  EXPECT_EQ(shares("shareToApp").size(), 2u);
}

TEST_F(ShareUtilsTest, AnIslandCardWithAConfiguredLinkNeverUploads) {
  // Starts from the defeat card and replaces type and data, keeping the shared state, container
  // and completion.
  auto island = [&](const std::string& net) {
    Options o = defeat(net);
    o.shareType = SHARE_TYPES::ISLAND_COMPLETE;
    o.data = Json{{"atLevel", 2}, {"islandName", "عمان"}, {"island", "oman"}, {"myId", "guest"}, {"iconsY", 100}};
    o.dynamicLink = "https://l.test/card-oman";
    return o;
  };
  chance(100);
  shareContent(island("twitter"));
  EXPECT_EQ(shares("shareToApp").at(0)["text"], "https://l.test/card-oman");
  // The configured link goes through the draw too: at 0 percent the same request shares the
  // picture instead.
  chance(0);
  shareContent(island("twitter"));
  // 10 ms is early enough to see the card while it is dressed for the capture.
  rt->advance(10);
  bool logo = false;
  for (const auto& c : card->children())
    if (auto* im = dynamic_cast<platform::Image*>(c.get()); im && im->file.find("full_logo") != std::string::npos) {
      logo = true;
      // With "iconsY" at 100 the logo is expected at 112.
      EXPECT_EQ(im->y, 112);
    }
  EXPECT_TRUE(logo) << "the logo on every island picture";
  rt->advance(100);
  EXPECT_EQ(shares("shareToApp").at(1)["text"], "لقد أنهيت مرحلتين وأكملت جزيرة عمان 🌴\n" + tags);
  // Island pictures have a file of their own; the defeat cards use vic.jpg.
  EXPECT_EQ(shares("shareToApp").at(1)["image"]["filename"], "postCard.jpg");
  EXPECT_TRUE(uploads.empty());
}

// The older flow (shareUtilsUseOld): a given link is kept with the card and shared without a
// completion; its island path carries a stamp and a random tail; the system sheet opens even
// when no picture could be made.
TEST_F(ShareUtilsTest, TheOlderFlowKeepsAGivenLinkAndOpensTheSheetWithoutAPicture) {
  setRemote({{"shareUtilsUseOld", "true"}, {"dlgNetworkProb", "[100, 100, 100, 100, 100]"}});
  auto o = defeat("whatsapp");
  o.dynamicLink = "https://l.test/given";
  shareContent(o);
  EXPECT_EQ(state->shareDynamicLink, "https://l.test/given");
  EXPECT_EQ(shares("shareToApp").at(0)["text"], "https://l.test/given");
  EXPECT_TRUE(completed.empty()) << "the known link reports no completion";

  // The third argument asks for the older form: "island_oman_", a stamp and ten characters, where
  // the newer path is only the island and ten characters.
  const auto island = linkPath(SHARE_TYPES::ISLAND_COMPLETE, {{"island", "oman"}}, true);
  ASSERT_TRUE(island);
  EXPECT_TRUE(std::regex_match(*island, std::regex(R"(island_oman_\d\d_\d+_\d+_\d+_\d+_\d+_[A-Za-z0-9]{10})"))) << *island;

  cleanShareContent(*state);
  // shareUtilsUseOld is not repeated here, yet the sheet expected below relies on it staying in
  // force.
  setRemote({{"dlgNetworkProb", "[0, 0, 0, 0, 0]"}});
  auto nothing = defeat("other");
  nothing.container = nullptr;
  shareContent(nothing);
  rt->advance(200);
  EXPECT_EQ(shares("shareSheet").at(0), (Json{{"text", nullptr}, {"image", nullptr}}));
  // Exactly one entry: the given link above reported nothing, and this share reports null.
  EXPECT_EQ(completed, std::vector<Json>{Json()});

  // With a picture and a link drawn: uploaded, linked, shared, then kept.
  cleanShareContent(*state);
  setRemote({{"dlgNetworkProb", "[100, 100, 100, 100, 100]"}});
  shareContent(defeat("facebook"));
  rt->advance(600);
  ASSERT_EQ(links.size(), 1u);
  const std::string link = "https://l.test/" + links[0]["path"].get<std::string>();
  EXPECT_EQ(shares("shareToApp").back()["text"], link);
  EXPECT_EQ(state->shareDynamicLink, link);
}

}  // namespace
