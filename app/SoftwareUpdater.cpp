#include "app/SoftwareUpdater.h"

#include "app/ApplicationFolders.h"
#include "platform/MainBundle.h"

#include <QFileInfo>
#include <QUrl>

namespace {

const QString kAutomaticChecks = QStringLiteral("AutomaticallyChecksForUpdates");
const QString kInterval = QStringLiteral("UpdateCheckInterval");
const QString kSystemProfile = QStringLiteral("SendsSystemProfile");
constexpr double kDayInSeconds = 86400;

} // namespace

SoftwareUpdater &SoftwareUpdater::sharedUpdater()
{
    static SoftwareUpdater updater;
    return updater;
}

bool SoftwareUpdater::automaticallyChecksForUpdates() const
{
    return GetUserDefaultValue(0, kAutomaticChecks).toBool();
}

void SoftwareUpdater::setAutomaticallyChecksForUpdates(bool on)
{
    SetUserDefaultValue(kAutomaticChecks, on);
}

double SoftwareUpdater::updateCheckInterval() const
{
    const QVariant value = GetUserDefaultValue(0, kInterval);
    return value.isValid() ? value.toDouble() : kDayInSeconds;
}

void SoftwareUpdater::setUpdateCheckInterval(double seconds)
{
    SetUserDefaultValue(kInterval, seconds);
}

bool SoftwareUpdater::sendsSystemProfile() const
{
    return GetUserDefaultValue(0, kSystemProfile).toBool();
}

void SoftwareUpdater::setSendsSystemProfile(bool on)
{
    SetUserDefaultValue(kSystemProfile, on);
}

QString SoftwareUpdater::appName()
{
    const QString display =
        MainBundle::infoDictionary().value(QStringLiteral("CFBundleDisplayName")).toString();
    return display.isEmpty() ? QFileInfo(MainBundle::bundlePath()).completeBaseName() : display;
}

QString SoftwareUpdater::feedBaseAddress()
{
    QString host = GetUserDefaultValue(0, QStringLiteral("UpdateServerHost")).toString();
    if (host.isEmpty())
        host = QStringLiteral("updates.korvane.example");
    QUrl base;
    base.setScheme(QStringLiteral("https"));
    base.setHost(host);
    base.setPath(QStringLiteral("/updater/v111/sysProfileInfo.php"));
    return base.toString();
}

QString SoftwareUpdater::feedAddress(const QString &base, const QString &appName, const QString &appVersion,
                                     const QString &language, bool sendingSystemProfile)
{
    if (sendingSystemProfile)
        return base;
    const auto escaped = [](const QString &value) {
        return QString::fromLatin1(QUrl::toPercentEncoding(value));
    };
    return base + QStringLiteral("?appName=") + escaped(appName) + QStringLiteral("&appVersion=") +
           escaped(appVersion) + QStringLiteral("&appLang=") + escaped(language);
}

QString SoftwareUpdater::feedURLString(bool sendingSystemProfile) const
{
    const QString version =
        MainBundle::infoDictionary().value(QStringLiteral("CFBundleShortVersionString")).toString();
    return feedAddress(feedBaseAddress(), appName(), version, languageCode(), sendingSystemProfile);
}
