#pragma once
// The display form of multi-word answers. On the scattered-words screen every answer is
// spelled by grid cells, one letter per cell, so an answer of several words (a compound
// term, a place, a title, a name) is stored and spelled without spaces. Before an answer is
// shown in the word list it gets its spaces back at the places the spacing table gives for
// it; answer checks, saved progress and the picture reveal keep the text without spaces.
//
// The table is level content, kept with the levels in "x/fill/spacing.json":
//   {"rows": [["<answer as its cells spell it>", 3], ["<another>", [2, 5]], ...]}
// A place n puts a space after the n-th character; a character is one code point (a vowel
// mark or a shadda counts as one). A key is 4 to 16 characters and every place lies inside
// it, in ascending order.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace answerSpacing {

inline constexpr const char* tableFile = "x/fill/spacing.json";

// Answer -> the places of its spaces, ascending.
using Table = std::map<std::string, std::vector<int>, std::less<>>;

// The rows of a table file. A row that breaks the rules above is left out with a console
// line naming it; a key given twice keeps its first places.
Table parse(const platform::Json& document);
// The shipped table, read on first use and kept for the run (empty, with a console line,
// when the file is missing or unreadable).
const Table& table();

// The text with a space after each of its places, or the text unchanged when it is not a
// key (a text with a space in it never is).
std::string displayForm(std::string_view text, const Table& table);
std::string displayForm(std::string_view text);

}  // namespace answerSpacing
