#pragma once
// The file that an export of a report's pages proposes: in the folder that exports of its kind
// went to last (else the person's documents folder), named after the report's title and the day,
// with the suffix of its format.
#include <QString>

#include "rtl/AnsiString.h"

// kind: "pdf", "xlsx", "csv" (the preview's exports), "printToFile" (the print dialog's file);
// suffix: "pdf", "xlsx", "csv".
QString ProposedExportFile(const char* kind, const AnsiString& title, const char* suffix);
