// The object kinds as data: the kind actions and their bottom-bar layouts, the layout a tree
// selection prepares, the bottom bar's left, right and refresh controls, the add button's menus,
// the View-menu item a listed type checks and the objects the set-privilege items select.

#include "mainwindow/objectlist/ObjectKindButtons.h"

#include <QSet>
#include <gtest/gtest.h>

// Checks sample kinds field by field, then rules that hold over the whole list of kinds.
TEST(ObjectKindButtons, EveryKindListsItsTypeWithItsShapeAndLayout)
{
    struct Row
    {
        const char *action;
        int typeId;
        KindShape shape;
        KindLayout layout;
        const char *layoutRoutine;
    } rows[] = {
        {"TableButton:", 1, KindShape::A, KindLayout::Hidden, "TableButtonPrepare"},
        {"QueryButton:", 8, KindShape::A, KindLayout::Hidden, "QueryButtonPrepare"},
        {"StoredProcButton:", 5, KindShape::A, KindLayout::Hidden, "StoredProcButtonPrepare"},
        {"EventButton:", 7, KindShape::A, KindLayout::Plain, "EventButtonPrepare"},
        {"SequenceButton:", 22, KindShape::B, KindLayout::Plain, "SequenceButtonPrepare"},
        {"PackageButton:", 51, KindShape::B, KindLayout::Hidden, "PackageButtonPrepare"},
        {"MaterializedViewButton:", 56, KindShape::B, KindLayout::Hidden, "MaterializedViewButtonPrepare"},
        {"SynonymButton:", 41, KindShape::B, KindLayout::Synonym, "SynonymButtonPrepare"},
        {"PublicSynonymButton:", 49, KindShape::B, KindLayout::PublicSynonym, "PublicSynonymButtonPrepare"},
        {"JavaButton:", 70, KindShape::B, KindLayout::Plain, "JavaButtonPrepare"},
        {"ServerRoleButton:", 114, KindShape::B, KindLayout::Plain, "ServerRoleButtonPrepare"},
        {"AssemblyButton:", 127, KindShape::B, KindLayout::Plain, "AssemblyButtonPrepare"},
    };
    for (const Row &row : rows) {
        const ObjectKindButton *kind = ObjectKindButtonForAction(row.action);
        // Fatal, because the lines below read through the pointer and an unknown action gives
        // null.
        ASSERT_TRUE(kind) << row.action;
        EXPECT_EQ(kind->typeId, row.typeId) << row.action;
        EXPECT_EQ(kind->shape, row.shape) << row.action;
        EXPECT_EQ(kind->layout, row.layout) << row.action;
        // In each row the routine is the action with its colon replaced by "Prepare", so
        // "TableButton:" gives "TableButtonPrepare".
        EXPECT_EQ(kind->layoutRoutine(), row.layoutRoutine);
        // Compares addresses, not contents: the lookup by type id must return the very entry that
        // the lookup by action found.
        EXPECT_EQ(ObjectKindButtonForType(row.typeId), kind) << row.typeId;
    }
    EXPECT_EQ(ObjectKindButtonForAction("NoSuchButton:"), nullptr);

    // The synonym layouts write the listed type; only the public one leaves the tab in front.
    EXPECT_FALSE(ObjectKindButtonForType(41)->writesSelectedType());
    EXPECT_FALSE(ObjectKindButtonForType(49)->writesSelectedType());
    EXPECT_TRUE(ObjectKindButtonForType(41)->bringsListForward);
    EXPECT_FALSE(ObjectKindButtonForType(49)->bringsListForward);
    // Users and roles relabel the user pull-down; no other kind does.
    QSet<int> relabelling;
    // Lookup by action needs unique actions, so each one is checked against those already seen
    // before it is added.
    QSet<QString> actions;
    for (const ObjectKindButton &kind : ObjectKindButtons()) {
        if (kind.relabelsSecurityItem)
            relabelling.insert(kind.typeId);
        EXPECT_FALSE(actions.contains(kind.action)) << kind.action.toStdString();
        actions.insert(kind.action);
    }
    EXPECT_EQ(relabelling, (QSet<int>{113, 114, 115, 116, 117}));
    // A pinned total; a new kind has to be counted here too.
    EXPECT_EQ(ObjectKindButtons().size(), 41);
}

TEST(ObjectKindButtons, ATreeSelectionLaysOutTheBarOfItsKindAndTheFunctionsGroupTheRoutines)
{
    // The tree uses 6 for the entry that is listed under type 5, while 5 itself gives null below.
    // Ids from the tree and ids of the kind list are therefore not interchangeable.
    EXPECT_EQ(TreeSelectionLayoutKind(6)->action, "StoredProcButton:");
    EXPECT_EQ(TreeSelectionLayoutKind(1)->action, "TableButton:");
    EXPECT_EQ(TreeSelectionLayoutKind(49)->action, "PublicSynonymButton:");
    EXPECT_EQ(TreeSelectionLayoutKind(73)->action, "RecycleBinButton:");
    // Connections, schemas, profiles, procedures by their own id and the user kinds prepare nothing.
    for (int none : {5, 36, 37, 38, 39, 113, 144, 2})
        EXPECT_EQ(TreeSelectionLayoutKind(none), nullptr) << none;
}

TEST(ObjectKindButtons, TheLeftControlsRunTheListedKindsCommands)
{
    struct Row
    {
        int listedType;
        const char *add, *remove, *edit;
    } rows[] = {
        {96, "NewTable:", "DeleteTable:", "DesignTable:"},
        {6, "NewStoredProc:", "DeleteStoredProc:", "DesignStoredProc:"},
        {32, "NewTriggerFunction:", "DeleteTriggerFunction:", "DesignTriggerFunction:"},
        {50, "NewPublicDatabaseLink:", "DropDatabaseLink", "DesignDatabaseLink:"},
        {56, "NewMaterializedView:", "DropMaterializedView", "DesignMaterializedView:"},
        {72, "NewXMLSchema:", "DropXMLSchema", "OpenXMLSchema:"},
        {73, "FlashbackRecycleBinObject:", "PurgeRecycleBinObject:", ""},
        {117, "NewApplicationRole:", "DeleteApplicationRole:", "DesignApplicationRole:"},
        {36, "", "", ""},
    };
    for (const Row &row : rows) {
        const LeftControlActions actions = LeftControlActionsOfType(row.listedType);
        EXPECT_EQ(actions.add, row.add) << row.listedType;
        EXPECT_EQ(actions.remove, row.remove) << row.listedType;
        EXPECT_EQ(actions.edit, row.edit) << row.listedType;
    }
}

TEST(ObjectKindButtons, TheRightControlsOpenExportOrExecute)
{
    using C = RightControl;
    struct Row
    {
        int listedType;
        C control;
        bool profile;
        const char *action;
    } rows[] = {
        {1, C::Open, false, "OpenTable:"},
        {1, C::Import, false, "ImportWizard:"},
        {1, C::Other, false, ""},
        {4, C::Import, false, ""},
        {97, C::Export, false, "ExportWizard:"},
        {98, C::Export, false, "ExecuteStoredProc:"},
        {51, C::Export, false, "ExecutePackage:"},
        {51, C::Other, false, "ExecutePackage:"},
        {8, C::Open, false, "OpenQuery:"},
        {8, C::Open, true, "ExportWizard:"},
        {56, C::Open, false, "OpenMaterializedView:"},
        {56, C::Open, true, "ExportWizard:"},
        {56, C::Import, false, ""},
        {22, C::Open, false, ""},
    };
    for (const Row &row : rows)
        EXPECT_EQ(RightControlActionOfType(row.listedType, row.control, row.profile), row.action)
            << row.listedType << " " << int(row.control);
}

TEST(ObjectKindButtons, RefreshReloadsTheListedKindAndSecondTypesTheirFirst)
{
    // Each pair is the listed type and the type to reload. Second types map to their first, so 96
    // gives 1, both 6 and 98 give 5, and 117 gives 116. A 0 means that nothing is refreshed.
    const QList<QPair<int, int>> rows = {{1, 1},     {96, 1},    {6, 5},  {98, 5},  {100, 8}, {73, 73},
                                         {116, 116}, {117, 116}, {36, 0}, {144, 0}, {122, 0}};
    for (const auto &[listed, refreshed] : rows)
        EXPECT_EQ(RefreshControlTypeOfType(listed), refreshed) << listed;
}

TEST(ObjectKindButtons, TheAddMenuOffersExternalTablesFromVersion90000)
{
    // Both 81700 and 0 get this shorter menu, so a version of 0 counts as old and not as the
    // newest.
    const QList<AddMenuItem> old = {{"normal", "NewTable:"}, {"indexorganized", "NewIndexOrganizedTable:"}};
    EXPECT_EQ(AddMenuOfType(1, 81700), old);
    EXPECT_EQ(AddMenuOfType(1, 0), old);
    // The external entry goes in the middle, and the list comparison also checks the order. The
    // limit is inclusive: 90000 itself already gets three entries.
    const QList<AddMenuItem> newer = {{"normal", "NewTable:"},
                                      {"external", "NewExternalTable:"},
                                      {"indexorganized", "NewIndexOrganizedTable:"}};
    EXPECT_EQ(AddMenuOfType(1, 90000), newer);
    EXPECT_EQ(AddMenuOfType(1, 112000), newer);
    // The version plays no part in this menu as far as 0 shows: both entries are offered even
    // then.
    EXPECT_EQ(AddMenuOfType(23, 0),
              (QList<AddMenuItem>{{"object", "NewObjectType:"}, {"collection", "NewCollectionType:"}}));
    EXPECT_TRUE(AddMenuOfType(22, 112000).isEmpty());
}

TEST(ObjectKindButtons, AListedTypeChecksItsViewMenuItem)
{
    using M = ListedKindMarks;
    struct Row
    {
        int typeId;
        M::Class kindClass;
        int tag;
        int toolbarTag; // the kind's own toolbar item
    } rows[] = {
        {1, M::Others, 10011, 1},   {96, M::Others, 10011, 1},  {5, M::Others, 10013, 6},
        {98, M::Others, 10013, 6},  {70, M::Others, 11031, 70}, {72, M::Others, 10047, 72},
        {73, M::Others, 10048, 73}, {119, M::Others, 10015, 0}, {8, M::Query, 10027, 0},
        {100, M::Query, 10027, 0},  {113, M::Security, 0, 0},   {117, M::Security, 0, 0},
        {37, M::None, 0, 0},
    };
    // A tag of 0 stands for no item. The two tags are independent: 119 checks a View-menu item but
    // has no toolbar item, and the Security types have neither. Second types share the marks of
    // their first, so 96 gives the same as 1, and 98 the same as 5.
    for (const Row &row : rows) {
        EXPECT_EQ(ListedKindMarksOf(row.typeId).kindClass, row.kindClass) << row.typeId;
        EXPECT_EQ(ListedKindMarksOf(row.typeId).viewMenuTag, row.tag) << row.typeId;
        EXPECT_EQ(ListedKindMarksOf(row.typeId).toolbarTag, row.toolbarTag) << row.typeId;
    }
}

TEST(ObjectKindButtons, SetPrivilegeTagsSelectTheirObject)
{
    using P = PrivilegeTarget;
    // Tags are not type ids and have to be mapped: 621 selects type 19 and 1785 type 64. The type
    // id is spelled out for OfType alone; the other targets are named by their kind. Unknown tags
    // such as 1741 and 0 must equal a default-constructed target.
    const QList<QPair<int, PrivilegeTarget>> rows = {
        {118, {P::Database}},
        {238, {P::Table}},
        {30102, {P::View}},
        {409, {P::StoredProc}},
        {126, {P::Schema}},
        {621, {P::OfType, 19}},
        {1785, {P::OfType, 64}},
        {1792, {P::OfType, 70}},
        {176104, {P::OfType, 56}},
        {1741, {}},
        {0, {}},
    };
    for (const auto &[tag, target] : rows)
        EXPECT_EQ(PrivilegeTargetOfTag(tag), target) << tag;
}
