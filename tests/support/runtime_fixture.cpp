/*
 * Makes and removes the data folders that tests work in and picks the folder for their shots.
 * Folder removal and shot folder creation ignore file system errors.
 */
#include "support/runtime_fixture.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <filesystem>
#include <system_error>

#include "platform/services/files.hpp"

namespace testing_support {

std::string useFreshDataRoot(const std::string& tag) {
  std::string templ = (std::filesystem::temp_directory_path() / (tag + "-XXXXXX")).string();
  // mkdtemp overwrites the X's in place, so templ must be a writable string.
  std::string root = ::mkdtemp(templ.data());
  platform::files::setDataRoot(root);
  return root;
}

void removeDataRoot(const std::string& root) {
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

std::string shotFolder(const std::string& name) {
  // A set PV_SHOT_DIR is returned as it stands: name is not appended and nothing is created.
  if (const char* dir = std::getenv("PV_SHOT_DIR")) return dir;
  const auto folder = std::filesystem::temp_directory_path() / ("pv-shots-" + std::to_string(::getppid())) / name;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return folder.string();
}

}  // namespace testing_support
