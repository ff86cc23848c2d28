#pragma once

// The schedule file "schedule.plist" of the application folder, read for one pass: a property list
// (XML or binary) whose root dictionary holds "Jobs" (identifier -> {"time": text, "command": array of
// texts}) and "oci" (the Oracle client environment the program writes). A file that makes a program
// run commands is trusted only when the user owns it and nobody else may write it; a file larger than
// kMaxScheduleBytes is refused. Every refusal and every skipped job gets one log line that names the
// file or the job and the reason, never a job's arguments.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <sys/types.h>

namespace scheduler {

inline constexpr qint64 kMaxScheduleBytes = 1 << 20;

struct ScheduledJob
{
    QString identifier;
    QString time;
    QStringList command;
};

struct Schedule
{
    QList<ScheduledJob> jobs;           // in the key order of "Jobs" as read
    QMap<QString, QString> environment; // the "oci" entries
};

using LogLine = std::function<void(const QString &)>;

// Whether a file of that owner and mode may tell the user's programs what to run.
bool ScheduleFileIsTrusted(uid_t owner, mode_t mode, uid_t user);

// The jobs of the file at path, or nothing (a missing file says nothing, any other refusal one line).
std::optional<Schedule> ReadScheduleFile(const QString &path, uid_t user, const LogLine &log);

// The same over a value already read (the root of the property list).
std::optional<Schedule> ScheduleFromValue(const QVariant &root, const QString &path, const LogLine &log);

} // namespace scheduler
