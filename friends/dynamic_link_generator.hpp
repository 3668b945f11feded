#pragma once
// The player's invite link: a short link on the game's link domain whose path carries the
// inviter's user id ("<prefix>friendrequest?senderId=<id>[&date=<date>]"), with a preview of
// the player (name, photo) and the invite page as fallback. A link made is kept for reuse
// (settings DlgUserPath, the recorder's "dlgLocalSet") for DlgExpTimeSec seconds and copied
// to the backend (PV_DLG), where a path the service reports as taken is looked up.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace DynamicLinkGenerator {

using Callback = std::function<void(const platform::Json& result)>;

// The result: {url} for a kept or found link, else the short-link client's result. No user
// or "local": nothing happens. While another link is being made (10 s at most) the call is
// answered {success = false, busy = true, error = "Another invite link is being generated"}.
void createInviteLink(const std::string& userId, std::optional<std::string> date, Callback callback);

// {senderId (decoded), date (as found), action} of a link address, path or pasted text;
// members are absent when not found.
platform::Json parseUrl(const std::string& url);

// Letters, digits and blanks kept (a blank as "+"), a line feed as CR LF, every other byte
// as %XX; urlDecode undoes it.
std::string urlEncode(const std::string& text);
std::string urlDecode(const std::string& text);

inline constexpr double kLockMs = 10000;

}  // namespace DynamicLinkGenerator
