/*
 * Holds, by class name, which properties the grid offers, in what order, and with which caption
 * and editor, along with the Portuguese captions of classes and field types. PropertiesOf joins
 * the lists of a class and its ancestors, so what a family of classes shares can stand once under
 * the ancestor. The tables are built at first use and only read after that. Their captions are
 * UTF-8 and must be converted as such for display.
 */
#include "qr/designer/PropertyKinds.h"

#include <map>
#include <string>

#include "vcl/TypeInfo.h"

namespace {
using E = TEditorKind;

// The keys are exact class names, and each property name must be one that FindProperty knows: for
// any other, the row shows an empty value and Apply finds no object to change. A choice pairs the
// name the definition stores with its caption, as poLandscape with Paisagem; the other editors
// take no choices. The order within a list is the order of the rows.
const std::map<std::string, std::vector<TPropertyKind>>& Table() {
  static const std::map<std::string, std::vector<TPropertyKind>> table = {
      {"TReportDefinition",
       {{"Title", "Título", E::ekText, {}},
        {"ReportCode", "Código", E::ekText, {}},
        {"Orientation",
         "Orientação",
         E::ekChoice,
         {{"poPortrait", "Retrato"}, {"poLandscape", "Paisagem"}}},
        {"Margin", "Margem", E::ekNumber, {}}}},
      {"TReportBand",
       {{"BandType",
         "Tipo",
         E::ekChoice,
         {{"rbTitle", "Título"},
          {"rbColumnHeader", "Cabeçalho das colunas"},
          {"rbGroupHeader", "Cabeçalho de grupo"},
          {"rbDetail", "Detalhe"},
          {"rbGroupFooter", "Rodapé de grupo"},
          {"rbSummary", "Resumo"},
          {"rbPageFooter", "Rodapé da página"}}},
        {"Height", "Altura", E::ekNumber, {}},
        {"GroupField", "Campo do grupo", E::ekField, {}},
        {"FrameTop", "Linha em cima", E::ekYesNo, {}},
        {"FrameBottom", "Linha embaixo", E::ekYesNo, {}},
        {"RepeatOnNewPage", "Repete em nova página", E::ekYesNo, {}}}},
      {"TReportElement",
       {{"Left", "Esquerda", E::ekNumber, {}},
        {"Top", "Topo", E::ekNumber, {}},
        {"Width", "Largura", E::ekNumber, {}},
        {"Height", "Altura", E::ekNumber, {}},
        {"Alignment",
         "Alinhamento",
         E::ekChoice,
         {{"taLeftJustify", "À esquerda"},
          {"taRightJustify", "À direita"},
          {"taCenter", "Centralizado"}}},
        {"Font.Name", "Fonte", E::ekFontName, {}},
        {"Font.Size", "Tamanho da fonte", E::ekNumber, {}},
        {"Font.Style", "Estilo da fonte", E::ekFontStyle, {}},
        {"ContinuedOnly", "Só na continuação", E::ekYesNo, {}}}},
      {"TReportLabel",
       {{"Caption", "Texto", E::ekText, {}},
        {"CountOf", "Contagem que o texto segue", E::ekText, {}},
        {"SingularCaption", "Texto quando a contagem é 1", E::ekText, {}}}},
      {"TReportField",
       {{"FieldName", "Campo", E::ekField, {}}, {"Decimals", "Decimais", E::ekNumber, {}}}},
      {"TReportTotal",
       {{"FieldName", "Campo", E::ekField, {}},
        {"Kind", "Total", E::ekChoice, {{"tkSum", "Soma"}, {"tkCount", "Contagem"}}},
        {"Decimals", "Decimais", E::ekNumber, {}}}},
      {"TReportParameter",
       {{"ParamName", "Parâmetro", E::ekParam, {}},
        {"Caption", "Texto antes", E::ekText, {}},
        {"AllParam", "Parâmetro de \"todos\"", E::ekParam, {}},
        {"AllCaption", "Texto de \"todos\"", E::ekText, {}}}},
      {"TReportSystemData",
       {{"Data",
         "Dado",
         E::ekChoice,
         {{"sdPageNumber", "Número da página"},
          {"sdDate", "Data"},
          {"sdDateTime", "Data e hora"},
          {"sdTitle", "Título do relatório"}}},
        {"Caption", "Texto antes", E::ekText, {}},
        {"ShowPageCount", "Com o total de páginas", E::ekYesNo, {}}}},
      {"TReportChart",
       {{"Kind",
         "Tipo de gráfico",
         E::ekChoice,
         {{"ckBar", "Barras"}, {"ckColumn", "Colunas"}, {"ckLine", "Linha"}, {"ckPie", "Pizza"}}},
        {"Title", "Título do gráfico", E::ekText, {}},
        {"GroupTotal", "Total do grupo", E::ekText, {}},
        {"Categories",
         "Categorias",
         E::ekChoice,
         {{"ccKey", "Chave do grupo"}, {"ccCaption", "Campos do cabeçalho"}}},
        {"CategoryField", "Campo das categorias", E::ekField, {}},
        {"ValueField", "Campo dos valores", E::ekField, {}},
        {"ShowLegend", "Legenda", E::ekYesNo, {}},
        {"ShowValues", "Valores", E::ekYesNo, {}},
        {"Decimals", "Decimais", E::ekNumber, {}},
        {"Colors", "Cores", E::ekText, {}}}},
  };
  return table;
}

const std::map<std::string, const char*>& KindCaptions() {
  static const std::map<std::string, const char*> captions = {
      {"TReportDefinition", "Relatório"},
      {"TReportBand", "Faixa"},
      {"TReportLabel", "Texto"},
      {"TReportField", "Campo"},
      {"TReportTotal", "Total"},
      {"TReportParameter", "Filtro (parâmetro)"},
      {"TReportSystemData", "Dado do relatório"},
  };
  return captions;
}
}  // namespace

// Only the class itself is looked up, not its ancestors as in PropertiesOf. TReportBand gives
// Faixa, and a class without an entry is shown by its own name.
AnsiString KindCaption(const TMetaClass& meta) {
  const auto at = KindCaptions().find(meta.ClassName());
  return at == KindCaptions().end() ? meta.ClassName() : AnsiString::FromUtf8(at->second);
}

// The switch has no default, so a compiler can point out a field type that has no case; such a
// type gets "?", as ftUnknown does.
const char* TypeCaption(TFieldType type) {
  switch (type) {
    case TFieldType::ftString:
      return "texto";
    case TFieldType::ftInteger:
    case TFieldType::ftFloat:
      return "número";
    case TFieldType::ftBoolean:
      return "sim/não";
    case TFieldType::ftDate:
      return "data";
    case TFieldType::ftDateTime:
      return "data e hora";
    case TFieldType::ftUnknown:
      break;
  }
  return "?";
}

// A property listed for both a class and its ancestor would give two rows, and the grid's Set
// would reach only the first.
std::vector<TPropertyKind> PropertiesOf(const TMetaClass& meta) {
  std::vector<TPropertyKind> out;
  // Goes from the class up to its topmost ancestor. A class without an entry adds nothing, and the
  // walk continues past it.
  for (const TMetaClass* m = &meta; m; m = m->Parent()) {
    const auto at = Table().find(m->ClassName());
    // Inserting at the front puts an ancestor's rows above its descendants'. For a TReportLabel
    // that descends from TReportElement, the label's three rows go in first and the element's nine
    // then go before them, so Left is at 0 and Caption at 9.
    if (at != Table().end()) out.insert(out.begin(), at->second.begin(), at->second.end());
  }
  return out;
}
