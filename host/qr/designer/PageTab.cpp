/*
 * Builds the designer's page tab and turns its buttons and keys into edits of the model. The
 * palette and the field list stand on the left, the page in the middle, the property grid and the
 * band actions on the right, with a bar of view and alignment buttons above. The page holds the
 * selection: it tells the grid what to show and gives the edits their elements and target band.
 * The edits go to functions that take the model, and new or pasted objects are then selected on
 * the page.
 */
#include "qr/designer/PageTab.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include "db/Params.h"
#include "qr/ReportDefinition.h"
#include "qr/WindowKeys.h"
#include "qr/designer/DefinitionSource.h"
#include "qr/designer/DesignView.h"
#include "qr/designer/DesignerModel.h"
#include "qr/designer/ElementKinds.h"
#include "qr/designer/FieldList.h"
#include "qr/designer/FieldSpelling.h"
#include "qr/designer/PropertyGrid.h"
#include "qsl/ADOIBQuery.h"
#include "rtl/Exceptions.h"
#include "vcl/Dispatch.h"
#include "vcl/WrapLayout.h"

namespace {
struct TAlignment {
  const char* name;
  const char* caption;
};
// In the order Align takes them.
constexpr TAlignment kAlignments[] = {
    {"btnAlignLeft", "Alinhar à esquerda"}, {"btnAlignRight", "Alinhar à direita"},
    {"btnAlignTop", "Alinhar no topo"},     {"btnAlignBottom", "Alinhar embaixo"},
    {"btnSameWidth", "Mesma largura"},      {"btnSameHeight", "Mesma altura"}};

struct TNewBand {
  TBandType type;
  const char* caption;
};
// The combo box is filled in this order and AddBandOfKind uses its row as an index here, so the
// two must stay in step.
constexpr TNewBand kNewBands[] = {{TBandType::rbTitle, "Título"},
                                  {TBandType::rbColumnHeader, "Cabeçalho das colunas"},
                                  {TBandType::rbGroupHeader, "Cabeçalho de grupo"},
                                  {TBandType::rbGroupFooter, "Rodapé de grupo"},
                                  {TBandType::rbSummary, "Resumo"},
                                  {TBandType::rbPageFooter, "Rodapé da página"}};

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(name);
  // In a dialog an auto-default button would be pressed by the Enter key; these must wait for a
  // click.
  button->setAutoDefault(false);
  return button;
}

// A side panel scrolls where the window is too low or too narrow for it.
QScrollArea* Scrolled(QWidget* panel) {
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(panel);
  return scroll;
}

}  // namespace

// The order of building matters: MakeViewBar sets the zoom of view_, so the page has to exist
// before it, although the bar is laid out above the panels.
TPageTab::TPageTab(TDesignerModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  auto* layout = new QVBoxLayout(this);
  auto* split = new QSplitter(Qt::Horizontal, this);
  split->addWidget(Scrolled(MakePalette()));
  auto* middle = new QWidget(split);
  auto* middleLayout = new QVBoxLayout(middle);
  middleLayout->setContentsMargins(0, 0, 0, 0);
  view_ = new TDesignView(model, nullptr);
  auto* scroll = new QScrollArea(middle);
  scroll->setObjectName("scrPage");
  scroll->setWidget(view_);
  middleLayout->addWidget(scroll);
  split->addWidget(middle);
  auto* right = new QWidget;
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  grid_ = new TPropertyGrid(model, right);
  rightLayout->addWidget(grid_, 1);
  rightLayout->addWidget(MakeBandActions());
  split->addWidget(Scrolled(right));
  // Only the middle panel, index 1, is given a stretch factor, so the page takes up the width when
  // the window grows.
  split->setStretchFactor(1, 1);
  split->setSizes({200, 560, 400});
  // Above the three panels, where its buttons have the window's whole width to wrap in.
  layout->addWidget(MakeViewBar());
  layout->addWidget(split, 1);
  // The grid follows the page's selection through this callback; Add, Paste and AddBandOfKind need
  // only select on the page.
  view_->OnSelectionChanged = [this] { grid_->Show(view_->Selection()); };
  const std::pair<TDesignerAction, void (TPageTab::*)()> clipboard[] = {
      {TDesignerAction::daCopy, &TPageTab::Copy}, {TDesignerAction::daPaste, &TPageTab::Paste}};
  for (const auto& [does, method] : clipboard) {
    auto* action = new QAction(view_);
    action->setShortcut(
        QKeySequence(QString::fromLatin1(FirstKeysOf(does)), QKeySequence::PortableText));
    // These keys work only while the page itself has the focus, so Ctrl+C and Ctrl+V in a text
    // editor of the property grid keep their usual meaning there.
    action->setShortcutContext(Qt::WidgetShortcut);
    connect(action, &QAction::triggered, this,
            [this, m = method] { Dispatch([this, m] { (this->*m)(); }); });
    view_->addAction(action);
  }
}

QWidget* TPageTab::MakePalette() {
  auto* left = new QWidget(this);
  auto* layout = new QVBoxLayout(left);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* palette = new QGroupBox(QString::fromUtf8("Incluir na faixa"), left);
  auto* paletteLayout = new QVBoxLayout(palette);
  // The buttons come from the table of kinds, so a kind added there gets its button here; what it
  // needs set at the start belongs in Add.
  for (const TElementKindInfo& entry : ElementKinds()) {
    QPushButton* button = Button(palette, entry.button, entry.caption);
    connect(button, &QPushButton::clicked, this,
            [this, kind = entry.kind] { Dispatch([this, kind] { Add(kind); }); });
    paletteLayout->addWidget(button);
  }
  // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): paletteLayout belongs to palette
  layout->addWidget(palette);
  auto* fields = new QGroupBox(QString::fromUtf8("Campos da consulta"), left);
  auto* fieldsLayout = new QVBoxLayout(fields);
  fields_ = new TFieldList(fields);
  fields_->setToolTip(QString::fromUtf8(
      "Arraste um campo para uma faixa: um campo; num rodapé de grupo ou no resumo, um total"));
  fieldsLayout->addWidget(fields_);
  layout->addWidget(fields, 1);
  return left;
}

QWidget* TPageTab::MakeViewBar() {
  auto* bar = new QWidget(this);
  auto* layout = new TWrapLayout(bar);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* zoom = new QComboBox(bar);
  zoom->setObjectName("cbbZoom");
  for (int percent : {50, 75, 100, 125, 150, 200})
    zoom->addItem(QString("%1%").arg(percent), percent);
  // Row 2 is 100%. Setting it from code does not send activated, so the page, which starts at
  // 125%, is set to the same zoom by the call to SetZoom below.
  zoom->setCurrentIndex(2);
  connect(zoom, &QComboBox::activated, this,
          [this, zoom] { view_->SetZoom(zoom->currentData().toInt() / 100.0); });
  view_->SetZoom(1);
  auto* units = new QComboBox(bar);
  units->setObjectName("cbbUnits");
  units->addItems({QString::fromUtf8("milímetros"), QString::fromUtf8("pontos")});
  connect(units, &QComboBox::activated, this,
          [this](int index) { view_->SetMillimetres(index == 0); });
  auto* grid = new QCheckBox(QString::fromUtf8("Grade e guias"), bar);
  grid->setObjectName("chkGrid");
  // Matches the page's own start, where snapping is on; the box and the page agree before the
  // first click.
  grid->setChecked(true);
  connect(grid, &QCheckBox::toggled, this, [this](bool on) { view_->SetGrid(on); });
  layout->addWidget(new QLabel("Zoom", bar));
  layout->addWidget(zoom);
  layout->addWidget(units);
  layout->addWidget(grid);
  for (std::size_t i = 0; i < std::size(kAlignments); ++i) {
    QPushButton* button = Button(bar, kAlignments[i].name, kAlignments[i].caption);
    // The button's place in kAlignments is the number that Align switches on.
    connect(button, &QPushButton::clicked, this,
            [this, i] { Dispatch([this, i] { Align(static_cast<int>(i)); }); });
    layout->addWidget(button);
  }
  QPushButton* copy = Button(bar, "btnCopy", "Copiar");
  QPushButton* paste = Button(bar, "btnPaste", "Colar");
  QPushButton* remove = Button(bar, "btnDelete", "Excluir");
  connect(copy, &QPushButton::clicked, this, [this] { Dispatch([this] { Copy(); }); });
  connect(paste, &QPushButton::clicked, this, [this] { Dispatch([this] { Paste(); }); });
  connect(remove, &QPushButton::clicked, this, [this] {
    Dispatch([this] {
      // The whole selection goes, not just SelectedElements, so a selected band can be removed as
      // well; with nothing selected the click does nothing.
      if (!view_->Selection().empty()) RemoveObjects(model_, view_->Selection());
    });
  });
  layout->addWidget(copy);
  layout->addWidget(paste);
  layout->addWidget(remove);
  return bar;
}

QWidget* TPageTab::MakeBandActions() {
  auto* box = new QGroupBox(QString::fromUtf8("Faixas"), this);
  auto* layout = new QVBoxLayout(box);
  newBand_ = new QComboBox(box);
  newBand_->setObjectName("cbbNewBand");
  for (const TNewBand& band : kNewBands) newBand_->addItem(QString::fromUtf8(band.caption));
  QPushButton* add = Button(box, "btnAddBand", "Incluir faixa");
  QPushButton* up = Button(box, "btnGroupUp", "Grupo para fora");
  QPushButton* down = Button(box, "btnGroupDown", "Grupo para dentro");
  auto* line = new QHBoxLayout;
  line->addWidget(newBand_);
  line->addWidget(add);
  layout->addLayout(line);
  auto* groups = new QHBoxLayout;
  groups->addWidget(up);
  groups->addWidget(down);
  layout->addLayout(groups);
  connect(add, &QPushButton::clicked, this, [this] { Dispatch([this] { AddBandOfKind(); }); });
  // The two buttons differ only in the direction: up passes true and moves the group outward, down
  // passes false.
  for (auto [button, outward] : {std::pair{up, true}, std::pair{down, false}}) {
    connect(button, &QPushButton::clicked, this, [this, outward = outward] {
      Dispatch([this, outward] { MoveGroup(model_, view_->CurrentBand(), outward); });
    });
  }
  return box;
}

void TPageTab::Refresh() {
  view_->Refresh();
  grid_->Refresh();
}

void TPageTab::SetTried(const TReportPages& pages) {
  view_->SetTriedCharts(TriedCharts(pages));
}

void TPageTab::SetColumns(const std::vector<TQueryColumn>& given) {
  // The list and the grid are given the same spelled names, so a field dragged from the one and a
  // name offered by the other are written alike.
  const std::vector<TQueryColumn> columns = SpelledAsDefinition(given, model_.Definition());
  fields_->SetColumns(columns);
  std::vector<AnsiString> names;
  names.reserve(columns.size());
  for (const TQueryColumn& column : columns) names.push_back(column.name);
  grid_->SetFieldNames(names);
}

AnsiString TPageTab::ChosenField() const {
  const auto& columns = fields_->Columns();
  if (columns.empty()) return {};
  // The row is -1 when none is current; the first column then stands in. An empty name therefore
  // means that there are no columns, or that the column has no name.
  const int row = std::max(0, fields_->currentRow());
  return columns.at(static_cast<std::size_t>(row)).name;
}

// The selection can also be a band, which the cast leaves out, as it does a name the definition no
// longer has. The order is kept, because Align takes the first element as its reference.
TNames TPageTab::SelectedElements() const {
  TNames elements;
  for (const AnsiString& name : view_->Selection()) {
    if (dynamic_cast<const TReportElement*>(model_.Definition().FindComponent(name))) {
      elements.push_back(name);
    }
  }
  return elements;
}

// Collects the properties that a new element of this kind starts with, adds it to the current band
// and selects it. The name to select is the one AddElement gives back.
void TPageTab::Add(TElementKind kind) {
  std::vector<TDfmProperty> properties;
  auto add = [&properties](const char* name, TDfmValue value) {
    TDfmProperty p;
    p.name = name;
    p.value = std::move(value);
    properties.push_back(std::move(p));
  };
  // Without a column to choose, the field is added with no FieldName rather than an empty one.
  if (kind == TElementKind::ekField && !ChosenField().IsEmpty()) {
    add("FieldName", TextValue(ChosenField()));
  }
  // A count of the rows needs no field, so a new total prints from the start.
  if (kind == TElementKind::ekTotal) add("Kind", IdentifierValue("tkCount"));
  TParams& params = *model_.Definition().Query()->GetIBParams();
  if (kind == TElementKind::ekFilter && params.Count() > 0) {
    add("ParamName", TextValue(params.Items(0)->Name()));
  }
  if (kind == TElementKind::ekChart) {
    // The total is looked up for the band that the chart is about to be added to.
    add("GroupTotal", TextValue(ChartTotalFor(model_.Definition(), view_->CurrentBand())));
  }
  const AnsiString name = AddElement(model_, kind, view_->CurrentBand(), 0, 0, properties);
  view_->Select({name});
}

void TPageTab::Copy() {
  const TNames elements = SelectedElements();
  // Copying with no element selected keeps what was copied before.
  if (!elements.empty()) clipboard_ = CopyElements(model_, elements);
}

void TPageTab::Paste() {
  if (clipboard_.empty()) return;
  // The target is the band of the present selection, read before the pasted elements become the
  // selection. The copied elements are kept, so they can be pasted again.
  view_->Select(PasteElements(model_, clipboard_, view_->CurrentBand()));
}

// Fits the other selected elements to the first one. The new boxes are collected first and handed
// to SetBounds in one call, captioned like the button that was pressed.
void TPageTab::Align(int how) {
  const TNames elements = SelectedElements();
  if (elements.size() < 2) {
    throw EReadError(
        AnsiString::FromUtf8("Selecione dois elementos ou mais: o primeiro é a "
                             "referência dos outros."));
  }
  auto element = [this](const AnsiString& name) {
    return dynamic_cast<const TReportElement*>(model_.Definition().FindComponent(name));
  };
  // Safe to dereference without a check, as SelectedElements has just found each name to be an
  // element.
  const TReportElement& first = *element(elements.front());
  std::vector<std::pair<AnsiString, TBounds>> bounds;
  // Starts at 1: the reference itself stays where it is.
  for (std::size_t i = 1; i < elements.size(); ++i) {
    const TReportElement& e = *element(elements[i]);
    TBounds b{e.Left(), e.Top(), e.Width(), e.Height()};
    switch (how) {
      case 0:
        b.left = first.Left();
        break;
      case 1:
        // Lines up right edges by moving, not resizing: a reference at left 100 with width 80 ends
        // at 180, so an element 30 wide gets left 150.
        b.left = first.Left() + first.Width() - e.Width();
        break;
      case 2:
        b.top = first.Top();
        break;
      case 3:
        // The same for bottom edges: a reference at top 10 with height 20 ends at 30, so an
        // element 12 high gets top 18.
        b.top = first.Top() + first.Height() - e.Height();
        break;
      case 4:
        // The two size cases leave left and top alone, so the element grows or shrinks at its
        // right or bottom edge.
        b.width = first.Width();
        break;
      default:
        b.height = first.Height();
        break;
    }
    bounds.push_back({elements[i], b});
  }
  SetBounds(model_, bounds, QString::fromUtf8(kAlignments[how].caption));
}

// Finds the group field that the chosen type of band needs, adds the band and selects it. Only
// group headers and footers need one; for the other types it stays empty.
void TPageTab::AddBandOfKind() {
  const TBandType type = kNewBands[std::max(0, newBand_->currentIndex())].type;
  AnsiString field;
  if (type == TBandType::rbGroupHeader) {
    field = ChosenField();
    if (field.IsEmpty()) {
      throw EReadError(AnsiString::FromUtf8(
          "Escolha na lista de campos o campo do grupo (teste a consulta para listá-los)."));
    }
  }
  if (type == TBandType::rbGroupFooter) {
    // The footer of the selected group, else of the first group that has none.
    const auto* selected =
        dynamic_cast<const TReportBand*>(model_.Definition().FindComponent(view_->CurrentBand()));
    // CurrentBand also names the band around a selected element, so selecting something inside a
    // group's header is enough to choose that group.
    if (selected && selected->BandType() == TBandType::rbGroupHeader)
      field = selected->GroupField();
    for (const TReportBand* header : model_.Definition().GroupHeaders()) {
      // The loop runs on after a match, but a field once set blocks later headers. With groups A
      // and B, where only A has a footer and no header is selected, B is taken.
      if (field.IsEmpty() && !model_.Definition().GroupFooter(header->GroupField())) {
        field = header->GroupField();
      }
    }
    // Still empty here means that no group header is selected and no group lacks a footer.
    if (field.IsEmpty()) {
      throw EReadError(AnsiString::FromUtf8("Selecione o cabeçalho do grupo que o rodapé fecha."));
    }
  }
  view_->Select({AddBand(model_, type, field)});
}
