#pragma once
// A map scene that takes back what the island postcard over it hands back as it hides: the
// world map and the event maps. The postcard calls its parent scene through this.
#include <string>

#include "platform/display/display.hpp"

class AwardCardReceiver {
 public:
  virtual ~AwardCardReceiver() = default;
  // The postcard of that island has hidden. item is the earned item's picture, already moved
  // into the receiver's view where it stood on screen (the receiver owns it now), or empty
  // when the card showed none.
  virtual void awardCardClosed(const std::string& island, const platform::Ref<platform::DisplayObject>& item) = 0;
};
