#pragma once
// File services of comm::utils: whether a file is there, and a whole-file copy.
#include <string_view>

#include "platform/services/files.hpp"

namespace comm::utils {

// True when the file opens for reading; a console line either way.
bool fileExists(std::string_view name, platform::files::Dir dir);

enum class CopyResult { SOURCE_NOT_FOUND = 0, DESTINATION_EXISTS = 1, SUCCESS = 2, READ_ERROR = 3, WRITE_ERROR = 4 };

// Copies the whole source onto the destination. Without `overwrite` an existing destination
// is left alone. The destination is written to a temporary file and renamed into place, so it
// holds either its old content or the whole copy; an empty source copies as an empty file.
// The source is never changed.
CopyResult copyFile(std::string_view sourceName, platform::files::Dir sourceDir, std::string_view destinationName,
                    platform::files::Dir destinationDir, bool overwrite = false);
// A source in the app's resource directory.
CopyResult copyFile(std::string_view sourceName, std::string_view destinationName,
                    platform::files::Dir destinationDir, bool overwrite = false);

}  // namespace comm::utils
