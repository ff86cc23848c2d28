// How opening chooses: the large-object mode a sender picks and where an object of each type id
// goes when it is opened by its type; the object kinds' New and Design rules, the materialized
// view refresh block, the action tags and the tag of a double click.

#include "mainwindow/commands/MainWindowCommands.h"
#include "mainwindow/commands/MajorActions.h"
#include "mainwindow/kinds/OracleObjectKinds.h"
#include "model/TAdmIndex.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSequence.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmUser.h"
#include "model/TAdmView.h"
#include "model/oracle/TAdmDatabaseLink.h"
#include "model/oracle/TAdmDirectory.h"
#include "model/oracle/TAdmGroup.h"
#include "model/oracle/TAdmJava.h"
#include "model/oracle/TAdmOracleSource.h"
#include "model/oracle/TAdmTablespace.h"
#include "model/oracle/TAdmXMLSchema.h"

#include <QAction>
#include <gtest/gtest.h>

// Compares the functions that decide how an object is opened, created, designed or refreshed with
// tables of expected answers. Each test builds its input in place, calls the function directly and
// checks the returned value, so no window is shown and no connection is opened. The tests share no
// state and can run in any order. They do share number spaces: type ids recur in the route, object
// kind and action tests, and the tags a double click gives are looked up as actions in the test
// before it.
TEST(OpenRoutes, OnlyMenuItemsChooseTheLargeObjectModeAndTag202LeavesThemOut)
{
    struct Row
    {
        int tag;
        bool leftOut;
    };
    // False and no value are different answers: a menu item tagged 201, 0 or 239 still makes a
    // choice, namely not to leave large objects out, while an empty result means that no choice
    // was made.
    for (const Row &row : {Row{202, true}, Row{201, false}, Row{0, false}, Row{239, false}}) {
        SCOPED_TRACE(row.tag);
        QAction item;
        item.setData(row.tag);
        // Must stop the test on failure, because the next line dereferences the optional, which is
        // undefined when it is empty.
        ASSERT_TRUE(BlobTableChoiceOfSender(&item).has_value());
        EXPECT_EQ(*BlobTableChoiceOfSender(&item), row.leftOut);
    }
    // A button tagged 202 or no sender at all keeps the executor's default.
    QObject button;
    // The same number gave true on a menu item above, so the tag alone cannot be what decides.
    button.setProperty("tag", 202);
    EXPECT_FALSE(BlobTableChoiceOfSender(&button).has_value());
    EXPECT_FALSE(BlobTableChoiceOfSender(nullptr).has_value());
}

TEST(OpenRoutes, EachTypeIdOpensWhereItsKindBelongs)
{
    struct Row
    {
        int typeId;
        OpenRoute route;
    };
    // The function sees only the id, so for 18, 36 and 133 the condition is carried in the route
    // itself. Id 7 has a row of its own because opening nothing is an expected answer too.
    const Row rows[] = {
        {1, OpenRoute::TableData},
        {4, OpenRoute::TableData},
        {2, OpenRoute::ImportWizard},
        {129, OpenRoute::ImportWizard},
        {153, OpenRoute::ImportWizard},
        {3, OpenRoute::ExportWizard},
        {134, OpenRoute::ExportWizard},
        {5, OpenRoute::RoutineEditor},
        {6, OpenRoute::RoutineEditor},
        {7, OpenRoute::Nothing},
        {8, OpenRoute::SavedQuery},
        {19, OpenRoute::TablespaceProperties},
        {20, OpenRoute::OpenAction},
        {35, OpenRoute::OpenAction},
        {18, OpenRoute::OpenActionIfDesignable},
        {36, OpenRoute::OpenActionIfDesignable},
        {133, OpenRoute::OpenActionIfDesignable},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.typeId);
        EXPECT_EQ(OpenRouteForTypeId(row.typeId), row.route);
    }
}

TEST(MaterializedViewRefresh, OneLiteralOfTheQualifiedNamesWithItsQuotesDoubled)
{
    struct Row
    {
        QStringList names;
        // Names arrive qualified and keep their double quotes; they are joined by a comma without
        // a space inside a single literal. Only the single quote changes: O'NEIL becomes O''NEIL.
        // Left undoubled, the quote in the third row would end the literal early and the rest
        // would be read as PL/SQL.
        const char *block;
    } rows[] = {
        {{"\"S\".\"MV1\"", "\"S\".\"MV2\""}, "BEGIN DBMS_MVIEW.REFRESH('\"S\".\"MV1\",\"S\".\"MV2\"'); END;"},
        {{"\"S\".\"O'NEIL\""}, "BEGIN DBMS_MVIEW.REFRESH('\"S\".\"O''NEIL\"'); END;"},
        {{"S.X'); DROP TABLE T; --"}, "BEGIN DBMS_MVIEW.REFRESH('S.X''); DROP TABLE T; --'); END;"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(MaterializedViewRefreshBlock(row.names), row.block);
    // Takes the bare table name, without schema or quotes, and puts Oracle's log prefix before it.
    EXPECT_EQ(MaterializedViewLogTableName("EMP"), "MLOG$_EMP");
}

TEST(OracleObjectKinds, TargetsServersAndTheDesignOfNothing)
{
    struct Row
    {
        int typeId;
        NewObjectTarget target;
        // One accepted and one refused number per kind. The rule is not a shared minimum: 22
        // accepts 3 but refuses 4, while 23 accepts 3 and refuses 2.
        int servedBy, notServedBy;
        WhenNothingSelected nothing;
    } rows[] = {
        {19, NewObjectTarget::Server, 2, 1, WhenNothingSelected::Nothing},
        {22, NewObjectTarget::Schema, 3, 4, WhenNothingSelected::Nothing},
        {23, NewObjectTarget::Schema, 3, 2, WhenNothingSelected::Nothing},
        {49, NewObjectTarget::Server, 3, 2, WhenNothingSelected::CreateNew},
        {50, NewObjectTarget::Server, 3, 2, WhenNothingSelected::CreateNew},
        {53, NewObjectTarget::Schema, 4, 1, WhenNothingSelected::CreateNew},
        {56, NewObjectTarget::Schema, 3, 2, WhenNothingSelected::CreateNew},
        {64, NewObjectTarget::Server, 3, 0, WhenNothingSelected::CreateNew},
        {72, NewObjectTarget::Schema, 3, 6, WhenNothingSelected::Nothing},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.typeId);
        const OracleObjectKind *kind = OracleObjectKindOfType(row.typeId);
        // The pointer is dereferenced below, so a missing kind ends the test here and later rows
        // go unchecked.
        ASSERT_TRUE(kind);
        EXPECT_EQ(kind->target, row.target);
        EXPECT_TRUE(kind->servedBy(row.servedBy));
        EXPECT_FALSE(kind->servedBy(row.notServedBy));
        EXPECT_EQ(kind->whenNothingSelected, row.nothing);
    }
    // Null is the regular answer for an id without a kind here, so callers have to check for it.
    // 73 lies just past 72, the highest id in the table.
    for (int other : {1, 4, 8, 73})
        EXPECT_EQ(OracleObjectKindOfType(other), nullptr) << other;
}

TEST(MajorActions, TagsNameTheirActionsAndUnlistedTagsNone)
{
    struct Row
    {
        int tag;
        // Only tag 1741 is tried with several types: 53 and 125 lead to different actions, and 1
        // to none.
        int selectedType;
        // The comparison is exact, so a trailing colon belongs to the name; SequenceProperties has
        // none.
        const char *action; // "" for none
    } rows[] = {
        {201, 1, "OpenTable:"},
        {202, 1, ""},
        {206, 1, ""},
        {210, 1, ""},
        {306, 1, "ImportWizard:"},
        {176103, 1, "ExportWizard:"},
        {1202, 1, "NewTriggerFunction:"},
        {1501, 1, "SequenceProperties"},
        {1741, 53, "DesignTrigger:"},
        {1741, 125, "DesignServerTrigger:"},
        {1741, 1, ""},
        {1785, 1, "DesignJava:"},
        {1805, 1, "OpenXMLSchema:"},
        {176102, 1, "ManualRefreshMaterializedView"},
        {2203, 1, "NewQuery:"},
        {2906, 1, "InstallExtension"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(MajorActionOfTag(row.tag, row.selectedType), row.action) << row.tag;
    EXPECT_EQ(MajorActionFallback("SequenceProperties"), "NewSequence:");
    EXPECT_EQ(MajorActionFallback("DomainProperties"), "NewDomain:");
    // The shared ending is not enough to get a fallback: SequenceProperties has one,
    // TypeProperties does not.
    EXPECT_EQ(MajorActionFallback("TypeProperties"), "");
}

TEST(MajorActions, ADoubleClickSendsTheTagOfTheObjectsKind)
{
    // An empty context, so the tag has to follow from the object's class and its own fields.
    const std::shared_ptr<SQLContext> none;
    // The second argument alone separates these two: true leads to tag 401, false to 0.
    auto function = TAdmStoredProc::GetInstanceByContext(none, false);
    auto procedure = TAdmStoredProc::GetInstanceByContext(none, true);
    auto query = std::make_shared<TAdmQuery>();
    auto publicSynonym = TAdmSynonym::GetInstanceByContext(none);
    // This flag moves a synonym from 1701 to 1721; the one created next keeps its default.
    publicSynonym->setPublic(true);
    auto synonym = TAdmSynonym::GetInstanceByContext(none);
    auto link = TAdmDatabaseLink::GetInstanceByContext(none);
    link->setIsPublic(true);
    // The class is the same for all three Java rows, so only the type text can separate 1785 from
    // 0.
    const auto javaOf = [&](const char *type) {
        auto java = TAdmJava::GetInstanceByContext(none);
        java->setType(type);
        return java;
    };
    struct Row
    {
        const char *name;
        // Held by base pointer, so the function gets a plain object reference and must find the
        // kind at run time.
        TAdmObjectPtr object;
        // 0 means there is no tag to send. Others can be followed through MajorActionOfTag above:
        // 1785 names DesignJava: and 1501 names SequenceProperties.
        int tag;
    } rows[] = {
        {"table", TAdmTable::GetInstanceByContext(none), 201},
        {"view", TAdmView::GetInstanceByContext(none), 301},
        {"procedure", procedure, 401},
        {"trigger function", function, 0},
        {"saved query", query, 2201},
        {"sequence", TAdmSequence::GetInstanceByContext(none), 1501},
        {"package", TAdmPackage::GetInstanceByContext(none), 1731},
        {"public synonym", publicSynonym, 1721},
        {"synonym", synonym, 1701},
        {"public database link", link, 1711},
        {"index", TAdmIndex::GetInstanceByContext(none), 1750},
        {"tablespace", TAdmTablespace::GetInstanceByContext(none), 601},
        {"server user", TAdmUser::GetInstanceByContext(none, true), 1820},
        {"role", TAdmGroup::GetInstanceByContext(none, true), 1830},
        {"java source", javaOf("JAVA SOURCE"), 1785},
        {"java class: nothing to design", javaOf("JAVA CLASS"), 0},
        {"java resource", javaOf("JAVA RESOURCE"), 0},
        {"xml schema", TAdmXMLSchema::GetInstanceByContext(none), 1805},
        {"directory", TAdmDirectory::GetInstanceByContext(none), 1781},
    };
    for (const Row &row : rows)
        EXPECT_EQ(DoubleClickTagOfObject(*row.object), row.tag) << row.name;
}
