#pragma once
// The table of a search or pick list: whole rows selected, each column as wide as its texts and
// its caption (or as the person left it in the same list before), the last one filling the
// width, a click on a header sorting by that column (again: the other way round), and Tab leaving
// the list for the window's next control.
#include <QString>

class QDialogButtonBox;
class QLineEdit;
class QTableView;
class QWidget;
class TRowsModel;

// The view's object name is "rows". listName tells lists apart in the user's settings, where
// their column widths are kept.
QTableView* MakeListView(QWidget* parent, TRowsModel& model, const QString& listName);
// Keeps the column widths the person left in the view for the next time that list opens.
void RememberColumnWidths(const QTableView& view, const QString& listName);
// Folds the model's texts for its filter a few thousand rows at a time while the application is
// idle, so that the first letter typed finds them ready.
void PrepareFilterWhileIdle(QWidget* list, const TRowsModel& model);
// The list's OK and Cancelar, each with its Alt letter.
QDialogButtonBox* MakeListButtons(QWidget* dialog);
// Down in the field above the list goes into the list, on its current row (the first when none).
void LeadIntoList(QLineEdit* field, QTableView* view);
