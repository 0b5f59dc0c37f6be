#include "vcl/MdiArea.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <algorithm>

#include "rtl/QtText.h"
#include "vcl/Dispatch.h"
#include "vcl/Forms.h"
#include "vcl/InputHold.h"
#include "vcl/UserSettings.h"

namespace {
const char* const kFormProperty = "vclForm";

QString PlaceKey(const TForm* form) {
  return "windows/" + ToQString(form->Name());
}

TForm* FormOf(QMdiSubWindow* window) {
  if (!window) return nullptr;
  return static_cast<TForm*>(window->property(kFormProperty).value<void*>());
}

// A child window whose close button asks the form, which decides by its close action.
class TFormSubWindow : public QMdiSubWindow {
 public:
  explicit TFormSubWindow(TForm* form) : form_(form) {
    setProperty(kFormProperty, QVariant::fromValue(static_cast<void*>(form)));
    setAttribute(Qt::WA_DeleteOnClose, false);
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    TForm* form = form_;
    Dispatch([form] { form->Close(); });
  }

 private:
  TForm* form_;
};
}  // namespace

namespace {
// The application's own icon when it has one, the style's otherwise.
QIcon ChildWindowIcon(const QWidget& area) {
  const QIcon product = QApplication::windowIcon();
  return product.isNull() ? area.style()->standardIcon(QStyle::SP_TitleBarMenuButton) : product;
}
}  // namespace

TMdiArea::TMdiArea() : area_(new QMdiArea), windowIcon_(ChildWindowIcon(*area_)) {
  area_->setObjectName("mdiArea");
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QObject::connect(area_, &QMdiArea::subWindowActivated,
                   [this](QMdiSubWindow* window) { SubWindowActivated(window); });
  // A form that became the active child while its code waited is activated once it is free.
  TInputHold::WhenReleased(area_, [this] { SubWindowActivated(area_->activeSubWindow()); });
}

TMdiArea::~TMdiArea() {
  // The forms go first: their windows live in the area.
  for (TForm* form : Forms()) delete form;
  delete area_;
}

QWidget* TMdiArea::Widget() const {
  return area_;
}

QMdiSubWindow* TMdiArea::AddForm(TForm* form) {
  auto* window = new TFormSubWindow(form);
  window->setWindowIcon(windowIcon_);
  // In the area first, then the form in it: the window then takes the area's font and colours
  // before it has a title and a client to handle them for.
  area_->addSubWindow(window);
  window->setWidget(form->Widget());
  return window;
}

void TMdiArea::Activate(TForm* form) {
  QMdiSubWindow* window = form->SubWindow();
  if (!window) return;
  if (window->isMinimized()) window->showNormal();
  window->raise();
  area_->setActiveSubWindow(window);
}

std::vector<TForm*> TMdiArea::Forms() const {
  std::vector<TForm*> forms;
  for (QMdiSubWindow* window : area_->subWindowList(QMdiArea::CreationOrder)) {
    if (TForm* form = FormOf(window)) forms.push_back(form);
  }
  return forms;
}

void TMdiArea::SubWindowActivated(QMdiSubWindow* window) {
  // A null window means the area lost its active child (the main window was deactivated or a
  // dialog opened); the form that comes back is not activated again.
  TForm* form = FormOf(window);
  if (!form || form == active_ || !window->isVisible() || TInputHold::Holds(window)) return;
  active_ = form;
  Dispatch([form] { form->Activated(); });
}

void TMdiArea::FormGone(TForm* form) {
  if (active_ == form) active_ = nullptr;
  QMdiSubWindow* window = form->SubWindow();
  if (!window || window->isMinimized() || form->Name().IsEmpty()) return;
  // A form hidden and then destroyed comes here twice.
  KeepSetting(PlaceKey(form), window->pos());
}

void TMdiArea::RestorePlace(TForm* form) {
  QMdiSubWindow* window = form->SubWindow();
  if (!window) return;
  const QVariant place = UserSettings()->value(PlaceKey(form));
  if (place.isValid()) window->move(place.toPoint());
  // The whole window in the area where it fits, its title bar where it does not, whatever size
  // the main window has now; the area scrolls to the rest.
  const QSize room = area_->viewport()->size() - window->size();
  window->move(std::clamp(window->x(), 0, std::max(0, room.width())),
               std::clamp(window->y(), 0, std::max(0, room.height())));
}

void TMdiArea::Cascade() {
  area_->cascadeSubWindows();
}

void TMdiArea::Tile() {
  area_->tileSubWindows();
}
