#pragma once

// A privilege window's tree reads a node's rows on its own connection's worker. A read that failed or
// was cut is told here, once, with the server's message (the main window does not tell failures of a
// connection it did not open), and the caller keeps the node unread: an empty list is no answer.

#include "access/SQLConnectionBase.h"
#include "model/TAdmServer.h"
#include "model/oracle/OracleDictionaryRows.h"

#include <functional>

// Runs read (its answer: no when it failed otherwise) watching its dictionary reads; yes when all came whole.
inline bool ReadTreeRowsTellingFailure(SQLConnectionBase &connection, const std::function<bool()> &read)
{
    OracleDictionary::ReadFailureWatch watch;
    const bool whole = read();
    if (whole && watch.failure().isEmpty())
        return true;
    TAdmServer::alertConnectionError(&connection, watch.failure().isEmpty() ? connection.getLastErrorMessage()
                                                                            : watch.failure());
    return false;
}
