#pragma once

// The server monitor's saved settings (the "servermonitor" dictionary of the server type) and its
// saved check boxes: local connections by name, cloud ones by account, project and name.

#include <QList>
#include <QString>
#include <QVariantMap>

namespace ServerMonitorSettings {

struct Settings
{
    QVariantMap fieldwidth; // column identifier -> width
    QVariantMap selectedconnection;
    QVariantMap selectedcloudconnection;
    bool isAutoRefresh = true;
    int autoRefreshRate = 1; // seconds, at least 1
};

// Absent keys keep their defaults; a rate below 1 or not a number reads as 1, a width that is not a
// number is left out.
Settings Read(const QVariantMap &stored);
// The stored dictionary with the monitor's keys replaced; its other keys survive, and an empty
// "selectedcloudconnection" is removed.
QVariantMap Write(QVariantMap stored, const Settings &settings);

// The rate the dialog accepts: the text's leading integer when above 0, else 0 (refused).
int ParseRefreshRate(const QString &text);

struct CheckedConnection
{
    QString name;
    bool qcxSync = false;
    QString projectUUID;
};
// Whether a connection was saved as checked; a cloud one under the signed-in account only.
bool WasChecked(const Settings &settings, const CheckedConnection &connection, const QString &accountUUID);
// Rebuilds both selections from the checked connections. Cloud ones go under the signed-in account
// (none when signed out); selections of other accounts are not kept.
void SaveCheckBoxes(Settings &settings, const QList<CheckedConnection> &checked, const QString &accountUUID,
                    const QString &korvaneID);

} // namespace ServerMonitorSettings
