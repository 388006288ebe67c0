// A board's fetch as the window runs it: handed to the scheduler's fetching
// threads, its rows taken from the feed page by page on the window's thread,
// its end marking the new rows and listing the failed pages.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <string>

#include "gui/main_window/main_window.h"
#include "gui/toolkit/progress_bar_widget.h"
#include "gui/toolkit/report_list_view.h"
#include "gui/toolkit/toolkit.h"
#include "net/url_parts.h"
#include "text/codepage.h"
#include "text/search.h"

namespace jixia {
namespace {

constexpr auto Ui = &FromUtf8;

// The failed pages a box lists by name; the others are counted.
constexpr size_t kMaxFailureLines = 15;

// The least time between two takes from the feed while fetches run: pages
// that come faster are shown together (the eye sees no difference, the list
// is painted once instead of for each).
constexpr qint64 kDrainIntervalMs = 30;

// The most one take holds the window's thread. What is left is shown on the
// next turn of the event loop, after the input and painting that came
// meanwhile: a window that fell behind (a busy machine) catches up without
// freezing.
constexpr qint64 kDrainSliceMs = 10;

// The failed pages of a fetch, one a line (GBK, CR LF).
Text FailureMessage(const FetchReport& report) {
  // One line per failed page up to a box that fits a small screen, then the
  // number of the others.
  const size_t listed =
      report.failures.size() > kMaxFailureLines + 1 ? kMaxFailureLines : report.failures.size();
  Text message;
  for (size_t i = 0; i < listed; ++i) {
    const PageFailure& failure = report.failures[i];
    if (!message.empty()) message += "\r\n";
    message +=
        Utf8ToGbk("第") + std::to_string(failure.page) + Utf8ToGbk("页获取失败：") + failure.status;
  }
  if (listed < report.failures.size()) {
    message += "\r\n" + Utf8ToGbk("……另有 ") + std::to_string(report.failures.size() - listed) +
               Utf8ToGbk(" 页获取失败");
  }
  return message;
}

}  // namespace

void MainWindow::FetchOrStop(BoundSource& bound) {
  // A second fetch on the same list would mix two fetches' rows: a click
  // while the fetch runs stops it.
  if (bound.ticket != 0) {
    StopFetch(bound);
    return;
  }
  StartFetch(bound, false);
}

bool MainWindow::StartFetch(BoundSource& bound, bool refresh) {
  const BoardControls& c = bound.controls;
  Text pages = "1";
  if (c.pageCount != nullptr) {
    pages = ToGbk(c.pageCount->text());
    const int count = TextToInt(pages);
    if (count < 1 || count > kMaxPageCount) {
      // The list stays as it is; the line beside the field says what it takes.
      c.status->setText(Ui("页数 1–") + QString::number(kMaxPageCount));
      c.status->setToolTip(Ui("请在页数框中输入 1 至 ") + QString::number(kMaxPageCount) +
                           Ui(" 的整数"));
      return false;
    }
  }
  const bool queued = SameSiteFetching(bound);
  bound.ticket = ++lastTicket_;
  bound.refreshing = refresh;
  bound.cancel =
      std::make_shared<FetchCancel>(std::vector<std::shared_ptr<const FetchCancel>>{closing_});
  tickets_[bound.ticket] = &bound;
  // As the engine does first: the list starts empty.
  c.list->Clear();
  c.button->setText(Ui("停止"));
  c.status->setToolTip(QString());
  c.status->setText(
      queued ? Ui("排队")
             : QStringLiteral("1/%1").arg(bound.source->SinglePage() ? 1 : TextToInt(pages)));
  FetchIntoFeed(*scheduler_, *bound.source, {.pages = pages, .cancel = bound.cancel}, feed_,
                bound.ticket, sources_);
  return true;
}

bool MainWindow::SameSiteFetching(const BoundSource& bound) const {
  const Text site = UrlHost(bound.source->urlPrefix, false, true);
  for (const auto& [ticket, other] : tickets_) {
    if (UrlHost(other->source->urlPrefix, false, true) == site) return true;
  }
  return false;
}

void MainWindow::StopFetch(BoundSource& bound) {
  if (bound.cancel) bound.cancel->Cancel();
  ForgetFetch(bound);
}

void MainWindow::ForgetFetch(BoundSource& bound) {
  tickets_.erase(bound.ticket);
  bound.ticket = 0;
  bound.cancel.reset();
  bound.controls.button->setText(Ui("获取"));
  bound.controls.status->clear();
}

void MainWindow::ScheduleDrain(bool now) {
  const qint64 since = sinceDrain_.isValid() ? sinceDrain_.elapsed() : kDrainIntervalMs;
  if (now || since >= kDrainIntervalMs) {
    drainTimer_->stop();
    DrainFeed();
  } else if (!drainTimer_->isActive()) {
    drainTimer_->start(static_cast<int>(kDrainIntervalMs - since));
  }
}

void MainWindow::DrainFeed() {
  sinceDrain_.start();
  for (FeedItem& item : feed_->Take()) untaken_.push_back(std::move(item));
  QElapsedTimer slice;
  slice.start();
  while (!untaken_.empty()) {
    if (slice.hasExpired(kDrainSliceMs)) {
      drainTimer_->start(0);
      return;
    }
    // The pages of a fetch that piled up are shown together.
    FeedItem item = TakeFolded(untaken_);
    const auto found = tickets_.find(item.ticket);
    // A fetch stopped or ended meanwhile: what it still sent is dropped.
    if (found == tickets_.end()) continue;
    BoundSource& bound = *found->second;
    if (item.ended) {
      FinishFetch(bound, *item.ended);
    } else {
      ApplyStep(bound, item);
    }
  }
}

void MainWindow::ApplyStep(BoundSource& bound, FeedItem& item) {
  const BoardControls& c = bound.controls;
  const bool added = !item.rows.empty();
  const int first = c.list->RowCount();
  c.list->AppendRows(std::move(item.rows));
  // Where each row leads, as the engine resolved it on its page.
  for (size_t i = 0; i < item.step.addresses.size(); ++i) {
    c.list->SetRowAddress(first + static_cast<int>(i), item.step.addresses[i]);
  }
  // The bar as the engine left it after these rows.
  if (bound.bindings.progressBar && added) {
    bound.bindings.progressBar->SetPosition(item.step.progress);
  }
  // The rows' caption rule leaves its last title in the window's caption.
  if (!item.step.caption.empty()) SetCaption(item.step.caption);
  if (item.step.page > 0) {
    c.status->setText(QStringLiteral("%1/%2").arg(item.step.page).arg(item.step.pages));
  }
  if (findList_ == c.list) ApplyFind();
  UpdateTabNote(bound);
  UpdateWatchCount();
}

void MainWindow::FinishFetch(BoundSource& bound, const FetchedBoard& board) {
  const bool refresh = bound.refreshing;
  ForgetFetch(bound);
  const std::vector<int> newRows = MarkNewRows(bound, board);
  if (refresh) bound.lastRefresh = QTime::currentTime();
  if (findList_ == bound.controls.list) ApplyFind();
  UpdateTabNote(bound);
  UpdateWatchCount();
  AnnounceWatched(bound, newRows, refresh);
  const FetchReport& report = board.Report();
  if (report.failures.empty()) return;
  if (refresh) {
    // A board that refreshes itself says it beside its fetch row (the pages
    // in its tooltip), no box every few minutes.
    bound.controls.status->setText(Ui("失败 ") + QString::number(report.failures.size()) +
                                   Ui(" 页"));
    bound.controls.status->setToolTip(FromGbk(FailureMessage(report)));
    return;
  }
  // The box waits for the user: shown once the feed is drained, never from
  // inside it.
  QTimer::singleShot(0, this, [this, report] { messages_->ShowMessage(FailureMessage(report)); });
}

std::vector<int> MainWindow::MarkNewRows(BoundSource& bound, const FetchedBoard& board) {
  ReportListView& list = *bound.controls.list;
  std::vector<int> marked;
  if (bound.previousPosts) {
    const std::vector<bool> marks = board.NewSince(*bound.previousPosts);
    for (size_t row = 0; row < marks.size(); ++row) {
      list.SetRowMarked(static_cast<int>(row), marks[row]);
      if (marks[row]) marked.push_back(static_cast<int>(row));
    }
    bound.controls.status->setText(Ui("新 ") + QString::number(marked.size()));
  }
  bound.previousPosts = board.Identities();
  return marked;
}

}  // namespace jixia
