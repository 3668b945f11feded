#pragma once
// Hidden-word maps of syllable levels: for every word of the level, one mark image per letter,
// drawn over the picture where the word's letters are hidden. A map is a level-asset module
// ("x.syll.<name>") whose data file holds
//   {"sheet": <picture-sheet descriptor of the marks>,
//    "color": "#rrggbb", "alpha": <opacity>,              (the defaults)
//    "words": [["<word>"], ["<word>", {"color": "#rrggbb", "alpha": 0.5}], ...]}
// with the words in the order of their marks in the sheet; its picture is
// "x/syll/<name>.png".
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace platform {
class ImageSheet;
}

namespace wordDrawUtils {

struct WordMapEntry {
  std::string word;
  std::optional<std::string> color;
  std::optional<double> alpha;
};

struct WordInfo {
  std::vector<int> sprites;  // the frame of each letter of the word
  std::string color;
  double alpha = 1;
};

// The word table: frames numbered word after word, one per letter (Arabic letter splitting,
// a blank counting as a letter); a word that occurs twice keeps its later entry.
std::map<std::string, WordInfo> initWordMap(const std::vector<WordMapEntry>& wordList,
                                            const std::string& defaultColor, double defaultAlpha);

class HiddenWordMap {
 public:
  // The shared map of a registered module; nullptr (and a console line) when it is missing
  // or its data is malformed.
  static std::shared_ptr<HiddenWordMap> load(std::string_view moduleName);

  const std::string& name() const { return name_; }
  // Image-sheet options of the marks.
  const platform::Json& sheet() const { return sheet_; }
  // The image sheet of the marks, made on the first call that succeeds and kept.
  std::shared_ptr<platform::ImageSheet> getSheet();
  // The word's frames, colour and opacity; nothing for a text not in the map.
  std::optional<WordInfo> getWordInfo(const std::string& word);

 private:
  std::string name_;
  platform::Json sheet_;
  std::vector<WordMapEntry> words_;
  std::string color_ = "#ff0000";
  double alpha_ = 0.35;
  std::optional<std::map<std::string, WordInfo>> table_;
  std::shared_ptr<platform::ImageSheet> imageSheet_;
};

}  // namespace wordDrawUtils
