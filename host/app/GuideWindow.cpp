#include "app/GuideWindow.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "qr/WholeFile.h"
#include "vcl/Dispatch.h"

namespace {
// The guide is a few hundred lines; anything larger is no guide.
constexpr std::size_t kLargestGuide = std::size_t{4} * 1024 * 1024;

// Where the installed guide stands: the program's folder and the path from it that the install
// gives (cmake/Install.cmake).
QString InstalledGuide() {
  return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/" +
                         QString::fromUtf8(BACKOFFICE_INSTALLED_GUIDE));
}

// The windows of their own whose section of the guide is named after them.
constexpr const char* kWindowsWithASection[] = {"qrPreview", "qrDesigner"};

// Gives each such window its F1 as it first shows.
class TGuideKeys : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    const QString name = window->objectName();
    if (std::none_of(std::begin(kWindowsWithASection), std::end(kWindowsWithASection),
                     [&](const char* known) { return name == QLatin1String(known); }) ||
        !window->isWindow() ||
        window->findChild<QAction*>(kActionName, Qt::FindDirectChildrenOnly)) {
      return false;
    }
    auto* key = new QAction(window);
    key->setObjectName(kActionName);
    key->setShortcut(QKeySequence(Qt::Key_F1));
    window->addAction(key);
    QObject::connect(key, &QAction::triggered, window,
                     [window, name] { Dispatch([&] { ShowGuide(window, name.toStdString()); }); });
    return false;
  }

 private:
  static constexpr const char* kActionName = "appGuideHere";
};

QTextBrowser* OpenGuideWindow(QWidget* parent) {
  if (auto* shown = parent->findChild<QDialog*>("appGuide", Qt::FindDirectChildrenOnly)) {
    shown->raise();
    shown->activateWindow();
    return shown->findChild<QTextBrowser*>("guide");
  }
  const std::string text = ReadWholeFile(GuideFile(), kLargestGuide);
  auto* dialog = new QDialog(parent);
  dialog->setObjectName("appGuide");
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(QString::fromUtf8("Guia do usuário"));
  auto* layout = new QVBoxLayout(dialog);
  auto* browser = new QTextBrowser(dialog);
  browser->setObjectName("guide");
  browser->setOpenExternalLinks(true);
  browser->setMarkdown(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
  layout->addWidget(browser);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog->resize(760, 640);
  // Modal, it would block the busy window's Cancelar of a statement that runs meanwhile.
  dialog->show();
  return browser;
}
}  // namespace

std::string GuideFile() {
  QString file = InstalledGuide();
  // A run from the build tree reads the source's guide.
  if (QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath() ==
      QFileInfo(QString::fromUtf8(BACKOFFICE_BUILD_PROGRAM_DIR)).canonicalFilePath()) {
    file = QString::fromUtf8(BACKOFFICE_SOURCE_GUIDE);
  }
  return file.toStdString();
}

void ShowGuide(QWidget* parent, const std::string& section) {
  QTextBrowser* browser = OpenGuideWindow(parent);
  browser->verticalScrollBar()->setValue(0);
  if (!section.empty()) browser->scrollToAnchor(QString::fromStdString(section));
}

void AddGuideKeyToWindows(QObject* owner) {
  qApp->installEventFilter(new TGuideKeys(owner));
}
