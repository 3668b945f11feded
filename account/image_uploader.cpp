/*
 * Checks an image by type and size, works out its object key and hands it to the shared
 * FileUploader by the route configured for its type. A fixed table gives the folder and naming
 * rule of the types, and its order ties them to the configured limits and routes. That
 * configuration is read once, on first need, and kept. Failures found before the hand-over are
 * reported both by the callback and by a false return.
 */
#include "account/image_uploader.hpp"

#include <array>
#include <cstdio>

#include "foundation/config/app_configuration.hpp"
#include "foundation/time/date.hpp"
#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/services/random.hpp"
#include "platform/services/sigv4.hpp"

using platform::Json;
namespace files = platform::files;

namespace ImageUploader {

namespace {

struct TypeInfo {
  const char* value;
  const char* folder;
  const char* naming;
  bool extension;
};
// The position in this table is also the index into the configured limit and strategy lists, so
// reordering or inserting a row shifts which setting applies to which type.
constexpr std::array<TypeInfo, 4> kTypes{{
    {IMAGE_TYPES::PROFILE, "pelorVansk/profileImage/", "preserve", false},
    {IMAGE_TYPES::DEFEAT_FRIEND, "pelorVansk/defeatFriend/", "preserve", true},
    {IMAGE_TYPES::REVEAL_SECRET, "pelorVansk/revealSecret/", "timestamp", true},
    {IMAGE_TYPES::ISLAND_COMPLETE, "pelorVansk/islandComplete/", "preserve", true},
}};
// 614400 bytes is 600 * 1024.
constexpr long long kDefaultLimit = 614400;

struct Policy {
  bool read = false;
  std::array<long long, 4> limits{};
  std::array<std::string, 4> strategies;
};
Policy& policy() {
  static Policy p;
  return p;
}
PV_TEST_RESET([] { policy() = Policy{}; })

void log(const std::string& line) { platform::console::print("ImageUploader: " + line); }

// Fills the policy on the first call and returns the kept copy afterwards, so a configuration
// change after that has no effect until the policy is reset.
const Policy& loaded() {
  Policy& p = policy();
  if (p.read) return p;
  p.read = true;
  const Json limits = app_configuration::get(app_configuration::uploadSizeLimit);
  const Json strategies = app_configuration::get(app_configuration::uploadStrategy);
  for (std::size_t i = 0; i < kTypes.size(); ++i) {
    p.limits[i] = kDefaultLimit;
    // A missing, non-numeric or negative limit keeps the default; 0 is accepted and lets only
    // empty files through.
    if (limits.is_array() && i < limits.size() && limits[i].is_number() && limits[i].get<double>() >= 0)
      p.limits[i] = static_cast<long long>(limits[i].get<double>());
    p.strategies[i] = "backend";
    if (strategies.is_array() && i < strategies.size() && strategies[i].is_string()) {
      const std::string s = strategies[i];
      // Names outside this list fall back to "backend", the same value the final branch of upload
      // handles.
      if (s == "direct" || s == "multipart" || s == "raw" || s == "signedUrl") p.strategies[i] = s;
    }
  }
  return p;
}

int indexOf(const std::string& type) {
  for (std::size_t i = 0; i < kTypes.size(); ++i)
    if (type == kTypes[i].value) return static_cast<int>(i);
  return -1;
}

std::string lastSegment(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One name segment: no separators, control characters or leading dots.
std::string cleanName(const std::string& raw) {
  // Control characters go before the leading dots, so a dot hidden behind one is removed too:
  // "../a/.me.png" becomes "me.png". The cut at 200 counts bytes, not characters.
  std::string out;
  for (unsigned char c : lastSegment(raw))
    if (c >= 0x20 && c != 0x7f) out += static_cast<char>(c);
  while (!out.empty() && out.front() == '.') out.erase(0, 1);
  return out.substr(0, 200);
}

std::string withoutExtension(const std::string& name) {
  const auto dot = name.find_last_of('.');
  // Only the last extension goes: "a.b.png" gives "a.b". A name whose only dot comes first is kept
  // whole.
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string randomSuffix(int n) {
  static const char* kChars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string s;
  // The bound 62 must equal the number of characters in kChars: 26 + 26 + 10.
  for (int i = 0; i < n; ++i) s += kChars[platform::random().below(62)];
  return s;
}

// The random suffix keeps apart names made within the same second. Only the year is padded, so
// these names do not sort by time as text.
std::string stamp() {
  const date now;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d_%d_%d_%d_%d_%d", now.getyear() % 100, now.getmonth(), now.getday(),
                now.gethours(), now.getminutes(), now.getseconds());
  return std::string(buf) + "_" + randomSuffix(6);
}

}  // namespace

// Builds folder, name and extension into a key. For "defeatFriend" with the file "shots/a.png" and
// the target "win.v2.jpeg", the base is "win.v2" and the key "pelorVansk/defeatFriend/win.v2.png":
// the name follows the target, the extension the local file.
std::optional<std::string> objectKeyFor(const std::string& type, const std::string& localFile,
                                        const std::string& target) {
  const int i = indexOf(type);
  if (i < 0) return std::nullopt;
  const TypeInfo& t = kTypes[static_cast<std::size_t>(i)];
  const std::string local = lastSegment(localFile);
  std::string ext;
  if (t.extension) {
    const auto dot = local.find_last_of('.');
    // A name without a dot, or ending in one, gets "jpg".
    ext = "." + (dot == std::string::npos || dot + 1 == local.size() ? std::string("jpg") : local.substr(dot + 1));
  }
  const std::string name = cleanName(target);
  // A target that is empty after cleaning, such as "..", gives way to the local file's name.
  const std::string base = withoutExtension(name.empty() ? cleanName(local) : name);
  const std::string rule = t.naming;
  std::string fileName;
  if (rule == "timestamp") fileName = stamp() + ext;
  else if (rule == "add_timestamp") fileName = base + "_" + stamp() + ext;
  else fileName = base + ext;
  // A preserved name needs a base, or the key would be a bare folder or extension; a timestamp
  // stands on its own.
  if (base.empty() && rule == "preserve") return std::nullopt;
  return std::string(t.folder) + fileName;
}

std::string strategyOf(const std::string& type) {
  const int i = indexOf(type);
  return i < 0 ? "" : loaded().strategies[static_cast<std::size_t>(i)];
}

long long sizeLimitOf(const std::string& type) {
  const int i = indexOf(type);
  return i < 0 ? 0 : loaded().limits[static_cast<std::size_t>(i)];
}

// True means only that the upload was handed over; its outcome comes through the callback. On a
// false return the callback has already run, inside this call.
bool upload(const std::string& type, const std::string& file, files::Dir baseDir, FileUploader::Callback callback,
            const std::string& target) {
  // An empty callback becomes a no-op, so the failure paths can call it unchecked.
  if (!callback) callback = [](bool, const std::optional<std::string>&) {};
  const int i = indexOf(type);
  if (i < 0) {
    log("Invalid image type: " + type);
    callback(false, std::nullopt);
    return false;
  }
  const auto size = files::sizeOf(file, baseDir);
  if (!size) {
    log("Failed to open file: " + file);
    callback(false, std::nullopt);
    return false;
  }
  const long long limit = sizeLimitOf(type);
  // A file of exactly the limit passes: with the default, 614400 bytes go and 614401 do not.
  if (static_cast<long long>(*size) > limit) {
    log("File size exceeds limit: " + std::to_string(*size) + " bytes");
    callback(false, std::nullopt);
    return false;
  }
  const auto key = objectKeyFor(type, file, target);
  // The extension was copied from the local name without cleaning, so the whole key is checked
  // here.
  if (!key || !FileUploader::isValidKey(*key)) {
    log("no object name for " + file);
    callback(false, std::nullopt);
    return false;
  }
  FileUploader& up = FileUploader::getInstance();
  const std::string strategy = strategyOf(type);
  // The store and server routes take the full key; the backend route gets the type and the last
  // segment, since the backend makes the key itself.
  if (strategy == "direct") up.uploadDirect(file, baseDir, *key, std::move(callback));
  else if (strategy == "multipart") up.multipartUpload(file, baseDir, *key, std::move(callback));
  else if (strategy == "raw") up.rawUpload(file, baseDir, *key, std::move(callback));
  else if (strategy == "signedUrl") up.uploadBySignedUrl(file, baseDir, *key, std::move(callback));
  else up.uploadThroughBackend(file, baseDir, type, key->substr(key->find_last_of('/') + 1), std::move(callback));
  return true;
}

bool uploadProfileImage(const std::string& file, files::Dir baseDir, FileUploader::Callback callback) {
  return upload(IMAGE_TYPES::PROFILE, file, baseDir, std::move(callback));
}

bool uploadDefeatFriend(const std::string& file, files::Dir baseDir, FileUploader::Callback callback,
                        const std::string& target) {
  return upload(IMAGE_TYPES::DEFEAT_FRIEND, file, baseDir, std::move(callback), target);
}

// The folder must stay equal to the profile row of kTypes. Profile keys carry no extension, so an
// image stored from "u42.jpg" is found under the user id "u42".
std::string getProfileImageDownloadUrl(const std::string& userId) {
  return FileUploader::getInstance().getBaseUrl(true) + "pelorVansk/profileImage/" +
         platform::sigv4::encodeComponent(userId);
}

}  // namespace ImageUploader
