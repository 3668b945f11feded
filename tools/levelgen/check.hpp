// The checks of the level validator, shared with the generator (which keeps only records that
// pass). Every record is judged by the game's own puzzle model: it must make its puzzle object,
// and every word must be placeable, traceable and findable exactly as the model judges it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core.hpp"

namespace levels {

// Where a record comes from: the folder its pictures are looked up in follows from it.
enum class Source { Catalogue, Ramadan, Worldcup };

struct CheckOptions {
  // The built asset folder (pictures, sheets, descriptors); empty: files are not looked at.
  std::filesystem::path assets;
  // False while the generator is still making the descriptors: records that name one are
  // judged without it.
  bool modulesShipped = true;
};

// The faults of one record (empty when it is sound). The platform's resource root must be the
// asset folder (or the source's assets/ folder when files are not looked at).
std::vector<std::string> checkRecord(const Json& record, Source source, const CheckOptions& options);

// The size of a PNG file, or {0, 0}.
std::pair<int, int> pngSize(const std::filesystem::path& file);

// The faults of the whole shipped data: the catalogue with its variants, the two event lists,
// ids, lengths and the award levels of the map. Each fault names its record.
std::vector<std::string> checkAll(const std::filesystem::path& levelData, const CheckOptions& options);

// The last award level of the map's island cards: the catalogue must reach it.
inline constexpr int kLastAwardLevel = 1622;

}  // namespace levels
