/*
 * Lays its items out from left to right and begins a new line when the next one would pass the
 * right edge. Arrange does the work for both steps of Qt's height-for-width layout: heightForWidth
 * runs it to measure and setGeometry runs it to place, so both follow the same line breaks. The
 * layout owns its items until takeAt hands one out.
 */
#include "vcl/WrapLayout.h"

#include <QWidget>
#include <algorithm>

TWrapLayout::TWrapLayout(QWidget* parent) : QLayout(parent) {}

TWrapLayout::~TWrapLayout() {
  for (QLayoutItem* item : items_) delete item;
}

void TWrapLayout::addItem(QLayoutItem* item) {
  items_.push_back(item);
}

int TWrapLayout::count() const {
  return static_cast<int>(items_.size());
}

// Code that walks a layout counts up until it gets null, so an index past the end must not fail.
QLayoutItem* TWrapLayout::itemAt(int index) const {
  return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

QLayoutItem* TWrapLayout::takeAt(int index) {
  if (index < 0 || index >= count()) return nullptr;
  // The caller owns the item from here on; once it is out of items_, the destructor no longer
  // deletes it.
  QLayoutItem* item = items_[static_cast<std::size_t>(index)];
  items_.erase(items_.begin() + index);
  return item;
}

Qt::Orientations TWrapLayout::expandingDirections() const {
  return {};
}

bool TWrapLayout::hasHeightForWidth() const {
  return true;
}

int TWrapLayout::heightForWidth(int width) const {
  // A height of 0 will do, since Arrange reads only the position and the width of the area.
  return Arrange(QRect(0, 0, width, 0), false);
}

QSize TWrapLayout::minimumSize() const {
  // As narrow as its widest item: every other item can go to a line of its own.
  QSize size;
  for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return size.grownBy(m);
}

QSize TWrapLayout::sizeHint() const {
  // All in one line.
  int width = 0;
  int height = 0;
  for (const QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    if (width > 0) width += spacing();
    width += item->sizeHint().width();
    height = std::max(height, item->sizeHint().height());
  }
  const QMargins m = contentsMargins();
  return QSize(width, height).grownBy(m);
}

void TWrapLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  Arrange(rect, true);
}

int TWrapLayout::Arrange(const QRect& rect, bool place) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  // A negative spacing would make neighbouring items overlap.
  const int gap = std::max(0, spacing());
  int x = area.x();
  int y = area.y();
  int lineHeight = 0;
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    const QSize hint = item->sizeHint();
    // A hint wider than the line is cut to the line's width, but not below the item's minimum:
    // hint 300, minimum 120 and a line of 200 give 200.
    const QSize size(std::min(hint.width(), std::max(area.width(), item->minimumSize().width())),
                     hint.height());
    // The first item of a line stays there even when it is too wide, or an empty line would come
    // before it. In a line of 200 with a gap of 6, items of 90 start at 0 and 96; the third would
    // start at 192 and wraps.
    if (x > area.x() && x + size.width() > area.x() + area.width()) {
      x = area.x();
      y += lineHeight + gap;
      lineHeight = 0;
    }
    if (place) item->setGeometry(QRect(QPoint(x, y), size));
    x += size.width() + gap;
    lineHeight = std::max(lineHeight, size.height());
  }
  const QMargins m = contentsMargins();
  return y + lineHeight - area.y() + m.top() + m.bottom();
}
