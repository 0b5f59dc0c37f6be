/*
 * A click runs either the screen's own handler or the button's Search over its data source. While
 * the handler runs, clicking names the button, so that NotePickedSelection, called from within,
 * can file the choice under it. PickedKeys and ChosenSummary later find that record by screen
 * class and button name: the first reads the selection text as it is now, the second answers only
 * while that text is unchanged. The records point at texts they do not own, so ForgetPickedKeys
 * must run before those texts go away.
 */
#include "qsl/BtnPesquisa.h"

#include <QAbstractButton>
#include <QHelpEvent>
#include <QToolTip>
#include <map>

#include "db/DataSet.h"
#include "db/DataSource.h"
#include "qsl/PesquisaLista.h"
#include "qsl/Routines.h"
#include "qsl/SearchList.h"
#include "rtl/QtText.h"
#include "vcl/KeyShortcuts.h"
#include "vcl/Properties.h"
#include "vcl/StdCtrls.h"

const char* const kSearchKeys = "F2";

namespace {
// The search button whose click handler runs, innermost first.
TBtnPesquisa* clicking = nullptr;

// What a button's last pick list chose: the selection text it wrote, with what it wrote there and
// the summary of it.
struct TPicked {
  // The screen's own text, not a copy, so that later changes to it show; it must outlive this
  // record.
  const AnsiString* selection = nullptr;
  AnsiString written;
  AnsiString summary;
};

// The picks through each button, by its screen's class and its name, kept beyond one screen as
// the screens keep their selections.
std::map<std::string, TPicked>& PickedByButton() {
  static std::map<std::string, TPicked> picked;
  return picked;
}

// A button BtnCliente owned by a TForm1 gives "TForm1.BTNCLIENTE"; without an owner the key starts
// with the dot. Upper case makes names that differ only in case one key.
std::string ButtonKey(const TBtnPesquisa& button) {
  const TComponent* screen = button.Owner();
  return (screen ? screen->ClassName().ToUtf8() : std::string()) + "." +
         button.Name().UpperCase().ToUtf8();
}
// Shows the button's summary as the tooltip of the widgets it watches; without one, the widget's
// own tooltip (its Hint) shows.
class TSummaryTip : public QObject {
 public:
  TSummaryTip(QObject* parent, const TBtnPesquisa& button) : QObject(parent), button_(button) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return false;
    const AnsiString summary = button_.ChosenSummary();
    // False passes the event on, which lets the widget show its own tooltip.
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

void NotePickedSelection(const AnsiString& selection, const AnsiString& summary) {
  // Outside a click handler nothing is kept. A second pick through the same button replaces the
  // first; the text is stored both as a pointer and as a copy, for ChosenSummary to compare.
  if (clicking) PickedByButton()[ButtonKey(*clicking)] = {&selection, selection, summary};
}

void ForgetPickedKeys() {
  PickedByButton().clear();
}

std::optional<std::vector<AnsiString>> TBtnPesquisa::PickedKeys() const {
  auto it = PickedByButton().find(ButtonKey(*this));
  if (it == PickedByButton().end()) return std::nullopt;
  // Reads through the pointer, not the written copy, so keys the screen has changed since come out
  // changed.
  return SelectionKeys(*it->second.selection);
}

AnsiString TBtnPesquisa::ChosenSummary() const {
  auto it = PickedByButton().find(ButtonKey(*this));
  if (it == PickedByButton().end()) return {};
  const TPicked& picked = it->second;
  // If the list wrote A and the screen has since put B there, the summary would describe the wrong
  // rows, so it is withheld; it returns if the text becomes A again.
  return *picked.selection == picked.written ? picked.summary : AnsiString();
}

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
  // The focus may be on any radio of the group, so each one under the same parent gets the key. A
  // radio without a parent takes the branch below and gets it alone.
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
    // A widget shortcut fires only while that very widget has the focus, so several search buttons
    // on one screen can share the key.
    ClickOnKeys(button, target->FocusWidget(), Qt::WidgetShortcut, kSearchKeys);
  }
  // The button's widget owns the filter, and Qt drops a deleted filter from the widgets it
  // watched. In a radio group only the associate itself shows the summary, not its siblings.
  auto* tip = new TSummaryTip(button, *this);
  button->installEventFilter(tip);
  if (associate_) associate_->Widget()->installEventFilter(tip);
}

void TBtnPesquisa::Click() {
  if (OnClick) {
    // Handlers can nest: when A's handler clicks B, clicking goes from A to B and back to A.
    TBtnPesquisa* outer = clicking;
    clicking = this;
    try {
      OnClick(this);
    } catch (...) {
      // Restored on an exception too, or later pick lists would be filed under a button whose
      // click is over.
      clicking = outer;
      throw;
    }
    clicking = outer;
  } else {
    Search();
  }
}

void TBtnPesquisa::Search() {
  bool proceed = true;
  // Starts true, so a handler that leaves the flag alone lets the search go on.
  if (OnBeforePesq) OnBeforePesq(this, proceed);
  if (!proceed) return;
  TDataSet* dataset = dataSource_ ? dataSource_->DataSet() : nullptr;
  if (!dataset)
    throw EInvalidOperation("A pesquisa de " + Name() +
                            AnsiString::FromUtf8(" não tem fonte de dados."));
  // Active is tested first, so IsEmpty is asked only of an open dataset.
  if (!dataset->Active() || dataset->IsEmpty()) MensErro(emptyError_, true);
  // Without a choice OnAfterPesq does not run.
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
