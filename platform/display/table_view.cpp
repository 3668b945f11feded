/*
 * Keeps the rows as a list of tops and heights and gives display groups just to those near the
 * view. Inserting, reloading and every move of the content lead to updateRows, which releases far
 * rows and draws near ones through drawRow. Scrolling by index or position is turned into a
 * scrollToPosition call on the base view.
 */
#include "platform/display/table_view.hpp"

#include <algorithm>
#include <string>

#include "platform/core/console.hpp"
#include "platform/core/guard.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"

namespace platform {

TableView::TableView(const TableViewOptions& o)
    : ScrollView(o), onRowRender_(o.onRowRender), drawMargin_(o.drawMargin) {}

int TableView::insertRow(const TableRowOptions& r) {
  Row row;
  // Each top is the sum of the heights before it: heights 40 and 60 give tops 0 and 40 and a total
  // of 100. A negative height counts as 0, so tops never decrease.
  row.top = total_;
  row.height = std::max(0.0, r.rowHeight);
  row.color = r.rowColor;
  row.params = r.params;
  total_ += row.height;
  rows_.push_back(std::move(row));
  updateRows();
  return numRows();
}

void TableView::deleteAllRows() {
  // Release has to come before clear(): the content group also holds the row groups, and dropping
  // the rows alone would leave them on display.
  for (int i = 1; i <= numRows(); ++i) release(i);
  rows_.clear();
  total_ = 0;
  setContentPosition(0, 0);
}

void TableView::reloadData() {
  for (int i = 1; i <= numRows(); ++i) release(i);
  updateRows();
}

ScrollHandle TableView::scrollToIndex(int index, Ms time, std::function<void()> onComplete) {
  if (index < 1 || index > numRows()) {
    console::print("table view: no row " + std::to_string(index) + " to scroll to (" + std::to_string(numRows()) +
                   " rows)");
    return {};
  }
  ScrollToOptions o;
  // Content moves opposite to the list: a row whose top is 100 reaches the view's top at y = -100.
  o.y = -rowTop(index);
  o.time = time;
  o.onComplete = std::move(onComplete);
  return scrollToPosition(std::move(o));
}

ScrollHandle TableView::scrollToY(TableScrollOptions t) {
  ScrollToOptions o;
  o.y = t.y;
  o.time = t.time;
  o.transition = std::move(t.easing);
  o.onComplete = std::move(t.onComplete);
  return scrollToPosition(std::move(o));
}

double TableView::rowTop(int index) const {
  return index >= 1 && index <= numRows() ? rows_[size_t(index - 1)].top : 0;
}

double TableView::rowHeight(int index) const {
  return index >= 1 && index <= numRows() ? rows_[size_t(index - 1)].height : 0;
}

Ref<Group> TableView::rowGroup(int index) const {
  return index >= 1 && index <= numRows() ? rows_[size_t(index - 1)].group : nullptr;
}

std::vector<int> TableView::drawnRows() const {
  std::vector<int> out;
  for (int i = 1; i <= numRows(); ++i)
    if (rows_[size_t(i - 1)].group) out.push_back(i);
  return out;
}

// Uses the sum of all row heights rather than the drawn groups, so the limits also cover rows that
// have no group yet.
Bounds TableView::contentExtent() const { return {0, 0, width(), total_}; }

// Zero is a real margin; just a negative value selects half the current height, which then follows
// a resize.
double TableView::margin() const { return drawMargin_ >= 0 ? drawMargin_ : height() / 2; }

// Releasing at twice the drawing margin keeps a row near the edge from being made and dropped
// repeatedly. With height 600, margin 300 and content y -1000, rows reaching into 700 to 1900 are
// drawn, and drawn ones go once they end before 400 or start after 2200.
void TableView::updateRows() {
  // A row's drawing may move the list or change its rows; the pass then runs again.
  if (updating_) {
    again_ = true;
    return;
  }
  updating_ = true;
  // Caps the work at eight passes, so a renderer that changes the list each time cannot keep the
  // loop going forever.
  int passes = 0;
  do {
    again_ = false;
    if (isRemoved() || !content()) break;
    const double top = -content()->y, bottom = top + height(), m = margin();
    for (int i = 1; i <= numRows(); ++i) {
      const Row& r = rows_[size_t(i - 1)];
      if (r.group && (r.top + r.height < top - 2 * m || r.top > bottom + 2 * m)) release(i);
    }
    // The first row that reaches into the drawn range, then on while rows start inside it.
    auto first = std::partition_point(rows_.begin(), rows_.end(),
                                      [&](const Row& r) { return r.top + r.height <= top - m; });
    // The binary search relies on row bottoms never decreasing. Once a callback sets again_, the
    // range computed above may be stale, so drawing stops and the next pass recomputes it.
    for (int i = int(first - rows_.begin()) + 1; i <= numRows() && !again_; ++i) {
      const Row& r = rows_[size_t(i - 1)];
      if (r.top >= bottom + m) break;
      if (!r.group) drawRow(i);
    }
  } while (again_ && ++passes < 8);
  updating_ = false;
}

void TableView::drawRow(int index) {
  Row& r = rows_[size_t(index - 1)];
  auto g = std::make_shared<Group>();
  g->name = "row" + std::to_string(index);
  g->y = r.top;
  g->cacheDrawing = true;  // a row's art mostly holds still while the list moves
  // Later rows above earlier ones: before the first drawn row that follows this one.
  int at = 0;
  // Stops at the nearest drawn follower; at stays 0 if there is none, and the group then goes on
  // top.
  for (int j = index + 1; j <= numRows() && !at; ++j)
    if (auto& next = rows_[size_t(j - 1)].group) at = content()->indexOf(next.get());
  at ? content()->insert(at, g) : content()->insert(g);
  // Stored before the callback runs, so rowGroup(index) already finds it there.
  r.group = g;
  if (r.color.a > 0) {
    auto bg = display::newRect(g, width() / 2, r.height / 2, width(), r.height);
    bg->fill = r.color;
  }
  if (!onRowRender_) return;
  auto fn = onRowRender_;
  Json& params = r.params;
  guarded("table view row render", [&] { fn(TableRowEvent{*this, index, g, params}); });
}

void TableView::release(int index) {
  if (index < 1 || index > numRows()) return;
  // The slot is emptied before removal, so finalize listeners see the row as not drawn. Its height
  // and params stay for a later redraw.
  auto g = std::move(rows_[size_t(index - 1)].group);
  rows_[size_t(index - 1)].group.reset();
  if (g) g->removeSelf();
}

namespace display {
Ref<TableView> newTableView(const Ref<Group>& parent, const TableViewOptions& options) {
  TableViewOptions o = options;
  // Set again here because a caller can have changed the default made by the options' constructor.
  o.horizontalScrollDisabled = true;
  return detail::newScrolling<TableView>(parent, o);
}
}  // namespace display

}  // namespace platform
