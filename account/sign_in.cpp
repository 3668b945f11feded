#include "account/sign_in.hpp"

#include <string>

#include "foundation/config/app_configuration.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "foundation/config/config_deployment.hpp"
#include "platform/native/auth.hpp"
#include "platform/native/sign_in.hpp"

namespace social::SignIn {

using platform::Json;

namespace {
struct State {
  bool initialised = false;
  bool silentOk = false;
  int attempts = 0;
  unsigned generation = 0;
};
State& state() {
  static State s;
  return s;
}

std::string deploymentText(const char* name) {
  const Json v = config_deployment::value(name);
  return v.is_string() ? v.get<std::string>() : std::string();
}

void trySilent(unsigned generation) {
  State& s = state();
  if (generation != s.generation) return;
  ++s.attempts;
  platform::native::get<platform::native::GoogleSignIn>().silentSignIn(
      [generation](const platform::native::GoogleAnswer& r) {
        State& st = state();
        if (generation != st.generation) return;
        if (!r.isError) {
          st.silentOk = true;
          platform::console::print("social.SignIn: silent sign-in answered with an account");
          return;
        }
        if (st.attempts >= static_cast<int>(app_configuration::number(app_configuration::maxSilentAttempts))) {
          platform::console::print("social.SignIn: no silent sign-in");
          return;
        }
        if (auto* rt = platform::Runtime::currentOrNull()) {
          rt->after(static_cast<platform::Ms>(app_configuration::number(app_configuration::googleSilentSignDelayMs)),
                    [generation] { trySilent(generation); });
        }
      });
}
}  // namespace

void init() {
  State& s = state();
  if (s.initialised) return;
  s.initialised = true;
  platform::native::get<platform::native::GoogleSignIn>().init(
      {deploymentText("googleIosClientId"), deploymentText("googleAndroidClientId")},
      [](const platform::native::GoogleAnswer& e) { platform::console::print("social.SignIn: Google " + e.name); });
  platform::native::get<platform::native::Auth>().init();
  trySilent(s.generation);
}

bool isInitialised() { return state().initialised; }
bool silentSignInSucceeded() { return state().silentOk; }

void resetForTests() {
  const unsigned g = state().generation + 1;
  state() = State{};
  state().generation = g;
}
PV_TEST_RESET(resetForTests)

}  // namespace social::SignIn
