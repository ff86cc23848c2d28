// The resources' menus as data and as rendered: the View, File and connection list menus, the
// per-type menus and their File variants, the maintenance submenus by object state and version,
// the toolbar pull-downs, the cloud copy targets, the validation rules and the action tables.
// Without the strings table a title shows its key, so the menus read as their keys here.

#include "mainwindow/commands/ResourceMenus.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/ObjectIcons.h"
#include "mainwindow/commands/MainMenuBar.h"
#include "mainwindow/commands/MenuModel.h"
#include "mainwindow/commands/MenuValidation.h"
#include "mainwindow/commands/ResourceActions.h"
#include "mainwindow/kinds/MenuFamily.h"
#include "model/oracle/TAdmJava.h"
#include "model/oracle/TAdmTablespace.h"
#include "platform/Localized.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// GoogleTest picks its printer through argument-dependent lookup, so this overload has to sit in
// the namespace of QString itself. The macros open that namespace when Qt is built inside one and
// expand to nothing otherwise. Without the overload a failed comparison would print a QString as a
// container of characters.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// Entries go through the real renderer, so comparisons made with this helper cover both the data
// and the QMenu built from it. A line reads title, action, tag, shortcut and flags, parted by
// bars. In the flags x marks a checked item and > an item with a submenu, whose own lines follow,
// indented by two spaces.
QStringList Described(const std::vector<MenuEntry> &entries)
{
    // The rendered menu has no parent, so the smart pointer is its only owner. The description is
    // plain text and outlives it.
    std::unique_ptr<QMenu> menu(RenderMenu(QString(), entries, {}));
    return DescribeMenu(*menu);
}

// The title keys of the items, "-" for a separator.
QStringList Titles(const std::vector<MenuEntry> &entries)
{
    // Reads the data alone and one level deep: an entry with a submenu gives just its own title,
    // so nested items need a second call on entry.submenu.
    QStringList titles;
    for (const MenuEntry &entry : entries)
        titles << (entry.separator ? QStringLiteral("-") : entry.titleKey);
    return titles;
}

// Ownership of the raw pointer passes to the caller, so a test's resources and the menus they hold
// go away when the test ends.
std::unique_ptr<KorvaneMainResources> NewResources()
{
    return std::unique_ptr<KorvaneMainResources>(KorvaneMainResources::GetInstanceByContext());
}

// The resources with the list of the menus they own in view.
class OwnedMenusInView : public KorvaneMainResources_oracle
{
public:
    // The menus still alive (a freed one leaves its null place until the next menu is made).
    qsizetype ownedMenuCount() const
    {
        // A QPointer turns null by itself when its menu is destroyed, but its place in the list
        // remains. Taking the size of the list would therefore count freed menus as live ones.
        return std::count_if(m_ownedMenus.begin(), m_ownedMenus.end(),
                             [](const QPointer<QMenu> &menu) { return !menu.isNull(); });
    }
};

} // namespace

// The argument of MainViewMenuEntries is a version that decides whether the full-screen group is
// present: 7 has it, 6 stops one group earlier.
TEST(ResourceMenus, TheViewMenuHoldsItsItemsInOrderWithKeysTargetsAndTags)
{
    // The 18 lines run up to and including the Others item. Its submenu is left out here, because
    // the titles are compared separately further down.
    const QStringList expected{
        "list|ToggleShowDetail:|10001||rx",
        "detail|ToggleShowDetail:|10002||r",
        "-|0",
        "sortby||0||>",
        "  -|10006",
        "  ascendingorder|AscendingOrder:|10006||rx",
        "  descendingorder|DescendingOrder:|10006||r",
        "customizecolumns\u2026|CustomizeColumns:|10007||r",
        "-|0",
        "showstatusbar|ToggleStatusBar:|10061||r",
        "showconnection|ToggleConnectionTree:|10062|Ctrl+Alt+Z|r",
        "showobjectinformation|ToggleObjectInformation:|10008|Ctrl+I|r",
        "showkorvanecloudactivity|ToggleActivityLog:|10064||r",
        "-|0",
        "table|TableButton:|10011|Ctrl+1|r",
        "view|ViewButton:|10012|Ctrl+2|r",
        "function|StoredProcButton:|10013|Ctrl+3|r",
        "others||10015||>",
    };
    const QStringList view = Described(MainViewMenuEntries(7));
    // Stops the test when the menu is too short, since the tail comparison counts from the end of
    // this part: 18 lines here plus 20 of the submenu puts the query item at index 38.
    ASSERT_GE(view.size(), expected.size());
    EXPECT_EQ(view.mid(0, expected.size()), expected);
    // After the Others submenu's 20 lines: query, the query log and the full-screen item.
    EXPECT_EQ(view.mid(expected.size() + 20),
              (QStringList{"query|QueryButton:|10027|Ctrl+5|r", "-|0", "querylog|OpenQueryLog:|0|Ctrl+L|r",
                           "-|0", "Enter Full Screen|toggleFullScreen:|10010|Ctrl+Alt+F|"}));
    // Below version 7 the menu ends with the query log.
    EXPECT_EQ(Described(MainViewMenuEntries(6)).last(), "querylog|OpenQueryLog:|0|Ctrl+L|r");

    // The Others submenu, by title key.
    std::vector<MenuEntry> others;
    // The vector being walked is a temporary that lasts only for the loop, so the submenu is
    // copied out. If no entry has tag 10015, the list stays empty and the comparison below fails.
    for (const MenuEntry &entry : MainViewMenuEntries(7))
        if (entry.tag == 10015)
            others = entry.submenu;
    EXPECT_EQ(Titles(others), (QStringList{"directory",
                                           "-",
                                           "publicdatabaselink",
                                           "-",
                                           "publicsynonym",
                                           "tablespace",
                                           "-",
                                           "databaselink",
                                           "-",
                                           "index",
                                           "java",
                                           "materializedview",
                                           "materializedviewlog",
                                           "package",
                                           "sequence",
                                           "synonym",
                                           "trigger",
                                           "type",
                                           "xmlschema",
                                           "recyclebin"}));
}

TEST(ResourceMenus, HeldItemsStandInNoMenuAndTheFlattenItemsStartOn)
{
    // These actions exist as members of the resources and keep a checked state, though no menu
    // shows them. Code that reads or toggles them must go through the members, as a search through
    // the menus would not find them.
    const auto resources = NewResources();
    for (QAction *held : {resources->mainViewDiagramItem, resources->mainViewFlattenConnectionItem,
                          resources->mainViewFlattenObjectListItem, resources->mainShowOutlineTree}) {
        // A null action has to end the test here, as the next line dereferences it.
        ASSERT_TRUE(held);
        EXPECT_TRUE(held->associatedObjects().isEmpty()) << held->text().toStdString();
    }
    // The two flatten items start checked and the diagram item unchecked, so a default changed in
    // the entry data shows up here.
    EXPECT_TRUE(resources->mainViewFlattenConnectionItem->isChecked());
    EXPECT_TRUE(resources->mainViewFlattenObjectListItem->isChecked());
    EXPECT_FALSE(resources->mainViewDiagramItem->isChecked());
    // The Sort By submenu's fixed part is its first three items, the ascending one on.
    QMenu *sort = resources->mainViewSortByItem->menu();
    ASSERT_TRUE(sort);
    // The size is asserted before the items are reached by index. It also shows that nothing
    // beyond the fixed part is in the submenu of freshly made resources.
    ASSERT_EQ(sort->actions().size(), 3);
    // The separator carries 10006 as well, so this tag identifies the fixed group as a whole and
    // cannot tell ascending from descending.
    for (QAction *item : sort->actions())
        EXPECT_EQ(MenuTag(item), 10006);
    EXPECT_TRUE(sort->actions()[0]->isSeparator());
    // Compares pointers: the member must be the very action in the menu, or checking it through
    // the member would not change what the user sees.
    EXPECT_EQ(sort->actions()[1], resources->mainViewSortByAscendingItem);
    EXPECT_TRUE(resources->mainViewSortByAscendingItem->isChecked());
    // The File menu: close, save and save as, to the window in front.
    EXPECT_EQ(DescribeMenu(*resources->fileMenu()),
              (QStringList{"close|performClose:|0|Ctrl+W|", "save|Save:|0|Ctrl+S|",
                           "saveas\u2026|SaveAs:|0|Ctrl+Shift+S|"}));
}

// Command becomes Ctrl and Control becomes Alt, so 'z' with CommandControl reads Ctrl+Alt+Z.
// Letters are given in lower case and come out in upper case.
TEST(ResourceMenus, ModifiersMapOntoThisKeyboard)
{
    struct Row
    {
        // Zero stands for no key. The result is then an empty shortcut even though a modifier is
        // set, as the last row shows with Command.
        char key;
        MenuModifiers modifiers;
        const char *shortcut;
    } rows[] = {
        {'w', MenuModifiers::Command, "Ctrl+W"},
        {'s', MenuModifiers::CommandShift, "Ctrl+Shift+S"},
        {'z', MenuModifiers::CommandControl, "Ctrl+Alt+Z"},
        {'5', MenuModifiers::Command, "Ctrl+5"},
        {0, MenuModifiers::Command, ""},
    };
    // PortableText gives a fixed spelling of the keys, so the expected strings do not depend on
    // the language of the machine that runs the test.
    for (const Row &row : rows)
        EXPECT_EQ(MenuShortcut(row.key, row.modifiers).toString(QKeySequence::PortableText), row.shortcut)
            << row.shortcut;
}

TEST(ResourceMenus, ConnectionListMenusCarryTheirTagsAndTheSortMenusAreDistinct)
{
    // The sort item and both items in its submenu share tag 108, and the two inner items also
    // share one action. What tells by name from by type is therefore neither the tag nor the
    // action.
    EXPECT_EQ(
        Described(GeneralConnectionMenuEntries()),
        (QStringList{"newconnection\u2026|NewConnection:|103||",
                     "closeallconnections|CloseAllConnection:|30004||", "-|0",
                     "exportconnections|ExportConnections:|0||", "importconnections|ImportConnections:|0||",
                     "-|0", "servermonitor|ServerMonitorButton:|0||", "-|0", "sort||108||>",
                     "  byname|UseDefaultSorting:|108||", "  bytype|UseDefaultSorting:|108||", "-|0",
                     "refreshconnection|syncAndRefreshConnectionTree:|106||"}));
    EXPECT_EQ(Titles(CloudRootMenuEntries()),
              (QStringList{"newproject", "-", "closeallconnections", "-", "refresh"}));
    const auto resources = NewResources();
    QMenu *general = resources->generalConnectionMenu();
    QMenu *project = resources->cloudProjectMenu();
    // Tag 108 also stands on the items inside the submenu. The lookup has to yield the outer item,
    // because that is the one with a menu to return.
    QMenu *generalSort = MenuItemWithTag(general, 108)->menu();
    QMenu *projectSort = MenuItemWithTag(project, 108)->menu();
    // The general menu shows the shared default sort menu itself, not a copy, so a change to
    // defaultSortMenu is seen there at once.
    EXPECT_EQ(generalSort, resources->defaultSortMenu());
    ASSERT_TRUE(projectSort);
    EXPECT_NE(projectSort, generalSort) << "the project menu has its own copy";
    // The two sort menus are different objects with the same content. A change made to one at run
    // time does not reach the other.
    EXPECT_EQ(DescribeMenu(*projectSort), DescribeMenu(*generalSort));
    // Separators are written as a dash, so the expected list fixes the grouping of the project
    // menu along with the order of its tags.
    QStringList tags;
    for (QAction *item : project->actions())
        tags << (item->isSeparator() ? "-" : QString::number(MenuTag(item)));
    EXPECT_EQ(tags,
              (QStringList{"103", "-", "2801", "2802", "2803", "-", "2804", "2805", "-", "108", "-", "106"}));
}

TEST(ResourceMenus, FileVariantsEndWithCloseAndTheViewVariantHasNoImport)
{
    // These kinds have a File variant that differs from the context menu by its ending: a
    // separator and then close.
    for (int typeId : {1, 4, 5, 6, 8, 2, 131}) {
        const std::vector<MenuEntry> file = FileTypeMenuEntries(typeId);
        // The size is unsigned, so with fewer than two entries the subtraction below would wrap
        // round to a huge index. The assertion ends the test before that.
        ASSERT_GE(file.size(), 2u) << typeId;
        EXPECT_TRUE(file[file.size() - 2].separator) << typeId;
        EXPECT_EQ(file.back().titleKey, "close") << typeId;
        EXPECT_EQ(file.back().action, "performClose:") << typeId;
        // Close is meant for the window in front and not for the resources object, the same way as
        // in the plain File menu.
        EXPECT_FALSE(file.back().toResources) << typeId;
    }
    // Searches the top level only. That is enough for tag 99, which marks the item that opens the
    // maintenance submenu and not something inside it.
    const auto hasTag = [](const std::vector<MenuEntry> &entries, int tag) {
        return std::any_of(entries.begin(), entries.end(),
                           [tag](const MenuEntry &e) { return e.tag == tag; });
    };
    // Tag 306 is the import item of menu 4. It has to be present in the context menu, or its
    // absence from the File variant would prove nothing.
    EXPECT_TRUE(hasTag(TypeMenuEntries(4), 306));
    EXPECT_FALSE(hasTag(FileTypeMenuEntries(4), 306));
    // The code-made kinds' File variants are the menus themselves.
    for (int typeId : {22, 41, 49, 48, 50, 64, 73, 51, 55})
        EXPECT_EQ(Titles(FileTypeMenuEntries(typeId)), Titles(TypeMenuEntries(typeId))) << typeId;
    // Every menu a builder fills has its maintain item; the directory, sequence and link menus do not.
    for (int typeId : {1, 4, 5, 19, 23, 51, 53, 55, 56, 57, 70, 72, 113})
        EXPECT_TRUE(hasTag(TypeMenuEntries(typeId), 99)) << typeId;
    for (int typeId : {22, 41, 48, 64, 73})
        EXPECT_FALSE(hasTag(TypeMenuEntries(typeId), 99)) << typeId;
    // The table menu's new-table item; the connection menu's tagged items.
    EXPECT_TRUE(hasTag(TypeMenuEntries(1), 204));
    for (int tag : {106, 109, 1110, 1111})
        EXPECT_TRUE(hasTag(TypeMenuEntries(38), tag)) << tag;
}

TEST(ResourceMenus, CodeMadeMenusListTheirCommandsInOrder)
{
    // Whole rendered lines are compared here, so a changed tag, shortcut or action fails as surely
    // as a changed order. An empty second field means the entry has no action of its own, as with
    // the maintain item, which is only a holder for its submenu.
    struct Row
    {
        int typeId;
        QStringList lines;
    } rows[] = {
        {22,
         {"designsequence\u2026|DesignSequence:|1501|Ctrl+D|r",
          "newsequence\u2026|NewSequence:|1502|Ctrl+N|r", "deletesequence\u2026|DeleteSequence:|1503||r",
          "setprivilege\u2026|SetPrivilegeButton:|1506||r", "-|0", "rename|RenameSequence:|1504||r", "-|0",
          "refresh|RefreshSequence:|1505||r"}},
        {49,
         {"designpublicsynonym\u2026|DesignPublicSynonym:|1721|Ctrl+D|r",
          "newpublicsynonym\u2026|NewPublicSynonym:|1722|Ctrl+N|r",
          "deletepublicsynonym\u2026|DeletePublicSynonym:|1723||r", "-|0", "rename||1724||r", "-|0",
          "refresh|RefreshPublicSynonym:|1725||r"}},
        {50,
         {"newpublicdatabaselink\u2026|NewPublicDatabaseLink:|1716|Ctrl+N|r",
          "deletepublicdatabaselink\u2026|DeletePublicDatabaseLink:|1713||r", "-|0",
          "refresh|RefreshPublicDatabaseLink:|1718||r"}},
        {57,
         {"designmaterializedviewlog\u2026|DesignMaterializedViewLog:|1771|Ctrl+D|r",
          "openmaterializedviewlog|OpenMaterializedViewLog:|1772|Ctrl+O|r",
          "newmaterializedviewlog\u2026|NewMaterializedViewLog:|1773||r",
          "deletematerializedviewlog\u2026|DeleteMaterializedViewLog:|1774||r", "-|0", "maintain||99||",
          "-|0", "refresh|RefreshMaterializedViewLog:|1775||r"}},
        {73,
         {"flashbacktable|FlashbackRecycleBinObject:|1810||r",
          "purgeobject\u2026|PurgeRecycleBinObject:|1811||r", "-|0",
          "purgerecyclebin\u2026|PurgeRecycleBin:|1813||r",
          "purgedbarecyclebin\u2026|PurgeDBARecycleBin:|1814||r", "-|0",
          "refresh|RefreshRecycleBin:|1812||r"}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Described(TypeMenuEntries(row.typeId)), row.lines) << row.typeId;
    // The synonym menu's rename has its command; materialized views list open before design.
    EXPECT_EQ(Described(TypeMenuEntries(41)).value(4), "rename|RenameSynonym:|1704||r");
    // Most kinds in the table above that have a design item begin with it; here open comes first,
    // so the order is fixed separately.
    EXPECT_EQ(Titles(TypeMenuEntries(56)).mid(0, 2),
              (QStringList{"openmaterializedview", "designmaterializedview"}));
    // Both new-type items share 1606 and run their own commands.
    const std::vector<MenuEntry> types = TypeMenuEntries(23);
    // ValidateMenuItem is given a tag and not an action, so two items with one tag are enabled and
    // disabled together. Only the action tells which of them was chosen.
    EXPECT_EQ(types[2].tag, 1606);
    EXPECT_EQ(types[3].tag, 1606);
    EXPECT_NE(types[2].action, types[3].action);
}

TEST(ResourceMenus, MaintenanceSubmenusFollowTheObjectsStateAndVersion)
{
    // Starts from a default state and lets the row change just the fields it is about, so what a
    // row does not mention keeps its default. The parameter is auto because each row passes a
    // lambda of its own type.
    const auto state = [](auto set) {
        MaintainedObjectState s;
        set(s);
        return s;
    };
    // Pairs of rows stand on both sides of a choice: the same kind with a flag on and off, or with
    // a version just below and at the point where an item appears.
    struct Row
    {
        const char *name;
        int typeId;
        MaintainedObjectState state;
        QStringList titles;
    } rows[] = {
        {"table at 92000",
         1,
         state([](auto &s) { s.version = 92000; }),
         {"enabletablelock", "enablerowmovement", "move", "validatetablestructure",
          "collecttablestatistics"}},
        {"locked, moving table at 100000",
         1,
         state([](auto &s) {
             // Shrink space joins the table's items between 92000 and 100000. The two flags turn
             // enable into disable for lock and row movement without moving the items.
             s.version = 100000;
             s.tableLock = s.rowMovement = true;
         }),
         {"disabletablelock", "disablerowmovement", "shrinkspace", "move", "validatetablestructure",
          "collecttablestatistics"}},
        {"read-only tablespace at 100000",
         19,
         state([](auto &s) {
             // A read-only tablespace is offered read write first, then both online and offline.
             // At 100000 there is no shrink item yet, unlike the table's submenu at the same
             // version.
             s.status = "READ ONLY";
             s.version = 100000;
         }),
         {"readwrite", "online", "offline", "coalesce"}},
        {"read-only tablespace at 110000",
         19,
         state([](auto &s) {
             // The same status at 110000 adds shrink space at the end, so the version limit for
             // tablespaces is higher than the one for tables and materialized views.
             s.status = "READ ONLY";
             s.version = 110000;
         }),
         {"readwrite", "online", "offline", "coalesce", "shrinkspace"}},
        {"offline tablespace",
         19,
         state([](auto &s) {
             // While offline, neither the read-only nor the read-write item is offered, only the
             // way back online and the items that do not depend on the status.
             s.status = "OFFLINE";
             s.version = 110000;
         }),
         {"online", "coalesce", "shrinkspace"}},
        {"online tablespace",
         19,
         state([](auto &s) { s.status = "ONLINE"; }),
         {"readonly", "offline", "coalesce"}},
        {"enabled materialized view row movement",
         56,
         state([](auto &s) { s.rowMovementText = "ENABLED"; }),
         {"disablerowmovement", "compile", "forcematerializedviewrefresh"}},
        {"empty materialized view row movement",
         56,
         state([](auto &) {}),
         {"disablerowmovement", "compile", "forcematerializedviewrefresh"}},
        {"disabled log row movement at 100000",
         57,
         state([](auto &s) {
             // The text DISABLED gives the enable item. ENABLED and an empty text both give the
             // disable item, as the two materialized view rows show, so a state not yet loaded
             // reads as enabled.
             s.rowMovementText = "DISABLED";
             s.version = 100000;
         }),
         {"enablerowmovement", "shrinkspace"}},
        {"enabled trigger",
         53,
         state([](auto &s) { s.enabled = true; }),
         {"compile", "compilefordebug", "disabletrigger"}},
        {"locked user", 113, state([](auto &s) { s.locked = true; }), {"unlockuser", "expireuser"}},
        {"unlocked user", 113, state([](auto &) {}), {"lockuser", "expireuser"}},
        {"XML schema at 100000", 72, state([](auto &s) { s.version = 100000; }), {"compile"}},
        {"XML schema at 110000",
         72,
         state([](auto &s) { s.version = 110000; }),
         {"compile", "purgexmlschema"}},
    };
    // Only top-level titles are compared, so the offline entry counts as one title here although
    // it may open a submenu.
    for (const Row &row : rows)
        EXPECT_EQ(Titles(MaintenanceEntries(row.typeId, row.state)), row.titles) << row.name;
    // Shared tags: both shrink items 1778, lock and unlock 1826; the offline submenu's three items.
    MaintainedObjectState online;
    // With the version left at its default there is no shrink item. The three entries are read
    // only, offline and coalesce, which puts offline at index 1.
    online.status = "ONLINE";
    std::vector<MenuEntry> tablespace = MaintenanceEntries(19, online);
    // Guards the access by index below: a shorter list would be read past its end.
    ASSERT_EQ(tablespace.size(), 3u);
    // An entry that opens a submenu has no action. The commands sit on its three items.
    EXPECT_TRUE(tablespace[1].action.isEmpty());
    EXPECT_EQ(Titles(tablespace[1].submenu), (QStringList{"normal", "temporary", "immediate"}));
    MaintainedObjectState recent;
    recent.version = 100000;
    // At 100000 shrink space is the second entry for both kinds. As the tag is the same, the kind
    // has to come from the menu the item belongs to and cannot be read from the tag.
    EXPECT_EQ(MaintenanceEntries(56, recent)[1].tag, 1778);
    EXPECT_EQ(MaintenanceEntries(57, recent)[1].tag, 1778);
    // A default state is an unlocked user, so the first entry is the lock item. Locking and
    // unlocking are validated by one rule because they share the tag.
    EXPECT_EQ(MaintenanceEntries(113, MaintainedObjectState{})[0].tag, 1826);
    // New tables: external from 90000 on.
    EXPECT_EQ(Titles(NewTableEntries(92000)), (QStringList{"normal", "external", "indexorganized"}));
    // At 81700 the external entry is left out altogether, not shown disabled.
    EXPECT_EQ(Titles(NewTableEntries(81700)), (QStringList{"normal", "indexorganized"}));
}

TEST(ResourceMenus, TheMaintainItemIsDisabledWithoutAnObjectOfItsKindOrForAJavaResource)
{
    const auto resources = NewResources();
    // Asks for the context menu of a kind and object and returns its maintain item. A missing menu
    // becomes a null result, which the assertions of the callers report instead of a crash.
    const auto maintainOf = [&](int typeId, TAdmObject *item) {
        QMenu *menu = resources->GetEntityMenuByContext(nullptr, typeId, item);
        return menu ? MenuItemWithTag(menu, 99) : nullptr;
    };
    // With no object there is no state to build a submenu from, yet the maintain item must still
    // be present, disabled and without a menu.
    QAction *trigger = maintainOf(53, nullptr);
    ASSERT_TRUE(trigger);
    EXPECT_FALSE(trigger->isEnabled()) << "empty space of the trigger list";
    EXPECT_FALSE(trigger->menu());
    const std::shared_ptr<TAdmJava> java = TAdmJava::GetInstanceByContext(nullptr);
    for (const auto &[kind, builds] :
         {std::pair{"JAVA RESOURCE", false}, std::pair{"JAVA SOURCE", true}, std::pair{"JAVA CLASS", true}}) {
        // The same object changes its kind between rounds. The menu has to be requested again
        // after each change, because the request is what reads the object and decides on the
        // submenu.
        java->setType(kind);
        QAction *maintain = maintainOf(70, java.get());
        ASSERT_TRUE(maintain);
        EXPECT_EQ(maintain->isEnabled(), builds) << kind;
        // Disabled and without a submenu go together: a Java resource has neither, while source
        // and class have both.
        EXPECT_EQ(maintain->menu() != nullptr, builds) << kind;
    }
    // A tablespace's submenu is built from its status.
    const std::shared_ptr<TAdmTablespace> space = TAdmTablespace::GetInstanceByContext(nullptr);
    // The status setter belongs to the Oracle class, so the general object is cast first. A wrong
    // class gives a null pointer, which the assertion catches.
    auto *oracle = dynamic_cast<TAdmTablespace_oracle *>(space.get());
    ASSERT_TRUE(oracle);
    oracle->setStatus("READ ONLY");
    QAction *maintain = maintainOf(19, space.get());
    ASSERT_TRUE(maintain && maintain->menu());
    // Tag 612 comes first only for a read-only status, so the set status has really reached the
    // builder. An online tablespace would begin with read only.
    EXPECT_EQ(MenuTag(maintain->menu()->actions().value(0)), 612) << "read write first";
    // The File variant of a rebuilt kind is a fresh copy each time.
    // The allocator may give the new copy the freed one's address: only the guards tell them apart.
    const QPointer<QMenu> first = resources->GetEntityMenuByContext(nullptr, 55, space.get(), true);
    // The last argument, true, asks for the File variant. QPointer is used because it goes null
    // when its menu is destroyed, while a plain pointer could compare equal to a new menu at a
    // reused address.
    ASSERT_TRUE(first);
    const QPointer<QMenu> second = resources->GetEntityMenuByContext(nullptr, 55, space.get(), true);
    ASSERT_TRUE(second);
    EXPECT_TRUE(first) << "the previous copy may be the one closing: it lives to the end of the event";
    // A menu released through deleteLater dies only when its DeferredDelete event is delivered. No
    // event loop runs in this test, so the event is sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first) << "the previous copy is released";
    QMenu *context = resources->GetEntityMenuByContext(nullptr, 55, space.get(), false);
    ASSERT_TRUE(second) << "the context variant leaves the File copy alone";
    EXPECT_NE(second.data(), context);
}

TEST(ResourceMenus, ARebuiltFileVariantLeavesNothingOfTheOldOneBehind)
{
    // The File menu of a rebuilt kind is made anew at every selection in the list.
    OwnedMenusInView resources;
    // The count taken before the first request is the yardstick. Kinds that own menus from the
    // start are in it, so no fixed number is needed.
    const qsizetype owned = resources.ownedMenuCount();
    for (int i = 0; i < 20; ++i) {
        // Type 55 with the File flag is rebuilt at each request, and no object is needed for that.
        // The twenty rounds stand for twenty selections.
        ASSERT_TRUE(resources.GetEntityMenuByContext(nullptr, 55, nullptr, true));
        // Delivers the pending deletion within the round, as the event loop would between two
        // selections. Without it the old copies would still be alive at the final count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // If each round left its old copy behind, the count would have grown with the rounds. The
    // demand for equality makes even a single leftover fail.
    EXPECT_EQ(resources.ownedMenuCount(), owned);
}

TEST(ResourceMenus, TheOthersMenuLeavesOutTheToolbarsKindsAndIsRebuiltNotDoubled)
{
    // Makes the predicate that tells which kinds the toolbar already shows. The tags are copied
    // into a list that the returned lambda keeps, since the array behind an initializer_list does
    // not outlive the call.
    const auto holding = [](std::initializer_list<int> tags) {
        const QList<int> held(tags);
        return [held](int typeId) { return held.contains(typeId); };
    };
    EXPECT_EQ(Titles(OthersMenuEntries(holding({1, 4, 6, 19}))),
              (QStringList{"directory", "publicdatabaselink", "publicsynonym", "-", "databaselink", "index",
                           "java", "materializedview", "materializedviewlog", "package", "sequence",
                           "synonym", "trigger", "type", "xmlschema", "recyclebin"}));
    // Here the toolbar holds the whole first group. Its separator has to go too, or the menu would
    // begin with a line.
    const std::vector<MenuEntry> noFirstGroup = OthersMenuEntries(holding({64, 50, 49, 19}));
    EXPECT_EQ(Titles(noFirstGroup).mid(0, 2), (QStringList{"table", "view"}));
    EXPECT_EQ(Titles(noFirstGroup).count("-"), 0);
    for (const MenuEntry &entry : noFirstGroup)
        EXPECT_FALSE(entry.toResources) << "to the main window along the chain";

    const auto resources = NewResources();
    QMenu *others = resources->GetOthersMenu();
    // The first action is remembered by address, so the check after the second call can tell a
    // kept item from an equal new one.
    QAction *face = others->actions().value(0);
    const qsizetype count = others->actions().size();
    // One leading item, 19 kinds and one separator make 21. The 19 are the 15 kinds listed in the
    // first comparison above plus the four held back there, so here nothing is left out.
    EXPECT_EQ(count, 1 + 19 + 1);
    // The second call rebuilds the same menu. If it appended without clearing, there would be more
    // than 21 actions.
    EXPECT_EQ(resources->GetOthersMenu()->actions().size(), count);
    EXPECT_EQ(others->actions().value(0), face) << "the first item stays";
    // Type 40 is answered with the Others menu itself, so both ways of asking reach one object and
    // one rebuild.
    EXPECT_EQ(resources->GetEntityMenuByContext(nullptr, 40, nullptr), others);
    QMenu *security = resources->GetEntityMenuByContext(nullptr, 112, nullptr);
    ASSERT_TRUE(security);
    // Called for its effect only: a second fill must not add 113 and 114 again. The menu obtained
    // before stays the one that is checked.
    resources->GetSecurityMenu();
    QStringList tags;
    for (QAction *item : security->actions())
        tags << QString::number(MenuTag(item));
    EXPECT_EQ(tags, (QStringList{"0", "113", "114"}));
}

TEST(ResourceMenus, CopyTargetsLeaveOutTheConnectionsOwnProjectAndNameForeignOwners)
{
    // The four projects cover one case each. P is the connection's own project and is left out, Q
    // belongs to someone else and gets the owner's id in brackets, the one without a name is left
    // out, and S is the user's own and shows its bare name.
    CloudTargetFacts facts;
    facts.synchronised = true;
    facts.connectionProject = "uuid-p";
    facts.userUUID = "me";
    facts.projects = {{"P", "uuid-p", "me", "my-id"},
                      {"Q", "uuid-q", "someone", "their-id"},
                      {"", "uuid-r", "me", "my-id"},
                      {"S", "uuid-s", "me", "my-id"}};
    // The second argument chooses between copy and move: true gives the copyConnection actions,
    // false the moveConnection ones. My connections is listed because the connection is
    // synchronised.
    EXPECT_EQ(Described(CloudTargetEntries(facts, true)),
              (QStringList{"myconnections|action_copyConnectionTo:|0||", "-|0",
                           "Q (their-id)|action_copyConnectionTo:|0||", "S|action_copyConnectionTo:|0||",
                           "-|0", "newproject\u2026|action_copyConnectionToNewProject:|0||"}));
    facts.synchronised = false;
    // With no project to list and the connection not synchronised, the new project item stands
    // alone, without a separator before it.
    facts.projects.clear();
    EXPECT_EQ(Described(CloudTargetEntries(facts, false)),
              (QStringList{"newproject\u2026|action_moveConnectionToNewProject:|0||"}));
    facts.projects = {{"Q", "uuid-q", "someone", "their-id"}};
    const std::vector<MenuEntry> entries = CloudTargetEntries(facts, true);
    // The entry carries the project's uuid as its data, so the command can find the target without
    // reading the title, which may have an owner's id added.
    EXPECT_EQ(entries.front().represented.toString(), "uuid-q");
}

TEST(MenuValidation, ItemsFollowTheirFamilysRuleByTag)
{
    // The snapshots are built by copying an earlier one and changing a field or two. Where two
    // rows differ only in their snapshot, the changed field is the reason for the different
    // answer.
    MenuSelectionSnapshot none;
    // Connected, with a schema selected that is not open. This is enough for the schema dump
    // (135), but not for new sequence (1502), data transfer (138) or closing the schema (125).
    MenuSelectionSnapshot closedSchema;
    closedSchema.connection = closedSchema.connectionOpen = true;
    closedSchema.databaseSelected = closedSchema.schemaSelected = true;
    MenuSelectionSnapshot openSchema = closedSchema;
    // Opening the schema is what allows new sequence and data transfer. The versions of 92000 keep
    // the items that need 100000 disabled.
    openSchema.databaseOpen = true;
    openSchema.schemaVersion = openSchema.connectionVersion = 92000;
    MenuSelectionSnapshot otherSchemaObject = openSchema;
    otherSchemaObject.object = true;
    // Differs from the snapshot before only in currentSchema. That alone enables renaming a
    // sequence and creating or deleting a private database link, while deleting a sequence is
    // allowed without it.
    MenuSelectionSnapshot ownSchemaObject = otherSchemaObject;
    ownSchemaObject.currentSchema = true;
    // Raises the version only, still in another schema. Tablespace rename (604) turns from
    // disabled to enabled between 92000 and 100000.
    MenuSelectionSnapshot recent = otherSchemaObject;
    recent.connectionVersion = recent.schemaVersion = 100000;
    MenuSelectionSnapshot javaClass = otherSchemaObject;
    javaClass.javaType = "JAVA CLASS";
    MenuSelectionSnapshot javaSource = otherSchemaObject;
    javaSource.javaType = "JAVA SOURCE";
    // An index in the bin can be purged but not flashed back. The LOB that follows cannot be
    // purged on its own either, though the bin as a whole still can.
    MenuSelectionSnapshot binIndex = recent;
    binIndex.binType = "INDEX";
    MenuSelectionSnapshot binLob = recent;
    binLob.binType = "LOB";
    // With this flag set, delete and compile are both refused at 100000. Without it, compile is
    // allowed at the same version.
    MenuSelectionSnapshot globalXml = recent;
    globalXml.xmlSchemaMatch = true;
    // The flag decides only about the type body item (1608). Designing the type itself (1601) does
    // not depend on it.
    MenuSelectionSnapshot typeForABody = otherSchemaObject;
    typeForABody.typeBodyPossible = true;
    MenuSelectionSnapshot connectionOnly;
    connectionOnly.connection = connectionOnly.connectionOpen = true;
    // The opposite of connectionOnly in connectionOpen, which swaps open and close: 101 is enabled
    // only while the connection is closed.
    MenuSelectionSnapshot closedConnection;
    closedConnection.connection = true;
    // No schema is set, only a connection and an object. That fits kinds that belong to the
    // server, so the user lock row uses this snapshot too.
    MenuSelectionSnapshot connectionQuery = connectionOnly;
    connectionQuery.object = true;

    struct Row
    {
        const char *name;
        MenuFamily family;
        // A tag is judged within its family. One that the family has no rule for, such as 9999 for
        // connections, falls through to the base rule, which enables it even with nothing
        // selected.
        int tag;
        // A reference is enough, as the snapshots above are locals that outlive the table.
        const MenuSelectionSnapshot &selection;
        bool enabled;
    } rows[] = {
        {"nothing selected: new sequence", MenuFamily::Sequence, 1502, none, false},
        {"nothing selected: connection delete", MenuFamily::Connection, 107, none, false},
        {"nothing selected: the base rule", MenuFamily::Connection, 9999, none, true},
        {"nothing selected: open connection", MenuFamily::Connection, 101, none, false},
        {"a closed connection: open connection", MenuFamily::Connection, 101, closedConnection, true},
        {"an open connection: open connection", MenuFamily::Connection, 101, connectionOnly, false},
        {"an open connection: close connection", MenuFamily::Connection, 102, connectionOnly, true},
        {"closed schema: new sequence", MenuFamily::Sequence, 1502, closedSchema, false},
        {"closed schema: data transfer", MenuFamily::Schema, 138, closedSchema, false},
        {"open schema: data transfer", MenuFamily::Schema, 138, openSchema, true},
        {"open schema: new sequence", MenuFamily::Sequence, 1502, openSchema, true},
        {"another schema: rename sequence", MenuFamily::Sequence, 1504, otherSchemaObject, false},
        {"own schema: rename sequence", MenuFamily::Sequence, 1504, ownSchemaObject, true},
        {"another schema: rename synonym", MenuFamily::Synonym, 1704, otherSchemaObject, false},
        {"another schema: new database link", MenuFamily::DatabaseLink, 1712, otherSchemaObject, false},
        {"own schema: new database link", MenuFamily::DatabaseLink, 1712, ownSchemaObject, true},
        // The server drops only the login user's own private links.
        {"another schema: delete database link", MenuFamily::DatabaseLink, 1713, otherSchemaObject, false},
        {"own schema: delete database link", MenuFamily::DatabaseLink, 1713, ownSchemaObject, true},
        {"another schema: delete sequence", MenuFamily::Sequence, 1503, otherSchemaObject, true},
        {"tablespace rename at 92000", MenuFamily::Tablespace, 604, otherSchemaObject, false},
        {"tablespace rename at 100000", MenuFamily::Tablespace, 604, recent, true},
        {"bin index: purge object", MenuFamily::RecycleBin, 1811, binIndex, true},
        {"bin index: flashback", MenuFamily::RecycleBin, 1810, binIndex, false},
        {"bin lob: purge object", MenuFamily::RecycleBin, 1811, binLob, false},
        {"bin purge all at 92000", MenuFamily::RecycleBin, 1813, openSchema, false},
        {"bin purge all at 100000", MenuFamily::RecycleBin, 1814, recent, true},
        {"java class: design", MenuFamily::Java, 1785, javaClass, false},
        {"java class: delete", MenuFamily::Java, 1787, javaClass, true},
        {"java source: design", MenuFamily::Java, 1785, javaSource, true},
        {"global XML schema found: delete", MenuFamily::XMLSchema, 1801, globalXml, false},
        {"global XML schema found: compile", MenuFamily::XMLSchema, 1804, globalXml, false},
        {"XML schema not found: compile", MenuFamily::XMLSchema, 1804, recent, true},
        {"XML schema at 92000 of another schema: delete", MenuFamily::XMLSchema, 1801, otherSchemaObject,
         false},
        {"new XML schema at 92000", MenuFamily::XMLSchema, 1800, openSchema, true},
        {"table maintenance item without a table", MenuFamily::Table, 0, openSchema, false},
        {"table maintenance item with a table", MenuFamily::Table, 0, otherSchemaObject, true},
        {"new external table", MenuFamily::Table, 217, openSchema, true},
        {"connection only: new query", MenuFamily::Query, 2203, connectionOnly, true},
        {"connection only: open query without one", MenuFamily::Query, 2201, connectionOnly, false},
        {"connection only: open a selected query", MenuFamily::Query, 2201, connectionQuery, true},
        {"closed schema: new query", MenuFamily::Query, 2203, closedSchema, false},
        {"view rename in another schema", MenuFamily::View, 308, otherSchemaObject, false},
        {"package compile needs the schema only", MenuFamily::Package, 1738, openSchema, true},
        {"package design needs a package", MenuFamily::Package, 1731, openSchema, false},
        {"type body of a type without one or methods", MenuFamily::Type, 1608, otherSchemaObject, false},
        {"type body of a type with one or methods", MenuFamily::Type, 1608, typeForABody, true},
        {"type design of a type without a body", MenuFamily::Type, 1601, otherSchemaObject, true},
        {"user lock", MenuFamily::ServerUser, 1826, connectionQuery, true},
        {"role design without a role", MenuFamily::ServerRole, 1830, connectionOnly, false},
        {"schema close needs an open schema", MenuFamily::Schema, 125, closedSchema, false},
        {"schema dump", MenuFamily::Schema, 135, closedSchema, true},
    };
    // Validation needs no menu, window or connection: family, tag and snapshot decide the answer,
    // so a new rule can be covered by adding a row.
    for (const Row &row : rows)
        EXPECT_EQ(ValidateMenuItem(row.family, row.tag, row.selection), row.enabled) << row.name;
    // The base rule: the diagram item only while tables are listed.
    EXPECT_TRUE(BaseValidateMenuItem(10003, 1));
    // The second argument is the kind being listed: 1 allows the diagram item and 4 does not,
    // while the detail item (10002) is not bound to the kind.
    EXPECT_FALSE(BaseValidateMenuItem(10003, 4));
    EXPECT_TRUE(BaseValidateMenuItem(10002, 4));
}

TEST(MenuValidation, AnItemsFamilyIsFoundThroughItsMenusAncestry)
{
    // Declared parent first, so destruction runs in the safe order: middle goes before top and
    // takes itself out of its parent, and top then has no stack object left to delete.
    QMenu top, middle(&top), unrelated;
    // Belongs to middle, which deletes it, so the test frees nothing by hand.
    auto *bottom = new QMenu(&middle);
    // The first argument is the ancestor. A menu counts as its own submenu, so an item directly in
    // a kind's menu needs no special case. Grandchildren count as well, but the relation does not
    // hold in reverse.
    EXPECT_TRUE(IsSubmenuOf(&top, &top));
    EXPECT_TRUE(IsSubmenuOf(&top, bottom));
    EXPECT_FALSE(IsSubmenuOf(bottom, &top));
    EXPECT_FALSE(IsSubmenuOf(&top, &unrelated));
    EXPECT_FALSE(IsSubmenuOf(nullptr, &top));
    EXPECT_FALSE(IsSubmenuOf(&top, nullptr));
    // The walk may start from an object that is not a menu. Without a matching ancestor the answer
    // is simply false.
    QObject notAMenu;
    EXPECT_FALSE(IsSubmenuOf(&top, &notAMenu));

    const std::unique_ptr<KorvaneMainResources> resources(KorvaneMainResources::GetInstanceByContext());
    auto *oracle = dynamic_cast<KorvaneMainResources_oracle *>(resources.get());
    ASSERT_TRUE(oracle);
    const std::shared_ptr<TAdmTablespace> space = TAdmTablespace::GetInstanceByContext(nullptr);
    // An object is passed so that the maintain item gets its submenu. Without one the item would
    // have no menu and there would be no nested case to check.
    QMenu *tablespaces = oracle->GetEntityMenuByContext(nullptr, 19, space.get());
    QMenu *maintenance = MenuItemWithTag(tablespaces, 99)->menu();
    ASSERT_TRUE(maintenance);
    EXPECT_EQ(oracle->familyOfMenu(tablespaces), MenuFamily::Tablespace);
    EXPECT_EQ(oracle->familyOfMenu(maintenance), MenuFamily::Tablespace) << "the maintenance submenu";
    // The File variant is a separate menu from the context one, and it has to lead to the same
    // family or its items would be validated by the base rule.
    EXPECT_EQ(oracle->familyOfMenu(oracle->GetEntityMenuByContext(nullptr, 6, nullptr, true)),
              MenuFamily::Routine);
    EXPECT_EQ(oracle->familyOfMenu(resources->viewMenu()), MenuFamily::None);
    // No controller linked: the per-type items are all disabled, the base rule enables the rest.
    EXPECT_FALSE(oracle->validateMenuItem(MenuItemWithTag(tablespaces, 602)));
    // The View menu has the family None, so its items go straight to the base rule, which needs no
    // selection.
    EXPECT_TRUE(oracle->validateMenuItem(MenuItemWithTag(resources->viewMenu(), 10002)));
}

TEST(ResourceActions, ForwardersSendTheirCommandsAndMaintenanceItemsTheirWords)
{
    // The strings are compared whole, trailing colon included: some commands end in one and some
    // do not, so neither form can be assumed. Both kinds of database link delete run the same
    // command.
    struct Row
    {
        const char *action, *command;
    } forwards[] = {
        {"TableButton:", "TableButton:"},
        {"RefreshConnection:", "syncAndRefreshConnectionTree:"},
        {"RefreshTable:", "RefreshTableAndDiagramView:"},
        {"DesignSequence:", "SequenceProperties"},
        {"DeleteDatabaseLink:", "DropDatabaseLink"},
        {"DeletePublicDatabaseLink:", "DropDatabaseLink"},
        {"ManualRefreshMaterializedView:", "ManualRefreshMaterializedView"},
        {"DesignTablespace:", "TablespaceProperties:"},
        {"ExportQuery:", "ExportWizardForQuery:"},
    };
    for (const Row &row : forwards)
        EXPECT_EQ(ForwardedCommand(row.action), row.command) << row.action;

    // The word is the operation handed to a runner that serves its whole kind, so items of one
    // kind differ by word and not by runner.
    struct Word
    {
        const char *action, *runner, *word;
    } words[] = {
        {"TableCollectStatistics:", "TableRightClickAction:", "COLLECT STATISTICS"},
        {"CompileDebugStoredProc:", "StoredProceRightClickAction:", "COMPILE DEBUG"},
        {"TablespaceOfflineImmediate:", "TablespaceRightClickAction:", "OFFLINE IMMEDIATE"},
        {"ForceMaterializedViewRefresh:", "MaterializedViewRightClickAction:", "CONSIDER FRESH"},
        {"CompileResolveJava:", "JavaRightClickAction:", "COMPILE/RESOLVE"},
        {"ExpireServerUser:", "ServerUserRightClickAction:", "PASSWORD EXPIRE"},
    };
    for (const Word &row : words) {
        const MaintenanceItemAction *item = MaintenanceItemOfAction(row.action);
        ASSERT_TRUE(item) << row.action;
        // Both sides are C strings, which EXPECT_EQ would compare by address. EXPECT_STREQ
        // compares the characters.
        EXPECT_STREQ(item->runner, row.runner);
        EXPECT_STREQ(item->word, row.word);
    }
    // The null answer is how a caller learns that an action is not a maintenance item.
    EXPECT_FALSE(MaintenanceItemOfAction("TableButton:"));
    // Every maintenance item of every submenu has a word and a runner; every runner refreshes.
    MaintainedObjectState on, off;
    on.tableLock = on.rowMovement = on.enabled = on.locked = true;
    // Lies above the version limits seen in the submenu table, so items that depend on the version
    // are included.
    on.version = off.version = 120000;
    off.status = "ONLINE";
    on.status = "READ ONLY";
    // Has to be set explicitly: the empty text left in the other state already gives the disable
    // item, and only DISABLED brings up the enable item.
    off.rowMovementText = "DISABLED";
    int items = 0;
    QSet<QString> seen;
    for (int typeId : {1, 4, 5, 19, 23, 51, 53, 55, 56, 57, 70, 72, 113})
        for (const MaintainedObjectState &state : {on, off})
            for (const MenuEntry &entry : MaintenanceEntries(typeId, state)) {
                // Puts the entry and the items of its submenu in one list. This reaches one level
                // down, which is as deep as the offline submenu goes.
                std::vector<MenuEntry> all{entry};
                all.insert(all.end(), entry.submenu.begin(), entry.submenu.end());
                for (const MenuEntry &one : all) {
                    // Entries without an action only open a submenu. Actions met before are
                    // skipped, because the two states repeat the items that do not depend on
                    // state.
                    if (one.action.isEmpty() || seen.contains(one.action))
                        continue;
                    seen << one.action;
                    ++items;
                    const MaintenanceItemAction *item = MaintenanceItemOfAction(one.action);
                    ASSERT_TRUE(item) << one.action.toStdString();
                    // The runner is looked up by the name stored with the item, so a misspelt name
                    // in the item table shows here and not when a user picks the item.
                    const MaintenanceRunner *runner = MaintenanceRunnerNamed(item->runner);
                    ASSERT_TRUE(runner) << item->runner;
                    EXPECT_TRUE(QString(runner->refresh).startsWith("Refresh")) << runner->name;
                }
            }
    // Counts distinct actions over both states. It keeps the loop from passing on empty submenus,
    // and it has to be raised or lowered when a maintenance item is added or removed.
    EXPECT_EQ(items, 47);
    // Purges and the actions that do nothing.
    ASSERT_TRUE(RecycleBinPurgeOfAction("PurgeDBARecycleBin:"));
    EXPECT_STREQ(RecycleBinPurgeOfAction("PurgeDBARecycleBin:")->statement, "PURGE DBA_RECYCLEBIN");
    EXPECT_TRUE(RecycleBinPurgeOfAction("PurgeDBARecycleBin:")->everyUser);
    EXPECT_STREQ(RecycleBinPurgeOfAction("PurgeRecycleBin:")->confirmationKey, "rusuredelrecyclebin");
    // The user's own bin empties only from the login user's schema; the whole server's from any.
    const RecycleBinPurge &own = *RecycleBinPurgeOfAction("PurgeRecycleBin:");
    const RecycleBinPurge &every = *RecycleBinPurgeOfAction("PurgeDBARecycleBin:");
    // The arguments are the purge, the selected schema and the login user. For the user's own bin
    // the last two must match: SCOTT with SCOTT runs, HR with SCOTT does not.
    EXPECT_TRUE(PurgeRunsForSchema(own, "SCOTT", "SCOTT"));
    EXPECT_FALSE(PurgeRunsForSchema(own, "HR", "SCOTT"));
    EXPECT_FALSE(PurgeRunsForSchema(own, "HR", ""));
    EXPECT_TRUE(PurgeRunsForSchema(every, "HR", "SCOTT"));
    for (const char *action : {"RefreshAll:", "NewSchedule:", "RenameModel:", "ViewTableStructure:"})
        EXPECT_TRUE(IsEmptyResourceAction(action)) << action;
    // A real command must not be in the list of empty actions, or choosing it would do nothing.
    EXPECT_FALSE(IsEmptyResourceAction("RefreshTable:"));
}

TEST(ResourceMenus, EveryTitleKeyHasItsTextAndDialogItemsOneEllipsis)
{
    // The path comes from the environment. When the variable is not set, the file is looked for
    // under the root directory, and the assertion below reports that it did not open.
    QFile file(qEnvironmentVariable("KORVANE_SOURCE_DIR") + "/resources/en.lproj/Localizable.strings");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QHash<QString, QString> table = ParseStringsTable(file.readAll());
    QSet<QString> missing;
    QSet<QString> doubledEllipsis; // a dialog item adds its own ellipsis to the text
    // Held in a std::function because the lambda calls itself for submenus, which it could not do
    // by name if it were declared with auto.
    const std::function<void(const std::vector<MenuEntry> &)> check =
        [&](const std::vector<MenuEntry> &entries) {
            for (const MenuEntry &entry : entries) {
                // Literal entries carry their text directly instead of a key, so they need no line
                // in the table.
                if (!entry.separator && !entry.literal && !table.contains(entry.titleKey))
                    missing << entry.titleKey;
                // A key that is absent gives an empty text, which has no ellipsis. Such a key is
                // reported as missing and nowhere else.
                const QString text = table.value(entry.titleKey);
                // Both spellings are looked for, three full stops and the single character, since
                // either would show doubled once the menu adds its own.
                if (entry.dialog && (text.endsWith("...") || text.endsWith(QChar(0x2026))))
                    doubledEllipsis << entry.titleKey;
                check(entry.submenu);
            }
        };
    // The maintenance items are written in title case, so a pair like Read Only and Read Write reads
    // alike: each word but a short connective starts with a capital.
    const QSet<QString> connectives{"a",  "an", "and", "as",  "for", "from", "in",
                                    "of", "on", "or",  "the", "to",  "with"};
    QSet<QString> lowerCased;
    const std::function<void(const std::vector<MenuEntry> &)> capitalsOf =
        [&](const std::vector<MenuEntry> &entries) {
            for (const MenuEntry &entry : entries) {
                // Splitting at anything but letters checks both halves of words joined by a slash
                // or hyphen. Empty parts are skipped, which is what makes the call to front valid.
                for (const QString &word :
                     table.value(entry.titleKey).split(QRegularExpression("[^A-Za-z]+"), Qt::SkipEmptyParts))
                    if (word.front().isLower() && !connectives.contains(word))
                        lowerCased << table.value(entry.titleKey);
                capitalsOf(entry.submenu);
            }
        };
    check(MainViewMenuEntries(7));
    // Held items are in no menu, so walking the menus would never reach their keys.
    check(HeldViewItemEntries());
    check(MainFileMenuEntries());
    check(GeneralConnectionMenuEntries());
    check(CloudRootMenuEntries());
    check(CloudProjectMenuEntries());
    check(SecurityMenuEntries());
    // The predicate holds no kind back, so the full list of kinds is checked.
    check(OthersMenuEntries([](int) { return false; }));
    check(NewTableEntries(100000));
    // The first field is synchronised, set so that the my connections entry is among those
    // checked.
    check(CloudTargetEntries(CloudTargetFacts{true, {}, {}, {}}, true));
    for (int typeId :
         {1, 2, 4, 5, 8, 19, 22, 23, 37, 38, 41, 48, 49, 50, 51, 53, 55, 56, 57, 64, 70, 72, 73, 113, 114}) {
        check(TypeMenuEntries(typeId));
        // The on and off states reach both titles of each toggle. The kinds without a maintenance
        // submenu are passed through the same calls.
        for (bool on : {false, true}) {
            MaintainedObjectState state;
            state.tableLock = state.rowMovement = state.enabled = state.locked = on;
            state.status = on ? "READ ONLY" : "ONLINE";
            state.version = 120000;
            check(MaintenanceEntries(typeId, state));
            capitalsOf(MaintenanceEntries(typeId, state));
        }
    }
    // These texts belong to messages and not to menu entries, so the recursive check cannot find
    // them.
    for (const char *key : {"rusuredelrecyclebin", "rusuredeldbarecyclebin", "purgeownrecyclebinonly"})
        if (!table.contains(key))
            missing << key;
    // Keys are collected first and reported together, so one run names everything that is missing.
    EXPECT_TRUE(missing.isEmpty()) << QStringList(missing.begin(), missing.end()).join(", ").toStdString();
    EXPECT_TRUE(lowerCased.isEmpty())
        << QStringList(lowerCased.begin(), lowerCased.end()).join(", ").toStdString();
    EXPECT_TRUE(doubledEllipsis.isEmpty())
        << QStringList(doubledEllipsis.begin(), doubledEllipsis.end()).join(", ").toStdString();
    // The confirmation of the whole server's purge says every user's bin goes.
    EXPECT_TRUE(table.value("rusuredeldbarecyclebin").contains("every user"));
}

TEST(ObjectIcons, LookupsAnswerTheirNamesByTypeKindAndState)
{
    // An empty expected name means the lookup has no picture for that id. Id 71 gives the error
    // pictures of the Java kinds that 70 shows as valid. The kind's text is matched by case, and
    // it is ignored for ids that are not Java.
    struct Row
    {
        const char *lookup;
        QString answer, expected;
    } rows[] = {
        {"toolbar 112", ToolbarIconName(112), "TB_User"},
        {"toolbar 113", ToolbarIconName(113), "TB_User"},
        {"toolbar 50", ToolbarIconName(50), "TB_DatabaseLink"},
        {"toolbar 38", ToolbarIconName(38), ""},
        {"list 52", EntityIconName(52), "OV_Package_Error"},
        {"list 54", EntityIconName(54), "OV_Trigger_Error"},
        {"list 65", EntityIconName(65), "OV_Table_Error"},
        {"list 66", EntityIconName(66), "OV_View_Error"},
        {"list 67", EntityIconName(67), "OV_Procedure_Error"},
        {"list 68", EntityIconName(68), "OV_Function_Error"},
        {"list 73", EntityIconName(73), "16recycle_bin"},
        {"list 132", EntityIconName(132), "OV_Export_Profile"},
        {"list 129", EntityIconName(129), "OV_Import_Profile"},
        {"list 131", EntityIconName(131), ""},
        {"list 7", EntityIconName(7), ""},
        {"list 70", EntityIconName(70), ""},
        {"list 105", EntityIconName(105), "OV_OtherSchemas"},
        {"java class, not valid", EntityIconNameWithType(71, "JAVA CLASS"), "OV_JavaClass_Error"},
        {"java source", EntityIconNameWithType(70, "JAVA SOURCE"), "OV_JavaSource"},
        {"java resource, not valid", EntityIconNameWithType(71, "JAVA RESOURCE"), "OV_JavaResource_Error"},
        {"java class in lower case", EntityIconNameWithType(71, "java class"), ""},
        {"kind on another id", EntityIconNameWithType(1, "JAVA CLASS"), "OV_Table"},
        {"collection type", EntityIconNameWithInfo(23, 0), "OV_CollectionType"},
        {"object type", EntityIconNameWithInfo(23, 7), "OV_ObjectType"},
        {"type not valid", EntityIconNameWithInfo(69, 1), "OV_ObjectType_Error"},
        {"design 56", DesignIconName(56), "OV_MaterializedView_Design"},
        {"design 48", DesignIconName(48), ""},
        {"design 1", DesignIconName(1), "OV_Table_Design"},
        {"cloud root", ConnectionTreeIconName(true), "OV_KorvaneCloud"},
        {"closed schema", SchemaIconName(false), "OV_Schema_Closed"},
        {"query of a pending connection, changed", QueryIconName(true, true), "OV_Queries_Sync_Pending"},
        {"query of a pending connection", QueryIconName(true, false), "OV_Queries_Sync_Success"},
        {"query elsewhere", QueryIconName(false, true), "OV_Query"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(row.answer, row.expected) << row.lookup;

    // A closed, synced connection with unsaved cloud changes: pending while signed in.
    ConnectionIconFacts closed;
    // Four facts are on, and signing in is the only one changed afterwards. That flips the name
    // from pending to success, so a signed-out user is not shown changes as waiting.
    closed.synced = closed.pendingSync = closed.dirty = true;
    closed.signedIn = true;
    EXPECT_EQ(ConnectionIconName(closed), "OV_Connection_Off_Sync_Pending");
    closed.signedIn = false;
    EXPECT_EQ(ConnectionIconName(closed), "OV_Connection_Off_Sync_Success");
    // Pending without changes: synced only when synchronised.
    ConnectionIconFacts pending;
    pending.signedIn = pending.pendingSync = pending.open = true;
    // Pending and signed in are not enough for a sync picture. With neither synced nor dirty set,
    // the plain open picture is used.
    EXPECT_EQ(ConnectionIconName(pending), "OV_Connection_On");
    pending.synced = true;
    EXPECT_EQ(ConnectionIconName(pending), "OV_Connection_On_Sync_Success");
}

TEST(ObjectIcons, EveryNameHasItsOwnPictureAtItsSize)
{
    QStringList names = ObjectIconNames();
    EXPECT_GE(names.size(), 70);
    // The export window's and connection picker's outline pictures come from the same drawn set.
    names << "OV_Project"
          << "OV_Project_Collaborate"
          << "OV_Connection_Oracle_On"
          << "OV_Connection_MySQL_On"
          << "OV_Connection_MariaDB_On"
          << "OV_Connection_PgSQL_On"
          << "OV_Connection_SQLite_On"
          << "OV_Connection_MSSQL_On";
    // Holds the raw pixels of each picture. Equal pictures collapse into one member, so the size
    // of the set tells whether two names share a drawing.
    QSet<QByteArray> pictures;
    for (const QString &name : names) {
        const QIcon icon = ObjectImage(name);
        ASSERT_FALSE(icon.isNull()) << name.toStdString();
        // An icon without any size gives an invalid QSize here, which then fails the size
        // comparison.
        const QSize size = icon.availableSizes().value(0);
        EXPECT_EQ(size, name.startsWith("TB_") ? QSize(32, 32) : QSize(16, 16)) << name.toStdString();
        const QImage image = icon.pixmap(size).toImage();
        // This constructor copies the bytes, which is needed because the image is gone at the end
        // of the round.
        pictures << QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
    }
    // A name listed twice would fail as well, so the extra names above must not already be in
    // ObjectIconNames.
    EXPECT_EQ(pictures.size(), names.size()) << "one picture a name";
    EXPECT_TRUE(ObjectImage("OV_NoSuchPicture").isNull());
}

TEST(ObjectIcons, APictureIsReadOnceAndHandedOutAgain)
{
    // Rows ask for their picture at every paint: the same icon comes back, not a new one.
    const QIcon first = ObjectImage("OV_Table");
    // Null icons share one cache key, so without this check a missing picture would pass the
    // comparison that follows.
    ASSERT_FALSE(first.isNull());
    // Copies of one QIcon keep its cache key, while loading the picture afresh would give a new
    // one.
    EXPECT_EQ(ObjectImage("OV_Table").cacheKey(), first.cacheKey());
    // A cache that returned the same icon for any name would satisfy the line before, so a second
    // name has to differ.
    EXPECT_NE(ObjectImage("OV_View").cacheKey(), first.cacheKey());
}
