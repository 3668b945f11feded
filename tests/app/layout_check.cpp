#include "app/layout_check.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>

namespace layout_check {
namespace {

using platform::Json;

struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double w() const { return x1 - x0; }
  double h() const { return y1 - y0; }
  double area() const { return std::max(0.0, w()) * std::max(0.0, h()); }
  double cx() const { return (x0 + x1) / 2; }
  double cy() const { return (y0 + y1) / 2; }
  bool holdsPoint(double x, double y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

Box intersect(const Box& a, const Box& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}
Box unite(const Box& a, const Box& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
// a lies inside b, give or take tol.
bool inside(const Box& a, const Box& b, double tol) {
  return a.x0 >= b.x0 - tol && a.y0 >= b.y0 - tol && a.x1 <= b.x1 + tol && a.y1 <= b.y1 + tol;
}
// They share more than a sliver of tol on each side.
bool overlaps(const Box& a, const Box& b, double tol) {
  const Box i = intersect(a, b);
  return i.w() > tol && i.h() > tol;
}

std::optional<Box> boxOf(const Json& n, const char* key) {
  auto it = n.find(key);
  if (it == n.end() || !it->is_array() || it->size() != 4) return std::nullopt;
  return Box{(*it)[0].get<double>(), (*it)[1].get<double>(), (*it)[2].get<double>(), (*it)[3].get<double>()};
}

struct Node {
  int parent = -1;
  int end = 0;  // one past the last node of its subtree (the tree is listed in drawing order)
  std::string kind, name, text, file;
  Box box;                 // shown part
  Box whole;               // with what passes the screen's edges
  std::optional<Box> ink;  // texts
  double alpha = 1;
  bool visible = false, touchable = false;
  bool touches = false, taps = false;  // the listeners it has (both when the dump does not say)
  bool leaf = true;
  bool sliced = false;  // a group of pictures alone (a frame cut in slices, a button's three parts)
};

void flatten(const Json& n, int parent, std::vector<Node>& out) {
  const int me = int(out.size());
  out.push_back({});
  {
    Node& x = out.back();
    x.parent = parent;
    x.kind = n.value("kind", "");
    x.name = n.value("name", "");
    x.text = n.value("text", "");
    x.file = n.value("file", "");
    x.box = boxOf(n, "bounds").value_or(Box{});
    x.whole = boxOf(n, "extent").value_or(x.box);
    x.ink = boxOf(n, "ink");
    x.alpha = n.value("alpha", 1.0);
    // A box without area (a panel slid shut to a line on the edge) shows nothing.
    x.visible = n.value("visible", false) && x.box.area() > 0;
    x.touchable = n.value("touchable", false);
    const std::string takes = n.value("takes", "both");
    x.touches = x.touchable && takes != "taps";
    x.taps = x.touchable && takes != "touches";
  }
  if (auto kids = n.find("children"); kids != n.end() && kids->is_array() && !kids->empty()) {
    out[me].leaf = false;
    bool pictures = true;
    int shownKids = 0;
    for (const auto& c : *kids) {
      const std::string k = c.value("kind", "");
      if (c.contains("children") || k == "text" || k == "group" || k == "container") pictures = false;
      if (c.value("visible", false)) ++shownKids;
      flatten(c, me, out);
    }
    out[me].sliced = pictures && shownKids >= 2;
    // A group reaches as far as its children do.
    Box w = out[me].box;
    for (int i = me + 1; i < int(out.size()); ++i)
      if (out[i].visible) w = unite(w, out[i].whole);
    out[me].whole = w;
  }
  out[me].end = int(out.size());
}

std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", v);
  std::string s = b;
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  return s;
}
std::string str(const Box& b) { return "[" + num(b.x0) + " " + num(b.y0) + " " + num(b.x1) + " " + num(b.y1) + "]"; }

std::string lower(std::string s) {
  for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

class Checker {
 public:
  Checker(const Json& dump, std::string screen, std::string profile, const Options& o)
      : o_(o), where_(std::move(screen) + " on " + std::move(profile)) {
    const auto& c = dump.value("content", Json::object());
    screen_ = {0, 0, c.value("width", 0.0), c.value("height", 0.0)};
    if (auto t = dump.find("tree"); t != dump.end() && t->is_object()) flatten(*t, -1, n_);
  }

  std::vector<Finding> run() {
    // A dialog's dim (a layer drawn over the whole screen after the screen's own texts) puts
    // what lies under it out of play: only what stands above the last such layer is judged.
    int floor = 0;
    for (int i = 0; i < int(n_.size()); ++i)
      if ((isSurface(i) || n_[i].touchable) && blocksScreen(i)) floor = i;
    for (int i = floor; i < int(n_.size()); ++i)
      if (isText(i) && !hidden(i)) texts_.push_back(i);
    holders();
    overlapsOfTexts();
    coveredTexts();
    closeMarks();
    touches();
    ribbons();
    return std::move(out_);
  }

 private:
  bool isText(int i) const { return n_[i].kind == "text" && n_[i].visible && n_[i].ink; }
  // A picture or shape the player sees (a frame cut in slices stands for its slices).
  bool isSurface(int i) const {
    const Node& x = n_[i];
    if (!x.visible || x.alpha < 0.3 || x.kind == "text") return false;
    return x.leaf ? !(x.parent >= 0 && n_[x.parent].sliced) : x.sliced;
  }
  bool isOverlay(int i) const {
    auto has = [](const std::string& s, const std::string& part) { return lower(s).find(part) != std::string::npos; };
    for (int p = i; p >= 0 && p >= n_[i].parent; p = n_[p].parent)
      for (const auto& s : o_.overlays)
        if (has(n_[p].file, s) || has(n_[p].name, s)) return true;
    return false;
  }
  bool isDecoration(int i) const {
    if (isOverlay(i)) return true;
    for (int p = i; p >= 0; p = n_[p].parent)
      for (const auto& s : o_.decorations)
        if (lower(n_[p].name).find(s) != std::string::npos || lower(n_[p].file).find(s) != std::string::npos)
          return true;
    return false;
  }
  bool isSceneRoot(int i) const {
    const std::string& n = n_[i].name;
    return n.rfind("scene_", 0) == 0 || n.rfind("overlay:", 0) == 0 || n == "scenes" || n == "stage";
  }
  bool isScenery(int i) const {
    for (int p = i; p >= 0; p = n_[p].parent)
      for (const auto& s : o_.scenery)
        if (n_[p].name == s) return true;
    return false;
  }
  bool within(int i, int ancestor) const { return i >= ancestor && i < n_[ancestor].end; }
  bool blocksScreen(int i) const { return inside(screen_, n_[i].whole, o_.tolerance); }

  std::string describe(int i, bool withInk = false) const {
    const Node& x = n_[i];
    std::string s = x.kind;
    if (!x.name.empty()) s += " " + x.name;
    if (!x.text.empty()) s += " \"" + x.text + "\"";
    if (!x.file.empty()) s += " (" + x.file + ")";
    // The nearest named group above it says where it stands.
    for (int p = x.parent; p >= 0; p = n_[p].parent)
      if (!n_[p].name.empty()) {
        s += " in " + n_[p].name;
        break;
      }
    s += withInk && x.ink ? " ink " + str(*x.ink) : " " + str(x.box);
    return s;
  }
  void report(const std::string& rule, const std::string& what) { out_.push_back({rule, where_ + ": " + what}); }

  // Covered whole by something drawn later that the player sees through no more than half.
  bool hidden(int t) const {
    for (int i = t + 1; i < int(n_.size()); ++i)
      if (isSurface(i) && n_[i].alpha >= 0.5 && inside(*n_[t].ink, n_[i].box, 0)) return true;
    return false;
  }

  void holders() {
    for (int t : texts_) {
      const Box& ink = *n_[t].ink;
      if (!inside(ink, screen_, o_.tolerance)) {
        report("screen", describe(t, true) + " passes the screen's edges " + str(screen_));
        continue;
      }
      int holder = -1;
      // Searched in the groups above the text up to its scene's own (a scene's backdrop and
      // scenery hold nothing).
      for (int a = n_[t].parent; a >= 0 && holder < 0 && !isSceneRoot(a); a = n_[a].parent)
        for (int i = a + 1; i < t; ++i)
          if (isSurface(i) && !isDecoration(i) && n_[i].box.holdsPoint(ink.cx(), ink.cy()) &&
              (holder < 0 || n_[i].box.area() < n_[holder].box.area()))
            holder = i;
      if (holder < 0) continue;
      if (!inside(ink, n_[holder].box, o_.tolerance))
        report("holder", describe(t, true) + " crosses the edge of what holds it, " + describe(holder));
      // A plain band may run off the screen (a header's colour past the top); a frame with
      // ends, a picture or a button may not.
      // A backdrop as high as the screen may be wider than it.
      else if (n_[holder].kind != "rect" && !inside(n_[holder].whole, screen_, o_.tolerance) &&
               !(n_[holder].whole.y0 <= o_.tolerance && n_[holder].whole.y1 >= screen_.y1 - o_.tolerance))
        report("holderCut", describe(t, true) + " stands in " + describe(holder) + ", which the screen's edges cut, "
                                                                                  "reaching " + str(n_[holder].whole));
    }
  }

  void overlapsOfTexts() {
    for (std::size_t a = 0; a < texts_.size(); ++a)
      for (std::size_t b = a + 1; b < texts_.size(); ++b) {
        const int i = texts_[a], j = texts_[b];
        const Box &p = *n_[i].ink, &q = *n_[j].ink;
        if (!overlaps(p, q, o_.tolerance)) continue;
        // A shadow or outline: the same text drawn again a little aside.
        if (n_[i].text == n_[j].text && std::abs(p.cx() - q.cx()) < 6 && std::abs(p.cy() - q.cy()) < 6) continue;
        const Box common = intersect(p, q);
        bool between = false;
        for (int k = i + 1; k < j && !between; ++k)
          between = isSurface(k) && n_[k].alpha >= 0.5 && inside(common, n_[k].box, 0);
        if (!between) report("overlap", describe(i, true) + " and " + describe(j, true) + " overlap");
      }
  }

  void coveredTexts() {
    for (int t : texts_) {
      const Box& ink = *n_[t].ink;
      for (int i = t + 1; i < int(n_.size()); ++i) {
        // A layer over all of it is a dim the player reads through (one they cannot read
        // through hides it); only a cover over a part of the glyphs cuts them.
        if (!isSurface(i) || isOverlay(i) || inside(ink, n_[i].box, 0)) continue;
        // The outer tenth of a picture on each side is mostly its shadow or clear margin.
        const Box& b = n_[i].box;
        const Box core{b.x0 + 0.1 * b.w(), b.y0 + 0.1 * b.h(), b.x1 - 0.1 * b.w(), b.y1 - 0.1 * b.h()};
        if (!overlaps(ink, core, o_.tolerance)) continue;
        report("covered", describe(t, true) + " lies partly under " + describe(i));
      }
    }
  }

  // A close mark keeps off every glyph, whichever of the two is drawn on top.
  void closeMarks() {
    for (int c = 0; c < int(n_.size()); ++c) {
      if (n_[c].name != "close" || !n_[c].visible) continue;
      for (int t : texts_)
        if (t > c && overlaps(*n_[t].ink, n_[c].box, o_.tolerance))
          report("closeMark", describe(c) + " stands on " + describe(t, true));
    }
  }

  void ribbons() {
    for (int r = 0; r < int(n_.size()); ++r) {
      const Node& head = n_[r];
      if (!head.visible || head.parent < 0 || !head.leaf) continue;
      bool ribbon = false;
      for (const auto& f : o_.ribbons) ribbon |= head.file.find(f) != std::string::npos;
      if (!ribbon) continue;
      const Box& h = head.whole;
      const Box band{h.x0 + o_.ribbonSide * h.w(), h.y0 + o_.ribbonTop * h.h(), h.x1 - o_.ribbonSide * h.w(),
                     h.y0 + o_.ribbonBottom * h.h()};
      for (int i = r + 1; i < n_[head.parent].end; ++i) {
        const Node& x = n_[i];
        const bool text = isText(i) && !hidden(i);
        const bool picture = x.leaf && x.visible && x.kind == "image" && !x.file.empty() && x.name != "close";
        if (!text && !picture) continue;
        const Box b = text ? *x.ink : x.box;
        if (!h.holdsPoint(b.cx(), b.cy()) || b.cy() > h.cy()) continue;  // the body, below the ribbon
        if (!inside(b, band, 2 * o_.tolerance))
          report("ribbon", describe(i, text) + " stands off the band " + str(band) + " of its ribbon " + describe(r));
      }
    }
  }

  void touches() {
    const int count = int(n_.size());
    // Everything below the last layer over the whole screen is out of play.
    int floor = 0;
    for (int i = 0; i < count; ++i)
      if (n_[i].touchable && blocksScreen(i)) floor = i;
    for (int a = floor; a < count; ++a) {
      const Node& x = n_[a];
      // Buttons are named; unnamed pictures that answer taps are scenery.
      if (!x.touchable || !x.visible || x.name.empty() || blocksScreen(a) || isScenery(a)) continue;
      // Mostly past the edges (a wheel that peeks in from the side on purpose shows half).
      if (x.box.area() < 0.45 * x.whole.area())
        report("touchOutside", describe(a) + " takes touches past the screen's edges, reaching " + str(x.whole));
      for (int b = x.end; b < count; ++b) {
        const Node& y = n_[b];
        if (!y.touchable || blocksScreen(b) || within(a, b) || isScenery(b)) continue;
        // Touches and taps go their own ways: a band that takes touches alone leaves a button
        // that answers taps under it in play.
        if (!(x.taps && y.taps) && !(!x.taps && x.touches && y.touches)) continue;
        // The control's own larger touch area, unseen and centred on it.
        if (!y.visible && inside(x.box, y.box, o_.tolerance) && std::abs(x.box.cx() - y.box.cx()) <= 2 &&
            std::abs(x.box.cy() - y.box.cy()) <= 2)
          continue;
        if (intersect(x.box, y.box).area() > 0.25 * x.box.area())
          report("touchCovered", describe(a) + " is covered by " + describe(b) + ", which takes touches too");
      }
    }
  }

  Options o_;
  std::string where_;
  Box screen_;
  std::vector<Node> n_;
  std::vector<int> texts_;
  std::vector<Finding> out_;
};

}  // namespace

std::vector<Finding> check(const Json& dump, const std::string& screen, const std::string& profile,
                           const Options& options) {
  return Checker(dump, screen, profile, options).run();
}

}  // namespace layout_check
