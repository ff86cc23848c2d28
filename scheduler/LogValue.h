#pragma once

// A value read from outside (a job's identifier, a path, an error, a key of the file) as it goes into a
// log line: a backslash and every control or line-separating character are written as an escape (\n,
// \r, \t, \\, \xNN, \uNNNN), so that no value can end the line it stands in and forge one of its own.

#include <QString>

namespace scheduler {

QString LogValue(const QString &value);

} // namespace scheduler
