#pragma once
// A cyclist riding the mountain island's winding track up and back down again, for ever. The
// rider is a body and two wheels cut from one image sheet (or single files when the sheet is
// missing); it alternates two pedalling frames from one stretch to the next, mirrors itself
// when the track turns back, leans with the slope of each stretch and spins its wheels in step
// with the distance covered. Pure decoration: no taps.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/timers.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/display.hpp"

namespace mountain_bike {

struct Options {
  platform::Ref<platform::Group> parent{};  // required
  std::vector<platform::Point> path{};      // required, at least two points, in the parent's units
  double speedUp = 50;                      // units a second towards the last point
  double speedDown = 100;                   // towards the first
  platform::Ms startDelay = 0;
  std::string spriteFolder{};               // folder of the single image files
};

// A bike design: its body and wheel pictures and where the wheels sit on the body.
struct Design {
  std::string body, wheels;
  double frontX = 0, frontY = 0, backX = 0, backY = 0;  // fractions of the body box from its top left
  double rotationSpeed = 1, perspectiveWidth = 1;
};
// The two pedalling designs ("bike3-1", "bike3-2"); nullptr for any other name.
const Design* design(const std::string& name);

inline constexpr double kBaseSize = 24, kWheelScale = 1.1, kTilt = 0.25;
inline constexpr platform::Ms kPedalSwitch = 50, kTurnWait = 100;

// The stretch angle in degrees (y grows downwards), in -180..180; 0 for a stretch of no length.
double angleOf(platform::Point from, platform::Point to);
// Facing left after a stretch at angle a, having faced left (or not) before it.
bool facesLeft(bool wasLeft, double a);
// The rider's lean in degrees (clockwise) on a stretch at angle a.
double lean(double a, bool left);
// The points of a flat list x1, y1, x2, y2, ...
std::vector<platform::Point> createPath(const std::vector<double>& flat);

class Rider {
 public:
  ~Rider();
  platform::Ref<platform::Group> bike;  // the rider group
  // Rides after startDelay; nothing while riding or after destroy.
  void start();
  // Ends riding where the rider stands; nothing unless riding.
  void stop();
  // Once only: stops, removes the rider and drops the track.
  void destroy();

  // State, for a look from outside.
  int currentIndex = 1;       // 1-based point
  bool goingUp = true;        // towards the last point
  bool isMoving = false;
  bool destroyed = false;
  bool currentFlip = false;   // facing left
  int pedalFrame = 1;
  std::string currentSprite = "bike3-1";
  double wheelRotation = 0;
  platform::Ref<platform::Image> body, wheelFront, wheelBack;
  const std::vector<platform::Point>& path() const { return path_; }

 private:
  friend std::shared_ptr<Rider> create(Options options);
  void step();
  void build(const std::string& designName);
  void pose(double a);
  Options o_;
  std::vector<platform::Point> path_;
  platform::Ms lastSwitchTime_ = 0;
  platform::Point bodyBase_{1, 1}, wheelBase_{1, 1};  // the pictures' scales as fitted
  platform::TimerHandle timer_;
  platform::TweenHandle move_, spin_;
  std::shared_ptr<platform::TweenValues> spinValue_;
};

// The rider, already started; nullptr (with a console line) without parent or path, or with
// fewer than two points.
std::shared_ptr<Rider> create(Options options);

// Module-wide: whether the image sheet is used (on at first; off for the run once it failed).
void useSpriteSheet(bool on);
bool usesSpriteSheet();

// The mountain island's track in design units (y moved 10 up), x scaled to the content width.
std::vector<platform::Point> mountainTrack(double contentWidth);

}  // namespace mountain_bike
