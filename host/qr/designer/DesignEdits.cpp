/*
 * Carries out the designer's commands on a report definition: moving, sizing, adding, pasting and
 * removing elements and bands. Each command checks its names, gathers its changes in one
 * TSourceEdit and hands that to the model's Apply once, with a caption in Portuguese. A bad name
 * or size throws before Apply, so the command then changes nothing. Objects are read from two
 * sides: the parsed source gives the text positions to edit, the built definition gives the typed
 * components with their current values.
 */
#include "qr/designer/DesignEdits.h"

#include <algorithm>
#include <set>

#include "qr/ReportDefinition.h"
#include "qr/ReportElements.h"
#include "qr/designer/DesignerModel.h"
#include "rtl/Exceptions.h"

namespace {
// A class that no element kind claims still gets a usable prefix, obj.
const char* PrefixOfClass(const AnsiString& className) {
  const TElementKindInfo* kind = FirstKindOfClass(className);
  return kind ? kind->prefix : "obj";
}

const TDfmObject& Object(const TDesignerModel& model, const AnsiString& name) {
  const TDfmObject* object = model.Source().Find(name);
  if (!object) throw EReadError("The definition has no " + name);
  return *object;
}

const TDfmObject& Band(const TDesignerModel& model, const AnsiString& name) {
  const TDfmObject& band = Object(model, name);
  if (!SameText(band.className, "TReportBand")) throw EReadError(name + " is not a band");
  return band;
}

// The cast gives null both for a name not found and for a component of another type, such as a
// band, so one test covers both.
const TReportElement& Element(const TDesignerModel& model, const AnsiString& name) {
  const auto* element = dynamic_cast<const TReportElement*>(model.Definition().FindComponent(name));
  if (!element) throw EReadError(name + " is not an element of a band");
  return *element;
}

// Names new in the definition, and new among those given out by one edit.
class TNewNames {
 public:
  explicit TNewNames(const TReportDefinition& definition) : definition_(definition) {}
  // Counts from 1 each time, so a number freed by a removed object is used again. The set holds
  // names in upper case because names compare without regard to case. With bnd1 in the definition,
  // two calls for bnd give bnd2 and bnd3, although the definition does not know bnd2 yet.
  AnsiString Next(const AnsiString& prefix) {
    for (int n = 1;; ++n) {
      AnsiString name = prefix + IntToStr(n);
      if (!definition_.FindComponent(name) && given_.insert(name.UpperCase().bytes()).second) {
        return name;
      }
    }
  }

 private:
  const TReportDefinition& definition_;
  std::set<std::string> given_;
};

TDfmProperty Property(const char* name, TDfmValue value) {
  TDfmProperty p;
  p.name = name;
  p.value = std::move(value);
  return p;
}

// When no child has the name the result is the number of children, which an insertion takes as
// after the last one.
std::size_t ChildIndex(const TDfmObject& parent, const AnsiString& name) {
  for (std::size_t i = 0; i < parent.children.size(); ++i) {
    if (SameText(parent.children[i].name, name)) return i;
  }
  return parent.children.size();
}

// Compares with the element's present bounds and writes only what differs, so a move of 5 across
// and 0 down touches Left alone and leaves the other lines of the text as they are.
void AddBounds(TDefinitionSource const& source, TSourceEdit& edit, const TDfmObject& object,
               const TReportElement& element, const TBounds& b) {
  const std::pair<const char*, std::pair<int, int>> coordinates[] = {
      {"Left", {element.Left(), b.left}},
      {"Top", {element.Top(), b.top}},
      {"Width", {element.Width(), b.width}},
      {"Height", {element.Height(), b.height}}};
  for (const auto& [name, values] : coordinates) {
    if (values.first != values.second) {
      source.SetProperty(edit, object, name, IntegerValue(values.second));
    }
  }
}
}  // namespace

// Works out absolute places from the present ones and leaves the writing to SetBounds, so several
// elements move as one edit.
void MoveElements(TDesignerModel& model, const TNames& elements, int dx, int dy) {
  std::vector<std::pair<AnsiString, TBounds>> bounds;
  for (const AnsiString& name : elements) {
    const TReportElement& e = Element(model, name);
    bounds.push_back({name, {e.Left() + dx, e.Top() + dy, e.Width(), e.Height()}});
  }
  SetBounds(model, bounds, QString::fromUtf8("Mover"));
}

void SetBounds(TDesignerModel& model, const std::vector<std::pair<AnsiString, TBounds>>& bounds,
               const QString& caption) {
  TSourceEdit edit;
  for (const auto& [name, b] : bounds) {
    // Thrown before Apply, so one bad size in the list holds back the changes to all the others.
    if (b.width < 1 || b.height < 1) throw EReadError(name + ": the size is at least 1 point");
    AddBounds(model.Source(), edit, Object(model, name), Element(model, name), b);
  }
  model.Apply(edit, caption);
}

void SetProperty(TDesignerModel& model, const TNames& objects, const AnsiString& property,
                 const TDfmValue& value) {
  TSourceEdit edit;
  TNames changed = objects;
  // A group's footer follows its header to the new field.
  if (SameText(property, "GroupField")) {
    for (const AnsiString& name : objects) {
      // Objects that are not group headers, elements among them, are passed over here and just get
      // the property themselves.
      const auto* header = dynamic_cast<const TReportBand*>(model.Definition().FindComponent(name));
      if (!header || header->BandType() != TBandType::rbGroupHeader) continue;
      // The footer is looked up by the field the header still has, which works because the
      // definition keeps its old values until Apply. After that, the two would no longer match if
      // only the header had changed.
      const TReportBand* footer = model.Definition().GroupFooter(header->GroupField());
      if (footer) changed.push_back(footer->Name());
    }
  }
  for (const AnsiString& name : changed) {
    model.Source().SetProperty(edit, Object(model, name), property, value);
  }
  model.Apply(edit, QString::fromUtf8("Alterar ") + QString::fromStdString(property.bytes()));
}

// Changes the parent of elements by removing their text and inserting a rewritten copy in the
// target band. Only left and top of the bounds are used; width and height stay as the element has
// them.
void MoveToBand(TDesignerModel& model, const std::vector<std::pair<AnsiString, TBounds>>& bounds,
                const AnsiString& band) {
  const TDfmObject& target = Band(model, band);
  TSourceEdit edit;
  for (const auto& [name, b] : bounds) {
    // The element goes whole, as the writer writes it, with its new place.
    TDfmObject moved = Object(model, name);
    for (const auto& [property, value] : {std::pair{"Left", b.left}, std::pair{"Top", b.top}}) {
      auto& props = moved.properties;
      // Searches from the back to change the setting in force: were an earlier duplicate changed,
      // the later one would still override it.
      auto at = std::find_if(
          props.rbegin(), props.rend(),
          [property = property](const TDfmProperty& p) { return SameText(p.name, property); });
      if (at != props.rend()) {
        at->value = IntegerValue(value);
      } else {
        // An element that does not set the coordinate gets it added, since its default need not be
        // the new place.
        props.push_back(Property(property, IntegerValue(value)));
      }
    }
    model.Source().Remove(edit, Object(model, name));
    // The insertions share one place at the band's end, and the edit keeps them in the order made,
    // so the elements keep the order of the list.
    model.Source().Insert(edit, target, target.children.size(), moved);
  }
  model.Apply(edit, QString::fromUtf8("Mover para ") + QString::fromStdString(band.bytes()));
}

void RemoveObjects(TDesignerModel& model, const TNames& objects) {
  TSourceEdit edit;
  // The spans of one edit may not overlap, so the list must not name both a band and an element on
  // that band.
  for (const AnsiString& name : objects) model.Source().Remove(edit, Object(model, name));
  model.Apply(edit, QString::fromUtf8("Excluir"));
}

// Builds the new element as a tree node, from the kind's defaults and then the caller's
// properties, and returns the name it was given. It goes in as the band's last child.
AnsiString AddElement(TDesignerModel& model, TElementKind kind, const AnsiString& band, int left,
                      int top, const std::vector<TDfmProperty>& properties) {
  const TElementKindInfo& info = InfoOfKind(kind);
  const TDfmObject& parent = Band(model, band);
  TDfmObject object;
  object.name = TNewNames(model.Definition()).Next(info.prefix);
  object.className = info.className;
  object.properties = {Property("Left", IntegerValue(left)), Property("Top", IntegerValue(top)),
                       Property("Width", IntegerValue(100)), Property("Height", IntegerValue(12))};
  auto add = [&object](const char* name, TDfmValue value) {
    object.properties.push_back(Property(name, std::move(value)));
  };
  switch (kind) {
    case TElementKind::ekLabel:
      add("Caption", TextValue("Texto"));
      break;
    case TElementKind::ekField:
    // Fields and totals get nothing here; what they show comes from the caller's properties.
    case TElementKind::ekTotal:
      break;
    case TElementKind::ekPageNumber:
      add("Data", IdentifierValue("sdPageNumber"));
      add("Caption", TextValue(AnsiString::FromUtf8("Página ")));
      break;
    case TElementKind::ekPrintDate:
      add("Data", IdentifierValue("sdDate"));
      add("Caption", TextValue("Emitido em "));
      break;
    case TElementKind::ekTitle:
      add("Data", IdentifierValue("sdTitle"));
      break;
    case TElementKind::ekFilter:
      add("Caption", TextValue("Filtro: "));
      break;
    case TElementKind::ekChart:
      // Positions 2 and 3 are Width and Height in the list above, so that list's order matters
      // here.
      object.properties[2] = Property("Width", IntegerValue(300));
      object.properties[3] = Property("Height", IntegerValue(150));
      add("Kind", IdentifierValue("ckColumn"));
      add("Title", TextValue(AnsiString::FromUtf8("Gráfico")));
      break;
  }
  // The caller's properties come last, and the last setting of a name is the one in force, so they
  // override the defaults above.
  for (const TDfmProperty& p : properties) object.properties.push_back(p);
  TSourceEdit edit;
  model.Source().Insert(edit, parent, parent.children.size(), object);
  model.Apply(edit, QString::fromUtf8("Incluir ") + QString::fromStdString(object.name.bytes()));
  return object.name;
}

// Picks the total that a chart on the given band can draw: one in the footer of a group that
// closes inside that band. Throws, with a message for the person, when the band is of the wrong
// type or no such total exists.
AnsiString ChartTotalFor(const TReportDefinition& definition, const AnsiString& band) {
  const auto* placed = dynamic_cast<const TReportBand*>(definition.FindComponent(band));
  if (!placed || (placed->BandType() != TBandType::rbGroupFooter &&
                  placed->BandType() != TBandType::rbSummary)) {
    throw EReadError(AnsiString::FromUtf8(
        "Um gráfico fica num rodapé de grupo ou no resumo, onde os seus dados estão completos: "
        "selecione uma dessas faixas."));
  }
  // The groups nest in the order of their headers; a footer's rows hold the groups inside it.
  const std::vector<TReportBand*> headers = definition.GroupHeaders();
  // The first level that counts as inside. For the summary it stays 0, so all groups qualify. With
  // groups A, B and C and a chart in B's footer, the search stops at 1 and the step after it gives
  // 2, leaving only C. The innermost footer gives 3, past the last header, and so no candidates.
  std::size_t inner = 0;
  if (placed->BandType() == TBandType::rbGroupFooter) {
    while (inner < headers.size() && !SameText(headers[inner]->GroupField(), placed->GroupField()))
      ++inner;
    ++inner;
  }
  const TReportTotal* chosen = nullptr;
  for (std::size_t level = inner; level < headers.size(); ++level) {
    const TReportBand* footer = definition.GroupFooter(headers[level]->GroupField());
    // A group may have no footer; the empty list then lets the loop pass over it.
    for (const TReportElement* element :
         footer ? footer->Elements() : std::vector<TReportElement*>()) {
      const auto* total = dynamic_cast<const TReportTotal*>(element);
      if (!total) continue;
      // Goes from the outer groups inward and takes the first sum. Another kind of total is held
      // only until a sum turns up: a count followed by two sums gives the first of the sums.
      if (!chosen || (chosen->Kind() != TTotalKind::tkSum && total->Kind() == TTotalKind::tkSum))
        chosen = total;
    }
  }
  if (!chosen) {
    throw EReadError(AnsiString::FromUtf8(
        "Nenhum grupo fecha dentro desta faixa com um total no seu rodapé: inclua um total no "
        "rodapé de um grupo para o gráfico."));
  }
  return chosen->Name();
}

// Chooses the element by the band. In a group footer or the summary a field becomes a total, a sum
// for numbers and a count for anything else; on other bands it shows the value itself. An unknown
// band passes as one of the others here and is refused by AddElement.
AnsiString AddFieldElement(TDesignerModel& model, const AnsiString& field, bool number,
                           const AnsiString& band, int left, int top) {
  const auto* placed = dynamic_cast<const TReportBand*>(model.Definition().FindComponent(band));
  const bool total = placed && (placed->BandType() == TBandType::rbGroupFooter ||
                                placed->BandType() == TBandType::rbSummary);
  std::vector<TDfmProperty> properties{Property("FieldName", TextValue(field))};
  if (number)
    properties.insert(properties.begin(), Property("Alignment", IdentifierValue("taRightJustify")));
  if (total) {
    properties.push_back(Property("Kind", IdentifierValue(number ? "tkSum" : "tkCount")));
    return AddElement(model, TElementKind::ekTotal, band, left, top, properties);
  }
  return AddElement(model, TElementKind::ekField, band, left, top, properties);
}

std::vector<TDfmObject> CopyElements(const TDesignerModel& model, const TNames& elements) {
  std::vector<TDfmObject> copies;
  for (const AnsiString& name : elements) {
    // Called only for its check: it throws for a band or an unknown name, so that only elements
    // are copied.
    Element(model, name);
    // Copied by value, so the copies do not depend on the definition they came from and can be
    // pasted after it has changed.
    copies.push_back(Object(model, name));
  }
  return copies;
}

TNames PasteElements(TDesignerModel& model, const std::vector<TDfmObject>& copies,
                     const AnsiString& band) {
  const TDfmObject& parent = Band(model, band);
  TNewNames names(model.Definition());
  TSourceEdit edit;
  TNames pasted;
  // Taken by value because the name is replaced; the caller's copies stay as they were and can be
  // pasted again.
  for (TDfmObject copy : copies) {
    // One name giver serves the whole paste, since names handed out earlier in this loop are not
    // in the definition yet.
    copy.name = names.Next(PrefixOfClass(copy.className));
    pasted.push_back(copy.name);
    model.Source().Insert(edit, parent, parent.children.size(), copy);
  }
  model.Apply(edit, QString::fromUtf8("Colar"));
  return pasted;
}

AnsiString AddBand(TDesignerModel& model, TBandType type, const AnsiString& groupField) {
  const TDfmObject& root = model.Source().Root();
  TDfmObject band;
  band.name = TNewNames(model.Definition()).Next("bnd");
  band.className = "TReportBand";
  band.properties = {Property("BandType", IdentifierValue(BandTypeName(type))),
                     Property("Height", IntegerValue(20))};
  // Only group bands carry a field; for other types groupField is ignored.
  if (type == TBandType::rbGroupHeader || type == TBandType::rbGroupFooter) {
    band.properties.push_back(Property("GroupField", TextValue(groupField)));
  }
  TSourceEdit edit;
  // The band goes after the root's last child.
  model.Source().Insert(edit, root, root.children.size(), band);
  model.Apply(edit, QString::fromUtf8("Incluir faixa"));
  return band.name;
}

// Changes how the groups nest by moving the header's lines, its elements included, past the
// neighbouring header.
void MoveGroup(TDesignerModel& model, const AnsiString& header, bool up) {
  const std::vector<TReportBand*> headers = model.Definition().GroupHeaders();
  auto at = std::find_if(headers.begin(), headers.end(),
                         [&header](const TReportBand* b) { return SameText(b->Name(), header); });
  if (at == headers.end()) throw EReadError(header + " is not a group header");
  // The outermost group cannot go up nor the innermost down; returning here makes no edit at all.
  if (up ? at == headers.begin() : at + 1 == headers.end()) return;
  const TDfmObject& root = model.Source().Root();
  const AnsiString other = (up ? *(at - 1) : *(at + 1))->Name();
  // Other bands may stand between two headers, so the neighbour's place is looked up among the
  // root's children. With headers at 2 and 5, moving the second up inserts at 2, and moving the
  // first down inserts at 6, just after the neighbour. Both count the children before the header
  // is taken out, as Move expects.
  const std::size_t index = ChildIndex(root, other) + (up ? 0 : 1);
  TSourceEdit edit;
  model.Source().Move(edit, Object(model, header), root, index);
  model.Apply(edit, QString::fromUtf8(up ? "Subir grupo" : "Descer grupo"));
}
