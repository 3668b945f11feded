/*
 * Builds the title of a dated puzzle and arranges the title line's texts from right to left. fit
 * places the word and the number, adds a word-search title or dashes the subtitle, and gives up
 * font size first and whole texts after that; keepWithin then corrects the finished line by moving
 * or scaling it. An empty or null text counts as absent in the width sums and the placing, so a
 * text leaves the line by being emptied.
 */
#include "board/level_title.hpp"

#include <algorithm>

#include "board/puzzle_view.hpp"

namespace levelTitle {

using platform::Text;

// The Ramadan level wins when both are given. The bounds differ: Ramadan level 30 still gets its
// date and number and 31 the fixed title, while World Cup level 29 is numbered and 30 is already
// fixed.
std::string datedTitle(const ::date& day, std::optional<int> ramadanLevel, std::optional<int> worldcupLevel) {
  if (ramadanLevel) {
    if (*ramadanLevel > 30) return "لغز العيد";
    return "لغز " + day.fmt("${Aarb} - ") + std::to_string(*ramadanLevel) + " رمضان";
  }
  if (worldcupLevel) {
    if (*worldcupLevel >= 30) return "لغز النهائي";
    return "لغز " + day.fmt("${Aarb} - ") + std::to_string(*worldcupLevel) + " - كأس العالم";
  }
  return "لغز " + day.fmt("${Aarb} - %d ${Barb}");
}

namespace {
bool shows(const Text* t) { return t && !t->text().empty(); }
double widthOf(const Text* t) { return shows(t) ? t->width() : 0; }
void shrink(Text* t, double points) {
  if (t) t->setFontSize(std::max(1.0, t->fontSize() - points));
}
}  // namespace

double lineWidth(std::initializer_list<const Text*> texts) {
  double w = 0;
  for (const Text* t : texts) w += widthOf(t);
  return w;
}

// With widths 100 and 40, gaps 10 and 0 and centre 400, the block is 150 wide and its right edge
// is 475: the first text is centred at 425, the edge moves to 365, and the second is centred at
// 345.
void layoutLine(std::initializer_list<Item> items, double centerX) {
  double block = 0;
  for (const Item& i : items) block += widthOf(i.text) + i.gap;
  double edge = centerX + block / 2;
  for (const Item& i : items) {
    if (!shows(i.text)) continue;
    const double w = i.text->width();
    i.text->anchorX = 0.5;
    i.text->x = edge - w / 2;
    edge -= w + std::max(0.0, i.gap);
  }
}

void fit(Line& line, const Puzzle& puzzle, const platform::Ref<platform::Group>& parent, double centerX,
         double availWidth) {
  Text* title = line.title.get();
  Text* number = line.number.get();
  // Word and number as one line around the centre: the word, then the number on its left.
  if (title) title->x = centerX + widthOf(number) / 2 + 10;
  if (number && title) number->x = title->x - widthOf(title) / 2 - 7 - widthOf(number) / 2;

  const std::string hollin = puzzle.type == Puzzle::Type::Hollin ? puzzleView::hollinTitle(puzzle) : "";
  if (!hollin.empty()) {
    platform::display::TextOptions o;
    o.parent = parent;
    o.text = "- " + hollin;
    o.font = line.title ? line.title->font() : "";
    o.fontSize = 52;
    o.y = title ? title->y : 0;
    line.hollinTitle = platform::display::newText(o);
    line.hollinTitle->name = "levelTitleHollin";
    Text* ht = line.hollinTitle.get();
    if (lineWidth({ht, title, number}) >= availWidth) {
      shrink(title, 8);
      shrink(number, 12);
      shrink(ht, 8);
      if (lineWidth({ht, title, number}) >= availWidth && title) title->setText("");
    } else {
      shrink(title, 2);
      shrink(number, 4);
    }
    layoutLine({{title, 0}, {number, 10}, {ht, 0}}, centerX);
    return;
  }

  Text* sub = line.subtitle.get();
  const bool proverb = puzzleView::isProverb(puzzle);
  if (!sub || (proverb && !puzzleView::noScale(puzzle))) return;  // the proverb keeps its own line
  const std::string plain = sub->text();
  sub->setText(" - " + plain);
  bool numberGone = false;
  if (lineWidth({sub, title, number}) >= availWidth) {
    shrink(title, 6);
    shrink(sub, 4);
    shrink(number, 14);
    if (lineWidth({sub, title, number}) >= availWidth && title) title->setText("");
    // Measured again after the word may have gone, with a tenth of tolerance: for 500 of room the
    // number goes only when the line still takes 550.
    if (lineWidth({sub, title, number}) >= 1.1 * availWidth && number) {
      number->setText("");
      numberGone = true;
    }
  }
  if (puzzle.type == Puzzle::Type::Syllable && number) {
    number->setText("");
    numberGone = true;
  }
  // The dash joins the subtitle to what stands before it; with nothing left there it goes too.
  if (numberGone || lineWidth({title, number}) == 0) sub->setText(plain);
  if (title) sub->y = title->y;
  layoutLine({{title, 10}, {number, 0}, {sub, 0}}, centerX);
}

void keepWithin(const Line& line, double left, double right) {
  Text* texts[] = {line.title.get(), line.number.get(), line.subtitle.get(), line.hollinTitle.get()};
  // Only the texts on the title's own line: a proverb's subtitle keeps its line below.
  const double y = line.title ? line.title->y : 0;
  // Measures the visible span at the current scale; with no visible text on the line, lo stays
  // above hi and the result is false.
  auto extent = [&](double& lo, double& hi) {
    lo = 1e9;
    hi = -1e9;
    for (Text* t : texts) {
      if (!shows(t) || t->y != y) continue;
      const double l = t->x - t->anchorX * t->width() * t->xScale;
      lo = std::min(lo, l);
      hi = std::max(hi, l + t->width() * t->xScale);
    }
    return lo <= hi;
  };
  double lo = 0, hi = 0;
  if (right <= left || !extent(lo, hi)) return;
  if (hi - lo > right - left) {
    // A line from 100 to 700 in a room from 50 to 450 gets k = 2/3 about 400, so it spans 200 to
    // 600; the shift below then moves it by -150 to fill the room.
    const double k = (right - left) / (hi - lo), mid = (lo + hi) / 2;
    for (Text* t : texts) {
      if (!shows(t) || t->y != y) continue;
      t->x = mid + (t->x - mid) * k;
      t->xScale *= k;
      t->yScale *= k;
    }
    extent(lo, hi);
  }
  const double shift = lo < left ? left - lo : hi > right ? right - hi : 0;
  for (Text* t : texts)
    if (shows(t) && t->y == y) t->x += shift;
}

}  // namespace levelTitle
