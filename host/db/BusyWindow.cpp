#include "db/BusyWindow.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QVBoxLayout>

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

 private:
  std::function<void()> cancel_;
};

TBusyWindow::TBusyWindow(const QString& caption, const std::function<void()>& cancel)
    : widget_(std::make_unique<TWidget>(scope_.Parent(), cancel)) {
  widget_->setObjectName("busyWindow");
  widget_->setWindowTitle(QString::fromUtf8("Aguarde"));
  widget_->setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(widget_.get());
  caption_ = new QLabel(caption, widget_.get());
  caption_->setObjectName("lblOperacao");
  elapsed_ = new QLabel(widget_.get());
  elapsed_->setObjectName("lblTempo");
  auto* button = new QPushButton(QString::fromUtf8("Cancelar"), widget_.get());
  button->setObjectName("btnCancelar");
  QObject::connect(button, &QPushButton::clicked, widget_.get(), [cancel] { cancel(); });
  layout->addWidget(caption_);
  layout->addWidget(elapsed_);
  layout->addWidget(button, 0, Qt::AlignRight);
  widget_->resize(300, 100);
  widget_->show();
}

TBusyWindow::~TBusyWindow() = default;

void TBusyWindow::ShowElapsed(qint64 ms) {
  const qint64 seconds = ms / 1000;
  elapsed_->setText(QString::fromUtf8("Tempo decorrido: %1:%2")
                        .arg(seconds / 60)
                        .arg(seconds % 60, 2, 10, QLatin1Char('0')));
}

void TBusyWindow::ShowCancelling() {
  caption_->setText(QString::fromUtf8("Cancelando..."));
}
