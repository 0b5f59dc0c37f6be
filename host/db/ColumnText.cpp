#include "db/ColumnText.h"

#include "rtl/Exceptions.h"
#include "rtl/QtText.h"

namespace {
[[noreturn]] void Refuse(const QString& value, const AnsiString& column) {
  throw EDatabaseError(AnsiString::FromUtf8("O valor '") + MarkedText(value) +
                       AnsiString::FromUtf8("' da coluna ") + column +
                       AnsiString::FromUtf8(" tem caracteres que o código de página Windows-1252 "
                                            "não representa e não pode ser lido."));
}
}  // namespace

AnsiString ColumnText(const QString& value, const AnsiString& column) {
  AnsiString text;
  if (!FromQStringExactly(value, text)) Refuse(value, column);
  return text;
}

void AddColumnText(TRowStore& values, std::string_view utf8, const AnsiString& column) {
  if (!values.AddUtf8Text(utf8)) {
    Refuse(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())), column);
  }
}

void AddFixedColumnText(TRowStore& values, std::string_view utf8, const AnsiString& column) {
  const std::size_t end = utf8.find_last_not_of(' ');
  AddColumnText(values, utf8.substr(0, end == std::string_view::npos ? 0 : end + 1), column);
}
