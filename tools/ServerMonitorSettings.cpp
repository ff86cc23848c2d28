/*
 * Converts between the stored dictionary and the Settings struct, and keeps the check box
 * selections as nested dictionaries. Read() fills a struct whose defaults stand for absent keys,
 * and Write() puts the struct back over the dictionary it is given. SaveCheckBoxes() builds the
 * layout that WasChecked() looks up, so the two must change together. Nothing is cached here: the
 * caller holds the struct between calls.
 */
#include "tools/ServerMonitorSettings.h"

#include "platform/VariantKinds.h"

#include <limits>

namespace ServerMonitorSettings {

namespace {

const QString kFieldWidth = QStringLiteral("fieldwidth");
const QString kSelected = QStringLiteral("selectedconnection");
const QString kSelectedCloud = QStringLiteral("selectedcloudconnection");
const QString kIsAutoRefresh = QStringLiteral("isautorefresh");
const QString kAutoRefreshRate = QStringLiteral("autorefreshrate");
const QString kKorvaneID = QStringLiteral("korvaneid");

// A number, or a text that is one (a hand-edited file).
bool IsNumber(const QVariant &value)
{
    bool ok = false;
    if (value.typeId() == QMetaType::QString)
        value.toString().toDouble(&ok);
    return ok || IsNumberValue(value);
}

} // namespace

Settings Read(const QVariantMap &stored)
{
    Settings settings;
    const QVariantMap widths = stored.value(kFieldWidth).toMap();
    // The fraction is cut off, so a stored 120.7 becomes a width of 120.
    for (auto it = widths.begin(); it != widths.end(); ++it)
        if (IsNumber(it.value()))
            settings.fieldwidth.insert(it.key(), static_cast<int>(it.value().toDouble()));
    settings.selectedconnection = stored.value(kSelected).toMap();
    settings.selectedcloudconnection = stored.value(kSelectedCloud).toMap();
    // Without this test an absent key would read as false and override the default of true.
    if (stored.contains(kIsAutoRefresh))
        settings.isAutoRefresh = stored.value(kIsAutoRefresh).toBool();
    if (stored.contains(kAutoRefreshRate)) {
        const QVariant rate = stored.value(kAutoRefreshRate);
        // The comparison is made before the cut to a whole number: 2.9 gives 2, while 0.5, -4 and
        // "abc" give 1.
        const double seconds = IsNumber(rate) ? rate.toDouble() : 0;
        settings.autoRefreshRate = seconds >= 1 ? static_cast<int>(seconds) : 1;
    }
    return settings;
}

QVariantMap Write(QVariantMap stored, const Settings &settings)
{
    // The dictionary is a copy taken by value, so the caller's own changes only when it stores the
    // result.
    stored.insert(kFieldWidth, settings.fieldwidth);
    stored.insert(kSelected, settings.selectedconnection);
    if (settings.selectedcloudconnection.isEmpty())
        stored.remove(kSelectedCloud);
    else
        stored.insert(kSelectedCloud, settings.selectedcloudconnection);
    stored.insert(kIsAutoRefresh, settings.isAutoRefresh);
    stored.insert(kAutoRefreshRate, settings.autoRefreshRate);
    return stored;
}

int ParseRefreshRate(const QString &text)
{
    bool ok = false;
    // Read as 64 bits so that a number too large for int can be recognised before it is narrowed:
    // 3000000000 gives 0, as do "0" and "-5".
    const qlonglong rate = LeadingIntegerOfText(text, &ok);
    return ok && rate > 0 && rate <= std::numeric_limits<int>::max() ? static_cast<int>(rate) : 0;
}

bool WasChecked(const Settings &settings, const CheckedConnection &connection, const QString &accountUUID)
{
    if (!connection.qcxSync)
        return settings.selectedconnection.contains(connection.name);
    // An absent account or project gives an empty dictionary at its step, so the chain ends in
    // false without separate checks.
    return settings.selectedcloudconnection.value(accountUUID)
        .toMap()
        .value(connection.projectUUID)
        .toMap()
        .contains(connection.name);
}

void SaveCheckBoxes(Settings &settings, const QList<CheckedConnection> &checked, const QString &accountUUID,
                    const QString &korvaneID)
{
    // Both selections are emptied first, so a connection missing from the list ends up unchecked.
    settings.selectedconnection.clear();
    settings.selectedcloudconnection.clear();
    QVariantMap account;
    for (const CheckedConnection &connection : checked) {
        if (!connection.qcxSync) {
            settings.selectedconnection.insert(connection.name, connection.name);
            continue;
        }
        // Signed out, there is no account to file a cloud connection under, so it is skipped.
        if (accountUUID.isEmpty())
            continue;
        // value() returns a copy, so the project is taken out, extended and put back. Checking A
        // and B in project p gives {p: {A: A, B: B}}.
        QVariantMap project = account.value(connection.projectUUID).toMap();
        project.insert(connection.name, connection.name);
        account.insert(connection.projectUUID, project);
    }
    if (!account.isEmpty()) {
        // Added after the emptiness test, or an account with no checked connection would be saved
        // for its ID alone. The key sits beside the project UUIDs.
        account.insert(kKorvaneID, korvaneID);
        settings.selectedcloudconnection.insert(accountUUID, account);
    }
}

} // namespace ServerMonitorSettings
