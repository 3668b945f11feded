/*
 * Turns frame tables into JSON and back, and packs named pieces into a sheet of fixed size. A
 * frame's number is its position in the vector plus one, so the conversions keep the order of the
 * frames. The packer is a greedy search: for one placement rule and one sorting order at a time it
 * starts a fresh Bin, which holds the free space, asks it for a place for a piece and then marks
 * that place as used. The first run that seats every piece gives the result.
 */
#include "sheet.hpp"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>

namespace artgen {

// Scans in frame order, so of two frames with the same name the first is returned. The pointer
// leads into the frames vector and goes stale when that vector grows or is replaced.
const Frame* Sheet::find(const std::string& name) const {
  for (const Frame& f : frames)
    if (f.name == name) return &f;
  return nullptr;
}

nlohmann::json descriptorJson(const Sheet& sheet) {
  nlohmann::json frames = nlohmann::json::array();
  for (const Frame& f : sheet.frames) {
    nlohmann::json j = {{"x", f.x}, {"y", f.y}, {"width", f.width}, {"height", f.height}};
    // Source fields are written for trimmed frames alone, since framesFromJson takes the presence
    // of sourceX as the sign of trimming. The name is not written, so it does not survive a trip
    // through the descriptor.
    if (f.trimmed) {
      j["sourceX"] = f.sourceX;
      j["sourceY"] = f.sourceY;
      j["sourceWidth"] = f.sourceWidth;
      j["sourceHeight"] = f.sourceHeight;
    }
    frames.push_back(j);
  }
  return {{"frames", frames}, {"sheetContentWidth", sheet.width}, {"sheetContentHeight", sheet.height}};
}

nlohmann::json namesJson(const Sheet& sheet) {
  nlohmann::json j = nlohmann::json::object();
  for (size_t i = 0; i < sheet.frames.size(); ++i)
    if (!sheet.frames[i].name.empty()) j[sheet.frames[i].name] = i + 1;
  return j;
}

std::vector<Frame> framesFromJson(const nlohmann::json& list) {
  std::vector<Frame> out;
  for (const auto& j : list) {
    Frame f;
    f.name = j.value("name", "");
    f.x = j.at("x");
    f.y = j.at("y");
    f.width = j.at("width");
    f.height = j.at("height");
    // One key decides: with sourceX present the other three must be there too, or at() throws.
    if (j.contains("sourceX")) {
      f.trimmed = true;
      f.sourceX = j.at("sourceX");
      f.sourceY = j.at("sourceY");
      f.sourceWidth = j.at("sourceWidth");
      f.sourceHeight = j.at("sourceHeight");
    }
    out.push_back(f);
  }
  return out;
}

Sheet sheetFromDescriptor(const nlohmann::json& j) {
  Sheet s;
  s.width = j.value("sheetContentWidth", 0);
  s.height = j.value("sheetContentHeight", 0);
  s.frames = framesFromJson(j.at("frames"));
  return s;
}

std::vector<std::string> sortedNames(std::vector<std::string> names) {
  // std::string compares by unsigned char value for ASCII names, which is code-point order.
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

struct Rect {
  int x, y, w, h;
};

// Strict comparisons let neighbours touch: a rectangle with x 0 and w 5 does not overlap one that
// starts at x 5.
bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool contains(const Rect& a, const Rect& b) {
  return b.x >= a.x && b.y >= a.y && b.x + b.w <= a.x + a.w && b.y + b.h <= a.y + a.h;
}

// Maximal-rectangles bin: free space kept as the set of maximal empty rectangles.
class Bin {
 public:
  Bin(int w, int h) { free_.push_back({0, 0, w, h}); }

  void occupy(const Rect& used) {
    // Cuts each free rectangle that the used one overlaps into up to four strips. A strip keeps
    // the full height or width of the old rectangle, so strips may overlap each other. Taking {0,
    // 0, 4, 3} from {0, 0, 10, 10} leaves {4, 0, 6, 10} and {0, 3, 10, 7}.
    std::vector<Rect> next;
    for (const Rect& f : free_) {
      if (!overlaps(f, used)) {
        next.push_back(f);
        continue;
      }
      if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
      if (used.x + used.w < f.x + f.w) next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
      if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
      if (used.y + used.h < f.y + f.h) next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
    }
    free_.clear();
    for (size_t i = 0; i < next.size(); ++i) {
      bool inside = false;
      // Drops a rectangle that lies inside another. Equal ones contain each other, so the k > i
      // test spares the first copy; without it both would go and their space would be lost.
      for (size_t k = 0; k < next.size() && !inside; ++k)
        if (i != k && contains(next[k], next[i]) &&
            !(next[k].x == next[i].x && next[k].y == next[i].y && next[k].w == next[i].w &&
              next[k].h == next[i].h && k > i))
          inside = true;
      if (!inside) free_.push_back(next[i]);
    }
  }

  // Best placement by the given rule; false when nothing fits.
  bool place(int w, int h, int rule, Rect* out) const {
    // The lower s1 wins and s2 settles a tie; on a full tie the earlier free rectangle stays.
    // Under rule 0 a 4x5 piece in a 10x6 space scores s1 = 1 and s2 = 6.
    long best1 = std::numeric_limits<long>::max(), best2 = best1;
    bool found = false;
    for (const Rect& f : free_) {
      if (f.w < w || f.h < h) continue;
      long s1 = 0, s2 = 0;
      switch (rule) {
        case 0:  // short side left over
          s1 = std::min(f.w - w, f.h - h);
          s2 = std::max(f.w - w, f.h - h);
          break;
        case 1:  // bottom-left
          s1 = f.y + h;
          s2 = f.x;
          break;
        case 2:  // area left over
          s1 = static_cast<long>(f.w) * f.h - static_cast<long>(w) * h;
          s2 = std::min(f.w - w, f.h - h);
          break;
        default:  // top-left, rows first
          // w is the same for all candidates, so this takes the smallest x and, on a tie, the
          // smallest y.
          s1 = f.x + w;
          s2 = f.y;
          break;
      }
      if (s1 < best1 || (s1 == best1 && s2 < best2)) {
        best1 = s1;
        best2 = s2;
        *out = {f.x, f.y, w, h};
        found = true;
      }
    }
    return found;
  }

 private:
  std::vector<Rect> free_;
};

}  // namespace

std::optional<std::vector<Frame>> pack(int sheetW, int sheetH, const std::vector<Piece>& pieces,
                                       const std::vector<Frame>& fixed) {
  // Each frame takes its size plus one pixel right and below; the usable area starts at (1, 1)
  // and ends one pixel past the sheet so the last frame may touch the edge.
  std::vector<std::function<bool(const Piece&, const Piece&)>> orders = {
      [](const Piece& a, const Piece& b) { return a.width * a.height > b.width * b.height; },
      [](const Piece& a, const Piece& b) { return a.height > b.height || (a.height == b.height && a.width > b.width); },
      [](const Piece& a, const Piece& b) { return a.width > b.width || (a.width == b.width && a.height > b.height); },
      [](const Piece& a, const Piece& b) {
        return std::max(a.width, a.height) > std::max(b.width, b.height);
      },
  };
  // Four rules by four orders make sixteen tries at most. An empty result means that these failed,
  // not that no layout exists.
  for (int rule = 0; rule < 4; ++rule) {
    for (const auto& order : orders) {
      // For a sheet 100 wide the bin is 101 wide: a 99-pixel piece at x 1 claims 100 columns with
      // its gap and ends exactly at 101.
      Bin bin(sheetW + 1, sheetH + 1);
      bin.occupy({0, 0, sheetW + 1, 1});
      bin.occupy({0, 0, 1, sheetH + 1});
      std::map<std::string, Frame> placed;
      for (const Frame& f : fixed) {
        bin.occupy({f.x, f.y, f.width + 1, f.height + 1});
        placed[f.name] = f;
      }
      std::vector<Piece> todo;
      for (const Piece& p : pieces)
        if (!placed.count(p.name)) todo.push_back(p);
      // A stable sort keeps equal pieces in input order, so the same input gives the same sheet.
      std::stable_sort(todo.begin(), todo.end(), order);
      bool ok = true;
      for (const Piece& p : todo) {
        Rect r;
        if (!bin.place(p.width + 1, p.height + 1, rule, &r)) {
          ok = false;
          break;
        }
        // r includes the gap pixel, while the frame recorded next has the piece's own size.
        bin.occupy(r);
        placed[p.name] = Frame{p.name, r.x, r.y, p.width, p.height};
      }
      if (!ok) continue;
      std::vector<Frame> out;
      for (const Piece& p : pieces) out.push_back(placed.at(p.name));
      return out;
    }
  }
  return std::nullopt;
}

}  // namespace artgen
