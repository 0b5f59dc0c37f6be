#pragma once
// Reads a statement's rows through the toolkit's driver of the connection: the reader of an
// engine whose own client library the host does not call (ODBC).
#include <string>
#include <vector>

#include "db/DataSet.h"
#include "db/SqlDataSet.h"

class TRowSink;

// On the connection's thread, into sink (RowChannel.h). The places of the statement are '?'. Throws
// EDatabaseError with the driver's message.
void ReadDriverRows(const std::string& connectionName, const AnsiString& sql,
                    const std::vector<TBoundValue>& values, int maxRecords, TRowSink& sink);

// The columns of the statement's result. The toolkit's driver gives them only from a statement
// that has run: the statement runs and its first row is read, the rows left unread.
TResultRows DescribeDriverStatement(const std::string& connectionName, const AnsiString& sql,
                                    const std::vector<TBoundValue>& values);
