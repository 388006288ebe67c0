// What the main window offers around its lists beyond fetching and opening:
// a find field, export to CSV, a row menu and keys to move between boards.
// All of it works on what is shown; the rows the listing engine sees stay as
// it wrote them.
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <algorithm>

#include "gui/main_window/field_bar.h"
#include "gui/main_window/main_window.h"
#include "gui/toolkit/report_list_view.h"
#include "gui/toolkit/tab_control.h"
#include "gui/toolkit/table_text.h"
#include "gui/toolkit/toolkit.h"
#include "listing/row_address.h"
#include "text/codepage.h"

namespace jixia {
namespace {

constexpr auto Ui = &FromUtf8;

}  // namespace

// Runs once from the constructor after BuildTabs, since it reads siteTabs_ and boardTabs_; the
// per-list wiring comes later through BindListTools.
void MainWindow::BuildListTools(QWidget* panel) {
  // The find bar stands over the foot of the current list while open and is
  // hidden (covering nothing) while closed.
  const FieldBar find = MakeFieldBar(panel, QStringLiteral("find"), QString(), Ui("查找"), 64, 260);
  findBar_ = find.bar;
  findField_ = find.field;
  findCount_ = find.count;
  // Every keystroke refilters; ApplyFind returns at once while findList_ is null.
  connect(findField_, &QLineEdit::textChanged, this, &MainWindow::ApplyFind);

  // Each shortcut is owned by the window and, with Qt's default window context, fires whichever
  // child has the focus; `slot` may be a member pointer or a lambda.
  auto shortcut = [this](QKeySequence keys, auto slot) {
    connect(new QShortcut(keys, this), &QShortcut::activated, this, slot);
  };
  shortcut(QKeySequence::Find, &MainWindow::OpenFind);
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_S), &MainWindow::ExportCurrentList);
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), [this] { StepBoard(1); });
  // Shift+Tab usually arrives as Key_Backtab, so both forms are bound to step back.
  shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), [this] { StepBoard(-1); });
  shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), [this] { StepBoard(-1); });
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { StepSite(1); });
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { StepSite(-1); });

  // Another board shown: the find applies to the list it was opened on only;
  // the watched words apply to every board, their bar follows.
  auto boardChanged = [this] {
    // Only a find bound to another list is closed; PlaceBars then moves the watch bar onto the
    // newly current list.
    if (findList_ != nullptr && findList_ != CurrentList()) CloseFind();
    PlaceBars();
  };
  // Both the outer and every inner tab control can change CurrentList, so each one reports here.
  connect(siteTabs_, &TabControl::currentChanged, this, boardChanged);
  for (TabControl* tabs : boardTabs_)
    connect(tabs, &TabControl::currentChanged, this, boardChanged);
}

// Called from BindSources before the BoundSource moves into bound_; it is held by unique_ptr, so
// `raw` stays valid while bound_ grows.
void MainWindow::BindListTools(BoundSource& bound) {
  ReportListView* list = bound.controls.list;
  BoundSource* raw = &bound;
  connect(list, &ReportListView::rowOpenRequested, this,
          [raw] { ListingOpen(*raw->source, raw->bindings); });
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list, &QWidget::customContextMenuRequested, this,
          [this, raw](const QPoint& at) { ShowRowMenu(*raw, at); });
  if (QLineEdit* count = bound.controls.pageCount) {
    // Enter in the page-count field fetches (a running fetch goes on).
    connect(count, &QLineEdit::returnPressed, this, [this, raw] {
      // A ticket of 0 means no fetch runs; during a fetch Enter is ignored instead of stopping it
      // as the button does.
      if (raw->ticket == 0) StartFetch(*raw, false);
    });
  }
}

// Null when the site index has no board tabs or the board has no current page; only a list that is
// a direct child of that page counts.
ReportListView* MainWindow::CurrentList() const {
  const int site = siteTabs_->currentIndex();
  if (site < 0 || site >= static_cast<int>(boardTabs_.size())) return nullptr;
  const TabControl* boards = boardTabs_[site];
  const QWidget* page = boards->page(boards->currentIndex());
  return page ? page->findChild<ReportListView*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// Linear search; null for a board with no source row, which MarkUnboundBoards relies on.
MainWindow::BoundSource* MainWindow::BoundOf(const ReportListView* list) const {
  for (const auto& bound : bound_) {
    if (bound->controls.list == list) return bound.get();
  }
  return nullptr;
}

// Matches the list's object name; the first match wins.
MainWindow::BoundSource* MainWindow::BoundOf(const QString& listName) const {
  for (const auto& bound : bound_) {
    if (bound->controls.list->objectName() == listName) return bound.get();
  }
  return nullptr;
}

// Reopening on the same list keeps the typed text and selects it for overtyping. ApplyFind
// reapplies it to rows that may have changed since.
void MainWindow::OpenFind() {
  ReportListView* list = CurrentList();
  if (list == nullptr) return;
  if (findList_ != list) CloseFind();
  findList_ = list;
  PlaceBars();
  findBar_->show();
  findBar_->raise();
  findField_->setFocus();
  findField_->selectAll();
  ApplyFind();
}

// Viewport geometry is in list coordinates and is mapped to the central widget, the bars' parent.
// For example, rows at left 10 and width 400 give right() 409, so a 260-wide find bar goes to x
// 148 and ends at 407, inside the rows.
void MainWindow::PlaceBars() {
  // Over the rows only: the scroll bars stay free to use.
  auto rowsOf = [this](const ReportListView* list) {
    const QRect rows = list->viewport()->geometry();
    return QRect(list->mapTo(centralWidget(), rows.topLeft()), rows.size());
  };
  if (findList_ != nullptr) {
    const QRect rows = rowsOf(findList_);
    findBar_->move(rows.right() - findBar_->width() - 1, rows.bottom() - findBar_->height() - 1);
  }
  // The watch bar is only moved while visible, and it follows whichever list is current.
  if (const ReportListView* list = CurrentList(); list != nullptr && watchBar_->isVisible()) {
    const QRect rows = rowsOf(list);
    watchBar_->move(rows.left() + 2, rows.bottom() - watchBar_->height() - 1);
  }
}

// Safe with no find open. The list's filter is cleared and focus returned to it before findList_
// is dropped.
void MainWindow::CloseFind() {
  findBar_->hide();
  if (findList_ != nullptr) {
    findList_->SetFindText(QString());
    findList_->setFocus();
  }
  findList_ = nullptr;
  // Blocked so that clearing the field sends no textChanged to ApplyFind.
  const QSignalBlocker quiet(findField_);
  findField_->clear();
  findCount_->clear();
}

void MainWindow::ApplyFind() {
  if (findList_ == nullptr) return;
  findList_->SetFindText(findField_->text());
  // The count is of the rows left after filtering.
  findCount_->setText(QString::number(findList_->ShownRowCount()) + Ui(" 行"));
}

// One press closes one thing, in this order: the find bar, then the watch bar, and only then the
// window.
void MainWindow::EscapePressed() {
  if (findBar_->isVisible()) {
    CloseFind();
  } else if (watchBar_->isVisible()) {
    CloseWatchBar();
  } else {
    close();
  }
}

void MainWindow::ExportCurrentList() {
  ReportListView* list = CurrentList();
  if (list == nullptr) return;
  // A non-null CurrentList already proves this site index has board tabs.
  const int site = siteTabs_->currentIndex();
  const TabControl* boards = boardTabs_[site];
  // Proposes "SITE-BOARD-yyyy-MM-dd.csv" from the trimmed tab captions and today's ISO date.
  const QString name = siteTabs_->tabText(site).trimmed() + '-' +
                       boards->tabText(boards->currentIndex()).trimmed() + '-' +
                       QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(".csv");
  const QString path = chooseExportPath_ ? chooseExportPath_(name)
                                         : QFileDialog::getSaveFileName(
                                               this, Ui("导出"), QDir::home().filePath(name),
                                               QStringLiteral("CSV (*.csv)"));
  // An empty path means the choice was cancelled.
  if (path.isEmpty()) return;
  // Only the shown rows are written, so an active find narrows the export; the captions become the
  // first row.
  std::vector<QStringList> rows = list->ShownRowsText();
  rows.insert(rows.begin(), list->Captions());
  QFile file(path);
  // Truncate overwrites an existing file. A failure to open, write or flush gives one message
  // naming the path.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(CsvWithByteOrderMark(rows)) < 0 || !file.flush()) {
    messages_->ShowMessage(Utf8ToGbk("保存失败：") + ToGbk(path));
  }
}

void MainWindow::ShowRowMenu(BoundSource& bound, const QPoint& at) {
  ReportListView* list = bound.controls.list;
  const QModelIndex index = list->indexAt(at);
  // A click below the rows opens no menu.
  if (!index.isValid()) return;
  // The clicked row becomes the current one (the row 打开 opens); a
  // selection of several rows that holds it stays for 复制所选行.
  if (list->selectionModel()->isRowSelected(index.row(), index.parent())) {
    // NoUpdate moves the current row without touching a multi-row selection that already holds it.
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  } else {
    list->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  const int row = list->RowAt(index.row());
  const Text address = list->RowAddress(row);
  const QString title = list->RowTitle(row);
  // Title copying is offered only when the source has a Title column.
  const bool hasTitle = !ColumnsWithRole(bound.source->Columns(), ColumnRole::Title).empty();

  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("row menu"));
  // Each popup allocates its own menu, which is deleted when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  BoundSource* raw = &bound;
  QAction* open =
      menu->addAction(Ui("打开"), this, [raw] { ListingOpen(*raw->source, raw->bindings); });
  open->setEnabled(bound.source->opensOnDoubleClick);
  // Address and title are captured by value, so the copies match the row as it was when clicked.
  menu->addAction(Ui("复制地址"), this,
                  [address] { QApplication::clipboard()->setText(FromGbk(address)); })
      ->setEnabled(!address.empty());
  menu->addAction(Ui("复制标题"), this, [title] { QApplication::clipboard()->setText(title); })
      ->setEnabled(hasTitle);
  menu->addAction(Ui("复制所选行"), list, &ReportListView::CopySelectedRows);
  menu->popup(list->viewport()->mapToGlobal(at));
}

void MainWindow::StepBoard(int step) {
  const int site = siteTabs_->currentIndex();
  if (site < 0 || site >= static_cast<int>(boardTabs_.size())) return;
  TabControl* boards = boardTabs_[site];
  if (boards->count() == 0) return;
  // Adding the count keeps the left operand non-negative before %, which keeps its sign in C++:
  // with 4 boards, current 0 and step -1, (0 - 1 + 4) % 4 = 3, the last board.
  boards->setCurrentIndex((boards->currentIndex() + step + boards->count()) % boards->count());
}

void MainWindow::StepSite(int step) {
  if (siteTabs_->count() == 0) return;
  // Wraps the same way as StepBoard; with no site tabs it returns early to avoid dividing by zero.
  siteTabs_->setCurrentIndex((siteTabs_->currentIndex() + step + siteTabs_->count()) %
                             siteTabs_->count());
}

}  // namespace jixia
