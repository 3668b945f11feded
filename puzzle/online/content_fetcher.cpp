/*
 * Downloads one puzzle record at a time, checks it, fetches its picture if it names one, and
 * answers a callback. get answers from slot_ when it can, and otherwise queues the request or
 * starts it; from there control runs through start, sendTry, fetch, onResponse, nextPicture and
 * finish to done, which frees busy_ and hands the first waiting request back to get. A failed try
 * goes through tryFailed to the second address or to an error answer. Network and timer callbacks
 * compare the request's generation with generation_, so those left over from before a reset do
 * nothing.
 */
#include "puzzle/online/content_fetcher.hpp"

#include "foundation/helpers/base64_crypt.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/console.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"
#include "platform/services/http.hpp"
#include "platform/services/json.hpp"
#include "puzzle/catalogue/puzzles.hpp"
#include "puzzle/model/record_fields.hpp"
#include "services/analytics.hpp"

namespace contentFetcher {

namespace {

namespace files = platform::files;
namespace http = platform::http;

constexpr std::size_t kMaxBodyBytes = 2 * 1024 * 1024;
constexpr std::size_t kMaxPictureName = 128;
constexpr int kPictureDelayMs = 500;

std::function<void(const Apology&)>& presenter() {
  static std::function<void(const Apology&)> p;
  return p;
}

bool linkSet(const std::string& link) { return !link.empty() && link != "xxx"; }

// True when the file loads as an image (the test image is dropped at once).
bool pictureLoads(const std::string& name, files::Dir dir) {
  auto* rt = platform::Runtime::currentOrNull();
  auto* images = rt ? rt->stage().imageProvider() : nullptr;
  if (!images || !files::exists(name, dir)) return false;
  return images->load(name, dir) != nullptr;
}

// Numbers and texts compare alike here: 25 and "25" both give "25". Other values give the empty
// text, which warmSlot takes as no id.
std::string idText(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (auto n = puzzleRecord::wholeNumber(v)) return std::to_string(*n);
  return {};
}

}  // namespace

void setApologyPresenter(std::function<void(const Apology&)> p) { presenter() = std::move(p); }

void presentApology(const std::string& who) {
  const Apology apology;
  if (presenter()) {
    presenter()(apology);
  } else {
    platform::console::print(who + ": " + apology.text);
  }
}

bool plainPictureName(const std::string& name) {
  if (name.empty() || name.size() > kMaxPictureName || name.find("..") != std::string::npos) return false;
  // Bytes are read as unsigned so that UTF-8 bytes from 0x80 up pass; as signed char they would be
  // negative and fall under the 0x20 test.
  for (unsigned char ch : name)
    if (ch < 0x20 || ch == 0x7f || ch == '/' || ch == '\\' || ch == ':' || ch == '?' || ch == '#' || ch == '%')
      return false;
  return true;
}

bool safePictureAddress(const std::string& url) {
  if (url.rfind("https://", 0) == 0) return url.size() > 8;
  for (const char* local : {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:", "http://localhost/",
                            "http://[::1]:", "http://[::1]/"})
    if (url.rfind(local, 0) == 0) return true;
  return false;
}

struct Fetcher::Request {
  Ask ask;
  Callback callback;
  std::uint64_t generation = 0;
  std::string body;  // as received
  Json record;
  std::vector<std::string> pictures;
  int pictureTry = 0;
};

// The default values describe a time-out, and fetch passes a fresh object for that case.
struct Fetcher::ResponseView {
  bool answered = false;  // false: no answer in time
  bool isError = true;
  int status = -1;
  std::string body;
  std::optional<std::string> contentType;
};

Fetcher::Fetcher(Setup setup) : setup_(std::move(setup)) {}

bool Fetcher::current(const RequestPtr& req) const { return req->generation == generation_; }

void Fetcher::report(const std::string& action, const std::string& label) const {
  comm_analytics::report(setup_.category, action, label);
}

std::optional<Json> Fetcher::decode(const std::string& body, const std::string& id) const {
  if (body.size() > kMaxBodyBytes) {
    platform::console::print(setup_.name + ": body too large");
    return std::nullopt;
  }
  auto plain = base64::decodeEncrypt(body);
  if (!plain) return std::nullopt;
  auto record = platform::json::parse(*plain);
  if (!record || !record->is_object()) return std::nullopt;
  auto refuse = [&](const char* why) {
    platform::console::print(setup_.name + ": record refused: " + why);
    return std::nullopt;
  };
  if (record->contains("img")) {
    const Json& img = (*record)["img"];
    if (!img.is_string() || !plainPictureName(img.get<std::string>())) return refuse("img is not a plain file name");
  }
  if (record->contains("ver") && !(*record)["ver"].is_null()) {
    const auto ver = puzzleRecord::wholeNumber((*record)["ver"]);
    if (!ver || *ver < 1) return refuse("ver is not a whole number from 1");
  }
  // The comparison is on text, so a record with id 12 matches a request for "12". A record without
  // an id gets the one asked for.
  if (setup_.recordCarriesId) {
    if (record->contains("id") && idText((*record)["id"]) != id) return refuse("it names another id");
    (*record)["id"] = id;
  }
  if (!puzzles::isPlayable(*record)) return std::nullopt;
  return record;
}

// Fills slot_ from the store when memory holds nothing, as after a restart. The stored body is the
// raw one, so dailyId has to be set again, and the fields of Ask::extra are not restored.
void Fetcher::warmSlot() {
  if (slot_) return;
  auto st = comm_datasaver::create(setup_.store);
  const Json* body = st->peek("puzzle");
  if (!body || !body->is_string()) return;
  const std::string id = idText(st->get("dailyId"));
  auto record = id.empty() ? std::nullopt : decode(body->get<std::string>(), id);
  if (!record) {
    platform::console::print(setup_.name + ": the cached " + setup_.thing + " does not decode; it is downloaded again");
    return;
  }
  (*record)["dailyId"] = setup_.idValue(id);
  slot_ = Slot{std::move(*record), id};
}

void Fetcher::get(Ask ask, Callback callback) {
  auto req = std::make_shared<Request>();
  req->ask = std::move(ask);
  req->callback = std::move(callback);
  req->generation = generation_;
  warmSlot();
  const bool cached = slot_ && slot_->id == req->ask.id;
  // A corrected puzzle skips the cache below, and the apology is given only if this id is the
  // cached one.
  if (req->ask.fixed && cached) presentApology(setup_.name);
  // The record alone is not enough: if its local picture is gone or does not load, both are
  // downloaded again.
  if (cached && !req->ask.fixed && pictureLoads(req->ask.pictureFile, files::Dir::Documents)) {
    // A slot warmed from the store still has the img name of the stored body; the caller needs the
    // local file.
    if (slot_->record.contains("img")) slot_->record["img"] = req->ask.pictureFile;
    req->callback(Json{{setup_.resultKey, slot_->record}});
    return;
  }
  if (busy_) {
    waiting_.emplace_back(req->ask, req->callback);
    return;
  }
  start(req);
}

void Fetcher::start(const RequestPtr& req) {
  busy_ = true;
  report("Download_" + req->ask.id, "start");
  sendTry(req, setup_.link ? setup_.link() : std::string(), 1);
}

// The request's answer; then the next waiting request (which may now hit the cache).
void Fetcher::done(const RequestPtr& req, const Json& result) {
  // Cleared before the callback, since the callback may call get and start a request of its own.
  // The test below then sees busy_ and leaves the queue to that request's done; a reset inside the
  // callback is caught by current.
  busy_ = false;
  req->callback(result);
  if (!current(req) || busy_ || waiting_.empty()) return;
  auto [ask, cb] = std::move(waiting_.front());
  waiting_.pop_front();
  get(std::move(ask), std::move(cb));
}

void Fetcher::fetch(const RequestPtr& req, const std::string& url, std::optional<std::string> file,
                    std::function<void(const ResponseView&)> answer) {
  // Shared by the response handler and the timer: whichever comes first sets it, so answer runs at
  // most once.
  auto answered = std::make_shared<bool>(false);
  http::Options options;
  // Seconds here, milliseconds in timeoutMs_: 15000 gives 30 s for the transfer against 15 s for
  // the timer below.
  options.timeout = 2.0 * timeoutMs_ / 1000.0;  // the transfer's own limit stays behind the guard
  if (file) {
    options.response = http::FileRef{*file, files::Dir::Temporary};
    options.maxBodyBytes = kMaxPictureBytes;
  }
  httpRequest_ = http::request(url, "GET", [this, req, answered, answer](const http::Event& e) {
    if (!current(req) || *answered || e.phase != http::Phase::Ended) return;
    *answered = true;
    timeout_.cancel();
    ResponseView v;
    v.answered = true;
    v.isError = e.isError;
    v.status = e.status;
    v.body = e.response;
    v.contentType = e.responseHeaders.get("Content-Type");
    answer(v);
  }, std::move(options));
  // Copied because httpRequest_ may name a later transfer by the time the timer fires.
  const http::RequestId id = httpRequest_;
  timeout_ = platform::Runtime::current().after(timeoutMs_, [this, req, answered, answer, id] {
    if (!current(req) || *answered) return;
    *answered = true;
    http::cancel(id);
    platform::console::print(setup_.name + ": request timed out");
    answer(ResponseView{});
  });
}

void Fetcher::sendTry(const RequestPtr& req, const std::string& base, int attempt) {
  fetch(req, base + req->ask.id, std::nullopt,
        [this, req, attempt](const ResponseView& e) { onResponse(req, attempt, e); });
}

void Fetcher::onResponse(const RequestPtr& req, int attempt, const ResponseView& e) {
  // 403 and 404 are not decoded and count as download failures. A 500 without a transport error
  // goes on to decode: with an HTML body it is reported as Parse_, with a valid record as
  // Download_.
  if (!e.answered || e.isError || e.status < 0 || e.status == 403 || e.status == 404)
    return tryFailed(req, attempt, "Download_");
  auto record = decode(e.body, req->ask.id);
  if (!record) return tryFailed(req, attempt, "Parse_");
  // Only a 2xx answer carries a record: an error page is no puzzle, even one that decodes.
  if (e.status < 200 || e.status > 299) return tryFailed(req, attempt, "Download_");
  req->body = e.body;
  req->record = std::move(*record);
  if (!req->record.contains("img")) return finish(req);
  req->pictures = setup_.pictures ? setup_.pictures(req->record) : std::vector<std::string>{};
  nextPicture(req);
}

void Fetcher::tryFailed(const RequestPtr& req, int attempt, const std::string& kind) {
  // The attempt number follows the id directly: id 25 on the first try gives "Download_251".
  report(kind + req->ask.id + std::to_string(attempt), "error");
  const std::string link2 = setup_.link2 ? setup_.link2() : std::string();
  if (attempt == 1 && linkSet(link2)) {
    report("Download_" + req->ask.id + "server2", "start");
    sendTry(req, link2, 2);
    return;
  }
  done(req, Json{{"isError", true}, {"message", setup_.unavailable}});
}

// The picture chain: the last candidate first; an unusable one forgets the cached record and
// gives way to the one before it.
void Fetcher::nextPicture(const RequestPtr& req) {
  while (!req->pictures.empty() && !safePictureAddress(req->pictures.back())) {
    platform::console::print(setup_.name + ": picture address refused (https only): " + req->pictures.back());
    req->pictures.pop_back();
  }
  if (req->pictures.empty()) return done(req, Json{{"isError", true}, {"message", setup_.pictureError}});
  const std::string url = req->pictures.back();
  platform::console::print(std::string(req->pictureTry++ == 0 ? "Downloading1: " : "Downloading2+: ") + url);
  const std::string temp = req->ask.pictureFile + ".download";
  // A leftover from an earlier download must not be measured or loaded as this one.
  files::remove(temp, files::Dir::Temporary);
  fetch(req, url, temp, [this, req, temp](const ResponseView& e) {
    bool good = e.answered && !e.isError && e.status >= 200 && e.status <= 299;
    // Each test runs only if the ones before it passed, so the copy to Documents comes after the
    // type, size and load checks, and a download that fails them leaves the old picture in place.
    good = good && e.contentType && e.contentType->find("image") != std::string::npos;
    const auto size = files::sizeOf(temp, files::Dir::Temporary);
    good = good && size && *size <= kMaxPictureBytes;
    good = good && pictureLoads(temp, files::Dir::Temporary);
    good = good && files::copy(temp, files::Dir::Temporary, req->ask.pictureFile, files::Dir::Documents);
    files::remove(temp, files::Dir::Temporary);
    if (!good) {
      platform::console::print(setup_.name + ": picture of " + req->ask.id + " is not usable");
      flush();
      req->pictures.pop_back();
      return nextPicture(req);
    }
    // busy_ stays true during this pause, so waiting requests keep waiting.
    delay_ = platform::Runtime::current().after(kPictureDelayMs, [this, req] {
      if (!current(req)) return;
      req->record["img"] = req->ask.pictureFile;
      finish(req);
    });
  });
}

void Fetcher::finish(const RequestPtr& req) {
  req->record["dailyId"] = setup_.idValue(req->ask.id);
  auto st = comm_datasaver::create(setup_.store);
  st->set("puzzle", req->body, true);
  st->set("dailyId", setup_.idValue(req->ask.id), true);
  st->save();  // the body and its id in one write
  // Added after the store is written, so these fields are in the memory slot and the answer but
  // not in the store.
  for (const auto& [k, v] : req->ask.extra.items()) req->record[k] = v;
  slot_ = Slot{req->record, req->ask.id};  // a later hit hands out the record as it went out
  report("Download_" + req->ask.id, "success");
  done(req, Json{{setup_.resultKey, req->record}});
}

void Fetcher::flush() {
  slot_.reset();
  auto st = comm_datasaver::create(setup_.store);
  st->set("dailyId", nullptr, true);
  st->set("puzzle", nullptr, true);
  st->save();
}

// Dropped requests, running or waiting, get no callback. Raising the generation first silences
// handlers that still fire during or after the cancel calls below. The store is kept, so the next
// get can warm the slot from it.
void Fetcher::reset() {
  ++generation_;
  if (httpRequest_) http::cancel(httpRequest_);
  httpRequest_ = 0;
  timeout_.cancel();
  delay_.cancel();
  slot_.reset();
  busy_ = false;
  waiting_.clear();
  timeoutMs_ = kRequestTimeoutMs;
}

}  // namespace contentFetcher
