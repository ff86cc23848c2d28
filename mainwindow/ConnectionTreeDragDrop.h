#pragma once

// Dragging, dropping, copying and pasting in the main window's connection tree and object list:
// the items of the current drag and of the last Copy, the pasteboard they travel on, and what a
// drop or a paste does with them (the rules are in ConnectionTreeDragRules). Files dropped from
// outside run in Execute SQL File windows or become saved queries.

#include "mainwindow/connectiontree/ConnectionTreeDragRules.h"
#include "model/TAdmProject.h"
#include "model/TAdmServer.h"

#include <QModelIndexList>
#include <QPair>
#include <QPoint>
#include <QStringList>
#include <functional>
#include <memory>

class TAdmTable;

class ColorOutlineView;
class KorvaneMain;
class QMimeData;
struct ConnectionTreeItem;

// The pasteboard types of the main window.
extern const QString DragTypeForKorvaneMain;
extern const QString CopyTypeForKorvaneMain;

// What the rules see of a holder (schema, catalog or connection); kind Other for anything else.
DragHolder DragHolderOf(const TAdmObject *holder);

// The items of one drag or one copy.
class DragController
{
public:
    static DragController &defaultDragController();
    static DragController &defaultCopyController();

    // Signed in, a connection's holder is the heading of its section; signed out it has none.
    bool resetItems(const QList<TAdmObjectPtr> &items, bool signedIn);
    QList<TAdmObjectPtr> getItems() const { return m_items; }
    const DragHolder &getCommonHolder() const { return m_commonHolder; }
    // The common holder as a model object (null for a heading or none).
    TAdmObjectPtr commonHolderObject() const { return m_holderObject.lock(); }
    int getTypeMask() const { return m_typeMask; }

private:
    QList<TAdmObjectPtr> m_items;
    DragHolder m_commonHolder;
    std::weak_ptr<TAdmObject> m_holderObject;
    int m_typeMask = 0;
};

class ConnectionTreeDragDrop
{
public:
    explicit ConnectionTreeDragDrop(KorvaneMain &main);
    ~ConnectionTreeDragDrop();

    // What it asks of the window. objectAt: the model object of a row of either view; treeItemAt:
    // the tree's row; chooseFromMenu: shows the "Drag Menu" entries (key, tag) at the point and
    // answers the chosen tag, or the cancel tag; confirm: the yes/no question of several windows;
    // beep: every refusal sounds through it.
    std::function<TAdmObjectPtr(ColorOutlineView *, const QModelIndex &)> objectAt;
    std::function<ConnectionTreeItem(const QModelIndex &)> treeItemAt;
    std::function<bool()> isLogin;
    std::function<int(const QList<QPair<QString, int>> &entries, int cancelTag, const QPoint &globalPos)>
        chooseFromMenu;
    std::function<bool(const QString &title, const QString &message)> confirm;
    std::function<void()> beep;

    // The outline views' drag data source.
    QMimeData *writeItems(ColorOutlineView *view, const QModelIndexList &rows);
    Qt::DropAction validateDrop(ColorOutlineView *view, const QMimeData *data, const QModelIndex &target,
                                int childIndex);
    bool acceptDrop(ColorOutlineView *view, const QMimeData *data, const QModelIndex &target, int childIndex,
                    const QPoint &globalPos);
    // Edit menu's Copy and Paste.
    void copy();
    void paste();

    // The files that stand for the items outside the program (shortcut files written into a private
    // folder); empty when one item has none or a file cannot be written.
    QStringList propertyListForDragFilesWithItems(const QList<TAdmObjectPtr> &items);

    bool copyItems(const QList<TAdmObjectPtr> &items, const TAdmObjectPtr &holder, int mask,
                   const TAdmObjectPtr &target, bool withData);
    bool moveItems(const QList<TAdmObjectPtr> &items, const TAdmObjectPtr &holder, int mask,
                   const TAdmObjectPtr &target);
    bool reorderServer(const TAdmServerPtr &dragged, const TAdmServerPtr &target);
    // Copies the connection into the project, or (none) from its project to the local list. True
    // when the copy was made or there was nothing to copy (a local connection and no project).
    bool copyConnection(const TAdmServerPtr &connection, const TAdmProjectPtr &project);
    bool openExecuteBatchWithFiles(const QStringList &files, const TAdmServerPtr &server,
                                   const TAdmObjectPtr &database);
    // Moves (tag 0) or copies (tag 1) the files into the object space's query folder.
    bool moveOrCopySQLFiles(const QStringList &files, const TAdmObjectPtr &database, bool move);

private:
    DropTarget dropTargetOf(ColorOutlineView *view, const QModelIndex &target) const;
    // The object under a file drop; a kind's row (queries, tables) stands for its schema and gives its
    // type id in rowType (0 otherwise).
    TAdmObjectPtr dropTargetObject(ColorOutlineView *view, const QModelIndex &target, int *rowType) const;
    // Dropped data files: one import wizard per import type, for the schema, with the table offered.
    bool openImportWizardsWithFiles(const QStringList &files, const TAdmObjectPtr &database,
                                    const std::shared_ptr<TAdmTable> &table);
    bool acceptFileDrop(ColorOutlineView *view, const QStringList &files, const QModelIndex &target,
                        const QPoint &globalPos);
    bool connectionDrop(const QList<TAdmObjectPtr> &items, const TAdmObjectPtr &target);
    bool copyItemsByEntityMethod(const QList<TAdmObjectPtr> &items, const TAdmObjectPtr &target, int mask,
                                 bool withData);
    bool moveItemsByEntityMethod(const QList<TAdmObjectPtr> &items, const TAdmObjectPtr &target, int mask);
    void selectInTree(const TAdmObjectPtr &object);
    bool treeHasRow(const TAdmObjectPtr &object) const;
    void refreshByMask(int mask);
    void sound(int times);
    bool signedIn() const { return isLogin && isLogin(); }

    // The folder of the object shortcut files that drags and Copy put on the pasteboard; empty when it
    // cannot be made the user's own.
    static QString ShortcutFolder();

    KorvaneMain &m_main;
};
