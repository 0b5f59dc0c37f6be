#include "qr/ReportProgress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "rtl/Exceptions.h"
#include "rtl/QtText.h"
#include "vcl/ModalScope.h"

namespace {
// How often a run lets the window repaint and the cancel button be pressed.
constexpr int kEventIntervalMs = 30;

// A window of its own rather than a dialog: scripted sessions answer dialogs, and a run must not
// take a progress window for one.
class TProgressWindow : public QWidget {
 public:
  TProgressWindow(QWidget* parent, const QString& title)
      : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setObjectName("qrProgress");
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    label_ = new QLabel(this);
    label_->setObjectName("lblProgresso");
    bar_ = new QProgressBar(this);
    auto* cancel = new QPushButton(QString::fromUtf8("Cancelar"), this);
    cancel->setObjectName("btnCancelar");
    layout->addWidget(label_);
    layout->addWidget(bar_);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    connect(cancel, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    resize(320, 110);
  }

  bool Cancelled() const { return cancelled_; }
  void Show(int done, int total) {
    label_->setText(total > 0 ? QString::fromUtf8("Página %1 de %2").arg(done).arg(total)
                              : QString::fromUtf8("Página %1").arg(done));
    bar_->setRange(0, total);
    if (total > 0) bar_->setValue(done);
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    cancelled_ = true;
    event->ignore();
  }

 private:
  QLabel* label_ = nullptr;
  QProgressBar* bar_ = nullptr;
  bool cancelled_ = false;
};
}  // namespace

struct TReportProgress::TWindow {
  TModalScope scope;
  TProgressWindow widget;
  QElapsedTimer sinceEvents;

  explicit TWindow(const QString& title) : widget(scope.Parent(), title) {}
};

TReportProgress::TReportProgress(const AnsiString& title) : title_(title) {}

TReportProgress::~TReportProgress() = default;

void TReportProgress::Step(int done, int total) {
  if (!window_) {
    if (done <= kManyPages && total <= kManyPages) return;
    window_ = std::make_unique<TWindow>(ToQString(title_));
    window_->widget.Show(done, total);
    window_->widget.show();
    QApplication::processEvents();
    window_->sinceEvents.start();
  } else if (window_->sinceEvents.elapsed() >= kEventIntervalMs) {
    window_->widget.Show(done, total);
    QApplication::processEvents();
    window_->sinceEvents.restart();
  }
  if (window_->widget.Cancelled()) Abort();
}
