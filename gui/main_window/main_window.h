// The listing browser: a side panel of labels and one outer tab control with a
// page per site, each holding a tab control with a page per board. Every
// board's fetch button runs ListingFetch with its source row and every list's
// double-click runs ListingOpen.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "gui/toolkit/desktop_opener.h"
#include "gui/toolkit/toolkit.h"
#include "listing/listing_fetch.h"
#include "listing/listing_source.h"
#include "listing/listing_ui.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace jixia {

class ProgressBarWidget;
class ReportListView;
class TabControl;

// What the window hands its work to. Null or empty members take the program's
// own: the default browser, message boxes, WebRequest.
struct MainWindowServices {
  AddressOpener* opener = nullptr;
  MessageSink* messages = nullptr;
  PageFetcher fetch;
  // Asks where to save an export, proposing `fileName`; the empty text
  // cancels. Empty: a save dialog.
  std::function<QString(const QString& fileName)> chooseExportPath;
};

class MainWindow : public QMainWindow, public Caption {
  Q_OBJECT

 public:
  // Builds the window and binds every source row to the controls its names
  // give (rows naming controls the window lacks are left unbound). Centred on
  // the primary screen; not shown.
  explicit MainWindow(std::vector<ListingSource> sources, MainWindowServices services = {},
                      QWidget* parent = nullptr);
  ~MainWindow() override;

  // The caption, GBK in both directions.
  void SetCaption(const Text& text) override;
  Text GetCaption() const override;

  // Number of fetches running now (a fetch started inside another counts).
  int RunningFetches() const { return runningFetches_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct BoardControls {
    ReportListView* list = nullptr;
    QPushButton* button = nullptr;
    QLineEdit* pageCount = nullptr;            // null on a single-page board
    ProgressBarWidget* progressBar = nullptr;  // null on a board without one
    QLabel* status = nullptr;                  // "3/20" while fetching, "新 5" after a fetch again
  };
  struct BoundSource {
    const ListingSource* source;
    BoardControls controls;
    ListingBindings bindings;
    bool fetching = false;
    bool stopRequested = false;  // the button was clicked while the fetch ran
    PageFetcher fetcher;         // the running fetch's fetcher: one connection for its pages
    // Posts the board's previous fetch listed (none before the first).
    std::optional<std::set<Text>> previousPosts;
  };

  void BuildSidePanel(QWidget* panel);
  void BuildTabs(QWidget* panel);
  void BindSources();
  // Starts the board's fetch, or asks a running one to stop.
  void FetchOrStop(BoundSource& bound);
  void RunFetch(BoundSource& bound);
  void ShowFailures(const FetchReport& report);
  // Marks the rows whose post the previous fetch did not list.
  void MarkNewRows(BoundSource& bound, FetchReport report);

  // The list tools (list_tools.cpp): find, export, the row menu, keys.
  void BuildListTools(QWidget* panel);
  void BindListTools(BoundSource& bound);
  ReportListView* CurrentList() const;
  BoundSource* BoundOf(const ReportListView* list) const;
  void OpenFind();
  // Over the foot of the list the find applies to.
  void PlaceFindBar();
  void CloseFind();
  void ApplyFind();
  void EscapePressed();
  void ExportCurrentList();
  void ShowRowMenu(BoundSource& bound, const QPoint& at);
  void StepBoard(int step);
  void StepSite(int step);
  void ShowContactNotice();

  std::vector<ListingSource> sources_;
  BrowserOpener browser_;
  MessageBoxSink messageBoxes_;
  AddressOpener* opener_;
  MessageSink* messages_;
  PageFetcher fetch_;                                 // empty: a WebRequestFetcher() for each fetch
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
  TabControl* siteTabs_ = nullptr;
  std::vector<TabControl*> boardTabs_;  // one per site
  std::function<QString(const QString&)> chooseExportPath_;
  QWidget* findBar_ = nullptr;
  QLineEdit* findField_ = nullptr;
  QLabel* findCount_ = nullptr;
  ReportListView* findList_ = nullptr;
  int runningFetches_ = 0;
  bool closedDuringFetch_ = false;
  bool deleteAfterFetch_ = false;
};

}  // namespace jixia
