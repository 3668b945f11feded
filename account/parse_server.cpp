#include "account/parse_server.hpp"

namespace ParseServer {

void setUserData(const std::string& userId, const platform::Json& data, ParseMod::Reply cb) {
  ParseMod::updateObjectWithUserId(kUserClass, userId, data, std::move(cb));
}

}  // namespace ParseServer
