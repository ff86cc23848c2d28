#pragma once

// The object kinds the object list switches between, as data: the kind actions ("TableButton:")
// with the type id they list, how they switch (shape A lets the tree's group row switch the list,
// shape B lays out the bottom bar first), the bottom bar's layout and enabling family; the bottom
// bar's left and right controls by listed type; the View-menu and toolbar marks of a listed type;
// and the objects the set-privilege items select.

#include "mainwindow/kinds/KindSwitching.h"

#include <QList>
#include <QString>

struct ObjectKindButton
{
    QString action; // "TableButton:"
    int typeId = 0;
    KindShape shape = KindShape::B;
    KindLayout layout = KindLayout::Plain;
    bool bringsListForward = true; // PublicSynonymButton: leaves the tab in front alone
    bool relabelsSecurityItem = false;

    // "TableButtonPrepare" for "TableButton:".
    QString layoutRoutine() const;
    bool writesSelectedType() const
    {
        return layout != KindLayout::Synonym && layout != KindLayout::PublicSynonym;
    }
};

const QList<ObjectKindButton> &ObjectKindButtons();
const ObjectKindButton *ObjectKindButtonForAction(const QString &action);
// The kind whose action lists exactly this type id; null for none.
const ObjectKindButton *ObjectKindButtonForType(int typeId);
// The bottom-bar layout a tree selection of this type id prepares (6, the functions group, lays
// out the routines); null for connections, schemas, profiles and other ids.
const ObjectKindButton *TreeSelectionLayoutKind(int typeId);

// What the bottom bar's add, remove and edit controls run for a listed type; empty for none.
struct LeftControlActions
{
    QString add, remove, edit;
};
LeftControlActions LeftControlActionsOfType(int listedType);
// Open, import, export and any other right-hand control; exportProfileSelected: the focused
// outline's selected row is a saved profile.
enum class RightControl { Open, Import, Export, Other };
QString RightControlActionOfType(int listedType, RightControl control, bool exportProfileSelected);
// The list type the refresh control reloads by type id; 0 for none.
int RefreshControlTypeOfType(int listedType);

// The add button's menu of a listed type: the items' title keys and actions; empty keeps the
// button's menu. serverVersion is 0 without a connection.
struct AddMenuItem
{
    QString titleKey, action;
    bool operator==(const AddMenuItem &) const = default;
};
QList<AddMenuItem> AddMenuOfType(int listedType, int serverVersion);

// The View-menu item a listed type checks.
struct ListedKindMarks
{
    enum Class {
        Others,   // a kind with a View-menu tag, in the menu or in its "others" submenu
        Query,    // 10027
        Security, // users and roles: no View-menu item
        None
    };
    Class kindClass = None;
    int viewMenuTag = 0; // 0: no item
    int toolbarTag = 0;  // the tag of the kind's own toolbar item (functions: 6), for the "others" class
};
ListedKindMarks ListedKindMarksOf(int typeId);
constexpr int kViewMenuOthersTag = 10015;

// The object a set-privilege item's tag selects in the privilege manager.
struct PrivilegeTarget
{
    enum Accessor {
        None,
        Database,   // GetSelectedDatabase
        Table,      // GetSelectedTable
        View,       // GetSelectedView
        StoredProc, // GetSelectedStoredProc: NO
        Schema,     // FilterSchemaOnly of GetSelectedDatabase
        OfType      // GetSelectedAdmObjectOfType: typeId
    };
    Accessor accessor = None;
    int typeId = 0;
    bool operator==(const PrivilegeTarget &) const = default;
};
PrivilegeTarget PrivilegeTargetOfTag(int tag);
