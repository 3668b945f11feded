#include "friends/player_image_handler.hpp"

#include "friends/player.hpp"
#include "friends/player_head.hpp"
#include "platform/core/test_resets.hpp"

namespace PlayerImageHandler {

namespace {
Downloader& downloader() {
  static Downloader d;
  return d;
}
PV_TEST_RESET([] { downloader() = nullptr; })
}  // namespace

void getImagePath(const social::Player& player, bool isBig, Callback callback) {
  if (!callback) return;
  std::string file = PlayerHead::avatarFile(player);
  if (!player.img.empty() && !platform::files::exists(file, platform::files::Dir::Resource)) {
    social::Player stand = player;  // a built-in picture this build lacks: the default one
    stand.img.clear();
    file = PlayerHead::avatarFile(stand);
  }
  callback(Picture{file, platform::files::Dir::Resource}, false);
  if (auto& d = downloader()) {
    d(player, isBig, [callback](std::optional<Picture> photo) {
      if (photo && !photo->filename.empty()) callback(*photo, true);
    });
  }
}

void setDownloader(Downloader d) { downloader() = std::move(d); }

}  // namespace PlayerImageHandler
