#include "app/SoftwareUpdater.h"

#include "app/ApplicationFolders.h"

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
