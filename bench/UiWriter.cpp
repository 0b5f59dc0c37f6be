/*
 * Walks a live widget tree depth first and streams it as form XML, writing mostly what differs
 * from a default or from the parent. WriteUi opens the file and the root element, and a TUiWriter
 * then writes the window and calls itself for the children. Icons go to bitmap files on the way,
 * and the XML holds their relative paths. A separate walk counts the widgets by class under the
 * same rule for child windows, so its counts can be compared with those of a window built from the
 * form.
 */
#include "UiWriter.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QXmlStreamWriter>
#include <stdexcept>

namespace {
// The roles that are compared and written; a colour set for another role does not reach the form.
// A role added here needs its case in RoleName, whose default answers ButtonText.
constexpr QPalette::ColorRole kRoles[] = {QPalette::Window, QPalette::WindowText, QPalette::Base,
                                          QPalette::Text, QPalette::ButtonText};
constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive,
                                            QPalette::Disabled};
// The element names in the order of kGroups: Palette uses one index for both arrays.
const char* const kGroupNames[] = {"active", "inactive", "disabled"};

// Holds the state of one form's writing: the numbering of unnamed widgets and the icon files
// already made. Use one instance for a form, so that names and file numbers do not start again.
// The XML writer is kept by reference and must outlive it.
class TUiWriter {
 public:
  TUiWriter(QXmlStreamWriter& xml, const QDir& uiFolder, QString glyphFolder)
      : xml_(xml), uiFolder_(uiFolder), glyphFolder_(std::move(glyphFolder)) {}

  // Writes one widget element with its whole subtree. The attributes come first because
  // QXmlStreamWriter takes them only right after the start of an element. inLayout says that the
  // caller wrote the widget inside a layout's item.
  void Widget(QWidget& w, bool inLayout) {
    xml_.writeStartElement("widget");
    xml_.writeAttribute("class", w.metaObject()->className());
    xml_.writeAttribute("name", NameOf(w));
    // A layout places its widgets itself, so a fixed rectangle is written only for the others.
    if (!inLayout) Geometry(w);
    if (w.minimumSize() != QSize(0, 0)) Size("minimumSize", w.minimumSize());
    // QWIDGETSIZE_MAX in both directions is Qt's value for no maximum, so it is left out like a
    // minimum of 0 by 0.
    if (w.maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) {
      Size("maximumSize", w.maximumSize());
    }
    if (!w.isEnabled()) Bool("enabled", false);
    // Just this policy is written; with another one the form leaves the widget to its class's
    // default.
    if (w.focusPolicy() == Qt::NoFocus) Enum("focusPolicy", "Qt::NoFocus");
    if (w.autoFillBackground()) Bool("autoFillBackground", true);
    if (!w.toolTip().isEmpty()) String("toolTip", w.toolTip());
    if (w.isWindow() && !w.windowTitle().isEmpty()) String("windowTitle", w.windowTitle());
    Font(w);
    Palette(w);
    Contents(w);
    // The children written as layout items, remembered so that the loop over children below does
    // not write them a second time.
    QList<QWidget*> laidOut;
    // The cast gives null for a widget with no layout and for one of another kind, such as a grid;
    // the children are then written below with their geometry.
    if (auto* box = qobject_cast<QBoxLayout*>(w.layout())) {
      xml_.writeStartElement("layout");
      xml_.writeAttribute("class", box->metaObject()->className());
      Number("spacing", box->spacing());
      const QMargins m = box->contentsMargins();
      Number("leftMargin", m.left());
      Number("topMargin", m.top());
      Number("rightMargin", m.right());
      Number("bottomMargin", m.bottom());
      for (int i = 0; i < box->count(); ++i) {
        QWidget* child = box->itemAt(i)->widget();
        // Spacers and nested layouts have no widget and are passed over. Widgets in a nested
        // layout are still children of w, so the loop below writes them at their current place.
        if (!child) continue;
        laidOut << child;
        xml_.writeStartElement("item");
        Widget(*child, true);
        xml_.writeEndElement();
      }
      xml_.writeEndElement();
    }
    // Children that no item covered. The cast drops objects that are not widgets, such as the
    // layout itself, and child windows are left out because they are not part of this window's
    // surface.
    for (QObject* o : w.children()) {
      auto* child = qobject_cast<QWidget*>(o);
      if (child && !child->isWindow() && !laidOut.contains(child)) Widget(*child, false);
    }
    xml_.writeEndElement();
  }

 private:
  QXmlStreamWriter& xml_;
  // The base for the icon paths in the form, which are relative to the .ui file's folder.
  QDir uiFolder_;
  QString glyphFolder_;
  // The key is GlyphFile's, which tells the normal image from the disabled one; the name is the
  // relative path as written in the form.
  std::map<qint64, QString> glyphs_;  // an icon's key, and its file's name
  int unnamed_ = 0;

  // Unnamed widgets become widget1, widget2 and so on in the order of the walk, so a widget added
  // earlier in the tree shifts the later names.
  QString NameOf(const QWidget& w) {
    if (!w.objectName().isEmpty()) return w.objectName();
    return QString("widget%1").arg(++unnamed_);
  }

  // Leaves the property element open: the caller writes the value and then closes it. Callers that
  // open an element for the value, such as Size, close two.
  void Property(const char* name) {
    xml_.writeStartElement("property");
    xml_.writeAttribute("name", name);
  }
  void Bool(const char* name, bool value) {
    Property(name);
    xml_.writeTextElement("bool", value ? "true" : "false");
    xml_.writeEndElement();
  }
  void Number(const char* name, int value) {
    Property(name);
    xml_.writeTextElement("number", QString::number(value));
    xml_.writeEndElement();
  }
  void String(const char* name, const QString& value) {
    Property(name);
    xml_.writeTextElement("string", value);
    xml_.writeEndElement();
  }
  void Enum(const char* name, const char* value) {
    Property(name);
    xml_.writeTextElement("enum", value);
    xml_.writeEndElement();
  }
  void Size(const char* name, QSize size) {
    Property(name);
    xml_.writeStartElement("size");
    xml_.writeTextElement("width", QString::number(size.width()));
    xml_.writeTextElement("height", QString::number(size.height()));
    xml_.writeEndElement();
    xml_.writeEndElement();
  }
  // The position is relative to the parent widget, as QWidget gives it for a child.
  void Geometry(const QWidget& w) {
    Property("geometry");
    xml_.writeStartElement("rect");
    xml_.writeTextElement("x", QString::number(w.x()));
    xml_.writeTextElement("y", QString::number(w.y()));
    xml_.writeTextElement("width", QString::number(w.width()));
    xml_.writeTextElement("height", QString::number(w.height()));
    xml_.writeEndElement();
    xml_.writeEndElement();
  }

  // The font where it differs from the one the widget would take from its parent; .ui forms give
  // sizes in points, at 96 pixels an inch here.
  void Font(const QWidget& w) {
    // A widget without a parent is compared with the application's default font.
    const QFont inherited = w.parentWidget() ? w.parentWidget()->font() : QFont();
    const QFont& f = w.font();
    if (f == inherited) return;
    Property("font");
    xml_.writeStartElement("font");
    xml_.writeTextElement("family", f.family());
    // pixelSize is -1 for a font set in points, which then gives its point size with the fraction
    // cut off. Adding 48, half of 96, rounds to the nearest: 13 pixels give (936 + 48) / 96 = 10
    // points.
    const int points =
        f.pixelSize() > 0 ? (f.pixelSize() * 72 + 48) / 96 : static_cast<int>(f.pointSizeF());
    xml_.writeTextElement("pointsize", QString::number(points));
    if (f.bold()) xml_.writeTextElement("bold", "true");
    if (f.italic()) xml_.writeTextElement("italic", "true");
    if (f.underline()) xml_.writeTextElement("underline", "true");
    if (f.strikeOut()) xml_.writeTextElement("strikeout", "true");
    xml_.writeEndElement();
    xml_.writeEndElement();
  }

  // The colours that differ from those the widget would take from its parent.
  void Palette(const QWidget& w) {
    const QPalette inherited = w.parentWidget() ? w.parentWidget()->palette() : QPalette();
    const QPalette& p = w.palette();
    // A first pass over the groups and roles, so that a widget with its parent's colours gets no
    // palette element at all.
    bool any = false;
    for (QPalette::ColorGroup g : kGroups) {
      for (QPalette::ColorRole r : kRoles) any = any || p.color(g, r) != inherited.color(g, r);
    }
    if (!any) return;
    Property("palette");
    xml_.writeStartElement("palette");
    for (int gi = 0; gi < 3; ++gi) {
      // The group's element is written even when none of its colours differ, and is then empty.
      xml_.writeStartElement(kGroupNames[gi]);
      for (QPalette::ColorRole r : kRoles) {
        const QColor c = p.color(kGroups[gi], r);
        if (c == inherited.color(kGroups[gi], r)) continue;
        xml_.writeStartElement("colorrole");
        xml_.writeAttribute("role", RoleName(r));
        xml_.writeStartElement("brush");
        xml_.writeAttribute("brushstyle", "SolidPattern");
        xml_.writeStartElement("color");
        xml_.writeAttribute("alpha", QString::number(c.alpha()));
        xml_.writeTextElement("red", QString::number(c.red()));
        xml_.writeTextElement("green", QString::number(c.green()));
        xml_.writeTextElement("blue", QString::number(c.blue()));
        xml_.writeEndElement();
        xml_.writeEndElement();
        xml_.writeEndElement();
      }
      xml_.writeEndElement();
    }
    xml_.writeEndElement();
    xml_.writeEndElement();
  }

  // The default stands for ButtonText, the one role in kRoles without a case.
  static const char* RoleName(QPalette::ColorRole role) {
    switch (role) {
      case QPalette::Window:
        return "Window";
      case QPalette::WindowText:
        return "WindowText";
      case QPalette::Base:
        return "Base";
      case QPalette::Text:
        return "Text";
      default:
        return "ButtonText";
    }
  }

  // The casts are not exclusive: a tool button passes through the button's part and again through
  // its own. A label's text and a group's title are written even when empty, a line edit's or a
  // button's only when there is some.
  void Contents(QWidget& w) {
    if (auto* label = qobject_cast<QLabel*>(&w)) String("text", label->text());
    if (auto* group = qobject_cast<QGroupBox*>(&w)) String("title", group->title());
    if (auto* edit = qobject_cast<QLineEdit*>(&w)) {
      if (!edit->text().isEmpty()) String("text", edit->text());
      if (edit->isReadOnly()) Bool("readOnly", true);
    }
    // QLabel derives from QFrame, so it must be excluded by name here or each label would get
    // frame properties.
    if (auto* frame = qobject_cast<QFrame*>(&w);
        frame && !qobject_cast<QLabel*>(&w) && !qobject_cast<QComboBox*>(&w)) {
      Enum("frameShape", FrameShape(frame->frameShape()));
      Enum("frameShadow", frame->frameShadow() == QFrame::Sunken  ? "QFrame::Sunken"
                          : frame->frameShadow() == QFrame::Plain ? "QFrame::Plain"
                                                                  : "QFrame::Raised");
    }
    if (auto* button = qobject_cast<QAbstractButton*>(&w)) {
      if (!button->text().isEmpty()) String("text", button->text());
      if (qobject_cast<QRadioButton*>(&w) && button->isChecked()) Bool("checked", true);
      if (!button->icon().isNull()) Icon(*button);
    }
    if (auto* tool = qobject_cast<QToolButton*>(&w); tool && tool->autoRaise()) {
      Bool("autoRaise", true);
    }
    if (auto* combo = qobject_cast<QComboBox*>(&w)) {
      for (int i = 0; i < combo->count(); ++i) {
        // An entry is an item element holding a text property, the same element name that a layout
        // uses for its widgets.
        xml_.writeStartElement("item");
        String("text", combo->itemText(i));
        xml_.writeEndElement();
      }
      if (combo->isEditable()) Bool("editable", true);
    }
  }

  static const char* FrameShape(QFrame::Shape shape) {
    switch (shape) {
      case QFrame::NoFrame:
        return "QFrame::NoFrame";
      case QFrame::Box:
        return "QFrame::Box";
      case QFrame::Panel:
        return "QFrame::Panel";
      case QFrame::HLine:
        return "QFrame::HLine";
      case QFrame::VLine:
        return "QFrame::VLine";
      // Shapes without a case, StyledPanel among them, are written as StyledPanel.
      default:
        return "QFrame::StyledPanel";
    }
  }

  void Icon(const QAbstractButton& button) {
    const QIcon icon = button.icon();
    const QSize size = button.iconSize();
    Property("icon");
    xml_.writeStartElement("iconset");
    xml_.writeTextElement("normaloff", GlyphFile(icon, QIcon::Normal, size));
    // The list is empty when the icon has no disabled image of its own; no second file is made
    // then, and Qt derives the greyed look from the normal image.
    if (!icon.availableSizes(QIcon::Disabled).isEmpty()) {
      xml_.writeTextElement("disabledoff", GlyphFile(icon, QIcon::Disabled, size));
    }
    xml_.writeEndElement();
    xml_.writeEndElement();
    // Comes after the icon's property is closed, because it is a property of the button and not
    // part of the icon set.
    Size("iconSize", size);
  }

  // The file of that image of the icon, written once.
  QString GlyphFile(const QIcon& icon, QIcon::Mode mode, QSize size) {
    // Doubling the cache key leaves the lowest bit for the mode: key 5 gives 10 for the normal
    // image and 11 for the disabled one. Buttons that share one icon thus share its files.
    const qint64 key = icon.cacheKey() * 2 + (mode == QIcon::Disabled ? 1 : 0);
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) return found->second;
    // The number is the count of images so far, padded to two digits, and both modes draw on it:
    // an icon with both images gives glyph00.bmp and then glyph01-disabled.bmp.
    const QString name = QString("glyph%1%2.bmp")
                             .arg(glyphs_.size(), 2, 10, QChar('0'))
                             .arg(mode == QIcon::Disabled ? "-disabled" : "");
    const QString path = glyphFolder_ + "/" + name;
    // Saved before the map gets its entry, so a path is recorded only for a file that was written.
    if (!icon.pixmap(size, mode).toImage().save(path, "BMP")) {
      throw std::runtime_error("cannot write " + path.toStdString());
    }
    return glyphs_[key] = uiFolder_.relativeFilePath(path);
  }
};

// Adds w and then its children. A button with an icon counts twice, under its class and under
// "icons", so the sum of all entries exceeds the number of widgets when there are icons.
void Count(QWidget& w, std::map<std::string, int>& census) {
  ++census[w.metaObject()->className()];
  if (auto* button = qobject_cast<QAbstractButton*>(&w); button && !button->icon().isNull()) {
    ++census["icons"];
  }
  for (QObject* o : w.children()) {
    auto* child = qobject_cast<QWidget*>(o);
    if (child && !child->isWindow()) Count(*child, census);
  }
}
}  // namespace

void WriteUi(QWidget& window, const QString& file, const QString& glyphFolder) {
  // Made before the walk, because GlyphFile saves into it and creates no folder.
  QDir().mkpath(glyphFolder);
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    throw std::runtime_error("cannot write " + file.toStdString());
  }
  QXmlStreamWriter xml(&out);
  xml.setAutoFormatting(true);
  xml.setAutoFormattingIndent(1);
  xml.writeStartDocument();
  xml.writeStartElement("ui");
  xml.writeAttribute("version", "4.0");
  xml.writeTextElement("class", window.objectName());
  // Both folders are made absolute, so the relative icon paths come out right however the caller
  // gave them: forms/a.ui with forms/glyphs gives glyphs/glyph00.bmp.
  TUiWriter(xml, QFileInfo(file).absoluteDir(), QFileInfo(glyphFolder).absoluteFilePath())
      .Widget(window, false);
  xml.writeEmptyElement("resources");
  xml.writeEmptyElement("connections");
  xml.writeEndElement();
  xml.writeEndDocument();
}

std::map<std::string, int> WidgetCensus(QWidget& window) {
  std::map<std::string, int> census;
  Count(window, census);
  return census;
}
