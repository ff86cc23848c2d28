#include "app/UnreadableSettingsNotice.h"
#include "platform/Alert.h"
#include "platform/MainBundle.h"

#include <QDir>

void TellWhereUnreadableSettingsWent(const QString &keptAs, UnreadableSettingsMoment moment)
{
    if (keptAs.isEmpty())
        return;
    const QString what = moment == UnreadableSettingsMoment::AtStart
                             ? QStringLiteral("The connection list starts empty; new settings are saved in a "
                                              "fresh file.")
                             : QStringLiteral("The connections shown are kept and saved in a fresh file.");
    RunAlert(QMessageBox::Warning, MainBundle::displayName(),
             QStringLiteral("The settings file could not be read."),
             QStringLiteral("It was moved to \"%1\" and kept unchanged there. %2")
                 .arg(QDir::toNativeSeparators(keptAs), what),
             {{QStringLiteral("OK"), QMessageBox::AcceptRole}});
}
