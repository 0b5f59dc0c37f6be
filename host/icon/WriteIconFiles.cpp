// Writes the product's icon as the desktop's icon theme lays it out:
// FOLDER/NxN/apps/backoffice.png.
#include <QDir>
#include <cstdio>

#include "icon/ProductIcon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "uso: %s PASTA\n", argv[0]);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    const QString apps = QString("%1/%2x%2/apps").arg(folder).arg(size);
    const QString file = apps + "/backoffice.png";
    if (!QDir().mkpath(apps) || !ProductIconImage(size).save(file, "PNG")) {
      std::fprintf(stderr, "não foi possível gravar %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
