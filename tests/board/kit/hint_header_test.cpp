// The syllable hint header: blocks by syllable with their pieces, the letters shown for the
// exposed syllables only, exposing one more, extra blocks past the word, and the drop away.
#include <gtest/gtest.h>

#include "board/kit/hint_header.hpp"
#include "board_fixture.hpp"

namespace {

using platform::Ref;

class HintHeaderTest : public BoardDrawnTest {
 protected:
  Ref<HintHeader> header(std::string word, std::vector<std::string> syllables, int exposed) {
    HintHeader::Options o;
    o.parent = layer;
    o.word = std::move(word);
    o.syllables = std::move(syllables);
    o.exposedBlocks = exposed;
    o.letterWidth = 80;
    auto h = HintHeader::create(o);
    h->x = 800;
    h->y = 200;
    return h;
  }
  static std::vector<std::string> letters(const HintHeader& h) {
    std::vector<std::string> out;
    for (const auto& b : h.letterViews) out.push_back(b->letter->text());
    return out;
  }
};

TEST_F(HintHeaderTest, SyllablesShowOneAtATime) {
  // "سفينة": س | في | نة
  auto h = header("سفينة", {"س", "في", "نة"}, 0);
  EXPECT_EQ(letters(*h), (std::vector<std::string>{"", "", "", "", ""}));
  h->exposeSyllable(2);
  EXPECT_EQ(letters(*h), (std::vector<std::string>{"", "ف", "ي", "", ""}));
  EXPECT_EQ(h->exposedBlocks, 2);
  EXPECT_DOUBLE_EQ(h->letterViews[1]->letter->y, -5);
  EXPECT_DOUBLE_EQ(h->letterViews[2]->letter->y, -15);  // "ي" stands higher
  h->exposeSyllable(1);
  EXPECT_EQ(letters(*h), (std::vector<std::string>{"س", "ف", "ي", "", ""}));

  // Right to left, 20 apart between syllables, the row centred on the band.
  const auto& v = h->letterViews;
  EXPECT_DOUBLE_EQ(v[0]->x - v[1]->x, 80 + 20);
  EXPECT_DOUBLE_EQ(v[1]->x - v[2]->x, 80);
  const double width = 2 * 20 + 5 * 80;
  EXPECT_DOUBLE_EQ(h->row->x, -400 + width / 2);
  rt_->advance(2000);  // the blocks have risen into place
  EXPECT_DOUBLE_EQ(v[0]->y, 60);
  EXPECT_DOUBLE_EQ(v[0]->alpha, 1);
}

TEST_F(HintHeaderTest, PiecesFollowTheLettersPlaceInItsSyllable) {
  struct Case {
    int place, count;
    const char* image;
    double rotation;
  };
  for (const Case& c : {Case{1, 1, "piece_alone-2", 0}, Case{1, 2, "piece_end-2", 0}, Case{2, 2, "piece_end-2", 180},
                        Case{2, 3, "piece_sides-2", 0}, Case{3, 3, "piece_end-2", 180}}) {
    const auto p = HintHeader::pieceFor(c.place, c.count);
    EXPECT_EQ(p.image, c.image) << c.place << "/" << c.count;
    EXPECT_EQ(p.rotation, c.rotation) << c.place << "/" << c.count;
  }
  auto h = header("بر", {"ب", "ر"}, 2);
  ASSERT_TRUE(h->letterViews[0]->bg);  // the piece art is there
  EXPECT_DOUBLE_EQ(h->letterViews[0]->bg->width(), 80);
}

TEST_F(HintHeaderTest, BlocksPastTheWordStayBlankAndTheHeaderDropsAway) {
  auto h = header("قط", {"ق", "طة", "ة"}, 3);
  EXPECT_EQ(letters(*h), (std::vector<std::string>{"ق", "ط", "", ""}));
  h->exposeSyllable(3);
  EXPECT_EQ(letters(*h), (std::vector<std::string>{"ق", "ط", "", ""}));
  bool done = false;
  h->hideAndRemove([&] { done = true; });
  rt_->advance(100);
  EXPECT_FALSE(done);
  rt_->advance(1000);
  EXPECT_TRUE(done);
  EXPECT_TRUE(h->isRemoved());
}

}  // namespace
