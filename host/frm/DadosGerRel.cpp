/*
 * Base behaviour of a report screen: it lists the report definitions, prints, previews, exports,
 * copies or edits the chosen one, and saves and reloads the screen's filters. The combo box and
 * reports_ are filled together by ListReportsSelecting, and an item's index is its place in both,
 * so they must change together. Each button handler first gets its file from RequireChosenReport,
 * then hands it to rpddPadrao. An export goes through the preview button, with exportTarget_
 * telling the handler to write a file instead of showing pages. Filter sets are kept in a file
 * found by the screen's code, and both ways of loading one end in PlayFilterSet.
 */
#include "frm/DadosGerRel.h"

#include <QAbstractButton>
#include <QAction>
#include <QDateTime>
#include <algorithm>
#include <filesystem>

#include "frm/FilterPeriod.h"
#include "frm/FilterSetDialogs.h"
#include "frm/FilterSetMenu.h"
#include "frm/FilterSetScreen.h"
#include "frm/ReportKeys.h"
#include "ger/Session.h"
#include "qr/ReportDirectory.h"
#include "qsl/DateEditPlus.h"
#include "qsl/Routines.h"
#include "rtl/Clock.h"
#include "rtl/Exceptions.h"
#include "rtl/QtText.h"
#include "vcl/Dialogs.h"
#include "vcl/Dispatch.h"
#include "vcl/KeyShortcuts.h"
#include "vcl/TypeInfo.h"

const TMetaClass& TfrmDadosGerRel::StaticClass() {
  // Made at the first call and shared by the later ones.
  static const TMetaClass meta("TfrmDadosGerRel", &TForm::StaticClass(), nullptr,
                               [](TMetaClass& m) {
                                 VCL_FIELD(m, TfrmDadosGerRel, lblCodTela);
                                 VCL_FIELD(m, TfrmDadosGerRel, grbDadosRel);
                                 VCL_FIELD(m, TfrmDadosGerRel, panRelat);
                                 VCL_FIELD(m, TfrmDadosGerRel, lblRelatorio);
                                 VCL_FIELD(m, TfrmDadosGerRel, cbbReportNames);
                                 VCL_FIELD(m, TfrmDadosGerRel, bvlSeparator);
                                 VCL_FIELD(m, TfrmDadosGerRel, panMenu);
                                 VCL_FIELD(m, TfrmDadosGerRel, panBotoes);
                                 VCL_FIELD(m, TfrmDadosGerRel, sbtPrint);
                                 VCL_FIELD(m, TfrmDadosGerRel, sbtPreview);
                                 VCL_FIELD(m, TfrmDadosGerRel, sbtSalvarComo);
                                 VCL_FIELD(m, TfrmDadosGerRel, sbtReportEdit);
                                 VCL_FIELD(m, TfrmDadosGerRel, lblCodRel);
                                 VCL_FIELD(m, TfrmDadosGerRel, msgPadrao);
                                 VCL_FIELD(m, TfrmDadosGerRel, rpddPadrao);
                                 VCL_HANDLER(m, TfrmDadosGerRel, FormCreate);
                                 VCL_HANDLER(m, TfrmDadosGerRel, FormActivate);
                                 VCL_HANDLER(m, TfrmDadosGerRel, FormClose);
                                 VCL_HANDLER(m, TfrmDadosGerRel, sbtPrintClick);
                                 VCL_HANDLER(m, TfrmDadosGerRel, sbtPreviewClick);
                                 VCL_HANDLER(m, TfrmDadosGerRel, sbtSalvarComoClick);
                                 VCL_HANDLER(m, TfrmDadosGerRel, sbtReportEditClick);
                               });
  return meta;
}

void TfrmDadosGerRel::Loaded() {
  TForm::Loaded();
  for (const TReportKey& key : kReportKeys) {
    auto* button = dynamic_cast<TSpeedButton*>(FindComponent(key.button));
    // A screen may lack one of the buttons; its keys are then left without effect.
    if (!button) continue;
    ClickOnKeys(static_cast<QAbstractButton*>(button->Widget()), Widget(),
                Qt::WidgetWithChildrenShortcut, key.keys);
  }
  // With this policy Qt builds the context menu from the widget's own actions, so adding each
  // action below is enough to show it. The widget is also their parent and deletes them with
  // itself.
  Widget()->setContextMenuPolicy(Qt::ActionsContextMenu);
  for (const TFilterSetEntry& entry : kFilterSetEntries) {
    auto* action = new QAction(QString::fromUtf8(entry.caption), Widget());
    action->setObjectName(entry.name);
    QObject::connect(action, &QAction::triggered, Widget(),
                     [this, entry] { Dispatch([this, entry] { (this->*entry.act)(); }); });
    Widget()->addAction(action);
  }
}

namespace {
std::string FiltersFile(const TLabel& screenCode) {
  return FilterSetFile(screenCode.Caption().ToUtf8());
}

std::string PeriodLabel(const std::string& name, const std::string& start, const std::string& end) {
  QString label = QString::fromStdString(name);
  // The name must not be empty; the callers pass a constant, a period already tested, or a listed
  // name. QString is used because a first letter such as "ú" takes two bytes in UTF-8. With "datas
  // fixas", A and B the label is "Datas fixas (A a B)".
  label[0] = label[0].toUpper();
  return label.toStdString() + " (" + start + " a " + end + ")";
}

std::string PeriodLabel(const std::string& name, const TPeriod& period) {
  return PeriodLabel(name, period.start.DateString().ToUtf8(), period.end.DateString().ToUtf8());
}

const char* const kFixedDates = "datas fixas";

// Gives the text saved for that field, matched by component name. A field that is missing from the
// set and one saved blank both come back empty.
std::string FieldText(const TFilterSet& set, const TDateEditPlus* field) {
  for (const auto& [name, text] : set.fields) {
    if (name == field->Name().ToUtf8()) return text;
  }
  return {};
}

// The period that the set gives today, labelled as the save prompt offers it; empty when the set
// holds neither a period relative to today nor the screen's two dates.
std::string SetPeriodLabel(const TFilterSet& set, const TPeriodFields& fields) {
  if (!set.period.empty()) {
    const std::optional<TPeriod> period = RelativePeriod(set.period, Today());
    // A period name that RelativePeriod does not know is shown as it was saved, without dates.
    return period ? PeriodLabel(set.period, *period) : set.period;
  }
  if (!fields.start || !fields.end) return {};
  const std::string start = FieldText(set, fields.start);
  const std::string end = FieldText(set, fields.end);
  // One filled date is enough for a label; the other side is then blank.
  if (start.empty() && end.empty()) return {};
  return PeriodLabel(kFixedDates, start, end);
}
}  // namespace

// Collects the screen's filters, asks for a name and a kind of period, and writes the set. A
// screen without both date fields gets no period choices, and its set keeps the fields as
// collected.
void TfrmDadosGerRel::SaveFilters() {
  const std::string file = FiltersFile(*lblCodTela);
  const std::vector<TFilterSet> sets = ReadFilterSets(file);
  TFilterSet set = CollectFilters(*this);
  const TPeriodFields period = PeriodFieldsOf(*this);
  std::vector<TPeriodChoice> periods;
  if (period.start && period.end) {
    // The fixed dates carry an empty period name, which is how the test after the dialog tells
    // them from a relative period.
    periods.push_back({PeriodLabel(kFixedDates, period.start->EditText().ToUtf8(),
                                   period.end->EditText().ToUtf8()),
                       std::string()});
    for (const std::string& name : RelativePeriodNames()) {
      // The result is used without a test, so each name in RelativePeriodNames must be one that
      // RelativePeriod can work out.
      periods.push_back({PeriodLabel(name, *RelativePeriod(name, Today())), name});
    }
  }
  std::vector<std::string> names;
  names.reserve(sets.size());
  for (const TFilterSet& saved : sets) names.push_back(saved.name);
  TSaveChoice choice;
  // Cancelling leaves here, before anything is written.
  if (!AskFilterSetToSave(names, periods, choice)) return;
  set.name = choice.name;
  set.saved = QDateTime::currentDateTime().toString("dd/MM/yyyy hh:mm").toStdString();
  set.database = Session().database.ToUtf8();
  if (!choice.period.empty() && period.start && period.end) {
    set.period = choice.period;
    set.periodStart = period.start->Name().ToUtf8();
    set.periodEnd = period.end->Name().ToUtf8();
    // With a relative period the two dates are worked out afresh from today, so their texts are
    // taken out of the set; the field names kept above tell which two they are.
    set.fields.erase(std::remove_if(set.fields.begin(), set.fields.end(),
                                    [&](const auto& field) {
                                      return field.first == set.periodStart ||
                                             field.first == set.periodEnd;
                                    }),
                     set.fields.end());
  }
  SaveFilterSet(file, std::move(set));
}

void TfrmDadosGerRel::LoadFilters() {
  const std::string file = FiltersFile(*lblCodTela);
  const std::vector<TFilterSet> sets = ReadFilterSets(file);
  if (sets.empty()) {
    ShowMessage(AnsiString::FromUtf8("Não há filtros salvos para a tela ") + lblCodTela->Caption() +
                ".");
    return;
  }
  const TPeriodFields period = PeriodFieldsOf(*this);
  std::vector<std::string> periods;
  periods.reserve(sets.size());
  // One label for each set, in the same order, because the dialog gets the two lists side by side.
  for (const TFilterSet& set : sets) periods.push_back(SetPeriodLabel(set, period));
  std::string name;
  if (!AskFilterSetToLoad(sets, periods, name)) return;
  // The name is looked up in the same list that the dialog showed and the result is used at once,
  // so the dialog must give back a name from that list.
  const std::string text = PlayFilterSet(*std::find_if(
      sets.begin(), sets.end(), [&](const TFilterSet& saved) { return saved.name == name; }));
  if (!text.empty()) ShowMessageBox(AnsiString::FromUtf8(text), TMsgDlgType::mtWarning);
}

// Loads a set without any dialog: an unknown name throws, and the differences are returned as text
// for the caller to report. The name must match exactly, including case.
std::string TfrmDadosGerRel::LoadFiltersNamed(const std::string& name) {
  const std::vector<TFilterSet> sets = ReadFilterSets(FiltersFile(*lblCodTela));
  const auto set = std::find_if(sets.begin(), sets.end(),
                                [&](const TFilterSet& saved) { return saved.name == name; });
  if (set == sets.end()) {
    throw Exception(
        AnsiString::FromUtf8("Não há filtros salvos com o nome \"" + name + "\" para a tela ") +
        lblCodTela->Caption() + ".");
  }
  return PlayFilterSet(*set);
}

std::string TfrmDadosGerRel::PlayFilterSet(const TFilterSet& set) {
  const std::vector<std::string> notes = ReplayFilters(*this, set);
  // Without notes the result is empty, even when the set was saved on another database; the
  // database is mentioned just to help explain differences.
  if (notes.empty()) return {};
  std::string text = "Os filtros \"" + set.name + "\" foram carregados com diferenças";
  if (!set.database.empty() && set.database != Session().database.ToUtf8()) {
    text += " (salvos no banco " + set.database + "; este é " + Session().database.ToUtf8() + ")";
  }
  text += ".";
  for (const std::string& note : notes) text += " " + note;
  return text;
}

void TfrmDadosGerRel::FormCreate(TObject*) {
  // With no file to look for, the first report of the list is selected.
  ListReportsSelecting(std::string());
  // Choosing a definition that does not read says why, after the screen took the choice.
  cbbReportNames->OnChange = [this, chosen = cbbReportNames->OnChange](TObject* Sender) {
    if (chosen) chosen(Sender);
    const int index = cbbReportNames->ItemIndex();
    if (index >= 0 && index < static_cast<int>(reports_.size())) {
      const AnsiString& fault = reports_[static_cast<std::size_t>(index)].fault;
      if (!fault.IsEmpty()) MensErro(fault, true);
    }
  };
}

// Reads the report directory again, refills the combo box and selects the given file. When the
// file is not listed the first report is selected, and an empty list gives -1, no selection.
void TfrmDadosGerRel::ListReportsSelecting(const std::string& file) {
  TReportListing listing = ListReports(Session().reportDirectory.ToUtf8(), lblCodRel->Caption());
  reports_ = std::move(listing.reports);
  directoryFault_ = listing.fault;
  std::vector<AnsiString> titles;
  int selected = reports_.empty() ? -1 : 0;
  for (const TReportEntry& report : reports_) {
    // titles does not hold this report yet, so its size is the report's own index: 2 for the third
    // one.
    if (report.file == file) selected = static_cast<int>(titles.size());
    // An unreadable definition stays in the list under its file name. Leaving it out would shift
    // the later items away from their entries in reports_.
    titles.push_back(
        report.fault.IsEmpty()
            ? report.title
            : AnsiString::FromUtf8(std::filesystem::path(report.file).filename().string() +
                                   " (ilegível)"));
  }
  cbbReportNames->SetItems(titles);
  // The items must be in place before the index, which refers to them.
  cbbReportNames->SetItemIndex(selected);
}

// Does nothing, but has to be defined because StaticClass registers it.
void TfrmDadosGerRel::FormActivate(TObject*) {}

void TfrmDadosGerRel::FormClose(TObject*, TCloseAction& Action) {
  // The form is freed once it closes, so pointers to it must not be used afterwards.
  Action = TCloseAction::caFree;
}

std::string TfrmDadosGerRel::ChosenReportFile() const {
  const int index = cbbReportNames->ItemIndex();
  // Covers both no selection (-1) and an index beyond the list; the empty path means that no
  // report is chosen.
  if (index < 0 || index >= static_cast<int>(reports_.size())) return {};
  return reports_[static_cast<std::size_t>(index)].file;
}

// Gives the chosen report's path for a button handler. When none is chosen, a fault in reading the
// directory is reported if there was one, and Abort gives up the click.
std::string TfrmDadosGerRel::RequireChosenReport() const {
  std::string file = ChosenReportFile();
  if (file.empty() && !directoryFault_.IsEmpty()) MensErro(directoryFault_, true);
  if (file.empty()) Abort();
  // The list may be older than the directory, so a report deleted since then is caught here.
  if (!std::filesystem::is_regular_file(file)) {
    MensErro(
        Format(msgPadrao->Msg("Arq_Rel_Err"), {lblCodRel->Caption(), Session().reportDirectory}),
        true);
  }
  return file;
}

void TfrmDadosGerRel::sbtPrintClick(TObject*) {
  rpddPadrao->Print(RequireChosenReport());
}

void TfrmDadosGerRel::sbtPreviewClick(TObject*) {
  const std::string report = RequireChosenReport();
  if (exportTarget_) {
    // The page count travels back to ExportReport through the shared target.
    exportTarget_->pages = rpddPadrao->Export(report, exportTarget_->format, exportTarget_->path);
  } else {
    rpddPadrao->Preview(report);
  }
}

// Exports by clicking the preview button while exportTarget_ is set, and returns the page count
// that sbtPreviewClick leaves there. The click has to finish its work before it returns, since the
// target is read right after it.
int TfrmDadosGerRel::ExportReport(const std::string& path, TExportFormat format) {
  exportTarget_ = TExportTarget{path, format};
  struct TEnding {
    std::optional<TExportTarget>& target;
    // Clears the target on a normal return and on an exception alike; if it stayed set, the next
    // preview would write a file. The returned count is read before this runs.
    ~TEnding() { target.reset(); }
  } ending{exportTarget_};
  // The button's own handler, the screen's, which checks the filters before the base runs.
  sbtPreview->Click();
  // A negative count means that no export took place, for instance because the screen's own
  // handler stopped before reaching this class's preview.
  if (exportTarget_->pages < 0) {
    throw Exception(AnsiString::FromUtf8("A tela não gerou o relatório."));
  }
  return exportTarget_->pages;
}

void TfrmDadosGerRel::RefuseListedTitle(const AnsiString& title) const {
  // The directory is read afresh: another desktop may have saved a copy since the list was shown.
  const TReportListing listing =
      ListReports(Session().reportDirectory.ToUtf8(), lblCodRel->Caption());
  const QString wanted = ToQString(title);
  for (const TReportEntry& report : listing.reports) {
    // Upper and lower case count as the same title, so "Vendas" is refused when "VENDAS" is
    // listed. The listed title is trimmed here, while the caller trims the wanted one.
    if (ToQString(report.title.Trim()).compare(wanted, Qt::CaseInsensitive) == 0) {
      MensErro(Format(msgPadrao->Msg("TituloRepetido"), {title}), true);
    }
  }
}

void TfrmDadosGerRel::sbtSalvarComoClick(TObject*) {
  const std::string file = RequireChosenReport();
  AnsiString title = cbbReportNames->Text();
  if (!InputQuery(msgPadrao->Msg("NovoCaption"), msgPadrao->Msg("NovoPrompt"), title)) return;
  if (title.Trim().IsEmpty()) return;
  RefuseListedTitle(title.Trim());
  const int before = cbbReportNames->ItemIndex();
  // SaveAs gives the copy's file, which the fresh list then looks up to select it.
  ListReportsSelecting(rpddPadrao->SaveAs(file, title));
  // The copy is now the chosen report, as if the person had picked it.
  if (cbbReportNames->ItemIndex() != before && cbbReportNames->OnChange) {
    cbbReportNames->OnChange(cbbReportNames);
  }
}

void TfrmDadosGerRel::sbtReportEditClick(TObject*) {
  const std::string file = RequireChosenReport();
  // An accepted edit may have changed the title or made the file readable, so the list is read
  // again with the same file selected.
  if (rpddPadrao->Edit(file)) ListReportsSelecting(file);
}
