/*
 * Builds every letter block of a word up front, then changes only their texts as syllables are
 * shown. create copies the options and runs build, which stores the blocks in one flat list, blank
 * ones included. exposeSyllable finds its blocks there by adding up syllable lengths, so syllables
 * and the list must stay as build left them.
 */
#include "board/kit/hint_header.hpp"

#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/codecs.hpp"
#include "platform/services/files.hpp"

using platform::Ref;
using platform::tweenTo;
namespace prop = platform::prop;

namespace {

double contentWidth() { return platform::Runtime::current().stage().content().width; }

// The letter of the word at position n (from 1), or blank past its end.
std::string letterAt(const std::vector<std::string>& letters, std::size_t n) {
  return n >= 1 && n <= letters.size() ? letters[n - 1] : std::string();
}

}  // namespace

void HintHeader::LetterBlock::setFillColor(double r, double g, double b, double a) {
  if (bg) bg->setFillColor(r, g, b, a);
}

void HintHeader::LetterBlock::setTextColor(double r, double g, double b, double a) {
  if (letter) letter->setFillColor(r, g, b, a);
}

void HintHeader::LetterBlock::setLetter(const std::string& text) {
  if (!letter) return;
  letter->setText(text);
  letter->y = letterY(text);
}

HintHeader::Piece HintHeader::pieceFor(int place, int count) {
  // Tested first, because a lone letter is also at place 1 and would get an end piece. Three
  // letters give end, sides, and end turned by 180.
  if (count <= 1) return {"piece_alone-2", 0};
  if (place == 1) return {"piece_end-2", 0};
  if (place == count) return {"piece_end-2", 180};
  return {"piece_sides-2", 0};
}

double HintHeader::letterY(const std::string& letter) {
  if (letter == "ي") return -15;
  if (letter == "ج" || letter == "ح" || letter == "خ") return -12;
  return -5;
}

Ref<HintHeader> HintHeader::create(const Options& o) {
  auto h = std::make_shared<HintHeader>();
  h->name = "hintHeader";
  h->word = o.word;
  h->syllables = o.syllables;
  h->exposedBlocks = o.exposedBlocks;
  h->letterWidth = o.letterWidth;
  platform::display::place(h, o.parent);
  // build calls shared_from_this, so it has to wait until a shared pointer owns the header.
  h->build();
  return h;
}

void HintHeader::build() {
  auto self = std::static_pointer_cast<platform::Group>(shared_from_this());
  const double W = contentWidth(), lw = letterWidth;
  band = platform::display::newRect(self, -W / 2, 0.75 * lw, W, 1.5 * lw);
  band->setFillColor(1, 1, 1);
  band->alpha = 0;
  tweenTo(band, {prop::alpha(0.5)}).delay(200);

  row = platform::display::newGroup(self);
  row->name = "letters";
  const auto letters = platform::utf8::chars(word);
  const auto blue = colors::toRGB(colors::darkBlue).value_or(colors::RGBA{});
  const auto font = app_consts::get(app_consts::bold);
  std::size_t n = 0;
  for (std::size_t k = 1; k <= syllables.size(); ++k) {
    const auto own = platform::utf8::chars(syllables[k - 1]);
    for (std::size_t place = 1; place <= own.size(); ++place) {
      // n runs on across syllables and is the position in the word; place restarts in each
      // syllable and only picks the piece.
      ++n;
      auto block = std::make_shared<LetterBlock>();
      block->name = "letterBlock";
      platform::display::place(block, row);
      const Piece piece = pieceFor(int(place), int(own.size()));
      block->bg = platform::display::newImage(block, "res/ui/" + piece.image + ".png", platform::files::Dir::Resource,
                                              lw, lw);
      if (block->bg) block->bg->rotation = piece.rotation;
      platform::display::TextOptions t;
      t.parent = block;
      t.font = font.is_string() ? font.get<std::string>() : "";
      t.fontSize = letterSize;
      t.align = platform::TextAlign::Center;
      block->letter = platform::display::newText(t);
      block->setTextColor(blue.r, blue.g, blue.b);
      block->setLetter(int(k) <= exposedBlocks ? letterAt(letters, n) : std::string());
      // With width 80 and syllables of two and one letters, the block centres fall at -40, -120
      // and -220; the last includes one gap of 20.
      block->x = -double(k - 1) * syllableGap - (double(n) - 0.5) * lw;
      block->y = 0.75 * lw;
      block->alpha = 0;
      // Starts 200 below the resting line, so the relative move of -200 ends exactly on it.
      // Syllables follow each other by 200 ms.
      block->y += 200;
      tweenTo(block, {prop::y(-200), prop::alpha(1)})
          .relative()
          .delay(platform::Ms(200 * k))
          .ease(comm::utils::inOutCubicOvershoot);
      letterViews.push_back(block);
    }
  }
  // The blocks run from 0 to -width in the row's own space, so half the width centres them: 20 + 3
  // x 80 = 260 shifts the row by 130.
  const double width = syllables.empty() ? 0 : double(syllables.size() - 1) * syllableGap + double(n) * lw;
  row->x = -W / 2 + width / 2;
}

void HintHeader::exposeSyllable(int k) {
  if (k < 1 || k > int(syllables.size())) return;
  const auto letters = platform::utf8::chars(word);
  std::size_t first = 1;
  // Counts characters, not bytes, to match the split in build. After a first syllable of two
  // letters, syllable 2 starts at 3.
  for (int i = 1; i < k; ++i) first += platform::utf8::length(syllables[std::size_t(i - 1)]);
  const std::size_t count = platform::utf8::length(syllables[std::size_t(k - 1)]);
  for (std::size_t j = 0; j < count; ++j) {
    const std::size_t n = first + j;
    if (n - 1 < letterViews.size()) letterViews[n - 1]->setLetter(letterAt(letters, n));
  }
  exposedBlocks = k;
}

void HintHeader::hideAndRemove(std::function<void()> onDone) {
  tweenTo(shared_from_this(), {prop::y(200)})
      .relative()
      .delay(200)
      .ease(comm::utils::inOutCubicOvershoot)
      .then([this, onDone = std::move(onDone)]() mutable {
        // Moved to a local so that the callback no longer depends on this closure once removeSelf
        // has run.
        auto done = std::move(onDone);
        removeSelf();
        if (done) done();
      });
}
