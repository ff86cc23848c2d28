#pragma once

// The default detail columns of the object lists: for a type id, a new list of new descriptors
// ("Identifier", "Header", "SortFunction", "PreferredWidth"), "name" first at width 200; empty for
// an id without a set.

#include "mainwindow/objectlist/ListComparators.h"

#include <QList>
#include <QVariantMap>

QList<QVariantMap> DefaultDetailColumnsForType(int typeId);

// The "SortFunction" of a descriptor holds the comparator itself; its text form is its name.
QVariant BoxedListComparator(ListComparator comparator);
ListComparator UnboxedListComparator(const QVariant &value);
