/*
 * Gives the cloud client its common helpers: running work on the right thread, checking the
 * network, making folders, and turning sizes, error numbers, version texts and hardware addresses
 * into strings. The only state kept between calls is made once: the bookkeeping queue, the loaded
 * network monitor and the version pattern. The two run-and-wait calls return after the function
 * has run, so callers may capture locals by reference. The queue-adding call may return earlier,
 * so its function must own what it uses.
 */
#include "cloud/QCXCenterShared.h"

#include "cloud/QCXOperationQueue.h"
#include "cloud/sync/korvanesync.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/SystemLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <mutex>

void runOnMainQueue(const std::function<void()> &function)
{
    RunOnMainThreadAndWait(function);
}

void runOnQcxMainQueue(const std::function<void()> &function)
{
    static QCXOperationQueue queue;
    // Waiting for the queue from one of its own operations would never end, because that operation
    // is itself unfinished; a nested call therefore runs in place.
    if (queue.isCurrent()) {
        function();
        return;
    }
    queue.addOperation(function);
    queue.waitUntilAllOperationsAreFinished();
}

void krv_dispatch_async_queue(QCXOperationQueue *queue, std::function<void()> function)
{
    if (!function)
        return;
    if (queue)
        queue->addOperation(std::move(function));
    else
        krv_dispatch_async(std::move(function));
}

bool networkConnected()
{
    // The system's status monitor is loaded once, from the main thread; until then the network
    // counts as reachable.
    static std::once_flag loaded;
    if (IsMainThread())
        std::call_once(loaded, [] {
            QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
        });
    const QNetworkInformation *information = QNetworkInformation::instance();
    return !information || information->reachability() != QNetworkInformation::Reachability::Disconnected;
}

bool createDirectoryAtPath(const QString &path)
{
    if (QFileInfo::exists(path))
        return true;
    if (QDir().mkpath(path))
        return true;
    SystemLog(QStringLiteral("Error: Create folder failed %1").arg(path));
    return false;
}

QString formatSize(uint64_t bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 bytes").arg(bytes);
    const char *units[] = {"KB", "MB", "GB", "TB"};
    const float value = static_cast<float>(bytes);
    float divisor = 1024.0f;
    int unit = 0;
    // Stops at TB even when the quotient is still 1024 or more. For 1048576 bytes the first
    // quotient is 1024, so the divisor becomes 1048576 and the text is "1.00 MB".
    for (; unit < 3 && value / divisor >= 1024.0f; ++unit)
        divisor *= 1024.0f;
    return QStringLiteral("%1 %2")
        .arg(static_cast<double>(value / divisor), 0, 'f', 2)
        .arg(QLatin1String(units[unit]));
}

QString QCXGetErrMessage(int64_t errorNo)
{
    return Localized(QString::fromUtf8(qcx_get_error_key(errorNo)));
}

int getLanguageEnum(const QString &localeIdentifier)
{
    // The identifier's own components (language, script, region), not what a locale would assume.
    const QStringList parts = localeIdentifier.split(QRegularExpression(QStringLiteral("[-_@]")));
    // The language compares without regard to case, but Hans must match exactly as a whole
    // component: "zh-Hans-CN" gives 3, while "zh-CN" and "zh-hans" give 0.
    return parts.first().compare(QLatin1String("zh"), Qt::CaseInsensitive) == 0 &&
                   parts.contains(QLatin1String("Hans"))
               ? 3
               : 0;
}

QString hexStringForData(const QByteArray &data)
{
    return QString::fromLatin1(data.toHex().toUpper());
}

QString OSVersionFromOsRelease(const QByteArray &osRelease)
{
    static const QRegularExpression versionLine(QStringLiteral("^VERSION_ID=\"?([0-9.]*)\"?$"),
                                                QRegularExpression::MultilineOption);
    // VERSION_ID="24.04" splits into 24 and 04 and ends as 24.4.0, since the parts are read as
    // numbers. Without a matching line the capture is empty and the result is 0.0.0.
    const QStringList parts = versionLine.match(QString::fromUtf8(osRelease)).captured(1).split('.');
    long numbers[3] = {0, 0, 0};
    for (int i = 0; i < 3 && i < parts.size(); ++i)
        numbers[i] = parts[i].toLong();
    return QStringLiteral("%1.%2.%3").arg(numbers[0]).arg(numbers[1]).arg(numbers[2]);
}

QString OSVersion()
{
    // The first file that opens decides, even when it holds no version line.
    for (const char *path : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly))
            return OSVersionFromOsRelease(file.readAll());
    }
    return OSVersionFromOsRelease(QByteArray());
}

QString getMacAddress()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    if (interfaces.isEmpty())
        return QStringLiteral("if_nametoindex failure");
    for (const QNetworkInterface &interface : interfaces) {
        const auto flags = interface.flags();
        if (flags.testFlag(QNetworkInterface::IsLoopBack) || !flags.testFlag(QNetworkInterface::IsUp))
            continue;
        const QString address = interface.hardwareAddress();
        // Five colons mean six pairs; an interface with no hardware address, or one of another
        // length, is passed over.
        if (address.count(':') == 5)
            return address.toUpper();
    }
    return QStringLiteral("sysctl msgBuffer failure");
}
