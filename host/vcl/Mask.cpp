/*
 * Reads a mask definition and serves it in two ways. TCustomMaskEdit hands the line edit a
 * translated mask and reads the value back from what the field displays, while FormatMaskText
 * fills a mask from a value without any widget. Both start from ParseMask, so they agree on the
 * places and the blank character.
 */
#include "vcl/Mask.h"

#include <QEvent>
#include <QLineEdit>

#include "rtl/Ascii.h"
#include "rtl/QtText.h"
#include "vcl/Properties.h"

namespace {
struct TParsedMask {
  std::string places;  // the mask part, before the first ';'
  bool saveLiterals = true;
  char blank = '_';
};

// Splits the mask at its first two semicolons: "00/00;0;*" gives the places "00/00", saveLiterals
// false and the blank '*'. Parts left out keep their defaults, and in the second part only "0"
// turns saveLiterals off.
TParsedMask ParseMask(const AnsiString& mask) {
  TParsedMask parsed;
  const std::string& m = mask.bytes();
  const std::size_t first = m.find(';');
  parsed.places = m.substr(0, first);
  if (first != std::string::npos) {
    const std::size_t second = m.find(';', first + 1);
    const std::string save =
        m.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    parsed.saveLiterals = save != "0";
    if (second != std::string::npos && second + 1 < m.size()) parsed.blank = m[second + 1];
  }
  return parsed;
}

bool IsPlace(char c) {
  return std::string("09#LlAaCc").find(c) != std::string::npos;
}

// The toolkit's mask for the same places.
QString ToQtMask(const TParsedMask& parsed) {
  QString out;
  const std::string& p = parsed.places;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const char c = p[i];
    switch (c) {
      case '!':
        break;
      case '>':
      case '<':
        out += QChar(c);
        break;
      // The two digit signs trade meanings: here '0' is a digit that must be typed and '9' one
      // that may be left out, while the toolkit reads them the other way round.
      case '0':
        out += '9';
        break;
      case '9':
        out += '0';
        break;
      case '#':
        out += '#';
        break;
      case 'L':
        out += 'A';
        break;
      case 'l':
        out += 'a';
        break;
      case 'A':
        out += 'N';
        break;
      case 'a':
        out += 'n';
        break;
      case 'C':
        out += 'X';
        break;
      case 'c':
        out += 'x';
        break;
      case '\\':
        if (i + 1 < p.size()) {
          out += '\\';
          out += QChar(static_cast<char16_t>(static_cast<unsigned char>(p[++i])));
        }
        break;
      default:
        // A literal that the toolkit would read as a mask sign is escaped, or it would become a
        // place: "00H00" turns into "99\H99".
        if (QString("AaNnXx90Dd#HhBb><!\\{}[]").contains(QChar(c))) out += '\\';
        // Going through unsigned char keeps a byte above 127 from being sign-extended into another
        // character.
        out += QChar(static_cast<char16_t>(static_cast<unsigned char>(c)));
        break;
    }
  }
  // An empty string takes the input mask off the line edit, so no blank option may be added to it.
  if (out.isEmpty()) return out;
  return out + ';' + QChar(static_cast<char16_t>(static_cast<unsigned char>(parsed.blank)));
}
}  // namespace

// Walks the mask with next as the position in value. With "00/00;1;_" both "1234" and "12/34" give
// "12/34", while "123" leaves a place blank and comes back unchanged. Characters are not checked
// against the kind of place they fill.
AnsiString FormatMaskText(const AnsiString& mask, const AnsiString& value) {
  const TParsedMask parsed = ParseMask(mask);
  const std::string& v = value.bytes();
  std::size_t next = 0;
  bool placeLeftBlank = false;
  std::string out;
  const std::string& p = parsed.places;
  for (std::size_t i = 0; i < p.size(); ++i) {
    char c = p[i];
    if (c == '!' || c == '>' || c == '<') continue;
    bool literal = !IsPlace(c);
    if (c == '\\' && i + 1 < p.size()) {
      c = p[++i];
      literal = true;
    }
    if (literal) {
      out += c;
      // When literals are saved the value may already carry this one, so it is passed over;
      // otherwise it would land in the next place.
      if (parsed.saveLiterals && next < v.size() && v[next] == c) ++next;
    } else if (next < v.size()) {
      out += v[next++];
    } else {
      out += parsed.blank;
      placeLeftBlank = true;
    }
  }
  if (placeLeftBlank || next < v.size()) return value;
  return AnsiString(std::move(out));
}

const TMetaClass& TCustomMaskEdit::StaticClass() {
  static const TMetaClass meta(
      "TCustomMaskEdit", &TCustomEdit::StaticClass(), nullptr, [](TMetaClass& m) {
        m.Property("EditMask",
                   props::Text(&TCustomMaskEdit::EditMask, &TCustomMaskEdit::SetEditMask));
        m.Property("EditText", nullptr, [](const TComponent& c) {
          return static_cast<const TCustomMaskEdit&>(c).EditText();
        });
      });
  return meta;
}

namespace {
// A click into a masked field where nothing was typed yet puts the caret on the first place, so
// typing fills the mask from its start.
class TCaretToStart : public QObject {
 public:
  TCaretToStart(QLineEdit* edit, const TCustomMaskEdit* field)
      : QObject(edit), edit_(edit), field_(field) {}
  bool eventFilter(QObject*, QEvent* event) override {
    // The press has already put the caret under the mouse, so it is moved on the release.
    if (event->type() == QEvent::MouseButtonRelease && EmptyMaskText(field_->Text())) {
      edit_->home(false);
    }
    return false;
  }

 private:
  // Blanks and punctuation such as '/' do not count as typed; one letter or digit does.
  static bool EmptyMaskText(const AnsiString& text) {
    for (char c : text.bytes()) {
      if (Ascii::IsLetterOrDigit(c)) return false;
    }
    return true;
  }
  QLineEdit* edit_;
  const TCustomMaskEdit* field_;
};
}  // namespace

TCustomMaskEdit::TCustomMaskEdit(TComponent* owner, QWidget* frame, QLineEdit* edit)
    : TCustomEdit(owner, frame, edit) {
  // The filter is a child of the line edit and is deleted with it.
  edit->installEventFilter(new TCaretToStart(edit, this));
}

void TCustomMaskEdit::SetEditMask(const AnsiString& value) {
  editMask_ = value;
  const TParsedMask parsed = ParseMask(value);
  // Text() turns this character back into spaces, so it must be the same blank that the line
  // edit's mask is given.
  blank_ = parsed.blank;
  LineEdit()->setInputMask(ToQtMask(parsed));
}

AnsiString TCustomMaskEdit::EditText() const {
  return FromQString(LineEdit()->displayText());
}

// With the mask "00/00;1;_" and only "1" typed, the field shows "1_/__" and this returns "1 /  ":
// the literal stays and each blank becomes a space, keeping every character at its position.
AnsiString TCustomMaskEdit::Text() const {
  if (editMask_.IsEmpty()) return TCustomEdit::Text();
  std::string text = EditText().bytes();
  for (char& c : text) {
    if (c == blank_) c = ' ';
  }
  return AnsiString(std::move(text));
}

const TMetaClass& TMaskEdit::StaticClass() {
  static const TMetaClass meta("TMaskEdit", &TCustomMaskEdit::StaticClass(),
                               &CreateComponent<TMaskEdit>, nullptr);
  return meta;
}

TMaskEdit::TMaskEdit(TComponent* owner)
    : TMaskEdit(owner, new QLineEdit(TWidgetParent::Current())) {}

// The line edit serves as both frame and edit; the public constructor delegates here so that one
// widget can be passed twice.
TMaskEdit::TMaskEdit(TComponent* owner, QLineEdit* edit) : TCustomMaskEdit(owner, edit, edit) {}
