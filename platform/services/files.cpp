/*
 * Turns checked names into paths under a data root and a resource root, and reads, replaces,
 * renames and removes files there. A call with a name goes through pathFor, which applies the name
 * rule of the folder and then asks dirPath, so a writable folder is made, and swept once per data
 * root, before its first file is touched. Reads end in readWhole; writes go through PendingFile,
 * which fills a hidden neighbour of the target and renames it into place. The roots, the sweep
 * record and the crash hook share one mutex, which is not held while file contents are read or
 * written.
 */
#include "platform/services/files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>

#include "platform/core/console.hpp"

namespace platform::files {
namespace {

// Guards the four variables below. It is not recursive, so the functions ending in Locked, which
// expect it to be held, must not call dataRoot(), dirPath() or anything else that takes it.
std::mutex gMu;
std::string gDataRoot;      // empty until set or first used
std::string gResourceRoot;  // empty until set or first used
std::function<bool(const std::string&)> gCrashHook;
std::set<std::string> gSwept;  // writable folders cleared of leftovers since the root was set

void log(const std::string& line) { console::print("files: " + line); }

std::string errnoText() { return std::strerror(errno); }

// Makes each prefix of the path in turn: for "/a/b" the empty piece before the first slash is
// skipped, then "/a" and "/a/b" are made.
bool makeDirs(const std::string& path) {
  if (path.empty()) return false;
  std::string cur;
  std::size_t i = 0;
  while (i <= path.size()) {
    std::size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    cur = path.substr(0, j);
    // EEXIST also comes back when a plain file has the name, so the stat at the end decides
    // whether the path really is a folder.
    if (!cur.empty() && ::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) return false;
    i = j + 1;
  }
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Keeps a lone "/" as it is, so the file system root does not turn into an empty string, which
// would read as "not set".
std::string stripTrailingSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

bool isDir(const std::string& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The build tree keeps the generated assets in <build>/assets; executables live somewhere
// below <build>, so the first "assets" folder found walking up from the executable is it.
std::string defaultResourceRoot() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("PELORVANSK_RESOURCE_DIR"); env && *env) return env;
  char buf[PATH_MAX];
  // readlink does not end the text with a NUL; the string is built from the returned length
  // instead.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) {
    std::string dir(buf, static_cast<std::size_t>(n));
    // Looks at up to six parent folders. For an executable /b/bin/x it tries /b/bin/assets, then
    // /b/assets, and stops at the root.
    for (int up = 0; up < 6; ++up) {
      std::size_t slash = dir.rfind('/');
      if (slash == std::string::npos || slash == 0) break;
      dir.resize(slash);
      if (isDir(dir + "/assets")) return dir + "/assets";
    }
  }
  return "assets";
}

// The first use fixes the default, which then stays until setDataRoot. chooseDataRoot takes no
// lock, so it may be called with gMu held.
std::string dataRootLocked() {
  if (gDataRoot.empty()) gDataRoot = chooseDataRoot(0, nullptr);
  return gDataRoot;
}

std::string resourceRootLocked() {
  if (gResourceRoot.empty()) gResourceRoot = defaultResourceRoot();
  return gResourceRoot;
}

const char* dirName(Dir dir) {
  switch (dir) {
    case Dir::Resource: return "resource";
    case Dir::Documents: return "documents";
    case Dir::Caches: return "caches";
    case Dir::Temporary: return "temporary";
  }
  return "?";
}

// The writable folders under the data root.
constexpr std::pair<Dir, const char*> kDataFolders[] = {
    {Dir::Documents, "documents"}, {Dir::Caches, "caches"}, {Dir::Temporary, "tmp"}};

// Dir::Resource has no entry in kDataFolders and falls through to the resource root.
std::string dirPathLocked(Dir dir) {
  for (const auto& [d, folder] : kDataFolders)
    if (d == dir) return dataRootLocked() + "/" + folder;
  return resourceRootLocked();
}

constexpr std::string_view kPartMark = ".part-";
constexpr std::size_t kPartSuffix = 6;  // mkostemp's XXXXXX

// ".<name>.part-XXXXXX", the temporary file of PendingFile.
bool isLeftover(std::string_view file) {
  // The shortest match has 14 characters, as in ".a.part-abcdef": the dot, one character of name,
  // the mark and six random ones. There the mark starts at 14 - 6 - 6 = 2.
  if (file.size() < 2 + kPartMark.size() + kPartSuffix || file.front() != '.') return false;
  std::size_t mark = file.size() - kPartSuffix - kPartMark.size();
  return file.substr(mark, kPartMark.size()) == kPartMark && mark > 1;
}

// Removes the temporary files an interrupted atomic write left in the folder. No write of
// this process can be under way there yet: every one asks for the folder first.
void sweepLeftovers(const std::string& folder) {
  DIR* d = ::opendir(folder.c_str());
  if (!d) return;
  int removed = 0;
  while (dirent* e = ::readdir(d)) {
    if (!isLeftover(e->d_name)) continue;
    std::string path = folder + "/" + e->d_name;
    struct stat st {};
    // lstat does not follow links, so a symbolic link with a matching name is left alone, as is a
    // folder.
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0) ++removed;
  }
  ::closedir(d);
  if (removed > 0) {
    log("removed " + std::to_string(removed) + " unfinished temporary file" + (removed == 1 ? "" : "s") +
        " of an interrupted write in " + folder);
  }
}

// write may take fewer bytes than asked: if 60 of 100 go out, the loop goes on with the other 40.
// A size of 0 succeeds without a system call.
bool writeAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Shared by readText, readBytes and copy; an empty file gives an empty string, which differs from
// nullopt.
std::optional<std::string> readWhole(std::string_view name, Dir dir) {
  auto path = pathFor(name, dir);
  if (!path) return std::nullopt;
  int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;  // a missing file is an ordinary answer, not logged
  struct stat st {};
  // The check uses the open descriptor, so it is about the very file that is read, even if the
  // name is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  // The size is just a hint for the allocation. The loop reads until the end of the file, so one
  // that grows or shrinks is still read to its end.
  out.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      log("cannot read " + std::string(name) + ": " + errnoText());
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

// pathFor has created the folder by the time PendingFile needs it. On an early return the
// destructor of `pending` removes the temporary file.
bool writeWholeBytes(std::string_view name, const void* data, std::size_t size, Dir dir) {
  if (dir == Dir::Resource) {
    log("the resource folder is read-only: " + std::string(name));
    return false;
  }
  auto path = pathFor(name, dir);
  if (!path) return false;
  auto pending = PendingFile::create(*path);
  if (!pending) return false;
  if (!pending->write(data, size)) return false;
  return pending->commit();
}

}  // namespace

// ".." is refused anywhere in the name, so "a..b" fails too. A NUL is refused because the system
// calls would end the path there and reach a different file.
bool isBareName(std::string_view name) {
  if (name.empty() || name == ".") return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '\0') return false;
  }
  return true;
}

// Unlike a bare name it may hold slashes inside, but not at the front: "res/a.png" passes,
// "/res/a.png" does not.
bool isResourcePath(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    if (c == '\\' || c == '\0') return false;
  }
  return true;
}

// Checks the name before dirPath runs, so a refused name creates no folder. The file itself need
// not exist.
std::optional<std::string> pathFor(std::string_view name, Dir dir) {
  bool ok = dir == Dir::Resource ? isResourcePath(name) : isBareName(name);
  if (!ok) {
    log(std::string("name not allowed in ") + dirName(dir) + ": \"" + std::string(name) + "\"");
    return std::nullopt;
  }
  std::string base = dirPath(dir);
  return base + "/" + std::string(name);
}

// An empty string brings the default back at the next use. Clearing gSwept makes dirPath sweep the
// folders again, even when the root is the same as before.
void setDataRoot(const std::string& dir) {
  std::lock_guard lock(gMu);
  gDataRoot = stripTrailingSlash(dir);
  gSwept.clear();
}

void setResourceRoot(const std::string& dir) {
  std::lock_guard lock(gMu);
  gResourceRoot = stripTrailingSlash(dir);
}

std::string dataRoot() {
  std::lock_guard lock(gMu);
  return dataRootLocked();
}

std::string resourceRoot() {
  std::lock_guard lock(gMu);
  return resourceRootLocked();
}

std::string dirPath(Dir dir) {
  std::string path;
  bool sweep = false;
  {
    std::lock_guard lock(gMu);
    path = dirPathLocked(dir);
    // insert reports true just for the first caller with this path, so a folder is swept once per
    // data root even when several threads ask.
    if (dir != Dir::Resource) sweep = gSwept.insert(path).second;
  }
  // A failure here is logged and the path still returned; the caller learns of it when its own
  // open fails.
  if (dir != Dir::Resource && !isDir(path) && !makeDirs(path)) {
    log("cannot create folder " + path + ": " + errnoText());
  }
  if (sweep) sweepLeftovers(path);
  return path;
}

// The first usable argument wins, then the environment in the documented order, and at last a
// folder relative to the working directory. argv may be null, as in dataRootLocked.
std::string chooseDataRoot(int argc, const char* const* argv) {
  for (int i = 1; argv && i < argc; ++i) {
    std::string_view a = argv[i] ? argv[i] : "";
    // A "--data-dir" at the end of the line, or with an empty value, is passed over and the search
    // goes on.
    if (a == "--data-dir" && i + 1 < argc && argv[i + 1] && *argv[i + 1]) {
      return stripTrailingSlash(argv[i + 1]);
    }
    constexpr std::string_view prefix = "--data-dir=";
    if (a.substr(0, prefix.size()) == prefix && a.size() > prefix.size()) {
      return stripTrailingSlash(std::string(a.substr(prefix.size())));
    }
  }
  if (const char* env = std::getenv("PELORVANSK_DATA_DIR"); env && *env) {
    return stripTrailingSlash(env);
  }
  // XDG: a relative XDG_DATA_HOME is invalid and ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    return stripTrailingSlash(xdg) + "/pelorvansk";
  }
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    return stripTrailingSlash(home) + "/.local/share/pelorvansk";
  }
  return "pelorvansk-data";
}

// The root must be set before the dirPath calls, which create and sweep the three folders below
// it.
std::string initDataRoot(int argc, const char* const* argv) {
  std::string root = chooseDataRoot(argc, argv);
  setDataRoot(root);
  dirPath(Dir::Documents);
  dirPath(Dir::Caches);
  dirPath(Dir::Temporary);
  return root;
}

// Works on the root it is given and leaves the current one, and the sweep record, untouched.
std::optional<std::string> checkDataRoot(const std::string& root) {
  for (const auto& [dir, folder] : kDataFolders) {
    const std::string path = root + "/" + folder;
    if (!isDir(path) && !makeDirs(path)) return "cannot create " + path + ": " + errnoText();
    std::string probe = path + "/.write-check-XXXXXX";
    // mkostemp replaces the X's in `probe` itself, so the unlink below has the real name.
    int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    // Writing and closing tells whether the folder takes files; the probe is not synced (it
    // is removed at once and a sync would cost a flush of the disk at every start).
    bool wrote = fd >= 0 && writeAll(fd, "ok", 2);
    // Taken before close and unlink, either of which may change errno.
    std::string why = errnoText();
    if (fd >= 0) {
      // Some file systems report a failed write only at close, so that counts as a failure too.
      if (::close(fd) != 0 && wrote) {
        wrote = false;
        why = errnoText();
      }
      ::unlink(probe.c_str());
    }
    if (!wrote) return "cannot write in " + path + ": " + why;
  }
  return std::nullopt;
}

// Opens the file rather than just looking it up, so one without read permission counts as absent.
bool exists(std::string_view name, Dir dir) {
  auto path = pathFor(name, dir);
  if (!path) return false;
  int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  return regular;
}

std::optional<std::string> readText(std::string_view name, Dir dir) { return readWhole(name, dir); }

std::optional<std::vector<std::uint8_t>> readBytes(std::string_view name, Dir dir) {
  auto text = readWhole(name, dir);
  if (!text) return std::nullopt;
  return std::vector<std::uint8_t>(text->begin(), text->end());
}

// Asks for the size by path without opening the file, so read permission on it is not needed.
std::optional<std::uint64_t> sizeOf(std::string_view name, Dir dir) {
  auto path = pathFor(name, dir);
  if (!path) return std::nullopt;
  struct stat st {};
  if (::stat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

bool writeWhole(std::string_view name, std::string_view data, Dir dir) {
  return writeWholeBytes(name, data.data(), data.size(), dir);
}

bool writeWhole(std::string_view name, const std::vector<std::uint8_t>& data, Dir dir) {
  return writeWholeBytes(name, data.data(), data.size(), dir);
}

bool remove(std::string_view name, Dir dir) {
  if (dir == Dir::Resource) {
    log("the resource folder is read-only: " + std::string(name));
    return false;
  }
  auto path = pathFor(name, dir);
  if (!path) return false;
  if (::unlink(path->c_str()) != 0) {
    // A file that is already gone gives false but no console line.
    if (errno != ENOENT) log("cannot remove " + std::string(name) + ": " + errnoText());
    return false;
  }
  return true;
}

// Both names are checked, and both lie in the same folder, so the move stays within one directory.
bool rename(std::string_view from, std::string_view to, Dir dir) {
  if (dir == Dir::Resource) {
    log("the resource folder is read-only: " + std::string(from));
    return false;
  }
  auto src = pathFor(from, dir);
  auto dst = pathFor(to, dir);
  if (!src || !dst) return false;
  if (::rename(src->c_str(), dst->c_str()) != 0) {
    log("cannot rename " + std::string(from) + ": " + errnoText());
    return false;
  }
  return true;
}

// The names tried for "save" are "save.unreadable", "save.unreadable2" and so on up to
// "save.unreadable999".
std::optional<std::string> keepAside(std::string_view name, Dir dir) {
  for (int n = 1; n < 1000; ++n) {
    std::string aside = std::string(name) + ".unreadable" + (n == 1 ? "" : std::to_string(n));
    auto path = pathFor(aside, dir);
    struct stat st {};
    // rename would replace an existing file, so a taken name is skipped. lstat makes a dangling
    // link count as taken as well.
    if (!path || ::lstat(path->c_str(), &st) == 0) continue;
    // Moved, not copied: the file may be huge, and its owner's next write makes a new one.
    if (!rename(name, aside, dir)) return std::nullopt;
    return aside;
  }
  log("no free name to keep " + std::string(name) + " aside");
  return std::nullopt;
}

// A missing entry gives false, so false does not mean that a regular file is there.
bool isNotAFile(std::string_view name, Dir dir) {
  auto path = pathFor(name, dir);
  if (!path) return false;
  struct stat st {};
  return ::stat(path->c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

// Works because commit() renames a new file over `name` instead of writing into the old one: the
// second link keeps the old content. A write in place would change both names.
bool keepGeneration(std::string_view name, std::string_view as, Dir dir) {
  if (dir == Dir::Resource) return false;
  auto src = pathFor(name, dir);
  auto dst = pathFor(as, dir);
  if (!src || !dst) return false;
  struct stat st {};
  if (::stat(src->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // link fails when the new name exists, so the previous generation has to go first.
  if (::unlink(dst->c_str()) != 0 && errno != ENOENT) {
    log("cannot replace " + std::string(as) + ": " + errnoText());
    return false;
  }
  if (::link(src->c_str(), dst->c_str()) != 0) {
    log("cannot keep " + std::string(name) + " as " + std::string(as) + ": " + errnoText());
    return false;
  }
  return true;
}

// Holds the whole source in memory. A destination in the resource tree is refused by writeWhole.
bool copy(std::string_view from, Dir fromDir, std::string_view to, Dir toDir) {
  auto data = readWhole(from, fromDir);
  if (!data) {
    log("cannot copy " + std::string(from) + ": source not readable");
    return false;
  }
  return writeWhole(to, *data, toDir);
}

// --- PendingFile --------------------------------------------------------------------------

std::optional<PendingFile> PendingFile::create(const std::string& targetPath) {
  // The temporary file has to be in the target's own folder, since a rename replaces a file
  // atomically only within one file system.
  std::size_t slash = targetPath.rfind('/');
  std::string folder = slash == std::string::npos ? "." : targetPath.substr(0, slash);
  std::string base = slash == std::string::npos ? targetPath : targetPath.substr(slash + 1);
  // isLeftover recognises this form: "save.json" gives ".save.json.part-" and six random
  // characters. Change both together.
  std::string templ = folder + "/." + base + ".part-XXXXXX";
  // mkostemp writes the final name into its argument, hence the writable copy with its NUL.
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  int fd = ::mkostemp(buf.data(), O_CLOEXEC);
  if (fd < 0) {
    log("cannot create a temporary file for " + base + ": " + errnoText());
    return std::nullopt;
  }
  ::fchmod(fd, 0644);
  PendingFile f;
  f.fd_ = fd;
  f.temp_ = buf.data();
  f.target_ = targetPath;
  return f;
}

// The source must give up both descriptor and name; otherwise its destructor would close the file
// and delete it under the new owner.
PendingFile::PendingFile(PendingFile&& o) noexcept
    : fd_(o.fd_), temp_(std::move(o.temp_)), target_(std::move(o.target_)), written_(o.written_) {
  o.fd_ = -1;
  o.temp_.clear();
}

// Drops the unfinished file this object held before taking over the other one.
PendingFile& PendingFile::operator=(PendingFile&& o) noexcept {
  if (this != &o) {
    abandon();
    fd_ = o.fd_;
    temp_ = std::move(o.temp_);
    target_ = std::move(o.target_);
    written_ = o.written_;
    o.fd_ = -1;
    o.temp_.clear();
  }
  return *this;
}

PendingFile::~PendingFile() { abandon(); }

// A failed write abandons the file, so later calls of write and commit return false without
// touching the disk.
bool PendingFile::write(const void* data, std::size_t size) {
  if (fd_ < 0) return false;
  if (!writeAll(fd_, data, size)) {
    // Logged before abandon(), whose close and unlink may overwrite errno.
    log("cannot write " + target_.substr(target_.rfind('/') + 1) + ": " + errnoText());
    abandon();
    return false;
  }
  written_ += size;
  return true;
}

// The order matters: the data is synced before the rename, so that after a power loss the target
// name does not lead to a half-written file. Whatever the result, the object cannot be used for
// writing afterwards.
bool PendingFile::commit() {
  if (fd_ < 0) return false;
  std::string name = target_.substr(target_.rfind('/') + 1);
  if (::fsync(fd_) != 0) {
    log("cannot sync " + name + ": " + errnoText());
    abandon();
    return false;
  }
  ::close(fd_);
  fd_ = -1;
  // Copied so that it runs without the lock; a hook that calls pathFor or setCrashBeforeRename
  // would deadlock otherwise.
  std::function<bool(const std::string&)> hook;
  {
    std::lock_guard lock(gMu);
    hook = gCrashHook;
  }
  if (hook && hook(target_)) {
    temp_.clear();  // a crash leaves the temporary file where it is
    return false;
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    log("cannot replace " + name + ": " + errnoText());
    abandon();
    return false;
  }
  // The temporary name no longer exists. Clearing it keeps the destructor from unlinking it.
  temp_.clear();
  std::size_t slash = target_.rfind('/');
  std::string folder = slash == std::string::npos ? "." : target_.substr(0, slash);
  // Syncing the folder makes the rename itself durable. The target is already in place, so a
  // failure here does not change the result.
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

// Can be called repeatedly, and after commit(): the closed descriptor and the empty name make it
// do nothing.
void PendingFile::abandon() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

namespace testing {
void setCrashBeforeRename(std::function<bool(const std::string&)> hook) {
  std::lock_guard lock(gMu);
  gCrashHook = std::move(hook);
}
}  // namespace testing

}  // namespace platform::files
