#pragma once
// The designer's edits of a definition, each one step of the model that undo takes back. Elements
// and bands are named as the definition names them. Each throws EReadError, and changes nothing,
// when the definition would not read after it.
#include <QString>
#include <vector>

#include "qr/ReportBands.h"
#include "qr/designer/ElementKinds.h"
#include "rtl/AnsiString.h"
#include "vcl/DfmTree.h"

class TDesignerModel;
class TReportDefinition;

using TNames = std::vector<AnsiString>;

// The place and size of an element, in points within its band.
struct TBounds {
  int left = 0, top = 0, width = 0, height = 0;
};

void MoveElements(TDesignerModel& model, const TNames& elements, int dx, int dy);
// Writes only the coordinates that change.
void SetBounds(TDesignerModel& model, const std::vector<std::pair<AnsiString, TBounds>>& bounds,
               const QString& caption);
// Sets a property, written as the definition writes it, on each of the objects.
void SetProperty(TDesignerModel& model, const TNames& objects, const AnsiString& property,
                 const TDfmValue& value);
// Moves elements into another band, each to its place there, at the end of the band.
void MoveToBand(TDesignerModel& model, const std::vector<std::pair<AnsiString, TBounds>>& bounds,
                const AnsiString& band);
void RemoveObjects(TDesignerModel& model, const TNames& objects);

// Adds an element to the band at that place with the properties given besides its place; returns
// its name, new in the definition.
AnsiString AddElement(TDesignerModel& model, TElementKind kind, const AnsiString& band, int left,
                      int top, const std::vector<TDfmProperty>& properties);
// The total a new chart in that band charts: the first sum of a group that closes within the
// band's rows, else the first total of one. Throws EReadError saying why a chart cannot stand
// there.
AnsiString ChartTotalFor(const TReportDefinition& definition, const AnsiString& band);
// A field of the query dropped on a band: a total of it on a group footer or the summary, else a
// field element. Returns the element's name.
AnsiString AddFieldElement(TDesignerModel& model, const AnsiString& field, bool number,
                           const AnsiString& band, int left, int top);

// Copies of elements, as the clipboard of the designer holds them.
std::vector<TDfmObject> CopyElements(const TDesignerModel& model, const TNames& elements);
// Puts copies into the band, each under a name new in the definition; returns their names.
TNames PasteElements(TDesignerModel& model, const std::vector<TDfmObject>& copies,
                     const AnsiString& band);

// Adds a band of that kind (a group's with its field); returns its name.
AnsiString AddBand(TDesignerModel& model, TBandType type, const AnsiString& groupField);
// A group header changes places with the one before it (up) or after it: the groups nest in the
// order of their headers.
void MoveGroup(TDesignerModel& model, const AnsiString& header, bool up);
