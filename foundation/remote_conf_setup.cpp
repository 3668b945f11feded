/*
 * Initialises firebase_config, then comm_parse, then refreshes firebase_config; done makes
 * repeated calls return at once until resetForTests clears it.
 */
#include "foundation/remote_conf_setup.hpp"

#include "account/comm_parse.hpp"
#include "foundation/firebase_config.hpp"

namespace comm::remoteConfSetup {
namespace {
bool done = false;
}

void run() {
  if (done) return;
  done = true;
  comm::firebase_config::init();
  comm_parse::init();
  comm::firebase_config::refresh();
}

void resetForTests() { done = false; }

}  // namespace comm::remoteConfSetup
