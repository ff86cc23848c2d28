// The index designer's rules without a widget: type titles and numbers, the types each release
// offers, the controls each type enables, the option values, the key grid's columns, the drop
// arithmetic of its rows, the grid buffers against the working copy's lists, and the statements of
// the catalog lists.
#include "ModelFixtures.h"

#include "Common/ServerType.h"
#include "designers/objects/IndexDesignRules.h"
#include "designers/objects/IndexGridBuffers.h"
#include "model/oracle/TAdmIndex_oracle.h"

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

TEST(IndexDesignRules, TypeTitlesAndNumbersMapBothWaysAndOthersAreUnknown)
{
    const struct
    {
        int32_t type;
        const char *title;
    } cases[] = {{1, "Non-unique"}, {2, "Unique"}, {5, "Bitmap"}, {6, "Domain"}, {7, "Cluster"}};
    for (const auto &c : cases) {
        EXPECT_EQ(OracleIndexTypeTitleFromTAdmIndexType(c.type), c.title);
        EXPECT_EQ(TAdmIndexTypeFromOracleIndexTypeTitle(c.title), c.type);
    }
    for (int32_t other : {0, 3, 8, 254, 255})
        EXPECT_EQ(OracleIndexTypeTitleFromTAdmIndexType(other), "Unknown") << other;
    for (const char *other : {"unique", "BITMAP", "", "Unknown", "Non-unique "})
        EXPECT_EQ(TAdmIndexTypeFromOracleIndexTypeTitle(other), 254) << other;
}

TEST(IndexDesignRules, DomainIsOfferedFromRelease816)
{
    const QStringList withoutDomain{"Non-unique", "Unique", "Bitmap", "Cluster"};
    const QStringList withDomain{"Non-unique", "Unique", "Bitmap", "Domain", "Cluster"};
    EXPECT_EQ(IndexTypeTitlesForVersion(81500), withoutDomain);
    EXPECT_EQ(IndexTypeTitlesForVersion(81599), withoutDomain);
    for (int32_t version : {81600, 90000, 110000})
        EXPECT_EQ(IndexTypeTitlesForVersion(version), withDomain) << version;
}

TEST(IndexDesignRules, EachTypeEnablesItsControls)
{
    // tablespace, compress box, compress field, parallel field, reverse, logging, visibility, online,
    // nosort, compute statistics, physical attributes; compress and parallel boxes on
    const struct
    {
        int32_t type;
        IndexControlStates states;
    } cases[] = {
        {1, {true, true, true, true, true, true, true, true, true, true, true}},
        {2, {true, true, true, true, true, true, true, true, true, true, true}},
        {5, {true, false, false, true, false, true, true, false, false, true, true}},
        {6, {false, false, false, true, false, false, false, false, false, false, false}},
        {7, {true, true, true, true, true, true, true, false, true, true, true}},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(IndexControlStatesFor(c.type, true, true) == c.states) << c.type;
    const IndexControlStates off = IndexControlStatesFor(1, false, false);
    EXPECT_FALSE(off.compressField);
    EXPECT_FALSE(off.parallelField);
    EXPECT_TRUE(off.compressBox);
}

TEST(IndexDesignRules, OptionValuesWrittenIntoTheWorkingCopy)
{
    EXPECT_EQ(IndexCompressionValue(1, true, ""), 0) << "compression without a prefix length";
    EXPECT_EQ(IndexCompressionValue(1, true, "2"), 2);
    EXPECT_EQ(IndexCompressionValue(1, false, "2"), -1);
    EXPECT_EQ(IndexCompressionValue(6, true, "2"), -1) << "no compression for a domain index";
    EXPECT_EQ(IndexDegreeValue(false, "4"), 1);
    EXPECT_EQ(IndexDegreeValue(true, ""), 0) << "the default degree";
    EXPECT_EQ(IndexDegreeValue(true, "4"), 4);
    EXPECT_EQ(IndexBuildOptionsValue(true, false, false), 1);
    EXPECT_EQ(IndexBuildOptionsValue(false, true, false), 256);
    EXPECT_EQ(IndexBuildOptionsValue(true, true, true), 65793);
    EXPECT_EQ(IndexNumberFieldText(-1, -1), "");
    EXPECT_EQ(IndexNumberFieldText(0, -1), "") << "0 shows an empty field";
    EXPECT_EQ(IndexNumberFieldText(3, 1), "3");
    EXPECT_TRUE(IsIndexBitmapJoin(90000, "Bitmap", true));
    EXPECT_FALSE(IsIndexBitmapJoin(81600, "Bitmap", true));
    EXPECT_FALSE(IsIndexBitmapJoin(110000, "Unique", true));
    EXPECT_FALSE(IsIndexBitmapJoin(110000, "Bitmap", false));
}

TEST(IndexDesignRules, TheKeyGridHasTheColumnsOfTheType)
{
    const struct
    {
        int32_t type;
        bool join;
        int32_t version;
        QStringList columns;
    } cases[] = {
        {1, false, 110000, {"Dummy", "Column", "Order"}},
        {2, false, 81000, {"Dummy", "Column", "Order"}},
        {2, false, 80000, {"Dummy", "Column"}},
        {5, false, 110000, {"Dummy", "Column"}},
        {5, true, 110000, {"Dummy", "JoinSchema", "JoinTable", "JoinColumn"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IndexKeyGridColumns(c.type, c.join, c.version), c.columns) << c.type << " " << c.version;
    EXPECT_EQ(IndexGridHeaderKey("Dummy"), "");
    EXPECT_EQ(IndexGridHeaderKey("JoinColumn"), "field");
    EXPECT_EQ(IndexGridHeaderKey("JoinRightTable"), "righttable");
}

TEST(IndexDesignRules, OrdersAndDropsOfDraggedRows)
{
    EXPECT_EQ(IndexOrderPopupIndex(""), 0);
    EXPECT_EQ(IndexOrderPopupIndex("ASC"), 1);
    EXPECT_EQ(IndexOrderPopupIndex("DESC"), 2);
    EXPECT_EQ(IndexOrderPopupIndex("desc"), 0) << "any other text from the server is the empty item";
    EXPECT_EQ(IndexOrderOfPopupIndex(2), "DESC");
    EXPECT_EQ(IndexOrderOfPopupIndex(7), "");
    const struct
    {
        int source, drop;
        std::optional<int> target;
    } cases[] = {
        {0, 0, std::nullopt}, {0, 1, std::nullopt}, {0, 3, 2}, {0, 2, 1}, {2, 0, 0}, {2, 1, 1}, {1, 3, 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IndexReorderTarget(c.source, c.drop), c.target) << c.source << " to " << c.drop;
}

std::shared_ptr<TAdmIndex_oracle> joinIndex()
{
    auto index = std::static_pointer_cast<TAdmIndex_oracle>(
        TAdmIndex::GetInstanceByContext(PlainConnection(kServerTypeOracle, 110000)));
    index->setIsJoin(true);
    const auto entry = [](const char *schema, const char *table, const char *column) {
        return QVariantMap{{"schema", schema}, {"table", table}, {"column", column}};
    };
    index->joinColumns() = {entry("S", "D1", "A"), entry("S", "D2", "B"), entry("S", "D3", "C")};
    index->joinLeftColumns() = {entry("S", "F", "X")};
    index->joinRightColumns() = {entry("S", "D1", "X")};
    index->columns = {QVariantMap{{"column", "K"}, {"order", "DESC"}}};
    return index;
}

TEST(IndexGridBuffers, HoldWhatTheListsHoldThroughEditsMovesAndRemovals)
{
    const std::shared_ptr<TAdmIndex_oracle> index = joinIndex();
    IndexGridBuffers b;
    b.fillFrom(*index);
    EXPECT_EQ(b.joinFields, QStringList({"A", "B", "C"}));
    EXPECT_EQ(b.fieldnames, QStringList{"K"});
    EXPECT_EQ(b.orders, QStringList{"DESC"});
    ASSERT_EQ(b.joinTableCells.size(), 3);
    b.joinTableCells[0] = {"first"};
    // Row 0 of three dropped below the last ends last, with its cells.
    ASSERT_TRUE(b.reorderColumn(true, 0, *IndexReorderTarget(0, 3)));
    EXPECT_EQ(b.joinFields, QStringList({"B", "C", "A"}));
    EXPECT_EQ(b.joinTables, QStringList({"D2", "D3", "D1"}));
    EXPECT_EQ(b.joinTableCells[2], QStringList{"first"});
    EXPECT_FALSE(b.reorderColumn(true, 0, 3));
    EXPECT_FALSE(b.reorderColumn(false, -1, 0));
    b.joinFields[1] = "CC";
    b.updateModifiedJoinColumns(*index);
    EXPECT_EQ(index->getListFromColumns().toStdString(), "S.D2.B, S.D3.CC, S.D1.\"A\"");
    // A reload replaces the buffers by the lists, once each.
    b.fillFrom(*index);
    b.fillFrom(*index);
    EXPECT_EQ(b.joinFields, QStringList({"B", "CC", "A"}));
    b.removeJoinColumn(0);
    b.removeJoinColumn(7);
    b.updateModifiedJoinColumns(*index);
    EXPECT_EQ(index->joinColumns().size(), 2);
    EXPECT_EQ(b.joinTableCells.size(), 2);
    b.appendCondition({"F", "D1"});
    b.joinRightFields[1] = "Y";
    b.updateModifiedJoinLeftColumns(*index);
    b.updateModifiedJoinRightColumns(*index);
    ASSERT_EQ(index->joinRightColumns().size(), 2);
    EXPECT_EQ(index->joinRightColumns()[1].toMap().value("column"), "Y");
    EXPECT_EQ(b.rightTableCells[1], QStringList({"F", "D1"}));
    b.removeCondition(0);
    EXPECT_EQ(b.joinLeftFields.size(), 1);
    EXPECT_EQ(b.leftColumnCells.size(), 1);
}

TEST(IndexDesignRules, CatalogListsNameTheirSchemaAndTableAsLiterals)
{
    const auto connection = PlainConnection(kServerTypeOracle, 110000);
    EXPECT_EQ(IndexTableListStatement("O'X", connection.get()),
              "SELECT TABLE_NAME FROM SYS.ALL_TABLES WHERE OWNER = 'O''X' ORDER BY TABLE_NAME");
    EXPECT_EQ(IndexColumnListStatement("S", "T%1", connection.get()),
              "SELECT COLUMN_NAME FROM SYS.ALL_TAB_COLUMNS WHERE OWNER = 'S' AND TABLE_NAME = 'T%1' ORDER BY "
              "COLUMN_NAME");
    EXPECT_EQ(IndexClusterListStatement("S", connection.get()),
              "SELECT CLUSTER_NAME FROM SYS.ALL_CLUSTERS WHERE OWNER = 'S' ORDER BY CLUSTER_NAME");
    EXPECT_EQ(IndexIndextypeListStatement("S", connection.get()),
              "SELECT INDEXTYPE_NAME FROM SYS.ALL_INDEXTYPES WHERE OWNER = 'S' ORDER BY INDEXTYPE_NAME");
    EXPECT_EQ(IndexTablespaceListStatement(),
              "SELECT TABLESPACE_NAME FROM SYS.USER_TABLESPACES ORDER BY TABLESPACE_NAME");
    EXPECT_EQ(IndexSchemaListStatement(), "SELECT USERNAME FROM SYS.ALL_USERS ORDER BY USERNAME");
}

} // namespace
