/*
 * Stores a text as a numbered file by linking a finished temporary file to the first number not
 * yet taken.
 */
#include "scheduler/CommandFile.h"

#include "scheduler/LogValue.h"
#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace scheduler {

QString writeCmdFile(const QString &applicationFolder, const QString &text, const LogLine &log)
{
    const QString folder = applicationFolder + QStringLiteral("/job");
    auto fail = [&log](const QString &why) {
        log(QStringLiteral("error in writing file: %1").arg(LogValue(why)));
        return QString();
    };
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("cannot create the folder %1").arg(folder));
    QTemporaryFile temporary(folder + QStringLiteral("/.cmd-XXXXXX"));
    if (!temporary.open())
        return fail(temporary.errorString());
    const QByteArray bytes = text.toUtf8();
    // The flush empties QTemporaryFile's own buffer before the link, so n.cmd never appears
    // without its last bytes.
    if (temporary.write(bytes) != bytes.size() || !temporary.flush())
        return fail(temporary.errorString());
    const QByteArray from = QFile::encodeName(temporary.fileName());
    // With 1.cmd and 3.cmd present, link fails with EEXIST for 1 and succeeds for 2. The temporary
    // file lies in the same folder because a hard link cannot cross file systems. Any errno but
    // EEXIST ends the search at once.
    for (int n = 1; n > 0; ++n) {
        const QString name = folder + QStringLiteral("/%1.cmd").arg(n);
        if (::link(from.constData(), QFile::encodeName(name).constData()) == 0)
            return name; // the temporary name goes with the QTemporaryFile
        if (errno != EEXIST)
            return fail(QString::fromLocal8Bit(std::strerror(errno)));
    }
    return fail(QStringLiteral("no free number"));
}

} // namespace scheduler
