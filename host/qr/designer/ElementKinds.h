#pragma once
// The kinds of element the designer adds to a band: for each, the class it makes, the prefix of
// its new names, and its button of the palette with the button's caption. The palette, the edits
// and the scripted steps all read this one table.
#include <vector>

#include "rtl/AnsiString.h"

enum class TElementKind {
  ekLabel,
  ekField,
  ekTotal,
  ekPageNumber,
  ekPrintDate,
  ekTitle,
  ekFilter,
  ekChart
};

struct TElementKindInfo {
  TElementKind kind;
  const char* className;
  const char* prefix;
  const char* button;
  const char* caption;  // UTF-8
};

// In the palette's order.
const std::vector<TElementKindInfo>& ElementKinds();
const TElementKindInfo& InfoOfKind(TElementKind kind);
// The first kind of that class, as "TReportLabel"; null when no kind makes it.
const TElementKindInfo* FirstKindOfClass(const AnsiString& className);
