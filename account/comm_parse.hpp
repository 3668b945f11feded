#pragma once
// The backend client. This part holds its start-up: init reads the backend's address, its
// three credentials (in the scrambled text form of the deployment) and its files address
// from the configuration, once per process.
#include <string>

namespace comm_parse {

struct Settings {
  std::string serverUrl;  // configuration member graphicsPoint
  // The credentials as configured (scrambled form); renderToken, shaderCacheKey,
  // gpuValidationKey. Never written to the console or a log.
  std::string renderToken;
  std::string shaderCacheKey;
  std::string gpuValidationKey;
  std::string filesUrl;  // configuration member filesDir
};

// Once per process: initialises the client from the configuration; a second call does
// nothing. Without a backend address the client stays off (one console line).
void init();

bool isInitialized();
// True after init found a backend address.
bool isConfigured();
// What init read (empty before init).
const Settings& settings();

// Tests only: back to the state before init.
void resetForTests();

}  // namespace comm_parse
