/*
 * Moves JSON values between memory and files in the documents directory, and supplies the clock
 * used to stamp stored times. Failures come back as an empty optional or as false, so callers have
 * to test the result.
 */
#include "foundation/stores/io_utils.hpp"

#include <chrono>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/services/files.hpp"
#include "platform/services/json.hpp"

namespace ioUtils {

using platform::files::Dir;

std::optional<std::string> readFile(std::string_view name) {
  if (!platform::files::exists(name, Dir::Documents)) return std::nullopt;
  return platform::files::readText(name, Dir::Documents);
}

bool writeObjToFile(const Json& value, std::string_view name) {
  if (platform::files::writeWhole(name, platform::json::encode(value), Dir::Documents)) {
    return true;
  }
  platform::console::print("ioUtils: could not write \"" + std::string(name) +
                           "\"; the file keeps its old content");
  return false;
}

std::optional<Json> readObjFromFile(std::string_view name) {
  auto text = readFile(name);
  // A missing file ends here, so the parser is only given text that was read.
  if (!text) return std::nullopt;
  return platform::json::parse(*text);
}

std::int64_t deviceClockSeconds() {
  // Both branches count seconds since 1970, so times stamped with and without a runtime can be
  // compared.
  if (auto* rt = platform::Runtime::currentOrNull()) return rt->clock().wallUnixSeconds();
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace ioUtils
