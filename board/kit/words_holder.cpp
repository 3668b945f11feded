/*
 * Fits a list of words into a panel of bubbles and animates them when they are found or the puzzle
 * is solved. build picks a font size by trying measure against the panel, places frames and hidden
 * tiles from right to left, evens out the last two lines and centres each line. The vectors of
 * tiles, frames and slot widths share the word index, and the later steps move a word through that
 * index. exposeWord finds tiles by text through wordsBubbles, so it works only after build has
 * filled it.
 */
#include "board/kit/words_holder.hpp"

#include <algorithm>
#include <cmath>

#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"

using platform::Ref;
namespace prop = platform::prop;

namespace {

// The numbers that tell the two layouts apart.
struct Style {
  double hGap, vGap;        // between slots and between lines
  double frameW, frameH;    // taken off the slot and the line for the visible frame
  double lineExtra;         // added to 0.88 x the tallest text
  double textOffset;
};
const Style kClassic{7, 7, 7, 7, 7, -2};
const Style kAlternative{10, 6, 10, 6, 8, -2.5};

const Style& styleOf(WordsHolder::Layout l) {
  return l == WordsHolder::Layout::Classic ? kClassic : kAlternative;
}

std::string boldFont() { return app_consts::get(app_consts::bold).get<std::string>(); }

// Lines a height offers at a line height: at least one.
int linesFor(double height, double lineHeight) {
  // Height 120 at line height 50 gives floor(110 / 50) = 2 lines. The minimum of one keeps fits
  // from comparing against zero width in a very low panel.
  return std::max(1, int(std::floor((height - 10) / lineHeight)));
}

}  // namespace

// The outcome of trying one font size; the vectors run parallel to the word list.
struct WordsHolder::Measure {
  double size = 0;
  double lineHeight = 0;
  std::vector<double> textWidth, slotWidth;
  std::vector<double> wordSize;  // the font size of each word (smaller for a word too wide)
  // Compares sums only: at width 600 and two lines the slots must total under 1200. Space wasted
  // at line ends and the vertical gaps are not counted, so the real layout can need more lines
  // than assumed here.
  bool fits(double width, double height) const {
    double total = 0;
    for (double s : slotWidth) total += s;
    return total < width * linesFor(height, lineHeight);
  }
};

WordsHolder::Layout WordsHolder::configuredLayout() {
  // Only a JSON true selects the alternative layout; any other value gives the classic one.
  return app_configuration::getOnce(app_configuration::newWordLayout) == platform::Json(true) ? Layout::Alternative
                                                                                             : Layout::Classic;
}

Ref<WordsHolder> WordsHolder::create(const Options& o) { return create(o, configuredLayout()); }

Ref<WordsHolder> WordsHolder::create(const Options& o, Layout layout) {
  auto panel = std::make_shared<WordsHolder>();
  platform::display::place(panel, o.parent);
  panel->layout = layout;
  // build calls shared_from_this, so it has to run after make_shared and cannot move into the
  // constructor.
  panel->build(o);
  return panel;
}

WordsHolder::Measure WordsHolder::measure(const std::vector<std::string>& words, double size) const {
  auto& metrics = platform::Runtime::current().stage().textMetrics();
  const std::string font = boldFont();
  const bool tall = comm_device::isTall();
  const Style& st = styleOf(layout);
  Measure m;
  m.size = size;
  double tallest = 0;
  for (const auto& w : words) {
    platform::TextSize t = metrics.measure(w, font, size, 0);
    tallest = std::max(tallest, t.height);
    m.textWidth.push_back(t.width);
    m.wordSize.push_back(size);
    // A classic slot already includes its gap of 7: text 100 wide gives 137 on a screen that is
    // not tall.
    m.slotWidth.push_back(layout == Layout::Classic ? t.width + (tall ? 28 : 30) + 7 : t.width + 4 + 0.6 * t.height);
  }
  m.lineHeight = tallest * 0.88 + st.lineExtra;
  return m;
}

// Frame and tile of a word must move together, or the tile would pop in beside its slot.
void WordsHolder::shiftTiles(int word, double dx) {
  filledTiles[word]->x += dx;
  emptyTiles[word]->x += dx;
}

void WordsHolder::centreLine(const std::vector<int>& words, double cursor, bool lastLine) {
  if (words.empty()) return;
  double dx = 0;
  if (layout == Layout::Classic) {
    // Words run right to left, so the last index is the leftmost frame. Its position is read
    // directly because balancing moves words without updating cursor.
    if (lastLine) {
      const auto& frame = emptyTiles[words.back()];
      dx = -(frame->x - frame->width() / 2) / 2;
    } else {
      // Lines are filled from the right edge, so the spare room is on the left and half of it is
      // given back: cursor 24 shifts the line by -(24 - 7) / 2 = -8.5.
      dx = -(cursor - kClassic.hGap) / 2;
    }
  } else {
    double left = width_, right = 0;
    for (int w : words) {
      const auto& f = emptyTiles[w];
      double visible = f->width() - f->margin();
      left = std::min(left, f->x - visible / 2);
      right = std::max(right, f->x + visible / 2);
    }
    // Evens out the two margins: width 600 with visible edges at 200 and 590 gives (10 - 200) / 2
    // = -95, leaving 105 on both sides.
    dx = ((width_ - right) - left) / 2;
  }
  for (int w : words) shiftTiles(w, dx);
}

void WordsHolder::build(const Options& o) {
  width_ = o.width;
  const Style& st = styleOf(layout);
  const bool tall = comm_device::isTall();

  // Font fitting.
  Measure chosen;
  if (layout == Layout::Classic) {
    // If no size passes, chosen still holds the last try, size 6.
    for (double size = tall ? 52 : 62; size >= 6; size -= 2) {
      chosen = measure(o.words, size);
      if (chosen.fits(o.width, o.height)) break;
    }
  } else {
    bool found = false;
    platform::display::TextOptions scratchOptions;
    scratchOptions.parent = std::static_pointer_cast<platform::Group>(shared_from_this());
    scratchOptions.font = boldFont();
    // The first candidate is 41; if it fits, the next is 52, otherwise 30. This relies on a larger
    // size not fitting once a smaller one fails. The size measured is read back from the scratch
    // text after fixTextSize.
    for (int low = 20, high = 62; low <= high;) {
      const int candidate = (low + high) / 2;
      scratchOptions.fontSize = candidate;
      auto scratch = platform::display::newText(scratchOptions);
      comm::utils::fixTextSize(scratch, candidate, 1000, o.height);
      Measure m = measure(o.words, scratch->fontSize());
      // The scratch text is a child of the panel, so each round has to take its own away.
      scratch->removeSelf();
      if (m.fits(o.width, o.height)) {
        chosen = std::move(m);
        found = true;
        low = candidate + 1;
      } else {
        high = candidate - 1;
      }
    }
    if (!found) chosen = measure(o.words, 20);
  }
  // A word wider than the panel on its own gets the size that lets its slot fit.
  for (std::size_t i = 0; i < o.words.size(); ++i) {
    // fits looks at the total only, so one word can still be wider than a line.
    const double room = o.width - st.hGap;
    if (chosen.slotWidth[i] <= room || chosen.textWidth[i] <= 0) continue;
    // Padding keeps its width and only the text shrinks: slot 337 with text 300 has 37 of padding,
    // so in a room of 293 the ratio is 256 / 300 and size 60 becomes 51.2.
    const double rest = chosen.slotWidth[i] - chosen.textWidth[i];
    const double ratio = std::max(0.0, room - rest) / chosen.textWidth[i];
    chosen.wordSize[i] = chosen.size * ratio;
    chosen.slotWidth[i] = room;
  }
  fontSize = chosen.size;
  lineHeight = chosen.lineHeight;
  slotWidth = chosen.slotWidth;

  // Placing, right to left.
  auto self = std::static_pointer_cast<platform::Group>(shared_from_this());
  std::vector<std::vector<int>> lines(1);
  std::vector<double> lineY;
  double cursor = o.width;
  double y = lineHeight / 2 + 0.33 * FillTile::paddingSize;
  lineY.push_back(y);
  auto textColor = std::string(colors::darkGreen);
  for (std::size_t i = 0; i < o.words.size(); ++i) {
    const double slot = slotWidth[i];
    // With width 600, gap 7 and slots of 137 the cursor goes 456, 312, 168, 24, and the fifth word
    // wraps. The check for an empty line keeps a wide word from leaving a blank line behind.
    if (cursor - st.hGap - slot < 0 && !lines.back().empty()) {
      centreLine(lines.back(), cursor, false);
      lines.emplace_back();
      y += lineHeight + st.vGap;
      lineY.push_back(y);
      cursor = o.width;
    }
    const double x = cursor - st.hGap - slot / 2;
    cursor = x - slot / 2;
    FillTile::Options f;
    f.parent = self;
    f.width = slot - st.frameW;
    f.height = lineHeight - st.frameH;
    f.color = "empty";
    f.pureSize = true;
    f.x = x;
    f.y = y;
    auto frame = FillTile::create(f);
    letterTile::Options t;
    t.parent = self;
    t.letter = o.words[i];
    t.width = frame->width() + 4;
    t.height = frame->height();
    t.textColor = textColor;
    t.fsize = chosen.wordSize[i];
    t.textOffset = st.textOffset;
    t.tileColor = "green1";
    t.font = boldFont();
    t.x = x;
    t.y = y;
    auto tile = letterTile::create(t);
    // Hidden and shrunk to a tenth; exposeWord animates both back to 1.
    tile->alpha = 0;
    tile->xScale = tile->yScale = 0.1;
    emptyTiles.push_back(frame);
    filledTiles.push_back(tile);
    wordsBubbles[o.words[i]].push_back(tile);
    lines.back().push_back(int(i));
  }

  // Balancing the last line against the one before it.
  const std::size_t n = lines.size();
  if (n >= 2 && lines[n - 2].size() > 3) {
    auto& before = lines[n - 2];
    auto& last = lines[n - 1];
    const int p = int(before.size()), c = int(last.size());
    // Moves about half the surplus: 7 words above 1 gives m = 2, so 5 and 3; 4 above 2 moves none.
    const int m = std::max(0, int(std::ceil((p - c - 2) / 2.0)));
    const auto& lastFrame = emptyTiles[last.back()];
    double free = lastFrame->x - lastFrame->width() / 2;
    double moved = 0;
    int movedCount = 0;
    for (int j = 0; j < m; ++j) {
      const int k = before[p - 1 - j];
      const double need = st.hGap + slotWidth[k];
      if (free - need < 0) break;
      // Words are taken from the end of the line before, so everything after k is already on the
      // last line. Shifting it left frees the right edge for k and keeps the reading order.
      for (std::size_t after = std::size_t(k) + 1; after < filledTiles.size(); ++after) shiftTiles(int(after), -need);
      const double x = o.width - st.hGap - slotWidth[k] / 2;
      for (const Ref<platform::DisplayObject>& obj :
           {Ref<platform::DisplayObject>(filledTiles[k]), Ref<platform::DisplayObject>(emptyTiles[k])}) {
        obj->x = x;
        obj->y = lineY[n - 1];
      }
      moved += need;
      free -= need;
      ++movedCount;
    }
    // The moved words left a hole on the left of a line that was already centred, so the rest
    // shifts by half of it.
    for (int j = 0; j < p - movedCount; ++j) shiftTiles(before[j], -moved / 2);
    last.insert(last.begin(), before.end() - movedCount, before.end());
    before.resize(p - movedCount);
  }
  centreLine(lines.back(), cursor, true);

  lineCount = int(lines.size());
  // Filled after balancing, since that step can change a word's line.
  lineOf.assign(o.words.size(), 0);
  for (std::size_t l = 0; l < lines.size(); ++l)
    for (int w : lines[l]) lineOf[w] = int(l) + 1;

  for (std::size_t k = 0; k < o.exposedWords.size(); ++k) exposeWord(o.exposedWords[k], 400 + 100 * platform::Ms(k + 1));
}

bool WordsHolder::isExposed(const Ref<letterTile>& tile) {
  return tile && tile->userData.is_object() && tile->userData.value("isExposed", false);
}

void WordsHolder::exposeWord(const std::string& word, platform::Ms delay) {
  auto it = wordsBubbles.find(word);
  if (it == wordsBubbles.end() || it->second.empty()) return;
  Ref<letterTile> taken = it->second.back();
  for (const auto& copy : it->second)
    if (!isExposed(copy)) {
      taken = copy;
      break;
    }
  // Marked at once, not when the delayed tween runs, so a second call for the same text picks the
  // next copy.
  taken->userData["isExposed"] = true;
  platform::tweenTo(taken, {prop::alpha(1), prop::xScale(1), prop::yScale(1)})
      .delay(delay)
      .ease(comm::utils::inOutCubicOvershoot2);
}

void WordsHolder::showSolved() {
  auto hop = [](const Ref<platform::DisplayObject>& obj, double up, platform::Ms delay) {
    // The changes are relative, so a second call would lift the bubbles again. The first tile
    // starts at 600 ms and its frame at 650, and each next pair follows 200 ms later.
    platform::tweenTo(obj, {prop::y(-up), prop::xScale(0.05), prop::yScale(0.05)})
        .relative()
        .delay(delay)
        .ease(comm::utils::inOutCubicOvershoot2);
  };
  for (std::size_t i = 0; i < filledTiles.size(); ++i) {
    const platform::Ms k = platform::Ms(i) + 1;
    hop(filledTiles[i], 28, 400 + 200 * k);
    hop(emptyTiles[i], 6, 450 + 200 * k);
  }
}
