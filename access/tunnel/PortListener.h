#pragma once

#include <QtGlobal>
#include <sys/types.h>

// Whether the process pid, or a process it started, holds a socket listening on the local port. A
// port found busy may be someone else's: another program's listener, or the local end of an outgoing
// connection that took the number after we chose it. When the system's socket tables cannot be read
// the answer is yes, so a busy port then counts as ours, as it always did.
bool PortListenedOnBy(pid_t pid, quint16 port);
