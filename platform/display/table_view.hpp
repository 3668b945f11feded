#pragma once
// A table view: a vertical scroll view of rows of given heights, drawn on demand.
//
// Only rows near the view exist as display groups: a row is drawn (its group made and handed
// to onRowRender) when it comes within drawMargin of the view, and released (its group
// removed, so its finalize listeners run and whatever was bound to it ends) once it is more
// than twice that far away. So a list of a hundred tall rows never exists whole.
//
// Row k's group stands in the content group with its origin at the row's top left corner,
// (0, rowTop(k)); rows lie one under the other from 0 down, later rows drawn over earlier
// ones. The content position is the content group's offset: 0 when the top of row 1 is at the
// top of the view, negative when the view shows rows further down, positive while the list is
// pulled down past its top. Rows are 1-based.
#include <deque>
#include <functional>
#include <vector>

#include "platform/display/scroll_view.hpp"

namespace platform {

class TableView;

struct TableRowOptions {
  double rowHeight = 40;
  Rgba rowColor{1, 1, 1, 0};  // filled behind the row's content when not transparent
  Json params;                // the row's own data, handed to onRowRender
};

struct TableRowEvent {
  TableView& view;
  int index = 0;
  const Ref<Group>& row;  // the row's group, as wide as the view and rowHeight high
  Json& params;
};
using TableRowRender = std::function<void(const TableRowEvent&)>;

struct TableViewOptions : ScrollViewOptions {
  TableViewOptions() { horizontalScrollDisabled = true; }
  TableRowRender onRowRender;
  double drawMargin = -1;  // how far beyond the view rows are drawn; negative: half its height
};

struct TableScrollOptions {
  double y = 0;
  Ms time = 400;
  Easing easing;  // empty: out-quad
  std::function<void()> onComplete;
};

class TableView : public ScrollView {
 public:
  explicit TableView(const TableViewOptions& o);

  // Appends a row; draws it at once when it lies near the view. Returns its index.
  int insertRow(const TableRowOptions& row);
  int numRows() const { return int(rows_.size()); }
  // Releases every drawn row and forgets all rows; the content goes back to the top.
  void deleteAllRows();
  // Releases the drawn rows and draws them anew (after the data behind them changed).
  void reloadData();

  // Scrolls so that the row's top is at the top of the view (0 ms: at the next frame).
  // An index outside the rows does nothing (one console line) and gives an empty handle.
  ScrollHandle scrollToIndex(int index, Ms time = 400, std::function<void()> onComplete = {});
  ScrollHandle scrollToY(TableScrollOptions o);

  // The row's top in the list (0 for row 1, growing downward) and its height; 0 outside.
  double rowTop(int index) const;
  double rowHeight(int index) const;
  double totalHeight() const { return total_; }
  // The row's group while it is drawn, else nullptr.
  Ref<Group> rowGroup(int index) const;
  // The indices of the drawn rows, in order.
  std::vector<int> drawnRows() const;

 protected:
  Bounds contentExtent() const override;
  void contentMoved() override { updateRows(); }

 private:
  struct Row {
    double top = 0, height = 0;
    Rgba color;
    Json params;
    Ref<Group> group;
  };
  void updateRows();
  void drawRow(int index);
  void release(int index);
  double margin() const;

  TableRowRender onRowRender_;
  double drawMargin_;
  std::deque<Row> rows_;  // a row's drawing may add rows: references stay valid
  double total_ = 0;
  bool updating_ = false, again_ = false;
};

namespace display {
Ref<TableView> newTableView(const Ref<Group>& parent, const TableViewOptions& options);
}

}  // namespace platform
