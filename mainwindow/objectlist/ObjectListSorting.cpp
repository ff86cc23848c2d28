/*
 * Keeps a sort tag per column and one indicator column; headerClicked only answers a direction and
 * clears the indicator, and apply then changes the listing and sets the indicator again.
 */
#include "mainwindow/objectlist/ObjectListSorting.h"
#include "mainwindow/objectlist/ObjectListingState.h"

SortDirection ObjectListSorting::headerClicked(const QString &column)
{
    // A column without an entry reads as tag 0.
    int tag = headerTags.value(column);
    const SortDirection direction = HeaderClickDirection(indicatorColumn == column, &tag);
    headerTags.insert(column, tag);
    indicatorColumn.clear();
    return direction;
}

void ObjectListSorting::apply(ObjectKindListing &listing, const QString &identifier,
                              const QString &comparator, SortDirection direction, bool fromMenu)
{
    // Here identifier and comparator are ignored, and the column's tag stays.
    if (direction == SortDirection::Default) {
        indicatorColumn.clear();
        listing.comparator = listing.defaultComparator;
        listing.descending = false;
        return;
    }
    const bool descending = direction == SortDirection::Descending;
    // headerClicked has already stored the tag for a click.
    if (fromMenu)
        headerTags.insert(identifier, descending ? -1 : 1);
    indicatorColumn = identifier;
    indicatorDescending = descending;
    listing.comparator = comparator;
    listing.descending = descending;
}
