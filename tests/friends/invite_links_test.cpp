// Invite links: the link made for the player (its path, preview and referrer), kept for
// reuse within DlgExpTimeSec, a taken path answered from the backend's copy or made again
// with a date, one generation at a time; and the three roads in (app links, the install
// referrer, a pasted code) down to the friend-request banner, with every sender checked.
#include "platform/services/loopback.hpp"  // first: it sets httplib up
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "account/comm_parse.hpp"
#include "account/current_user.hpp"
#include "account/parse_mod_base.hpp"
#include "foundation/config/config_fixture.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "foundation/stores/comm_event_recorder.hpp"
#include "friends/dynamic_link_generator.hpp"
#include "friends/dynamic_link_handler.hpp"
#include "friends/invite_code_prompt.hpp"
#include "friends/invite_dialog.hpp"
#include "friends/friends_manager.hpp"
#include "friends/notification_center.hpp"
#include "friends/player.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/display/stage.hpp"
#include "platform/native/app_links.hpp"
#include "platform/native/auth.hpp"
#include "platform/native/share.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/device.hpp"
#include "platform/render/image_provider.hpp"
#include "services/share_dialog.hpp"
#include "support/stage_query.hpp"
#include "support/test_backend.hpp"
#include "foundation/device/comm_device.hpp"
#include "ui/widgets/text_field.hpp"

namespace {

using platform::Json;
namespace native = platform::native;
namespace tb = testing_support::test_backend;

// The short-link service: creates what it is sent (409 for a path it made before) and
// resolves "/abc" to a friend request of "inviter".
class LinkService {
 public:
  explicit LinkService(int port = 0) {
    loop_.server().Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mu_);
      const Json body = Json::parse(req.body, nullptr, false);
      seen.push_back(body);
      if (req.path == "/short_links/resolve") {
        const std::string url = body.value("url", "");
        if (url.ends_with("/abc")) res.set_content(R"({"path":"vansk/friendrequest?senderId=inviter&date=5"})", "application/json");
        else res.status = 404;
        return;
      }
      const std::string path = body.value("path", "");
      if (!made.insert(path).second || path.find("taken") != std::string::npos) {
        res.status = 409;
        return;
      }
      res.status = 201;
      res.set_content(Json{{"path", path}}.dump(), "application/json");
    });
    port_ = loop_.startOn(port);
  }
  ~LinkService() { loop_.stop(); }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  std::vector<Json> seen;
  std::set<std::string> made;

 private:
  pvtest::Loopback loop_;
  std::mutex mu_;
  int port_ = 0;
};

class InviteLinksTest : public ConfigTest {
 protected:
  void SetUp() override {
    platform::test_resets::runAll();
    ConfigTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv-invites");
    platform::files::setResourceRoot(PV_ASSETS_DIR);
    rt->stage().setImageProvider(std::make_shared<platform::render::FileImageProvider>());
    comm_datasaver::forgetAll();
    comm_parse::resetForTests();
    auth = &native::install<native::Auth>(std::make_unique<native::ScriptedAuth>());
    social::Player::setDataSource([](const std::string& id, auto done) { done(Json{{"name", "name of " + id}}, "SUCCESS"); });
    social::FriendsManager::setFetcher([this](const std::string&, bool, auto done) {
      Json list = Json::array();
      for (const auto& f : friendsOnServer) list.push_back(Json{{"userId", f}, {"level", 3}});
      done(Json{{"list", list}});
    });
    Json d = backendDeployment(tb::kClosedPort);
    d["DlgApiEndpoint"] = resolver.url();
    config_deployment::setForTests(d);
  }
  void TearDown() override {
    if (auto b = NotificationCenter::current()) b->close();
    ParseModBase::setSessionToken("");
    platform::test_resets::runAll();
    native::resetAll();
    testing_support::removeDataRoot(root_);
    ConfigTest::TearDown();
  }
  void signIn(const std::string& id) {
    auth->user = native::AuthUser{id, "", "Lina"};
    CurrentUserData::setUser(id);
    CurrentUserData::setName("Lina");
  }
  // The sender of the banner on screen ("" for none), closing it.
  std::string banner() {
    rt->advance(100);
    for (int i = 0; i < 200 && !NotificationCenter::current(); ++i) {
      rt->advance(5);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    auto b = NotificationCenter::current();
    if (!b || !b->isShown()) return "";
    // Asked by link; the sign-in variant of a signed-out player keeps no link mark.
    if (auth->user) {
      EXPECT_TRUE(b->options().byLink);
    }
    const std::string id = b->options().player->getId();
    b->close();
    rt->advance(1000);
    return id;
  }
  Json await(const std::function<void(DynamicLinkGenerator::Callback)>& call) {
    return tb::await(*rt, [&](auto done) { call([done](const Json& r) { done(r); }); });
  }
  LinkService resolver;
  native::ScriptedAuth* auth = nullptr;
  std::vector<std::string> friendsOnServer;
  std::string root_;
};

TEST_F(InviteLinksTest, ParsingAndEncoding) {
  using DynamicLinkGenerator::parseUrl;
  EXPECT_EQ(parseUrl("https://links.test.invalid/vansk/friendrequest?senderId=a%2Bb&date=17"),
            (Json{{"senderId", "a+b"}, {"date", "17"}, {"action", "friendrequest"}}));
  EXPECT_EQ(parseUrl("friendrequest?senderId=x"), (Json{{"senderId", "x"}, {"action", "friendrequest"}}));
  EXPECT_EQ(parseUrl("?senderId=x"), (Json{{"senderId", "x"}}));
  EXPECT_EQ(DynamicLinkGenerator::urlEncode("a b\n~ض"), "a+b%0D%0A%7E%D8%B6");
  EXPECT_EQ(DynamicLinkGenerator::urlDecode("a+b%0D%0A%7E%D8%B6%"), "a b\n~ض%");
  EXPECT_TRUE(DynamicLinkHandler::isShortLink("https://links.test.invalid/Ab_9-"));
  EXPECT_TRUE(DynamicLinkHandler::isShortLink("https://links.test.invalid/Ab9/"));
  for (const std::string no : {"https://links.test.invalid/", "https://links.test.invalid/a/b", "http://links.test.invalid/a",
                               "https://evil.test/abc", "https://links.test.invalid/a?x=1"})
    EXPECT_FALSE(DynamicLinkHandler::isShortLink(no)) << no;
  for (const std::string& bad : std::vector<std::string>{"", "a/b", "a.b", "a#b", "a$b", "a[b", "a]b", "a\nb", std::string(129, 'x')})
    EXPECT_FALSE(DynamicLinkHandler::isValidSender(bad)) << bad;
  EXPECT_TRUE(DynamicLinkHandler::isValidSender("Xk9-_=:@"));
}

TEST_F(InviteLinksTest, AKeptLinkIsReusedWithinItsLifetimeAndOneGenerationRunsAtATime) {
  signIn("U1");
  app_settings::set(app_settings::DlgUserPath, Json{{"userId", "U1"}, {"path", "s1"}});
  comm_eventRecorder::record("dlgLocalSet");
  EXPECT_EQ(await([](auto cb) { DynamicLinkGenerator::createInviteLink("U1", std::nullopt, cb); }),
            (Json{{"url", "https://links.test.invalid/s1"}}));
  // Another user's kept path is not this one's; nor is one older than DlgExpTimeSec.
  Json first, second;
  DynamicLinkGenerator::createInviteLink("U2", std::nullopt, [&](const Json& r) { first = r; });
  DynamicLinkGenerator::createInviteLink("U2", std::nullopt, [&](const Json& r) { second = r; });
  EXPECT_EQ(second, (Json{{"success", false}, {"busy", true}, {"error", "Another invite link is being generated"}}))
      << "a request during generation is told so";
  for (int i = 0; i < 500 && first.is_null(); ++i) {
    rt->advance(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(first.value("success", true), false) << "no backend here: the link is not made";
  Json third;
  DynamicLinkGenerator::createInviteLink("U2", std::nullopt, [&](const Json& r) { third = r; });
  rt->advance(50);
  EXPECT_FALSE(third.value("busy", false)) << "served again once the first has answered";
  // Nothing for a guest.
  bool called = false;
  DynamicLinkGenerator::createInviteLink("local", std::nullopt, [&](const Json&) { called = true; });
  rt->advance(100);
  EXPECT_FALSE(called);
}

TEST_F(InviteLinksTest, RoadsInEndInOneBannerPerSenderAndCheckEverySender) {
  // An app link with the sender, twice: one banner. A second link of the same sender within 10 s: none.
  DynamicLinkHandler::handleUniversalLink(Json{{"name", "dynamicLinks"}, {"url", "https://links.test.invalid/vansk/friendrequest?senderId=s1"}});
  EXPECT_TRUE(app_settings::get(app_settings::skipFriendCodePopup) == true);
  EXPECT_EQ(banner(), "s1");
  DynamicLinkHandler::handleUniversalLink(Json{{"name", "dynamicLinks"}, {"url", "https://links.test.invalid/vansk/friendrequest?senderId=s1"}});
  DynamicLinkHandler::handleUniversalLink(Json{{"name", "dynamicLinks"}, {"url", "https://links.test.invalid/vansk/friendrequest?senderId=s1&date=2"}});
  EXPECT_EQ(banner(), "");
  rt->advance(10000);
  // A short link resolves through the service; one that does not resolve shows nothing.
  DynamicLinkHandler::handleUniversalLink(Json{{"name", "dynamicLinks"}, {"url", "https://links.test.invalid/abc"}});
  EXPECT_EQ(banner(), "inviter");
  DynamicLinkHandler::handleUniversalLink(Json{{"name", "dynamicLinks"}, {"url", "https://links.test.invalid/zzz"}});
  EXPECT_EQ(banner(), "");

  // Forged senders: nothing reaches a banner (or a database path).
  for (const std::string forged : {"a/../b", "x.y", "x#y", "a$b", "a[0]", "a\x01"}) {
    DynamicLinkHandler::processParsedData(Json{{"senderId", forged}});
    EXPECT_EQ(banner(), "") << forged;
  }
  DynamicLinkHandler::processParsedData(Json{{"senderId", "s9"}, {"action", "delete"}});
  EXPECT_EQ(banner(), "") << "an unknown action";

  // A pasted code: the sender after senderId=; text without one is dropped.
  DynamicLinkHandler::handlePastedCode("رابط https://links.test.invalid/vansk/friendrequest?senderId=p1&date=3");
  EXPECT_EQ(banner(), "p1");
  DynamicLinkHandler::handlePastedCode("hello");
  EXPECT_EQ(banner(), "");
}

TEST_F(InviteLinksTest, TheInstallReferrerCountsOnlyALaterClick) {
  auto referrer = [](const Json& params, double click) {
    DynamicLinkHandler::handleReferrer(Json{{"name", "installReferrer"}, {"params", params}, {"clickTimestamp", click}});
  };
  referrer(Json{{"senderId", "r1"}}, 1000);
  EXPECT_EQ(banner(), "r1");
  EXPECT_EQ(app_settings::get(app_settings::referreClickTime), 1000);
  rt->advance(10000);
  DynamicLinkHandler::resetForTests();  // a later start
  referrer(Json{{"senderId", "r1"}}, 1000);
  EXPECT_EQ(banner(), "") << "the same click comes again at every start";
  referrer(Json{{"short", "abc"}}, 2000);
  EXPECT_EQ(banner(), "inviter") << "a short code is resolved";
  rt->advance(10000);
  referrer(Json{{"short", "zzz"}, {"senderId", "r2"}}, 3000);
  EXPECT_EQ(banner(), "r2") << "an unresolved code falls back to the referrer's own sender";
  referrer(Json::object(), 4000);
  EXPECT_EQ(app_settings::get(app_settings::referreClickTime), 3000) << "no sender, no code: ignored";
}

TEST_F(InviteLinksTest, OwnLinksAndFriendsShowNothingToASignedInPlayer) {
  signIn("me1");
  friendsOnServer = {"friend1"};
  DynamicLinkHandler::processParsedData(Json{{"senderId", "me1"}});
  EXPECT_EQ(banner(), "") << "the player's own link";
  DynamicLinkHandler::processParsedData(Json{{"senderId", "friend1"}});
  EXPECT_EQ(banner(), "") << "already a friend (found by refreshing the friends)";
  DynamicLinkHandler::processParsedData(Json{{"senderId", "stranger"}});
  EXPECT_EQ(banner(), "stranger");
  // Signed out, the own link shows the banner (with its sign-in offer).
  auth->user.reset();
  CurrentUserData::setUser(std::nullopt);
  rt->advance(10000);
  DynamicLinkHandler::processParsedData(Json{{"senderId", "me1"}});
  EXPECT_EQ(banner(), "me1");
}

TEST_F(InviteLinksTest, TheInviteDialogSharesThePlayersOwnLinkAndTellsWhyWhenItCannot) {
  auto& share = native::install<native::Share>(std::make_unique<native::ScriptedShare>());
  share.installed = {"whatsapp"};
  signIn("U1");
  app_settings::set(app_settings::DlgUserPath, Json{{"userId", "U1"}, {"path", "s1"}});
  comm_eventRecorder::record("dlgLocalSet");
  auto dialog = InviteDialog::newDialog({});
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(testing_support::stageHasText(*rt, "أضف أصدقاءك الى اللعبة"));
  EXPECT_TRUE(testing_support::stageHasText(*rt, "أرسل رابط الى أصدقاءك لإضافتهم الى اللعبة"));
  auto pick = [&](const std::string& network) {
    dialog->onComplete(dialog, network);
    rt->advance(50);
  };
  // "other" goes to the system's share sheet, a network to its app; both with the link alone.
  pick("other");
  ASSERT_NE(share.log.last("shareSheet"), nullptr);
  EXPECT_EQ(share.log.last("shareSheet")->args["text"], "https://links.test.invalid/s1");
  pick("whatsapp");
  ASSERT_NE(share.log.last("shareToApp"), nullptr);
  EXPECT_EQ(share.log.last("shareToApp")->args["network"], "whatsapp");
  EXPECT_EQ(share.log.last("shareToApp")->args["text"], "https://links.test.invalid/s1");

  // A player with no kept link: the first pick waits for the service, a second one meanwhile
  // is told to wait, and a link that could not be made (no backend here) is told too.
  share.log.clear();
  signIn("U2");
  dialog->onComplete(dialog, "other");
  pick("whatsapp");
  EXPECT_TRUE(testing_support::stageHasText(*rt, InviteDialog::kBusy));
  for (int i = 0; i < 500 && !testing_support::stageHasText(*rt, InviteDialog::kFailed); ++i) {
    rt->advance(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(testing_support::stageHasText(*rt, InviteDialog::kFailed));
  EXPECT_TRUE(share.log.calls().empty()) << "nothing shared without a link";

  // Signed out: nothing at all.
  rt->advance(11000);
  auth->user.reset();
  CurrentUserData::setUser(std::nullopt);
  pick("other");
  rt->advance(2000);
  EXPECT_TRUE(share.log.calls().empty());
  EXPECT_FALSE(testing_support::stageHasText(*rt, InviteDialog::kFailed));

  // Over a popup (the friends popup, whose back handler is older), the back key takes the
  // dialog away first and leaves the popup's handler for the next press.
  dialog->removeDialog();
  rt->advance(1000);
  bool popupClosed = false;
  auto& stack = rt->scenes().popupBack;
  stack.push_back([&] { return popupClosed = true; });
  auto over = InviteDialog::newDialog({});
  ASSERT_EQ(stack.size(), 2u);
  EXPECT_TRUE(stack.back()());
  EXPECT_FALSE(popupClosed);
  EXPECT_TRUE(over->isClosing());
  rt->advance(1000);
  // The next press goes to the popup, and the dialog's handler leaves the chain.
  EXPECT_TRUE(stack.back()());
  EXPECT_TRUE(popupClosed);
  ASSERT_EQ(stack.size(), 1u);
  stack.clear();
}

TEST_F(InviteLinksTest, TheAddFriendPictureFliesInElevenTimesFromEitherEdge) {
  auto dialog = InviteDialog::newDialog({});
  auto picture = testing_support::findNamed(dialog, "addFriendPicture");
  ASSERT_TRUE(picture);
  const double half = rt->stage().content().width / 2;
  std::vector<double> starts;
  for (int flight = 0; flight < 12; ++flight) {
    rt->advance(flight == 0 ? 0 : 2400);
    starts.push_back(picture->x);
    EXPECT_GE(picture->y, 40 - 300);
    EXPECT_LE(picture->y, 40 + 300);
  }
  for (int flight = 0; flight < 11; ++flight)
    EXPECT_EQ(starts[flight] > half - 1, flight % 2 == 0) << "flight " << flight + 1 << " starts at x " << starts[flight];
  // No twelfth flight: the last one has ended in its place, 40 below the dialog's centre.
  EXPECT_DOUBLE_EQ(starts[11], 0);
  EXPECT_DOUBLE_EQ(picture->y, 40);
  EXPECT_NEAR(picture->alpha, 0, 1e-9);
}

TEST_F(InviteLinksTest, TheInviteCodePromptComesOnceOnTheFirstIosRunAndItsCodeBringsTheBanner) {
  const auto before = platform::device::current();
  auto onPlatform = [&](const std::string& name) {
    auto p = before;
    p.platform = name;
    platform::device::setProfile(p);
    comm_device::reload();
  };
  struct Case {
    const char* platform;
    int launches;
    bool skip;
    bool due;
  };
  for (const Case& c : {Case{"ios", 1, false, true}, Case{"ios", 0, false, true}, Case{"ios", 2, false, false},
                        Case{"ios", 1, true, false}, Case{"android", 1, false, false}}) {
    onPlatform(c.platform);
    app_settings::set(app_settings::appLaunchCount, c.launches);
    app_settings::set(app_settings::skipFriendCodePopup, c.skip);
    EXPECT_EQ(InviteCodePrompt::due(), c.due) << c.platform << " launches " << c.launches << " skip " << c.skip;
  }

  // The system's prompt 800 ms after the ask, once; the pasted code's sender gets a banner.
  onPlatform("ios");
  app_settings::set(app_settings::appLaunchCount, 1);
  app_settings::set(app_settings::skipFriendCodePopup, false);
  auto& links = native::install<native::AppLinks>(std::make_unique<native::ScriptedAppLinks>());
  auto owner = platform::display::newGroup(nullptr);
  InviteCodePrompt::ask(*owner);
  rt->advance(799);
  EXPECT_EQ(links.log.count("pastePrompt"), 0);
  rt->advance(1);
  ASSERT_EQ(links.log.count("pastePrompt"), 1);
  EXPECT_EQ(links.log.last("pastePrompt")->args,
            (Json{{"title", "دعوة من صديق ?"},
                  {"message", "إذا قمت بتحميل اللعبة من رابط أرسله صديقك، يمكنك إضافته بلصق رمز الدعوة هنا."}}));
  EXPECT_TRUE(app_settings::getBool(app_settings::skipFriendCodePopup));
  links.pastes.answer(Json{{"text", "https://links.test.invalid/vansk/friendrequest?senderId=pal&date=2"}});
  EXPECT_EQ(banner(), "pal");
  InviteCodePrompt::ask(*owner);
  rt->advance(1000);
  EXPECT_EQ(links.log.count("pastePrompt"), 1) << "offered once";

  // A device without the system's prompt gets the game's own: the code typed in its field.
  app_settings::set(app_settings::skipFriendCodePopup, false);
  native::install<native::AppLinks>(std::make_unique<native::DesktopAppLinks>());
  InviteCodePrompt::ask(*owner);
  rt->advance(2000);
  EXPECT_TRUE(testing_support::stageHasText(*rt, InviteCodePrompt::kTitle));
  auto field = std::dynamic_pointer_cast<TextField>(testing_support::findNamed(rt->stage().root(), "inviteCodeField"));
  ASSERT_TRUE(field);
  field->setText("senderId=kin");
  auto add = testing_support::findNamed(rt->stage().root(), "إضافة");
  ASSERT_TRUE(add);
  const auto b = add->contentBounds();
  rt->input().tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  EXPECT_EQ(banner(), "kin");

  // A prompt that is due but whose popup closed within the 800 ms does not show.
  app_settings::set(app_settings::skipFriendCodePopup, false);
  auto& later = native::install<native::AppLinks>(std::make_unique<native::ScriptedAppLinks>());
  auto gone = platform::display::newGroup(nullptr);
  InviteCodePrompt::ask(*gone);
  gone->removeSelf();
  rt->advance(1000);
  EXPECT_EQ(later.log.count("pastePrompt"), 0);
  owner->removeSelf();
  platform::device::setProfile(before);
  comm_device::reload();
}

}  // namespace

namespace {

using InviteLinksOnBackendPortsTest = InviteLinksTest;

TEST_F(InviteLinksOnBackendPortsTest, TheLinkIsMadeOnceAndATakenPathIsAnsweredFromTheBackendsCopy) {
  if (!tb::available()) GTEST_SKIP() << "the test backend is not running";
  LinkService service(std::stoi(tb::env("PV_TEST_LINK_PORT")));
  Json d = backendDeployment(tb::env("PV_TEST_PARSE_URL"));
  d["DlgApiEndpoint"] = service.url();
  config_deployment::setForTests(d);
  const std::string run = std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  const std::string uid = "inviter" + run;  // letters and digits: the same encoded
  signIn(uid);
  ParseModBase::setSessionToken(tb::sessionFor(uid));

  const Json made = await([&](auto cb) { DynamicLinkGenerator::createInviteLink(uid, std::nullopt, cb); });
  const std::string path = "vansk/friendrequest?senderId=" + uid;
  ASSERT_EQ(made.value("success", false), true) << made.dump();
  EXPECT_EQ(made["url"], "https://links.test.invalid/" + path);
  ASSERT_EQ(service.seen.size(), 1u);
  const Json& body = service.seen[0];
  EXPECT_EQ(body["path"], path);
  EXPECT_EQ(body["name"], uid);
  EXPECT_EQ(body["referrer"], "action=friendrequest&senderId=" + uid);
  EXPECT_EQ(body["social_title"], "Lina يتحداك في لعبة بيلور فانسك! 🏆🧩");
  EXPECT_EQ(body["social_description"], "هل أنت جاهز للتحدي؟");
  EXPECT_EQ(body["options"], (Json{{"shorten", true}}));
  EXPECT_EQ(app_settings::get(app_settings::DlgUserPath), (Json{{"userId", uid}, {"path", path}}));
  rt->advance(300);
  for (int i = 0; i < 100 && tb::objectsOf("PV_DLG", uid).empty(); ++i) {
    rt->advance(20);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const Json copies = tb::objectsOf("PV_DLG", uid);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0]["dl"], path);

  // The kept link cleared (a new name): the path is taken, and the backend's copy answers.
  app_settings::set(app_settings::DlgUserPath, Json());
  const Json again = await([&](auto cb) { DynamicLinkGenerator::createInviteLink(uid, std::nullopt, cb); });
  EXPECT_EQ(again, (Json{{"url", "https://links.test.invalid/" + path}}));
  EXPECT_EQ(service.seen.size(), 1u) << "a taken path is not sent again";

  // A path taken at the service with no copy on the backend: made again with today's time.
  const std::string other = "taken" + run;
  signIn(other);
  ParseModBase::setSessionToken(tb::sessionFor(other));
  const Json dated = await([&](auto cb) { DynamicLinkGenerator::createInviteLink(other, std::nullopt, cb); });
  ASSERT_EQ(service.seen.size(), 3u);
  EXPECT_EQ(service.seen[2]["path"].get<std::string>().rfind("vansk/friendrequest?senderId=" + other + "&date=", 0), 0u)
      << service.seen[2].dump();
  (void)dated;
}

}  // namespace
