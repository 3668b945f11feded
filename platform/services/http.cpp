/*
 * Sends HTTP requests through libcurl, either on the frame loop of the current runtime or blocking
 * the caller. Both ways fill a Transfer, let configure set up its curl handle, collect the answer
 * in the callbacks and turn the result into an Event in finishEvent. For asynchronous requests the
 * single Client drives a multi handle from a runtime poller and posts events to the runtime
 * instead of calling listeners directly. Its maps have no lock, so starting, cancelling and
 * polling belong on one thread. The rest builds and parses what requests carry: headers, URL and
 * form encoding, MIME types and multipart bodies.
 */
#include "platform/services/http.hpp"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/services/random.hpp"

namespace platform::http {

const char* nameOf(Phase phase) { return phase == Phase::Progress ? "progress" : "ended"; }
namespace {

// Folds ASCII letters only and ignores the locale, which suits header names; other bytes must
// match exactly.
bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

void log(const std::string& line) { console::print("http: " + line); }

// Read by configure, so a change affects transfers set up afterwards and not those already
// running.
std::string gCaFile;

// curl's global setup has to come before the first handle. The static initializer runs it once,
// even if two threads arrive together.
void ensureCurl() {
  static bool done = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)done;
}

bool isHttpUrl(const std::string& url) {
  std::string l = lower(url.substr(0, 8));
  return l.rfind("http://", 0) == 0 || l.rfind("https://", 0) == 0;
}

bool isHttpsUrl(const std::string& url) { return lower(url.substr(0, 8)).rfind("https://", 0) == 0; }

// One transfer, async or blocking.
struct Transfer {
  // curl keeps raw pointers to this object, its error buffer and its body from configure() on, so
  // it must stay at one address until the handle is gone. That is why the client holds it by
  // unique_ptr.
  RequestId id = 0;
  CURL* easy = nullptr;
  std::string url;
  std::string method;
  Listener listener;
  Options options;
  std::string responseBody;
  Headers responseHeaders;
  std::optional<files::PendingFile> pending;
  // Open only when the body comes from a file; onRead and onSeek work on it.
  int bodyFd = -1;
  curl_off_t bodySize = 0;
  curl_slist* requestHeaders = nullptr;
  // The callbacks can merely abort, which curl reports as a general failure. This flag and
  // tooLarge keep the real reason for finishEvent.
  bool writeFailed = false;
  // What the body and the headers brought so far, and the body's cap.
  std::uint64_t bodyBytes = 0, headerBytes = 0, maxBody = kDefaultMaxBodyBytes;
  bool tooLarge = false;
  // -1 cannot be a real count, so the first report always differs from these.
  curl_off_t lastNow = -1, lastTotal = -1;
  // Shared with the posted events, which outlive the transfer. cancel() sets it to false and they
  // then skip the listener.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  std::function<void(Event)> onProgress;  // async only
  char errbuf[CURL_ERROR_SIZE] = {0};

  ~Transfer() {
    // The handle goes first, since it still refers to the header list and the body file. A
    // download that was not committed is removed by the destructor of `pending`.
    if (easy) curl_easy_cleanup(easy);
    if (requestHeaders) curl_slist_free_all(requestHeaders);
    if (bodyFd >= 0) ::close(bodyFd);
  }
};

size_t takeHeader(Transfer* t, char* data, size_t len);

// libcurl's callbacks are C: nothing may be thrown through them. Returning less than was
// handed over aborts the transfer.
size_t onWrite(char* data, size_t size, size_t n, void* user) noexcept {
  auto* t = static_cast<Transfer*>(user);
  size_t len = size * n;
  // Compares with the room left, in a form that cannot wrap below zero. With a cap of 100 and 90
  // bytes received, a block of 20 exceeds the remaining 10 and is refused whole.
  if (len > t->maxBody - std::min(t->bodyBytes, t->maxBody)) {
    t->tooLarge = true;
    return 0;
  }
  t->bodyBytes += len;
  try {
    if (t->pending) {
      if (!t->pending->write(data, len)) {
        t->writeFailed = true;
        return 0;
      }
    } else {
      t->responseBody.append(data, len);
    }
  } catch (...) {
    t->writeFailed = true;
    return 0;
  }
  return len;
}

size_t onHeader(char* data, size_t size, size_t n, void* user) noexcept {
  auto* t = static_cast<Transfer*>(user);
  size_t len = size * n;
  // Counts the headers of every answer in the transfer, redirects included; takeHeader's reset
  // does not touch it.
  t->headerBytes += len;
  if (t->headerBytes > kMaxHeaderBytes) {
    t->tooLarge = true;
    return 0;
  }
  try {
    return takeHeader(t, data, len);
  } catch (...) {
    t->writeFailed = true;
    return 0;
  }
}

// Called once per header line. It returns the full length for ignored lines too, because a smaller
// number would abort the transfer.
size_t takeHeader(Transfer* t, char* data, size_t len) {
  std::string_view line(data, len);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.rfind("HTTP/", 0) == 0) {
    t->responseHeaders = Headers();  // a new answer (after a redirect or 100 Continue)
    return len;
  }
  // The blank line that ends the headers has no colon and is skipped, as is a line with nothing
  // before the colon.
  auto colon = line.find(':');
  if (colon != std::string_view::npos && colon > 0) {
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    t->responseHeaders.add(std::string(line.substr(0, colon)), std::string(value));
  }
  return len;
}

size_t onRead(char* buffer, size_t size, size_t n, void* user) noexcept {
  auto* t = static_cast<Transfer*>(user);
  for (;;) {
    ssize_t got = ::read(t->bodyFd, buffer, size * n);
    // 0 means the end of the file and tells curl that the body is complete.
    if (got >= 0) return static_cast<size_t>(got);
    if (errno != EINTR) return CURL_READFUNC_ABORT;
  }
}

// curl rewinds the body with this when it must send it again, for instance after a redirect.
int onSeek(void* user, curl_off_t offset, int origin) noexcept {
  auto* t = static_cast<Transfer*>(user);
  return ::lseek(t->bodyFd, offset, origin) < 0 ? CURL_SEEKFUNC_FAIL : CURL_SEEKFUNC_OK;
}

int reportProgress(Transfer* t, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow);

int onProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) noexcept {
  auto* t = static_cast<Transfer*>(user);
  try {
    return reportProgress(t, dlTotal, dlNow, ulTotal, ulNow);
  } catch (...) {
    t->writeFailed = true;
    return 1;  // aborts the transfer
  }
}

int reportProgress(Transfer* t, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
  if (!t->onProgress) return 0;
  curl_off_t now = t->options.progress == Progress::Upload ? ulNow : dlNow;
  curl_off_t total = t->options.progress == Progress::Upload ? ulTotal : dlTotal;
  // curl calls this often, even when nothing moved; only a change in either number is passed on.
  if (now == t->lastNow && total == t->lastTotal) return 0;
  // Before any bytes or sizes are known both are 0, which says nothing to a listener.
  if (now == 0 && total == 0) return 0;
  t->lastNow = now;
  t->lastTotal = total;
  Event ev;
  ev.phase = Phase::Progress;
  ev.requestId = t->id;
  ev.url = t->url;
  ev.status = -1;
  ev.bytesTransferred = now;
  ev.bytesEstimated = total;
  t->onProgress(std::move(ev));
  return 0;
}

// Sets up the easy handle; on failure returns the message for an instant error.
std::optional<std::string> configure(Transfer& t) {
  static const char* kMethods[] = {"GET", "POST", "PUT", "PATCH", "DELETE", "HEAD"};
  // The method is normalised in place, so "post" becomes "POST" and an empty one "GET"; log lines
  // and finishEvent use this form.
  t.method = std::string(t.method.empty() ? "GET" : t.method);
  for (char& c : t.method) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (std::find_if(std::begin(kMethods), std::end(kMethods),
                   [&](const char* m) { return t.method == m; }) == std::end(kMethods)) {
    return "unsupported method " + t.method;
  }
  if (!isHttpUrl(t.url)) return "only http and https addresses are allowed";

  // The method and the address are checked first, so a refused request never gets a handle. After
  // a later failure the Transfer destructor frees what was set up so far.
  ensureCurl();
  t.easy = curl_easy_init();
  if (!t.easy) return "cannot create a transfer";
  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
  // Lets drain() get from a finished handle back to its Transfer.
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errbuf);
  // Keeps curl from using signals for timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect never downgrades an https request to plain http.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, isHttpsUrl(t.url) ? "https" : "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!gCaFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, gCaFile.c_str());
  curl_easy_setopt(e, CURLOPT_USERAGENT, "pelorvansk");
  // Zero and negative timeouts both mean the default.
  double secs = t.options.timeout > 0 ? t.options.timeout : kDefaultTimeoutSeconds;
  // To curl 0 means no limit of ours, so very short times are raised to 1 ms: 2.5 s gives 2500,
  // while 0.0001 s would round to 0 and gives 1.
  long ms = std::max(1L, static_cast<long>(std::llround(secs * 1000.0)));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ms);
  // A limit from the caller wins; otherwise downloads to a file and answers kept in memory have
  // separate defaults. onWrite enforces the same limit when the length is not announced or is
  // wrong.
  t.maxBody = t.options.maxBodyBytes > 0 ? t.options.maxBodyBytes
              : t.options.response        ? kDefaultMaxFileBytes
                                          : kDefaultMaxBodyBytes;
  // An answer that announces a longer body is refused before it starts.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBody));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onWrite);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
  if (t.options.progress != Progress::None) {
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
  }

  // The body.
  bool hasBody = t.options.body.has_value() || t.options.bodyFile.has_value();
  // When both are given, the body in memory wins and the file is not opened.
  if (!t.options.body && t.options.bodyFile) {
    auto path = files::pathFor(t.options.bodyFile->filename, t.options.bodyFile->dir);
    if (!path) return "body file name not allowed";
    t.bodyFd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (t.bodyFd < 0 || ::fstat(t.bodyFd, &st) != 0 || !S_ISREG(st.st_mode)) {
      return "cannot read the body file " + t.options.bodyFile->filename;
    }
    t.bodySize = st.st_size;
  }
  // GET and DELETE take their plain branches only without a body. With one they go through the
  // POST branch below and get their name back by CUSTOMREQUEST. HEAD ignores a body.
  if (t.method == "GET" && !hasBody) {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  } else if (t.method == "HEAD") {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  } else if (t.method == "DELETE" && !hasBody) {
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "DELETE");
  } else {
    // Makes curl send a body. PUT and PATCH come here even without one and then send a length of
    // 0.
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    if (t.options.body) {
      // curl does not copy these bytes; they stay in t.options until the transfer ends. The
      // explicit size lets the body contain NUL bytes.
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.options.body->size()));
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.options.body->data());
    } else if (t.bodyFd >= 0) {
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, t.bodySize);
      // Without POSTFIELDS curl asks onRead for the body piece by piece, so a large file is not
      // loaded into memory.
      curl_easy_setopt(e, CURLOPT_READFUNCTION, onRead);
      curl_easy_setopt(e, CURLOPT_READDATA, &t);
      curl_easy_setopt(e, CURLOPT_SEEKFUNCTION, onSeek);
      curl_easy_setopt(e, CURLOPT_SEEKDATA, &t);
    } else {
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, "");
    }
    // POST keeps curl's own handling (a 303 turns it into GET); the others stay themselves.
    if (t.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, t.method.c_str());
  }

  // Headers.
  bool hasExpect = false;
  for (const auto& [name, value] : t.options.headers.items()) {
    // A line break in a name or value would start another header line, and a colon in the name
    // would move the border between name and value.
    if (name.empty() || name.find_first_of(":\r\n") != std::string::npos ||
        value.find_first_of("\r\n") != std::string::npos) {
      return "invalid header " + name;
    }
    if (iequals(name, "Expect")) hasExpect = true;
    // curl's notation: "Name;" sends the header with an empty value, whereas "Name:" would remove
    // it.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    t.requestHeaders = curl_slist_append(t.requestHeaders, line.c_str());
  }
  // Removes the "Expect: 100-continue" curl may add to larger bodies, and with it the wait for the
  // server's go-ahead. A caller's own Expect header is kept.
  if (!hasExpect) t.requestHeaders = curl_slist_append(t.requestHeaders, "Expect:");
  // A file body says what it is (curl would call it a form otherwise).
  if (t.bodyFd >= 0 && !t.options.headers.has("Content-Type")) {
    std::string line = "Content-Type: " + mimeTypeFor(t.options.bodyFile->filename);
    t.requestHeaders = curl_slist_append(t.requestHeaders, line.c_str());
  }
  // curl keeps this pointer without copying the list, so the list is freed in the Transfer
  // destructor, after the handle.
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.requestHeaders);

  // Download target.
  if (t.options.response) {
    // Comes last, so that an error in the options above creates no temporary file.
    auto path = files::pathFor(t.options.response->filename, t.options.response->dir);
    if (!path || t.options.response->dir == files::Dir::Resource) return "download file name not allowed";
    t.pending = files::PendingFile::create(*path);
    if (!t.pending) return "cannot create the download file";
  }
  return std::nullopt;
}

// Needs the live easy handle, and moves the headers and the body out of the transfer, so it can
// run just once for each.
Event finishEvent(Transfer& t, CURLcode rc) {
  Event ev;
  ev.requestId = t.id;
  ev.url = t.url;
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  curl_off_t length = -1;
  curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  ev.responseHeaders = std::move(t.responseHeaders);
  // Failure here means the transfer itself broke. A 404 is a complete answer: it takes the path
  // below, with 404 as its status, and a download stores its body too.
  if (rc != CURLE_OK) {
    ev.isError = true;
    ev.status = -1;
    // Tested before the curl code, because an abort by our own callback would otherwise show up as
    // a mere write error.
    if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
      ev.errorMessage = "the answer is larger than " + std::to_string(t.tooLarge && t.headerBytes > kMaxHeaderBytes
                                                                         ? kMaxHeaderBytes
                                                                         : t.maxBody) +
                        " bytes";
    } else if (t.writeFailed) {
      ev.errorMessage = t.pending ? "cannot write the download file" : "cannot keep the answer";
    } else if (rc == CURLE_OPERATION_TIMEDOUT) {
      ev.errorMessage = "timed out";
    } else {
      ev.errorMessage = t.errbuf[0] ? t.errbuf : curl_easy_strerror(rc);
    }
    if (t.pending) t.pending->abandon();
    log(t.method + " " + redactUrl(t.url) + " failed: " + ev.errorMessage);
    return ev;
  }
  ev.status = status > 0 ? static_cast<int>(status) : -1;
  if (t.pending) {
    ev.bytesTransferred = static_cast<std::int64_t>(t.pending->bytesWritten());
    // The target file is replaced only now, after the whole answer has arrived, so a broken
    // download leaves the old file as it was.
    if (!t.pending->commit()) {
      ev.isError = true;
      ev.errorMessage = "cannot write the download file";
      log(t.method + " " + redactUrl(t.url) + " failed: " + ev.errorMessage);
      return ev;
    }
    ev.response = t.options.response->filename;
    ev.responseFile = t.options.response;
  } else {
    // The size must be read before the next line moves the body away.
    ev.bytesTransferred = static_cast<std::int64_t>(t.responseBody.size());
    ev.response = std::move(t.responseBody);
  }
  // Without an announced length the number of bytes received stands in for it.
  ev.bytesEstimated = length >= 0 ? length : ev.bytesTransferred;
  return ev;
}

// The asynchronous client: one multi handle, attached to the current runtime's frame loop.
class Client {
 public:
  static Client& get() {
    static Client c;
    return c;
  }

  // Returns an id in every case. An error in the setup reaches the listener as an Ended event,
  // like a network failure.
  RequestId start(const std::string& url, const std::string& method, Listener listener, Options options) {
    Runtime* rt = attach();
    RequestId id = next_++;
    // Here the listener is dropped without being called.
    if (!rt) {
      log("no runtime to deliver answers; request dropped");
      return id;
    }
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->url = url;
    t->method = method;
    t->listener = std::move(listener);
    t->options = std::move(options);
    if (auto err = configure(*t)) {
      Event ev;
      ev.requestId = id;
      ev.url = url;
      ev.isError = true;
      ev.errorMessage = *err;
      log(t->method + " " + redactUrl(url) + " failed: " + *err);
      // Posted, not called, so the caller has its id before the listener runs. `t` ends here, but
      // the event has its own copies.
      deliver(*t, std::move(ev));
      return id;
    }
    if (t->options.progress != Progress::None) {
      // The raw pointer is fine because the function is a member of the very transfer it points
      // to.
      Transfer* raw = t.get();
      t->onProgress = [this, raw](Event ev) { deliver(*raw, std::move(ev)); };
    }
    curl_multi_add_handle(multi_, t->easy);
    active_.emplace(id, std::move(t));
    keepAlive();
    return id;
  }

  // After true the listener is not called again, not even for events already posted. False means
  // that the id is unknown or its final event has run; ids start at 1, so 0 always gives false.
  bool cancel(RequestId id) {
    auto it = active_.find(id);
    if (it == active_.end()) {
      // Maybe its answer is queued already: silence it.
      auto q = queued_.find(id);
      if (q == queued_.end()) return false;
      if (auto alive = q->second.lock()) *alive = false;
      queued_.erase(q);
      return true;
    }
    *it->second->alive = false;
    remove(it);
    return true;
  }

  std::size_t activeCount() const { return active_.size(); }

 private:
  Client() {
    ensureCurl();
    multi_ = curl_multi_init();
  }
  ~Client() {
    while (!active_.empty()) remove(active_.begin());
    if (multi_) curl_multi_cleanup(multi_);
  }

  // Ties the client to the current runtime and returns null when there is none. On a change of
  // runtime the transfers still running are dropped without an event.
  Runtime* attach() {
    Runtime* cur = Runtime::currentOrNull();
    if (!cur) return nullptr;
    // The poller's closure holds the token, so an expired token means that runtime has let go of
    // it. This catches a new runtime that happens to have the old one's address, which comparing
    // pointers alone would miss.
    if (cur == rt_ && !token_.expired()) return rt_;
    // A new runtime: the old one's transfers can never be delivered.
    if (auto old = token_.lock(); old && rt_) rt_->removePoller(pollerId_);
    while (!active_.empty()) remove(active_.begin());
    queued_.clear();
    rt_ = cur;
    keepAliveId_.reset();
    // After this function returns, the copy in the closure is the one that keeps the token alive;
    // the client has just a weak reference.
    auto token = std::make_shared<int>(0);
    token_ = token;
    pollerId_ = rt_->addPoller([this, token] { poll(); });
    return rt_;
  }

  void remove(std::map<RequestId, std::unique_ptr<Transfer>>::iterator it) {
    // The handle has to leave the multi handle before erase destroys the Transfer and cleans it
    // up.
    curl_multi_remove_handle(multi_, it->second->easy);
    active_.erase(it);
  }

  // Posting means no listener runs inside curl or in the loop of drain(), so a listener may start
  // or cancel requests freely.
  void deliver(Transfer& t, Event ev) {
    if (!rt_ || !t.listener) return;
    bool final = ev.phase == Phase::Ended;
    RequestId id = t.id;
    // From here until the posted call runs, the request is no longer active but can still be
    // cancelled through queued_.
    if (final) queued_[id] = t.alive;
    // The final event may take the listener away; a progress event copies it, because more will
    // follow.
    auto listener = final ? std::move(t.listener) : t.listener;
    rt_->post([this, listener = std::move(listener), ev = std::move(ev), final, id, alive = t.alive] {
      // Removed before the listener runs, so cancelling the same id from inside its final event
      // returns false.
      if (final) queued_.erase(id);
      if (!*alive) return;
      listener(ev);
    });
  }

  void poll() {
    if (active_.empty()) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    int finished = drain();
    if (rt_->clock().isVirtual()) {
      // Virtual time does not wait for the network by itself: give the peers a moment of
      // real time in each frame so that answers arrive within a few frames.
      auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(25);
      // Ends as soon as one transfer finishes, none is left running or the 25 ms are over; each
      // wait inside takes 5 ms at most.
      while (running > 0 && finished == 0 && std::chrono::steady_clock::now() < until) {
        curl_multi_poll(multi_, nullptr, 0, 5, nullptr);
        curl_multi_perform(multi_, &running);
        finished += drain();
      }
    }
    keepAlive();
  }

  // Delivers the finished transfers in completion order; returns how many.
  int drain() {
    int count = 0;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      // Copied now, because the message is no longer valid once its handle leaves the multi handle
      // in remove().
      CURLcode rc = msg->data.result;
      auto it = t ? active_.find(t->id) : active_.end();
      if (it == active_.end()) continue;
      // The event has to be built before remove(), which destroys the transfer it is read from.
      deliver(*t, finishEvent(*t, rc));
      remove(it);
      ++count;
    }
    return count;
  }

  // In virtual time, a scheduled no-op every frame keeps runUntilIdle() stepping while
  // transfers run.
  void keepAlive() {
    // With no active transfer nothing is scheduled, so the chain of timers ends by itself and
    // runUntilIdle() can finish.
    if (!rt_ || !rt_->clock().isVirtual() || active_.empty()) return;
    // Both start() and poll() call this; the check keeps it to one pending timer.
    if (keepAliveId_ && rt_->scheduler().isPending(*keepAliveId_)) return;
    keepAliveId_ = rt_->scheduler().at(rt_->now() + 16, [this] {
      keepAliveId_.reset();
      keepAlive();
    });
  }

  CURLM* multi_ = nullptr;
  std::map<RequestId, std::unique_ptr<Transfer>> active_;
  // Requests whose final event is posted but has not run. The weak pointer leaves the flag's life
  // to the posted call.
  std::map<RequestId, std::weak_ptr<bool>> queued_;
  RequestId next_ = 1;
  Runtime* rt_ = nullptr;
  std::weak_ptr<int> token_;
  Runtime::PollerId pollerId_ = 0;
  std::optional<Scheduler::Id> keepAliveId_;
};

}  // namespace

// --- Headers -----------------------------------------------------------------------------

void Headers::set(const std::string& name, std::string value) {
  // Removes every entry with this name, whatever its letter case, and adds the new one at the end,
  // so a replaced header changes its place in the order.
  std::erase_if(items_, [&](const auto& p) { return iequals(p.first, name); });
  items_.emplace_back(name, std::move(value));
}

// With several entries of the same name the first one is returned.
std::optional<std::string> Headers::get(std::string_view name) const {
  for (const auto& [n, v] : items_) {
    if (iequals(n, name)) return v;
  }
  return std::nullopt;
}

// --- Requests ----------------------------------------------------------------------------

RequestId request(const std::string& url, const std::string& method, Listener listener, Options options) {
  return Client::get().start(url, method, std::move(listener), std::move(options));
}

RequestId request(const Owner& owner, const std::string& url, const std::string& method, Listener listener,
                  Options options) {
  // No request has the id 0, so the caller can pass it to cancel() without effect.
  if (!owner.alive()) return 0;
  // The listener has to hold the link before the link exists, since onEnd needs the id that
  // request() returns. So an empty one is shared first and filled in afterwards.
  auto link = std::make_shared<OwnerLink>();
  auto bound = [link, listener = std::move(listener)](const Event& e) {
    // Once the request has ended, the owner no longer needs to cancel it. Released first, so that
    // the owner may end inside the listener.
    if (e.phase == Phase::Ended) link->release();
    if (listener) listener(e);
  };
  RequestId id = request(url, method, std::move(bound), std::move(options));
  *link = owner.onEnd([id] { cancel(id); });
  return id;
}

bool cancel(RequestId id) { return Client::get().cancel(id); }
std::size_t activeCount() { return Client::get().activeCount(); }

// Runs on the calling thread without the Client: it needs no runtime, does not count in
// activeCount() and cannot be cancelled. The listener gets the same event that is returned, before
// the return.
Event requestBlocking(const std::string& url, const std::string& method, Options options,
                      const Listener& listener) {
  Transfer t;
  t.url = url;
  t.method = method;
  t.options = std::move(options);
  // Progress reports go through the client's queue, which a blocking call does not use.
  t.options.progress = Progress::None;
  Event ev;
  if (auto err = configure(t)) {
    ev.url = url;
    ev.isError = true;
    ev.errorMessage = *err;
    log(t.method + " " + redactUrl(url) + " failed: " + *err);
  } else {
    CURLcode rc = curl_easy_perform(t.easy);
    ev = finishEvent(t, rc);
  }
  if (listener) listener(ev);
  return ev;
}

void setExtraCaFile(const std::string& pemPath) { gCaFile = pemPath; }

// --- Encoding helpers --------------------------------------------------------------------

std::string urlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The unsigned type matters: a byte above 127 as a negative char would give a negative index
  // into kHex. The two bytes C3 A9 become "%C3%A9".
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string urlDecode(std::string_view text) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A "%" without two hex digits after it is copied as it stands, so "100%" stays "100%". "%41"
    // gives 4 * 16 + 1 = 65, the letter A. A "+" is not turned into a space.
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Spaces become "+", as forms expect. A real plus sign is already "%2B" by then, so the two stay
// apart.
std::string formEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
  auto enc = [](const std::string& s) {
    std::string e = urlEncode(s);
    std::string out;
    for (std::size_t i = 0; i < e.size(); ++i) {
      // Cannot hit text that merely looked encoded: a "%20" in the input has become "%2520", which
      // does not contain "%20".
      if (e.compare(i, 3, "%20") == 0) {
        out += '+';
        i += 2;
      } else {
        out += e[i];
      }
    }
    return out;
  };
  std::string out;
  for (const auto& [k, v] : fields) {
    // Each pair adds at least "=", so after the first one the output is not empty, even with empty
    // names and values.
    if (!out.empty()) out += '&';
    out += enc(k) + "=" + enc(v);
  }
  return out;
}

std::string mimeTypeFor(std::string_view fileName, std::string_view fallback) {
  static const std::map<std::string, std::string> kTypes = {
      {"png", "image/png"},        {"jpg", "image/jpeg"},       {"jpeg", "image/jpeg"},
      {"gif", "image/gif"},        {"webp", "image/webp"},      {"bmp", "image/bmp"},
      {"svg", "image/svg+xml"},    {"json", "application/json"}, {"txt", "text/plain"},
      {"html", "text/html"},       {"htm", "text/html"},        {"css", "text/css"},
      {"js", "application/javascript"}, {"xml", "application/xml"}, {"pdf", "application/pdf"},
      {"zip", "application/zip"},  {"mp3", "audio/mpeg"},       {"wav", "audio/wav"},
      {"ogg", "audio/ogg"},        {"m4a", "audio/mp4"},        {"mp4", "video/mp4"},
  };
  // Drops the folders first, so the dot in "a.b/readme" is not taken for the start of an
  // extension.
  auto slash = fileName.find_last_of('/');
  std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  auto dot = base.rfind('.');
  // No dot, or a dot at the very end, means no extension. Otherwise the last one counts and letter
  // case does not: "PIC.JPG" gives image/jpeg, while "a.tar.gz" is looked up as "gz" and gets the
  // fallback.
  if (dot == std::string_view::npos || dot + 1 >= base.size()) return std::string(fallback);
  auto it = kTypes.find(lower(base.substr(dot + 1)));
  return it == kTypes.end() ? std::string(fallback) : it->second;
}

// Used for log lines: leaves out user name, password, query and fragment, and keeps scheme, host
// and path.
std::string redactUrl(std::string_view url) {
  std::string_view rest = url;
  std::string scheme;
  if (auto p = rest.find("://"); p != std::string_view::npos) {
    scheme = std::string(rest.substr(0, p + 3));
    rest.remove_prefix(p + 3);
  }
  // Query and fragment are cut first, so a "/" or "@" inside them cannot shift the borders found
  // below.
  std::size_t end = rest.find_first_of("?#");
  if (end != std::string_view::npos) rest = rest.substr(0, end);
  std::size_t pathStart = rest.find('/');
  std::string_view authority = rest.substr(0, pathStart);
  std::string_view path = pathStart == std::string_view::npos ? "" : rest.substr(pathStart);
  // Searches within the authority alone, so an "@" in the path stays. The last one counts, which
  // covers a password that contains the sign itself.
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string out = scheme + std::string(authority) + std::string(path);
  if (end != std::string_view::npos) out += "?…";
  return out;
}

// --- Multipart ---------------------------------------------------------------------------

Multipart::Multipart() = default;

void Multipart::addField(std::string name, std::string value) {
  // The empty strings are the file name and the content type, which body() does not write for a
  // plain field.
  parts_.push_back({std::move(name), "", "", std::move(value), false});
}

void Multipart::addFile(std::string name, std::string fileName, std::string contentType, std::string bytes) {
  // Must come before fileName is moved from in the next line.
  if (contentType.empty()) contentType = mimeTypeFor(fileName);
  parts_.push_back({std::move(name), std::move(fileName), std::move(contentType), std::move(bytes), true});
}

namespace {
// Quoted-string parameter values: quotes and line breaks are percent-escaped as browsers
// do, so a name can never end the header early.
std::string quoteParam(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '"') out += "%22";
    else if (c == '\r') out += "%0D";
    else if (c == '\n') out += "%0A";
    else out += c;
  }
  return out;
}
}  // namespace

// Picks a new boundary at each call and stores it for contentType(). The generator is static, so
// later calls go on in its sequence instead of repeating the first boundary.
std::string Multipart::body() {
  static Random rng(0x6d756c7469706172ull);
  for (;;) {
    // Room for 16 hex digits and the NUL.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(rng.nextU64()));
    boundary_ = std::string("----pelorvansk") + buf;
    bool clash = false;
    for (const auto& p : parts_) {
      // A boundary that occurs in the data would end that part early, so another one is drawn.
      if (p.data.find(boundary_) != std::string::npos) clash = true;
    }
    if (!clash) break;
  }
  std::string out;
  for (const auto& p : parts_) {
    out += "--" + boundary_ + "\r\n";
    out += "Content-Disposition: form-data; name=\"" + quoteParam(p.name) + "\"";
    if (p.isFile) out += "; filename=\"" + quoteParam(p.fileName) + "\"";
    out += "\r\n";
    if (p.isFile) out += "Content-Type: " + quoteParam(p.contentType) + "\r\n";
    out += "\r\n";
    out += p.data;
    // This line break belongs to the boundary that follows, not to the data, so the bytes of a
    // part arrive unchanged.
    out += "\r\n";
  }
  // The two dashes at the end mark the last boundary. With no parts this line is the whole body.
  out += "--" + boundary_ + "--\r\n";
  return out;
}

// Call it after body(), and again after each further body(): it names the boundary of the latest
// one, and a receiver cannot split the parts with any other.
std::string Multipart::contentType() const { return "multipart/form-data; boundary=" + boundary_; }

}  // namespace platform::http
