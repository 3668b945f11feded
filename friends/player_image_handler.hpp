#pragma once
// Where a player's avatar picture comes from. The answer comes at once with what is at hand
// (the player's built-in picture, else the default avatar of the player's own or another
// player's kind); when a downloader is installed (the account layer's photo downloads) and it
// brings the player's photo, the callback runs a second time with that picture and the flag
// true.
#include <functional>
#include <optional>
#include <string>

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

// Answers (now or later) with the player's downloaded photo, or nothing.
using Downloader = std::function<void(const social::Player& player, bool isBig,
                                      std::function<void(std::optional<Picture>)> done)>;
void setDownloader(Downloader downloader);

// The current player's downloaded sign-in photo, once the downloader has brought it; the first
// ask for a player starts that download and answers nothing (unless it answers at once).
std::optional<Picture> localPhoto();
// Forgets the photo kept for the player who signed out.
void forgetLocalPhoto();

}  // namespace PlayerImageHandler
