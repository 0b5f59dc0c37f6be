#include "db/BusyWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// How often the elapsed time is written again.
constexpr int kClockMs = 250;
}  // namespace

class TBusyWindow::TWidget : public QWidget {
 public:
  TWidget(QWidget* parent, std::function<void()> cancel)
      : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
        cancel_(std::move(cancel)) {}

 protected:
  void closeEvent(QCloseEvent* event) override {
    cancel_();
    event->ignore();
  }
  // Esc is Cancelar, as in a dialog.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
      cancel_();
      return;
    }
    QWidget::keyPressEvent(event);
  }

 private:
  std::function<void()> cancel_;
};

QWidget* TBusyWindow::OwnerOf(QWidget* parent) {
  while (parent && dynamic_cast<TWidget*>(parent)) parent = parent->parentWidget();
  return parent;
}

TBusyWindow::TBusyWindow(const QString& title, const QString& caption,
                         std::function<qint64()> elapsed, QWidget* over,
                         const std::function<void()>& cancel)
    : widget_(std::make_unique<TWidget>(OwnerOf(scope_.Parent()), cancel)),
      elapsedMs_(std::move(elapsed)) {
  widget_->setObjectName("busyWindow");
  widget_->setWindowTitle(title);
  auto* layout = new QVBoxLayout(widget_.get());
  caption_ = new QLabel(caption, widget_.get());
  caption_->setObjectName("lblOperacao");
  pages_ = new QLabel(widget_.get());
  pages_->setObjectName("lblProgresso");
  pages_->hide();
  bar_ = new QProgressBar(widget_.get());
  bar_->hide();
  elapsed_ = new QLabel(widget_.get());
  elapsed_->setObjectName("lblTempo");
  auto* button = new QPushButton(QString::fromUtf8("&Cancelar"), widget_.get());
  button->setObjectName("btnCancelar");
  QObject::connect(button, &QPushButton::clicked, widget_.get(), [cancel] { cancel(); });
  layout->addWidget(caption_);
  layout->addWidget(pages_);
  layout->addWidget(bar_);
  layout->addWidget(elapsed_);
  layout->addWidget(button, 0, Qt::AlignRight);
  widget_->resize(320, 120);
  if (over && over->isVisible()) {
    const QRect area(over->mapToGlobal(QPoint(0, 0)), over->size());
    widget_->move(area.center() - widget_->rect().center());
  }
  ShowElapsed();
  QObject::connect(&clock_, &QTimer::timeout, widget_.get(), [this] { ShowElapsed(); });
  clock_.start(kClockMs);
  widget_->show();
  widget_->activateWindow();
  button->setFocus();
}

TBusyWindow::~TBusyWindow() = default;

void TBusyWindow::ShowElapsed() {
  const qint64 seconds = elapsedMs_() / 1000;
  elapsed_->setText(QString::fromUtf8("Tempo decorrido: %1:%2")
                        .arg(seconds / 60)
                        .arg(seconds % 60, 2, 10, QLatin1Char('0')));
}

void TBusyWindow::ShowCaption(const QString& caption) {
  if (!cancelling_) caption_->setText(caption);
}

void TBusyWindow::ShowPages(int done, int total) {
  pages_->setText(total > 0 ? QString::fromUtf8("Página %1 de %2").arg(done).arg(total)
                            : QString::fromUtf8("Página %1").arg(done));
  bar_->setRange(0, total);
  if (total > 0) bar_->setValue(done);
  pages_->show();
  bar_->show();
}

void TBusyWindow::ShowCancelling() {
  cancelling_ = true;
  caption_->setText(QString::fromUtf8("Cancelando..."));
}
