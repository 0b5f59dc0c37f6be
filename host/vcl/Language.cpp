/*
 * Switches the default locale and the toolkit's texts to Brazilian Portuguese for the object's
 * life; without the translation file it reports that on stderr and goes on with the locale alone.
 */
#include "vcl/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

TLanguage::TLanguage() : translator_(std::make_unique<QTranslator>()) {
  const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
  QLocale::setDefault(brazil);
  // Debian's qt6-translations-l10n installs the toolkit's own translations here.
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (translator_->load(brazil, "qtbase", "_", folder)) {
    QCoreApplication::installTranslator(translator_.get());
  } else {
    std::fprintf(stderr,
                 "backoffice: as traduções do Qt para o português (qtbase_pt_BR.qm) não estão "
                 "em %s; instale qt6-translations-l10n\n",
                 folder.toLocal8Bit().constData());
  }
}

TLanguage::~TLanguage() {
  QCoreApplication::removeTranslator(translator_.get());
  // As a member, previous_ was built before the constructor's body ran, so it holds the default
  // locale from before the change.
  QLocale::setDefault(previous_);
}
