/*
 * Chooses the picture for a player and fetches photos that are not cached. getImagePath answers at
 * once from the cache, the built-in avatars or the default picture; after a default it can answer
 * a second time, through getImage, when a download succeeds. Requests for the same key share one
 * transfer by way of the pending map, and answer hands the result to those waiting. The signed-in
 * user's photo can also arrive through setLocalPlayerCachedImage. The shared State has no lock, so
 * calls belong on a single thread.
 */
#include "friends/player_image_handler.hpp"

#include <map>
#include <vector>

#include "account/current_user.hpp"
#include "account/image_uploader.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/image_cache.hpp"
#include "friends/player.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/services/http.hpp"

using platform::Json;
namespace files = platform::files;

namespace PlayerImageHandler {

namespace {

constexpr const char* kAvatars = "res2/avatars/";

struct State {
  std::shared_ptr<ImageCache> cache;
  // A key is present while its transfer is under way; the list holds the callers waiting for it.
  std::map<std::string, std::vector<std::function<void(const Json&)>>> pending;
  // A single slot: a newer request for the local player's picture takes the place of an older one.
  Callback localCallback;
  Transfer transfer;
};
State& state() {
  static State s;
  return s;
}
PV_TEST_RESET([] { state() = State{}; })

ImageCache& cache() {
  auto& s = state();
  if (!s.cache) s.cache = ImageCache::create({"usrImages", 24, files::Dir::Documents});
  return *s.cache;
}

double hoursOf(std::string_view member) { return app_configuration::number(member); }

// The second comparison keeps fractions out: 3.5 is cut to 3 but is not equal to 3.0, so it does
// not list avatar 3.
bool listed(const Json& list, long long n) {
  if (!list.is_array()) return false;
  for (const auto& v : list)
    if (v.is_number() && static_cast<long long>(v.get<double>()) == n && v.get<double>() == static_cast<double>(n))
      return true;
  return false;
}

// A valid built-in avatar is cached under its file name, such as "a3.png", and other pictures
// under the player's id. isCached and getImagePath must both use this key to agree.
std::string keyOf(const social::Player& player) {
  return builtInAvatar(player.img) ? player.img : player.id;
}

Json errorOf(const platform::http::Event& e) {
  const int status = e.isError ? -1 : e.status;
  const char* error = status == 404 ? "File not found" : status == 403 ? "Access denied" : status == 401 ? "Unauthorized"
                                                                                                           : "Network error";
  return Json{{"isError", true}, {"error", error}, {"status", status}};
}

// The entry is taken out before the callbacks run, so one of them may ask for the same key again
// and start a fresh transfer. A second answer finds no entry and is ignored.
void answer(const std::string& key, const Json& result) {
  auto node = state().pending.extract(key);
  if (node.empty()) return;
  for (auto& cb : node.mapped())
    if (cb) cb(result);
}

void cdnTransfer(const std::string& key, std::function<void(const Json&)> done) {
  const std::string url = ImageUploader::getProfileImageDownloadUrl(key);
  if (!url.starts_with("https://") && !url.starts_with("http://")) {
    platform::console::print("PlayerImageHandler: no photo address is set up");
    return platform::Runtime::current().post([done] { done(Json{{"isError", true}, {"error", "Network error"}, {"status", -1}}); });
  }
  platform::console::print("PlayerImageHandler: download url is " + platform::http::redactUrl(url));
  // Fetched under a name of its own and put in place only for a 2xx answer: an error page
  // never replaces a photo.
  const std::string part = key + ".download";
  platform::http::Options o;
  o.response = platform::http::FileRef{part, files::Dir::Documents};
  o.timeout = kDownloadTimeoutSeconds;
  platform::http::request(url, "GET", [key, part, done](const platform::http::Event& e) {
    // The rename is tried only after a 2xx answer, and its failure counts as a failed download.
    const bool good = !e.isError && e.status >= 200 && e.status <= 299 && files::rename(part, key, files::Dir::Documents);
    if (files::exists(part, files::Dir::Documents)) files::remove(part, files::Dir::Documents);
    // A failed rename is reported with its 2xx status, so a receiver must look at isError and not
    // at status.
    if (!good) return done(e.isError || e.status < 200 || e.status > 299 ? errorOf(e) : Json{{"isError", true}, {"error", "Network error"}, {"status", e.status}});
    done(Json{{"filename", key}, {"baseDirectory", static_cast<int>(files::Dir::Documents)}});
  }, std::move(o));
}

}  // namespace

std::string getDefaultImagePath(bool isMe, bool big) {
  if (big) return isMe ? "res2/popup/profile/avatar_me_big.png" : "res2/popup/profile/avatar_other_big.png";
  return isMe ? "res2/map/avatar_me.png" : "res2/map/avatar_other.png";
}

std::optional<std::string> builtInAvatar(const std::string& img) {
  // "a<n>.png" of the male list or "b<n>.png" of the female list, nothing else.
  if (img.size() < 6 || img.size() > 10 || (img[0] != 'a' && img[0] != 'b') || !img.ends_with(".png")) return std::nullopt;
  const std::string digits = img.substr(1, img.size() - 5);
  // "a12.png" gives "12". Refusing a leading zero leaves one spelling for each avatar, and at most
  // four digits keep std::stoll in range.
  if (digits.empty() || digits.size() > 4 || digits[0] == '0') return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  const Json list = app_configuration::get(img[0] == 'a' ? app_configuration::maleAvatars : app_configuration::femaleAvatars);
  if (!listed(list, std::stoll(digits))) return std::nullopt;
  const std::string file = kAvatars + img;
  // A listed number whose file is absent counts as no built-in avatar, so keyOf then uses the
  // player's id.
  if (!files::exists(file, files::Dir::Resource)) return std::nullopt;
  return file;
}

bool isCached(const social::Player& player) {
  return cache().isCached(keyOf(player), hoursOf(player.isMe() ? app_configuration::myImgCache : app_configuration::otherImgCache));
}

void getImagePath(const social::Player& player, bool isBig, Callback callback) {
  if (!callback) return;
  const std::string key = keyOf(player);
  const bool me = player.isMe();
  const double hours = hoursOf(me ? app_configuration::myImgCache : app_configuration::otherImgCache);
  if (files::isBareName(key) && cache().isCached(key, hours)) {
    const auto at = cache().getCached(key);
    return callback(Picture{at.filename, at.baseDirectory}, false);
  }
  // A built-in avatar ends the search without a download; past this line the key is the player's
  // id.
  if (auto avatar = builtInAvatar(player.img)) return callback(Picture{*avatar, files::Dir::Resource}, false);
  // Gives the caller something to draw while the photo loads; a failed download leaves it in
  // place.
  callback(Picture{getDefaultImagePath(me, isBig), files::Dir::Resource}, false);
  if (!player.id.empty() && player.id != "local") {
    // Captures the key and the callback but not the player, which may be gone when the reply
    // comes.
    getImage(key, [callback, key](const Json& r) {
      if (!r.is_object() || r.value("isError", false) || !r.value("filename", Json()).is_string()) return;
      if (r.value("baseDirectory", -1) == static_cast<int>(files::Dir::Documents)) cache().setCache(key);
      callback(Picture{r["filename"], static_cast<files::Dir>(r.value("baseDirectory", 1))}, true);
    });
  }
  // Reached only after a default picture, so a request served from the cache or the built-in
  // avatars does not wait for a new photo.
  if (me) state().localCallback = callback;
}

void getImage(const std::string& key, std::function<void(const Json&)> callback) {
  auto& pending = state().pending;
  if (auto it = pending.find(key); it != pending.end()) {
    it->second.push_back(std::move(callback));
    return;
  }
  // Entered before the transfer starts, because one that answers at once must already find its
  // caller.
  pending[key].push_back(std::move(callback));
  auto done = [key](const Json& result) { answer(key, result); };
  // The key names the photo's file: a bare name only.
  if (!files::isBareName(key)) {
    platform::console::print("PlayerImageHandler: refused the photo key of a player");
    // The error is still delivered, since a pending entry left behind would hold up later requests
    // for this key.
    return platform::Runtime::current().post([done] { done(Json{{"isError", true}, {"error", "Network error"}, {"status", -1}}); });
  }
  if (state().transfer) return state().transfer(key, done);
  cdnTransfer(key, done);
}

void setTransferForTests(Transfer transfer) { state().transfer = std::move(transfer); }

// The photo must already lie in Documents under the user's id, as that is the file name handed on.
// The waiting callback is served once.
void setLocalPlayerCachedImage(const std::string& userId) {
  if (!files::isBareName(userId)) return;
  cache().setCache(userId);
  if (userId != CurrentUserData::getId() || !state().localCallback) return;
  if (!cache().isCached(userId, 24)) return;
  // The slot is emptied before the call, since the callback may ask for the picture again and
  // register anew; clearing it afterwards would lose that.
  Callback cb = std::move(state().localCallback);
  state().localCallback = nullptr;
  cb(Picture{userId, files::Dir::Documents}, true);
}

std::optional<Picture> localPhoto() {
  const auto at = CurrentUserData::getLocalPlayerRemoteImage();
  if (!at) return std::nullopt;
  return Picture{at->filename, at->baseDirectory};
}

// Ends only the wait for a new local photo; transfers in pending go on and still answer.
void forgetLocalPhoto() { state().localCallback = nullptr; }

}  // namespace PlayerImageHandler
