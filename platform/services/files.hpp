#pragma once
// The file layer: the resource tree (read-only game assets) and the documents, caches and
// temporary folders under one data root. Names from outside are checked before they touch a
// path: bare names only in documents/caches/temporary, relative paths without ".." in the
// resource tree. Failures print one "files: ..." console line and answer false/nullopt.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::files {

enum class Dir { Resource, Documents, Caches, Temporary };

// Absolute path of `name` in `dir`, or nullopt when the name is not allowed there
// (bare names only in documents/caches/temporary; relative paths without ".." in resource).
std::optional<std::string> pathFor(std::string_view name, Dir dir = Dir::Resource);
void setDataRoot(const std::string& dir);      // documents = root/documents, caches = root/caches, tmp = root/tmp
void setResourceRoot(const std::string& dir);  // where x/, res/, res2/ live (the build tree's assets/ by default)

// The name checks pathFor applies.
bool isBareName(std::string_view name);
bool isResourcePath(std::string_view name);

std::string dataRoot();
std::string resourceRoot();
// The folder itself; the writable ones are created on first use. The first use of a writable
// folder after the data root was set also removes the leftovers of atomic writes that a
// crash or a kill interrupted (".<name>.part-XXXXXX"), with one console line.
std::string dirPath(Dir dir);

// The data root from `--data-dir DIR` (or `--data-dir=DIR`), else the environment variable
// PELORVANSK_DATA_DIR, else $XDG_DATA_HOME/pelorvansk, else $HOME/.local/share/pelorvansk.
// Only chooses; initDataRoot also sets it and creates the folders. Returns the root.
// Setting the data root counts as a new start for the sweep of leftovers below.
std::string chooseDataRoot(int argc, const char* const* argv);
std::string initDataRoot(int argc, const char* const* argv);
// Makes the folders under `root` and writes a trial file in each. The reason, in a few words
// with the system's error, when one cannot be made or written; nullopt when all is well.
std::optional<std::string> checkDataRoot(const std::string& root);

// True when the file opens for reading (folders do not count).
bool exists(std::string_view name, Dir dir = Dir::Resource);
std::optional<std::string> readText(std::string_view name, Dir dir = Dir::Resource);
std::optional<std::vector<std::uint8_t>> readBytes(std::string_view name, Dir dir = Dir::Resource);
// The size in bytes of a regular file; nullopt when there is none.
std::optional<std::uint64_t> sizeOf(std::string_view name, Dir dir = Dir::Resource);

// Atomic whole-file write: a temporary file in the same folder, fsync, rename over the
// target, fsync of the folder. Afterwards the file holds either the old or the new content
// in full. The resource tree is read-only.
bool writeWhole(std::string_view name, std::string_view data, Dir dir = Dir::Documents);
bool writeWhole(std::string_view name, const std::vector<std::uint8_t>& data,
                Dir dir = Dir::Documents);
// False when the file was not there or could not be removed.
bool remove(std::string_view name, Dir dir = Dir::Documents);
// Renames a file within a writable folder, replacing the destination.
bool rename(std::string_view from, std::string_view to, Dir dir = Dir::Documents);
// Moves an unreadable file out of the way, to "<name>.unreadable" or the first free one of
// "<name>.unreadable2", "<name>.unreadable3", ... in the same folder; the name it got, or
// nullopt when it could not be moved.
std::optional<std::string> keepAside(std::string_view name, Dir dir = Dir::Documents);
// True when something other than a regular file (a folder, a device) stands under the name.
bool isNotAFile(std::string_view name, Dir dir = Dir::Documents);
// Keeps the file's current content under a second name as well (a hard link, replacing
// whatever had that name), so that the next atomic write of the file leaves its previous
// generation there. False, with a console line, when the file is there but cannot be kept;
// false and quiet when there is no file.
bool keepGeneration(std::string_view name, std::string_view as, Dir dir = Dir::Documents);
// Reads the source whole and writes the destination atomically (replacing it).
bool copy(std::string_view from, Dir fromDir, std::string_view to, Dir toDir);

// A file written piecewise next to its target and moved into place by commit() (the HTTP
// download uses it). Destroying it without commit removes the temporary file.
class PendingFile {
 public:
  // `targetPath` is an absolute path from pathFor.
  static std::optional<PendingFile> create(const std::string& targetPath);
  PendingFile(PendingFile&& other) noexcept;
  PendingFile& operator=(PendingFile&& other) noexcept;
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  ~PendingFile();

  bool write(const void* data, std::size_t size);
  bool commit();   // fsync, rename over the target, fsync the folder
  void abandon();  // removes the temporary file
  const std::string& tempPath() const { return temp_; }
  const std::string& targetPath() const { return target_; }
  std::uint64_t bytesWritten() const { return written_; }

 private:
  PendingFile() = default;
  int fd_ = -1;
  std::string temp_;
  std::string target_;
  std::uint64_t written_ = 0;
};

namespace testing {
// Runs after the temporary file is written and synced, just before the rename; returning
// true simulates a crash there: the write stops and fails, the target is untouched and the
// temporary file stays behind as a crash would leave it. Returning false lets the write go
// on, so the hook also counts the writes (each one also syncs the file and its folder).
// nullptr clears the hook.
void setCrashBeforeRename(std::function<bool(const std::string& targetPath)> hook);
}  // namespace testing

}  // namespace platform::files
