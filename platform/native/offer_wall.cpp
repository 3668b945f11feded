/*
 * Answers for a device without an offer wall: show() reports through notAvailable() and replies
 * false, earnedCoins() replies 0, both through later() and only when a reply was given.
 */
#include "platform/native/offer_wall.hpp"

namespace platform::native {

std::unique_ptr<OfferWall> OfferWall::makeDesktop() { return std::make_unique<DesktopOfferWall>(); }

void DesktopOfferWall::show(std::function<void(bool)> reply) {
  notAvailable("offer-wall", "show");
  if (reply) later([reply = std::move(reply)] { reply(false); });
}

void DesktopOfferWall::earnedCoins(std::function<void(int)> reply) {
  if (reply) later([reply = std::move(reply)] { reply(0); });
}

}  // namespace platform::native
