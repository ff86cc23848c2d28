#pragma once

// The connect before a command that reports its own failure (a designer's Save, a wizard's step): one
// failure shows one box. A session that was open and ends now, with no new one to be had, is told by the
// link-lost notification when the main window shows its connection open (its box then shows the
// connection closed); any other failure to connect goes to the caller's own box.

#include "access/ConnectionWorker.h"
#include "access/SQLConnectionBase.h"

#include <QString>

// Answers whether the connection is connected (its session proven or opened again); when it is not,
// tell gets the message unless the link-lost notification reports it. shownOpen: whether the main
// window shows the connection open, so that its link-lost box tells an ended session.
template <class Tell> bool ConnectOrTell(SQLConnectionBase &connection, bool shownOpen, Tell &&tell)
{
    const bool wasConnected = connection.isConnected();
    if (ConnectForCommand(connection))
        return true;
    if (!wasConnected || !shownOpen)
        tell(connection.getLastErrorMessage());
    return false;
}
