#pragma once

// Command files of scheduled jobs: "<application folder>/job/<n>.cmd" with the lowest free n. Nothing in
// the system calls this yet.

#include "scheduler/ScheduleFile.h"

#include <QString>

namespace scheduler {

// Writes text (UTF-8) as the next command file: into a temporary file of the job folder (made when
// missing), then linked to n.cmd, which fails when that name exists (the next number is tried), so no
// reader sees a half-written file and two writers never share a number. Answers the file's path, or the
// empty text after the log line "error in writing file: ...".
QString writeCmdFile(const QString &applicationFolder, const QString &text, const LogLine &log);

} // namespace scheduler
