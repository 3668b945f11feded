// The avatar chooser: the tab and the choice it opens with (avatar name, own photo), the
// positions of the default lists, each tab keeping its own choice, the save button's state,
// saving the own photo, and a chooser that only a save closes.
#include <gtest/gtest.h>

#include "account/current_user.hpp"
#include "friends/player.hpp"
#include "friends/player_image_handler.hpp"
#include "friends/popup_select_avatar.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/auth.hpp"
#include "support/stage_query.hpp"
#include "support/ui_fixture.hpp"
#include "ui/widgets/tabs_toggle_switch.hpp"

namespace {

using platform::Json;
namespace native = platform::native;

class AvatarChooserTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    platform::test_resets::runAll();
    native::install<native::Auth>(std::make_unique<native::ScriptedAuth>());
    // The merge answers yes at once, so the login completes without a server.
    CurrentUserData::setLoginMerge([](const std::string&, const CurrentUserData::Identity&,
                                      std::function<void(bool)> done) { done(true); });
    CurrentUserData::onLogin("u-9", {"", "Lina", ""});
    rt->advance(500);
  }
  // The player's downloaded sign-in photo: the file named by the user id.
  void withPhoto() {
    // The name must equal the id given to onLogin, as that is how the photo is recognised as the
    // player's own.
    ASSERT_TRUE(platform::files::copy("res2/popup/profile/avatar_me_big.png", platform::files::Dir::Resource, "u-9",
                                      platform::files::Dir::Documents));
  }
  platform::Ref<popup_select_avatar> open(popup_select_avatar::Options o = {}) {
    // Each confirmation is noted as tab and position, such as "male:1", and then passed on. The
    // capture copies the test's own callback before the assignment replaces it.
    o.onConfirm = [this, cb = o.onConfirm](const std::string& g, int i) {
      confirmed.push_back(g + ":" + std::to_string(i));
      if (cb) cb(g, i);
    };
    auto c = popup_select_avatar::create(o);
    rt->advance(700);
    return c;
  }
  void tap(const std::string& name) { ASSERT_TRUE(testing_support::tapNamed(*rt, name, 400)) << name; }
  bool back() {
    auto& s = rt->scenes();
    if (s.popupBack.empty()) return false;
    auto h = s.popupBack.back();
    return h && h();
  }
  std::vector<std::string> confirmed;
};

TEST_F(AvatarChooserTest, TheDefaultListsAndTheChoiceItOpensWith) {
  const auto male = popup_select_avatar::listOf("male", std::nullopt);
  ASSERT_EQ(male.size(), 32u);
  EXPECT_EQ(male[0].avatar, "a1.png");
  EXPECT_EQ(male[5].avatar, "a31.png");
  EXPECT_EQ(male[0].picture.filename, "res2/avatars/a1.png");
  EXPECT_EQ(popup_select_avatar::listOf("female", std::nullopt).size(), 35u);

  CurrentUserData::setImage("b7.png");
  auto c = open();
  EXPECT_EQ(c->shownTab(), "female");
  // Choices count from 1, while the list above is indexed from 0. Without a photo b7.png is fifth;
  // the photo put in front later moves it to 6.
  EXPECT_EQ(c->choiceOf("female"), 5);
  EXPECT_FALSE(c->choiceOf("male"));
  EXPECT_TRUE(c->saveEnabled());
  c->close();
  rt->advance(1500);

  withPhoto();
  auto d = open();
  EXPECT_EQ(d->choiceOf("female"), 6) << "the photo stands first";
}

TEST_F(AvatarChooserTest, EachTabKeepsItsChoiceAndSavingThePhotoClearsTheAvatarName) {
  withPhoto();
  // With no avatar name but a photo on disk, the photo counts as the current choice.
  CurrentUserData::setImage(std::nullopt);
  auto c = open();
  EXPECT_EQ(c->shownTab(), "male");
  EXPECT_EQ(c->choiceOf("male"), 1);
  EXPECT_EQ(c->choiceOf("female"), 1) << "the photo is chosen on both tabs";

  tap("avatar:3");
  EXPECT_EQ(c->choiceOf("male"), 3);
  tap("tab:أنثى");
  EXPECT_EQ(c->shownTab(), "female");
  EXPECT_EQ(c->choiceOf("female"), 1);
  tap("tab:ذكر");
  EXPECT_EQ(c->choiceOf("male"), 3);
  // Position 1 is the photo, so going back to it after choosing an avatar must store no name at
  // all.
  tap("avatar:1");
  tap("save");
  EXPECT_EQ(confirmed, (std::vector<std::string>{"male:1"}));
  EXPECT_FALSE(CurrentUserData::getImage()) << "the own photo: no avatar name";
}

TEST_F(AvatarChooserTest, SaveNeedsAChoiceAndAChooserThatOnlySavingCloses) {
  popup_select_avatar::Options o;
  o.closeable = false;
  int closed = 0;
  o.onTotallyClosed = [&] { ++closed; };
  auto c = open(o);
  // Neither an avatar name nor a photo exists here, so the chooser opens with nothing chosen.
  EXPECT_FALSE(c->saveEnabled());
  // A disabled save button still takes the tap and answers with a message instead of saving.
  tap("save");
  EXPECT_TRUE(testing_support::stageHasText(*rt, "رجاء إختر شخصية"));
  back();
  // Long enough for a closing animation to end, so a wrongly accepted back key would show in the
  // counter.
  rt->advance(1500);
  EXPECT_EQ(closed, 0) << "the back key leaves it open";

  tap("avatar:2");
  tap("tab:أنثى");
  rt->advance(50);
  // The button follows the tab on show; the choice made on the other tab is kept but does not
  // count here.
  EXPECT_FALSE(c->saveEnabled()) << "no choice on this tab";
  tap("tab:ذكر");
  rt->advance(50);
  EXPECT_TRUE(c->saveEnabled());
  tap("save");
  rt->advance(1500);
  // Without a photo, position 2 is the second avatar: a1.png comes first, then a3.png.
  EXPECT_EQ(CurrentUserData::getImage(), "a3.png");
  EXPECT_EQ(confirmed, (std::vector<std::string>{"male:2"}));
  EXPECT_EQ(closed, 1);
}

}  // namespace
