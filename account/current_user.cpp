#include "account/current_user.hpp"

#include "platform/core/test_resets.hpp"

namespace CurrentUserData {
namespace {
std::optional<std::string>& current() {
  static std::optional<std::string> id;
  return id;
}
}  // namespace

std::string getId() {
  const auto& id = current();
  return id && !id->empty() ? *id : kLocalId;
}

bool isValid() { return getId() != kLocalId; }

void setUser(std::optional<std::string> id) { current() = std::move(id); }
PV_TEST_RESET([] { setUser(std::nullopt); })

}  // namespace CurrentUserData
