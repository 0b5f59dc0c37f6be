/*
 * Ties a shortcut that belongs to one widget to the click of a button that may live elsewhere.
 */
#include "vcl/KeyShortcuts.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>

void ClickOnKeys(QAbstractButton* button, QWidget* scope, Qt::ShortcutContext context,
                 const char* keys) {
  auto* shortcut =
      new QShortcut(QKeySequence(QString::fromLatin1(keys), QKeySequence::PortableText), scope);
  shortcut->setContext(context);
  shortcut->setAutoRepeat(false);
  // The shortcut goes only from the event loop after its button is destroyed; until then this
  // pointer, null by itself, keeps it from clicking.
  QPointer<QAbstractButton> target(button);
  // click() does nothing on a disabled button, whichever of its parents disabled it.
  QObject::connect(shortcut, &QShortcut::activated, [target] {
    if (target && target->isVisible()) target->click();
  });
  QObject::connect(button, &QObject::destroyed, shortcut, &QObject::deleteLater);
}
