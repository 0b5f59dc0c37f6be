#pragma once
// backoffice --export FILE --filters NAME: a report run that nobody watches. The report screen
// opens, the saved filters load onto it as Carregar filtros... loads them, and its report is
// written to FILE as Visualizar's export writes it. No window waits for an answer: every message
// the screen shows is closed and kept, and the one that says why the run failed is the run's error.
#include <ostream>

class TMainWindow;
struct THostOptions;

// 0 when the file was written. 1, with the reason on err, when the set does not load whole (the
// message Carregar filtros... shows), the screen refuses the report, the run fails or the file
// cannot be written; the file is then as it was. With progress, err shows the page reached as the
// run goes (a terminal); in every case one line at the end says which file, how many pages and how
// long it took.
int RunExport(TMainWindow& window, const THostOptions& options, std::ostream& err, bool progress);
