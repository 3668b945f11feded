#pragma once
// The HTTP client. Asynchronous requests run on libcurl's multi interface, polled from the
// frame loop; their events are queued on the loop thread (Runtime::post) and never delivered
// inside the call that made the request, even for a failure known at once. Requests are
// never merged: each call sends its own.
//
// isError is set only for transport failures (no connection, refused, TLS, a broken
// transfer) and time-outs; any HTTP status with a body is an ordinary answer (a 404 that
// carries "Date" is still a good clock source). Request URLs are never logged in full: a
// token may travel in the query.
//
// In virtual time the client waits briefly for network activity in each frame and keeps the
// runtime from going idle while transfers run, so Runtime::step/advance/runUntilIdle deliver
// the answers of real (loopback) peers.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/lifetime.hpp"
#include "platform/services/files.hpp"

namespace platform::http {

// Header lists keep their order; lookups ignore the case of the name.
class Headers {
 public:
  Headers() = default;
  Headers(std::initializer_list<std::pair<std::string, std::string>> items) : items_(items) {}
  void add(std::string name, std::string value) { items_.emplace_back(std::move(name), std::move(value)); }
  // Replaces every header of that name (any case) by one.
  void set(const std::string& name, std::string value);
  std::optional<std::string> get(std::string_view name) const;  // the first of that name
  bool has(std::string_view name) const { return get(name).has_value(); }
  const std::vector<std::pair<std::string, std::string>>& items() const { return items_; }
  bool empty() const { return items_.empty(); }

 private:
  std::vector<std::pair<std::string, std::string>> items_;
};

struct FileRef {
  std::string filename;
  files::Dir dir = files::Dir::Documents;
};

enum class Progress { None, Upload, Download };

constexpr double kDefaultTimeoutSeconds = 15.0;
// The most an answer may bring when no request says otherwise: a body kept in memory (JSON,
// text), a body written to a file, and all the header lines of one answer together. A longer
// answer fails the request (isError, "the answer is larger than N bytes") as soon as it
// passes the cap, so an endless body costs neither memory nor disk.
constexpr std::uint64_t kDefaultMaxBodyBytes = 4u << 20;
constexpr std::uint64_t kDefaultMaxFileBytes = 64u << 20;
constexpr std::uint64_t kMaxHeaderBytes = 256u << 10;

struct Options {
  Headers headers;
  std::optional<std::string> body;   // text or bytes
  std::optional<FileRef> bodyFile;   // streamed from a file (ignored when body is set)
  // Seconds for the whole request (fractions allowed); 0 or less means the default.
  double timeout = 0;
  // Download: the body goes to this file, written under a temporary name and moved into
  // place only when the transfer completed. A failed transfer leaves an existing file as it was.
  std::optional<FileRef> response;
  Progress progress = Progress::None;
  // The most bytes of body taken; 0 means kDefaultMaxBodyBytes, or kDefaultMaxFileBytes for a
  // download to a file.
  std::uint64_t maxBodyBytes = 0;
};

using RequestId = std::uint64_t;

// Progress events come while a transfer with Options::progress runs; Ended is the last.
enum class Phase { Progress, Ended };
// "progress", "ended" (logs).
const char* nameOf(Phase phase);

struct Event {
  std::string name = "networkRequest";
  Phase phase = Phase::Ended;
  RequestId requestId = 0;
  bool isError = false;
  int status = -1;              // -1 when no HTTP answer arrived
  std::string response;         // the body, or the downloaded file's name
  std::optional<FileRef> responseFile;
  Headers responseHeaders;
  std::string url;              // the URL as requested
  std::string errorMessage;     // for isError
  std::int64_t bytesTransferred = 0;
  std::int64_t bytesEstimated = 0;  // 0 when unknown
};

using Listener = std::function<void(const Event&)>;

// GET, POST, PUT, PATCH, DELETE, HEAD. Returns the request's id (never 0).
RequestId request(const std::string& url, const std::string& method, Listener listener,
                  Options options = {});
// The same, bound to an owner (a screen, a display object): when the owner ends first the
// request is cancelled and its listener never runs. 0 when the owner has already ended.
RequestId request(const Owner& owner, const std::string& url, const std::string& method, Listener listener,
                  Options options = {});
// Drops a request; its listener is not called afterwards. False when it already ended.
bool cancel(RequestId id);
// Requests still running.
std::size_t activeCount();

// The blocking client: the calling thread waits for the answer; the listener (if any) runs
// before the call returns. No progress events.
Event requestBlocking(const std::string& url, const std::string& method, Options options = {},
                      const Listener& listener = {});

// --- Settings ----------------------------------------------------------------------------
// Extra trusted CA certificates (a PEM file) on top of the system ones; "" clears. For test
// servers only; verification itself always stays on.
void setExtraCaFile(const std::string& pemPath);

// --- Encoding helpers --------------------------------------------------------------------
// Percent-encodes everything but the unreserved characters (A-Z a-z 0-9 - _ . ~).
std::string urlEncode(std::string_view text);
std::string urlDecode(std::string_view text);  // "+" stays "+"
// application/x-www-form-urlencoded: name=value pairs joined by "&", spaces as "+".
std::string formEncode(const std::vector<std::pair<std::string, std::string>>& fields);
// The MIME type for a file name's extension (any case), or `fallback` for none or unknown.
std::string mimeTypeFor(std::string_view fileName,
                        std::string_view fallback = "application/octet-stream");
// A URL safe to print: scheme, host and path; no user info, query or fragment.
std::string redactUrl(std::string_view url);

// multipart/form-data bodies.
class Multipart {
 public:
  Multipart();
  void addField(std::string name, std::string value);
  void addFile(std::string name, std::string fileName, std::string contentType, std::string bytes);
  // The body; the boundary is chosen so that it occurs in no part.
  std::string body();
  // "multipart/form-data; boundary=..." (valid after body()).
  std::string contentType() const;
  const std::string& boundary() const { return boundary_; }

 private:
  struct Part {
    std::string name, fileName, contentType, data;
    bool isFile;
  };
  std::vector<Part> parts_;
  std::string boundary_;
};

}  // namespace platform::http
