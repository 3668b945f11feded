#pragma once
// Deployment values: the addresses, identifiers and credentials each installation sets for
// its own servers and accounts (backend address and credentials, short-link service key,
// object-store folders, store pages, leaderboard and achievement ids, request-guard
// constants). They are never written into the source: they come from a deployment file kept
// out of the repository.
//
// The file: the path in the environment variable PELORVANSK_DEPLOYMENT, else
// "deployment.json" in the data root (platform::files::dataRoot()). It is one JSON object
// whose members are the deployment values by name; an "ios" or "android" member holds an
// object of values that take precedence on that platform (Apple platforms use "ios", all
// others "android"). assets/deployment.example.json shows every name with fake values.
//
// Without a file every deployment value reads as nothing. A broken file prints one line
// (never its content) and reads as no file.
#include <string>
#include <string_view>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace config_deployment {

// The value under that name for this device, or null. The file is read on first use.
platform::Json value(std::string_view name);

// The path the file is read from (the setting above).
std::string filePath();

// Reads the file again on the next value().
void reload();

// Tests: use these values instead of any file (an object as the file would hold).
void setForTests(platform::Json values);

}  // namespace config_deployment
