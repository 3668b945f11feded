#pragma once
// Online levels: map levels after the last catalogue level whose records come from the
// content servers. A level's record is fetched from onlineLink + online id (the map level
// number plus onlineIdOffset), with onlineLink2 as fallback after a failed first try; the
// body is a puzzle record as JSON inside the scrambled Base64 text (base64::decodeEncrypt).
// Its picture comes from onlineImgBaseLink + img and is kept in the documents directory as
// "on_im" + online id. The last level handed out is kept in a one-slot cache (memory, and
// the document store "online" with the body as received and its online id) that survives
// restarts.
//
// Downloads are outside input: a body is used only when it decodes to a record that makes a
// puzzle object and whose img is a plain file name; the picture name is URL-encoded into the
// address, and the local file name is always the fixed one. A picture is downloaded to a
// temporary file and moved into place only once it has loaded as an image. The download
// core is the shared contentFetcher.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/event_bus.hpp"  // platform::Json
#include "puzzle/online/content_fetcher.hpp"

namespace onlineLevels {

using platform::Json;

// Called once: {puzzleData: record} on success, {isError: true, message: text} on failure.
// The record carries dailyId (the online id) and, when it has a picture, img = the local
// picture file name.
using Callback = std::function<void(const Json& result)>;

// Obtains the record of an online map level. A cache hit calls back before this returns;
// otherwise the call comes from a network completion or a timer. One request at a time.
void getPuzzleData(std::int64_t levelNumber, Callback callback);

// Forgets the cached level: the memory slot and the store's dailyId and puzzle.
void puzzleFlush();

// The local picture file name of an online id: "on_im" + id.
std::string IMG_FILE_NAME(std::int64_t onlineId);

// Messages for the player.
inline constexpr const char* kConnectionMessage = "لفتح المراحل الجديدة تأكد من إتصالك بالنت وحاول مرة أخرى!";
inline constexpr const char* kPictureMessage = "تحقق من اتصالك بالانترنت وحاول لاحقاً";

// Milliseconds a request may take before it counts as having no response.
inline constexpr int kRequestTimeoutMs = contentFetcher::kRequestTimeoutMs;

// The apology shown when onlineFixPuzz names the cached level (see contentFetcher::Apology).
using Apology = contentFetcher::Apology;
// The board installs the bubble maker here; without one the apology is a console line.
void setApologyPresenter(std::function<void(const Apology&)> presenter);

namespace testing {
// Drops the memory slot, any request in flight and its timers (as at a new start), and
// restores the time-out.
void reset();
// A shorter time-out, so that a hanging peer is given up within a few frames.
void setRequestTimeoutMs(int ms);
}  // namespace testing

}  // namespace onlineLevels
