/*
 * Turns a key sequence in the toolkit's portable form into text for a person: KeyNames splits it
 * into combinations and writes each as its modifiers, in table order, and then its key, which
 * KeyName takes from a table or, failing that, from the toolkit.
 */
#include "vcl/KeyNames.h"

#include <QKeySequence>
#include <QStringList>

namespace {
struct TKeyName {
  Qt::Key key;
  const char* name;
};

constexpr TKeyName kKeyNames[] = {
    {Qt::Key_Return, "Enter"},
    {Qt::Key_Enter, "Enter"},
    {Qt::Key_Escape, "Esc"},
    {Qt::Key_Delete, "Delete"},
    {Qt::Key_Backspace, "Backspace"},
    {Qt::Key_Insert, "Insert"},
    {Qt::Key_Home, "Home"},
    {Qt::Key_End, "End"},
    {Qt::Key_PageUp, "Page Up"},
    {Qt::Key_PageDown, "Page Down"},
    {Qt::Key_Tab, "Tab"},
    {Qt::Key_Backtab, "Shift+Tab"},
    {Qt::Key_Space, "Espaço"},
    {Qt::Key_Up, "Seta para cima"},
    {Qt::Key_Down, "Seta para baixo"},
    {Qt::Key_Left, "Seta para a esquerda"},
    {Qt::Key_Right, "Seta para a direita"},
};

struct TModifierName {
  Qt::KeyboardModifier modifier;
  const char* name;
};

// In the order the keyboard's texts write them.
constexpr TModifierName kModifierNames[] = {
    {Qt::ControlModifier, "Ctrl"}, {Qt::ShiftModifier, "Shift"}, {Qt::AltModifier, "Alt"}};

QString KeyName(Qt::Key key) {
  for (const TKeyName& name : kKeyNames) {
    if (name.key == key) return QString::fromUtf8(name.name);
  }
  // Letters, digits, signs and function keys are not in the table; the portable form is used
  // because, unlike the native one, it does not change with the installed translation.
  return QKeySequence(key).toString(QKeySequence::PortableText);
}
}  // namespace

QString KeyNames(const char* portable) {
  const QKeySequence sequence(QString::fromLatin1(portable), QKeySequence::PortableText);
  QStringList combinations;
  for (int i = 0; i < sequence.count(); ++i) {
    const QKeyCombination combination = sequence[static_cast<uint>(i)];
    QStringList parts;
    for (const TModifierName& modifier : kModifierNames) {
      if (combination.keyboardModifiers() & modifier.modifier) {
        parts << QString::fromLatin1(modifier.name);
      }
    }
    // The key comes after its modifiers: "Ctrl+PgUp" gives the parts "Ctrl" and "Page Up", joined
    // as "Ctrl+Page Up". An empty sequence has no combinations and gives an empty text.
    parts << KeyName(combination.key());
    combinations << parts.join('+');
  }
  return combinations.join(", ");
}
