// Words to watch: a 关注 field in a small bar that opens like the find field
// (Ctrl+K). Rows whose title holds one of its words are highlighted in every
// board, each board's tab counts them, and new ones are announced.
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QShortcut>

#include "gui/main_window/field_bar.h"
#include "gui/main_window/main_window.h"
#include "gui/main_window/watch_notices.h"
#include "gui/toolkit/report_list_view.h"
#include "gui/toolkit/toolkit.h"

namespace jixia {
namespace {

constexpr auto Ui = &FromUtf8;

}  // namespace

// Keeps the bar's field and count label for later use. Every edit of the field reapplies the words
// at once, and Ctrl+K opens the bar from anywhere in the window.
void MainWindow::BuildWatchBar(QWidget* panel) {
  const FieldBar watch =
      MakeFieldBar(panel, QStringLiteral("watch"), Ui("关注"), Ui("词语以空格或逗号分开"), 56, 300);
  watchBar_ = watch.bar;
  watchField_ = watch.field;
  watchCount_ = watch.count;
  connect(watchField_, &QLineEdit::textChanged, this, &MainWindow::ApplyWatchWords);
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this), &QShortcut::activated, this,
          &MainWindow::OpenWatchBar);
}

// Splits on runs of spaces, tabs, ideographic spaces, ASCII and full-width commas, and 、.
// SkipEmptyParts drops empty pieces, so "a,,b " gives a and b.
QStringList MainWindow::WatchWords() const {
  static const QRegularExpression kSeparators(QString::fromUtf8("[ \\t\\x{3000},，、]+"));
  return watchField_->text().split(kSeparators, Qt::SkipEmptyParts);
}

// PlaceBars runs after show so the layout counts the bar as visible. selectAll lets typing replace
// the old words.
void MainWindow::OpenWatchBar() {
  watchBar_->show();
  watchBar_->raise();
  PlaceBars();
  watchField_->setFocus();
  watchField_->selectAll();
}

void MainWindow::CloseWatchBar() {
  // The words go on watching; only the bar goes.
  watchBar_->hide();
  if (ReportListView* list = CurrentList()) list->setFocus();
}

// Each list recounts its watched rows. Only then can the tab notes and the total count be
// refreshed.
void MainWindow::ApplyWatchWords() {
  const QStringList words = WatchWords();
  for (ReportListView* list : lists_) list->SetWatchWords(words);
  for (const auto& bound : bound_) UpdateTabNote(*bound);
  UpdateWatchCount();
}

void MainWindow::UpdateWatchCount() {
  int watched = 0;
  for (const ReportListView* list : lists_) watched += list->WatchedRowCount();
  // The label is blank when no words are set; otherwise it shows the sum over all lists.
  watchCount_->setText(WatchWords().isEmpty() ? QString() : QString::number(watched) + Ui(" 行"));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Filtering out the ShortcutOverride for exactly Ctrl+K stops a focused widget that sees it
    // from claiming the key, so the window's shortcut still fires.
    if (key->key() == Qt::Key_K && key->modifiers() == Qt::ControlModifier) return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::AnnounceWatched(const BoundSource& bound, const std::vector<int>& newRows,
                                 bool refresh) {
  const ReportListView* list = bound.controls.list;
  QStringList titles;
  for (const int row : newRows) {
    // Only new rows that match a watch word are counted or named.
    if (!list->RowWatched(row)) continue;
    titles << list->RowTitle(row);
  }
  if (titles.isEmpty()) return;
  // Unseen rows are counted only while the window is inactive, but a refresh is announced either
  // way.
  if (!isActiveWindow()) notices_->AddUnseen(static_cast<int>(titles.size()));
  if (!refresh) return;
  int board = 0;
  while (board < static_cast<int>(bound_.size()) && bound_[board].get() != &bound) ++board;
  notices_->Announce(
      FromGbk(bound.source->site) + Ui(" · ") + FromGbk(bound.source->board).trimmed(), titles,
      board);
}

}  // namespace jixia
