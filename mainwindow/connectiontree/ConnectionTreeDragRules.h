#pragma once

// The rules of dragging, copying and pasting in the main window's two outline views, free of any
// window: which items drag together and under which common holder, what a drop onto each kind of
// target answers, which entries the drop menu offers, where a paste goes, which dropped files
// count as SQL scripts, and how connections are reordered.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>

class TAdmObject;

// Drag type bits.
enum DragTypeBit : int {
    kDragTables = 1,
    kDragViews = 2,
    kDragRoutines = 4,
    kDragEvents = 8,
    kDragQueries = 16,
    kDragConnections = 128,
};

// The bit of an object type id; 0 for ids that cannot be dragged.
int DragTypeMaskForTypeId(int typeId);
// The bit of an object (its object type id); 0 for none or one that cannot be dragged.
int DragTypeMaskForItem(const TAdmObject *object);

// What the rules need to know of a holder or a drop target.
struct DragHolder
{
    enum Kind { None, Heading, Catalog, Schema, Server, Other };
    Kind kind = None;
    const void *identity = nullptr; // the object itself; equal identities are one holder
    QString heading;                // a section heading's text
    const void *catalog = nullptr;  // a schema's parent catalog, or a catalog itself
    const void *server = nullptr;   // the connection it lies on (a connection: itself)
    int serverType = 0;

    bool operator==(const DragHolder &other) const
    {
        return kind == other.kind && identity == other.identity && heading == other.heading;
    }
};

// Both holders are schemas, and they are of one server type or only tables are dragged.
bool CanDragToSchema(int mask, const DragHolder &source, const DragHolder &target);

// The items of a drag or a copy, by their bits and holders, in order. Answers false when they
// cannot go together; otherwise sets the mask and the common holder (kind None for none).
struct DragItemFacts
{
    int bit = 0;
    DragHolder holder; // kind None: the item shows no holder
};
bool ResetDragItems(const QList<DragItemFacts> &items, int *mask, DragHolder *commonHolder);

// A drop target as the rules see it.
struct DropTarget
{
    enum Kind { NodeRow, Schema, Catalog, Server, LocalHeading, Project, Other };
    Kind kind = Other;
    int nodeType = -1; // an object-group row's kind
    DragHolder holder; // the schema of a row, the target itself otherwise
    bool toConnectionTree = true;
    // A drop on the object list stands for its selected schema, else its selected connection.
    DragHolder selectedDatabase, selectedServer;
};

// Drag operations answered to the view.
enum DragOperation : int { kDragNone = 0, kDragCopy = 1, kDragGeneric = 4, kDragMove = 16 };

// Index of the drop among the target's children: -1 is onto the row itself.
int ValidateItemDrop(const DropTarget &target, int childIndex, int mask, const DragHolder &holder);

// What a drop handler does after the view accepted it.
enum class DropAction {
    Refuse,
    DropMenu,       // the copy or move menu, with menuMask
    ConnectionDrop, // the connection drop onto a connection
    CopyToLocal,    // the first connection copied to the local list
    CopyToProject,  // the first connection copied into the target project
    SelectFirst,    // only the first item's row is selected again
};
struct DropDecision
{
    DropAction action = DropAction::Refuse;
    DragHolder menuTarget;
    int menuMask = 0;
};
// firstIsCloud / firstProject: the first dragged connection's cloud flag and project identifier;
// targetProject: the project dropped on.
DropDecision DecideItemDrop(const DropTarget &target, int mask, const DragHolder &holder, bool firstIsCloud,
                            const QString &firstProject, const QString &targetProject,
                            const QString &localHeading);

// The drop menu: (bundle key, tag) of its entries before the separator and "cancel" (tag 4).
QList<QPair<QString, int>> DropMenuEntries(bool allTables);
// The chosen tag: 2 moves, 1 asks for data.
inline bool DropMenuTagMoves(int tag)
{
    return tag & 2;
}
inline bool DropMenuTagWithData(int tag)
{
    return tag & 1;
}

// Whether a copy (or move) from the holder to the target goes ahead: queries between any
// schemas, catalogs and connections, other objects between schemas of one connection and catalog.
bool CopyItemsAllowed(int mask, const DragHolder &source, const DragHolder &target);

// Where a paste of copied items goes by the listed kind.
enum class PasteTarget { Refuse, Database, DatabaseCatalogOrServer };
PasteTarget PasteTargetFor(int selectedType, int mask);

// Dropped files: the lower-cased extensions ("" for none), and whether they are all SQL scripts.
QSet<QString> ExtensionsSetFromFiles(const QStringList &paths);
bool IsSQLSet(const QSet<QString> &extensions);
// Whether they are all data files the import wizard reads (CSV, text, XML, JSON).
bool IsImportDataSet(const QSet<QString> &extensions);
// Dropped data files by import type, in the order of the types (CSV, text, XML, JSON); each group
// keeps the order given.
QList<QStringList> ImportFileGroups(const QStringList &paths);

// A file drop's target: rows by kind; Other covers tables, other rows and any other item.
struct FileDropTarget
{
    enum Kind { Server, Schema, Catalog, QueriesRow, Table, TablesRow, ObjectList, Other };
    Kind kind = Other;
    int selectedType = 0;         // the object list's listed kind
    bool hasOpenDatabase = false; // the object list's selected database is open
};
int ValidateFileDrop(const FileDropTarget &target, int childIndex, const QStringList &paths);

// Moves the connection at position `from` to position `to` among the orders: the dragged one takes
// the target's place and those between move by one. False when the orders are equal.
bool ReorderServerOrders(QList<int64_t> &orders, int64_t from, int64_t to);
