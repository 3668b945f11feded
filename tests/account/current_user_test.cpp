// The current user's per-user store named by the encoded id (whatever the id holds), an old
// store named by a plain id carried over, and one login merge at a time: a sign-in that comes
// during a merge waits for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "account/current_user.hpp"
#include "account/current_user_store.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/services/files.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using platform::Json;

// Each test gets an empty data root and no stores in memory, and collects the sign events as
// "phase userId" strings, for example "signedIn u-1".
class CurrentUserTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv-user");
    platform::test_resets::runAll();
    // Drops the stores held in memory, so that the next access reads the files of the new data
    // root.
    comm_datasaver::forgetAll();
    rt->bus().addListener("SignEvent", [this](const Json& e) {
      events.push_back(e.value("phase", "") + " " + e.value("userId", ""));
    });
  }
  void TearDown() override {
    // The merge handler of a test refers to that test's local variables, which are gone by now, so
    // it must not stay installed.
    CurrentUserData::setLoginMerge(nullptr);
    comm_datasaver::forgetAll();
    platform::test_resets::runAll();
    testing_support::removeDataRoot(root_);
    RuntimeTest::TearDown();
  }
  // Every file under the data root, as paths relative to it.
  std::set<std::string> files() const {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root_))
      if (e.is_regular_file()) out.insert(std::filesystem::relative(e.path(), root_).string());
    return out;
  }
  std::string root_;
  std::vector<std::string> events;
};

TEST_F(CurrentUserTest, AnIdNamesItsStoreOnlyInEncodedForm) {
  // Gives the settings file a value of its own, so that a user store written over it would show
  // below.
  app_settings::set(app_settings::soundOn, true);
  // Ids that climb out of the folder, name the settings file, hold a separator, blanks or
  // non-Latin letters, or differ only in case: "Aa" and "aA" would share a file on a file system
  // that ignores case.
  const std::string ids[] = {"../../settings1", "../settings1", "a/b", "..", "settings1", "x y\tz", "Aa", "aA", "ضيف"};
  std::set<std::string> names;
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    CurrentUserData::setUser(id);
    CurrentUserData::setName("player of " + id);
    // Written out for each id in turn, so that every store is on disk when the files are listed.
    comm_datasaver::flushAll();
    names.insert(CurrentUserData::detail::storeNameOf(id));
  }
  EXPECT_EQ(names.size(), std::size(ids)) << "no two ids share a store";
  for (const std::string& f : files()) {
    SCOPED_TRACE(f);
    if (f.rfind("documents/settings1", 0) == 0) continue;  // the settings and their previous generation
    ASSERT_EQ(f.rfind("documents/ud_state", 0), 0u);
    const std::string rest = f.substr(std::string("documents/ud_state").size());
    // Only lower-case hex digits may follow the prefix: no separator or dot can reach the path,
    // and no two names differ by case alone. The next check ties the file to one of the ids.
    EXPECT_EQ(rest.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_TRUE(names.count("ud_state" + rest));
  }
  // The settings are still the settings store's own.
  const Json settings = Json::parse(*platform::files::readText("settings1", platform::files::Dir::Documents));
  EXPECT_EQ(settings.value("soundKey", Json()), true);
  EXPECT_FALSE(settings.contains("userData"));

  // Each id reads back its own record.
  comm_datasaver::forgetAll();
  for (const std::string& id : ids) {
    CurrentUserData::setUser(std::nullopt);
    CurrentUserData::setUser(id);
    EXPECT_EQ(CurrentUserData::getName(), "player of " + id);
  }
}

TEST_F(CurrentUserTest, AnOldStoreOfAPlainIdIsCarriedOver) {
  // The old form puts the id straight after the prefix: "ud_state" and "u-42" give "ud_stateu-42".
  // The flag lies beside userData, not in it, and has to be carried over as well.
  ASSERT_TRUE(platform::files::writeWhole("ud_stateu-42", R"({"userData": {"name": "Lina"}, "failedSaveEmail": true})"));
  CurrentUserData::setUser("u-42");
  EXPECT_EQ(CurrentUserData::getName(), "Lina");
  EXPECT_TRUE(CurrentUserData::detail::flag("u-42", CurrentUserData::detail::kFailedSaveEmail));
  comm_datasaver::flushAll();
  EXPECT_TRUE(platform::files::exists(CurrentUserData::detail::storeNameOf("u-42"), platform::files::Dir::Documents));
  // An id that is no plain name never reads a file named after it.
  ASSERT_TRUE(platform::files::writeWhole("ud_stateu.42", R"({"userData": {"name": "Eve"}})"));
  // The dot makes this id not plain, so the file just written is ignored and the name falls back
  // to the guest's.
  CurrentUserData::setUser("u.42");
  EXPECT_EQ(CurrentUserData::getName(), CurrentUserData::kGuestName);
}

// The handler keeps each done callback instead of calling it, so the test decides when a merge
// ends. Of the three sign-ins, the first merges at once and the other two queue in the order they
// came.
TEST_F(CurrentUserTest, ASecondSignInDuringAMergeWaitsForIt) {
  struct Pending {
    std::string uid;
    std::function<void(bool)> done;
  };
  std::vector<Pending> merges;
  CurrentUserData::setLoginMerge([&](const std::string& uid, const CurrentUserData::Identity&,
                                     std::function<void(bool)> done) { merges.push_back({uid, std::move(done)}); });
  std::vector<std::string> completed;
  CurrentUserData::onLogin("u-1", {"", "One", ""}, [&](bool) { completed.push_back("u-1"); });
  CurrentUserData::onLogin("u-2", {"", "Two", ""}, [&](bool) { completed.push_back("u-2"); });
  CurrentUserData::onLogin("u-1", {"", "One", ""}, [&](bool) { completed.push_back("u-1 again"); });
  ASSERT_EQ(merges.size(), 1u) << "one merge at a time";
  // A waiting sign-in does not change the current user: u-2 takes over only when its own merge
  // starts.
  EXPECT_EQ(CurrentUserData::getId(), "u-1");
  merges[0].done(true);
  rt->advance(1);
  ASSERT_EQ(merges.size(), 2u) << "the waiting sign-in starts once the first merge completed";
  EXPECT_EQ(merges[1].uid, "u-2");
  EXPECT_EQ(CurrentUserData::getId(), "u-2");
  EXPECT_EQ(CurrentUserData::getName(), "Two");
  // A failed merge frees the queue just as a successful one does. The clock is not advanced here,
  // so the third merge must have started by the time done returns.
  merges[1].done(false);
  ASSERT_EQ(merges.size(), 3u);
  merges[2].done(false);
  // The second sign-in of u-1 is not folded into the first: it gets its own merge, completion and
  // event.
  EXPECT_EQ(completed, (std::vector<std::string>{"u-1", "u-2", "u-1 again"}));
  EXPECT_EQ(events, (std::vector<std::string>{"signedIn u-1", "signedIn u-2", "signedIn u-1"}));
}

}  // namespace
