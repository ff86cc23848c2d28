/*
 * Writes a timestamped UTF-8 line, carrying the program's name, to standard error.
 */
#include "platform/SystemLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>
#include <mutex>

void SystemLog(const QString &message)
{
    static std::mutex lock;
    const QByteArray line =
        (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz ")) +
         (QCoreApplication::instance() ? QCoreApplication::applicationName()
                                       : QStringLiteral("KorvaneDesk")) +
         QStringLiteral(": ") + message + u'\n')
            .toUtf8();
    // Held over write and flush, so messages from several threads do not mix; the line is built
    // before locking.
    std::lock_guard<std::mutex> guard(lock);
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}
