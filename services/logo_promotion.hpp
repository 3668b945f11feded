#pragma once
// The maker's news tag at the left edge of the home screen. When the configuration announces a
// promotion the player has not opened (news, a link, a picture, the cross-promotion panel, a
// new version of the game), the tag carries a badge, a strip of news drops from the top of
// the screen once per promotion, and a tap on the tag opens the promotion. Without one a tap
// opens the maker's page.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/clock.hpp"
#include "platform/display/display.hpp"

namespace logoPromotion {

inline constexpr const char* kTagImage = "res/ui2/quenvik_tag.png";
inline constexpr const char* kHeaderImage = "res/ui/white_card.png";

// Whether a promotion waits: for "newVersion" a promoContent above the game's release number,
// for the others promoUpdates above promosShown once the player has reached promoLevelLimit.
bool isPending();

// Shows the tag at height y after `delay`; with onlyIfPending nothing shows unless a promotion
// waits. onTapped runs after a tap on the tag was handled. While a tag exists this only slides
// it back in.
void show(double y, platform::Ms delay = 0, bool onlyIfPending = false, std::function<void()> onTapped = {});
// Slides an existing tag back in.
void show();
// Sends the tag (and the news strip) away after `delay`; with remove it is removed then.
// A cross-promotion panel the tag opened leaves too, unless keepPanel.
void hide(platform::Ms delay = 0, bool remove = true, bool keepPanel = false);
// Hides the tag at once when it has no badge; otherwise after `delay` when one is given.
void hideIfNoPromo(std::optional<platform::Ms> delay = std::nullopt);
// Sends a panel the tag opened away and removes the tag at once.
void removeNow();
bool isVisible();

// The tag and the news strip, for a look.
platform::Ref<platform::Group> tag();
platform::Ref<platform::Group> header();

}  // namespace logoPromotion
