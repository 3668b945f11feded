/*
 * Sets up one shared Fetcher for online map levels and turns a level number into the online id it
 * asks for. The fetcher is built on first use and holds the cache and queue behind getPuzzleData
 * and puzzleFlush. Its addresses are functions, so the configuration is read again when a download
 * needs them.
 */
#include "puzzle/online/online_levels.hpp"

#include "foundation/config/app_configuration.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/services/http.hpp"
#include "puzzle/model/record_fields.hpp"

namespace onlineLevels {

namespace {

std::string configText(std::string_view member) {
  const Json v = app_configuration::get(member);
  return v.is_string() ? v.get<std::string>() : std::string();
}

std::int64_t idOffset() {
  auto n = puzzleRecord::wholeNumber(app_configuration::get(app_configuration::onlineIdOffset));
  return n.value_or(0);
}

// onlineFixPuzz as an online id: a number, or a text of decimal digits; the empty text and
// anything else name no id.
std::optional<std::int64_t> fixId() {
  const Json v = app_configuration::get(app_configuration::onlineFixPuzz);
  if (auto n = puzzleRecord::wholeNumber(v)) return n;
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    // At most 18 digits, because stoll throws past the 64-bit range, whose largest value has 19.
    // "007" reads as 7.
    if (s.empty() || s.size() > 18 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::stoll(s);
  }
  return std::nullopt;
}

contentFetcher::Fetcher& fetcher() {
  static contentFetcher::Fetcher f([] {
    contentFetcher::Setup s;
    s.name = "onlineLevels";
    s.thing = "level";
    s.store = "online";
    s.category = "Online";
    s.resultKey = "puzzleData";
    s.unavailable = kConnectionMessage;
    s.pictureError = kPictureMessage;
    s.link = [] { return configText(app_configuration::onlineLink); };
    s.link2 = [] { return configText(app_configuration::onlineLink2); };
    // img is a string here: decode has checked it, and the fetcher calls this only for a record
    // that has one. With no base address the list stays empty and the answer is kPictureMessage.
    s.pictures = [](const Json& record) {
      std::vector<std::string> out;
      const std::string base = configText(app_configuration::onlineImgBaseLink);
      if (!base.empty()) out.push_back(base + platform::http::urlEncode(record["img"].get<std::string>()));
      return out;
    };
    s.idValue = [](const std::string& id) { return Json(std::stoll(id)); };
    return s;
  }());
  return f;
}
PV_TEST_RESET([] { fetcher().reset(); })

}  // namespace

std::string IMG_FILE_NAME(std::int64_t onlineId) { return "on_im" + std::to_string(onlineId); }

void getPuzzleData(std::int64_t levelNumber, Callback callback) {
  // With offset 1000, level 120 asks for id 1120 and keeps its picture as "on_im1120". Without a
  // usable offset the level number is the id.
  const std::int64_t id = levelNumber + idOffset();
  contentFetcher::Ask ask;
  ask.id = std::to_string(id);
  ask.pictureFile = IMG_FILE_NAME(id);
  // An empty optional equals no id, so an unusable onlineFixPuzz marks nothing as fixed.
  ask.fixed = fixId() == id;
  fetcher().get(std::move(ask), std::move(callback));
}

void puzzleFlush() { fetcher().flush(); }

void setApologyPresenter(std::function<void(const Apology&)> presenter) {
  contentFetcher::setApologyPresenter(std::move(presenter));
}

namespace testing {
void reset() {
  fetcher().reset();
  contentFetcher::setApologyPresenter(nullptr);
}
void setRequestTimeoutMs(int ms) { fetcher().setRequestTimeoutMs(ms); }
}  // namespace testing

}  // namespace onlineLevels
