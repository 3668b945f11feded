/*
 * Checks for files and copies them whole through the platform file services, reporting copy
 * failures as result codes. Each name is resolved with pathFor before it is used, and the source
 * is read fully into memory before the destination is written.
 */
#include "foundation/helpers/comm_utils_files.hpp"

#include <string>

#include "platform/core/console.hpp"

namespace comm::utils {

bool fileExists(std::string_view name, platform::files::Dir dir) {
  const bool found = platform::files::pathFor(name, dir) && platform::files::exists(name, dir);
  platform::console::print((found ? "File found: " : "File does not exist: ") + std::string(name));
  return found;
}

CopyResult copyFile(std::string_view sourceName, platform::files::Dir sourceDir, std::string_view destinationName,
                    platform::files::Dir destinationDir, bool overwrite) {
  namespace files = platform::files;
  // Tested before the source, so an existing destination is reported even when the source is
  // missing too.
  if (!overwrite && files::pathFor(destinationName, destinationDir) && files::exists(destinationName, destinationDir))
    return CopyResult::DESTINATION_EXISTS;
  if (!files::pathFor(sourceName, sourceDir) || !files::exists(sourceName, sourceDir))
    return CopyResult::SOURCE_NOT_FOUND;
  auto bytes = files::readBytes(sourceName, sourceDir);
  // The file exists but gave no bytes object; an empty file is not an error.
  if (!bytes) return CopyResult::READ_ERROR;
  // writeWhole goes through a temporary file and a rename: a failed write leaves the old
  // destination as it was.
  if (!files::pathFor(destinationName, destinationDir) || !files::writeWhole(destinationName, *bytes, destinationDir))
    return CopyResult::WRITE_ERROR;
  return CopyResult::SUCCESS;
}

CopyResult copyFile(std::string_view sourceName, std::string_view destinationName,
                    platform::files::Dir destinationDir, bool overwrite) {
  // The Dir in second place selects the overload above.
  return copyFile(sourceName, platform::files::Dir::Resource, destinationName, destinationDir, overwrite);
}

}  // namespace comm::utils
