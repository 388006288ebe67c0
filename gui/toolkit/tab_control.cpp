/*
 * Builds a tab control from a plain widget and a QTabBar. Each page is a child covering the
 * control's whole rectangle, and the bar along the top only chooses which page is visible. pages_,
 * captions_ and notes_ are indexed alike and grow together in AddPage, while the bar's tab text is
 * the caption plus any note. The control paints the frame below the header row and sends presses
 * and context menus over a header to the bar.
 */
#include "gui/toolkit/tab_control.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace jixia {

TabControl::TabControl(QWidget* parent) : QWidget(parent), headers_(new QTabBar(this)) {
  headers_->setDrawBase(false);
  headers_->setExpanding(false);
  headers_->setUsesScrollButtons(true);
  headers_->setStyleSheet(
      QStringLiteral("QTabBar::tab { height: %1px; padding: 0 8px; }").arg(kHeaderHeight - 2));
  connect(headers_, &QTabBar::currentChanged, this, [this](int index) {
    // The page is switched before currentChanged goes out, so listeners already see the new page
    // shown.
    ShowCurrentPage();
    emit currentChanged(index);
  });
  PlaceHeaders();
}

QWidget* TabControl::AddPage(const QString& caption) {
  auto* page = new QWidget(this);
  page->setGeometry(rect());
  page->setAutoFillBackground(false);
  pages_.push_back(page);
  captions_.push_back(caption);
  notes_.emplace_back();
  headers_->addTab(caption);
  // The pages lie above the header row; presses that no page control takes
  // travel up to this control, which hands them to the headers.
  headers_->lower();
  PlaceHeaders();
  // Hides the new page unless the bar made it current, as the bar does for the first page added.
  ShowCurrentPage();
  return page;
}

int TabControl::count() const {
  return static_cast<int>(pages_.size());
}

int TabControl::currentIndex() const {
  return headers_->currentIndex();
}

QWidget* TabControl::page(int index) const {
  return index >= 0 && index < count() ? pages_[index] : nullptr;
}

QString TabControl::tabText(int index) const {
  return index >= 0 && index < count() ? captions_[index] : QString();
}

void TabControl::SetTabNote(int index, const QString& note) {
  if (index < 0 || index >= count() || notes_[index] == note) return;
  notes_[index] = note;
  // Caption "A" with note "3" shows "A 3". The header's width changes, so the bar is placed again.
  headers_->setTabText(index, note.isEmpty() ? captions_[index] : captions_[index] + ' ' + note);
  PlaceHeaders();
}

QString TabControl::TabNote(int index) const {
  return index >= 0 && index < count() ? notes_[index] : QString();
}

void TabControl::setCurrentIndex(int index) {
  if (index >= 0 && index < count()) headers_->setCurrentIndex(index);
}

void TabControl::SetHeadersHidden(bool hidden) {
  headersHidden_ = hidden;
  headers_->setVisible(!hidden);
  update();
}

void TabControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int top = headersHidden_ ? 0 : kHeaderHeight;
  QStyleOptionTabWidgetFrame frame;
  frame.initFrom(this);
  // With headers hidden, the frame fills the whole control; otherwise it starts below the header
  // row.
  frame.rect = QRect(0, top, width(), height() - top);
  painter.fillRect(frame.rect, palette().window());
  style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

void TabControl::mousePressEvent(QMouseEvent* event) {
  // Pages lie over the bar, so a press reaches this control in its own coordinates and is mapped
  // into the bar's to find the header under it.
  const QPoint at = headers_->mapFrom(this, event->position().toPoint());
  const int index = headersHidden_ ? -1 : headers_->tabAt(at);
  if (index >= 0) {
    headers_->setCurrentIndex(index);
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

void TabControl::contextMenuEvent(QContextMenuEvent* event) {
  const QPoint at = headers_->mapFrom(this, event->pos());
  const int index = headersHidden_ ? -1 : headers_->tabAt(at);
  if (index < 0) {
    // Ignoring the event lets the menu request go on to the parent when no header is under the
    // pointer.
    event->ignore();
    return;
  }
  emit tabMenuRequested(index, event->globalPos());
  event->accept();
}

void TabControl::resizeEvent(QResizeEvent*) {
  for (QWidget* page : pages_) page->setGeometry(rect());
  PlaceHeaders();
}

void TabControl::ShowCurrentPage() {
  const int current = headers_->currentIndex();
  for (int i = 0; i < count(); ++i) pages_[i]->setVisible(i == current);
}

void TabControl::PlaceHeaders() {
  // The bar is never wider than the control. In a narrower control, the remaining headers are
  // reached through the bar's scroll buttons.
  headers_->setGeometry(0, 0, std::min(headers_->sizeHint().width(), width()), kHeaderHeight);
}

}  // namespace jixia
