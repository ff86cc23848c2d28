#pragma once

// The connect before a command that reports its own failure (a designer's Save, a wizard's step): one
// failure shows one box. A session that was open and ended, with no new one to be had, is told by the
// link-lost notification (the main window's box, which shows the connection closed); any other failure
// to connect goes to the caller's own box.

#include "access/SQLConnectionBase.h"

#include <QString>

// Answers whether the connection is connected (its session proven or opened again); when it is not,
// tell gets the message unless the link-lost notification reports it.
template <class Tell> bool ConnectOrTell(SQLConnectionBase &connection, Tell &&tell)
{
    const bool wasConnected = connection.isConnected();
    if (connection.connect())
        return true;
    if (!wasConnected)
        tell(connection.getLastErrorMessage());
    return false;
}
