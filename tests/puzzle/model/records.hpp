#pragma once
// Small valid records of every kind, for the tests to start from.
#include <nlohmann/json.hpp>

namespace puzzle_tests {

using Json = nlohmann::json;

// 2 x 3: ك ت ب / ر ا ب, words [1,2,3] "كتب" and [4,5,6] "راب".
inline Json fillRecord() {
  return Json::parse(R"({"id": "12", "type": 1, "img": "cat.png", "rows": 2, "cols": 3,
    "letters": ["ك", "ت", "ب", "ر", "ا", "ب"], "words": [[1, 2, 3], [4, 5, 6]]})");
}

// 3 x 4 with 10 syllables: cells 11 and 12 blank.
inline Json syllRecord() {
  return Json::parse(R"({"id": "20", "type": 2, "img": "s.png", "rows": 3, "cols": 4,
    "syllables": ["كِ", "تا", "ب", "مَد", "رَ", "سة", "كِ", "تا", "قَ", "لم"],
    "words": [[1, 2, 3], [4, 5, 6], [9, 10]]})");
}

// 2 x 3: an across answer قطة from (1,3) leftwards and a down answer ةب from (1,1).
inline Json crossRecord() {
  return Json::parse(R"({"id": "30", "type": 3, "rows": 2, "cols": 3,
    "clues": [{"q": "cat.png", "a": "قطة", "r": 1, "c": 3, "e": "سشيبلاتنمك"},
              {"q": "door.png", "q2": "door2.png", "a": "ةب", "r": 1, "c": 1, "d": 2}]})");
}

inline Json cookRecord() {
  return Json::parse(R"({"id": "50", "type": 5, "rows": 2, "cols": 3, "letters": "قطةب",
    "extraWords": ["طق", "قط"],
    "clues": [{"a": "قطة", "r": 1, "c": 3}, {"a": "ةب", "r": 1, "c": 1, "d": 2}]})");
}

// 3 x 3: ق ط ة / ب ا ب / س ي ف.
inline Json hollinRecord() {
  return Json::parse(R"({"id": "40", "type": 4, "img": "h", "rows": 3, "cols": 3, "title": "حيوانات",
    "letters": "قطةبابسيف",
    "words": [{"r": 1, "c": 1, "d": "E", "w": "قطة", "pos": [10, 20, 1, 1]},
              {"r": 3, "c": 1, "d": "E", "w": "سيف", "pos": [30, 40, 0.5, 2]}]})");
}

}  // namespace puzzle_tests
