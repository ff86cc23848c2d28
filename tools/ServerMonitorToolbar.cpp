/*
 * Describes the tool bar as data: a fixed item table, and lists of identifiers chosen by page and
 * server type. AllowedItems() and DefaultItems() share one builder and differ only in the stretch
 * they pass. The identifiers in those lists lead back to the table through FindItem(), except for
 * the separators and the stretch.
 */
#include "tools/ServerMonitorToolbar.h"

#include "Common/ServerType.h"

namespace ServerMonitorToolbar {

namespace {

// The identifiers must match the names used in ToolbarItems(), SelectedItem() and LabelKey()
// letter for letter.
const Item kItems[] = {
    {"ProcessList", "processlist", "Process List_Template"},
    {"Variables", "variables", "Variables_Template"},
    {"Status", "status", "Status_Template"},
    {"EndProcess", "endprocess", "End process_Template"},
    {"AutoRefresh", "autorefresh", "Refresh_Template"},
    {"Refresh", "refresh", "Refresh_Template"},
    {"sort-custom", "customsort", "Custom sort_Template"},
};

QStringList ToolbarItems(int listtype, int serverType, const QString &stretch)
{
    // Server type 5 has the process page alone.
    QStringList items{QStringLiteral("ProcessList")};
    if (serverType != kServerTypeSQLServer)
        items << QStringLiteral("Variables") << QStringLiteral("Status");
    items << QStringLiteral("separator");
    // Pages other than the process list offer no ending of processes, no timer and no custom sort,
    // so their bar ends with "Refresh".
    if (listtype != 0)
        return items << QStringLiteral("Refresh");
    return items << QStringLiteral("EndProcess") << QStringLiteral("AutoRefresh") << QStringLiteral("Refresh")
                 << stretch << QStringLiteral("sort-custom");
}

} // namespace

const Item *FindItem(const QString &identifier)
{
    // The returned pointer refers to the static table, so it stays valid and must not be deleted.
    // "separator" and "flexible-space" have no entry and give null.
    for (const Item &item : kItems)
        if (identifier == QLatin1String(item.identifier))
            return &item;
    return nullptr;
}

QString LabelKey(const Item &item, bool timerRunning)
{
    // Wrapped in QLatin1String to compare the characters; comparing the bare pointers would not do
    // that.
    if (timerRunning && QLatin1String(item.identifier) == QLatin1String("AutoRefresh"))
        return QStringLiteral("stopautorefresh");
    return QString::fromLatin1(item.labelKey);
}

QStringList AllowedItems(int listtype, int serverType)
{
    return ToolbarItems(listtype, serverType, QStringLiteral("separator"));
}

QStringList DefaultItems(int listtype, int serverType)
{
    return ToolbarItems(listtype, serverType, QStringLiteral("flexible-space"));
}

QString SelectedItem(int listtype)
{
    // Any page number other than 1 and 2 selects the process list.
    return listtype == 1   ? QStringLiteral("Variables")
           : listtype == 2 ? QStringLiteral("Status")
                           : QStringLiteral("ProcessList");
}

} // namespace ServerMonitorToolbar
