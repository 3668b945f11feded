#pragma once
// The war island's vehicles and plane.
//
// Car: a ground vehicle shuttling along a line, a car with spinning wheels (kind "1", and the
// kinds "2" to "5" with their own bodies) or a tank ("tank", also "6"). A tap blows the tank
// up into a smoking wreck; the tank and its wreck hide the "car" treasure (the explosion tap
// counts first, the toast at the second, the coins at the third, 1200 ms apart at least).
//
// Plane: an aeroplane with a soft shadow flying to and fro, dipping on every pass. Plane "1"
// is the war plane, which a tap shoots down into a smoking wreck for the life of its band;
// the others ignore taps.
#include <optional>
#include <string>

#include "map/decor/treasure.hpp"
#include "platform/display/display.hpp"

namespace shuttle {
struct Rule;
}

class Car : public platform::Group {
 public:
  struct Options {
    platform::Ref<platform::Group> parent{};
    std::optional<double> x{}, toX{};
    double y = 0;
    std::optional<int> direction{};  // 1 mirrors the body and heads right
    std::string n;                   // kind name; default "1" to "5" at random
    bool showCoin = false;
    bool bounce = false;
    bool oneMove = false;
  };
  static constexpr platform::Ms kCoolDown = 1200, kEdgePause = 500, kTurnTime = 300;
  static constexpr int kCarPaysBelow = 1550;

  static platform::Ref<Car> create(const Options& options);
  void moveTo(double target, platform::Ms delay);

  // The speed of a kind: 2000 for cars, 800 for the tank (a trip of d takes d / speed x 30000 ms).
  static double speedOf(const std::string& name);
  static bool isTank(const std::string& name) { return name == "tank" || name == "6"; }

  int direction = 1;
  std::string name;
  bool oneMove = false;
  bool stillHot = false;
  bool exploded = false;
  double edgeX = 0;
  treasure::Counter bonus{"car", 0, kCarPaysBelow};
  platform::Ref<platform::Image> body, wreck, hintCoin;
  std::vector<platform::Ref<platform::Image>> wheels;
  platform::Ref<platform::DisplayObject> smoke;

 private:
  bool tapped();
  void explode();
  std::shared_ptr<const shuttle::Rule> rule_;
};

class Plane : public platform::Group {
 public:
  struct Options {
    platform::Ref<platform::Group> parent{};
    std::optional<double> x{}, toX{};
    double y = 0;
    std::optional<int> direction{};
    std::string n;  // plane number; default "1" to "3" at random
    bool oneMove = false;
    bool fly = true;
  };
  static constexpr platform::Ms kPause = 1500, kTurnTime = 600, kDipTime = 2500;

  static platform::Ref<Plane> create(const Options& options);
  void moveTo(double target, platform::Ms delay);

  int direction = 1;
  std::string name;
  bool isWar = false;
  bool oneMove = false;
  bool fly = true;
  bool shotDown = false;
  double edgeX = 0;
  platform::Ref<platform::Image> shadow, plane;
  platform::Ref<platform::DisplayObject> smoke;

 private:
  bool tapped();
  std::shared_ptr<const shuttle::Rule> rule_;
};
