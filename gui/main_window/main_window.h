// The listing browser: a side panel of labels and one outer tab control with a
// page per site, each holding a tab control with a page per board. Every
// board's fetch button runs ListingFetch with its source row and every list's
// double-click runs ListingOpen.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <memory>
#include <vector>

#include "gui/toolkit/desktop_opener.h"
#include "gui/toolkit/toolkit.h"
#include "listing/listing_fetch.h"
#include "listing/listing_source.h"
#include "listing/listing_ui.h"

class QLineEdit;
class QPushButton;

namespace jixia {

class ProgressBarWidget;
class ReportListView;

// What the window hands its work to. Null or empty members take the program's
// own: the default browser, message boxes, WebRequest.
struct MainWindowServices {
  AddressOpener* opener = nullptr;
  MessageSink* messages = nullptr;
  PageFetcher fetch;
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
  };
  struct BoundSource {
    const ListingSource* source;
    QPushButton* button;
    ListingBindings bindings;
    bool fetching = false;
    bool stopRequested = false;  // the button was clicked while the fetch ran
    PageFetcher pages;  // the running fetch's fetcher: one connection for its pages
  };

  void BuildSidePanel(QWidget* panel);
  void BuildTabs(QWidget* panel);
  void BindSources();
  // Starts the board's fetch, or asks a running one to stop.
  void FetchOrStop(BoundSource& bound);
  void RunFetch(BoundSource& bound);
  void ShowFailures(const FetchReport& report);
  void ShowContactNotice();

  std::vector<ListingSource> sources_;
  BrowserOpener browser_;
  MessageBoxSink messageBoxes_;
  AddressOpener* opener_;
  MessageSink* messages_;
  PageFetcher fetch_;                     // empty: a WebRequestFetcher() for each fetch
  QHash<QString, BoardControls> boards_;  // by list name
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
  int runningFetches_ = 0;
  bool closedDuringFetch_ = false;
  bool deleteAfterFetch_ = false;
};

}  // namespace jixia
