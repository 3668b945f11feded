#include "support/runtime_fixture.hpp"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "platform/services/files.hpp"

namespace testing_support {

std::string useFreshDataRoot(const std::string& tag) {
  std::string templ = (std::filesystem::temp_directory_path() / (tag + "-XXXXXX")).string();
  std::string root = ::mkdtemp(templ.data());
  platform::files::setDataRoot(root);
  return root;
}

void removeDataRoot(const std::string& root) {
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

}  // namespace testing_support
