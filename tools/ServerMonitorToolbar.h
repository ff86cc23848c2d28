#pragma once

// The monitor's tool bar: its items and which of them each page offers. Separators are
// "separator", the default bar's stretch "flexible-space".

#include <QString>
#include <QStringList>

namespace ServerMonitorToolbar {

inline constexpr const char *kIdentifier = "servermonitortoolbar";

struct Item
{
    const char *identifier;
    const char *labelKey;
    const char *image;
};

// The item of that identifier, null for any other.
const Item *FindItem(const QString &identifier);
// The label key; the auto-refresh item names what pressing it does.
QString LabelKey(const Item &item, bool timerRunning);
// The items the bar may show and shows when nothing is saved, for page listtype (0 the process
// list) of serverType.
QStringList AllowedItems(int listtype, int serverType);
QStringList DefaultItems(int listtype, int serverType);
// The page's selectable item.
QString SelectedItem(int listtype);

} // namespace ServerMonitorToolbar
