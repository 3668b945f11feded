#pragma once
// The download core of the dated and online levels: a puzzle record fetched from a first
// address (and a second one after a failed first try), unwrapped from the servers' scrambled
// Base64 (base64::decodeEncrypt), its picture fetched from a list of candidate addresses, and
// the last record kept in a one-slot cache (memory, and a document store with the body as
// received and its id) that survives restarts. Each kind of content (onlineLevels, Daily)
// sets one fetcher up with its addresses, store, picture files, texts and analytics category.
//
// Downloads are outside input: a body is used only when it decodes to a record that makes a
// puzzle object, whose img is a plain file name and whose ver (when given) is a whole number
// from 1; a record naming another id than the one asked for is refused. Every answer outside
// 200-299 is a failure (reported as a parse failure when its body is no record either). Picture addresses are https (plain http only to this machine, for
// local servers); a picture is downloaded to a temporary file, and moved into place only once
// it is an image within the size cap. One request runs at a time: a request made while one
// runs waits for it, so two dates that share a picture file never mix their pictures.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/event_bus.hpp"  // platform::Json
#include "platform/core/runtime.hpp"
#include "platform/render/image_provider.hpp"

namespace contentFetcher {

using platform::Json;

// The apology shown when a corrected puzzle is asked for again: a message bubble (the board's
// GameMessage) of width x height with the text in lines, font size fSize, dismissed by a tap,
// on top of the current screen at xOfWidth x content width and yOfHeight x content height,
// shown at once (no delay).
struct Apology {
  double width = 540;
  double height = 270;
  double fSize = 48;
  std::string text = "نعتذر !!\nكان خطأ في اللغز وتم إصلاحه\nالآن يمكنك حل اللغز من جديد!";
  bool clickToContinue = true;
  double xOfWidth = 0.5;
  double yOfHeight = 0.35;
  double showDelay = 0;
};
// The board installs the bubble maker here; without one the apology is a console line.
void setApologyPresenter(std::function<void(const Apology&)> presenter);
void presentApology(const std::string& who);

// Milliseconds a request may take before it counts as having no response.
inline constexpr int kRequestTimeoutMs = 15000;
// The largest picture kept.
inline constexpr std::uint64_t kMaxPictureBytes = platform::render::kMaxPeerPictureBytes;

struct Setup {
  std::string name;      // console prefix
  std::string thing = "record";  // what a record is called on the console ("level", "puzzle")
  std::string store;     // document store of the one-slot cache
  std::string category;  // analytics category
  std::string resultKey;  // the record's key in a success result
  std::string unavailable;  // the error when both addresses fail
  std::string pictureError;  // the error when no picture candidate works
  std::function<std::string()> link, link2;  // bases the id is appended to ("" / "xxx": unset)
  // The picture addresses of a record, tried from the last.
  std::function<std::vector<std::string>(const Json& record)> pictures;
  // The id as the record's dailyId (online ids are numbers, dates texts).
  std::function<Json(const std::string& id)> idValue;
  // True when the record names its own id in `id` (it must be the id asked for).
  bool recordCarriesId = false;
};

// What one request asks for.
struct Ask {
  std::string id;
  std::string pictureFile;  // the local file of the picture (Documents)
  bool fixed = false;       // the id names a corrected puzzle: apologise and download again
  Json extra = Json::object();  // fields set on a downloaded record (newDay)
};

using Callback = std::function<void(const Json& result)>;

class Fetcher {
 public:
  explicit Fetcher(Setup setup);
  // {resultKey: record} or {isError: true, message}. A cache hit calls back before this
  // returns; otherwise the answer comes from the network or a timer.
  void get(Ask ask, Callback callback);
  // Forgets the cached record: the memory slot and the store's dailyId and puzzle.
  void flush();
  // Tests: as at a new start (requests in flight and waiting dropped), and the time-out.
  void reset();
  void setRequestTimeoutMs(int ms) { timeoutMs_ = ms; }

 private:
  struct Request;
  struct ResponseView;
  using RequestPtr = std::shared_ptr<Request>;
  void start(const RequestPtr& req);
  void done(const RequestPtr& req, const Json& result);
  void warmSlot();
  std::optional<Json> decode(const std::string& body, const std::string& id) const;
  void sendTry(const RequestPtr& req, const std::string& base, int attempt);
  void onResponse(const RequestPtr& req, int attempt, const ResponseView& e);
  void tryFailed(const RequestPtr& req, int attempt, const std::string& kind);
  void nextPicture(const RequestPtr& req);
  void finish(const RequestPtr& req);
  void report(const std::string& action, const std::string& label) const;
  void fetch(const RequestPtr& req, const std::string& url, std::optional<std::string> file,
             std::function<void(const ResponseView&)> answer);
  bool current(const RequestPtr& req) const;

  struct Slot {
    Json record;
    std::string id;
  };
  Setup setup_;
  std::optional<Slot> slot_;
  std::uint64_t generation_ = 0;
  bool busy_ = false;
  std::deque<std::pair<Ask, Callback>> waiting_;
  int timeoutMs_ = kRequestTimeoutMs;
  platform::TimerHandle timeout_, delay_;
  std::uint64_t httpRequest_ = 0;
};

// True for a plain file name: nothing that leaves the picture folder or changes an address.
bool plainPictureName(const std::string& name);
// True for an https address, or an http one to this machine.
bool safePictureAddress(const std::string& url);

}  // namespace contentFetcher
