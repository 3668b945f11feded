#pragma once
// The links that bring friend requests into the game: the install referrer (Android) and app
// links that opened the game.
#include "platform/core/event_bus.hpp"  // platform::Json

namespace DynamicLinkHandler {

// An install-referrer event {params {senderId, short, action}, clickTimestamp}. Ignored
// without a sender id or short code, or when its click time is not later than the setting
// referreClickTime, which it otherwise advances before the link is processed.
void handleReferrer(const platform::Json& event);

// An app-link event {url}: sets the setting skipFriendCodePopup and drops a link already
// handled in this run before the link is processed.
void handleUniversalLink(const platform::Json& event);

// Tests only: forgets the links handled in this run.
void resetForTests();

}  // namespace DynamicLinkHandler
