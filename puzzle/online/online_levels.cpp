#include "puzzle/online/online_levels.hpp"

#include <memory>
#include <optional>

#include "foundation/config/app_configuration.hpp"
#include "foundation/helpers/base64_crypt.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"
#include "platform/services/http.hpp"
#include "platform/services/json.hpp"
#include "platform/render/image_provider.hpp"
#include "puzzle/catalogue/puzzles.hpp"
#include "puzzle/model/record_fields.hpp"
#include "services/analytics.hpp"

namespace onlineLevels {

namespace {

namespace files = platform::files;
namespace http = platform::http;

constexpr const char* kStore = "online";
constexpr std::size_t kMaxBodyBytes = 2 * 1024 * 1024;
constexpr std::size_t kMaxPictureName = 128;
constexpr int kPictureDelayMs = 500;

struct Slot {
  Json record;
  std::int64_t dailyId = 0;
};

struct State {
  std::optional<Slot> slot;
  std::uint64_t generation = 0;  // a reset drops the answers of older requests
  http::RequestId request = 0;
  platform::TimerHandle timeout;
  platform::TimerHandle delay;
  std::function<void(const Apology&)> presenter;
  int timeoutMs = kRequestTimeoutMs;
};

State& state() {
  static State s;
  return s;
}

// One request of getPuzzleData from its first try to its callback.
struct Request {
  std::int64_t id = 0;
  Callback callback;
  std::uint64_t generation = 0;
  std::string body;  // as received
  Json record;
};
using RequestPtr = std::shared_ptr<Request>;

bool current(const RequestPtr& req) { return req->generation == state().generation; }

void report(const std::string& action, const std::string& label) { comm_analytics::report("Online", action, label); }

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
    if (s.empty() || s.size() > 18 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::stoll(s);
  }
  return std::nullopt;
}

bool fallbackSet(const std::string& link) { return !link.empty() && link != "xxx"; }

// A picture name as the record may give it: a plain file name, nothing that leaves the
// picture folder or changes the address (no "/", "\", "..", scheme, query or fragment).
bool plainPictureName(const std::string& name) {
  if (name.empty() || name.size() > kMaxPictureName || name.find("..") != std::string::npos) return false;
  for (unsigned char ch : name)
    if (ch < 0x20 || ch == 0x7f || ch == '/' || ch == '\\' || ch == ':' || ch == '?' || ch == '#' || ch == '%')
      return false;
  return true;
}

// The record inside a body, or nothing when it is not a usable level.
std::optional<Json> decodeBody(const std::string& body) {
  if (body.size() > kMaxBodyBytes) {
    platform::console::print("onlineLevels: body too large");
    return std::nullopt;
  }
  auto plain = base64::decodeEncrypt(body);
  if (!plain) return std::nullopt;
  auto record = platform::json::parse(*plain);
  if (!record || !record->is_object()) return std::nullopt;
  if (record->contains("img")) {
    const Json& img = (*record)["img"];
    if (!img.is_string() || !plainPictureName(img.get<std::string>())) {
      platform::console::print("onlineLevels: record refused: img is not a plain file name");
      return std::nullopt;
    }
  }
  if (!puzzles::isPlayable(*record)) return std::nullopt;
  return record;
}

// True when the file loads as an image (the test image is dropped at once).
bool pictureLoads(const std::string& name, files::Dir dir) {
  auto* rt = platform::Runtime::currentOrNull();
  auto* images = rt ? rt->stage().imageProvider() : nullptr;
  if (!images || !files::exists(name, dir)) return false;
  return images->load(name, dir) != nullptr;
}

std::shared_ptr<comm_datasaver> store() { return comm_datasaver::create(kStore); }

// Step 2: the memory slot from the store, when it is empty and the store holds a body.
void warmSlot() {
  auto& s = state();
  if (s.slot) return;
  auto st = store();
  const Json* body = st->peek("puzzle");
  if (!body || !body->is_string()) return;
  auto id = puzzleRecord::wholeNumber(st->get("dailyId"));
  auto record = decodeBody(body->get<std::string>());
  if (!record || !id) {
    platform::console::print("onlineLevels: the cached level does not decode; it is downloaded again");
    return;
  }
  (*record)["dailyId"] = *id;
  s.slot = Slot{std::move(*record), *id};
}

void presentApology() {
  const Apology apology;
  if (state().presenter) {
    state().presenter(apology);
  } else {
    platform::console::print("onlineLevels: " + apology.text);
  }
}

void failWith(const RequestPtr& req, const char* message) {
  req->callback(Json{{"isError", true}, {"message", message}});
}

void sendTry(const RequestPtr& req, const std::string& base, int attempt);

// Step 6d.
void finish(const RequestPtr& req) {
  req->record["dailyId"] = req->id;
  auto st = store();
  st->set("puzzle", req->body, true);
  st->set("dailyId", req->id, true);
  st->save();  // the body and its id in one write
  state().slot = Slot{req->record, req->id};
  report("Download_" + std::to_string(req->id), "success");
  req->callback(Json{{"puzzleData", req->record}});
}

// Step 7.
void tryFailed(const RequestPtr& req, int attempt, const std::string& kind) {
  const std::string id = std::to_string(req->id);
  report(kind + id + std::to_string(attempt), "error");
  const std::string link2 = configText(app_configuration::onlineLink2);
  if (attempt == 1 && fallbackSet(link2)) {
    report("Download_" + id + "server2", "start");
    sendTry(req, link2, 2);
    return;
  }
  failWith(req, kConnectionMessage);
}

void pictureDone(const RequestPtr& req, const std::string& temp, const http::Event* e) {
  const std::string target = IMG_FILE_NAME(req->id);
  bool good = e && !e->isError;
  if (good) {
    auto type = e->responseHeaders.get("Content-Type");
    good = type && type->find("image") != std::string::npos;
  }
  good = good && pictureLoads(temp, files::Dir::Temporary);
  good = good && files::copy(temp, files::Dir::Temporary, target, files::Dir::Documents);
  files::remove(temp, files::Dir::Temporary);
  if (!good) {
    platform::console::print("onlineLevels: picture of " + std::to_string(req->id) + " is not usable");
    puzzleFlush();
    failWith(req, kPictureMessage);
    return;
  }
  state().delay = platform::Runtime::current().after(kPictureDelayMs, [req] {
    if (!current(req)) return;
    req->record["img"] = IMG_FILE_NAME(req->id);
    finish(req);
  });
}

// Sends a GET with a guard timer in loop time: whichever ends first answers, once.
void get(const RequestPtr& req, const std::string& url, http::Options options,
         std::function<void(const http::Event*)> answer) {
  auto answered = std::make_shared<bool>(false);
  options.timeout = 2.0 * kRequestTimeoutMs / 1000.0;  // the transfer's own limit stays behind the guard
  auto& s = state();
  s.request = http::request(url, "GET", [req, answered, answer](const http::Event& e) {
    if (!current(req) || *answered || e.phase != platform::http::Phase::Ended) return;
    *answered = true;
    state().timeout.cancel();
    answer(&e);
  }, std::move(options));
  const http::RequestId id = s.request;
  s.timeout = platform::Runtime::current().after(s.timeoutMs, [req, answered, answer, id] {
    if (!current(req) || *answered) return;
    *answered = true;
    http::cancel(id);
    platform::console::print("onlineLevels: request timed out");
    answer(nullptr);
  });
}

void fetchPicture(const RequestPtr& req) {
  const std::string img = req->record["img"].get<std::string>();
  const std::string temp = IMG_FILE_NAME(req->id) + ".download";
  files::remove(temp, files::Dir::Temporary);
  http::Options options;
  options.response = http::FileRef{temp, files::Dir::Temporary};
  options.maxBodyBytes = platform::render::kMaxPeerPictureBytes;
  get(req, configText(app_configuration::onlineImgBaseLink) + http::urlEncode(img), std::move(options),
      [req, temp](const http::Event* e) { pictureDone(req, temp, e); });
}

// Step 6.
void onResponse(const RequestPtr& req, int attempt, const http::Event* e) {
  if (!e || e->isError || e->status < 0 || e->status == 403 || e->status == 404) {
    tryFailed(req, attempt, "Download_");
    return;
  }
  auto record = decodeBody(e->response);
  if (!record) {
    tryFailed(req, attempt, "Parse_");
    return;
  }
  req->body = e->response;
  req->record = std::move(*record);
  if (req->record.contains("img"))
    fetchPicture(req);
  else
    finish(req);
}

void sendTry(const RequestPtr& req, const std::string& base, int attempt) {
  get(req, base + std::to_string(req->id), {}, [req, attempt](const http::Event* e) { onResponse(req, attempt, e); });
}

}  // namespace

std::string IMG_FILE_NAME(std::int64_t onlineId) { return "on_im" + std::to_string(onlineId); }

void getPuzzleData(std::int64_t levelNumber, Callback callback) {
  auto& s = state();
  auto req = std::make_shared<Request>();
  req->id = levelNumber + idOffset();
  req->callback = std::move(callback);
  req->generation = s.generation;

  warmSlot();
  const bool fix = fixId() == req->id;
  const bool cached = s.slot && s.slot->dailyId == req->id;
  if (fix && cached) presentApology();
  if (cached && !fix && pictureLoads(IMG_FILE_NAME(req->id), files::Dir::Documents)) {
    if (s.slot->record.contains("img")) s.slot->record["img"] = IMG_FILE_NAME(req->id);
    const Json result{{"puzzleData", s.slot->record}};
    req->callback(result);
    return;
  }
  report("Download_" + std::to_string(req->id), "start");
  sendTry(req, configText(app_configuration::onlineLink), 1);
}

void puzzleFlush() {
  state().slot.reset();
  auto st = store();
  st->set("dailyId", nullptr, true);
  st->set("puzzle", nullptr, true);
  st->save();
}

void setApologyPresenter(std::function<void(const Apology&)> presenter) { state().presenter = std::move(presenter); }

namespace testing {
void reset() {
  auto& s = state();
  ++s.generation;
  if (s.request) http::cancel(s.request);
  s.request = 0;
  s.timeout.cancel();
  s.delay.cancel();
  s.slot.reset();
  s.presenter = nullptr;
  s.timeoutMs = kRequestTimeoutMs;
}
void setRequestTimeoutMs(int ms) { state().timeoutMs = ms; }
}  // namespace testing

}  // namespace onlineLevels
