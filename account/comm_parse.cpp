/*
 * Reads the backend's addresses and credentials from the configuration and keeps them in one
 * process-wide Client, created on first use. init() fills it, and the getters only read it, so
 * before init() they answer false and empty settings. Whether the backend counts as configured
 * depends on the server address alone.
 */
#include "account/comm_parse.hpp"

#include "foundation/config/app_configuration.hpp"
#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"

namespace comm_parse {
namespace {

struct Client {
  bool initialized = false;
  bool configured = false;
  Settings settings;
};

Client& client() {
  static Client c;
  return c;
}

}  // namespace

void init() {
  Client& c = client();
  if (c.initialized) return;
  c.initialized = true;
  c.settings.serverUrl = app_configuration::text(app_configuration::graphicsPoint);
  c.settings.renderToken = app_configuration::text(app_configuration::renderToken);
  c.settings.shaderCacheKey = app_configuration::text(app_configuration::shaderCacheKey);
  c.settings.filesUrl = app_configuration::text(app_configuration::filesDir);
  // An empty renderToken is only reported below; configured stays true.
  c.configured = !c.settings.serverUrl.empty();
  if (!c.configured) {
    platform::console::print("comm_parse: no backend address is configured (graphicsPoint); the backend stays off");
  } else if (c.settings.renderToken.empty()) {
    // Names only: the credentials themselves are never printed.
    platform::console::print("comm_parse: a backend credential (renderToken, the application id) is not configured");
  }
}

bool isInitialized() { return client().initialized; }
bool isConfigured() { return client().configured; }
const Settings& settings() { return client().settings; }

// Assigning a fresh Client also clears initialized, so the next init() reads the configuration
// again.
void resetForTests() { client() = Client{}; }
PV_TEST_RESET(resetForTests)

}  // namespace comm_parse
