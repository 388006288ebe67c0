/*
 * Implements the report list widget as a QTreeView over a ReportListOrder proxy, which sits over a
 * ReportListModel. The listing engine's calls go straight to the model in append order, while the
 * view shows, selects and copies proxy rows. Every step that turns a shown row into a model row
 * goes through mapToSource, as SelectedRow and RowAt do. Header clicks sort through SortByColumn
 * rather than the view's own sorting. Tooltips for clipped cells, copying and Enter are handled
 * here.
 */
#include "gui/toolkit/report_list_view.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <algorithm>

#include "gui/toolkit/report_list_model.h"
#include "gui/toolkit/report_list_order.h"
#include "gui/toolkit/table_text.h"
#include "gui/toolkit/toolkit.h"

namespace jixia {

ReportListView::ReportListView(QWidget* parent)
    : QTreeView(parent),
      rows_(new ReportListModel(this)),
      order_(new ReportListOrder(rows_, this)) {
  setModel(order_);
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setItemsExpandable(false);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAllColumnsShowFocus(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(false);
  header()->setSectionResizeMode(QHeaderView::Interactive);
  header()->setSectionsClickable(true);
  // The indicator stays hidden until SortByColumn sorts a column. Header clicks reach only
  // SortByColumn, since the view's own sorting is never switched on.
  header()->setSortIndicatorShown(false);
  connect(header(), &QHeaderView::sectionClicked, this, &ReportListView::SortByColumn);
}

void ReportListView::SetColumns(const std::vector<ListColumn>& columns) {
  QStringList captions;
  for (const ListColumn& column : columns) captions << FromGbk(column.caption);
  // SetCaptions empties the rows and sets the column count, so the header has its sections before
  // the widths below are applied.
  rows_->SetCaptions(captions);
  for (size_t i = 0; i < columns.size(); ++i) {
    header()->resizeSection(static_cast<int>(i), columns[i].width);
  }
  // The designed width is kept so SetLastColumnExtra always widens from it, and repeated calls do
  // not pile extras up.
  lastColumnWidth_ = columns.empty() ? 0 : columns.back().width;
}

int ReportListView::columnCount() const {
  return rows_->columnCount();
}

void ReportListView::SetLastColumnExtra(int pixels) {
  if (columnCount() == 0) return;
  // With a designed width of 120, pixels 30 gives 150 and pixels -10 gives 120.
  header()->resizeSection(columnCount() - 1, lastColumnWidth_ + std::max(0, pixels));
}

void ReportListView::Clear() {
  rows_->Clear();
}

int ReportListView::RowCount() const {
  return rows_->rowCount();
}

int ReportListView::AppendRow() {
  return rows_->AppendRow();
}

void ReportListView::AppendRows(std::vector<FeedRow> rows) {
  rows_->AppendRows(std::move(rows));
}

void ReportListView::SetAddressColumn(int column) {
  rows_->SetAddressColumn(column);
}

void ReportListView::SetCell(int row, int column, const Text& text) {
  rows_->SetCell(row, column, text);
}

Text ReportListView::Cell(int row, int column) const {
  return rows_->Cell(row, column);
}

void ReportListView::SetRowAddress(int row, const Text& address) {
  rows_->SetRowAddress(row, address);
}

Text ReportListView::RowAddress(int row) const {
  return rows_->RowAddress(row);
}

int ReportListView::SelectedRow() const {
  const QItemSelectionModel* selection = selectionModel();
  const QModelIndex current = currentIndex();
  // currentIndex is a proxy index; mapping it back gives the append-order row the engine knows.
  if (current.isValid() && selection->isRowSelected(current.row(), current.parent())) {
    return order_->mapToSource(current).row();
  }
  const QModelIndexList selected = selection->selectedRows();
  if (selected.isEmpty()) return -1;
  // The lowest proxy row is the first selected row as shown, whatever order the rows were selected
  // in.
  const auto first = std::min_element(
      selected.begin(), selected.end(),
      [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  return order_->mapToSource(*first).row();
}

void ReportListView::SortByColumn(int column) {
  // Column 0 (the numbering) and any out-of-range column undo the sort, because sort(-1) restores
  // the model's append order.
  if (column <= 0 || column >= columnCount()) {
    sortColumn_ = -1;
    order_->sort(-1);
    header()->setSortIndicatorShown(false);
    return;
  }
  // Clicking column 2 sorts it ascending, a second click sorts it descending, and a third
  // ascending again. Clicking column 3 in between starts column 3 ascending.
  sortOrder_ = column == sortColumn_ && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                         : Qt::AscendingOrder;
  sortColumn_ = column;
  order_->sort(column, sortOrder_);
  header()->setSortIndicator(column, sortOrder_);
  header()->setSortIndicatorShown(true);
}

void ReportListView::SetFindText(const QString& text) {
  order_->SetFindText(text);
}

int ReportListView::ShownRowCount() const {
  return order_->rowCount();
}

int ReportListView::RowAt(int shownRow) const {
  if (shownRow < 0 || shownRow >= order_->rowCount()) return -1;
  return order_->mapToSource(order_->index(shownRow, 0)).row();
}

void ReportListView::SetRowMarked(int row, bool marked) {
  rows_->SetRowMarked(row, marked);
}

bool ReportListView::RowMarked(int row) const {
  return rows_->RowMarked(row);
}

void ReportListView::SetTitleColumns(std::vector<int> columns) {
  rows_->SetTitleColumns(std::move(columns));
}

void ReportListView::SetWatchWords(const QStringList& words) {
  rows_->SetWatchWords(words);
}

QString ReportListView::RowTitle(int row) const {
  return rows_->RowTitle(row);
}

bool ReportListView::RowWatched(int row) const {
  return rows_->RowWatched(row);
}

int ReportListView::WatchedRowCount() const {
  return rows_->WatchedRowCount();
}

void ReportListView::SetLeftInset(int pixels) {
  leftInset_ = std::max(0, pixels);
  updateGeometries();
}

void ReportListView::updateGeometries() {
  QTreeView::updateGeometries();
  // With no inset, the tree view's own layout stands.
  if (leftInset_ == 0) return;
  // The tree view puts its header in a top margin of its own; the inset
  // moves both the header and the rows.
  const int headerHeight = header()->isHidden() ? 0 : header()->sizeHint().height();
  // The top margin keeps the header's room and the left margin shifts the rows. The header is then
  // placed over the viewport's left edge, so an inset of 40 moves both 40 pixels in.
  setViewportMargins(leftInset_, headerHeight, 0, 0);
  const QRect rows = viewport()->geometry();
  header()->setGeometry(rows.left(), rows.top() - headerHeight, rows.width(), headerHeight);
}

QStringList ReportListView::Captions() const {
  return rows_->Captions();
}

std::vector<QStringList> ReportListView::RowsText(const std::vector<int>& shownRows) const {
  std::vector<QStringList> text;
  for (int shown : shownRows) {
    const int row = RowAt(shown);
    // A shown row out of range maps to -1, for which the model gives empty cells, so the result
    // keeps one entry per requested row.
    QStringList& cells = text.emplace_back();
    for (int c = 0; c < columnCount(); ++c) cells << rows_->CellText(row, c);
  }
  return text;
}

std::vector<QStringList> ReportListView::SelectedRowsText() const {
  std::vector<int> shown;
  for (const QModelIndex& index : selectionModel()->selectedRows()) shown.push_back(index.row());
  // Selected rows arrive in selection order; sorting the proxy rows copies them in shown order.
  std::sort(shown.begin(), shown.end());
  return RowsText(shown);
}

std::vector<QStringList> ReportListView::ShownRowsText() const {
  std::vector<int> shown(order_->rowCount());
  for (int i = 0; i < order_->rowCount(); ++i) shown[i] = i;
  return RowsText(shown);
}

void ReportListView::CopySelectedRows() const {
  std::vector<QStringList> rows = SelectedRowsText();
  // With nothing selected, the clipboard is left as it was.
  if (rows.empty()) return;
  rows.insert(rows.begin(), Captions());
  QApplication::clipboard()->setText(TabSeparated(rows));
}

void ReportListView::mouseDoubleClickEvent(QMouseEvent* event) {
  // The base handler runs first, so the double-click's selection change happens before the signal.
  QTreeView::mouseDoubleClickEvent(event);
  emit listDoubleClicked();
}

void ReportListView::keyPressEvent(QKeyEvent* event) {
  // QKeySequence::Copy matches the platform's copy shortcut, not only Ctrl+C.
  if (event->matches(QKeySequence::Copy)) {
    CopySelectedRows();
    return;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      event->modifiers() == Qt::NoModifier && SelectedRow() != -1) {
    emit rowOpenRequested();
    return;
  }
  QTreeView::keyPressEvent(event);
}

bool ReportListView::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QTreeView::viewportEvent(event);
  // A cell whose text does not fit its column shows the whole text.
  const auto* help = static_cast<QHelpEvent*>(event);
  const QModelIndex index = indexAt(help->pos());
  const QString text = index.data().toString();
  const QVariant rowFont = index.data(Qt::FontRole);
  // The row's font, bold for marked rows, is the one the cell is drawn in, so the text is measured
  // with it.
  const QFontMetrics metrics(rowFont.isValid() ? rowFont.value<QFont>() : font());
  // Room is the cell's width less the focus-frame margin on both sides and 4 more pixels. A
  // 100-pixel cell with a margin of 2 leaves 92, so a 95-pixel text gets the tooltip.
  const int room =
      visualRect(index).width() - 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) - 4;
  if (index.isValid() && metrics.horizontalAdvance(text) > room) {
    QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
  } else {
    QToolTip::hideText();
  }
  // The tooltip event is taken here whether or not a tooltip was shown, so the tree view's own
  // tooltip handling never runs.
  return true;
}

}  // namespace jixia
