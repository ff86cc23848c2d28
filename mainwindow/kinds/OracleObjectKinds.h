#pragma once

// The kinds of object the main window lists, one row each: the list that holds them, their pictures,
// their column set, the bottom bar's commands and the View menu's tag, the commands' tags, the menu
// family, the toolbar item, the status bar's count, the bottom bar's rule and how the kind's command
// switches the list, and for the kinds whose New and Design the main window runs itself, where a new
// object of the kind lives, which servers have it and what Design does when nothing of the kind is
// selected. The windows' tables read these rows, so a new kind is one more row.

#include <QString>
#include <QStringList>
#include <array>
#include <span>

// The rows name these kinds of rule by value; their values are read from their own headers by the
// files that name them, so that a change to one of them does not rebuild every reader of the rows.
enum class BottomBarRule;
enum class KindLayout;
enum class KindShape;
enum class MenuFamily;
enum class StatusListHolder;

enum class NewObjectTarget {
    None,   // New and Design are the kind's own commands, not the one routine of the rows
    Schema, // a schema-level kind: the passed or selected open schema
    Server, // a server-level kind: the passed or selected connection
};

enum class WhenNothingSelected {
    CreateNew, // Design opens the designer of a new object
    Nothing,
};

// Which part of the View menu shows the kind.
enum class ViewMenuClass {
    Others,   // an item of its own, or one in the "others" submenu
    Query,    // the saved queries' item
    Security, // users and roles: no item
};

struct OracleObjectKind
{
    int typeId;
    NewObjectTarget target;
    std::array<int, 4> serverTypes; // 0 ends the list
    WhenNothingSelected whenNothingSelected;

    struct List
    {
        const char *key;    // the listing's name ("tableEntities")
        const char *word;   // the word of its sort comparators ("SortTableBy_name")
        const char *button; // the command that lists the kind ("TableButton:")
    } list;
    struct Icons
    {
        const char *toolbar; // the picture of the kind's toolbar item and its others-menu entry
        const char *entity;  // the picture of an object in the list; null: by another property
        const char *design;  // the picture of the kind's designer tab; null: none
    } icons;
    struct Columns
    {
        const char *titleKey;      // the kind's name, a text key: the Customize Columns page's title
                                   // and the kind's entry in the others menus
        const char *preferenceKey; // where the chosen columns are kept
        int defaultCount;          // the columns shown before the user chose; -1: all
    } columns;
    struct Selectors
    {
        const char *add, *remove, *edit; // the bottom bar's New, Drop and Design; null: none
        const char *refresh;             // the list's Refresh
    } selectors;
    int viewMenuTag; // 0: no View-menu item
    ViewMenuClass viewMenuClass;
    // The class name of the designer that edits the kind, as the instance policy knows it: the
    // designer registry's name, or for saved queries the query tab's; null: none.
    const char *designer;
    struct Tags
    {
        int edit, add, remove, refresh; // the command tags of Design, New, Drop and Refresh; 0: none
        int kind;                       // the tag the Edit menu's Delete and Duplicate name the kind by
        int setPrivilege;               // the object menu's Set Privilege item; 0: none
    } tags;
    MenuFamily menuFamily; // whose rules enable the items of its objects' menus
    struct Toolbar
    {
        const char *item; // the identifier of the kind's toolbar item; null: none
        int typeId;       // the id the item and the kind's group row in the connection tree bear
    } toolbar;
    struct Status
    {
        const char *list;        // the holder's list the status bar counts
        StatusListHolder holder; // where that list lies
        const char *one, *many;  // the nouns of a count, text keys
    } status;
    BottomBarRule bottomBar; // what enables the bottom bar's buttons while the kind is listed
    struct Switching
    {
        KindShape shape;           // how the kind's command switches the list
        KindLayout layout;         // how the bottom bar is laid out for the kind
        bool bringsListForward;    // the command brings the object list's tab to the front
        bool relabelsSecurityItem; // the toolbar's security item takes the kind's name
    } switching;

    bool servedBy(int serverType) const;
};

// Every row, in the Customize Columns dialog's page order.
std::span<const OracleObjectKind> OracleObjectKindRows();

// The row of a type id, or null.
const OracleObjectKind *OracleObjectKindRowOf(int typeId);

// The row whose toolbar item and connection-tree group row bear an id, or null.
const OracleObjectKind *OracleObjectKindOfToolbarItem(int itemTypeId);

// The kind of a type id whose New and Design are the rows' routine, or null.
const OracleObjectKind *OracleObjectKindOfType(int typeId);

// The anonymous block that refreshes materialized views at once: one string literal holding the
// comma-separated qualified names, its single quotes doubled.
QString MaterializedViewRefreshBlock(const QStringList &qualifiedNames);

// The table of the rows of a materialized view log.
QString MaterializedViewLogTableName(const QString &logName);
