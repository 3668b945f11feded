/*
 * Runs the three configuration steps in order, behind a flag that turns later calls into no-ops.
 */
#include "startup/remote_conf_setup.hpp"

#include "account/comm_parse.hpp"
#include "foundation/config/firebase_config.hpp"
#include "platform/core/test_resets.hpp"

namespace comm::remoteConfSetup {
namespace {
bool done = false;
}

void run() {
  if (done) return;
  // Set before the steps, so a call made from inside one of them returns too.
  done = true;
  comm::firebase_config::init();
  comm_parse::init();
  comm::firebase_config::refresh();
}

void resetForTests() { done = false; }
PV_TEST_RESET(resetForTests)

}  // namespace comm::remoteConfSetup
