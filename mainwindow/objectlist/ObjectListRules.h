#pragma once

// The rules of the main window's object list that need no widget: which kind a type id lists, the
// columns each kind can show and the text of a cell, the icon of a row, which rows may be selected
// together, the object filter of the search field and the header-click sort cycle.

#include "model/TAdmObject.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

// The virtual groups 96, 97, 98 and 100 list as tables, views, routines and saved queries; functions
// (6) share the routines' list.
int ObjectListKindOf(int typeId);

// How a property reads as cell text.
enum class CellMark {
    Plain,
    Bool,      // "YES" / "NO"
    Enabled,   // "ENABLED" / "DISABLED"
    Valid,     // "VALID" / "INVALID"
    Number,    // integer in decimal
    Degree,    // "DEFAULT" for -1, else the integer
    Float,     // two decimals
    EmptyIfNeg // empty for a negative value, else the integer
};

// One column a kind can show: the identifier (also the column's key in the settings), the mark, the
// server version the value needs (0: any) and how to read it from an object of the kind's class.
struct ObjectListColumn
{
    QString identifier;
    CellMark mark = CellMark::Plain;
    int minimumVersion = 0;
    std::function<QVariant(const TAdmObject &)> value;
    bool rightAligned = false;
};

// The columns of a kind (by ObjectListKindOf), "name" first; empty for a kind the list does not show.
const QList<ObjectListColumn> &ObjectListColumnsOfKind(int kind);
// Whether an object is of the class whose properties the kind's columns read.
bool ObjectListIsKindObject(const TAdmObject &object, int kind);

// The text of the cell of column identifier for an object listed under type id typeId, on a server
// whose version number is serverVersion.
QString ObjectListCellText(const TAdmObject *object, int typeId, const QString &identifier,
                           int serverVersion);

// The type id of a row's image; -1 for no image. oracle: the connection is an Oracle one.
int ObjectListIconTypeId(const TAdmObject &object, bool oracle);

// Whether a row of type id t may join a selection whose first and last rows have type ids first and
// last, when the selection is extended.
bool ObjectListMayExtendSelection(int t, int first, int last);
// Whether select-all from a selected row of type id a takes a row of type id b.
bool ObjectListSelectAllTakes(int a, int b);

// The object filter of the search field: mode 0 contains, 1 begins with, 2 equals, 3 ends with;
// any other mode keeps nothing. An empty text keeps everything.
bool ObjectListNameMatches(const QString &name, const QString &text, int mode, bool ignoreCase);
template <typename Ptr>
QList<Ptr> FilterArray(const QList<Ptr> &list, const QString &text, int mode, bool ignoreCase,
                       const std::function<QString(const Ptr &)> &nameOf)
{
    if (text.isEmpty())
        return list;
    QList<Ptr> kept;
    for (const Ptr &object : list) {
        if (ObjectListNameMatches(nameOf(object), text, mode, ignoreCase))
            kept << object;
    }
    return kept;
}

// Sort directions of the list.
enum class SortDirection { Default, Ascending, Descending };
// A click on a column header: the column shows the sort indicator or not, and its header tag (0 or 1
// ascending, -1 descending). Answers the new direction and sets *tag to the header's new tag.
SortDirection HeaderClickDirection(bool showsIndicator, int *tag);
