#include "gui/main_window/main_window.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <algorithm>

#include "design/main_window_design.h"
#include "gui/main_window/watch_notices.h"
#include "gui/toolkit/progress_bar_widget.h"
#include "gui/toolkit/report_list_view.h"
#include "gui/toolkit/tab_control.h"
#include "gui/toolkit/toolkit.h"
#include "gui/toolkit/transparent_label.h"
#include "jixia/config.h"
#include "listing/shown_cell.h"
#include "resources/pictures.h"
#include "text/codepage.h"

namespace jixia {
namespace {

constexpr auto Ui = &FromUtf8;

// The window's own threads fetch one board a site at a time: one worker for
// every site.
constexpr int kOwnWorkers = 7;

void Place(QWidget* widget, const Rect& r) {
  widget->setGeometry(r.x, r.y, r.width, r.height);
}

void Place(QWidget* widget, Point at, Point size) {
  widget->setGeometry(at.x, at.y, size.x, size.y);
}

// The window's client area: the background colour under the background
// picture, which follows the window as it grows: the side panel keeps its
// dividers where the labels are and its mark at its foot, the art beside it
// stretches over the room. At the design size the picture stands as drawn,
// but for the mark, which is moved up into the room the menu bar leaves.
// Composed once per size; a paint only copies the part it needs.
class BackgroundPanel : public QWidget {
 public:
  explicit BackgroundPanel(QWidget* parent)
      : QWidget(parent), picture_(pictures::Load(pictures::kMainBackground)) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    const qreal ratio = devicePixelRatioF();
    if (composed_.isNull() || composed_.deviceIndependentSize().toSize() != size() ||
        composed_.devicePixelRatio() != ratio) {
      Compose(ratio);
    }
    QPainter painter(this);
    const QRect area = event->rect();
    painter.drawPixmap(area, composed_,
                       QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
  }

 private:
  void Compose(qreal ratio) {
    composed_ = QPixmap(size() * ratio);
    composed_.setDevicePixelRatio(ratio);
    composed_.fill(QColor(kBackgroundRed, 0, 0));
    if (picture_.isNull()) return;
    QPainter painter(&composed_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal scale = picture_.devicePixelRatio();
    auto source = [scale](const QRectF& r) {
      return QRectF(r.topLeft() * scale, r.size() * scale);
    };
    const int w = std::max(width(), kMainWidth), h = std::max(height(), kMainHeight);
    // The art beside the side panel, stretched when the window is larger.
    painter.drawPixmap(QRectF(kSideWidth, 0, w - kSideWidth, h), picture_,
                       source(QRectF(kSideWidth, 0, kMainWidth - kSideWidth, kMainHeight)));
    // The side panel down to its last divider, then its plain colour, then
    // its mark at the foot of the window.
    painter.drawPixmap(QRectF(0, 0, kSideWidth, kSideTop), picture_,
                       source(QRectF(0, 0, kSideWidth, kSideTop)));
    painter.drawPixmap(QRectF(0, kSideTop, kSideWidth, height() - kSideTop), picture_,
                       source(QRectF(0, kSideTop, kSideWidth, kPlainRows)));
    const int markTop =
        std::max(kSideTop, height() - static_cast<int>(kMark.height()) - kMarkMargin);
    painter.drawPixmap(QRectF(QPointF(kMark.x(), markTop), kMark.size()), picture_, source(kMark));
  }

  static constexpr int kSideWidth = 200;  // the side panel with its accent edge
  static constexpr int kSideTop = 502;    // below the panel's last divider
  static constexpr int kPlainRows = 16;   // plain rows under it, above the mark
  static constexpr QRectF kMark{70, 520, 60, 50};
  static constexpr int kMarkMargin = 4;
  QPixmap picture_;
  QPixmap composed_;
};

QLabel* AddCaptionLabel(QWidget* parent, const char* text, Point at, Point size) {
  auto* label = new QLabel(Ui(text), parent);
  Place(label, at, size);
  return label;
}

// The part of a board's list that its site page shows: the inner tab
// controls of two sites are wider than the outer page that holds them.
int ShownListWidth(const BoardPage& board) {
  const SitePage& site = SitePages()[board.site];
  const int pageWidth = kOuterTabPlace.width - site.place.x;
  return std::min(board.listWidth, pageWidth - board.listAt.x);
}

}  // namespace

MainWindow::MainWindow(std::vector<ListingSource> sources, MainWindowServices services,
                       QWidget* parent)
    : QMainWindow(parent),
      sources_(std::make_shared<const std::vector<ListingSource>>(std::move(sources))),
      opener_(services.opener != nullptr ? services.opener : &browser_),
      messages_(services.messages != nullptr ? services.messages : &messageBoxes_),
      ownScheduler_(services.scheduler ? nullptr : std::make_unique<BoardScheduler>(kOwnWorkers)),
      scheduler_(services.scheduler ? services.scheduler : ownScheduler_.get()),
      feed_(std::make_shared<BoardFeed>()),
      closing_(std::make_shared<FetchCancel>()),
      refreshMinute_(services.refreshMinute),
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
  BuildMenu();

  auto* panel = new BackgroundPanel(this);
  setCentralWidget(panel);
  BuildSidePanel(panel);
  BuildTabs(panel);
  BuildListTools(panel);
  BuildWatchBar(panel);
  BindSources();
  MarkUnboundBoards();
  for (QLineEdit* field : findChildren<QLineEdit*>()) field->installEventFilter(this);
  notices_ = new WatchNotices(windowIcon(), this);
  connect(notices_, &WatchNotices::boardRequested, this, [this](int board) {
    if (board >= 0 && board < static_cast<int>(bound_.size())) ShowBoard(*bound_[board]);
  });
  connect(notices_, &WatchNotices::windowRequested, this, [this] {
    showNormal();
    raise();
    activateWindow();
  });

  // The fetching threads only wake the window; it takes their rows itself.
  drainTimer_ = new QTimer(this);
  drainTimer_->setSingleShot(true);
  connect(drainTimer_, &QTimer::timeout, this, &MainWindow::DrainFeed);
  feed_->SetWake([this](bool ended) {
    QMetaObject::invokeMethod(this, [this, ended] { ScheduleDrain(ended); });
  });

  // A window shortcut, so Esc closes the window whichever control has the
  // focus (an open find or watch field first).
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &MainWindow::EscapePressed);

  // The first and the third site open on their first board.
  for (const size_t site : {0u, 2u}) {
    if (site < boardTabs_.size()) boardTabs_[site]->setCurrentIndex(0);
  }
}

MainWindow::~MainWindow() {
  // Nothing reaches the window from here on; the fetches end before their
  // next page (with a scheduler of its own, its destructor waits for them).
  feed_->SetWake({});
  closing_->Cancel();
}

void MainWindow::SetCaption(const Text& text) {
  setWindowTitle(FromGbk(text));
}

Text MainWindow::GetCaption() const {
  return ToGbk(windowTitle());
}

void MainWindow::BuildMenu() {
  QMenu* menu = menuBar()->addMenu(Ui(kMenuCaption));
  menu->setObjectName(Ui(kMenuCaption));
  menu->setToolTipsVisible(true);
  QAction* item = menu->addAction(Ui(kMenuItemCaption));
  item->setObjectName(Ui(kMenuItemCaption));
  // The design gives the item no action: it says so instead of doing nothing.
  item->setEnabled(false);
  item->setToolTip(Ui("此项暂无内容"));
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
    connect(tabs, &TabControl::tabMenuRequested, this,
            [this, tabs](int tab, const QPoint& at) { ShowRefreshMenu(tabs, tab, at); });
    boardTabs_.push_back(tabs);
  }

  pageCounts_ = new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(QString::number(kMaxPageCount).size())),
      this);
  for (const BoardPage& board : BoardPages()) {
    TabControl* tabs = boardTabs_[board.site];
    QWidget* page = tabs->AddPage(Ui(board.caption));
    BoardControls controls = BuildBoardPage(board, page);
    controls.tabs = tabs;
    controls.tab = tabs->count() - 1;
    boards_.emplace(&board, controls);
  }
}

MainWindow::BoardControls MainWindow::BuildBoardPage(const BoardPage& board, QWidget* page) {
  BoardControls controls;
  auto* list = new ReportListView(page);
  list->setObjectName(Ui(board.list));
  // Inside the page, so that its vertical scroll bar shows.
  list->setGeometry(board.listAt.x, board.listAt.y, ShownListWidth(board), board.listHeight);
  // A list the design starts left of its page keeps its first column clear.
  list->SetLeftInset(-board.listAt.x);
  list->SetColumns(Columns(board));
  list->SetTitleColumns(ColumnsWithRole(Columns(board), ColumnRole::Title));
  AnchorControl(list, Anchor::Grow);
  lists_.push_back(list);
  controls.list = list;
  BuildFetchRow(board, page, controls);
  if (board.progressBar != nullptr) {
    auto* bar = new ProgressBarWidget(page);
    controls.progressBar = bar;
    bar->setObjectName(Ui(board.progressBar));
    bar->setTextVisible(false);
    Place(bar, board.progressBarAt, kProgressBarSize);
  }
  static const QPixmap penaltyPicture = pictures::Load(pictures::kPenaltyDecoration);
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
  return controls;
}

void MainWindow::BuildFetchRow(const BoardPage& board, QWidget* page, BoardControls& controls) {
  QWidget* group = page;
  if (board.groupAt) {
    auto* box = new QGroupBox(page);
    Place(box, *board.groupAt, kGroupBoxSize);
    group = box;
  }
  auto* button = new QPushButton(Ui("获取"), group);
  controls.button = button;
  button->setObjectName(Ui(board.button));
  Place(button, board.buttonPlace);
  // The board's state beside its fetch row, in room the design leaves free.
  controls.status = new QLabel(group);
  controls.status->setObjectName(QStringLiteral("status ") + Ui(board.list));
  if (board.pageCountBox == nullptr) {
    const Rect& b = board.buttonPlace;
    controls.status->setGeometry(b.x + b.width + 8, b.y + (b.height - 24) / 2, 96, 24);
    return;
  }
  AddCaptionLabel(group, "第", board.pageLabelAt, kPageLabelSize);
  auto* count = new QLineEdit(Ui("1"), group);
  controls.pageCount = count;
  count->setObjectName(Ui(board.pageCountBox));
  count->setValidator(pageCounts_);
  Place(count, board.pageCountAt, kPageCountBoxSize);
  AddCaptionLabel(group, "页", board.pagesLabelAt, kPagesLabelSize);
  const int x = board.pagesLabelAt.x + kPagesLabelSize.x + 4;
  const int width = board.groupAt ? kGroupBoxSize.x - x - 4 : 96;
  controls.status->setGeometry(x, board.pagesLabelAt.y, width, kPagesLabelSize.y);
  setTabOrder(count, button);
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
  PlaceBars();
}

void MainWindow::BindSources() {
  for (const ListingSource& source : *sources_) {
    const auto found = boards_.find(source.design);
    // Every source row points at a board page of the design (checked by the
    // design tests); a window given other rows leaves them unbound.
    Q_ASSERT_X(found != boards_.end(), "MainWindow", "a source row has no board page");
    if (found == boards_.end()) continue;
    const BoardControls* board = &found->second;
    auto bound = std::make_unique<BoundSource>();
    bound->source = &source;
    bound->controls = *board;
    ListingBindings& b = bound->bindings;
    b.list = board->list;
    board->list->SetAddressColumn(AddressColumn(source));
    b.progressBar = source.HasProgressBar() ? board->progressBar : nullptr;
    b.caption = this;
    b.messages = messages_;
    b.opener = opener_;
    BoundSource* raw = bound.get();
    connect(board->button, &QPushButton::clicked, this, [this, raw] { FetchOrStop(*raw); });
    connect(board->list, &ReportListView::listDoubleClicked, this,
            [raw] { ListingOpen(*raw->source, raw->bindings); });
    BindListTools(*raw);
    bound_.push_back(std::move(bound));
  }
}

void MainWindow::MarkUnboundBoards() {
  for (const auto& [page, controls] : boards_) {
    if (BoundOf(controls.list) != nullptr) continue;
    controls.button->setEnabled(false);
    controls.button->setToolTip(Ui("此版块没有数据来源，无法获取"));
    if (controls.pageCount) controls.pageCount->setEnabled(false);
  }
}

void MainWindow::ShowContactNotice() {
  messages_->ShowMessage(Utf8ToGbk("建设中  作者QQ") + config::kContactAccount);
}

void MainWindow::ShowBoard(const BoundSource& bound) {
  siteTabs_->setCurrentIndex(bound.source->design->site);
  bound.controls.tabs->setCurrentIndex(bound.controls.tab);
  showNormal();
  raise();
  activateWindow();
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) notices_->ClearUnseen();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);
  if (!event->isAccepted()) return;
  // Every fetch ends now: nothing it still hands over is shown, and a window
  // deleted on close goes at once. Shown again, the window fetches anew.
  closing_->Cancel();
  closing_ = std::make_shared<FetchCancel>();
  while (!tickets_.empty()) ForgetFetch(*tickets_.begin()->second);
}

}  // namespace jixia
