// Share networks and the share row, the rating decision and the no-connection dialog.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "foundation/config/app_configuration.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/console.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"
#include "platform/native/remote_config.hpp"
#include "platform/native/review.hpp"
#include "platform/native/share.hpp"
#include "platform/native/system_ui.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/device.hpp"
#include "platform/services/files.hpp"
#include "support/runtime_fixture.hpp"
#include "ui/dialogs/popup_scene.hpp"
#include "ui/share/comm_utils_share.hpp"
#include "ui/share/share_network.hpp"

namespace {

namespace native = platform::native;
namespace files = platform::files;
using platform::Ref;

// Runs the share row, the rating decision and the no-connection dialog against scripted native
// services and a made-up device. A test first sets the device, the installed apps and the remote
// values, then calls the comm::utils functions, and last reads the display objects or the logs of
// the scripted services. The state set up here is global to the process, so SetUp installs it for
// each test and TearDown takes it back.
class ShareTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // SDL reads its audio driver name from the environment when audio starts, so the variable is
    // set before the base class makes the runtime. The last argument 0 keeps a value that is
    // already set outside. The rest of SetUp needs rt and therefore comes after this call.
    RuntimeTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv-share");
    files::setResourceRoot(PV_ASSETS_DIR);
    comm_datasaver::forgetAll();
    rt->stage().setImageProvider(std::make_shared<platform::render::FileImageProvider>());
    // The service table takes ownership through the unique_ptr. The plain pointers kept in share
    // and remote are for scripting and stay usable until resetAll in TearDown.
    share = &native::install<native::Share>(std::make_unique<native::ScriptedShare>());
    remote = &native::install<native::RemoteConfig>(std::make_unique<native::ScriptedRemoteConfig>());
    device("android", "Pixel 5", "33");
  }
  void TearDown() override {
    // From here share and remote point to nothing usable. The profile is reset before comm_device
    // reloads, the same order as in device(), and the runtime goes last because SetUp made it
    // first.
    native::resetAll();
    platform::device::reset();
    comm_device::reload();
    comm_datasaver::forgetAll();
    testing_support::removeDataRoot(root_);
    RuntimeTest::TearDown();
  }

  void device(const std::string& platformName, const std::string& model, const std::string& version,
              bool simulator = false) {
    // Starts from a copy of the current profile, so fields that are not named here keep their
    // values. The reload at the end comes after setProfile because it has to see the new profile.
    platform::device::Profile p = platform::device::current();
    p.platform = platformName;
    p.model = model;
    p.platformVersion = version;
    p.simulator = simulator;
    platform::device::setProfile(p);
    comm_device::reload();
  }
  // Remote values made current at once.
  void remoteValues(const std::vector<std::pair<std::string, std::string>>& values) {
    // Staged values take effect through a fetch, so the order is stage, fetch, complete. The fetch
    // stays open until completeFetches ends it with success, and the idle run lets the work that
    // follows finish.
    for (auto& [k, v] : values) remote->stage(k, v);
    remote->fetch(0, [](bool) {});
    remote->completeFetches(true);
    rt->runUntilIdle(1000);
  }
  // Keeps the drawing order of the children, so a comparison with an expected list checks the
  // order of the icons as well as their presence.
  static std::vector<std::string> names(const Ref<platform::Group>& row) {
    std::vector<std::string> out;
    for (auto& c : row->children()) out.push_back(c->name);
    return out;
  }

  std::string root_;
  native::ScriptedShare* share = nullptr;
  native::ScriptedRemoteConfig* remote = nullptr;
};

// The set of installed apps is changed after the record is made. A record that asked again on each
// isInstalled call would then give true for facebook on Android without the app, where false is
// expected.
TEST_F(ShareTest, NetworkRecordsDecideInstalledOnceWhenMade) {
  struct Case {
    std::string platform, name;
    bool appInstalled, installed;
  };
  // Facebook counts as installed on iOS even without its app but needs it on Android. Whatsapp
  // needs its app on iOS, and "other" needs none.
  for (const auto& c : std::vector<Case>{{"ios", "facebook", false, true},
                                         {"android", "facebook", false, false},
                                         {"android", "facebook", true, true},
                                         {"ios", "whatsapp", false, false},
                                         {"ios", "whatsapp", true, true},
                                         {"android", "other", false, true}}) {
    device(c.platform, "x", "1");
    // The previous pass left all five names in the set, so it is emptied before this case adds its
    // own.
    share->installed.clear();
    if (c.appInstalled) share->installed.insert(c.name);
    auto n = ShareNetwork::create(c.name, "label");
    share->installed = {"facebook", "whatsapp", "instagram", "twitter", "other"};
    EXPECT_EQ(n->isInstalled(), c.installed) << c.platform << " " << c.name;
    if (c.installed) {
      EXPECT_EQ(n->getIcon(), "res/ui2/popup/" + c.name + ".png");
      EXPECT_EQ(n->getDownIcon(), "res/ui2/popup/" + c.name + "_down.png");
    } else {
      // A network that is not installed has no icon paths at all, so callers must test the result
      // before using it.
      EXPECT_FALSE(n->getIcon());
      EXPECT_FALSE(n->getDownIcon());
    }
  }
}

// The row takes the first three available networks in the order facebook, whatsapp, instagram,
// twitter and then adds "other". With whatsapp and facebook excluded, twitter moves up into the
// third place. On an iPad inside the review window "other" is left out and twitter may take the
// fourth place. The last case excludes facebook because iOS counts it as installed even with an
// empty set, and the row must still be made when it has no icons.
TEST_F(ShareTest, RowRules) {
  struct Case {
    std::string label;
    std::string platform, model;
    bool reviewWindow;
    std::set<std::string> installed;
    std::vector<std::string> excluded;
    std::vector<std::string> expected;
  };
  const std::set<std::string> all = {"facebook", "whatsapp", "instagram", "twitter"};
  for (const auto& c : std::vector<Case>{
           {"all installed", "android", "Pixel", false, all, {}, {"facebook", "whatsapp", "instagram", "other"}},
           {"excluded", "android", "Pixel", false, all, {"whatsapp", "facebook"}, {"instagram", "twitter", "other"}},
           {"none installed", "android", "Pixel", false, {}, {}, {"other"}},
           {"iPad in window 1", "ios", "iPad", true, all, {}, {"facebook", "whatsapp", "instagram", "twitter"}},
           {"iPad, window closed", "ios", "iPad", false, all, {}, {"facebook", "whatsapp", "instagram", "other"}},
           {"iPhone in window 1", "ios", "iPhone", true, all, {}, {"facebook", "whatsapp", "instagram", "other"}},
           {"iPad in window 1, nothing left", "ios", "iPad", true, {}, {"facebook"}, {}},
       }) {
    device(c.platform, c.model, "17.0");
    // The date lies far ahead, which opens the window, while "xxx" cannot be read as a date and
    // leaves it closed. The inner quotes are part of the stored value.
    remoteValues({{"ReviewDate67", c.reviewWindow ? "\"19 Dec 2099 9:30:00\"" : "xxx"}});
    share->installed = c.installed;
    auto parent = platform::display::newGroup(nullptr);
    auto row = comm::utils::getShareIcons(parent, 300, 600, 0, nullptr, c.excluded);
    EXPECT_EQ(row->parent(), parent.get()) << c.label;
    EXPECT_DOUBLE_EQ(row->y, 300) << c.label;
    EXPECT_EQ(names(row), c.expected) << c.label;
    parent->removeSelf();
  }
}

TEST_F(ShareTest, RowLayoutAndPopIn) {
  struct Case {
    double contentWidth;
    std::set<std::string> installed;
    std::vector<double> xs;
  };
  const double r = 0.85;  // a content width of 640
  for (const auto& c : std::vector<Case>{{800, {}, {0}},
                                         {800, {"twitter"}, {-73, 73}},
                                         {640, {"twitter"}, {-(134 * r + 12) / 2, (134 * r + 12) / 2}}}) {
    // The old runtime is destroyed before the next one is made; a plain assignment would build the
    // new one while the old still lives. The new stage has no image provider from SetUp, so it is
    // set again.
    rt.reset();
    rt = platform::Runtime::create({.contentWidth = c.contentWidth, .contentHeight = 1422});
    rt->stage().setImageProvider(std::make_shared<platform::render::FileImageProvider>());
    share->installed = c.installed;
    auto parent = platform::display::newGroup(nullptr);
    auto row = comm::utils::getShareIcons(parent, 0, 0, 1000, nullptr);
    ASSERT_EQ(row->numChildren(), int(c.xs.size()));
    for (int i = 0; i < row->numChildren(); ++i) {
      // child() counts from 1 while xs counts from 0.
      EXPECT_NEAR(row->child(i + 1)->x, c.xs[i], 1e-9) << c.contentWidth << " " << i;
    }
    // Each icon pops in after the delay plus 150 ms per place.
    auto first = row->child(1);
    EXPECT_DOUBLE_EQ(first->xScale, 0.01);
    EXPECT_DOUBLE_EQ(first->alpha, 0);
    // The first icon starts at 1000 + 150 = 1150 ms, and 400 ms more cover its pop-in. It ends at
    // the scale of the row, not always at 1.
    rt->advance(1150 + 400);
    EXPECT_DOUBLE_EQ(first->alpha, 1);
    EXPECT_NEAR(first->xScale, c.contentWidth == 640 ? r : 1, 1e-9);
  }
}

// The pause belongs to the parent, not to an icon: after "whatsapp" a tap on "other" is refused
// too. The refused tap at 2999 ms does not start the pause again, since the tap at 3001 ms is
// taken.
TEST_F(ShareTest, OneChoiceEveryThreeSecondsPerParent) {
  share->installed = {"whatsapp"};
  auto parent = platform::display::newGroup(nullptr);
  parent->x = 400;
  parent->y = 700;
  std::vector<std::string> chosen;
  auto row = comm::utils::getShareIcons(
      parent, 0, 0, 0, [&](const Ref<platform::Group>& p, const std::string& n) {
        EXPECT_EQ(p, parent);
        chosen.push_back(n);
      });
  // Lets both icons finish their pop-in, so that they are visible and at full size when touched.
  rt->advance(1000);
  auto tapOn = [&](int i) {
    auto c = row->child(i)->localToContent(0, 0);
    rt->input().tapAt(c.x, c.y);
  };
  // The press look while the finger is down.
  auto icon = std::static_pointer_cast<platform::Group>(row->child(1));
  auto c = icon->localToContent(0, 0);
  rt->input().touch(platform::TouchPhase::Began, c.x, c.y);
  // The second child is the pressed picture, shown while the finger is down. The icon itself
  // shrinks to 0.95 within 50 ms.
  EXPECT_TRUE(icon->child(2)->isVisible);
  rt->advance(50);
  EXPECT_DOUBLE_EQ(icon->xScale, 0.95);
  rt->input().touch(platform::TouchPhase::Ended, c.x, c.y);
  EXPECT_FALSE(icon->child(2)->isVisible);
  // The choice is reported on release, with no time passing in between.
  EXPECT_EQ(chosen, (std::vector<std::string>{"whatsapp"}));
  tapOn(2);
  EXPECT_EQ(chosen.size(), 1u);
  rt->advance(2999);
  tapOn(2);
  EXPECT_EQ(chosen.size(), 1u);
  rt->advance(2);
  tapOn(2);
  EXPECT_EQ(chosen, (std::vector<std::string>{"whatsapp", "other"}));
}

// Android needs at least 21 and iOS at least 10.3. Versions compare part by part as numbers:
// 10.2.9 is too old because 2 is less than 3, and 9.9 is too old although it sorts after 10.3 as
// text. A missing part counts as lower, so "10" fails, and an empty version fails too. A simulator
// passes whatever its platform or version.
TEST_F(ShareTest, InAppReviewDecisionByPlatformVersion) {
  struct Case {
    std::string platform, version;
    bool simulator, supported;
  };
  for (const auto& c : std::vector<Case>{{"android", "21", false, true},
                                         {"android", "20", false, false},
                                         {"android", "", false, false},
                                         {"ios", "10.3", false, true},
                                         {"ios", "10.2.9", false, false},
                                         {"ios", "12.4.1", false, true},
                                         {"ios", "9.9", false, false},
                                         {"ios", "10", false, false},
                                         {"linux", "99", false, false},
                                         {"linux", "", true, true}}) {
    device(c.platform, "x", c.version, c.simulator);
    EXPECT_EQ(comm::utils::inAppReviewSupported(), c.supported) << c.platform << " " << c.version;
  }
}

TEST_F(ShareTest, RaterUsesTheReviewDialogOrTheStorePage) {
  auto& review = native::install<native::InAppReview>(std::make_unique<native::ScriptedReview>());
  auto& ui = native::install<native::SystemUi>(std::make_unique<native::ScriptedSystemUi>());
  remoteValues({{"appRatingPage", "https://example.org/app"}});

  device("ios", "iPhone", "15.0");
  comm::utils::showRater(true);
  ASSERT_EQ(review.log.count("init"), 1);
  EXPECT_EQ(review.log.last("init")->args["flag"], false);
  EXPECT_EQ(review.log.count("show"), 0);
  // The dialog is shown only after the service has answered "ready", which is why the show count
  // is still 0 before this line.
  review.answer({{"status", "ready"}});
  rt->runUntilIdle(1000);
  EXPECT_EQ(review.log.count("show"), 1);
  EXPECT_EQ(ui.log.count("openURL"), 0);

  // Two ways lead to the store page: the caller does not want the dialog, or the system is too old
  // for it. The address comes from the remote value appRatingPage.
  for (auto [inApp, version] : std::vector<std::pair<bool, std::string>>{{false, "15.0"}, {true, "9.0"}}) {
    device("ios", "iPhone", version);
    // Cleared so that the count of 1 below belongs to this pass alone.
    ui.log.clear();
    comm::utils::showRater(inApp);
    ASSERT_EQ(ui.log.count("openURL"), 1) << inApp << version;
    EXPECT_EQ(ui.log.last("openURL")->args["url"], "https://example.org/app");
  }
}

TEST_F(ShareTest, NoInternetDialog) {
  // The popup opens as an overlay, so the test first enters a plain scene for it to lie over.
  rt->scenes().registerScene("home", [] { return std::make_unique<platform::Scene>(); });
  rt->scenes().go("home");
  rt->advance(20);
  comm::utils::showNoInternet();
  auto* s = dynamic_cast<popup_scene*>(rt->scenes().overlay());
  ASSERT_TRUE(s);
  EXPECT_DOUBLE_EQ(*s->options().width, 700);
  EXPECT_DOUBLE_EQ(s->dialogHeight(), 400);
  EXPECT_TRUE(s->options().closeable);
  auto& v = *s->popupView();
  EXPECT_EQ(v.titleText->text(), "تعذّر الإتصال");
  EXPECT_EQ(v.textView->text(), "تحقق من اتصالك بالانترنت ثم حاول مرة أخرى!");
  ASSERT_TRUE(v.positiveButton);
  EXPECT_FALSE(v.negativeButton);
  // The single button sits in the middle, at x 0, as there is no negative button beside it.
  EXPECT_DOUBLE_EQ(v.positiveButton->x, 0);
}

}  // namespace
