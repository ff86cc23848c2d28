/*
 * Turns a property list on disk into the jobs and the Oracle environment of one pass.
 * ReadScheduleFile checks the open descriptor, reads the bytes and hands the parsed root to
 * ScheduleFromValue, which needs no file and can be called on its own. There commandOf judges each
 * job's arguments. A refused file or root gives no schedule at all, while a job that is refused is
 * left out and the others stay.
 */
#include "scheduler/ScheduleFile.h"

#include "platform/PropertyList.h"
#include "scheduler/LogValue.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scheduler {
namespace {

// The job's arguments, or a reason why they are no command.
std::optional<QStringList> commandOf(const QVariant &value, QString *reason)
{
    if (value.typeId() != QMetaType::QVariantList) {
        *reason = QStringLiteral("\"command\" is no array of texts");
        return std::nullopt;
    }
    QStringList arguments;
    for (const QVariant &item : value.toList()) {
        // One item of another type refuses the whole command, as leaving it out would shift the
        // arguments after it.
        if (item.typeId() != QMetaType::QString) {
            *reason = QStringLiteral("\"command\" is no array of texts");
            return std::nullopt;
        }
        const QString text = item.toString();
        // Arguments reach the program as C strings, which end at the first NUL, so the rest of the
        // text would be lost.
        if (text.contains(QChar(0))) {
            *reason = QStringLiteral("an argument holds a NUL character");
            return std::nullopt;
        }
        arguments << text;
    }
    if (arguments.isEmpty()) {
        *reason = QStringLiteral("\"command\" is empty");
        return std::nullopt;
    }
    return arguments;
}

} // namespace

// Mode 0644 passes and 0664 does not, because of the group's write bit. A file of another owner is
// refused whatever its mode, root's included unless user is root.
bool ScheduleFileIsTrusted(uid_t owner, mode_t mode, uid_t user)
{
    return owner == user && (mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::optional<Schedule> ScheduleFromValue(const QVariant &root, const QString &path, const LogLine &log)
{
    if (root.typeId() != QMetaType::QVariantMap) {
        log(QStringLiteral("schedule %1: the root is no dictionary").arg(LogValue(path)));
        return std::nullopt;
    }
    const QVariantMap map = root.toMap();
    Schedule schedule;
    const QVariant oci = map.value(QStringLiteral("oci"));
    if (oci.typeId() == QMetaType::QVariantMap) {
        const QVariantMap entries = oci.toMap();
        // Entries that are not texts are left out without a log line; which names take effect is
        // decided at launch.
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
            if (it.value().typeId() == QMetaType::QString)
                schedule.environment.insert(it.key(), it.value().toString());
    }
    const QVariant jobs = map.value(QStringLiteral("Jobs"));
    // Without "Jobs" the answer is a schedule with no jobs, not nullopt. "Jobs" of a wrong type
    // gives the same, with a log line.
    if (!jobs.isValid())
        return schedule;
    if (jobs.typeId() != QMetaType::QVariantMap) {
        log(QStringLiteral("schedule %1: \"Jobs\" is no dictionary").arg(LogValue(path)));
        return schedule;
    }
    const QVariantMap entries = jobs.toMap();
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        const QString &id = it.key();
        if (it.value().typeId() != QMetaType::QVariantMap) {
            log(QStringLiteral("job %1 skipped: no dictionary").arg(LogValue(id)));
            continue;
        }
        const QVariantMap job = it.value().toMap();
        const QVariant time = job.value(QStringLiteral("time"));
        // Only the number of pieces between spaces is checked here: "0 12 * *" gives four and is
        // skipped. What the fields say is left to the matching in the pass.
        if (time.typeId() != QMetaType::QString || time.toString().split(u' ').size() < 5) {
            log(QStringLiteral("job %1 skipped: \"time\" is no pattern of five fields").arg(LogValue(id)));
            continue;
        }
        QString reason;
        const std::optional<QStringList> command = commandOf(job.value(QStringLiteral("command")), &reason);
        if (!command) {
            log(QStringLiteral("job %1 skipped: %2").arg(LogValue(id), LogValue(reason)));
            continue;
        }
        schedule.jobs.append({id, time.toString(), *command});
    }
    return schedule;
}

std::optional<Schedule> ReadScheduleFile(const QString &path, uid_t user, const LogLine &log)
{
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link, and
    // O_NONBLOCK keeps a FIFO without a writer from hanging the pass before the file type is
    // checked.
    const QByteArray native = QFile::encodeName(path);
    // Opened once and checked through the descriptor, so the file checked is the file read.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT)
            log(QStringLiteral("schedule %1: cannot be opened").arg(LogValue(path)));
        return std::nullopt;
    }
    QFile file;
    struct stat st
    {
    };
    // Until QFile takes the descriptor over, each refusal has to close it by hand.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        log(QStringLiteral("schedule %1: no regular file").arg(LogValue(path)));
        return std::nullopt;
    }
    if (!ScheduleFileIsTrusted(st.st_uid, st.st_mode, user)) {
        ::close(fd);
        log(QStringLiteral("schedule %1: not owned by the user or writable by others, ignored")
                .arg(LogValue(path)));
        return std::nullopt;
    }
    if (st.st_size > kMaxScheduleBytes) {
        ::close(fd);
        log(QStringLiteral("schedule %1: larger than %2 bytes, ignored")
                .arg(LogValue(path), QString::number(kMaxScheduleBytes)));
        return std::nullopt;
    }
    // From here AutoCloseHandle lets QFile close the descriptor on every return. A failed open
    // leaves it with this function.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        log(QStringLiteral("schedule %1: cannot be read").arg(LogValue(path)));
        return std::nullopt;
    }
    // The file may have grown since fstat. Asking for one byte more than the limit shows this:
    // 1048577 bytes read means too large, and the data is refused without being parsed.
    const QByteArray data = file.read(kMaxScheduleBytes + 1);
    QVariant root;
    if (data.size() > kMaxScheduleBytes || !PlistFromData(data, &root, PlistNul::KeptInValues)) {
        log(QStringLiteral("schedule %1: no property list").arg(LogValue(path)));
        return std::nullopt;
    }
    return ScheduleFromValue(root, path, log);
}

} // namespace scheduler
