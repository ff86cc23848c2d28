#pragma once

// The order of the detail view: which column shows the sort indicator and which way, and the tag
// of each column header, which turns with every click on it.

#include "mainwindow/objectlist/ObjectListRules.h"

#include <QHash>
#include <QString>

struct ObjectKindListing;

struct ObjectListSorting
{
    // The direction a click on the header of column asks for; the indicator leaves the column until
    // the order is applied.
    SortDirection headerClicked(const QString &column);
    // Sorts listing by comparator, the comparator of column identifier. An order marks the column
    // with the indicator (fromMenu: its header tag follows the order); Default takes the indicator
    // away and gives listing back its default order.
    void apply(ObjectKindListing &listing, const QString &identifier, const QString &comparator,
               SortDirection direction, bool fromMenu);

    QHash<QString, int> headerTags;
    QString indicatorColumn;
    bool indicatorDescending = false;
};
