#include "account/parse_server.hpp"

namespace ParseServer {

using platform::Json;

Json DELETE() { return Json{{"__op", "Delete"}}; }

bool IS_DELETE(const Json& value) { return value.is_object() && value.value("__op", Json()) == "Delete"; }

void setUserData(const std::string& userId, const Json& data, ParseMod::Reply cb) {
  ParseMod::updateObjectWithUserId(kUserClass, userId, data, std::move(cb));
}

void getUserData(const std::string& userId, const std::vector<std::string>& keys, ParseMod::Reply cb) {
  ParseMod::getObjectWithUserId(kUserClass, userId, keys, std::move(cb));
}

void saveEmail(const std::string& userId, const Json& record, ParseMod::Reply cb) {
  ParseMod::updateObjectWithUserId(kIdsClass, userId, record, std::move(cb));
}

}  // namespace ParseServer
