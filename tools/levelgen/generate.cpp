/*
 * Turns the word lists and the plan into the text of the level data files, held in memory under
 * their paths. The Generator's constructor loads the inputs; run then builds the catalogue, the
 * Ramadan list and the World Cup list, in that order. Each generated level goes through make,
 * which calls a builder for its kind with a fresh seed until checkRecord finds no fault. The
 * builders share the counts in used_, through which words and themes already taken fall behind
 * fresher ones, so changing one level can change the levels built after it. Sheets and descriptors
 * are gathered on the way and written out last.
 */
#include "generate.hpp"

#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>

#include "check.hpp"
#include "core.hpp"
#include "grids.hpp"

namespace levels {

namespace {

// One entry of the picture pool. The entries live in pool_, and the rest of the generator refers
// to them by pointer.
struct PictureWord {
  std::string word, emoji, theme;
  std::vector<std::string> syll;  // syllable tiles, empty when the word is one tile
  Word letters;
};

// A named choice of pool words. It owns none of them: the pointers lead into pool_.
struct Theme {
  std::string key, name;
  std::vector<const PictureWord*> words;
};

// A proverb as the word list gives it. showUp, posInfo and onSolved are null when the list leaves
// them out, and are then left out of the output too.
struct Proverb {
  std::string name, text;
  Json symbols, showUp, posInfo, onSolved;
};

// Returns one part more than there are separators, so two separators in a row give an empty part
// and an empty string gives one empty part.
std::vector<std::string> splitOn(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char ch : s) {
    if (ch == sep) out.push_back(cur), cur.clear();
    else cur += ch;
  }
  out.push_back(cur);
  return out;
}

// The row of a size table that applies at a level: the last row whose first entry <= level.
Json sizeAt(const Json& table, int level) {
  // A level below the first entry of the table still gets the first row.
  Json row = table.at(0);
  // The scan runs to the end, so the rows must stand in ascending order of their first entry. With
  // rows starting at 1, 20 and 50, level 30 takes row 1, then row 20, and passes over row 50.
  for (const auto& r : table)
    if (r.at(0).get<int>() <= level) row = r;
  return row;
}

// Holds the loaded inputs and everything gathered during one run. byWord_ and themes_ point into
// this object's own pool_, so a copy of a Generator would still refer to the pool of the first
// one.
class Generator {
 public:
  explicit Generator(const GenPaths& p) {
    const Json pictures = readJson(p.words / "pictures.json");
    for (const auto& e : pictures.at("pictures")) {
      PictureWord w{e.at("word"), e.at("emoji"), e.at("theme"), {}, letters(e.at("word").get<std::string>())};
      // The tiles are written with hyphens between them. A word without this entry keeps an empty
      // list, and the syllable levels pass over it.
      if (e.contains("syll")) w.syll = splitOn(e["syll"], '-');
      pool_.push_back(w);
    }
    // Pointers are taken only now that the pool is complete, because push_back may move its
    // elements. If a word stands in the pool twice, the later entry is the one found by name.
    for (const auto& w : pool_) byWord_[w.word] = &w;
    const Json common = readJson(p.words / "common.json");
    for (const auto& w : common.at("words")) common_.push_back(w.get<std::string>());
    const Json proverbs = readJson(p.words / "proverbs.json");
    for (const auto& e : proverbs.at("proverbs"))
      proverbs_.push_back({e.at("name"), e.at("text"), e.at("symbols"), e.value("showUp", Json()),
                           e.value("posInfo", Json()), e.value("onSolved", Json())});
    plan_ = readJson(p.plan / "plan.json");
    overrides_ = readJson(p.plan / "overrides.json");
    // The hidden-word maps that tools/artgen draws, listed as level assets.
    if (std::filesystem::exists(p.plan / "hidden_words.json")) {
      const Json maps = readJson(p.plan / "hidden_words.json");
      for (const auto& m : maps.at("maps")) {
        // The same dotted name goes into the "draws" member of the level that uses the map, in
        // hiddenWordsLevel; the two must stay alike.
        wordMaps_.push_back("x.syll." + m.at("name").get<std::string>() + "_words");
        hiddenMaps_[m.at("name").get<std::string>()] = m;
      }
    }
    seed_ = plan_.at("seed").get<std::uint64_t>();
    // A plan theme may gather several pool themes. The words follow the order of its "pool" list,
    // and within one pool theme the order of the pool.
    for (const auto& [key, t] : plan_.at("themes").items()) {
      Theme theme{key, t.at("name"), {}};
      for (const auto& poolTheme : t.at("pool"))
        for (const auto& w : pool_)
          if (w.theme == poolTheme) theme.words.push_back(&w);
      themes_.push_back(theme);
    }
  }

  Files run() {
    Files files;
    // The order of the three builders matters: they share the usage counts, so each list is made
    // from what the ones before it left fresh.
    buildCatalogue();
    buildRamadan();
    buildWorldcup();
    // The variants are copied from the overrides as they stand; they do not pass through make.
    Json catalogueExtra = {{"variants", overrides_.at("variants")}};
    files["x/levels.json"] = recordsFile(
        "The built-in level catalogue, made by tools/levelgen: records in map order (record n is map level n), "
        "and the regional variants that replace records by id for players of some countries. Ids are the keys of "
        "the players' progress: they never change.",
        "levels", catalogue_, catalogueExtra);
    files["x/ramadan_levels.json"] = recordsFile(
        "Built-in Ramadan levels, made by tools/levelgen: entry n is event day n. Pictures are pool pictures that "
        "the build copies into x/ram/; clue pictures carry their folder.",
        "levels", ramadan_);
    files["x/worldcup_levels.json"] = recordsFile(
        "Built-in World Cup levels, made by tools/levelgen: entry n is event day n, of the kinds of the plan's "
        "cycle. Picture sheets are modules in x/wc/; the syllable levels' pool pictures are copied there by the "
        "build; clue pictures carry their folder.",
        "levels", worldcup_);
    for (const auto& [path, d] : descriptors_) files[path] = descriptorFile(d);
    Json names = Json::array();
    for (const auto& [path, d] : descriptors_) {
      // Five characters are the length of ".json": "x/ram/a.json" becomes "x/ram/a" and then
      // "x.ram.a".
      std::string module = path.substr(0, path.size() - 5);  // without ".json"
      std::replace(module.begin(), module.end(), '/', '.');
      names.push_back(module);
    }
    files["x/modules.json"] = "{\n \"descriptors\": [\n" + [&] {
      std::string s;
      for (std::size_t i = 0; i < names.size(); ++i) s += "  " + names[i].dump() + (i + 1 < names.size() ? ",\n" : "\n");
      return s;
    }() + " ],\n \"wordMaps\": [" + [&] {
      // Each name brings its own line break before it, so an empty list comes out as "[]" on one
      // line.
      std::string s;
      for (std::size_t i = 0; i < wordMaps_.size(); ++i)
        s += std::string(i ? ",\n" : "\n") + "  " + Json(wordMaps_[i]).dump();
      return s + (wordMaps_.empty() ? "" : "\n ");
    }() + "]\n}\n";
    files["levels/sheets.json"] = recordsFile(
        "Picture sheets of the generated levels, drawn by tools/artgen: each frame is the colour emoji of one word.",
        "sheets", sheets_);
    // The sets give sorted names without repeats. The Ramadan keys are kept without their
    // extension and get it back here, while the World Cup names carry theirs already.
    std::string ram;
    for (const auto& key : ramPictures_) ram += key + ".png\n";
    files["levels/ram_pictures.txt"] = ram;
    std::string wc;
    for (const auto& name : wcPictures_) wc += name + "\n";
    files["levels/wc_pictures.txt"] = wc;
    return files;
  }

 private:
  // ---- choosing words ----

  // Words sorted by how often they were used, with random ties: repeats are spread out.
  template <class T, class Key>
  std::vector<T> freshFirst(std::vector<T> items, Key key, Rng& rng) {
    rng.shuffle(items);
    // The sort is stable, so items used equally often keep the random order of the shuffle. The
    // key decides which count is read: picture words use the bare word, while themes, letter-mix
    // bases and letter-mix answers carry a prefix that keeps their counts apart.
    std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) { return used_[key(a)] < used_[key(b)]; });
    return items;
  }
  void use(const std::string& w) { ++used_[w]; }

  // k words of the theme whose sizes add up to `total` (sizes by `size`), fresh words first.
  std::vector<const PictureWord*> pickSum(const std::vector<const PictureWord*>& cands, int total, int minWords,
                                          int maxWords, const std::function<int(const PictureWord&)>& size, Rng& rng) {
    // A depth-first search with backtracking over the words in fresh-first order; an empty result
    // means that no fitting choice was found. For a total of 8, at least two words and sizes 5, 4,
    // 3, 2, it takes 5, skips 4 as too large for the 3 left, takes 3 and is done.
    auto ordered = freshFirst(cands, [](const PictureWord* w) { return w->word; }, rng);
    std::vector<const PictureWord*> chosen;
    // Limits the calls of the whole search, not of one branch. Once it is spent every further call
    // fails at once, so a hard sum ends as "not found" instead of running on.
    long budget = 20000;
    std::function<bool(std::size_t, int)> go = [&](std::size_t from, int left) -> bool {
      if (--budget < 0) return false;
      // The sum is full here, so a choice with too few words cannot be mended by adding one; the
      // search has to step back.
      if (left == 0) return int(chosen.size()) >= minWords;
      if (int(chosen.size()) >= maxWords) return false;
      for (std::size_t i = from; i < ordered.size(); ++i) {
        int s = size(*ordered[i]);
        // Size 0 would be taken without bringing the sum nearer, so such words are passed over.
        if (s <= 0 || s > left) continue;
        chosen.push_back(ordered[i]);
        // Going on from i + 1 keeps a list entry from being chosen twice.
        if (go(i + 1, left - s)) return true;
        chosen.pop_back();
      }
      return false;
    };
    if (!go(0, total)) return {};
    return chosen;
  }

  const Theme& themeFor(const std::string& key) const {
    for (const auto& t : themes_)
      if (t.key == key) return t;
    throw std::runtime_error("levelgen: no theme \"" + key + "\"");
  }
  // Chooses among the themes that pass the test, least used first. "mixed" never competes: it is
  // the fallback when no other theme fits, taken without asking the test and without counting its
  // use.
  const Theme& pickTheme(Rng& rng, const std::function<bool(const Theme&)>& fits) {
    std::vector<const Theme*> ok;
    for (const auto& t : themes_)
      if (t.key != "mixed" && fits(t)) ok.push_back(&t);
    if (ok.empty()) return themeFor("mixed");
    auto ordered = freshFirst(ok, [](const Theme* t) { return "theme:" + t->key; }, rng);
    // A random one of the three least used, so that themes vary without following a fixed round.
    const Theme* t = ordered[rng.below(std::min<int>(3, int(ordered.size())))];
    use("theme:" + t->key);
    return *t;
  }
  // Throws for an unknown word, so a misspelt word in the plan or the overrides stops the run.
  const PictureWord& wordOf(const std::string& w) const {
    auto it = byWord_.find(w);
    if (it == byWord_.end()) throw std::runtime_error("levelgen: \"" + w + "\" is not in the picture pool");
    return *it->second;
  }

  // ---- the kinds ----

  std::optional<Json> fillLevel(const std::string& id, Rng& rng, const Json& spec, int level) {
    Json size = sizeAt(plan_["sizes"]["fill"], level);
    // The columns of a size row are first level, rows, columns and stones. The spec of a pinned
    // level may set its own rows and columns.
    int rows = spec.value("rows", size[1].get<int>()), cols = spec.value("cols", size[2].get<int>());
    int stones = spec.contains("rows") ? -1 : size[3].get<int>();
    std::vector<const PictureWord*> words;
    const Theme* theme = nullptr;
    if (spec.contains("words")) {
      theme = &themeFor(spec["theme"]);
      for (const auto& w : spec["words"]) words.push_back(&wordOf(w));
      int total = 0;
      for (auto* w : words) total += int(w->letters.size());
      // With the words given, the stones are the cells that the words leave: words of 18 letters
      // in a grid of 4 x 5 leave 2.
      stones = rows * cols - total;
    } else {
      // The words must fill this many cells exactly, since the stones take the rest.
      const int total = rows * cols - stones;
      theme = &pickTheme(rng, [&](const Theme& t) {
        int letters = 0;
        for (auto* w : t.words)
          if (w->letters.size() <= 7) letters += int(w->letters.size());
        // The 12 letters to spare give pickSum room to hit the total exactly. A 5 x 5 grid with
        // one stone needs 24 letters, so the theme must offer at least 36 in words of up to seven
        // letters.
        return int(t.words.size()) >= 6 && letters >= total + 12;
      });
      std::vector<const PictureWord*> cands;
      for (auto* w : theme->words)
        if (w->letters.size() >= 2 && int(w->letters.size()) <= std::min(7, total)) cands.push_back(w);
      // The word count is bounded by the total: 24 letters allow 4 to 13 words. The lower bound
      // keeps the level from being filled by a few long words.
      words = pickSum(cands, total, std::max(2, total / 6), total / 2 + 1, [](const PictureWord& w) { return int(w.letters.size()); }, rng);
      if (words.empty()) return std::nullopt;
    }
    std::vector<Word> ws;
    for (auto* w : words) ws.push_back(w->letters);
    auto grid = buildFillGrid(rows, cols, ws, stones, rng);
    // No grid for these words: make tries the level again with another seed.
    if (!grid) return std::nullopt;
    const PictureWord& pic = spec.contains("picture") ? wordOf(spec["picture"]) : *words[rng.below(int(words.size()))];
    Json rec = {{"id", id}, {"type", 1}, {"rows", rows}, {"cols", cols}, {"img", picturePath(pic.emoji)},
                {"letters", grid->letters}, {"words", grid->paths}, {"header", theme->name}};
    // Merged last, so members given in the spec replace the generated ones of the same name.
    if (spec.contains("record")) rec.update(spec["record"]);
    for (auto* w : words) use(w->word);
    return rec;
  }

  // The hidden-word map the plan gives this level, if any.
  const Json* hiddenMapAt(int level) const {
    // Returns null for a level without a map. In a const method operator[] on a Json needs the key
    // to exist, which is why contains is asked first each time.
    if (!plan_.contains("hiddenWords")) return nullptr;
    const std::string key = std::to_string(level);
    if (!plan_["hiddenWords"].contains(key)) return nullptr;
    // A name without a map is an error in the plan and ends the run, rather than quietly giving an
    // ordinary syllable level.
    auto it = hiddenMaps_.find(plan_["hiddenWords"][key].get<std::string>());
    if (it == hiddenMaps_.end())
      throw std::runtime_error("plan: level " + key + " names a hidden-word map that does not exist");
    return &it->second;
  }

  // A syllable level over a picture that hides its words: every word of the map, its tiles as
  // the map splits it, shuffled over the first cells; five columns up to 20 tiles, else six.
  Json hiddenWordsLevel(const std::string& id, Rng& rng, const Json& map) {
    std::vector<std::vector<std::string>> words;
    std::size_t tiles = 0;
    for (const auto& s : map.at("syll")) {
      words.push_back(splitOn(s.get<std::string>(), '-'));
      tiles += words.back().size();
    }
    const int cols = tiles <= 20 ? 5 : 6;
    // Rounds up to whole rows: 23 tiles in six columns give (23 + 5) / 6 = 4 rows, so 24 cells
    // with one blank.
    const int rows = int((tiles + std::size_t(cols) - 1) / std::size_t(cols));
    // The tiles fill the first cells; the cells past the last tile are blank.
    std::vector<int> cells(tiles);
    // cells[k] is the cell, counted from 1, that receives tile k when the words are read one after
    // another. Shuffling it scatters the tiles, while the blanks stay at the end because only the
    // first cells take part.
    for (std::size_t i = 0; i < tiles; ++i) cells[i] = int(i) + 1;
    rng.shuffle(cells);
    std::vector<std::string> syllables(tiles);
    Json wordCells = Json::array();
    std::size_t next = 0;
    for (const auto& w : words) {
      Json list = Json::array();
      for (const auto& s : w) {
        // One step fills both sides of the puzzle: the tile goes into its cell, and the cell's
        // number joins the word's answer, in tile order.
        syllables[std::size_t(cells[next] - 1)] = s;
        list.push_back(cells[next++]);
      }
      wordCells.push_back(list);
    }
    const std::string name = map.at("name");
    return Json{{"id", id}, {"type", 2}, {"rows", rows}, {"cols", cols}, {"img", "x/syll/" + name + ".png"},
                {"syllables", syllables}, {"words", wordCells}, {"header", map.at("header")},
                {"draws", "x.syll." + name + "_words"}};
  }

  std::optional<Json> syllLevel(const std::string& id, Rng& rng, int level) {
    if (const Json* map = hiddenMapAt(level)) {
      // The pool words the generated level would have taken still count as used, so that the
      // levels after this one come out as they always did.
      if (!poolSyllLevel(id, rng, level)) return std::nullopt;
      // buildCatalogue compares this set with the plan at the end, to find mapped levels that
      // never came through here.
      hiddenLevelsBuilt_.insert(level);
      return hiddenWordsLevel(id, rng, *map);
    }
    return poolSyllLevel(id, rng, level);
  }

  // Unlike the hidden-word level, this one has no blank cells: the chosen words have exactly rows
  // x cols tiles together.
  std::optional<Json> poolSyllLevel(const std::string& id, Rng& rng, int level) {
    Json size = sizeAt(plan_["sizes"]["syll"], level);
    int rows = size[1], cols = size[2];
    const Theme& theme = pickTheme(rng, [&](const Theme& t) {
      int tiles = 0;
      for (auto* w : t.words)
        if (w->syll.size() <= 4) tiles += int(w->syll.size());
      // Six tiles more than the grid holds, so that pickSum has a choice when it must hit the
      // number exactly. Words without tiles add nothing to this sum.
      return tiles >= rows * cols + 6;
    });
    std::vector<const PictureWord*> cands;
    for (auto* w : theme.words)
      if (!w->syll.empty() && w->syll.size() <= 4) cands.push_back(w);
    // Three to eight words of one to four tiles each. Other words were left out of the candidates
    // above.
    auto words = pickSum(cands, rows * cols, 3, 8, [](const PictureWord& w) { return int(w.syll.size()); }, rng);
    if (words.empty()) return std::nullopt;
    std::vector<int> cells(rows * cols);
    for (int i = 0; i < rows * cols; ++i) cells[i] = i + 1;
    // The same scheme as in hiddenWordsLevel: a shuffled list of cell numbers from 1, handed out
    // to the tiles word by word.
    rng.shuffle(cells);
    std::vector<std::string> syllables(rows * cols);
    Json wordCells = Json::array();
    std::size_t next = 0;
    for (auto* w : words) {
      Json list = Json::array();
      for (const auto& s : w->syll) {
        syllables[cells[next] - 1] = s;
        list.push_back(cells[next++]);
      }
      wordCells.push_back(list);
    }
    for (auto* w : words) use(w->word);
    // The level's picture is that of the first chosen word.
    return Json{{"id", id}, {"type", 2}, {"rows", rows}, {"cols", cols}, {"img", picturePath(words.front()->emoji)},
                {"syllables", syllables}, {"words", wordCells}, {"header", theme.name}};
  }

  // Extra keyboard letters: distinct letters that are not in the answer.
  std::string decoys(const Word& answer, Rng& rng) {
    static const std::vector<std::string> alphabet = letters("ابتثجحخدذرزسشصضطظعغفقكلمنهوية");
    std::vector<std::string> pool;
    for (const auto& l : alphabet)
      if (std::find(answer.begin(), answer.end(), l) == answer.end()) pool.push_back(l);
    rng.shuffle(pool);
    // Answer and extra letters come to ten together: an answer of four letters gets six more, and
    // one of ten or more gets none.
    int n = std::max(0, 10 - int(answer.size()));
    pool.resize(std::min<std::size_t>(pool.size(), n));
    return join(pool);
  }

  std::optional<Json> crossLevel(const std::string& id, Rng& rng, int level) {
    Json size = sizeAt(plan_["sizes"]["cross"], level);
    int want = size[1], maxR = size[2], maxC = size[3];
    const Theme& theme = pickTheme(rng, [](const Theme& t) { return t.words.size() >= 8; });
    std::vector<const PictureWord*> cands;
    for (auto* w : theme.words)
      if (w->letters.size() >= 2 && int(w->letters.size()) <= std::max(maxR, maxC)) cands.push_back(w);
    cands = freshFirst(cands, [](const PictureWord* w) { return w->word; }, rng);
    // Three words more than wanted give the grid builder spares when some do not cross. The
    // minimum matters: a plain resize could lengthen the list with null pointers.
    cands.resize(std::min<std::size_t>(cands.size(), want + 3));
    std::vector<Word> ws;
    for (auto* w : cands) ws.push_back(w->letters);
    auto grid = buildCrossGrid(ws, want, maxR, maxC, rng);
    if (!grid) return std::nullopt;
    Json clues = Json::array();
    for (const auto& e : grid->entries) {
      // entries refer to words by their index in ws, which has the same order as cands; neither
      // may be reordered between the two loops.
      const PictureWord& w = *cands[e.word];
      clues.push_back({{"q", picturePath(w.emoji)}, {"a", w.word}, {"r", e.r}, {"c", e.c}, {"d", e.d},
                       {"e", decoys(w.letters, rng)}});
      // Only words that found a place are counted, so the spares stay as fresh as they were.
      use(w.word);
    }
    return Json{{"id", id}, {"type", 3}, {"rows", grid->rows}, {"cols", grid->cols}, {"img", clues[0]["q"]},
                {"header", theme.name}, {"clues", clues}};
  }

  // Base words of the letter mix: a common word and the common words its letters make.
  struct Base {
    std::string word;
    // The base word itself is among them, since it can be made from its own letters.
    std::vector<std::string> subs;
    int longOnes = 0;  // subs of three letters or more
  };
  // Comparing all common words with each other is slow, so the result is kept for each length
  // limit. The reference stays valid when other limits are added later, because a std::map does
  // not move its elements.
  const std::vector<Base>& basesFor(int maxLen) {
    auto& cached = bases_[maxLen];
    if (!cached.empty()) return cached;
    std::vector<Word> ls;
    for (const auto& w : common_) ls.push_back(letters(w));
    for (std::size_t b = 0; b < common_.size(); ++b) {
      if (ls[b].size() < 3 || int(ls[b].size()) > maxLen) continue;
      // A multiset, because a letter may be used only as often as the base word has it.
      std::multiset<std::string> bag(ls[b].begin(), ls[b].end());
      Base base{common_[b], {}, 0};
      for (std::size_t w = 0; w < common_.size(); ++w)
        if (ls[w].size() >= 2 && within(ls[w], bag)) {
          base.subs.push_back(common_[w]);
          if (ls[w].size() >= 3) ++base.longOnes;
        }
      cached.push_back(base);
    }
    return cached;
  }

  // The bag is passed by value, so each test takes letters from its own copy. Erasing through the
  // iterator removes one occurrence, not all equal ones: a bag of a, b, b allows "bab" but not
  // "abba", whose second a is missing.
  static bool within(const Word& w, std::multiset<std::string> bag) {
    for (const auto& l : w) {
      auto it = bag.find(l);
      if (it == bag.end()) return false;
      bag.erase(it);
    }
    return true;
  }

  std::optional<Json> cookLevel(const std::string& id, Rng& rng, int level) {
    Json size = sizeAt(plan_["sizes"]["cook"], level);
    int minAnswers = size[1], maxLen = size[2];
    const std::vector<Base>& all = basesFor(maxLen);
    std::vector<Base> bases;
    for (const auto& b : all)
      if (b.longOnes >= minAnswers) bases.push_back(b);
    if (bases.empty()) return std::nullopt;
    auto ordered = freshFirst(bases, [](const Base& b) { return "base:" + b.word; }, rng);
    const Base& base = ordered.front();
    std::vector<std::string> longSubs;
    for (const auto& s : base.subs)
      if (letters(s).size() >= 3) longSubs.push_back(s);
    // Answers have their own counts, so one that stood on an earlier grid gives way to others even
    // under a different base.
    longSubs = freshFirst(longSubs, [](const std::string& s) { return "answer:" + s; }, rng);
    std::vector<Word> ws;
    for (const auto& s : longSubs) ws.push_back(letters(s));
    auto grid = buildCrossGrid(ws, std::min<int>(minAnswers, int(ws.size())), 7, 7, rng);
    // The builder may place fewer words than asked. Two are enough to accept the level, or one if
    // the size table asks for only one.
    if (!grid || int(grid->entries.size()) < std::min<int>(minAnswers, 2)) return std::nullopt;
    Json clues = Json::array();
    std::set<std::string> answers;
    for (const auto& e : grid->entries) {
      clues.push_back({{"a", longSubs[e.word]}, {"r", e.r}, {"c", e.c}, {"d", e.d}});
      answers.insert(longSubs[e.word]);
      use("answer:" + longSubs[e.word]);
    }
    // The remaining words of the base, among them the two-letter ones, go into extraWords, so no
    // word is both a clue and an extra.
    Json extra = Json::array();
    for (const auto& s : base.subs)
      if (!answers.count(s)) extra.push_back(s);
    Word wheel = letters(base.word);
    // Shuffles until the letters no longer spell the base word. The limit of eight is needed
    // because a word whose letters are all alike can never look different.
    for (int t = 0; t < 8 && join(wheel) == base.word; ++t) rng.shuffle(wheel);
    use("base:" + base.word);
    return Json{{"id", id}, {"type", 5}, {"rows", grid->rows}, {"cols", grid->cols}, {"letters", join(wheel)},
                {"header", "خلطة الحروف"}, {"clues", clues}, {"extraWords", extra}};
  }

  // Where each word's picture stands in the word-search picture: the centre of its frame in
  // the sheet, from the sheet's centre (the picture is shown centred on it), with the check
  // mark's scale and the frame's number.
  static Json picturePlaces(const Json& sheet) {
    // Anything but a sheet object gives an empty list.
    if (!sheet.is_object()) return Json::array();
    Json out = Json::array();
    const double w = sheet["sheetContentWidth"].get<double>(), h = sheet["sheetContentHeight"].get<double>();
    int frame = 0;
    for (const auto& f : sheet["frames"]) {
      // In a sheet 510 wide and 204 high, the frame at 1, 1 with sides of 100 has its centre at
      // 51, 51, which gives x = 51 - 255 = -204 and y = 51 - 102 = -51.
      const double x = f["x"].get<double>() + f["width"].get<double>() / 2 - w / 2;
      const double y = f["y"].get<double>() + f["height"].get<double>() / 2 - h / 2;
      out.push_back(Json::array({x, y, 0.8, ++frame}));
    }
    return out;
  }

  // A sheet of emoji pictures, one frame per word, kept for the art generator.
  Json sheetOf(const std::string& path, const std::vector<const PictureWord*>& words) {
    const int cell = 100, perRow = 5;
    int n = int(words.size());
    int cols = std::min(n, perRow), rows = (n + perRow - 1) / perRow;
    Json frames = Json::array(), draw = Json::array();
    for (int i = 0; i < n; ++i) {
      // Frames stand 102 apart and start at 1, which leaves an empty pixel around each. The
      // seventh word (i = 6) is in the second column of the second row, at x = 103 and y = 103.
      Json f = {{"x", (i % perRow) * (cell + 2) + 1}, {"y", (i / perRow) * (cell + 2) + 1}, {"width", cell}, {"height", cell}};
      frames.push_back(f);
      Json d = f;
      // Only the copy for the art generator names the emoji; the sheet returned for the level
      // holds the frames alone.
      d["emoji"] = words[i]->emoji;
      draw.push_back(d);
    }
    int w = cols * (cell + 2), h = rows * (cell + 2);
    // A side effect that outlives this call; make cuts sheets_ back when the attempt is given up.
    sheets_.push_back({{"path", path}, {"width", w}, {"height", h}, {"frames", draw}});
    return {{"frames", frames}, {"sheetContentWidth", w}, {"sheetContentHeight", h}};
  }

  std::optional<Json> hollinLevel(const std::string& id, Rng& rng, const Json& spec, int level) {
    Json size = sizeAt(plan_["sizes"]["hollin"], level);
    int rows = spec.value("rows", size[1].get<int>()), cols = spec.value("cols", size[2].get<int>());
    int count = size[3];
    // The row of the directions table holds its first level and then the list of directions
    // allowed from there.
    std::vector<std::string> dirs = sizeAt(plan_["directions"], level)[1].get<std::vector<std::string>>();
    std::vector<std::string> forced = spec.value("forced", std::vector<std::string>{});
    std::vector<const PictureWord*> words;
    const Theme* theme;
    if (spec.contains("words")) {
      theme = &themeFor(spec["theme"]);
      // Words named by the spec are taken as they are; the tests on length and overlap below apply
      // only to words chosen here.
      for (const auto& w : spec["words"]) words.push_back(&wordOf(w));
    } else {
      theme = &pickTheme(rng, [&](const Theme& t) { return int(t.words.size()) >= count + 2; });
      auto cands = freshFirst(theme->words, [](const PictureWord* w) { return w->word; }, rng);
      for (auto* w : cands) {
        if (int(words.size()) == count) break;
        const Word& l = w->letters;
        if (l.size() < 3 || int(l.size()) > std::max(rows, cols)) continue;
        Word rev(l.rbegin(), l.rend());
        // A word that reads the same backwards could be traced from either end, so its direction
        // would not be settled.
        if (rev == l) continue;
        bool clash = false;
        for (auto* o : words) {
          // Refuses a word that contains a chosen one or is contained in it, forwards or
          // backwards, because the shorter word could then be found inside the longer one.
          std::string a = w->word, b = o->word, ra = join(rev);
          clash = clash || a.find(b) != std::string::npos || b.find(a) != std::string::npos ||
                  b.find(ra) != std::string::npos || ra.find(b) != std::string::npos;
        }
        if (!clash) words.push_back(w);
      }
      // One word fewer than the table asks for is accepted; with less the attempt fails.
      if (int(words.size()) < count - 1) return std::nullopt;
    }
    const std::string img = "hollin_" + id;
    return searchRecord(id, rows, cols, words, dirs, forced, rng, img, "x/hollin/" + img + ".png", theme->name);
  }

  // The word search of the chosen words in a grid of rows x cols, its picture sheet at sheetPath.
  std::optional<Json> searchRecord(const std::string& id, int rows, int cols, const std::vector<const PictureWord*>& words,
                                   const std::vector<std::string>& dirs, const std::vector<std::string>& forced, Rng& rng,
                                   const std::string& img, const std::string& sheetPath, const std::string& title) {
    std::vector<Word> ws;
    for (auto* w : words) ws.push_back(w->letters);
    auto grid = buildSearchGrid(rows, cols, ws, dirs, forced, rng);
    if (!grid) return std::nullopt;
    // The sheet is made only once the grid exists, so a failed grid leaves no entry in sheets_.
    Json sheet = sheetOf(sheetPath, words);
    Json places = picturePlaces(sheet);
    Json entries = Json::array();
    for (std::size_t i = 0; i < words.size(); ++i) {
      // placed, words and places run in parallel: entry i of each belongs to the same word, so the
      // words must keep one order from the grid to the sheet.
      const auto& p = grid->placed[i];
      entries.push_back({{"r", p.r}, {"c", p.c}, {"d", p.d}, {"w", words[i]->word}, {"pos", places[i]}});
      use(words[i]->word);
    }
    return Json{{"id", id}, {"type", 4}, {"rows", rows}, {"cols", cols}, {"img", img}, {"title", title},
                {"letters", join(grid->letters)}, {"words", entries}, {"sheetInfo", sheet}};
  }

  // The proverb's words in a grid as close to square as fits them, with few stones.
  std::optional<Json> proverbLevel(const std::string& id, Rng& rng, const Proverb& p, const std::string& img) {
    std::vector<Word> ws;
    int total = 0;
    for (const auto& w : splitOn(p.text, ' ')) {
      // The text is split at single spaces, and each word is counted in letter units, not bytes.
      ws.push_back(letters(w));
      total += int(ws.back().size());
    }
    int bestR = 0, bestC = 0;
    for (int r = 3; r <= 8; ++r)
      for (int c = 3; c <= 7; ++c) {
        int stones = r * c - total;
        if (stones < 0 || stones > 3) continue;
        // Each step away from a square costs as much as four stones. For 18 letters, 3 x 6 scores
        // 12 with no stone and 4 x 5 scores 4 + 2 = 6, so 4 x 5 with two stones wins. The strict
        // comparison keeps the first of equal scores, here over 5 x 4.
        auto score = [&](int rr, int cc) { return std::abs(rr - cc) * 4 + (rr * cc - total); };
        if (!bestR || score(r, c) < score(bestR, bestC)) bestR = r, bestC = c;
      }
    // Thrown instead of returning nothing, because the size depends on the text alone and another
    // seed could not help.
    if (!bestR) throw std::runtime_error("levelgen: proverb \"" + p.name + "\" fits no grid");
    auto grid = buildFillGrid(bestR, bestC, ws, bestR * bestC - total, rng);
    if (!grid) return std::nullopt;
    Json rec = {{"id", id}, {"type", 1}, {"mthl", true}, {"img", img}, {"rows", bestR}, {"cols", bestC},
                {"letters", grid->letters}, {"words", grid->paths}};
    if (!p.onSolved.is_null()) rec["onSolved"] = p.onSolved;
    return rec;
  }

  Json proverbDescriptor(const Proverb& p) {
    Json d = {{"frames", Json::array()}, {"sheetContentWidth", 160}, {"sheetContentHeight", 160}};
    Json symbols = Json::array();
    for (const auto& s : p.symbols) {
      // Each symbol gets a frame of its own, and all frames cover the same full 160 x 160 area;
      // the symbols list names the pictures in the same order.
      d["frames"].push_back({{"x", 0}, {"y", 0}, {"width", 160}, {"height", 160}});
      symbols.push_back(emojiKey(s.get<std::string>()));
    }
    d["symbols"] = symbols;
    if (!p.posInfo.is_null()) d["posInfo"] = p.posInfo;
    if (!p.showUp.is_null()) d["showUp"] = p.showUp;
    return d;
  }

  // Makes one level, trying fresh seeds until the record passes every check.
  Json make(const std::string& id, Source source, const std::function<std::optional<Json>(Rng&)>& build) {
    for (int attempt = 0; attempt < 60; ++attempt) {
      Rng rng(levelSeed(seed_, id, attempt));
      // A rejected attempt must leave no trace, so the usage counts and the number of sheets are
      // noted here and put back below. Descriptors need no such step: they are stored by path, and
      // a later attempt writes to the same one.
      auto saved = used_;
      auto savedSheets = sheets_.size();
      auto rec = build(rng);
      if (rec) {
        // The descriptors of this run are still in memory and the pictures may not be drawn yet,
        // so the check looks at no files.
        auto faults = checkRecord(*rec, source, CheckOptions{{}, false});
        if (faults.empty()) return *rec;
        // Kept for the message thrown when every attempt has failed.
        lastFault_ = faults.front();
      }
      used_ = saved;
      sheets_.resize(savedSheets);
    }
    throw std::runtime_error("levelgen: level " + id + " could not be made (" + lastFault_ + ")");
  }

  // A position is filled from the first source that claims it: a pinned entry of the overrides,
  // then the next proverb, then the plan's cycle of kinds.
  void buildCatalogue() {
    const int count = plan_.at("count");
    std::map<int, Json> pinned;
    for (const auto& e : overrides_.at("levels")) pinned[e.at("position")] = e;
    const Json& cycle = plan_.at("cycle");
    const int first = plan_["proverbs"]["first"], every = plan_["proverbs"]["every"];
    // step counts only levels taken from the cycle, so pinned and proverb levels use up no turn.
    // With the cycle 1, 2, 3 and level 2 pinned, level 1 has kind 1 and level 3 has kind 2.
    std::size_t nextProverb = 0, step = 0;
    for (int level = 1; level <= count; ++level) {
      const std::string id = std::to_string(level);
      if (auto it = pinned.find(level); it != pinned.end()) {
        const Json& e = it->second;
        if (e.contains("record")) {
          // A complete record goes in untouched: it is not checked by make, and its words do not
          // count as used.
          catalogue_.push_back(e["record"]);
          continue;
        }
        const Json& spec = e.at("spec");
        int kind = spec.at("kind");
        catalogue_.push_back(make(id, Source::Catalogue, [&](Rng& rng) {
          // A pinned spec of kind 4 is a word search; every other kind number here makes a fill
          // level.
          return kind == 4 ? hollinLevel(id, rng, spec, level) : fillLevel(id, rng, spec, level);
        }));
        continue;
      }
      // With first 10 and every 10 the proverbs stand at 10, 20, 30 and so on. A pinned level on
      // such a place wins, and the proverb waits for the next place, since nextProverb has not
      // moved.
      if (level >= first && (level - first) % every == 0 && nextProverb < proverbs_.size()) {
        const Proverb& p = proverbs_[nextProverb++];
        descriptors_["x/fill/amthal/" + p.name + ".json"] = proverbDescriptor(p);
        catalogue_.push_back(make(id, Source::Catalogue, [&](Rng& rng) { return proverbLevel(id, rng, p, p.name); }));
        continue;
      }
      int kind = cycle[step++ % cycle.size()];
      catalogue_.push_back(make(id, Source::Catalogue, [&](Rng& rng) -> std::optional<Json> {
        switch (kind) {
          case 1: return fillLevel(id, rng, Json::object(), level);
          case 2: return syllLevel(id, rng, level);
          case 3: return crossLevel(id, rng, level);
          case 4: return hollinLevel(id, rng, Json::object(), level);
          default: return cookLevel(id, rng, level);
        }
      }));
    }
    // Proverbs left over are only reported; the catalogue is still valid without them.
    while (nextProverb < proverbs_.size())
      std::cerr << "levelgen: proverb \"" << proverbs_[nextProverb++].name << "\" has no level\n";
    if (plan_.contains("hiddenWords"))
      for (const auto& [key, name] : plan_["hiddenWords"].items())
        if (!hiddenLevelsBuilt_.count(std::stoi(key)))
          throw std::runtime_error("plan: level " + key + " of the hidden-word map " + name.get<std::string>() +
                                   " is no generated syllable level");
  }

  // Event words, as picture words of a pseudo-theme.
  Theme eventTheme(const Json& e) {
    // This theme is never added to themes_, so pickTheme cannot choose it for a map level.
    Theme t{"event", e.at("name"), {}};
    for (const auto& w : e.at("words")) t.words.push_back(&wordOf(w));
    return t;
  }

  // Star countdowns on the first cells of three words.
  static Json cellTimers(const Json& rec) {
    Json t = Json::object();
    int secs[] = {45, 90, 150};
    // Maps the first cell of a word's path to its countdown, with the cell number as a string
    // because it is a JSON key. A level with fewer than three words gets fewer timers.
    for (std::size_t k = 0; k < 3 && k < rec["words"].size(); ++k) t[std::to_string(rec["words"][k][0].get<int>())] = secs[k];
    return t;
  }

  void buildRamadan() {
    const Json& e = plan_.at("ramadan");
    Theme t = eventTheme(e);
    const Json& cycle = e.at("cycle");
    std::size_t proverb = 0;
    for (int day = 1; day <= e.at("count").get<int>(); ++day) {
      const std::string id = "ram" + std::to_string(day);
      int kind = cycle[(day - 1) % cycle.size()];
      Json rec = make(id, Source::Ramadan, [&](Rng& rng) -> std::optional<Json> {
        if (kind == 0) {
          // Steps through the list seven at a time and leaves out its last entry; with 11 proverbs
          // the picks are 3, 0, 7, 4 and so on. The list must hold at least two, or the modulus
          // would be zero.
          const Proverb& p = proverbs_[(proverb * 7 + 3) % (proverbs_.size() - 1)];
          descriptors_["x/ram/" + p.name + ".json"] = proverbDescriptor(p);
          auto r = proverbLevel(id, rng, p, p.name);
          if (r) (*r)["sheetFile"] = "x.ram." + p.name;
          return r;
        }
        if (kind == 3) return eventCross(id, rng, t);
        return eventFill(id, rng, t, day, false);
      });
      // Moved on only after make returns, so every attempt at one day uses the same proverb.
      if (kind == 0) ++proverb;
      rec["bgColor"] = e["bgColor"];
      // Set on the accepted record, because the timers depend on the final word paths. Proverb
      // levels are of type 1 too and get them as well.
      if (rec["type"] == 1) rec["timers"] = cellTimers(rec);
      // Proverb levels bring a descriptor instead of a pool picture, so they ask for no copy.
      if (rec["type"] == 1 && !rec.contains("mthl")) {
        ramPictures_.insert(rec["img"].get<std::string>().substr(0, rec["img"].get<std::string>().size() - 4));
      }
      ramadan_.push_back(rec);
    }
  }

  std::optional<Json> eventFill(const std::string& id, Rng& rng, const Theme& t, int day, bool sheet) {
    // Days 1 to 9 have a 4 x 4 grid, later ones 5 x 5. The words fill it completely, as no stones
    // are allowed below.
    int rows = day < 10 ? 4 : 5, cols = rows;
    std::vector<const PictureWord*> cands;
    for (auto* w : t.words)
      if (w->letters.size() >= 2 && w->letters.size() <= 6) cands.push_back(w);
    // With a sheet at most six words are taken, without one at most eight.
    auto words = pickSum(cands, rows * cols, 3, sheet ? 6 : 8, [](const PictureWord& w) { return int(w.letters.size()); }, rng);
    if (words.empty()) return std::nullopt;
    std::vector<Word> ws;
    for (auto* w : words) ws.push_back(w->letters);
    auto grid = buildFillGrid(rows, cols, ws, 0, rng);
    if (!grid) return std::nullopt;
    Json rec = {{"id", id}, {"type", 1}, {"rows", rows}, {"cols", cols}, {"letters", grid->letters},
                {"words", grid->paths}, {"header", t.name}};
    if (sheet) {
      // Stores the sheet as the level's descriptor and keeps a reference to the stored one; its
      // frames follow the order of words.
      const Json& sheetInfo = descriptors_["x/wc/" + id + ".json"] = sheetOf("x/wc/" + id + ".png", words);
      rec["img"] = id + ".png";
      rec["sheetFile"] = "x.wc." + id;
      Json pos = Json::array();
      // Only x and y are kept; the scale and the frame number that picturePlaces adds are dropped.
      for (const auto& p : picturePlaces(sheetInfo)) pos.push_back({p[0], p[1]});
      rec["pos"] = pos;
    } else {
      const auto* pic = words[rng.below(int(words.size()))];
      // The bare file name, without the folder that picturePath would put before it.
      rec["img"] = emojiKey(pic->emoji) + ".png";
    }
    for (auto* w : words) use(w->word);
    return rec;
  }

  std::optional<Json> eventCross(const std::string& id, Rng& rng, const Theme& t) {
    auto cands = freshFirst(t.words, [](const PictureWord* w) { return w->word; }, rng);
    // Seven candidates for a grid that asks for four words, so that some may fail to cross.
    cands.resize(std::min<std::size_t>(cands.size(), 7));
    std::vector<Word> ws;
    for (auto* w : cands) ws.push_back(w->letters);
    auto grid = buildCrossGrid(ws, 4, 6, 6, rng);
    if (!grid) return std::nullopt;
    Json clues = Json::array();
    int secs[] = {40, 60, 80};
    for (std::size_t k = 0; k < grid->entries.size(); ++k) {
      const auto& e = grid->entries[k];
      const PictureWord& w = *cands[e.word];
      Json c = {{"q", picturePath(w.emoji)}, {"a", w.word}, {"r", e.r}, {"c", e.c}, {"d", e.d}, {"e", decoys(w.letters, rng)}};
      // Only the first three clues carry a timer.
      if (k < 3) c["timers"] = Json::array({Json::array({1, secs[k]})});
      clues.push_back(c);
      use(w.word);
    }
    return Json{{"id", id}, {"type", 3}, {"rows", grid->rows}, {"cols", grid->cols}, {"header", t.name},
                {"hasTimers", true}, {"clues", clues}};
  }

  // A word search over the event's words, its picture sheet in the event's folder.
  std::optional<Json> eventHollin(const std::string& id, Rng& rng, const Theme& t, int level) {
    Json size = sizeAt(plan_["sizes"]["hollin"], level);
    const int rows = size[1], cols = size[2], count = size[3];
    std::vector<std::string> dirs = sizeAt(plan_["directions"], level)[1].get<std::vector<std::string>>();
    std::vector<const PictureWord*> words;
    for (auto* w : freshFirst(t.words, [](const PictureWord* w) { return w->word; }, rng)) {
      if (int(words.size()) == count) break;
      const Word& l = w->letters;
      if (l.size() < 3 || int(l.size()) > std::max(rows, cols)) continue;
      bool clash = false;
      // Compares in the forward direction only, unlike hollinLevel, which also looks for reversed
      // words.
      for (auto* o : words) clash = clash || o->word.find(w->word) != std::string::npos || w->word.find(o->word) != std::string::npos;
      if (!clash) words.push_back(w);
    }
    if (int(words.size()) < count - 1) return std::nullopt;
    // Here the name carries its extension, while hollinLevel stores it without one.
    const std::string img = "hollin_" + id + ".png";
    return searchRecord(id, rows, cols, words, dirs, {}, rng, img, "x/wc/" + img, t.name);
  }

  void buildWorldcup() {
    const Json& e = plan_.at("worldcup");
    Theme t = eventTheme(e);
    // The list starts with the records wc6, wc2 and wc3, in that order. The days take their
    // kinds from the plan's cycle, as the map's levels do; the kinds drawn from the map's own
    // generators (letter mix, syllables) take the sizes of a map level a little past the middle.
    std::vector<int> order{6, 2, 3, 4, 5, 1};
    for (int n = 7; n <= e.at("count").get<int>(); ++n) order.push_back(n);
    const Json& cycle = e.at("cycle");
    for (std::size_t day = 1; day <= order.size(); ++day) {
      // The id follows the order list, but kind and size follow the day: day 1 is wc6 with the
      // first kind of the cycle. The list has at least these six entries, even if the plan's count
      // is lower.
      const std::string id = "wc" + std::to_string(order[day - 1]);
      const int kind = cycle[(day - 1) % cycle.size()];
      // Day 1 counts as map level 310 and day 7 as 370 when sizes are looked up.
      const int level = 300 + 10 * int(day);
      Json rec = make(id, Source::Worldcup, [&](Rng& rng) -> std::optional<Json> {
        switch (kind) {
          case 2: {
            // Calls the pool version directly, because the hidden-word maps belong to map levels
            // and this level number serves only for sizes.
            auto r = poolSyllLevel(id, rng, level);
            if (r) {  // its picture is copied into the event's folder, as the Ramadan pictures are
              std::string img = (*r)["img"];
              // Cuts the folder off: "x/pictures/1f319.png" becomes "1f319.png".
              img = img.substr(img.rfind('/') + 1);
              (*r)["img"] = img;
            }
            return r;
          }
          case 3: return eventCross(id, rng, t);
          case 4: return eventHollin(id, rng, t, level);
          case 5: return cookLevel(id, rng, level);
          default: return eventFill(id, rng, t, int(day), true);
        }
      });
      rec["bgColor"] = e["bgColor"];
      if (kind == 1) rec["timers"] = cellTimers(rec);
      if (kind == 2) wcPictures_.insert(rec["img"].get<std::string>());
      worldcup_.push_back(rec);
    }
  }

  // Filled by the constructor and not changed afterwards; byWord_, the themes and the chosen word
  // lists all hold pointers into it.
  std::vector<PictureWord> pool_;
  std::map<std::string, const PictureWord*> byWord_;
  std::vector<std::string> common_;
  std::vector<Proverb> proverbs_;
  std::vector<Theme> themes_;
  Json plan_, overrides_;
  std::vector<std::string> wordMaps_;
  std::map<std::string, Json> hiddenMaps_;  // by name
  std::set<int> hiddenLevelsBuilt_;
  std::uint64_t seed_ = 0;
  // How often each word, theme, base or answer was taken, across all three lists; freshFirst reads
  // it and use raises it.
  std::map<std::string, int> used_;
  std::vector<Json> catalogue_, ramadan_, worldcup_, sheets_;
  // By output path. The map keeps them sorted, so x/modules.json lists them in the same order on
  // every run.
  std::map<std::string, Json> descriptors_;
  // By the greatest length of a base word; filled by basesFor when first asked.
  std::map<int, std::vector<Base>> bases_;
  std::set<std::string> ramPictures_, wcPictures_;
  std::string lastFault_ = "no candidate";
};

}  // namespace

// Only builds the texts; storing them is left to the caller. Throws when an input is unreadable,
// the plan contradicts itself or a level cannot be made.
Files generateAll(const GenPaths& paths) { return Generator(paths).run(); }

}  // namespace levels
