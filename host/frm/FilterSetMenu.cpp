/*
 * Builds a menu from a fixed table of captions, object names and member functions of the report
 * screen. One look-up of the active screen decides whether the entries are enabled and, run again
 * when an entry is chosen, which screen it acts on.
 */
#include "frm/FilterSetMenu.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTimer>

#include "frm/DadosGerRel.h"
#include "vcl/Dispatch.h"
#include "vcl/InputHold.h"
#include "vcl/MdiArea.h"

const TFilterSetEntry kFilterSetEntries[2] = {
    {"Salvar filtros...", "actSalvarFiltros", &TfrmDadosGerRel::SaveFilters},
    {"Carregar filtros...", "actCarregarFiltros", &TfrmDadosGerRel::LoadFilters},
};

void AddFilterSetMenu(QMenuBar& bar, TMdiArea& area) {
  QMenu* menu = bar.addMenu(QString::fromUtf8("&Filtros"));
  menu->setObjectName("mnuFiltros");
  // The report screen the entries act on; none while its code waits (its window is held).
  const auto screenOf = [&area]() -> TfrmDadosGerRel* {
    auto* screen = dynamic_cast<TfrmDadosGerRel*>(area.ActiveForm());
    return screen && !TInputHold::Holds(screen->Frame()) ? screen : nullptr;
  };
  std::vector<QAction*> actions;
  for (const TFilterSetEntry& entry : kFilterSetEntries) {
    QAction* action = menu->addAction(QString::fromUtf8(entry.caption));
    action->setObjectName(entry.name);
    // The lambdas outlive this function, so they copy the entry and the look-up; the look-up still
    // refers to the area, which must outlive the menu.
    QObject::connect(action, &QAction::triggered, menu, [screenOf, entry] {
      Dispatch([screenOf, entry] {
        // Looked up at the time of the call: a screen closed or held since the entry was enabled
        // is not called.
        if (TfrmDadosGerRel* screen = screenOf()) (screen->*entry.act)();
      });
    });
    actions.push_back(action);
  }
  auto follow = [screenOf, actions] {
    const bool screen = screenOf() != nullptr;
    for (QAction* action : actions) action->setEnabled(screen);
  };
  follow();
  // After the area has taken the new active child window.
  QObject::connect(static_cast<QMdiArea*>(area.Widget()), &QMdiArea::subWindowActivated, menu,
                   [menu, follow] { QTimer::singleShot(0, menu, follow); });
  // A screen's code can start or stop waiting with no window activated, so the state is taken
  // again as the menu opens.
  QObject::connect(menu, &QMenu::aboutToShow, menu, follow);
}
