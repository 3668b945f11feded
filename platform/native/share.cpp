/*
 * Turns shares into files on the desktop and into waiting callbacks in tests. Both desktop share
 * calls run through write(), which finishes its files before it queues the reply. The scripted
 * double records each share and keeps its reply in one queue for both kinds, so answer() serves
 * them in the order they were made.
 */
#include "platform/native/share.hpp"

#include "platform/core/console.hpp"
#include "platform/native/system_ui.hpp"

namespace platform::native {
namespace {
Json imageJson(const std::optional<FileRef>& image) {
  // A share without a picture is logged as null, and the folder as its enum number.
  if (!image) return nullptr;
  return Json{{"filename", image->filename}, {"dir", static_cast<int>(image->dir)}};
}
}  // namespace

std::unique_ptr<Share> Share::makeDesktop() { return std::make_unique<DesktopShare>(); }

DesktopShare::DesktopShare() : installed{"facebook", "whatsapp", "instagram", "twitter"} {}

void DesktopShare::write(const std::string& target, const std::optional<std::string>& text,
                         const std::optional<FileRef>& image, Reply reply) {
  // Counted up first, so an object's first share is share1; a failed share uses up its number too.
  std::string stem = "share" + std::to_string(++count_);
  // No text counts as success. A first share with a text and the picture cat.png writes share1.txt
  // and share1-cat.png.
  bool ok = !text || writeSharedFile(stem + ".txt", *text);
  if (ok && image) {
    // Skipped when the text could not be written. An unreadable picture fails the whole share,
    // although its text file is already there.
    auto bytes = files::readBytes(image->filename, image->dir);
    ok = bytes && writeSharedFile(stem + "-" + image->filename, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  }
  console::print("share: " + target + (ok ? " -> shared/" + stem : " failed"));
  if (reply) {
    Json result = {{"completed", ok}, {"network", target}};
    // isError is present only on failure, while completed is always given.
    if (!ok) result["isError"] = true;
    later([reply = std::move(reply), result] { reply(result); });
  }
}

void DesktopShare::shareToApp(const std::string& network, const std::string& text,
                              std::optional<FileRef> image, Reply reply) {
  write(network, text, image, std::move(reply));
}

void DesktopShare::shareSheet(std::optional<std::string> text, std::optional<FileRef> image, Reply reply) {
  write("sheet", text, image, std::move(reply));
}

void ScriptedShare::shareToApp(const std::string& network, const std::string& text,
                               std::optional<FileRef> image, Reply reply) {
  log.record("shareToApp", Json{{"network", network}, {"text", text}, {"image", imageJson(image)}});
  pending_.push_back(std::move(reply));
}

void ScriptedShare::shareSheet(std::optional<std::string> text, std::optional<FileRef> image, Reply reply) {
  log.record("shareSheet", Json{{"text", text ? Json(*text) : Json(nullptr)}, {"image", imageJson(image)}});
  pending_.push_back(std::move(reply));
}

bool ScriptedShare::answer(Json result) {
  if (pending_.empty()) return false;
  Reply r = std::move(pending_.front());
  pending_.pop_front();
  // An empty reply still takes its turn in the queue and counts as answered.
  if (r) later([r = std::move(r), result = std::move(result)] { r(result); });
  return true;
}

// The network name plays no part; the result is whatever the installed SystemUi returns.
bool DesktopShare::openInApp(const std::string&, const std::string& url) { return get<SystemUi>().openURL(url); }

}  // namespace platform::native
