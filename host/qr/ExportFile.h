#pragma once
// The file that an export of a report's pages proposes: in the folder that exports of its kind
// went to last (else the person's documents folder), named after the report's title and the day.
#include <QString>

#include "rtl/AnsiString.h"

// kind: "pdf" (the preview's export), "printToFile" (the print dialog's PDF file).
QString ProposedExportFile(const char* kind, const AnsiString& title);
