#pragma once
// What the current user's record, login merge and uploads share inside the account layer.
#include <memory>
#include <string>

#include "platform/core/event_bus.hpp"  // platform::Json

class comm_datasaver;

namespace CurrentUserData::detail {

// The per-user store of an id ("ud_state" + the id in hexadecimal).
std::shared_ptr<comm_datasaver> userStore(const std::string& id);
std::string storeNameOf(const std::string& id);
// A flag of the current user's store (failedToFetch, failedSaveEmail).
bool flag(const std::string& id, const char* key);
void setFlag(const std::string& id, const char* key, bool value);
// The uploaded record of an id with the acknowledged fields merged in (a delete marker
// removes its field), saved.
void acknowledge(const std::string& id, const platform::Json& fields);
// Sends SignEvent with these fields.
void announce(platform::Json event);
// The device time in whole seconds.
double nowSeconds();
void log(const std::string& line);

inline constexpr const char* kUploaded = "uploadedUserData";
inline constexpr const char* kFailedToFetch = "failedToFetch";
inline constexpr const char* kFailedSaveEmail = "failedSaveEmail";
inline constexpr const char* kUploadedPhoto = "uploadedPhoto";

}  // namespace CurrentUserData::detail
