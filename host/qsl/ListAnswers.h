#pragma once
// Answers an open search list or pick list as a person does, with real clicks and keys: scripted
// sessions and the replay of saved filters both answer the lists with it.
#include <string>
#include <vector>

class QTableView;
class QWidget;
class TRowsModel;

// A dialog that the program answers itself carries this property, true, from the moment it shows;
// whoever else watches dialogs leaves it alone.
extern const char* const kAnsweredByProgram;

struct TListWidgets {
  QTableView* view;
  TRowsModel* model;  // null when the window is no search or pick list
};
TListWidgets ListWidgetsOf(QWidget* dialog);

// The row among all rows whose key is key (UTF-8, trailing blanks removed); -1 when none.
int RowOfKey(const TRowsModel& model, const std::string& key);
// Every key the list offers, in its order.
std::vector<std::string> OfferedKeys(const TRowsModel& model);

// Chooses the row in the search list with Return (a double click where the toolkit does not
// take Return as a choice).
void ChooseSearchRow(const TListWidgets& list, int row);

// In the pick list, "Marcar todos" (all) or "Desmarcar todos" first, then Space on each row of
// keys that is not checked yet. Returns the keys the list does not offer; their rows stay as
// they were.
std::vector<std::string> CheckPickRows(QWidget* dialog, const std::vector<std::string>& keys,
                                       bool all);
// Clicks the OK or the Cancelar button of the window's button box.
void ClickOk(QWidget* dialog);
void ClickCancel(QWidget* dialog);
