#pragma once
// libxlsxwriter, which writes the spreadsheets, loaded on the first export to XLSX
// (rtl/LibraryOnUse.h).
#include "rtl/LibraryOnUse.h"

TLibraryOnUse& XlsxWriterLibrary();
