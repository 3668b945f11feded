#pragma once
// Which picture shows a player: a photo downloaded earlier (the "usrImages" cache, kept
// myImgCache hours for the player's own, otherImgCache for others'), a built-in avatar the
// player chose, or the default avatar of the player's own or another player's kind. The
// answer comes at once; when the player's profile photo is then downloaded from the object
// store's CDN, the callback runs a second time with it and the flag true.
//
// All the heads asking for one player share one download, which has a time-out, so a hung
// download never holds later asks. Another player's `img` counts only when it names one of
// the built-in avatars (maleAvatars "a<n>.png", femaleAvatars "b<n>.png"); anything else gets
// the default avatar.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/event_bus.hpp"  // platform::Json
#include "platform/services/files.hpp"

namespace social {
class Player;
}

namespace PlayerImageHandler {

struct Picture {
  std::string filename;
  platform::files::Dir baseDirectory = platform::files::Dir::Resource;
};
using Callback = std::function<void(const Picture& picture, bool downloaded)>;

void getImagePath(const social::Player& player, bool isBig, Callback callback);

// "res2/popup/profile/avatar_{me,other}_big.png" (big) or "res2/map/avatar_{me,other}.png".
std::string getDefaultImagePath(bool isMe, bool big);
// The built-in avatar's picture for an `img`, or nothing when it names none.
std::optional<std::string> builtInAvatar(const std::string& img);
// True when the player's key is cached within the player's lifetime and its file exists.
bool isCached(const social::Player& player);

// The player's own photo was saved (as the file named by the user id in the documents
// folder): cached now, and the latest callback given for the local player while it had no
// photo gets it.
void setLocalPlayerCachedImage(const std::string& userId);

// One download of a key's profile photo for everyone who asks meanwhile: each callback gets
// {filename, baseDirectory} (the file named by the key in the documents folder), or
// {isError = true, error, status}: "File not found" (404), "Access denied" (403),
// "Unauthorized" (401), else "Network error".
void getImage(const std::string& key, std::function<void(const platform::Json& result)> callback);
inline constexpr double kDownloadTimeoutSeconds = 20;

// Tests: answers the transfers instead of the CDN (the sharing of one download per key stays).
using Transfer = std::function<void(const std::string& key, std::function<void(const platform::Json& result)> done)>;
void setTransferForTests(Transfer transfer);

// The current player's downloaded sign-in photo, when its file is there (asking starts its
// download otherwise).
std::optional<Picture> localPhoto();
// Forgets the callback kept for the player who signed out.
void forgetLocalPhoto();

}  // namespace PlayerImageHandler
