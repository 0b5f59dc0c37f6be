#include "qr/WholeFile.h"

#include <QFile>
#include <QSaveFile>

#include "rtl/Exceptions.h"
#include "rtl/QtText.h"

namespace {
[[noreturn]] void RefuseToRead(const std::string& path, const AnsiString& reason) {
  throw EReadError(AnsiString::FromUtf8("O arquivo " + path + " não pôde ser lido: ") + reason);
}

// The size is told when it is known before reading.
[[noreturn]] void RefuseTooLong(const std::string& path, std::size_t limit, qint64 size = -1) {
  const std::string told = size < 0 ? "" : std::to_string(size) + " bytes, ";
  RefuseToRead(path, AnsiString::FromUtf8("tem " + told + "mais que o limite de " +
                                          std::to_string(limit) + " bytes."));
}
}  // namespace

std::string ReadWholeFile(const std::string& path, std::size_t limit) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) RefuseToRead(path, FromQString(file.errorString()));
  if (file.size() > static_cast<qint64>(limit)) RefuseTooLong(path, limit, file.size());
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(file.size()));
  // A file that grows while it is read is refused as soon as it passes the limit.
  char chunk[16384];
  for (;;) {
    const qint64 got = file.read(chunk, sizeof chunk);
    if (got < 0) RefuseToRead(path, FromQString(file.errorString()));
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
    if (bytes.size() > limit) RefuseTooLong(path, limit);
  }
  return bytes;
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  QSaveFile file(QString::fromStdString(path));
  const auto size = static_cast<qint64>(bytes.size());
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), size) != size ||
      !file.commit()) {
    throw Exception(AnsiString::FromUtf8("Não foi possível gravar o arquivo " + path + ": ") +
                    FromQString(file.errorString()));
  }
}
