#include "qr/WholeFile.h"

#include <QSaveFile>

#include "rtl/Exceptions.h"
#include "rtl/QtText.h"

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  QSaveFile file(QString::fromStdString(path));
  const auto size = static_cast<qint64>(bytes.size());
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), size) != size ||
      !file.commit()) {
    throw Exception(AnsiString::FromUtf8("Não foi possível gravar o arquivo " + path + ": ") +
                    FromQString(file.errorString()));
  }
}
