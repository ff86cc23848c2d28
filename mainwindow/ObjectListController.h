#pragma once

// The main window's object list as the window wires it: the list's model, delegate and header
// joined to the view and the settings, the search field's keys and options menu, the reload for
// the listed kind, the selection following into the tree, the listed kind marked in the menus and
// the toolbar, and the bottom bar laid out for a kind. Its state is the window's object list view
// state, handed to it by the controller; the rest it reaches through the controller's public
// accessors. Main thread only.

#include "mainwindow/objectlist/ObjectListingState.h"
#include "model/TAdmObject.h"

#include <memory>

class KorvaneMain;
class SQLConnectionBase;
struct ObjectKindButton;
struct ObjectListViewState;

class ObjectListController
{
public:
    ObjectListController(KorvaneMain &main, ObjectListViewState &list) : m_main(main), m_list(list) {}

    // The list's model, its delegate and header, and the tree's selection switching the list.
    void connectObjectList();
    void connectSearchField();
    ObjectListSource objectListSource() const;
    // The listed kind's rows, from the selection and the search field.
    void reloadObjectList();
    void applySortIndicator();
    // A changed selection in the list selects the object's group row in the tree.
    void majoroutlineviewSelectionDidChange();
    void refilterObjectList();
    // Only the listed kind's View-menu item and toolbar item are checked.
    void markListedKind();
    void ButtonPrepare(const ObjectKindButton &kind);
    // The bottom bar of the kind a tree selection of this type id lists.
    void prepareBottomBarForTreeType(int typeId);
    // The object the bottom bar's buttons act on: the accessor of the listed kind, else the row.
    TAdmObjectPtr bottomBarSelectedObject() const;

private:
    void setupSearchOptionsMenu();
    // The listed object renamed on its connection's worker; the lists refresh once it is done.
    void renameOnWorker(const std::shared_ptr<SQLConnectionBase> &connection, const TAdmObjectPtr &object,
                        const QString &value);

    KorvaneMain &m_main;
    ObjectListViewState &m_list;
};
