#pragma once
// The remote source of the configuration: the platform's remote-configuration service, whose
// texts it turns into values.
#include <string_view>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace comm::firebase_config {

// Initialises the remote-configuration service.
void init();

// Asks the service to fetch, with a cache time of getVal("ParseTTL", 4) hours (in seconds).
// The completion is not waited for and its result is not inspected.
void refresh();

// The value held under the remote key:
//  - no text (nothing held, nothing fetched yet): the default;
//  - a text that decodes as JSON: that value (12 -> 12, true -> true, [..] -> the list,
//    "\"abc\"" -> abc);
//  - a text that is not JSON from its first character (xxx, Arabic text, "Date: ..."):
//    the text itself;
//  - a text that begins like JSON and breaks further on: the default (one console line).
platform::Json getVal(std::string_view key, const platform::Json& dflt = nullptr);

}  // namespace comm::firebase_config
