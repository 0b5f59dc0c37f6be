#pragma once
// The search list: the rows of a dataset for one choice.
#include "rtl/AnsiString.h"

class TDataSet;

// Shows the dataset's rows; true when a person chose one, which is then the dataset's current
// row. The window's object name is "vclSearchList".
bool ChooseOneRow(TDataSet& dataset, const AnsiString& title);
