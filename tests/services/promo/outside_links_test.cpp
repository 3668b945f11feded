// Outside links: which addresses the system is given, and where an Instagram link goes on each
// platform.
#include <gtest/gtest.h>

#include "foundation/device/comm_device.hpp"
#include "platform/core/console.hpp"
#include "platform/services/device.hpp"
#include "services/outside_links.hpp"
#include "services/promo/promo_fixture.hpp"

namespace {

class OutsideLinksTest : public testing_support::PromoTest {
 protected:
  void onIos() {
    platform::device::Profile apple = platform::device::current();
    apple.platform = "ios";
    platform::device::setProfile(apple);
    comm_device::reload();
  }
  std::vector<std::string> inApp() const {
    std::vector<std::string> out;
    for (const auto& c : share->log.calls())
      if (c.op == "openInApp") out.push_back(c.args.value("url", ""));
    return out;
  }
};

TEST_F(OutsideLinksTest, OnlyWebStoreMailAndTheOwnFollowLinksOpen) {
  configure({{"followUsLinks", R"(["xxx", "social-b://user?name=maker", "xxx"])"}});
  const std::pair<const char*, bool> cases[] = {
      {"", false},
      {"xxx", false},
      {"https://games.example.invalid/x?id=7", true},
      {"mailto:help@example.invalid?subject=a%20b", true},
      {"market://details?id=com.maker.game", true},
      {"itms-apps://apps.example.invalid/app/id1604417202", true},
      {"social-b://user?name=maker", true},  // the configured follow link in its app form
      {"social-b://user?name=someone-else", false},
      {"http://games.example.invalid/x", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"https://games.example.invalid/a b", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://scan/#Intent;scheme=zxing;end", false},
      {"mailto:", false},
  };
  for (const auto& [url, opens] : cases) {
    ui->log.clear();
    EXPECT_EQ(Browser::openURL(url), opens) << url;
    EXPECT_EQ(opened(), opens ? std::vector<std::string>{url} : std::vector<std::string>{}) << url;
  }
  EXPECT_TRUE(platform::console::contains("Browser: not opening an address of the scheme javascript"));

  ui->openResult = false;
  EXPECT_FALSE(Browser::openURL("https://games.example.invalid/x")) << "the system refused it";
}

TEST_F(OutsideLinksTest, InstagramLinksGoToTheAppOrTheBrowser) {
  const std::string web = "https://www.instagram.com/maker", app = "instagram://user?username=maker";
  configure({{"followUsLinks", R"(["instagram://user?username=maker", "xxx", "xxx"])"}});

  // Android without the app: the web link opens in the browser, the app link nowhere.
  EXPECT_TRUE(Browser::openURL(web));
  EXPECT_FALSE(Browser::openURL(app));
  EXPECT_EQ(opened(), std::vector<std::string>{web});
  EXPECT_TRUE(inApp().empty());

  // With the app both go to it.
  share->installed.insert("instagram");
  EXPECT_TRUE(Browser::openURL(web));
  EXPECT_TRUE(Browser::openURL(app));
  EXPECT_EQ(inApp(), (std::vector<std::string>{web, app}));
  EXPECT_EQ(opened().size(), 1u);

  // A link of another network's scheme is no network: the system opens it.
  ui->log.clear();
  configure({{"followUsLinks", R"(["xxx", "xxx", "fb://page/0000"])"}});
  EXPECT_TRUE(Browser::openURL("fb://page/0000"));
  EXPECT_EQ(opened(), std::vector<std::string>{"fb://page/0000"});

  // On iOS the system opens every openable address itself.
  onIos();
  share->installed.clear();
  share->log.clear();
  ui->log.clear();
  EXPECT_TRUE(Browser::openURL(web));
  EXPECT_EQ(opened(), std::vector<std::string>{web});
  EXPECT_TRUE(inApp().empty());
}

}  // namespace
