#pragma once
// One JSON value per file, in the app's documents directory.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace ioUtils {

using platform::Json;

// The file's whole text, or nothing when it cannot be opened.
std::optional<std::string> readFile(std::string_view name);

// Writes the value's JSON text as the file's whole content, atomically: afterwards the file
// holds either its old or its new content in full. False (with a console line) on failure.
bool writeObjToFile(const Json& value, std::string_view name);

// The value decoded from the file's JSON text; nothing when the file is missing or does not
// decode.
std::optional<Json> readObjFromFile(std::string_view name);

// The device clock in whole seconds, the time base of every store that keeps times: the
// runtime's wall clock, or the system clock while no runtime exists.
std::int64_t deviceClockSeconds();

}  // namespace ioUtils
