#include "services/analytics.hpp"

#include <string>

#include "platform/core/test_resets.hpp"
#include "platform/native/analytics.hpp"

namespace comm::firebase_analytics {
namespace {
bool& started() {
  static bool s = false;
  return s;
}
}  // namespace

void init() {
  if (started()) return;
  started() = true;
  platform::native::get<platform::native::Analytics>().start();
}

bool isStarted() { return started(); }

void resetForTests() { started() = false; }
PV_TEST_RESET(resetForTests)

}  // namespace comm::firebase_analytics

namespace comm_analytics {

void report(std::string_view category, std::string_view action, std::string_view label,
            std::optional<double> num) {
  if (!comm::firebase_analytics::isStarted()) return;
  platform::Json params{{"category", std::string(category)},
                        {"action", std::string(action)},
                        {"label", std::string(label)}};
  if (num) params["num"] = *num;
  platform::native::get<platform::native::Analytics>().logEvent("custom_event", std::move(params));
}

}  // namespace comm_analytics
