#pragma once

// Where the scheduler finds the schedule and the program it starts.

#include "scheduler/ScheduleFile.h"

#include <QString>

namespace scheduler {

// The company folder below the user's Application Support folder, created when missing (an older folder
// is not moved, unlike the program's own function); the empty text, with a log line when creating
// failed, when there is none.
QString CompanyApplicationSupportFolder(const LogLine &log);

// The program's application folder ("Korvane for Oracle" in the company folder), or the empty text when
// there is no company folder.
QString KorvaneApplicationSupportFolder(const LogLine &log);

// The main program inside the bundle whose contents folder holds the scheduler's bundle at
// Library/LoginItems: the scheduler's bundle path without its last three components, then "MacOS", then
// the executable's file name.
QString LaunchPath(const QString &schedulerBundlePath, const QString &executableName);

} // namespace scheduler
