#pragma once
// The letter wheel of the letter-mix screen. The level's letters stand on a ring over a disc;
// the player drags from letter to letter, the chosen letters grow into a word in a capsule
// above the wheel and a golden trail joins them and follows the finger. Lifting the finger
// hands the word to the owner's word handler and shows the verdict: accepted (green, yellow
// when already found), a bonus word (it flies into the dictionary badge at the left edge and
// pays a coin the first time) or rejected (red, shaking). A tap in the middle deals the
// letters to new places.
//
// Every letter keeps its dealing index for the wheel's life: the note it plays and the
// neighbour test of the order tip go with the letter, not with its place on the ring.
//
// The wheel listens on the runtime (every frame, and touches nobody took); its owner calls
// clear before it removes the wheel.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/kit/game_message.hpp"
#include "board/kit/tiles.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/lifetime.hpp"
#include "platform/display/display.hpp"
#include "puzzle/model/cross_puzzle.hpp"

class CookieWheel : public platform::Group {
 public:
  using Ms = platform::Ms;
  using Point = platform::Point;

  // What the owner's word handler answers for a word.
  struct WordResult {
    std::shared_ptr<CrossClue> clue;  // the clue whose answer the word is, or none
    bool alreadySolved = false;
    bool isExtra = false;             // a bonus word
    bool extraAlreadyFound = false;
  };
  using WordHandler = std::function<WordResult(const std::string& word)>;

  struct Options {
    platform::Ref<platform::Group> parent;
    double x = 0, y = 0;
    std::vector<std::string> letters;  // one letter each; shuffled before dealing
    WordHandler onWordBuilt;
    std::function<void(double x, double y)> addCoin;  // the parent's coin, content position
    Ms delay = 3000;                                  // before the wheel appears
    // The content y of what stands above the wheel (the grid's foot): the wheel's message
    // bubbles keep below it.
    std::function<double()> roomTop;
  };
  static platform::Ref<CookieWheel> create(Options options);
  explicit CookieWheel(Options options);

  struct Letter {
    platform::Ref<letterTile> tile;
    std::string letter;
    int index = 0;  // 1..n, the place in the dealing
    Point cp;       // anchor: 0.8 of the tile's offset from the centre
    bool isUsed = false;
    bool marked = false;  // picked by a word demonstration
  };

  // Squared distance from the last letter past which a full word is submitted.
  static constexpr double farSquared = 15000;
  static constexpr Ms shuffleTime = 950;
  static constexpr Ms handStep = 800;  // between the hand's moves to the next letter
  static constexpr const char* discFile = "res/ui2/input_circle.png";
  static constexpr const char* wordMidFile = "res/ui2/input_word_mid.png";
  static constexpr const char* wordSideFile = "res/ui2/input_word_side.png";
  static constexpr const char* dictionaryFile = "res/ui2/dictionary.png";
  static constexpr const char* dictionaryBgFile = "res/ui2/dictionary_bg.png";
  static constexpr double capsuleHeight = 84;
  // Tile and font size by letter count (before the tall-screen factor).
  static std::pair<double, double> tileAndFontSize(int n);
  // A word whose every two following letters sit side by side in the dealing order.
  static bool neighboursOnly(const std::vector<int>& indexes, int n);

  // --- Input --------------------------------------------------------------------------------
  bool letterTouched(Letter& l, const platform::TouchEvent& e);
  bool bandTouched(const platform::TouchEvent& e);
  bool globalTouched(const platform::TouchEvent& e);
  void shuffle();
  // Hands the word to the owner and shows the verdict.
  void submit();

  // --- Shows --------------------------------------------------------------------------------
  void showValidWord(const std::string& word, bool alreadyFound);
  // Marks the tiles that spell the word and asks for it above the wheel.
  void showHelpForWord(const std::string& word, Ms delay = 0);
  // The hand's demonstrations: count letters at random, the first and third of the dealing,
  // or the given letters, each in a number of passes; none while one runs.
  void showRanomdMove(int count);
  void showNotNeighborMove();
  void showHelpTilesMove(const std::vector<std::shared_ptr<Letter>>& tiles, int passes, Ms delay = 0);
  // Ends a running demonstration at once.
  void stopHand();
  void finished(Ms delay);
  // Drops the wheel's runtime listeners.
  void clear();

  // Word area.
  void setWord(const std::string& text);
  std::string getWord() const { return word_; }
  void setColor(std::string_view hex);
  void hideWord(bool accepted);

  WordHandler onWordBuilt;
  std::function<void(double, double)> addCoin;
  double circleR = 0;
  int numOfLetters = 0;
  std::vector<std::shared_ptr<Letter>> letterTiles;  // dealing order, never reordered
  std::vector<std::shared_ptr<Letter>> usedTiles;    // the word, in the order chosen
  std::vector<Point> trail;                          // anchors, then at most one free end
  bool trailDirty = false;
  bool shuffling = false;
  int drawings = 0;  // trail drawings made
  platform::Ref<platform::Group> trailGroup;
  platform::Ref<platform::Group> circle;  // the disc: four quarters about the centre
  platform::Ref<platform::Shape> area, centre;
  platform::Ref<platform::Group> wordArea, dictGroup, dictMoveGroup;
  platform::Ref<platform::Group> capsule;  // the word's capsule: a middle between two round ends
  platform::Ref<platform::DisplayObject> dictImage, dictBack;
  platform::Ref<platform::Sprite> glow;  // behind the dictionary, made on the first new bonus word
  // The demonstration: the hand, whether one runs, and the trail that follows the hand.
  platform::Ref<platform::Sprite> finger;
  bool fingerInAct = false;
  std::vector<Point> demoTrail;
  platform::Ref<platform::Text> wordText;
  platform::Ref<GameMessage> helpMessage, dictText;

  // What all wheels of a run share: whether tips are on (fixed by the first wheel), the
  // tip counters and the time of the last tip of any kind.
  struct Tips {
    std::optional<bool> on;
    int reuseShown = 0, tapShown = 0, orderShown = 0;
    int tapCount = 0, orderCount = 0;
    std::optional<Ms> last;
  };
  static Tips& tips();

 private:
  void build(Options& o);
  std::function<double()> roomTop_;
  void drawTrail();
  void drawPoints(const std::vector<Point>& points);
  void handPass(std::vector<std::shared_ptr<Letter>> tiles, int passesLeft, Ms delay);
  void endHand();
  void dropLast();
  void endWord(bool tipCheck);
  void tipCheck();
  bool tipDue(int shown, int limit, Ms spacing) const;
  platform::Ref<GameMessage> message(const std::string& text, double w, double h, double size, Ms leave);
  // Moves a new bubble of w x h up until it lies clear of the wheel's other bubbles still
  // showing (they all stand about the same place above the wheel), and keeps it in that list.
  void keepClear(const platform::Ref<GameMessage>& bubble, double w, double h);
  Point toLocal(double x, double y) const;
  Point placeOf(int k) const;  // tile place k (1..n) on the ring

  struct Bubble {
    platform::WeakRef<GameMessage> message;
    double w = 0, h = 0;
  };
  std::vector<Bubble> bubbles_;
  std::string word_;
  int wordGen_ = 0;
  int handGen_ = 0;  // a new demonstration or a stop leaves the older one's steps behind
  platform::Lifetime listeners_;
  double tileSize_ = 124;
};
