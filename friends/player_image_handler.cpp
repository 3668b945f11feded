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
struct LocalPhoto {
  std::string id;
  bool asked = false;
  std::optional<Picture> photo;
};
LocalPhoto& local() {
  static LocalPhoto l;
  return l;
}
PV_TEST_RESET([] {
  downloader() = nullptr;
  local() = LocalPhoto{};
})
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

std::optional<Picture> localPhoto() {
  const auto player = social::Player::getCurrentPlayer();
  if (!player) return std::nullopt;
  if (local().id != player->id) local() = LocalPhoto{player->id, false, std::nullopt};
  if (local().photo || local().asked || !downloader()) return local().photo;
  local().asked = true;
  downloader()(*player, true, [id = player->id](std::optional<Picture> photo) {
    if (local().id == id && photo && !photo->filename.empty()) local().photo = *photo;
  });
  return local().photo;
}

void forgetLocalPhoto() { local() = LocalPhoto{}; }

}  // namespace PlayerImageHandler
