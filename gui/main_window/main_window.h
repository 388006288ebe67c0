// The listing browser: a side panel of labels and one outer tab control with a
// page per site, each holding a tab control with a page per board. Every
// board's fetch button fetches its source row on the fetching threads of a
// scheduler (one request at a time a site, sites at the same time) while the
// window goes on answering; the rows arrive page by page through a feed the
// window drains on its own thread. Every list's double-click runs ListingOpen.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QStringList>
#include <QTime>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "gui/toolkit/desktop_opener.h"
#include "gui/toolkit/toolkit.h"
#include "listing/board_feed.h"
#include "listing/board_scheduler.h"
#include "listing/fetch_cancel.h"
#include "listing/listing_fetch.h"
#include "listing/listing_source.h"
#include "listing/listing_ui.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QValidator;

namespace jixia {

class ProgressBarWidget;
class ReportListView;
class TabControl;
class WatchNotices;

// What the window hands its work to. Null or empty members take the
// program's own: the default browser, message boxes, a scheduler of its own.
struct MainWindowServices {
  AddressOpener* opener = nullptr;
  MessageSink* messages = nullptr;
  // Where the fetches run; it must outlive the window. Null: a scheduler of
  // the window's own, which waits for a request in flight when the window
  // goes. The program hands its own, so that closing never waits.
  BoardScheduler* scheduler = nullptr;
  // Asks where to save an export, proposing `fileName`; the empty text
  // cancels. Empty: a save dialog.
  std::function<QString(const QString& fileName)> chooseExportPath;
  // What one minute of the automatic refresh intervals lasts (tests shorten it).
  std::chrono::milliseconds refreshMinute{60000};
};

// The automatic refresh intervals offered on a board tab, in minutes.
inline constexpr int kRefreshMinutes[] = {1, 3, 5, 10, 30};

// Page counts the page-count fields accept.
inline constexpr int kMaxPageCount = 9999;

class MainWindow : public QMainWindow, public Caption {
  Q_OBJECT

 public:
  // Builds the window and binds every source row to the controls its board
  // page names (rows naming controls the window lacks are left unbound).
  // Centred on the primary screen; not shown.
  explicit MainWindow(std::vector<ListingSource> sources, MainWindowServices services = {},
                      QWidget* parent = nullptr);
  // Ends the window's fetches (their rows are dropped); with a scheduler of
  // its own, waits for the requests in flight.
  ~MainWindow() override;

  // The caption, GBK in both directions.
  void SetCaption(const Text& text) override;
  Text GetCaption() const override;

  // Number of boards fetching now (queued ones included).
  int RunningFetches() const { return static_cast<int>(tickets_.size()); }

  // Refreshes the board whose list is `list` (its design name) every
  // `minutes` (0: never); what the tab's menu sets.
  void SetAutoRefresh(const QString& list, int minutes);
  // The words of the 关注 field, as it splits them.
  QStringList WatchWords() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Keeps Ctrl+K for the 关注 bar in the window's fields, which would take
  // it as "delete to the end of the line".
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct BoardControls {
    ReportListView* list = nullptr;
    QPushButton* button = nullptr;
    QLineEdit* pageCount = nullptr;            // null on a single-page board
    ProgressBarWidget* progressBar = nullptr;  // null on a board without one
    QLabel* status = nullptr;    // "3/20" while fetching, "新 5" after a fetch again, notices
    TabControl* tabs = nullptr;  // the board tabs it is a page of
    int tab = 0;                 // its page there
  };
  struct BoundSource {
    const ListingSource* source;
    BoardControls controls;
    ListingBindings bindings;  // what opening a row uses
    // The running fetch: its number (0: none runs), its switch, whether it
    // is an automatic refresh, and whether the failures go to a box.
    long long ticket = 0;
    std::shared_ptr<FetchCancel> cancel;
    bool refreshing = false;
    // Posts the board's previous fetch listed (none before the first).
    std::optional<std::set<Text>> previousPosts;
    QTimer* refreshTimer = nullptr;  // runs while the board refreshes itself
    int refreshMinutes = 0;
    std::optional<QTime> lastRefresh;
  };

  void BuildSidePanel(QWidget* panel);
  void BuildTabs(QWidget* panel);
  // A board page's list, fetch row, bar and ornaments, as its design places them.
  BoardControls BuildBoardPage(const BoardPage& board, QWidget* page);
  void BuildFetchRow(const BoardPage& board, QWidget* page, BoardControls& controls);
  void BuildMenu();
  void BindSources();
  // Says on the boards that have no source that they fetch nothing.
  void MarkUnboundBoards();

  // Fetching (board_fetching.cpp).
  // Starts the board's fetch, or stops a running one at once.
  void FetchOrStop(BoundSource& bound);
  // Starts a fetch with the page-count field's value; false (and a notice
  // where the field is) when the field holds no page count.
  bool StartFetch(BoundSource& bound, bool refresh);
  // Ends the board's fetch now: its switch is set, whatever it still hands
  // over is dropped, the rows so far stay.
  void StopFetch(BoundSource& bound);
  void ForgetFetch(BoundSource& bound);
  // Takes what the fetches handed over: at once when a fetch ended or the
  // last take is a while ago, else a little later, so that fast pages are
  // shown (and the list painted) together.
  void ScheduleDrain(bool now);
  // Shows what was taken, the steps of a fetch that piled up folded into
  // one, until a take's time is up; the rest follows on the next turn.
  void DrainFeed();
  void ApplyStep(BoundSource& bound, FeedItem& item);
  void FinishFetch(BoundSource& bound, const FetchedBoard& board);
  // Marks the rows whose post the previous fetch did not list; returns the
  // rows marked.
  std::vector<int> MarkNewRows(BoundSource& bound, const FetchedBoard& board);
  bool SameSiteFetching(const BoundSource& bound) const;

  // The list tools (list_tools.cpp): find, export, the row menu, keys.
  void BuildListTools(QWidget* panel);
  void BindListTools(BoundSource& bound);
  ReportListView* CurrentList() const;
  BoundSource* BoundOf(const ReportListView* list) const;
  BoundSource* BoundOf(const QString& listName) const;
  void OpenFind();
  // The find bar over the foot of the list it applies to, right; the watch
  // bar over the foot of the current list, left; both inside its rows.
  void PlaceBars();
  void CloseFind();
  void ApplyFind();
  void EscapePressed();
  void ExportCurrentList();
  void ShowRowMenu(BoundSource& bound, const QPoint& at);
  void StepBoard(int step);
  void StepSite(int step);
  void ShowContactNotice();
  void ShowBoard(const BoundSource& bound);

  // Refreshing (board_refresh.cpp).
  void ShowRefreshMenu(TabControl* tabs, int tab, const QPoint& at);
  void SetAutoRefresh(BoundSource& bound, int minutes);
  void UpdateTabNote(const BoundSource& bound);

  // Watching (watch_words.cpp).
  void BuildWatchBar(QWidget* panel);
  void OpenWatchBar();
  void CloseWatchBar();
  void ApplyWatchWords();
  // The number of watched rows over every board, beside the 关注 field.
  void UpdateWatchCount();
  // Announces new rows holding a watched word (a refresh's: also on the
  // desktop).
  void AnnounceWatched(const BoundSource& bound, const std::vector<int>& newRows, bool refresh);

  std::shared_ptr<const std::vector<ListingSource>> sources_;
  BrowserOpener browser_;
  MessageBoxSink messageBoxes_;
  AddressOpener* opener_;
  MessageSink* messages_;
  std::unique_ptr<BoardScheduler> ownScheduler_;
  BoardScheduler* scheduler_;
  std::shared_ptr<BoardFeed> feed_;
  // Set when the window goes: every fetch's switch answers to it.
  std::shared_ptr<FetchCancel> closing_;
  long long lastTicket_ = 0;
  std::map<long long, BoundSource*> tickets_;  // the running fetches
  QTimer* drainTimer_ = nullptr;
  QElapsedTimer sinceDrain_;
  // Taken from the feed, not shown yet: what a take had no time left for.
  std::deque<FeedItem> untaken_;
  std::chrono::milliseconds refreshMinute_;
  std::map<const BoardPage*, BoardControls> boards_;  // by their board page
  std::vector<std::unique_ptr<BoundSource>> bound_;
  // How a control follows a window larger than its design size.
  enum class Anchor { Grow, FollowBottom };
  struct AnchoredControl {
    QWidget* widget;
    QRect design;
    Anchor anchor;
  };
  void AnchorControl(QWidget* widget, Anchor anchor);
  std::vector<AnchoredControl> anchored_;
  std::vector<ReportListView*> lists_;
  QValidator* pageCounts_ = nullptr;  // digits only, as many as kMaxPageCount has
  TabControl* siteTabs_ = nullptr;
  std::vector<TabControl*> boardTabs_;  // one per site
  std::function<QString(const QString&)> chooseExportPath_;
  QWidget* findBar_ = nullptr;
  QLineEdit* findField_ = nullptr;
  QLabel* findCount_ = nullptr;
  ReportListView* findList_ = nullptr;
  QWidget* watchBar_ = nullptr;
  QLineEdit* watchField_ = nullptr;
  QLabel* watchCount_ = nullptr;
  WatchNotices* notices_ = nullptr;
};

}  // namespace jixia
