#pragma once
// The links that bring friend requests into the game, by three roads: an app link that opened
// the game, the install referrer of an installation made from a link, and an invite code
// pasted into the first launch's prompt (iOS). Each road finds the inviter's user id and,
// unless it is the player's own or a friend's, shows the friend-request banner for it.
//
// Outside input is checked before it is used: a sender id becomes part of a realtime-database
// path, so one holding "/", ".", "#", "$", "[", "]" or a control character is dropped.
#include <string>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace DynamicLinkHandler {

// An install-referrer event {params {senderId, short, action}, clickTimestamp}. Ignored
// without a sender id or short code, or when its click time is not later than the setting
// referreClickTime, which it otherwise advances. A short code is resolved (its own fields
// serve when that fails).
void handleReferrer(const platform::Json& event);

// An app-link event {name "dynamicLinks", url}: sets the setting skipFriendCodePopup, drops
// the same link within 10 s, resolves a short link of the link domain.
void handleUniversalLink(const platform::Json& event);

// A short link is resolved first; any other address is processed as it is.
void handleDynalink(const std::string& url);
// A link address or path: its sender, when it has one, is processed.
void processResolvedLink(const std::string& url);
// A received link record {senderId, action, date, source}: dropped without a valid sender,
// for the same sender within 10 s, for the player's own link while signed in, for another
// action than "friendrequest" and for a friend; otherwise the sender's banner (byLink).
void processParsedData(platform::Json record);
// Text pasted into the invite-code prompt: the sender after "senderId=", not decoded.
void handlePastedCode(const std::string& text);

// "https://" + the link domain + "/" + letters, digits, "_" or "-" (and one "/" at most after).
bool isShortLink(const std::string& url);
// A sender id that may stand in a realtime-database path.
bool isValidSender(const std::string& id);

inline constexpr double kMemoryMs = 10000;

// Tests only: forgets the links and senders of the last 10 s.
void resetForTests();

}  // namespace DynamicLinkHandler
