#pragma once
// Friends on the world map: the drawing fixture with players of known names, countries,
// levels and stars.
#include <string>

#include "friends/player.hpp"
#include "map/drawing/drawing_fixture.hpp"

namespace map_tests {

class FriendsTest : public DrawingTest {
 protected:
  // The process-wide player of that id with these fields.
  static std::shared_ptr<social::Player> player(const std::string& id, const std::string& name,
                                                const std::string& country = "dz", int level = 30, int stars = 12) {
    auto p = social::Player::get(id);
    p->setData({{"name", name}, {"country", country}, {"level", level}, {"stars", stars}});
    return p;
  }
};

}  // namespace map_tests
