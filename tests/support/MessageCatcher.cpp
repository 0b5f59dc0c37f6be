/*
 * Filters the whole application's events while the object lives, noting each message box's text
 * and closing it.
 */
#include "MessageCatcher.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

MessageCatcher::MessageCatcher() {
  qApp->installEventFilter(this);
}

MessageCatcher::~MessageCatcher() {
  qApp->removeEventFilter(this);
}

bool MessageCatcher::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) {
    if (auto* box = qobject_cast<QMessageBox*>(watched)) {
      texts.push_back(box->text().toStdString());
      // Clicked from the event loop, as the box is still being shown here; a box destroyed earlier
      // cancels the click.
      QTimer::singleShot(0, box, [box] { box->defaultButton()->click(); });
    }
  }
  return false;
}
