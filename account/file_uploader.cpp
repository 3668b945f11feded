/*
 * Uploads files to an object store by several routes: directly with a signed PUT, through an
 * upload server, or to an address signed in advance by that server or the backend. The routes
 * share the same preparation: targetOf splits the key into folder and name, isValidKey checks the
 * joined key, and addressOf builds the public address. That address is what a successful callback
 * receives; a failure gives false and no address. The two routes with an address signed in advance
 * first ask for it and then both finish in uploadWithSignedUrl. Requests answer through callbacks,
 * while checks that fail beforehand call back inside the call.
 */
#include "account/file_uploader.hpp"

#include "account/parse_mod_base.hpp"
#include "foundation/config/config_deployment.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/services/codecs.hpp"
#include "platform/services/http.hpp"
#include "platform/services/json.hpp"
#include "platform/services/sigv4.hpp"

using platform::Json;
namespace http = platform::http;
namespace files = platform::files;

namespace {

// In uploadDirect this value is both signed and sent; the two must stay equal or the signature no
// longer matches.
constexpr const char* kAcl = "public-read";
constexpr const char* kOctets = "application/octet-stream";
// Smallest gap between two progress reports, so that frequent transfer events do not flood the
// caller.
constexpr double kProgressIntervalMs = 100;

// When set, getInstance returns this one before it looks at the deployment's values.
std::shared_ptr<FileUploader>& testInstance() {
  static std::shared_ptr<FileUploader> u;
  return u;
}
PV_TEST_RESET([] { testInstance().reset(); })

void log(const std::string& line) { platform::console::print("FileUploader: " + line); }

// A missing or non-text value reads as "", which the checks below treat as not configured or not
// given.
std::string text(const Json& v) { return v.is_string() ? v.get<std::string>() : std::string(); }

// Lets the parts of an address be joined with exactly one slash: "//a/b/" becomes "a/b", and a
// text of slashes alone becomes "".
std::string trimSlashes(std::string s) {
  while (!s.empty() && s.front() == '/') s.erase(0, 1);
  while (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

std::string lastSegment(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Loads the whole file into memory. An empty file gives an empty string, which is a valid body;
// only a failed read gives nullopt.
std::optional<std::string> readFile(const std::string& file, files::Dir dir) {
  auto bytes = files::readBytes(file, dir);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

// The comparison is case-sensitive and needs the full scheme, so a bare host name or a relative
// path does not pass.
bool isWebAddress(const std::string& s) { return s.starts_with("https://") || s.starts_with("http://"); }

// host[:port] of an address.
std::string hostOf(const std::string& url) {
  // Keeps what stands between "://" and the next slash: "h:9000/a" gives "h:9000". The port has to
  // stay because this becomes the signed Host header.
  const auto scheme = url.find("://");
  const std::string rest = scheme == std::string::npos ? url : url.substr(scheme + 3);
  return rest.substr(0, rest.find('/'));
}

}  // namespace

std::shared_ptr<FileUploader> FileUploader::create(Config config) {
  return std::shared_ptr<FileUploader>(new FileUploader(std::move(config)));
}

FileUploader& FileUploader::getInstance() {
  if (testInstance()) return *testInstance();
  static std::shared_ptr<FileUploader> shared;
  // Only the four deployment values are filled in here; the other settings keep the defaults of
  // Config.
  Config c;
  c.url = text(config_deployment::value("uploadServer"));
  c.bucket = text(config_deployment::value("storeBucket"));
  c.region = text(config_deployment::value("storeRegion"));
  c.domain = text(config_deployment::value("storeDomain"));
  // Made anew when the deployment's values change (a reload, a test's values).
  if (!shared || shared->config_.url != c.url || shared->config_.bucket != c.bucket ||
      shared->config_.region != c.region || shared->config_.domain != c.domain)
    shared = create(c);
  return *shared;
}

// Passing nullptr brings back the uploader made from the deployment's values.
void FileUploader::setInstanceForTests(std::shared_ptr<FileUploader> uploader) { testInstance() = std::move(uploader); }

// A key ending in a slash is a folder and takes the file's own name: "a/b/" with "x/y.png" gives
// "a/b/" and "y.png". Otherwise the key names the object: "a/b.png" gives "a/" and "b.png", and
// "b.png" has an empty folder.
FileUploader::Target FileUploader::targetOf(const std::string& key, const std::string& localFile) {
  if (!key.empty() && key.back() == '/') return {key, lastSegment(localFile)};
  const auto slash = key.find_last_of('/');
  if (slash == std::string::npos) return {"", key};
  return {key.substr(0, slash) + "/", key.substr(slash + 1)};
}

// Accepts 1 to 1024 bytes without a leading slash, made of segments that are neither empty nor "."
// or "..". So "a/b.png" passes, while "a//b", "a/" and "a/../b" are refused.
bool FileUploader::isValidKey(const std::string& key) {
  if (key.empty() || key.size() > 1024 || key.front() == '/') return false;
  std::size_t start = 0;
  while (true) {
    // For "a/b" the first round checks "a" and moves start to 2; the second finds no slash, checks
    // "b" and returns true.
    const auto slash = key.find('/', start);
    const std::string seg = key.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (seg.empty() || seg == "." || seg == "..") return false;
    // The bytes are read as unsigned so that UTF-8 bytes from 0x80 up do not turn negative and
    // fall below 0x20.
    for (unsigned char c : seg)
      if (c < 0x20 || c == 0x7f || c == '\\') return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

// The address that direct uploads are sent to; "" tells uploadDirect that the store is not
// configured. An explicit endpoint wins over region and domain.
std::string FileUploader::storeBase() const {
  if (!config_.storeEndpoint.empty()) return trimSlashes(config_.storeEndpoint);
  if (config_.region.empty() || config_.domain.empty()) return "";
  return "https://" + config_.region + "." + config_.domain;
}

// The public address of an object, or nullopt when the settings do not suffice. With bucket "b",
// region "r" and domain "d" the host is "b.r.d", or "b.r.cdn.d" for the CDN.
std::optional<std::string> FileUploader::addressOf(const std::string& folder, const std::string& name, bool cdn) const {
  if (config_.bucket.empty()) return std::nullopt;
  std::string f = trimSlashes(folder);
  if (!f.empty()) f += "/";
  const std::string path = platform::sigv4::encodePath(f + name);
  // With an explicit endpoint the bucket goes into the path instead of the host name, and cdn
  // makes no difference.
  if (!config_.storeEndpoint.empty()) return trimSlashes(config_.storeEndpoint) + "/" + config_.bucket + "/" + path;
  if (config_.region.empty() || config_.domain.empty()) return std::nullopt;
  const std::string host = config_.region + (cdn ? ".cdn." : ".") + config_.domain;
  return "https://" + config_.bucket + "." + host + "/" + path;
}

// The address of an empty key, which serves as the prefix for objects in the bucket; "" when it
// cannot be built.
std::string FileUploader::getBaseUrl(bool cdn) const { return addressOf("", "", cdn).value_or(""); }

// Signs the request on the device with the store's own keys, so it works without the upload
// server. The settings, the key and the file are checked in that order before anything is sent.
void FileUploader::uploadDirect(const std::string& file, files::Dir baseDir, const std::string& key, Callback callback,
                                ProgressCallback progress) {
  if (!callback) callback = [](bool, const std::optional<std::string>&) {};
  if (config_.accessKey.empty() || config_.secretKey.empty() || storeBase().empty() || config_.bucket.empty()) {
    log("Failed to initialize S3: this device holds no store key");
    return callback(false, std::nullopt);
  }
  const Target t = targetOf(key, file);
  // The joined key is checked rather than the given one: a folder key such as "a/" becomes valid
  // only once the file's name is added.
  const std::string objectKey = t.folder + t.name;
  if (!isValidKey(objectKey)) {
    log("refused the object key \"" + objectKey + "\"");
    return callback(false, std::nullopt);
  }
  auto body = readFile(file, baseDir);
  if (!body) {
    log("File error: File does not exist - " + file);
    return callback(false, std::nullopt);
  }
  const std::string base = storeBase();
  // The bucket is the first part of the path here, since the request goes to storeBase and not to
  // a host named after the bucket.
  const std::string path = "/" + config_.bucket + "/" + objectKey;
  platform::sigv4::Request req;
  req.method = "PUT";
  req.path = path;
  // The hash has to be taken while the body is still here; it is moved into the request options
  // further down.
  req.payloadHash = platform::digest::sha256Hex(*body);
  const std::string type = http::mimeTypeFor(file, kOctets);
  // These headers are part of the signature. The content type and the ACL are added to the request
  // below with the same values, and a change to one place needs the other.
  req.headers = {{"Host", hostOf(base)}, {"Content-Type", type}, {"x-amz-acl", kAcl}};
  platform::sigv4::Params p;
  p.credentials = {config_.accessKey, config_.secretKey, ""};
  p.region = config_.region.empty() ? "us-east-1" : config_.region;
  p.service = "s3";
  // The clock gives milliseconds, and the division turns them into the whole seconds the
  // signature's date is made from.
  p.amzDate = platform::sigv4::amzDateOf(platform::Runtime::current().clock().wallUnixMs() / 1000);
  // S3 treats the path as the literal object key, so it must not be normalised before signing.
  p.normalizePath = false;
  p.signBody = true;
  const auto s = platform::sigv4::signHeaders(req, p);
  http::Options o;
  o.headers.add("Content-Type", type);
  o.headers.add("x-amz-acl", kAcl);
  // Adds the headers the signing produced, without which the store cannot check the request.
  for (const auto& [k, v] : s.addHeaders) o.headers.add(k, v);
  o.body = std::move(*body);
  o.timeout = config_.timeoutSeconds;
  if (progress) o.progress = http::Progress::Upload;
  const auto address = addressOf(t.folder, t.name, false);
  // Far enough in the past that the first progress event is reported whatever the clock reads.
  // Events at 0, 60 and 120 ms then give reports at 0 and 120.
  lastProgressMs_ = -1e18;
  http::request(base + platform::sigv4::encodePath(path), "PUT",
                [this, callback, progress, address](const http::Event& e) {
                  if (e.phase == http::Phase::Progress) {
                    const double now = static_cast<double>(platform::Runtime::current().clock().now());
                    // An unknown total has no fraction and would divide by zero, so it is skipped.
                    // Because of the minimum gap the last report may be below 1; the end is told
                    // by callback.
                    if (progress && e.bytesEstimated > 0 && now - lastProgressMs_ > kProgressIntervalMs) {
                      lastProgressMs_ = now;
                      progress(static_cast<double>(e.bytesTransferred) / static_cast<double>(e.bytesEstimated));
                    }
                    // Progress events stop here, so that they are not taken for the final answer.
                    return;
                  }
                  const bool ok = !e.isError && (e.status == 200 || e.status == 201 || e.status == 204);
                  if (!ok) log("the store refused the upload (" + (e.isError ? e.errorMessage : std::to_string(e.status)) + ")");
                  // Success also requires a public address, so a caller that gets true can rely on
                  // having one.
                  callback(ok && address, ok ? address : std::nullopt);
                },
                std::move(o));
}

namespace {

// A POST to the upload server that answers the public address on HTTP 200.
void postToServer(const FileUploader& up, const std::string& route, http::Options o,
                  const std::optional<std::string>& address, FileUploader::Callback callback) {
  // Both settings are checked before a request is made, so a device that is not set up gets its
  // answer without network traffic.
  if (up.config().url.empty()) {
    log("no upload server is set up");
    return callback(false, std::nullopt);
  }
  if (up.config().serverAuth.empty()) {
    log("this device holds no upload token");
    return callback(false, std::nullopt);
  }
  o.headers.add("Authorization", up.config().serverAuth);
  o.timeout = up.config().timeoutSeconds;
  std::string base = up.config().url;
  while (!base.empty() && base.back() == '/') base.pop_back();
  http::request(base + route, "POST", [callback, address, route](const http::Event& e) {
    // The address was worked out by the caller and the reply's body is not read. Without an
    // address even a 200 counts as a failure.
    const bool ok = !e.isError && e.status == 200 && address;
    // substr(1) drops the leading slash, so the log says "rawUpload failed" and not "/rawUpload
    // failed".
    if (!ok) log(route.substr(1) + " failed (" + (e.isError ? e.errorMessage : std::to_string(e.status)) + ")");
    callback(ok, ok ? address : std::nullopt);
  }, std::move(o));
}

}  // namespace

// Sends the file's bytes as the whole body, so the name, bucket and folder have to travel in
// headers.
void FileUploader::rawUpload(const std::string& file, files::Dir baseDir, const std::string& key, Callback callback) {
  if (!callback) callback = [](bool, const std::optional<std::string>&) {};
  if (file.empty()) return callback(false, std::nullopt);
  auto body = readFile(file, baseDir);
  if (!body) {
    log("File error: File does not exist - " + file);
    return callback(false, std::nullopt);
  }
  const Target t = targetOf(key, file);
  if (!isValidKey(t.folder + t.name)) return callback(false, std::nullopt);
  http::Options o;
  o.headers.add("Content-Type", kOctets);
  // Encoded because a file name may hold characters that a header value cannot carry.
  o.headers.add("X-File-Name", http::urlEncode(t.name));
  o.headers.add("X-Bucket", config_.bucket);
  o.headers.add("X-Path", t.folder);
  o.headers.add("x-amz-acl", kAcl);
  o.body = std::move(*body);
  postToServer(*this, "/rawUpload", std::move(o), addressOf(t.folder, t.name, false), std::move(callback));
}

// Sends the same details as rawUpload, but as form fields beside the file, under the name taken
// from the key.
void FileUploader::multipartUpload(const std::string& file, files::Dir baseDir, const std::string& key,
                                   Callback callback) {
  if (!callback) callback = [](bool, const std::optional<std::string>&) {};
  auto body = readFile(file, baseDir);
  if (!body) {
    log("Failed to open file " + file);
    return callback(false, std::nullopt);
  }
  const Target t = targetOf(key, file);
  if (!isValidKey(t.folder + t.name)) return callback(false, std::nullopt);
  http::Multipart form;
  form.addFile("file", t.name, kOctets, std::move(*body));
  form.addField("bucket", config_.bucket);
  form.addField("path", t.folder);
  http::Options o;
  o.body = form.body();
  // The content type names the boundary used in the body, so both must come from the same form.
  o.headers.add("Content-Type", form.contentType());
  postToServer(*this, "/upload", std::move(o), addressOf(t.folder, t.name, false), std::move(callback));
}

// Sends the source address instead of file contents, so nothing is read from the device. fileName
// matters only for a folder key: "a/" with "p.png" gives "a/p.png", while "a/q.png" ignores it.
void FileUploader::uploadByUrl(const std::string& fileName, const std::string& sourceUrl, const std::string& key,
                               Callback callback) {
  if (!callback) callback = [](bool, const std::optional<std::string>&) {};
  if (fileName.empty() || sourceUrl.empty()) return callback(false, std::nullopt);
  const Target t = targetOf(key, fileName);
  if (!isValidKey(t.folder + t.name)) return callback(false, std::nullopt);
  http::Options o;
  o.headers.add("Content-Type", "application/json");
  o.body = Json{{"url", sourceUrl}, {"filename", t.name}, {"bucket", config_.bucket}, {"path", t.folder}}.dump();
  postToServer(*this, "/uploadByUrl", std::move(o), addressOf(t.folder, t.name, false), std::move(callback));
}

// Works in two steps: the server is asked for a signed address, then the file is sent there. It
// makes its own request instead of using postToServer because it needs the reply's body.
void FileUploader::uploadBySignedUrl(const std::string& file, files::Dir baseDir, const std::string& key,
                                     Callback callback) {
  if (!callback) callback = [](bool, const std::optional<std::string>&) {};
  const Target t = targetOf(key, file);
  if (!isValidKey(t.folder + t.name)) return callback(false, std::nullopt);
  if (config_.url.empty() || config_.serverAuth.empty()) {
    log("Failed to get signed URL: no upload server or token on this device");
    return callback(false, std::nullopt);
  }
  http::Options o;
  o.headers.add("Content-Type", "application/json");
  o.headers.add("Authorization", config_.serverAuth);
  o.body = Json{{"filename", t.name}, {"bucket", config_.bucket}, {"path", t.folder}}.dump();
  o.timeout = config_.timeoutSeconds;
  std::string base = config_.url;
  while (!base.empty() && base.back() == '/') base.pop_back();
  // Worked out in advance for a reply that carries no usable public address of its own.
  const auto fallback = addressOf(t.folder, t.name, false);
  http::request(base + "/uploadBySignedUrl", "POST",
                [this, file, baseDir, callback, fallback](const http::Event& e) {
                  // An error, another status and undecodable text all become null, so the single
                  // check below covers them.
                  const Json reply = e.isError || e.status != 200 ? Json() : platform::json::decode(e.response).value.value_or(Json());
                  // The object test has to come first, since value() throws on other types.
                  // success must be the boolean true; the text "true" is refused.
                  if (!reply.is_object() || reply.value("success", Json()) != Json(true) ||
                      !isWebAddress(text(reply.value("uploadUrl", Json())))) {
                    log("Failed to get signed URL");
                    return callback(false, std::nullopt);
                  }
                  const std::string url = text(reply.value("url", Json()));
                  uploadWithSignedUrl(file, baseDir, reply["uploadUrl"], isWebAddress(url) ? url : fallback.value_or(""),
                                      callback);
                },
                std::move(o));
}

// The last step of both routes with an address signed in advance. The permission is in uploadUrl
// itself, so no Authorization header is added, and the file is read only now.
void FileUploader::uploadWithSignedUrl(const std::string& file, files::Dir baseDir, const std::string& uploadUrl,
                                       const std::string& publicUrl, Callback callback) {
  if (!callback) callback = [](bool, const std::optional<std::string>&) {};
  if (uploadUrl.empty() || file.empty()) return callback(false, std::nullopt);
  auto body = readFile(file, baseDir);
  if (!body) {
    log("Failed to open file " + file);
    return callback(false, std::nullopt);
  }
  http::Options o;
  o.headers.add("Content-Type", kOctets);
  o.headers.add("x-amz-acl", kAcl);
  o.body = std::move(*body);
  o.timeout = config_.timeoutSeconds;
  http::request(uploadUrl, "PUT", [callback, publicUrl](const http::Event& e) {
    // Only 200 counts here, and an empty public address turns even that into a failure, because
    // there would be nothing to hand to the caller.
    if (!e.isError && e.status == 200 && !publicUrl.empty()) {
      log("File uploaded using signed URL");
      return callback(true, publicUrl);
    }
    log("Failed to upload file using signed URL");
    callback(false, std::nullopt);
  }, std::move(o));
}

// Lets the backend choose the key and sign the address, so the device needs neither store keys nor
// an upload token.
void FileUploader::uploadThroughBackend(const std::string& file, files::Dir baseDir, const std::string& type,
                                        const std::string& name, Callback callback) {
  if (!callback) callback = [](bool, const std::optional<std::string>&) {};
  // Checked before the cloud call, so no address is requested for a file that does not exist. The
  // contents are read later, in uploadWithSignedUrl.
  if (!files::exists(file, baseDir)) {
    log("Failed to open file " + file);
    return callback(false, std::nullopt);
  }
  ParseModBase::callCloud("PV_signUpload", Json{{"type", type}, {"name", name}},
                          [this, file, baseDir, callback](const Json& reply) {
    const std::string url = text(reply.value("url", Json())), key = text(reply.value("key", Json()));
    if (!reply.is_object() || !isWebAddress(url) || !isValidKey(key)) {
      log("the backend gave no upload address (" + text(reply.value("error", Json())) + ")");
      return callback(false, std::nullopt);
    }
    const Target t = targetOf(key, file);
    // The address built from the settings comes first and the backend's publicUrl is only the
    // substitute. uploadBySignedUrl prefers them the other way round.
    auto address = addressOf(t.folder, t.name, false);
    if (!address && isWebAddress(text(reply.value("publicUrl", Json())))) address = text(reply["publicUrl"]);
    uploadWithSignedUrl(file, baseDir, url, address.value_or(""), callback);
  });
}
