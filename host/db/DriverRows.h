#pragma once
// Reads a statement's rows through the toolkit's driver of the connection: the reader of an
// engine whose own client library the host does not call (ODBC).
#include <string>
#include <vector>

#include "db/DataSet.h"
#include "db/SqlDataSet.h"

// On the connection's thread. The places of the statement are '?'. Throws EDatabaseError with
// the driver's message.
TResultRows ReadDriverRows(const std::string& connectionName, const AnsiString& sql,
                           const std::vector<TBoundValue>& values, int maxRecords);
