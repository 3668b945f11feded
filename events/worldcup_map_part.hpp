#pragma once
// The parts of the World Cup map: a variant of the event map part that always reads the World
// Cup calendar and draws the World Cup's own level buttons (the puzzle kind's tile, smaller
// until the day is released, with the day's star badges once it is; a countdown to the next
// release at the World Cup's time of day; the ball dropping onto the current level), the 32
// team flags over the island picture, the buttons stacked from the top spot down (each lies
// over the next higher level's), and pins whose player's own account pin is kept when the
// pins are made again. The map's finale row has the big cup, falling balls and the winner's
// flags.
#include <functional>
#include <memory>
#include <string>

#include "events/ramadan_map_part.hpp"
#include "map/decor/end_rows.hpp"

class EventCalendar;

// A level button of the World Cup map.
class WorldcupLevelButton : public EventLevelButton {
 public:
  static constexpr double kUnreleasedScale = 0.85, kReleasedScale = 0.95;
  static constexpr platform::Ms kBallDelay = 2000, kBallFall = 1000;
  static constexpr double kBallX = -8, kBallY = -50;

  // The button of facts.level whose puzzle kind is kind (5 for a proverb record); letterMix:
  // the record's type is the letter mix.
  static platform::Ref<WorldcupLevelButton> create(const Facts& facts, int kind, bool letterMix);

  int kind = 1;
  bool letterMix = false;
  platform::Ref<platform::Sprite> ball;  // on the current level

 protected:
  void addNumber() override;
  void released() override;
  platform::Ref<platform::DisplayObject> plainTile() override;
};

class worldcup_map_part : public ramadan_map_part {
 public:
  static constexpr const char* kIslandFlag = "worldcup";
  static constexpr const char* kBigCup = "res/ui2/worldcup/bigcup.png";
  static constexpr const char* kCongWord = "res/daily/cong.png";
  static constexpr int kFallingBalls = 16, kWinnerFlags = 8;

  static std::shared_ptr<worldcup_map_part> create(int partIndex, std::string island, std::string imagePath,
                                                   double width, double height, int startingIndex,
                                                   PartListener listener);

  // Draws the part into a row (or the postcard's copy) with the World Cup calendar.
  platform::Ref<PartDrawing> renderInGroup(const platform::Ref<platform::Group>& group, bool skipContent,
                                           PartDrawing::Mode mode = PartDrawing::Mode::Row);
  void showHeads(const platform::Ref<PartDrawing>& drawing, bool all = true);
  // The levels up to the last the World Cup list can open have buttons.
  int lastPlayableLevel() const override;

  // The level's tile kind from the World Cup level list: 5 for a proverb record, else its
  // type; nothing for a level the list does not hold.
  static std::optional<int> tileKind(int level);

  // The to-be-continued row with the text of worldcupToBeCont.
  static platform::Ref<end_rows::ToBeCont> renderToBeCont(const platform::Ref<platform::Group>& row,
                                                          std::function<void()> onElapsed);
  // The finale row: the big cup, 16 falling balls (fallingballs), up to 8 flags of the winner
  // (wcWinner) in pairs beside the cup, the congratulation word, fireworks and birds.
  static platform::Ref<end_rows::LastPart> renderLastPart(const platform::Ref<platform::Group>& row,
                                                          bool skipContent);

 protected:
  platform::Ref<LevelButton> makeLevelButton(int n, int c, bool award) override;
  void makeLevelHeads(const platform::Ref<platform::Group>& heads, const LevelHeads& where) override;
};
