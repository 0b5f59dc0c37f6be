#pragma once
// The pick list: the rows of a data source's open dataset for choosing several.
#include <vector>

#include "rtl/AnsiString.h"

class TDataSource;

// Lists the rows for choosing several and, when the person confirms, writes the chosen rows' keys
// (the values of keyField) into selection, in the dataset's order, separated by commas ("01,12");
// nothing chosen writes the empty text, and a cancelled list leaves selection as it was. Rows
// whose keys selection already holds start chosen. A title "A|B" names the list A and shows B
// when the list is empty. The flag is accepted as callers pass it and changes nothing. The
// window's object name is "vclPickList". A confirmed choice is recorded with the names the list
// showed for it (PickSummary.h).
void PesquisaLista(TDataSource* source, const AnsiString& keyField, const AnsiString& title,
                   bool flag, AnsiString& selection);

// The keys a selection text holds, split at its commas.
std::vector<AnsiString> SelectionKeys(const AnsiString& selection);
