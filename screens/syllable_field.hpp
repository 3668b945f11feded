#pragma once
// The answer field of the word-syllables screen: a field image on which the tapped syllables
// stand in one row, read from right to left and separated by small dots, with a clear sign at
// its left end. It takes syllables in and out, refuses one that would make the row too wide,
// and plays the answer feedback: a green merge of the whole word, a merge of the syllables so
// far for a partial answer, and a red flash for a wrong one.
//
//   TextList    the row: one text per syllable (or one merged text for the leading `unified`
//               syllables), each followed by a dot on its left; centred on its origin
//   InputField  the field image, the clear sign, the shake, the colour flash, tap to clear
//
// Row layout, from a running offset that starts at 0: a text's right edge stands at -offset,
// the offset grows by its width, then by 5, a dot (7 wide) is centred at -(offset + 3.5), and
// the offset grows by 7 + 5; the whole row is then shifted right by half its width.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/display/display.hpp"

// The three answer feedbacks.
enum class FieldVerdict { Wrong, Correct, Part };

class TextList : public platform::Group {
 public:
  static constexpr double dotGap = 5, dotWidth = 7;
  static constexpr const char* dotFile = "res/ui2/syllabels/dot.png";
  // When the answer animations call back.
  static constexpr platform::Ms correctTime = 750, wrongTime = 800;

  struct TextOptions {
    std::string font;
    double fontSize = 50;
    double y = 0;
  };
  struct Options {
    platform::Ref<platform::Group> parent;  // required
    TextOptions textOptions;
    std::string color;  // "#RRGGBB": texts and dots
    double maxWidth = 0;
  };
  static platform::Ref<TextList> create(const Options& options);

  std::vector<std::string> strings;  // in entry order; the first stands at the right
  double maxWidth = 0;
  std::optional<int> unified;        // leading strings drawn as one merged text
  platform::Ref<platform::Group> textGroup;
  // The drawn texts and dots of the row, right to left.
  std::vector<platform::Ref<platform::Text>> texts;
  std::vector<platform::Ref<platform::DisplayObject>> dots;

  // Adds the string at the end; false (and nothing changed) when the row would be wider than
  // maxWidth.
  bool append(const std::string& text);
  // Removes the first string equal to text (a merge that held it ends); the strings left.
  int removeText(const std::string& text);
  void clear();
  std::string getText() const;
  void redraw(bool noDots = false);
  // The width of the drawn row.
  double rowWidth() const { return rowWidth_; }

  void highlight(FieldVerdict verdict, const std::string& color, std::function<void()> onDone);
  void correctAnim(const std::string& color, std::function<void()> onDone);
  void partCorrectAnim(const std::string& color, std::function<void()> onDone);

 private:
  void wrongAnim(const std::string& color, std::function<void()> onDone);
  platform::Ref<platform::Text> makeText(const std::string& text);
  TextOptions textOptions_;
  std::string color_;
  double rowWidth_ = 0;
  bool fading_ = false;  // the wrong fade runs: a partial merge waits for the clear
};

class InputField : public platform::Group {
 public:
  static constexpr const char* fieldFile = "res/ui2/syllabels/input_field.png";
  static constexpr const char* clearFile = "res/ui2/syllabels/input_field_X.png";
  static constexpr double clearAlpha = 0.4;
  static constexpr double rowWidthShare = 0.9;  // of the field image
  static constexpr platform::Ms shakeTime = 450;
  static constexpr double shakeWidth = 7;

  struct Options {
    platform::Ref<platform::Group> parent;
  };
  static platform::Ref<InputField> create(const Options& options);

  platform::Ref<platform::Image> textArea;  // the field image; a tap on it clears the field
  platform::Ref<platform::Image> fieldX;    // the clear sign
  platform::Ref<TextList> textList;
  std::function<void()> onCleared;

  // Whether the clear sign is kept hidden (configuration sylHideX, read once per run).
  static bool hideClearSign();

  bool append(const std::string& text);
  int removeText(const std::string& text);
  void clear();
  void shake(std::function<void()> onDone = nullptr);
  void shakeAndClear();
  void setOnCleared(std::function<void()> callback) { onCleared = std::move(callback); }
  void highlight(FieldVerdict verdict, std::function<void()> onDone = nullptr);
  std::string getText() const { return textList->getText(); }
  int count() const { return int(textList->strings.size()); }

  double fieldWidth() const { return textArea ? textArea->width() : 0; }
  double fieldHeight() const { return textArea ? textArea->height() : 0; }

 private:
  platform::TweenHandle shake_;
  double restX_ = 0;
  bool shaking_ = false;
};
