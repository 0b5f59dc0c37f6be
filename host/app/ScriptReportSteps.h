#pragma once
// The steps that reports add to scripted sessions: answers for the print dialog, the preview, the
// text prompt, and the values that the last run's report query took.
class TScriptRunner;

// answer print pdf "FILE"     the next print dialog prints to that PDF file (a FILE that is
//                             relative is found from the working folder, here and below)
// answer print xlsx "FILE"    the same to a spreadsheet (XLSX) file, chosen as the format below
//                             the file
// answer print csv "FILE"     the same to a CSV file
// answer preview pdf "FILE"   the next preview exports its pages to that PDF file and closes
// answer preview xlsx "FILE"  the same to a spreadsheet (XLSX) file
// answer preview csv "FILE"   the same to a CSV file
// answer preview screenshot "FILE"  the next preview is saved as a picture (PNG) and closes
// answer input "TEXT"         the next text prompt is answered with that text
// answer input cancel         the next text prompt is cancelled
// expect param NAME "VALUE"   the value the parameter had when the last run took its values: a
//                             date-time as dd/mm/yyyy (with " hh:mm:ss" when it has a time), a
//                             text as it is
// expect param NAME null      the parameter was null
void AddReportSteps(TScriptRunner& runner);
