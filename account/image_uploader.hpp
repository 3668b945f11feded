#pragma once
// The upload policy of the game's pictures: per image type its folder, its size limit, its
// transport and its naming rule, and the download address of a player's profile photo.
//
// The limits (uploadSizeLimit) and transports (uploadStrategy) are lists by type index, read
// once at first use for the run. A missing limit is 614,400 bytes; a missing or unknown
// transport is "backend", the backend's signed upload (the only one a shipped build can use:
// the other names need a store key or an upload token, which only tests give).
#include <optional>
#include <string>

#include "account/file_uploader.hpp"
#include "platform/services/files.hpp"

namespace ImageUploader {

namespace IMAGE_TYPES {
inline constexpr const char* PROFILE = "profile";
inline constexpr const char* DEFEAT_FRIEND = "defeatFriend";
inline constexpr const char* REVEAL_SECRET = "revealSecret";
inline constexpr const char* ISLAND_COMPLETE = "islandComplete";
}  // namespace IMAGE_TYPES

// Uploads a local file under an image type; target is an optional object name (only its
// last segment counts, cleaned of separators and control characters). True when the
// transport was started; a refusal (unknown type, a file that does not open or is over the
// type's limit) calls callback(false) before returning false, and sends nothing.
bool upload(const std::string& type, const std::string& file, platform::files::Dir baseDir,
            FileUploader::Callback callback, const std::string& target = "");
bool uploadProfileImage(const std::string& file, platform::files::Dir baseDir, FileUploader::Callback callback);
bool uploadDefeatFriend(const std::string& file, platform::files::Dir baseDir, FileUploader::Callback callback,
                        const std::string& target = "");

// The CDN address of a player's profile photo.
std::string getProfileImageDownloadUrl(const std::string& userId);

// The object key an upload of that type, local file and target gets (nothing for an unknown
// type). The stamp of the "timestamp" rule is the device's local time and a random suffix.
std::optional<std::string> objectKeyFor(const std::string& type, const std::string& localFile,
                                        const std::string& target = "");

// The transport name and size limit in force for a type ("" / 0 for an unknown type).
std::string strategyOf(const std::string& type);
long long sizeLimitOf(const std::string& type);

}  // namespace ImageUploader
