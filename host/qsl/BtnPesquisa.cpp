#include "qsl/BtnPesquisa.h"

#include <QAbstractButton>
#include <QHelpEvent>
#include <QToolTip>

#include "db/DataSet.h"
#include "db/DataSource.h"
#include "qsl/PickSummary.h"
#include "qsl/Routines.h"
#include "qsl/SearchList.h"
#include "rtl/QtText.h"
#include "vcl/KeyShortcuts.h"
#include "vcl/Properties.h"
#include "vcl/StdCtrls.h"

const char* const kSearchKeys = "F2";

namespace {
// Shows the button's summary as the tooltip of the widgets it watches; without one, the widget's
// own tooltip (its Hint) shows as before.
class TSummaryTip : public QObject {
 public:
  TSummaryTip(QObject* parent, const TBtnPesquisa& button) : QObject(parent), button_(button) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return false;
    const AnsiString summary = button_.ChosenSummary();
    if (summary.IsEmpty()) return false;
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), ToQString(summary),
                       static_cast<QWidget*>(watched));
    event->accept();
    return true;
  }

 private:
  const TBtnPesquisa& button_;
};
}  // namespace

const TMetaClass& TBtnPesquisa::StaticClass() {
  static const TMetaClass meta(
      "TBtnPesquisa", &TSpeedButton::StaticClass(), &CreateComponent<TBtnPesquisa>,
      [](TMetaClass& m) {
        m.Property("Associate", props::Ref(&TBtnPesquisa::Associate, &TBtnPesquisa::SetAssociate));
        m.Property("Title", props::Text(&TBtnPesquisa::Title, &TBtnPesquisa::SetTitle));
        m.Property("DataSource",
                   props::Ref(&TBtnPesquisa::DataSource, &TBtnPesquisa::SetDataSource));
        m.Property("EmptyError",
                   props::Text(&TBtnPesquisa::EmptyError, &TBtnPesquisa::SetEmptyError));
        m.Property("OnBeforePesq", props::Event(&TBtnPesquisa::OnBeforePesq));
        m.Property("OnAfterPesq", props::Event(&TBtnPesquisa::OnAfterPesq));
      });
  return meta;
}

TBtnPesquisa::TBtnPesquisa(TComponent* owner) : TSpeedButton(owner) {}

void TBtnPesquisa::Loaded() {
  TSpeedButton::Loaded();
  std::vector<TWinControl*> targets;
  if (auto* radio = dynamic_cast<TRadioButton*>(associate_); radio && radio->Parent()) {
    for (int i = 0; i < radio->Parent()->ControlCount(); ++i) {
      if (auto* sibling = dynamic_cast<TRadioButton*>(radio->Parent()->Controls(i))) {
        targets.push_back(sibling);
      }
    }
  } else if (auto* control = dynamic_cast<TWinControl*>(associate_)) {
    targets.push_back(control);
  }
  auto* button = static_cast<QAbstractButton*>(Widget());
  for (TWinControl* target : targets) {
    ClickOnKeys(button, target->FocusWidget(), Qt::WidgetShortcut, kSearchKeys);
  }
  auto* tip = new TSummaryTip(button, *this);
  button->installEventFilter(tip);
  if (associate_) associate_->Widget()->installEventFilter(tip);
}

AnsiString TBtnPesquisa::ChosenSummary() const {
  return chosenIn_ && *chosenIn_ == chosenText_ ? chosenSummary_ : AnsiString();
}

void TBtnPesquisa::Click() {
  if (!OnClick) return Search();
  const unsigned picks = PickCount();
  OnClick(this);
  if (PickCount() == picks) return;
  chosenIn_ = LastPick().selection;
  chosenText_ = LastPick().written;
  chosenSummary_ = LastPick().summary;
}

void TBtnPesquisa::Search() {
  bool proceed = true;
  if (OnBeforePesq) OnBeforePesq(this, proceed);
  if (!proceed) return;
  TDataSet* dataset = dataSource_ ? dataSource_->DataSet() : nullptr;
  if (!dataset)
    throw EInvalidOperation("A pesquisa de " + Name() +
                            AnsiString::FromUtf8(" não tem fonte de dados."));
  if (!dataset->Active() || dataset->IsEmpty()) MensErro(emptyError_, true);
  if (!ChooseOneRow(*dataset, title_)) return;
  if (OnAfterPesq) OnAfterPesq(this);
}

const TMetaClass& TButtonFlat::StaticClass() {
  static const TMetaClass meta("TButtonFlat", &TSpeedButton::StaticClass(),
                               &CreateComponent<TButtonFlat>, nullptr);
  return meta;
}

TButtonFlat::TButtonFlat(TComponent* owner) : TSpeedButton(owner) {
  SetFlat(true);
}
