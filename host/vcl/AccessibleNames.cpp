#include "vcl/AccessibleNames.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>
#include <algorithm>

#include "rtl/QtText.h"
#include "vcl/Controls.h"

namespace {
// The name this layer gave a widget: a name that differs from it was set by code and stays.
constexpr const char* kGivenName = "accessibleNameGiven";

// A caption as read aloud: without the mark of its Alt letter ("&&" is a plain '&') and without
// the colon that ends a label.
QString SpokenCaption(const QString& caption) {
  QString spoken;
  for (int i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    spoken += caption[i];
  }
  spoken = spoken.trimmed();
  if (spoken.endsWith(':')) spoken.chop(1);
  return spoken.trimmed();
}

void Give(QWidget* widget, const QString& name) {
  if (!widget || name.isEmpty()) return;
  const QString current = widget->accessibleName();
  if (!current.isEmpty() && current != widget->property(kGivenName).toString()) return;
  widget->setAccessibleName(name);
  widget->setProperty(kGivenName, name);
}

bool Named(const QWidget* widget) {
  return !widget->accessibleName().isEmpty();
}

// The hint of the control that the widget is, as its definition gives it.
QString HintOf(QWidget* widget) {
  if (!widget->toolTip().isEmpty()) return widget->toolTip();
  const TControl* control = TControl::FromWidget(widget);
  return control && control->Widget() == widget ? ToQString(control->Hint()) : QString();
}

// A caption of signs alone ("<", "+", "▲") says nothing read aloud: the hint says it.
bool SaysAWord(const QString& caption) {
  return std::any_of(caption.begin(), caption.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// The text of the tab whose page holds the widget, when one does.
QString TabOf(QWidget* widget) {
  for (QWidget* page = widget; page && !page->isWindow(); page = page->parentWidget()) {
    QWidget* stack = page->parentWidget();
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (tabs && tabs->indexOf(page) >= 0) return SpokenCaption(tabs->tabText(tabs->indexOf(page)));
  }
  return {};
}

// What names a widget that no label names: its hint, else the tab it stands in.
QString Unlabelled(QWidget* widget) {
  const QString hint = SpokenCaption(HintOf(widget));
  return hint.isEmpty() ? TabOf(widget) : hint;
}

void FillNames(QWidget* window) {
  // The names given at an earlier show go: captions and hints may have changed since.
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (!widget->property(kGivenName).isNull() &&
        widget->accessibleName() == widget->property(kGivenName).toString()) {
      widget->setAccessibleName(QString());
    }
    widget->setProperty(kGivenName, QVariant());
  }
  // Labels first: what a label says of its field comes before any other name.
  for (QLabel* label : window->findChildren<QLabel*>()) {
    const QString caption = SpokenCaption(label->text());
    for (QWidget* field = label->buddy(); field; field = field->focusProxy()) Give(field, caption);
  }
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (Named(widget)) continue;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      // The one button that the toolkit puts inside a field empties it.
      auto* field = qobject_cast<QLineEdit*>(button->parentWidget());
      if (field && field->isClearButtonEnabled() && HintOf(button).isEmpty()) {
        Give(button, QString::fromUtf8("Limpar"));
      } else if (!SaysAWord(button->text())) {
        Give(button, SpokenCaption(HintOf(button)));
      }
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      Give(edit, edit->placeholderText().isEmpty() ? Unlabelled(edit) : edit->placeholderText());
    } else if (widget->focusPolicy() != Qt::NoFocus) {
      Give(widget, Unlabelled(widget));
    }
  }
}

class TNameFiller : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(watched);
      if (widget->isWindow() || qobject_cast<QMdiSubWindow*>(widget)) FillNames(widget);
    }
    return false;
  }
};

QPointer<TNameFiller>& Filler() {
  static QPointer<TNameFiller> filler;
  return filler;
}
}  // namespace

void TAccessibleNames::Install() {
  if (Filler() || !qApp) return;
  Filler() = new TNameFiller(qApp);
  qApp->installEventFilter(Filler());
}

void TAccessibleNames::Refill(QWidget& window) {
  if (Filler()) FillNames(&window);
}
