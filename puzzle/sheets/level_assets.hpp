#pragma once
// Level-asset modules: the picture-sheet descriptors of proverb rows, scattered-word and
// word-search pictures, the hidden-word maps of syllable levels, and the solved scripts.
//
// A module is named as in the level records ("x.hollin.<name>", "x.fill.amthal.<name>", ...).
// Names are looked up only in the registry: the table compiled into the game and the module
// list that ships with the generated level data (x/modules.json); a name the registry lacks,
// or one that is not a plain module name (a "/", "..", an unknown folder), is a missing asset
// and is never turned into a file path. The data of a registered module is the JSON file of
// the same path among the game's resources ("x.hollin.<name>" -> "x/hollin/<name>.json"),
// read once per run; every later lookup by the same name gives the same shared table.
//
// A descriptor is {frames: [{x, y, width, height[, sourceX, sourceY, sourceWidth,
// sourceHeight]}], sheetContentWidth?, sheetContentHeight?} plus kind-specific members that
// stand beside these (posInfo, packed, showUp of proverb rows).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace levelAssets {

using platform::Json;

enum class Kind { Descriptor, WordMap, SolvedScript };

// The module list of the generated level data among the resources.
inline constexpr const char* kModuleList = "x/modules.json";

// The resource file of a module name ("x.fill.amthal.join_em2" ->
// "x/fill/amthal/join_em2.json"), or nothing for a name that is not a plain module name of a
// level-asset folder. Says nothing about the registry.
std::optional<std::string> dataFileFor(std::string_view moduleName);

// The module name of a picture path: every "/" becomes "." ("x/fill/amthal/a" -> "x.fill.amthal.a").
std::string moduleNameForPath(std::string_view picturePath);

// True when the registry holds the name with that kind.
bool isRegistered(std::string_view moduleName, Kind kind);

// Nothing when the table is a well-formed descriptor, else what is wrong with it.
std::optional<std::string> checkDescriptor(const Json& descriptor);

// The shared descriptor of a registered descriptor module; nullptr (and a console line) for
// a missing asset or a data file that is not a well-formed descriptor.
std::shared_ptr<const Json> loadDescriptor(std::string_view moduleName);

// The data of a registered hidden-word map module, read once per run (the map object itself
// is wordDrawUtils::HiddenWordMap); nullptr and a console line when missing.
std::shared_ptr<const Json> loadWordMapData(std::string_view moduleName);

namespace testing {
// Adds a module name to the registry for this run (fixture modules of the tests).
void registerModule(std::string moduleName, Kind kind);
// Drops the names added by tests and every table read so far.
void reset();
}  // namespace testing

}  // namespace levelAssets
