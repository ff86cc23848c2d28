#pragma once

// The per-kind listing state of the object list: for each kind the objects listed (tableEntities,
// viewEntities, ...), its comparator (m_fnTableListSortFunc, ...) and its descending flag
// (m_fTableListSortRev, ...), kept for the whole run; and the building of a kind's list from the
// holders selected in the connection tree.
//
// Comparators are named as the column descriptors store them ("SortTableBy_name"); a name of the
// comparator family sorts with that member, any other column comparator by the column's cell text.

#include "model/TAdmObject.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class TAdmObjectSpace;
class TAdmServer;

struct ObjectKindListing
{
    QString listName;          // "tableEntities"
    QString defaultComparator; // "SortTableBy_default"
    QStringList byNameComparators;
    QList<TAdmObjectPtr> entities;
    QString comparator;      // m_fn<Kind>ListSortFunc
    bool descending = false; // m_f<Kind>ListSortRev
};

// The word of a kind's comparators ("Table" for 1, "QueryBackup" for 8); empty for the "other" kinds.
QString SortComparatorWord(int typeId);
// "Sort<Word>By_<identifier>", or the case-insensitive one for the other kinds.
QString SortComparatorName(int typeId, const QString &identifier);
// The order of two listed objects under a comparator: negative, 0 or positive, reversed when
// descending. serverVersion is that of the cells compared.
int CompareListedObjects(const QString &comparator, int typeId, const TAdmObject &a, const TAdmObject &b,
                         bool descending, int serverVersion);

// What the list of a kind is built from.
struct ObjectListSource
{
    std::shared_ptr<TAdmObjectSpace> schema; // the selected database or schema, or null
    std::shared_ptr<TAdmServer> server;      // the selected connection, or null
    bool flattenObjectList = false;          // the View menu's flatten-object-list item
    bool cloudGroupSelected = false;         // the tree's selection lies in its cloud part
    bool useNameFilter = false;              // the search field is in use
    QString filterText;
    int searchOption = 0;
    bool ignoreCase = true;
};

class ObjectListingState
{
public:
    ObjectListingState();
    // The state of the kind of typeId (96, 97, 98 and 100 as 1, 4, 5 and 8; kinds without their own
    // state share the "other" one).
    ObjectKindListing &listing(int typeId);
    bool hasOwnListing(int typeId) const;
    // Rebuilds the list of typeId from source and sorts it; answers its size. A missing or closed
    // holder answers 0 and leaves the list as it was (sequences and types empty it first).
    qsizetype rebuild(int typeId, const ObjectListSource &source);
    // Whether the holder of typeId's list still passes (rows are read only then).
    static bool holderPasses(int typeId, const ObjectListSource &source);

private:
    QHash<int, ObjectKindListing> m_kinds;
    ObjectKindListing m_other;
};
