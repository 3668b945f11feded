#pragma once
// A puzzle screen for tests: a grid of plain tiles, one per cell, and a log of every call the
// board makes on it. exposeNext answers what the test sets.
#include <map>
#include <string>
#include <vector>

#include "board/puzzle_screen.hpp"
#include "board/screen_registry.hpp"

namespace boardtest {

class RecordingScreen : public PuzzleScreen {
 public:
  explicit RecordingScreen(const PuzzleScreenOptions& o) : PuzzleScreen(o), options(o) {
    calls.push_back("new");
    if (!puzzle) return;
    for (int r = 1; r <= puzzle->rows; ++r) {
      for (int c = 1; c <= puzzle->cols; ++c) {
        auto tile = platform::display::newRect(nullptr, 0, 0, 10, 10);
        tile->userData = platform::Json::object();
        tiles[{r, c}] = tile;
      }
    }
  }

  platform::Ref<platform::DisplayObject> getTileAt(const Cell& cell) const override {
    auto it = tiles.find({cell.row, cell.col});
    return it == tiles.end() ? nullptr : it->second;
  }
  void showIntroAnim() override { calls.push_back("showIntroAnim"); }
  bool exposeNext() override {
    calls.push_back("exposeNext");
    return exposes;
  }
  void pause() override { calls.push_back("pause"); }
  void resume() override { calls.push_back("resume"); }
  void stop() override { calls.push_back("stop"); }
  void clearPuzzle() override { calls.push_back("clearPuzzle"); }

  int coinTiles() const {
    int n = 0;
    for (const auto& [cell, t] : tiles) n += t->userData.value("hasCoin", false) ? 1 : 0;
    return n;
  }

  PuzzleScreenOptions options;
  std::vector<std::string> calls;
  std::map<std::pair<int, int>, platform::Ref<platform::DisplayObject>> tiles;
  bool exposes = true;
};

// Registers the recording screen for every kind; the last one made is kept in `last`.
inline void registerRecordingScreens(std::shared_ptr<RecordingScreen>* last) {
  for (auto t : {Puzzle::Type::FillWord, Puzzle::Type::Syllable, Puzzle::Type::Crosswrod, Puzzle::Type::Hollin,
                 Puzzle::Type::CookWords}) {
    boardScreens::registerKind(t, [last](const PuzzleScreenOptions& o) {
      auto s = std::make_shared<RecordingScreen>(o);
      if (last) *last = s;
      return s;
    });
  }
}

}  // namespace boardtest
