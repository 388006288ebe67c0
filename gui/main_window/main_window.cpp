#include "gui/main_window/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <algorithm>
#include <ctime>
#include <string>

#include "design/main_window_design.h"
#include "gui/toolkit/progress_bar_widget.h"
#include "gui/toolkit/report_list_view.h"
#include "gui/toolkit/tab_control.h"
#include "gui/toolkit/toolkit.h"
#include "gui/toolkit/transparent_label.h"
#include "jixia/config.h"
#include "listing/fetched_board.h"
#include "listing/shown_cell.h"
#include "net/event_hook.h"
#include "resources/pictures.h"
#include "text/codepage.h"
#include "text/search.h"

namespace jixia {
namespace {

constexpr auto Ui = &FromUtf8;

void Place(QWidget* widget, const Rect& r) {
  widget->setGeometry(r.x, r.y, r.width, r.height);
}

void Place(QWidget* widget, Point at, Point size) {
  widget->setGeometry(at.x, at.y, size.x, size.y);
}

// The window's client area: the background colour under the background picture.
class BackgroundPanel : public QWidget {
 public:
  explicit BackgroundPanel(QWidget* parent)
      : QWidget(parent), picture_(pictures::Load(pictures::kMainBackground)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(kBackgroundRed, 0, 0));
    if (!picture_.isNull()) painter.drawPixmap(0, 0, picture_);
  }

 private:
  QPixmap picture_;
};

QLabel* AddCaptionLabel(QWidget* parent, const char* text, Point at, Point size) {
  auto* label = new QLabel(Ui(text), parent);
  Place(label, at, size);
  return label;
}

}  // namespace

MainWindow::MainWindow(std::vector<ListingSource> sources, MainWindowServices services,
                       QWidget* parent)
    : QMainWindow(parent),
      sources_(std::move(sources)),
      opener_(services.opener != nullptr ? services.opener : &browser_),
      messages_(services.messages != nullptr ? services.messages : &messageBoxes_),
      fetch_(std::move(services.fetch)),
      chooseExportPath_(std::move(services.chooseExportPath)) {
  setWindowTitle(Ui(kMainCaption));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  // The design size is the first and the smallest; a larger window gives the
  // room to the lists (resizeEvent).
  setMinimumSize(kMainWidth, kMainHeight);
  resize(kMainWidth, kMainHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QSize s = screen->geometry().size();
    move((s.width() - kMainWidth) / 2, (s.height() - kMainHeight) / 2);
  }

  QMenu* menu = menuBar()->addMenu(Ui(kMenuCaption));
  menu->setObjectName(Ui(kMenuCaption));
  menu->addAction(Ui(kMenuItemCaption))->setObjectName(Ui(kMenuItemCaption));

  auto* panel = new BackgroundPanel(this);
  setCentralWidget(panel);
  BuildSidePanel(panel);
  BuildTabs(panel);
  BuildListTools(panel);
  BindSources();

  // A window shortcut, so Esc closes the window whichever control has the
  // focus (an open find field first).
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &MainWindow::EscapePressed);

  // The first and the third site open on their first board.
  for (const size_t site : {0u, 2u}) {
    if (site < boardTabs_.size()) boardTabs_[site]->setCurrentIndex(0);
  }
}

MainWindow::~MainWindow() = default;

void MainWindow::SetCaption(const Text& text) {
  setWindowTitle(FromGbk(text));
}

Text MainWindow::GetCaption() const {
  return ToGbk(windowTitle());
}

void MainWindow::BuildSidePanel(QWidget* panel) {
  QPalette white = palette();
  white.setColor(QPalette::WindowText, Qt::white);
  for (const SideLabel& entry : SideLabels()) {
    auto* label = new TransparentLabel(panel);
    label->setObjectName(Ui(entry.name));
    label->setText(Ui(entry.text).replace(QStringLiteral("\r\n"), "\n"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setPalette(white);
    Place(label, entry.place);
    if (entry.showsNotice) {
      connect(label, &TransparentLabel::leftPressed, this, &MainWindow::ShowContactNotice);
    }
  }
}

void MainWindow::BuildTabs(QWidget* panel) {
  auto* outer = new TabControl(panel);
  siteTabs_ = outer;
  outer->setObjectName(Ui(kOuterTabName));
  Place(outer, kOuterTabPlace);
  AnchorControl(outer, Anchor::Grow);

  std::vector<TabControl*> inner;
  for (const SitePage& site : SitePages()) {
    QWidget* page = outer->AddPage(Ui(site.caption));
    QWidget* holder = page;
    Rect place = site.place;
    if (site.wrapperName != nullptr) {
      auto* wrapper = new TabControl(page);
      wrapper->setObjectName(Ui(site.wrapperName));
      Place(wrapper, place);
      AnchorControl(wrapper, Anchor::Grow);
      holder = wrapper->AddPage(QString());
      place = Rect{0, 0, place.width, place.height};
    }
    auto* tabs = new TabControl(holder);
    tabs->setObjectName(Ui(site.innerName));
    Place(tabs, place);
    AnchorControl(tabs, Anchor::Grow);
    inner.push_back(tabs);
  }
  boardTabs_ = inner;

  const QPixmap penaltyPicture = pictures::Load(pictures::kPenaltyDecoration);
  for (const BoardPage& board : BoardPages()) {
    QWidget* page = inner[board.site]->AddPage(Ui(board.caption));

    auto* list = new ReportListView(page);
    list->setObjectName(Ui(board.list));
    list->setGeometry(board.listAt.x, board.listAt.y, board.listWidth, board.listHeight);
    list->SetColumns(Columns(board));
    AnchorControl(list, Anchor::Grow);
    lists_.push_back(list);

    QWidget* group = page;
    if (board.groupAt) {
      auto* box = new QGroupBox(page);
      Place(box, *board.groupAt, kGroupBoxSize);
      group = box;
    }
    BoardControls controls{list};
    auto* button = new QPushButton(Ui("获取"), group);
    controls.button = button;
    button->setObjectName(Ui(board.button));
    Place(button, board.buttonPlace);
    // The board's state beside its fetch row, in room the design leaves free.
    controls.status = new QLabel(group);
    controls.status->setObjectName(QStringLiteral("status ") + Ui(board.list));
    if (board.pageCountBox != nullptr) {
      AddCaptionLabel(group, "第", board.pageLabelAt, kPageLabelSize);
      auto* count = new QLineEdit(Ui("1"), group);
      controls.pageCount = count;
      count->setObjectName(Ui(board.pageCountBox));
      Place(count, board.pageCountAt, kPageCountBoxSize);
      AddCaptionLabel(group, "页", board.pagesLabelAt, kPagesLabelSize);
      const int x = board.pagesLabelAt.x + kPagesLabelSize.x + 4;
      const int width = board.groupAt ? kGroupBoxSize.x - x - 4 : 96;
      controls.status->setGeometry(x, board.pagesLabelAt.y, width, kPagesLabelSize.y);
      setTabOrder(count, button);
    } else {
      const Rect& b = board.buttonPlace;
      controls.status->setGeometry(b.x + b.width + 8, b.y + (b.height - 24) / 2, 96, 24);
    }
    if (board.progressBar != nullptr) {
      auto* bar = new ProgressBarWidget(page);
      controls.progressBar = bar;
      bar->setObjectName(Ui(board.progressBar));
      bar->setTextVisible(false);
      Place(bar, board.progressBarAt, kProgressBarSize);
    }
    for (const PageOrnament& ornament : PageOrnaments()) {
      if (ornament.board != board.id) continue;
      QWidget* widget = nullptr;
      if (ornament.kind == PageOrnament::Kind::PictureBox) {
        auto* picture = new QLabel(page);
        picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        picture->setPixmap(penaltyPicture);  // clipped to the box
        widget = picture;
      } else {
        widget = new QLineEdit(Ui(ornament.text), page);
      }
      widget->setObjectName(Ui(ornament.name));
      Place(widget, ornament.place);
    }
    // What stands under the list (the fetch row, the bar) stays under it;
    // what stands above keeps its place.
    const int listBottom = board.listAt.y + board.listHeight;
    for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child != list && child->y() >= listBottom) AnchorControl(child, Anchor::FollowBottom);
    }
    boards_.emplace(&board, controls);
  }
}

void MainWindow::AnchorControl(QWidget* widget, Anchor anchor) {
  anchored_.push_back({widget, widget->geometry(), anchor});
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  const int dx = std::max(0, width() - kMainWidth);
  const int dy = std::max(0, height() - kMainHeight);
  for (const AnchoredControl& control : anchored_) {
    const QRect& r = control.design;
    if (control.anchor == Anchor::Grow) {
      control.widget->setGeometry(r.x(), r.y(), r.width() + dx, r.height() + dy);
    } else {
      control.widget->move(r.x(), r.y() + dy);
    }
  }
  for (ReportListView* list : lists_) list->SetLastColumnExtra(dx);
  PlaceFindBar();
}

void MainWindow::BindSources() {
  for (const ListingSource& source : sources_) {
    const auto found = boards_.find(source.design);
    // Every source row points at a board page of the design (checked by the
    // design tests); a window given other rows leaves them unbound.
    Q_ASSERT_X(found != boards_.end(), "MainWindow", "a source row has no board page");
    if (found == boards_.end()) continue;
    const BoardControls* board = &found->second;
    auto bound = std::make_unique<BoundSource>();
    bound->source = &source;
    ListingBindings& b = bound->bindings;
    b.list = board->list;
    board->list->SetAddressColumn(AddressColumn(source));
    if (!source.SinglePage()) {
      const QPointer<QLineEdit> box = board->pageCount;
      b.pageCountText = [box] { return box ? ToGbk(box->text()) : Text(); };
    }
    b.progressBar = source.HasProgressBar() ? board->progressBar : nullptr;
    b.caption = this;
    b.messages = messages_;
    b.opener = opener_;
    BoundSource* raw = bound.get();
    raw->controls = *board;
    b.fetch = [raw](const PageRequest& request) { return raw->fetcher(request); };
    // A closed window ends every fetch still on the stack before its next page.
    b.beforePage = [this, raw](int page, int pages) {
      if (raw->stopRequested || closedDuringFetch_) return false;
      raw->controls.status->setText(QStringLiteral("%1/%2").arg(page).arg(pages));
      return true;
    };
    connect(board->button, &QPushButton::clicked, this, [this, raw] { FetchOrStop(*raw); });
    connect(board->list, &ReportListView::listDoubleClicked, this,
            [raw] { ListingOpen(*raw->source, raw->bindings); });
    BindListTools(*raw);
    bound_.push_back(std::move(bound));
  }
}

void MainWindow::FetchOrStop(BoundSource& bound) {
  // A second fetch on the same list would interleave two fetches' rows: a
  // click while the fetch runs stops it after the request in flight.
  if (bound.fetching) {
    bound.stopRequested = true;
    return;
  }
  RunFetch(bound);
}

void MainWindow::RunFetch(BoundSource& bound) {
  bound.fetching = true;
  bound.fetcher = fetch_ ? fetch_ : WebRequestFetcher();
  bound.stopRequested = false;
  bound.controls.button->setText(Ui("停止"));
  ++runningFetches_;
  FetchReport report;
  {
    const ScopedEventHook hook([] { QCoreApplication::processEvents(); });
    report = ListingFetch(*bound.source, bound.bindings);
  }
  bound.fetcher = nullptr;
  bound.fetching = false;
  bound.stopRequested = false;
  bound.controls.button->setText(Ui("获取"));
  bound.controls.status->clear();
  --runningFetches_;

  if (closedDuringFetch_) {
    if (runningFetches_ > 0) return;
    closedDuringFetch_ = false;
    if (deleteAfterFetch_) deleteLater();
    return;
  }
  MarkNewRows(bound, report);
  if (findList_ == bound.controls.list) ApplyFind();
  ShowFailures(report);
}

void MainWindow::MarkNewRows(BoundSource& bound, FetchReport report) {
  ReportListView& list = *bound.controls.list;
  const FetchedBoard fetched(*bound.source, list, std::move(report), std::time(nullptr));
  if (bound.previousPosts) {
    const std::vector<bool> marks = fetched.NewSince(*bound.previousPosts);
    int marked = 0;
    for (size_t row = 0; row < marks.size(); ++row) {
      list.SetRowMarked(static_cast<int>(row), marks[row]);
      marked += marks[row] ? 1 : 0;
    }
    bound.controls.status->setText(Ui("新 ") + QString::number(marked));
  }
  bound.previousPosts = fetched.Identities();
}

void MainWindow::ShowFailures(const FetchReport& report) {
  if (report.failures.empty()) return;
  // One line per failed page up to a box that fits a small screen, then the
  // number of the others.
  constexpr size_t kMaxLines = 15;
  const size_t listed = report.failures.size() > kMaxLines + 1 ? kMaxLines : report.failures.size();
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
  messages_->ShowMessage(message);
}

void MainWindow::ShowContactNotice() {
  messages_->ShowMessage(Utf8ToGbk("建设中  作者QQ") + config::kContactAccount);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (runningFetches_ > 0) {
    // Fetches still on the stack see this and request no further pages.
    closedDuringFetch_ = true;
    // They use the lists until they return: a window deleted on close goes
    // only then, whatever event-loop level its deletion would be posted at.
    if (testAttribute(Qt::WA_DeleteOnClose)) {
      setAttribute(Qt::WA_DeleteOnClose, false);
      deleteAfterFetch_ = true;
    }
  }
  QMainWindow::closeEvent(event);
}

}  // namespace jixia
