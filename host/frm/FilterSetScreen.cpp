#include "frm/FilterSetScreen.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "frm/DadosGerRel.h"
#include "frm/FilterPeriod.h"
#include "qsl/DateEditPlus.h"
#include "qsl/ListAnswers.h"
#include "rtl/Ascii.h"
#include "rtl/Clock.h"
#include "vcl/Mask.h"
#include "vcl/PersonInput.h"

namespace {
std::string Utf8(const AnsiString& text) {
  return text.ToUtf8();
}

void AddInTabOrder(const TWinControl& parent, std::vector<TWinControl*>& controls) {
  for (TWinControl* control : parent.TabList()) {
    controls.push_back(control);
    AddInTabOrder(*control, controls);
  }
}

std::vector<TWinControl*> InTabOrder(const TWinControl& screen) {
  std::vector<TWinControl*> controls;
  AddInTabOrder(screen, controls);
  return controls;
}

// What a person calls the filter of a control: its group's caption, else the label beside it,
// else its name.
std::string FilterName(const TControl& control) {
  const TWinControl* parent = control.Parent();
  if (const auto* group = dynamic_cast<const TGroupBox*>(parent)) {
    const AnsiString caption = group->Caption().Trim();
    if (!caption.IsEmpty()) return Utf8(caption);
  }
  for (int i = 0; parent && i < parent->ControlCount(); ++i) {
    if (const auto* label = dynamic_cast<const TLabel*>(parent->Controls(i))) {
      if (!label->Caption().Trim().IsEmpty()) return Utf8(label->Caption().Trim());
    }
  }
  return Utf8(control.Name());
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// "a", "a e b", "a, b e c".
std::string Listed(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += i + 1 == items.size() ? " e " : ", ";
    out += items[i];
  }
  return out;
}

// The text of a field as a person typed it; a masked field with nothing typed is empty.
std::string FieldText(const TCustomEdit& edit) {
  std::string text = Utf8(edit.Text());
  if (dynamic_cast<const TCustomMaskEdit*>(&edit) &&
      std::none_of(text.begin(), text.end(), Ascii::IsLetterOrDigit)) {
    return {};
  }
  return text;
}

// The characters a person types for the text: a masked field puts its literals itself.
QString Typed(const TCustomEdit& edit, const std::string& text) {
  QString typed = QString::fromStdString(text);
  if (dynamic_cast<const TCustomMaskEdit*>(&edit)) {
    typed.removeIf([](QChar c) { return !c.isLetterOrNumber(); });
  }
  return typed;
}

std::vector<TBtnPesquisa*> SearchButtons(const TForm& screen) {
  std::vector<TBtnPesquisa*> buttons;
  for (int i = 0; i < screen.ComponentCount(); ++i) {
    if (auto* button = dynamic_cast<TBtnPesquisa*>(screen.Components(i))) buttons.push_back(button);
  }
  return buttons;
}

// A search button that opens the pick list of a list radio: it has a click handler of the
// screen's own and a radio as its Associate.
TRadioButton* ListRadioOf(const TBtnPesquisa& button) {
  return button.OnClick ? dynamic_cast<TRadioButton*>(button.Associate()) : nullptr;
}

// The window that holds the screen draws once the set is played, not after each key and click of
// it: what it shows in between passes too fast to read. It draws again from the first message
// the screen shows, which the person reads over it. The windows that open meanwhile (the lists,
// the messages) draw as always.
class TDrawnOnceAfter {
 public:
  explicit TDrawnOnceAfter(QWidget* window) : window_(window) {
    if (window_ && window_->updatesEnabled()) {
      window_->setUpdatesEnabled(false);
    } else {
      window_ = nullptr;
    }
  }
  ~TDrawnOnceAfter() { DrawFromNow(); }
  TDrawnOnceAfter(const TDrawnOnceAfter&) = delete;
  TDrawnOnceAfter& operator=(const TDrawnOnceAfter&) = delete;

  void DrawFromNow() {
    if (window_) window_->setUpdatesEnabled(true);
    window_ = nullptr;
  }

 private:
  QPointer<QWidget> window_;
};

// Watches the windows that open while a set is played: answers the pick list that a search
// opens with the set's keys, and keeps the texts of the messages the screen shows, which the
// person (or the scripted session) closes as always.
class TReplayWatch : public QObject {
 public:
  explicit TReplayWatch(QWidget* screenWindow) : drawn_(screenWindow) {
    qApp->installEventFilter(this);
  }
  ~TReplayWatch() override { qApp->removeEventFilter(this); }

  // The keys for the next pick list; after a search, whether it opened and which keys it lacked.
  void AwaitPick(std::vector<std::string> keys) {
    pick_ = std::move(keys);
    opened_ = false;
    missing_.clear();
  }
  bool PickOpened() const { return opened_; }
  const std::vector<std::string>& Missing() const { return missing_; }
  void StopAwaiting() { pick_.reset(); }
  // The messages shown since the last call, each in parentheses.
  std::string TakeMessages() {
    std::string out;
    for (const std::string& text : messages_) out += " (" + text + ")";
    messages_.clear();
    return out;
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    if (auto* box = qobject_cast<QMessageBox*>(watched)) {
      drawn_.DrawFromNow();
      messages_.push_back(box->text().toStdString());
    } else if (auto* dialog = qobject_cast<QDialog*>(watched);
               dialog && pick_ && dialog->objectName() == "vclPickList") {
      dialog->setProperty(kAnsweredByProgram, true);
      std::vector<std::string> keys = std::move(*pick_);
      pick_.reset();
      QTimer::singleShot(0, dialog, [this, dialog, keys] {
        opened_ = true;
        missing_ = CheckPickRows(dialog, keys, false);
        ClickOk(dialog);
      });
    }
    return false;
  }

 private:
  TDrawnOnceAfter drawn_;
  std::optional<std::vector<std::string>> pick_;
  bool opened_ = false;
  std::vector<std::string> missing_;
  std::vector<std::string> messages_;
};

class TReplay {
 public:
  TReplay(TfrmDadosGerRel& screen, const TFilterSet& set)
      : screen_(screen), set_(set), watch_(screen.Widget() ? screen.Widget()->window() : nullptr) {}

  std::vector<std::string> Run() {
    // The window that the prompt was opened over is active again first.
    SettleEvents();
    std::map<std::string, std::string> texts(set_.fields.begin(), set_.fields.end());
    if (!set_.period.empty()) {
      const std::optional<TPeriod> period = RelativePeriod(set_.period, Today());
      if (period) {
        texts[set_.periodStart] = Utf8(period->start.DateString());
        texts[set_.periodEnd] = Utf8(period->end.DateString());
      } else {
        notes_.push_back("Período: " + Quoted(set_.period) + " não é um período conhecido.");
      }
    }
    // Choosing the report leaves the field that has the focus, and the screen checks what that
    // field holds then: a field of the set is entered first, so the check meets the set's text.
    auto* focused = dynamic_cast<TCustomEdit*>(screen_.ActiveControl());
    if (focused && !EnterSetText(*focused, texts)) return notes_;
    ChooseReport();
    std::set<const TWinControl*> groups;
    for (TWinControl* control : InTabOrder(screen_)) {
      if (control == screen_.cbbReportNames) continue;
      if (auto* edit = dynamic_cast<TCustomEdit*>(control)) {
        if (!EnterSetText(*edit, texts)) return notes_;
      } else if (auto* radio = dynamic_cast<TRadioButton*>(control)) {
        if (groups.insert(radio->Parent()).second) ChooseInGroup(*radio->Parent());
      }
    }
    NoteUnknown(texts);
    return notes_;
  }

 private:
  TfrmDadosGerRel& screen_;
  const TFilterSet& set_;
  TReplayWatch watch_;
  std::vector<std::string> notes_;

  // Names of the set that the screen has no control for, as a set saved on another version of
  // the screen may hold.
  void NoteUnknown(const std::map<std::string, std::string>& unusedFields) {
    std::vector<std::string> unknown;
    unknown.reserve(unusedFields.size());
    for (const auto& field : unusedFields) unknown.push_back(field.first);
    for (const std::string& radio : set_.radios) {
      if (!dynamic_cast<TRadioButton*>(screen_.FindComponent(AnsiString::FromUtf8(radio)))) {
        unknown.push_back(radio);
      }
    }
    for (const auto& list : set_.lists) {
      if (!dynamic_cast<TBtnPesquisa*>(screen_.FindComponent(AnsiString::FromUtf8(list.first)))) {
        unknown.push_back(list.first);
      }
    }
    if (!unknown.empty()) {
      notes_.push_back("Esta tela não tem " + Listed(unknown) + "; ficaram de fora.");
    }
  }

  void ChooseReport() {
    if (set_.report.empty()) return;
    const std::vector<AnsiString>& items = screen_.cbbReportNames->Items();
    const auto found = std::find_if(items.begin(), items.end(), [&](const AnsiString& item) {
      return Utf8(item) == set_.report;
    });
    if (found == items.end()) {
      notes_.push_back("Relatório: " + Quoted(set_.report) + " não está na lista; ficou " +
                       Quoted(Utf8(screen_.cbbReportNames->Text())) + ".");
      return;
    }
    const int index = static_cast<int>(found - items.begin());
    if (index == screen_.cbbReportNames->ItemIndex()) return;
    auto* combo = qobject_cast<QComboBox*>(screen_.cbbReportNames->Widget());
    if (combo) ChooseItem(combo, index);
    SettleEvents();
    if (screen_.cbbReportNames->ItemIndex() != index) {
      notes_.push_back("Relatório: " + Quoted(set_.report) + " não pôde ser escolhido" +
                       watch_.TakeMessages() + ".");
    }
  }

  // Enters the field with the set's text for it, when the set has one, which is then used up;
  // false when the screen refused it.
  bool EnterSetText(TCustomEdit& edit, std::map<std::string, std::string>& texts) {
    auto text = texts.find(Utf8(edit.Name()));
    if (text == texts.end()) return true;
    const std::string value = text->second;
    texts.erase(text);
    return EnterField(edit, value);
  }

  // Types the text into the field and leaves it with Tab; false when the screen kept the focus
  // there, refusing it, which ends the play.
  bool EnterField(TCustomEdit& edit, const std::string& text) {
    const std::string name = FilterName(edit);
    if (!edit.CanFocus()) {
      const std::string current = FieldText(edit);
      if (current != text) {
        notes_.push_back(name + ": bloqueado nesta sessão; ficou " + Quoted(current) +
                         " em vez de " + Quoted(text) + ".");
      }
      return true;
    }
    watch_.TakeMessages();
    ClickControl(&edit);
    SettleEvents();
    PressKey(Qt::Key_End, QString());
    for (auto i = edit.LineEdit()->displayText().size(); i > 0; --i) {
      PressKey(Qt::Key_Backspace, "\b");
    }
    for (QChar c : Typed(edit, text)) {
      TypeCharacter(c);
      SettleEvents();
    }
    PressKey(Qt::Key_Tab, "\t");
    SettleEvents();
    if (QApplication::focusWidget() == edit.FocusWidget()) {
      notes_.push_back(name + ": " + Quoted(text) + " não foi aceito" + watch_.TakeMessages() +
                       "; os filtros seguintes não foram carregados.");
      return false;
    }
    watch_.TakeMessages();
    return true;
  }

  void ChooseInGroup(const TWinControl& group) {
    TRadioButton* chosen = nullptr;
    for (int i = 0; i < group.ControlCount(); ++i) {
      auto* radio = dynamic_cast<TRadioButton*>(group.Controls(i));
      if (radio && std::count(set_.radios.begin(), set_.radios.end(), Utf8(radio->Name()))) {
        chosen = radio;
      }
    }
    if (!chosen) return;
    const std::string name = FilterName(*chosen) + ": " + Quoted(Utf8(chosen->Caption().Trim()));
    if (!chosen->Checked()) {
      if (!chosen->CanFocus()) {
        notes_.push_back(name + " está desativado e não foi escolhido.");
        return;
      }
      watch_.TakeMessages();
      ClickControl(chosen);
      SettleEvents();
      if (!chosen->Checked()) {
        notes_.push_back(name + " não foi aceito" + watch_.TakeMessages() + ".");
        return;
      }
    }
    for (TBtnPesquisa* button : SearchButtons(screen_)) {
      if (ListRadioOf(*button) != chosen) continue;
      for (const auto& [buttonName, keys] : set_.lists) {
        if (buttonName == Utf8(button->Name())) Pick(*button, keys);
      }
    }
  }

  void Pick(TBtnPesquisa& button, const std::vector<std::string>& keys) {
    const std::string name = FilterName(*ListRadioOf(button));
    if (!button.Enabled()) {
      notes_.push_back(name + ": a pesquisa está desativada; a lista não foi carregada.");
      return;
    }
    watch_.TakeMessages();
    watch_.AwaitPick(keys);
    ClickControl(&button);
    SettleEvents();
    watch_.StopAwaiting();
    if (!watch_.PickOpened()) {
      notes_.push_back(name + ": a lista não abriu" + watch_.TakeMessages() +
                       "; a lista não foi carregada.");
      return;
    }
    watch_.TakeMessages();
    const std::vector<std::string>& missing = watch_.Missing();
    if (missing.size() == 1) {
      notes_.push_back(name + ": o código " + missing.front() +
                       " não está mais na lista e foi retirado.");
    } else if (!missing.empty()) {
      notes_.push_back(name + ": os códigos " + Listed(missing) +
                       " não estão mais na lista e foram retirados.");
    }
  }
};
}  // namespace

TPeriodFields PeriodFieldsOf(const TfrmDadosGerRel& screen) {
  TDateEditPlus* start = nullptr;
  for (TWinControl* control : InTabOrder(screen)) {
    auto* date = dynamic_cast<TDateEditPlus*>(control);
    if (!date) continue;
    if (!start) {
      start = date;
    } else if (date->Parent() == start->Parent()) {
      return {start, date};
    }
  }
  return {};
}

TFilterSet CollectFilters(const TfrmDadosGerRel& screen) {
  TFilterSet set;
  if (screen.cbbReportNames->ItemIndex() >= 0) set.report = Utf8(screen.cbbReportNames->Text());
  for (TWinControl* control : InTabOrder(screen)) {
    if (auto* edit = dynamic_cast<TCustomEdit*>(control)) {
      if (edit->Enabled() && !edit->ReadOnly()) {
        set.fields.emplace_back(Utf8(edit->Name()), FieldText(*edit));
      }
    } else if (auto* radio = dynamic_cast<TRadioButton*>(control)) {
      if (radio->Checked()) set.radios.push_back(Utf8(radio->Name()));
    }
  }
  for (TBtnPesquisa* button : SearchButtons(screen)) {
    const TRadioButton* radio = ListRadioOf(*button);
    const std::optional<std::vector<AnsiString>> keys = button->PickedKeys();
    if (!radio || !radio->Checked() || !keys) continue;
    std::vector<std::string> picked;
    for (const AnsiString& key : *keys) picked.push_back(Utf8(key));
    set.lists.emplace_back(Utf8(button->Name()), std::move(picked));
  }
  return set;
}

std::vector<std::string> ReplayFilters(TfrmDadosGerRel& screen, const TFilterSet& set) {
  return TReplay(screen, set).Run();
}
