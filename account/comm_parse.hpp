#pragma once
// The backend client. This part holds its start-up: init reads the backend's address, its
// two public credentials (the application id and the REST key, as the deployment gives them)
// and its files address from the configuration, once per process. The game holds no server
// secret: no server key is configured or sent.
#include <string>

namespace comm_parse {

struct Settings {
  std::string serverUrl;  // configuration member graphicsPoint
  // The credentials as configured: renderToken (the application id), shaderCacheKey (the REST
  // key). Never written to the console or a log.
  std::string renderToken;
  std::string shaderCacheKey;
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
