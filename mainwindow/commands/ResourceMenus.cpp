/*
 * Builds the application's menus as lists of MenuEntry values: the main menus, the context menu of
 * each object type, and the entries of the submenus that depend on an object's state, the toolbar
 * or the cloud projects. Fixed menus are mostly written as CommandRow tables that FromRows turns
 * into entries, while parts with submenus are joined to them with Concat. TypeMenuEntries chooses
 * the menu by type id, FileTypeMenuEntries adapts it, and MaintenanceEntries supplies what belongs
 * under its maintain item. The builders return new lists and keep no state, so callers may change
 * what they get. Actions are names, and their spelling must agree with the tables that look them
 * up.
 */
#include "mainwindow/commands/ResourceMenus.h"

#include "Common/ObjectTypeId.h"
#include "mainwindow/kinds/ActionTags.h"
#include "mainwindow/kinds/OracleObjectKinds.h"

namespace resource_menu_tables {

using Entries = std::vector<MenuEntry>;

// A row of a command menu table: a null key is a separator.
struct CommandRow
{
    // The key of the title's text, not the text itself; null makes the whole row a separator and
    // the other fields are then ignored.
    const char *titleKey;
    // Chooses MenuDialogItem instead of MenuItem when the entry is built.
    bool dialog;
    // The shortcut's character, or 0 for none.
    char key;
    // May be null in a row that is no separator: the maintain item and the rename item of public
    // synonyms have none.
    const char *action;
    // Not unique: many rows bear 0, and some items share a tag on purpose, so a tag alone does not
    // always identify an item.
    int tag;
};

constexpr CommandRow kSeparatorRow{nullptr, false, 0, nullptr, 0};
// In the schema menu and the Tools menu.
constexpr CommandRow kStructureSyncRow{"structuresynchronization", true, 0,
                                       "StructureSynchronizeButton:", kTagStructureSynchronize};

// Keeps the order of the rows and gives one entry per row. Submenus cannot be written as rows, so
// menus that have some join several lists with Concat.
Entries FromRows(std::initializer_list<CommandRow> rows)
{
    Entries entries;
    for (const CommandRow &row : rows) {
        // Tested before anything else, because the title key is used to build the entry below.
        if (!row.titleKey) {
            entries.push_back(MenuSeparator());
            continue;
        }
        // The maintain item has neither action nor target; a builder gives it its submenu.
        const bool maintain = row.tag == kMaintainTag && !row.action;
        // The last argument is false for the maintain item only. Both halves of the maintain test
        // matter: the rename item of public synonyms has a null action too, but it bears its own
        // tag 1724 and is built like an ordinary item.
        MenuEntry entry = row.dialog ? MenuDialogItem(row.titleKey, row.action, row.tag, !maintain)
                                     : MenuItem(row.titleKey, row.action, row.tag, !maintain);
        // WithKey answers the entry with its shortcut, so the result has to be assigned back.
        if (row.key)
            entry = WithKey(entry, row.key);
        entries.push_back(entry);
    }
    return entries;
}

// One row shared by the menus of all kinds that have maintenance. MaintenanceEntries builds the
// matching items from the selected object's state, so they are not part of the fixed tables.
constexpr CommandRow Maintain{"maintain", false, 0, nullptr, kMaintainTag};

// The View menu's toggles, its kind items and the held items; a key goes with Command.
MenuEntry Checkable(const char *titleKey, const char *action, int tag, char key = 0)
{
    MenuEntry entry = MenuItem(titleKey, action, tag);
    entry.checkable = true;
    // Without a key the entry is returned as it is; calling WithKey with 0 would ask for a
    // shortcut without a character. Items that need other modifiers leave the key out here and
    // wrap the result in WithKey themselves.
    return key ? WithKey(entry, key) : entry;
}

// The separator and both orders bear 10006, so the three can be addressed together; the action
// tells ascending from descending.
Entries SortMenu()
{
    MenuEntry ascending = MenuItem("ascendingorder", "AscendingOrder:", 10006);
    // Ascending starts as the marked order, and descending starts unmarked but able to take the
    // mark.
    ascending.stateOn = true;
    MenuEntry descending = MenuItem("descendingorder", "DescendingOrder:", 10006);
    descending.checkable = true;
    return {MenuSeparator(10006), ascending, descending};
}

// The kinds of the View menu's others submenu and of the toolbar's others pull-down, in their
// order, by the ids their toolbar items bear; a kind's title, command and View-menu tag are in its
// row. The View menu leaves out the kinds with a View item of their own and breaks its submenu
// after some.
struct OtherKind
{
    int itemId;
    bool ownViewItem, viewBreak;
};

// The order is shared by OthersSubmenu and OthersMenuEntries, so moving a row changes both menus.
// The first four rows also form the group that OthersMenuEntries sets off with a separator; a row
// put among them shifts that border.
constexpr OtherKind kOtherKinds[] = {
    {kTypeIdDirectory, false, true},
    {kTypeIdPublicDatabaseLink, false, true},
    {kTypeIdPublicSynonym, false, false},
    {kTypeIdTablespace, false, true},
    {kTypeIdTable, true, false},
    {kTypeIdView, true, false},
    {kTypeIdFunction, true, false},
    {kTypeIdDatabaseLink, false, true},
    {kTypeIdIndex, false, false},
    {kTypeIdJava, false, false},
    {kTypeIdMaterializedView, false, false},
    {kTypeIdMaterializedViewLog, false, false},
    {kTypeIdPackage, false, false},
    {kTypeIdSequence, false, false},
    {kTypeIdSynonym, false, false},
    {kTypeIdTrigger, false, false},
    {kTypeIdType, false, false},
    {kTypeIdXMLSchema, false, false},
    {kTypeIdRecycleBin, false, false},
};

// With a row for every kind the result is directory, break, public database link, break, public
// synonym and tablespace, break, database link, break, and then the rest from index to recycle bin
// without further breaks.
Entries OthersSubmenu()
{
    Entries entries;
    for (const OtherKind &other : kOtherKinds) {
        const OracleObjectKind *kind = OracleObjectKindOfToolbarItem(other.itemId);
        // Tables, views and functions are left out because MainViewMenuEntries lists them itself.
        // The test for a missing kind must come before kind is read below, and a row passed over
        // here loses its break too.
        if (other.ownViewItem || !kind)
            continue;
        // Tagged with the kind's View menu tag, unlike OthersMenuEntries, which tags the same
        // kinds with their toolbar item ids.
        entries.push_back(Checkable(kind->columns.titleKey, kind->list.button, kind->viewMenuTag));
        if (other.viewBreak)
            entries.push_back(MenuSeparator());
    }
    return entries;
}

Entries WithClose(Entries entries)
{
    // The list is taken by value, so the separator and the close item are added to the function's
    // own copy and a caller's list changes only if it is assigned the result.
    entries.push_back(MenuSeparator());
    entries.push_back(WithKey(MenuItem("close", "performClose:", 0, false), 'w'));
    return entries;
}

Entries Concat(std::initializer_list<Entries> parts)
{
    // The elements of an initializer list are constant, so the entries are copied, not moved. An
    // empty part adds nothing, and no separator is put between parts: the tables must bring their
    // own.
    Entries all;
    for (const Entries &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The dump item: the structure alone, or (the tag) with the data.
MenuEntry DumpItem(const char *action, int dataTag)
{
    // Both items send the same action and only the tag separates them: 0 asks for the structure,
    // dataTag for the data as well. For schemas that tag is 135 and for tables 239, so dataTag
    // must not be 0.
    return MenuWithSubmenu(
        "dumptofile", 0, QString(),
        FromRows({{"structureonly", false, 0, action, 0}, {"structureanddata", false, 0, action, dataTag}}));
}

// The connection menu of a connection row; the colour item goes in before the refresh item.
Entries ConnectionMenu()
{
    // Three parts, because the two project submenus in the middle cannot be rows. They are created
    // empty with the tags 1111 for copying and 1110 for moving; CloudTargetEntries builds the
    // entries for such submenus.
    return Concat({FromRows({{"openconnection", false, 0, "OpenConnection:", 101},
                             {"closeconnection", false, 0, "CloseConnection:", 102},
                             kSeparatorRow,
                             {"editconnection", true, 0, "ConnectionProperties:", 104},
                             {"duplicateconnection", false, 0, "DuplicateConnection:", 105},
                             {"removeconnection", true, 0, "RemoveConnection:", 107},
                             {"rename", false, 0, "RenameConnection:", 110},
                             {"connectioninformation", false, 0, "ConnectionInformation:", 109},
                             kSeparatorRow}),
                   {MenuWithSubmenu("copytoproject", 1111, QString(), {}),
                    MenuWithSubmenu("movetoproject", 1110, QString(), {})},
                   FromRows({kSeparatorRow,
                             {"console", false, 0, "ConsoleButton:", 111},
                             {"servermonitor", false, 0, "ServerMonitorButton:", 0},
                             {"executesqlfile", false, 0, "ExecuteBatchFile:", 113},
                             {"findindatabase", true, 0, "FindInDatabase:", 0},
                             {"importtomodel", true, 0, "ImportIntoModel:", 0},
                             {"gotosettingsfolder", false, 0, "GoToSettingsSavePath:", 190},
                             kSeparatorRow,
                             {"refreshconnection", false, 0, "RefreshConnection:", 106}})});
}

Entries SchemaMenu()
{
    // The dump item follows structure synchronization directly, in the same group, because neither
    // list ends or begins with a separator.
    return Concat({FromRows({{"opendatabase", false, 0, "OpenDatabase:", 121},
                             {"closedatabase", false, 0, "CloseDatabase:", 125},
                             kSeparatorRow,
                             {"findinschema", true, 0, "FindInSchema:", 127},
                             {"importtomodel", true, 0, "ImportIntoModel:", 0},
                             {"datatransfer", true, 0, "DataTransferButton:", kTagDataTransfer},
                             {"datasynchronize", true, 0, "DataSynchronizeButton:", kTagDataSynchronize},
                             kStructureSyncRow}),
                   {DumpItem("DumpDatabaseToSQLFile:", 135)}});
}

Entries TableMenu()
{
    // The first two items send the same OpenTable: action; the tag 202 is what marks the one that
    // leaves large objects for later. Changing that tag would make the two alike to the receiver.
    return Concat({FromRows({{"opentable", false, 0, "OpenTable:", kTagOpenTable},
                             {"opentablelargeobjectslater", false, 0, "OpenTable:", 202},
                             kSeparatorRow,
                             {"designtable", true, 0, "DesignTable:", kTagDesignTable},
                             {"newtable", true, 0, "NewTable:", kTagNewTable},
                             {"deletetable", true, 0, "DeleteTable:", kTagDeleteTable},
                             {"duplicatetable", false, 0, "DuplicateTable:", 0},
                             {"duplicatestructure", false, 0, "DuplicateTableStructure:", 0},
                             {"emptytable", true, 0, "EmptyTable:", 0},
                             {"truncatetable", true, 0, "TruncateTable:", 0},
                             kSeparatorRow,
                             {"importwizard", true, 0, "ImportWizard:", kTagImportTable},
                             {"exportwizard", true, 0, "ExportWizard:", kTagExportTable},
                             kSeparatorRow,
                             Maintain,
                             {"rename", false, 0, "RenameTable:", 0},
                             {"copyname", false, 0, "CopyNameToClipboard:", 0}}),
                   {DumpItem("DumpTableSQLFile:", 239)},
                   FromRows({kSeparatorRow, {"refresh", false, 0, "RefreshTable:", 0}})});
}

Entries ViewMenu()
{
    // The import item stays in this list, and FileTypeMenuEntries takes it out again by its tag
    // for the File menu.
    return FromRows({{"openview", false, 0, "OpenView:", kTagOpenView},
                     {"designview", true, 0, "DesignView:", kTagDesignView},
                     {"newview", true, 0, "NewView:", kTagNewView},
                     {"deleteview", true, 0, "DeleteView:", kTagDeleteView},
                     {"duplicateview", false, 0, "DuplicateView:", 0},
                     kSeparatorRow,
                     {"importwizard", true, 0, "ImportWizardForView:", kTagImportView},
                     {"exportwizard", true, 0, "ExportWizardForView:", kTagExportView},
                     kSeparatorRow,
                     Maintain,
                     {"rename", false, 0, "RenameView:", 308},
                     kSeparatorRow,
                     {"refresh", false, 0, "RefreshView:", 309}});
}

Entries StoredProcMenu()
{
    // Used for procedures and functions alike. There is no rename item, and the maintain item
    // therefore stands in a group of its own.
    return FromRows({{"designstoredproc", true, 0, "DesignStoredProc:", kTagDesignStoredProc},
                     {"newstoredproc", true, 0, "NewStoredProc:", kTagNewStoredProc},
                     {"deletestoredproc", true, 0, "DeleteStoredProc:", kTagDeleteStoredProc},
                     {"duplicatestoredproc", false, 0, "DuplicateStoredProc:", 0},
                     kSeparatorRow,
                     {"executestoredproc", true, 0, "ExecuteStoredProc:", kTagExecuteStoredProc},
                     {"debugstoredproc", true, 0, "DebugStoredProc:", 0},
                     kSeparatorRow,
                     Maintain,
                     kSeparatorRow,
                     {"refresh", false, 0, "RefreshStoredProc:", 406}});
}

Entries QueryMenu()
{
    // ExportQuery: is one of the actions that ForwardedCommand renames, here to
    // "ExportWizardForQuery:". Queries have no maintain item, in line with MaintenanceEntries,
    // which has no case for them.
    return FromRows({{"openquery", false, 0, "OpenQuery:", kTagOpenQuery},
                     {"designquery", true, 0, "DesignQuery:", kTagDesignQuery},
                     {"newquery", true, 0, "NewQuery:", kTagNewQuery},
                     {"deletequery", true, 0, "DeleteQuery:", kTagDeleteQuery},
                     {"duplicatequery", false, 0, "DuplicateQuery:", 0},
                     {"rename", false, 0, "RenameQuery:", 0},
                     kSeparatorRow,
                     {"exportwizard", true, 0, "ExportQuery:", kTagExportQuery},
                     kSeparatorRow,
                     {"refresh", false, 0, "RefreshQuery:", 2207}});
}

Entries ProfileMenu()
{
    // Serves every type id that IsProfileType accepts. All items bear tag 0, so only their actions
    // tell them apart.
    return FromRows({{"openprofile", false, 0, "OpenProfile:", 0},
                     {"deleteprofile", true, 0, "DeleteProfile:", 0},
                     {"duplicateprofile", false, 0, "DuplicateProfile:", 0},
                     kSeparatorRow,
                     {"refresh", false, 0, "RefreshProfile:", 0}});
}

Entries SynonymMenu(bool isPublic)
{
    // Both variants keep one layout, and the tags of the public one lie 20 above the others:
    // design is 1701 or 1721, refresh 1705 or 1725. An item added here needs a title, an action
    // and a tag for each variant.
    return FromRows({{isPublic ? "designpublicsynonym" : "designsynonym", true, 'd',
                      isPublic ? "DesignPublicSynonym:" : "DesignSynonym:", isPublic ? 1721 : 1701},
                     {isPublic ? "newpublicsynonym" : "newsynonym", true, 'n',
                      isPublic ? "NewPublicSynonym:" : "NewSynonym:", isPublic ? 1722 : 1702},
                     {isPublic ? "deletepublicsynonym" : "deletesynonym", true, 0,
                      isPublic ? "DeletePublicSynonym:" : "DeleteSynonym:", isPublic ? 1723 : 1703},
                     kSeparatorRow,
                     // No rename command for public synonyms: the item stays, without an action.
                     {"rename", false, 0, isPublic ? nullptr : "RenameSynonym:", isPublic ? 1724 : 1704},
                     kSeparatorRow,
                     {"refresh", false, 0,
                      isPublic ? "RefreshPublicSynonym:" : "RefreshSynonym:", isPublic ? 1725 : 1705}});
}

Entries DatabaseLinkMenu(bool isPublic)
{
    // Database links have no design item and no rename item. The new and refresh items have a tag
    // per variant, 1712 and 1714 or 1716 and 1718, while the delete items share one tag, and
    // ForwardedCommand sends both of their actions to "DropDatabaseLink".
    return FromRows({{isPublic ? "newpublicdatabaselink" : "newdatabaselink", true, 'n',
                      isPublic ? "NewPublicDatabaseLink:" : "NewDatabaseLink:", isPublic ? 1716 : 1712},
                     {isPublic ? "deletepublicdatabaselink" : "deletedatabaselink", true, 0,
                      isPublic ? "DeletePublicDatabaseLink:" : "DeleteDatabaseLink:", kTagDropDatabaseLink},
                     kSeparatorRow,
                     {"refresh", false, 0, isPublic ? "RefreshPublicDatabaseLink:" : "RefreshDatabaseLink:",
                      isPublic ? 1718 : 1714}});
}

} // namespace resource_menu_tables

using namespace resource_menu_tables;

// Decides which types get the common profile menu in TypeMenuEntries and the close item in
// FileTypeMenuEntries, so a new profile type needs only its id in this list.
bool IsProfileType(int typeId)
{
    // In TypeMenuEntries this list is read only for ids without a case of their own; an id that
    // gets a case there no longer receives the profile menu.
    for (int profile : {2, 3, 129, 130, 131, 132, 134, 153})
        if (typeId == profile)
            return true;
    return false;
}

std::vector<MenuEntry> MainFileMenuEntries()
{
    // Save and save as share the letter s; the added Shift modifier is what keeps the two
    // shortcuts apart.
    return {WithKey(MenuItem("close", "performClose:", 0, false), 'w'),
            WithKey(MenuItem("save", "Save:", 0, false), 's'),
            WithKey(MenuDialogItem("saveas", "SaveAs:", 0, false), 's', MenuModifiers::CommandShift)};
}

// The entries describe the starting state. List is on and its counterpart detail is off; both send
// ToggleShowDetail: and are told apart by the tags 10001 and 10002. The third view of that action,
// tagged 10003, comes from HeldViewItemEntries.
std::vector<MenuEntry> MainViewMenuEntries(int systemVersion)
{
    MenuEntry list = Checkable("list", "ToggleShowDetail:", 10001);
    list.stateOn = true;
    // This submenu and the others submenu below are given a name as third argument; most submenus
    // in the other builders pass an empty one.
    MenuEntry sortBy = MenuWithSubmenu("sortby", 0, QStringLiteral("sortby"), SortMenu());
    MenuEntry customize = MenuDialogItem("customizecolumns", "CustomizeColumns:", 10007);
    MenuEntry others = MenuWithSubmenu("others", 10015, QStringLiteral("others"), OthersSubmenu());
    // The digits run 1, 2, 3 and then 5 for queries: the others submenu stands in the fourth place
    // and has no shortcut. The connection item is wrapped in WithKey because its z goes with
    // Command and Control, which Checkable's own key parameter cannot express.
    Entries entries{list,
                    Checkable("detail", "ToggleShowDetail:", 10002),
                    MenuSeparator(),
                    sortBy,
                    customize,
                    MenuSeparator(),
                    Checkable("showstatusbar", "ToggleStatusBar:", 10061),
                    WithKey(Checkable("showconnection", "ToggleConnectionTree:", 10062), 'z',
                            MenuModifiers::CommandControl),
                    Checkable("showobjectinformation", "ToggleObjectInformation:", 10008, 'i'),
                    Checkable("showkorvanecloudactivity", "ToggleActivityLog:", 10064),
                    MenuSeparator(),
                    Checkable("table", "TableButton:", 10011, '1'),
                    Checkable("view", "ViewButton:", 10012, '2'),
                    Checkable("function", "StoredProcButton:", 10013, '3'),
                    others,
                    Checkable("query", "QueryButton:", 10027, '5'),
                    MenuSeparator(),
                    WithKey(MenuItem("querylog", "OpenQueryLog:", 0), 'l')};
    // Below version 7 the item is absent altogether, together with its separator, so that the menu
    // does not end in a separator.
    if (systemVersion >= 7) {
        MenuEntry fullScreen = MenuItem("Enter Full Screen", "toggleFullScreen:", 10010, false);
        // Literal marks the title as the text to show; without it, "Enter Full Screen" would be
        // taken for a title key.
        fullScreen.literal = true;
        entries.push_back(MenuSeparator());
        entries.push_back(WithKey(fullScreen, 'f', MenuModifiers::CommandControl));
    }
    return entries;
}

std::vector<MenuEntry> HeldViewItemEntries()
{
    // Connection and object list flattening send the same action, so the tags 10004 and 10005 must
    // stay distinct.
    MenuEntry flattenConnection = Checkable("flattenconnection", "ToggleFlatten:", 10004);
    MenuEntry flattenList = Checkable("flattenobjectlist", "ToggleFlatten:", 10005);
    // Both flatten items start switched on; the diagram and the outline tree items keep the state
    // Checkable gives them.
    flattenConnection.stateOn = flattenList.stateOn = true;
    return {Checkable("erdiagram", "ToggleShowDetail:", 10003), flattenConnection, flattenList,
            WithKey(Checkable("showoutlinetree", "ToggleOutlineTree:", 10063), 'x',
                    MenuModifiers::CommandControl)};
}

std::vector<MenuEntry> ConnectionSortMenuEntries()
{
    // Both items have the same action and the same tag, and the submenus that hold them bear 108
    // as well, so neither action nor tag tells name from type: only the title and the position do.
    return {MenuItem("byname", "UseDefaultSorting:", 108, false),
            MenuItem("bytype", "UseDefaultSorting:", 108, false)};
}

std::vector<MenuEntry> MainToolsMenuEntries()
{
    // One row per tool window, then the selected connection's console under the program it starts.
    std::vector<MenuEntry> entries =
        FromRows({{"datatransfer", true, 0, "DataTransferButton:", kTagDataTransfer},
                  {"datasynchronize", true, 0, "DataSynchronizeButton:", kTagDataSynchronize},
                  {"privilegemanager", true, 0, "PrivilegeManagerButton:", 0},
                  kStructureSyncRow});
    // The title is a program's name and not a key, hence literal. The item sends the same
    // ConsoleButton: action as the one in the connection menu but has its own tag.
    MenuEntry console = MenuItem("SQL*Plus", "ConsoleButton:", kTagSQLPlus, false);
    console.literal = true;
    entries.push_back(MenuSeparator());
    entries.push_back(console);
    return entries;
}

std::vector<MenuEntry> GeneralConnectionMenuEntries()
{
    // The refresh item names syncAndRefreshConnectionTree: directly, which is what
    // ForwardedCommand makes of the "RefreshConnection:" used in ConnectionMenu. Both bear tag
    // 106.
    return {MenuDialogItem("newconnection", "NewConnection:", 103, false),
            MenuItem("closeallconnections", "CloseAllConnection:", 30004, false), MenuSeparator(),
            // The texts of the two exchange items carry their dots already (the File menu shows them too).
            MenuItem("exportconnections", "ExportConnections:", 0, false),
            MenuItem("importconnections", "ImportConnections:", 0, false), MenuSeparator(),
            MenuItem("servermonitor", "ServerMonitorButton:", 0, false), MenuSeparator(),
            MenuWithSubmenu("sort", 108, QString(), ConnectionSortMenuEntries()), MenuSeparator(),
            MenuItem("refreshconnection", "syncAndRefreshConnectionTree:", 106, false)};
}

std::vector<MenuEntry> CloudRootMenuEntries()
{
    // Close all and refresh repeat the actions and tags of GeneralConnectionMenuEntries (30004 and
    // 106), so the same handling serves both menus.
    return {MenuDialogItem("newproject", "NewProject:", 2801, false), MenuSeparator(),
            MenuItem("closeallconnections", "CloseAllConnection:", 30004, false), MenuSeparator(),
            MenuItem("refresh", "syncAndRefreshConnectionTree:", 106, false)};
}

std::vector<MenuEntry> CloudProjectMenuEntries()
{
    // The project items are tagged 2801 to 2805 in the order in which they appear. Rename opens
    // the project's properties, so it is a dialog item here, unlike the rename items of most
    // object menus.
    return {MenuDialogItem("newconnection", "NewConnection:", 103, false),
            MenuSeparator(),
            MenuDialogItem("newproject", "NewProject:", 2801, false),
            MenuItem("deleteproject", "DeleteProject:", 2802, false),
            MenuDialogItem("rename", "ProjectProperties:", 2803, false),
            MenuSeparator(),
            MenuDialogItem("collaboratewith", "ProjectMemberProperties:", 2804, false),
            MenuItem("quitproject", "QuitProject:", 2805, false),
            MenuSeparator(),
            MenuWithSubmenu("sort", 108, QString(), ConnectionSortMenuEntries()),
            MenuSeparator(),
            MenuItem("refresh", "syncAndRefreshConnectionTree:", 106, false)};
}

// Gives the full menu, with the maintain item still without its submenu. The longer or shared
// menus have their own functions; the others are written out in their case.
std::vector<MenuEntry> TypeMenuEntries(int typeId)
{
    switch (typeId) {
    case kTypeIdConnection:
        return ConnectionMenu();
    case kTypeIdSchema:
        return SchemaMenu();
    case kTypeIdTable:
        return TableMenu();
    case kTypeIdView:
        return ViewMenu();
    // Both ids share one menu, as they share one class in AlterObjectOfKind.
    case kTypeIdProcedure:
    case kTypeIdFunction:
        return StoredProcMenu();
    case kTypeIdQuery:
        return QueryMenu();
    // The letters d and n return in the menus of several kinds below; they do not clash as long as
    // only one kind's menu is in use at a time.
    case kTypeIdSequence:
        return FromRows({{"designsequence", true, 'd', "DesignSequence:", kTagSequenceProperties},
                         {"newsequence", true, 'n', "NewSequence:", kTagNewSequence},
                         {"deletesequence", true, 0, "DeleteSequence:", kTagDropSequence},
                         {"setprivilege", true, 0, "SetPrivilegeButton:", 1506},
                         kSeparatorRow,
                         {"rename", false, 0, "RenameSequence:", 1504},
                         kSeparatorRow,
                         {"refresh", false, 0, "RefreshSequence:", kTagRefreshSequence}});
    case kTypeIdSynonym:
        // The argument picks the variant: false for a schema's own synonyms, true for public ones.
        return SynonymMenu(false);
    case kTypeIdPublicSynonym:
        return SynonymMenu(true);
    case kTypeIdDatabaseLink:
        return DatabaseLinkMenu(false);
    case kTypeIdPublicDatabaseLink:
        return DatabaseLinkMenu(true);
    // Specification and body are designed through separate items; only the first has a shortcut.
    // Execute and debug stand in a group of their own, as in the menu of procedures.
    case kTypeIdPackage:
        return FromRows({{"designpackage", true, 'd', "DesignPackage:", kTagDesignPackage},
                         {"designpackagebody", true, 0, "DesignPackageBody:", kTagDesignPackageBody},
                         {"newpackage", true, 0, "NewPackage:", kTagNewPackage},
                         {"deletepackage", true, 0, "DeletePackage:", kTagDropPackage},
                         {"setprivilege", true, 0, "SetPrivilegeButton:", 1740},
                         kSeparatorRow,
                         {"executepackage", true, 0, "ExecutePackage:", kTagExecutePackage},
                         {"debugpackage", true, 0, "DebugPackage:", 1736},
                         kSeparatorRow,
                         Maintain,
                         kSeparatorRow,
                         {"refresh", false, 0, "RefreshPackage:", kTagRefreshPackage}});
    // Object types and collection types have two items with different actions but one tag.
    // ValidateMenuItem decides by family, tag and selection, so it cannot enable one without the
    // other.
    case kTypeIdType:
        return FromRows({{"designtype", true, 'd', "DesignType:", kTagTypeProperties},
                         {"designtypebody", true, 0, "DesignTypeBody:", kTagTypeBodyProperties},
                         {"newobjecttype", true, 0, "NewObjectType:", kTagNewObjectType},
                         {"newcollectiontype", true, 0, "NewCollectionType:", kTagNewObjectType},
                         {"deletetype", true, 0, "DeleteType:", kTagDropType},
                         {"setprivilege", true, 0, "SetPrivilegeButton:", 1616},
                         kSeparatorRow,
                         Maintain,
                         kSeparatorRow,
                         {"refresh", false, 0, "RefreshType:", kTagRefreshType}});
    // Rename stands right under the maintain item in one group, as it does for indexes and
    // tablespaces.
    case kTypeIdTrigger:
        return FromRows({{"designtrigger", true, 'd', "DesignTrigger:", kTagDesignTrigger},
                         {"newtrigger", true, 0, "NewTrigger:", kTagNewTrigger},
                         {"deletetrigger", true, 0, "DeleteTrigger:", kTagDropTrigger},
                         kSeparatorRow,
                         Maintain,
                         {"rename", false, 0, "RenameTrigger:", kTagRenameTrigger},
                         kSeparatorRow,
                         {"refresh", false, 0, "RefreshTrigger:", kTagRefreshTrigger}});
    case kTypeIdIndex:
        return FromRows({{"designindex", true, 'd', "DesignIndex:", kTagDesignIndex},
                         {"newindex", true, 'n', "NewIndex:", kTagNewIndex},
                         {"deleteindex", true, 0, "DeleteIndex:", kTagDropIndex},
                         kSeparatorRow,
                         Maintain,
                         {"rename", false, 0, "RenameIndex:", 1753},
                         kSeparatorRow,
                         {"refresh", false, 0, "RefreshIndex:", kTagRefreshIndex}});
    // The menu has two refreshes: ManualRefreshMaterializedView: refreshes the view's data, while
    // RefreshMaterializedView: at the end is the list refresh that the kind's row in kRunners
    // names. Swapping them would change what the user's click does on the server.
    case kTypeIdMaterializedView:
        return FromRows(
            {{"openmaterializedview", false, 'o', "OpenMaterializedView:", kTagOpenMaterializedView},
             {"designmaterializedview", true, 'd', "DesignMaterializedView:", kTagDesignMaterializedView},
             {"newmaterializedview", true, 0, "NewMaterializedView:", kTagNewMaterializedView},
             {"deletematerializedview", true, 0, "DeleteMaterializedView:", kTagDropMaterializedView},
             {"refreshmaterialview", false, 0,
              "ManualRefreshMaterializedView:", kTagManualRefreshMaterializedView},
             {"setprivilege", true, 0, "SetPrivilegeButton:", 176104},
             kSeparatorRow,
             {"exportwizard", true, 0, "ExportMaterializedView:", kTagExportMaterializedView},
             kSeparatorRow,
             Maintain,
             kSeparatorRow,
             {"refresh", false, 0, "RefreshMaterializedView:", kTagRefreshMaterializedView}});
    // Design comes before open here, the reverse of the materialized view menu, and the letters d
    // and o keep their meaning in both.
    case kTypeIdMaterializedViewLog:
        return FromRows(
            {{"designmaterializedviewlog", true, 'd',
              "DesignMaterializedViewLog:", kTagDesignMaterializedViewLog},
             {"openmaterializedviewlog", false, 'o', "OpenMaterializedViewLog:", kTagOpenMaterializedViewLog},
             {"newmaterializedviewlog", true, 0, "NewMaterializedViewLog:", kTagNewMaterializedViewLog},
             {"deletematerializedviewlog", true, 0,
              "DeleteMaterializedViewLog:", kTagDropMaterializedViewLog},
             kSeparatorRow,
             Maintain,
             kSeparatorRow,
             {"refresh", false, 0, "RefreshMaterializedViewLog:", kTagRefreshMaterializedViewLog}});
    // The maintain item's submenu depends strongly on the tablespace's status; MaintenanceEntries
    // works out which changes are offered.
    case kTypeIdTablespace:
        return FromRows({{"designtablespace", true, 'd', "DesignTablespace:", kTagTablespaceProperties},
                         {"newtablespace", true, 'n', "NewTablespace:", kTagNewTablespace},
                         {"deletetablespace", true, 0, "DeleteTablespace:", kTagDropTablespace},
                         kSeparatorRow,
                         Maintain,
                         {"rename", false, 0, "RenameTablespace:", kTagRenameTablespace},
                         kSeparatorRow,
                         {"refresh", false, 0, "RefreshTablespace:", kTagRefreshTablespace}});
    // Directories have no maintain item and no rename item, so the refresh follows the first group
    // directly.
    case kTypeIdDirectory:
        return FromRows({{"designdirectory", true, 'd', "DesignDirectory:", kTagDesignDirectory},
                         {"newdirectory", true, 0, "NewDirectory:", kTagNewDirectory},
                         {"deletedirectory", true, 0, "DeleteDirectory:", kTagDropDirectory},
                         {"setprivilege", true, 0, "SetPrivilegeButton:", kTagDesignJava},
                         kSeparatorRow,
                         {"refresh", false, 0, "RefreshDirectory:", kTagRefreshDirectory}});
    case kTypeIdJava:
        return FromRows({{"designjava", true, 'd', "DesignJava:", kTagDesignJava},
                         {"newjava", true, 0, "NewJava:", kTagNewJava},
                         {"deletejava", true, 0, "DeleteJava:", kTagDropJava},
                         {"setprivilege", true, 0, "SetPrivilegeButton:", 1792},
                         kSeparatorRow,
                         Maintain,
                         kSeparatorRow,
                         {"refresh", false, 0, "RefreshJava:", kTagRefreshJava}});
    // There is no design item, and none of the items has a shortcut.
    case kTypeIdXMLSchema:
        return FromRows({{"newxmlschema", true, 0, "NewXMLSchema:", kTagNewXMLSchema},
                         {"deletexmlschema", true, 0, "DeleteXMLSchema:", kTagDropXMLSchema},
                         kSeparatorRow,
                         Maintain,
                         kSeparatorRow,
                         {"refresh", false, 0, "RefreshXMLSchema:", kTagRefreshXMLSchema}});
    // The first group acts on the selected entry, the second on a whole bin. The actions of the
    // second group must keep the spelling used in kPurges, or RecycleBinPurgeOfAction will not
    // find their statements.
    case kTypeIdRecycleBin:
        return FromRows(
            {{"flashbacktable", false, 0, "FlashbackRecycleBinObject:", kTagFlashbackRecycleBinObject},
             {"purgeobject", true, 0, "PurgeRecycleBinObject:", kTagPurgeRecycleBinObject},
             kSeparatorRow,
             {"purgerecyclebin", true, 0, "PurgeRecycleBin:", 1813},
             {"purgedbarecyclebin", true, 0, "PurgeDBARecycleBin:", 1814},
             kSeparatorRow,
             {"refresh", false, 0, "RefreshRecycleBin:", kTagRefreshRecycleBin}});
    // Users have a maintain item and roles, below, have none: locking and password expiry apply to
    // accounts only.
    case kTypeIdServerUser:
        return FromRows({{"designuser", true, 0, "DesignServerUser:", kTagDesignServerUser},
                         {"newuser", true, 0, "NewServerUser:", kTagNewServerUser},
                         {"deleteuser", true, 0, "DeleteServerUser:", kTagDeleteServerUser},
                         {"duplicateuser", false, 0, "DuplicateServerUser:", 0},
                         kSeparatorRow,
                         Maintain,
                         kSeparatorRow,
                         {"refresh", false, 0, "RefreshServerUser:", kTagRefreshServerUser}});
    case kTypeIdServerRole:
        return FromRows({{"designrole", true, 0, "DesignServerRole:", kTagDesignServerRole},
                         {"newrole", true, 0, "NewServerRole:", kTagNewServerRole},
                         {"deleterole", true, 0, "DeleteServerRole:", kTagDeleteServerRole},
                         {"duplicaterole", false, 0, "DuplicateServerRole:", 0},
                         kSeparatorRow,
                         {"refresh", false, 0, "RefreshServerRole:", kTagRefreshServerRole}});
    default:
        // An id that is neither listed above nor a profile type gives an empty list, not an error,
        // so callers must be ready for a menu without entries.
        return IsProfileType(typeId) ? ProfileMenu() : Entries{};
    }
}

// Starts from the context menu, so a change to TypeMenuEntries shows up here too.
std::vector<MenuEntry> FileTypeMenuEntries(int typeId)
{
    Entries entries = TypeMenuEntries(typeId);
    // Removed by tag, so it works wherever the item stands in the list. The separator before it
    // and the export item after it remain, and the group keeps one item.
    if (typeId == kTypeIdView)
        std::erase_if(entries, [](const MenuEntry &entry) { return entry.tag == kTagImportView; });
    // Only these types end with a separator and a close item; for the rest the list is returned as
    // TypeMenuEntries built it.
    if (typeId == kTypeIdTable || typeId == kTypeIdView || typeId == kTypeIdProcedure ||
        typeId == kTypeIdFunction || typeId == kTypeIdQuery || IsProfileType(typeId))
        return WithClose(std::move(entries));
    return entries;
}

// Every action used here has a row in kItems, which gives its word and runner; a new item needs
// one too. The list depends only on the type id and the given state, so it must be built again
// when the object's state changes.
std::vector<MenuEntry> MaintenanceEntries(int typeId, const MaintainedObjectState &s)
{
    Entries entries;
    // The entry is an argument and so is built even when it is not wanted; only the adding is
    // conditional. That keeps each item and its condition on one line and in menu order.
    const auto add = [&entries](bool when, MenuEntry entry) {
        if (when)
            entries.push_back(std::move(entry));
    };
    switch (typeId) {
    case kTypeIdTable:
        // Each pair tests one flag both ways, so exactly one of the two items is present: a table
        // with its lock enabled gets the item that disables it.
        add(s.tableLock, MenuItem("disabletablelock", "TableDisableLock:", 0));
        add(!s.tableLock, MenuItem("enabletablelock", "TableEnableLock:", 0));
        add(s.rowMovement, MenuItem("disablerowmovement", "TableDisableRowMovement:", 0));
        add(!s.rowMovement, MenuItem("enablerowmovement", "TableEnableRowMovement:", 0));
        // The limit itself is included: version 100000 gets the item and 99999 does not.
        add(s.version >= 100000, MenuItem("shrinkspace", "TableShrinkSpace:", 0));
        add(true, MenuItem("move", "TableMove:", 0));
        add(true, MenuItem("validatetablestructure", "TableValidateStructure:", 0));
        add(true, MenuItem("collecttablestatistics", "TableCollectStatistics:", 0));
        break;
    case kTypeIdView:
        add(true, MenuItem("compile", "CompileView:", 0));
        break;
    case kTypeIdProcedure:
    case kTypeIdFunction:
        add(true, MenuItem("compile", "CompileStoredProc:", 0));
        add(true, MenuItem("compilefordebug", "CompileDebugStoredProc:", 0));
        break;
    case kTypeIdTablespace: {
        // The status decides the set. ONLINE offers read only and offline; READ ONLY offers read
        // write, online and offline; OFFLINE offers online alone. Coalesce is always added. The
        // comparison is exact, so an empty or unknown status gives read only, online and offline.
        add(s.status != QLatin1String("READ ONLY") && s.status != QLatin1String("OFFLINE"),
            MenuItem("readonly", "TablespaceReadOnly:", 611));
        add(s.status == QLatin1String("READ ONLY"), MenuItem("readwrite", "TablespaceReadWrite:", 612));
        add(s.status != QLatin1String("ONLINE"), MenuItem("online", "TablespaceOnline:", 613));
        // Built before the test because it is a submenu of three modes; its parent has no action
        // of its own, and each mode sends a separate one with a tag from 614 to 616.
        MenuEntry offline = MenuWithSubmenu("offline", 0, QString(),
                                            {MenuItem("normal", "TablespaceOfflineNormal:", 614),
                                             MenuItem("temporary", "TablespaceOfflineTemporary:", 615),
                                             MenuItem("immediate", "TablespaceOfflineImmediate:", 616)});
        add(s.status != QLatin1String("OFFLINE"), offline);
        add(true, MenuItem("coalesce", "TablespaceCoalesce:", 619));
        // Tablespaces need at least 110000 for shrinking, while tables and materialized views need
        // 100000; the two limits should not be merged.
        add(s.version >= 110000, MenuItem("shrinkspace", "TablespaceShrinkSpace:", 620));
        break;
    }
    case kTypeIdIndex:
        add(true, MenuItem("rebuildindex", "RebuildIndex:", 1755));
        add(true, MenuItem("makeindexunusable", "MakeIndexUnusable:", 1758));
        add(true, MenuItem("coalesceindex", "CoalesceIndex:", 1759));
        add(true, MenuItem("computeindexstatistics", "ComputeIndexStatistics:", 1760));
        break;
    case kTypeIdPackage:
        add(true, MenuItem("compile", "CompilePackage:", 1738));
        add(true, MenuItem("compilefordebug", "CompileDebugPackage:", 1739));
        break;
    case kTypeIdType:
        add(true, MenuItem("compile", "CompileType:", 1611));
        add(true, MenuItem("compilefordebug", "CompileDebugType:", 1615));
        break;
    case kTypeIdTrigger:
        add(true, MenuItem("compile", "CompileTrigger:", 1744));
        add(true, MenuItem("compilefordebug", "CompileDebugTrigger:", 1749));
        // The two tests exclude each other, so a trigger is offered only the change that has an
        // effect on it.
        add(s.enabled, MenuItem("disabletrigger", "DisableTrigger:", 1746));
        add(!s.enabled, MenuItem("enabletrigger", "EnableTrigger:", 1745));
        break;
    case kTypeIdMaterializedView:
        // Here the state is a text instead of a flag. Only the exact text DISABLED offers
        // enabling; any other value, an empty one included, offers disabling, so one of the two
        // items is always present.
        add(s.rowMovementText == QLatin1String("DISABLED"),
            MenuItem("enablerowmovement", "MaterializedViewEnableRowMovement:", 1766));
        add(s.rowMovementText != QLatin1String("DISABLED"),
            MenuItem("disablerowmovement", "MaterializedViewDisableRowMovement:", 1767));
        add(s.version >= 100000, MenuItem("shrinkspace", "ShrinkMaterializedView:", 1778));
        add(true, MenuItem("compile", "CompileMaterializedView:", 1769));
        // Marks the view fresh without refreshing it.
        add(true, MenuItem("forcematerializedviewrefresh", "ForceMaterializedViewRefresh:", 176101));
        break;
    case kTypeIdMaterializedViewLog:
        add(s.rowMovementText == QLatin1String("DISABLED"),
            MenuItem("enablerowmovement", "MaterializedViewLogEnableRowMovement:", 1776));
        // Treats the text just as the materialized view case does, but with the log's own actions,
        // which lead to a different runner. There is no compile item for logs.
        add(s.rowMovementText != QLatin1String("DISABLED"),
            MenuItem("disablerowmovement", "MaterializedViewLogDisableRowMovement:", 1777));
        add(s.version >= 100000, MenuItem("shrinkspace", "MaterializedViewLogShrinkSpace:", 1778));
        break;
    case kTypeIdJava:
        // These three words differ from plain alterations in form, for example COMPILE/RESOLVE and
        // SET_DEFINER; the Java object's runAlterAction receives them as they are.
        add(true, MenuItem("compileresolve", "CompileResolveJava:", 1789));
        add(true, MenuItem("javasetcurrentuser", "JavaSetAuthidCurrentUser:", 1790));
        add(true, MenuItem("javasetdefiner", "JavaSetAuthidDefiner:", 1791));
        break;
    case kTypeIdXMLSchema:
        add(true, MenuItem("compile", "XMLSchemaCompile:", 1804));
        // Compiling is offered for any version, purging only from 110000 on.
        add(s.version >= 110000, MenuItem("purgexmlschema", "PurgeXMLSchema:", 1802));
        break;
    case kTypeIdServerUser:
        // Lock and unlock share the tag 1826, which is unambiguous within one menu because the
        // flag lets only one of them in. The action name still tells them apart.
        add(s.locked, MenuItem("unlockuser", "UnlockServerUser:", 1826));
        add(!s.locked, MenuItem("lockuser", "LockServerUser:", 1826));
        add(true, MenuItem("expireuser", "ExpireServerUser:", 1828));
        break;
    // A type without maintenance gives an empty list; their menus have no maintain item to put it
    // under.
    default:
        break;
    }
    return entries;
}

std::vector<MenuEntry> NewTableEntries(int version)
{
    Entries entries{MenuItem("normal", "NewTable:", kTagNewTable)};
    // With version 90000 or more the list is normal, external, index organized; below that the
    // external item is missing and the other two keep their order.
    if (version >= 90000)
        entries.push_back(MenuItem("external", "NewExternalTable:", 217));
    entries.push_back(MenuItem("indexorganized", "NewIndexOrganizedTable:", 218));
    return entries;
}

std::vector<MenuEntry> OthersMenuEntries(const std::function<bool(int typeId)> &toolbarHolds)
{
    // Counts rows of kOtherKinds, not entries shown: directory, public database link, public
    // synonym and tablespace.
    constexpr int kFirstGroup = 4;
    Entries entries;
    int index = 0;
    bool firstGroupAdded = false;
    for (const OtherKind &other : kOtherKinds) {
        const OracleObjectKind *kind = OracleObjectKindOfToolbarItem(other.itemId);
        // The missing kind is tested first, so toolbarHolds is asked only about kinds that have a
        // row. It must hold a callable, because calling an empty std::function throws. Tables,
        // views and functions are not left out here as they are in OthersSubmenu: they appear
        // whenever the toolbar lacks them.
        if (kind && !toolbarHolds(other.itemId)) {
            entries.push_back(MenuItem(kind->columns.titleKey, kind->list.button, other.itemId, false));
            // Remembers whether anything of the first group was really added; index still has its
            // value from before this row, so 0 to 3 are the first group.
            firstGroupAdded = firstGroupAdded || index < kFirstGroup;
        }
        // The index must advance for skipped rows too, or the border would slip into the second
        // group. If the toolbar holds all four kinds of the first group, no separator is added and
        // the menu does not begin with one.
        if (++index == kFirstGroup && firstGroupAdded)
            entries.push_back(MenuSeparator());
    }
    return entries;
}

std::vector<MenuEntry> SecurityMenuEntries()
{
    // The users and roles, tagged by their type ids.
    Entries entries;
    // The order is that of the kind rows, and a kind joins this menu by its row's class alone,
    // with no change needed here.
    for (const OracleObjectKind &kind : OracleObjectKindRows()) {
        if (kind.viewMenuClass == ViewMenuClass::Security)
            entries.push_back(MenuItem(kind.columns.titleKey, kind.list.button, kind.typeId, false));
    }
    return entries;
}

std::vector<MenuEntry> CloudTargetEntries(const CloudTargetFacts &facts, bool copy)
{
    // Chosen once for all existing targets; the flag also selects the action of the new project
    // item at the end, so copying and moving never mix in one list.
    const char *toTarget = copy ? "action_copyConnectionTo:" : "action_moveConnectionTo:";
    Entries entries;
    // The user's own connections are offered as a target only when this flag is set; the item
    // carries no represented value, which distinguishes it from a project.
    if (facts.synchronised) {
        entries.push_back(MenuItem("myconnections", toTarget, 0, false));
        entries.push_back(MenuSeparator());
    }
    if (!facts.projects.empty()) {
        for (const CloudProjectFacts &project : facts.projects) {
            // A project without a name would give a blank item, and the project the connection is
            // already in is no useful target, so both are passed over.
            if (project.name.isEmpty() || project.uuid == facts.connectionProject)
                continue;
            MenuEntry entry = MenuItem("", toTarget, 0, false);
            // The title is a project's name, to be shown as it is, so it must not be looked up as
            // a title key.
            entry.literal = true;
            // A project of the user shows its name alone, such as "Sales"; one owned by somebody
            // else shows "Sales (id)" with the owner's id, so that equal names from different
            // owners can be told apart. Both values go into one arg call, so a percent sign in the
            // name is not taken for a place to fill.
            entry.titleKey = project.ownerUUID == facts.userUUID
                                 ? project.name
                                 : QStringLiteral("%1 (%2)").arg(project.name, project.ownerKorvaneID);
            // The uuid is what identifies the chosen project: action and tag are the same for all
            // of these items, and titles may repeat.
            entry.represented = project.uuid;
            entries.push_back(entry);
        }
        entries.push_back(MenuSeparator());
    }
    // Added in every case, so the list is never empty: without projects and with synchronised
    // unset it is the only entry.
    entries.push_back(MenuDialogItem(
        "newproject", copy ? "action_copyConnectionToNewProject:" : "action_moveConnectionToNewProject:", 0,
        false));
    return entries;
}
