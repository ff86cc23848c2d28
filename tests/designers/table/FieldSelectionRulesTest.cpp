// The field-selection sheet's rules without a widget: the layout by mode, server, index type and
// version; rows read from a definition or a cell's text; the text and the result written back; the
// moves of rows; and the rules of the indexes and foreign keys pages.
#include "designers/table/FieldSelectionRules.h"
#include "designers/table/TableDesignRules.h"
#include "designers/table/TableKeyRules.h"

#include "Common/ServerType.h"
#include "model/TAdmConstraintDef.h"
#include "model/TAdmForeignKeyDef.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmTrigger_oracle.h"

#include <QVariantMap>
#include <gtest/gtest.h>

namespace {

// The version is the same for every call, so tests that turn on a version build their context
// themselves. Index type 1 is the default, a plain index that has orders.
FieldSelectionContext oracle(int mode, int indexType = 1)
{
    return {mode, kServerTypeOracle, indexType, 120000};
}

// The factory is called without a context and has to give the Oracle kind, since the cast's result
// is used directly. An empty list gives an index without columns, to which a test can add entries
// of its own.
std::shared_ptr<TAdmIndex_oracle>
indexOn(std::initializer_list<std::pair<const char *, const char *>> columns, int type = 1)
{
    auto index = std::dynamic_pointer_cast<TAdmIndex_oracle>(TAdmIndex::GetInstanceByContext(nullptr));
    index->type = type;
    for (const auto &[column, order] : columns)
        index->columns << QVariantMap{{"column", column}, {"order", order}};
    return index;
}

// Turns an entry into "name|order" so that a whole list fits in one comparison. A missing order
// reads as empty, so "B|" covers both an empty order and an entry without that key.
QStringList columnTexts(const QVariantList &entries)
{
    QStringList out;
    for (const QVariant &e : entries)
        out << e.toMap().value("column").toString() + "|" + e.toMap().value("order").toString();
    return out;
}

TEST(FieldSelectionRules, TheLayoutFollowsModeServerIndexTypeAndVersion)
{
    using K = FieldSelectionLayoutKind;
    // The rows pair neighbours that differ in one input. Oracle index types 1 and 2 have Orders, 5
    // and 6 don't. SQLite gains Collates between 2999999 and 3000000. In mode 1 Oracle maps local
    // to referenced fields, without select buttons, while MySQL shows a check list.
    const struct
    {
        FieldSelectionContext context;
        K kind;
        const char *columns;
        bool selectButtons;
    } cases[] = {
        {{0, kServerTypeOracle, 1, 0}, K::ChosenList, "Dummy,Fields,Orders", true},
        {{0, kServerTypeOracle, 2, 0}, K::ChosenList, "Dummy,Fields,Orders", true},
        {{0, kServerTypeOracle, 5, 0}, K::ChosenList, "Dummy,Fields", true},
        {{0, kServerTypeOracle, 6, 0}, K::ChosenList, "Dummy,Fields", true},
        {{0, kServerTypeSQLServer, 1, 0}, K::ChosenList, "Dummy,Fields,Orders", true},
        {{0, kServerTypeSQLite, 1, 2999999}, K::ChosenList, "Dummy,Fields,Orders", true},
        {{0, kServerTypeSQLite, 1, 3000000}, K::ChosenList, "Dummy,Fields,Collates,Orders", true},
        {{0, kServerTypeMySQL, 1, 0}, K::CheckList, "Option,Fields,Keys", true},
        {{0, kServerTypeMariaDB, 1, 0}, K::CheckList, "Option,Fields,Keys", true},
        {{1, kServerTypeOracle, 1, 0}, K::ForeignKeyMapping, "LocalFields,ReferenceFields", false},
        {{1, kServerTypeMySQL, 1, 0}, K::CheckList, "Option,Fields", true},
        {{2, kServerTypeOracle, 1, 0}, K::CheckList, "Option,Fields", true},
        {{2, kServerTypeSQLite, 1, 3000000}, K::ChosenList, "Dummy,Fields,Collates,Orders", true},
        {{2, kServerTypeSQLServer, 1, 0}, K::ChosenList, "Dummy,Fields,Orders", true},
        {{4, kServerTypeOracle, 1, 0}, K::CheckList, "Option,Fields", true},
        {{4, kServerTypeSQLite, 1, 0}, K::CheckList, "Option,Fields", true},
        {{3, kServerTypeOracle, 1, 0}, K::CheckList, "Option,Fields", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.context.mode << " server " << c.context.serverType
                                        << " type " << c.context.indexType);
        const FieldSelectionLayout layout = FieldSelectionLayoutFor(c.context);
        EXPECT_EQ(layout.kind, c.kind);
        EXPECT_EQ(layout.columns.join(','), c.columns);
        EXPECT_EQ(layout.selectButtons, c.selectButtons);
        // Rows can be added to a chosen list alone: a check list already shows the fields there
        // are, and a mapping has one row for each referenced column.
        EXPECT_EQ(FieldSelectionAddsRows(c.context), c.kind == K::ChosenList);
    }
    EXPECT_EQ(FieldSelectionColumnFor("Fields", oracle(0)).width, 100);
    EXPECT_EQ(FieldSelectionColumnFor("Fields", oracle(4)).width, 205);
    EXPECT_STREQ(FieldSelectionColumnFor("Orders", oracle(0)).headerKey, "order");
}

TEST(FieldSelectionRules, AnOracleIndexOnADescendingAndBReadsAndWritesItsOrders)
{
    const auto index = indexOn({{"A", "DESC"}, {"B", ""}});
    // The text argument is empty and the index has entries, so the rows come from the index. C is
    // available but not part of it, and a chosen list does not show it.
    const FieldSelectionRows rows =
        InitialFieldSelectionRows(oracle(0), index.get(), "", {"A", "B", "C"}, {});
    EXPECT_EQ(rows.fieldnames, (QStringList{"A", "B"}));
    EXPECT_EQ(rows.orders, (QStringList{"DESC", ""}));
    // An order follows its name after a space; an empty order adds nothing, so B stands bare and
    // no default such as ASC is written out.
    EXPECT_EQ(convertToNamesFromSelections(rows, oracle(0)), "A DESC,B");
    applyFieldSelection(rows, oracle(0), index.get());
    EXPECT_EQ(columnTexts(index->columns), (QStringList{"A|DESC", "B|"}));
    // A descending column the dictionary gave as its quoted name is that field.
    const auto loaded = indexOn({{"\"B\"", "DESC"}, {"A", "ASC"}});
    // The rows hold B without its quotes, because the name is matched with the fields of the
    // table. Kept as "B" with quotes, it would not be found among them.
    EXPECT_EQ(InitialFieldSelectionRows(oracle(0), loaded.get(), "", {"A", "B"}, {}).fieldnames,
              (QStringList{"B", "A"}));
}

TEST(FieldSelectionRules, ABitmapIndexWritesNoOrderButKeepsTheOnesItRead)
{
    const auto index = indexOn({{"A", "DESC"}, {"B", ""}}, 5);
    FieldSelectionRows rows = InitialFieldSelectionRows(oracle(0, 5), index.get(), "", {"A", "B"}, {});
    // The new row has no order of its own, so it is written as "C|" below, while A keeps the DESC
    // it was read with although the sheet has no Orders column.
    AppendEmptyFieldSelectionRow(rows, oracle(0, 5));
    rows.fieldnames[2] = "C";
    // The text leaves out DESC for index type 5, but the entries written next still have it: the
    // text and the result come from the same rows by different rules.
    EXPECT_EQ(convertToNamesFromSelections(rows, oracle(0, 5)), "A,B,C");
    applyFieldSelection(rows, oracle(0, 5), index.get());
    EXPECT_EQ(columnTexts(index->columns), (QStringList{"A|DESC", "B|", "C|"}));
}

TEST(FieldSelectionRules, ARowAddedAndLeftEmptyGivesAnEmptyItem)
{
    const auto index = indexOn({{"A", ""}});
    FieldSelectionRows rows = InitialFieldSelectionRows(oracle(0), index.get(), "", {"A"}, {});
    AppendEmptyFieldSelectionRow(rows, oracle(0));
    // The empty row counts as an item, so the text ends in a comma and the index gets an entry
    // with an empty name.
    EXPECT_EQ(convertToNamesFromSelections(rows, oracle(0)), "A,");
    applyFieldSelection(rows, oracle(0), index.get());
    EXPECT_EQ(columnTexts(index->columns), (QStringList{"A|", "|"}));
    // A name typed into the combo is taken as typed.
    rows.fieldnames[1] = "we\"ird, name";
    // The entries are made from the rows and not by splitting the text, so a name with a comma and
    // a quote in it stays one column.
    applyFieldSelection(rows, oracle(0), index.get());
    EXPECT_EQ(columnTexts(index->columns), (QStringList{"A|", "we\"ird, name|"}));
}

TEST(FieldSelectionRules, ForeignKeyMappingRowsFollowTheReferencedColumns)
{
    // The referenced columns set the number of rows. With X and Y, "A" is filled up with an empty
    // second row and "A,B,C" loses C. Without referenced columns there are no rows, even though
    // the text names A.
    const struct
    {
        const char *cellText;
        QStringList reference;
        QStringList rows;
    } cases[] = {
        {"A, B", {"X", "Y"}, {"A", "B"}},
        {"A", {"X", "Y"}, {"A", ""}},
        {"A,B,C", {"X", "Y"}, {"A", "B"}},
        {"", {"X"}, {""}},
        {"A", {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cellText);
        TAdmForeignKeyDef key;
        key.referenceFields = c.reference;
        FieldSelectionRows rows =
            InitialFieldSelectionRows(oracle(1), &key, c.cellText, {"A", "B", "C"}, c.reference);
        EXPECT_EQ(rows.fieldnames, c.rows);
        // The local names go back into the key as they stand, empty ones included, so that
        // position n still belongs to referenced column n.
        applyFieldSelection(rows, oracle(1), &key);
        EXPECT_EQ(key.fieldNames, c.rows);
        EXPECT_EQ(convertToNamesFromSelections(rows, oracle(1)), c.rows.join(','));
    }
    // Moving a mapping row down maps the local fields to the other referenced fields.
    FieldSelectionRows rows = convertToSelectionsFromNames("A,B", {"A", "B"}, oracle(1), {"X", "Y"});
    // X and Y stay where they are and the local names move: A to X and B to Y becomes B to X and A
    // to Y.
    EXPECT_TRUE(reorderIndex(rows, 0, 1, oracle(1)));
    EXPECT_EQ(rows.fieldnames, (QStringList{"B", "A"}));
}

TEST(FieldSelectionRules, CheckListsKeepTheTextsOrderAndDropWhatIsNoField)
{
    // Fields named in the text come first, checked and in the text's order; the other fields
    // follow unchecked. Names are trimmed and matched with case, so " C " is found while "c" and
    // NOPE are dropped. A repeated name is kept: "A,A" gives two checked rows, and A is not listed
    // again below.
    const struct
    {
        const char *text;
        QStringList fieldnames;
        QList<bool> checked;
    } cases[] = {
        {"C,A", {"C", "A", "B"}, {true, true, false}},
        {" C , NOPE ,A", {"C", "A", "B"}, {true, true, false}},
        {"A,A", {"A", "A", "B", "C"}, {true, true, false, false}},
        {"", {"A", "B", "C"}, {false, false, false}},
        {"c", {"A", "B", "C"}, {false, false, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const FieldSelectionRows rows = convertToSelectionsFromNames(c.text, {"A", "B", "C"}, oracle(2), {});
        EXPECT_EQ(rows.fieldnames, c.fieldnames);
        EXPECT_EQ(rows.selectedfields, c.checked);
    }
    // A unique C,A with B checked as well keeps the row order; its fields are column entries.
    FieldSelectionRows rows = convertToSelectionsFromNames("C,A", {"A", "B", "C"}, oracle(2), {});
    // Row 2 is B, which was listed last because the text did not name it. The result follows the
    // rows, not the table's own C, A, B sequence of checking or its field order, so B is written
    // third.
    rows.selectedfields[2] = true;
    TAdmConstraintDef unique;
    applyFieldSelection(rows, oracle(2), &unique);
    EXPECT_EQ(columnTexts(unique.fields), (QStringList{"C|", "A|", "B|"}));
    EXPECT_EQ(convertToNamesFromSelections(rows, oracle(2)), "C,A,B");
}

TEST(FieldSelectionRules, ATriggersUpdateOfListLosesAFieldNoLongerThere)
{
    auto trigger = std::make_shared<TAdmTrigger_oracle>();
    // GONE is not among the fields A and B, so it gets no row. The write-back replaces the
    // trigger's list with the checked rows, which is why GONE is missing from it afterwards.
    trigger->setUpdateOfColumnList({"GONE", "B"});
    const FieldSelectionRows rows = InitialFieldSelectionRows(oracle(4), trigger.get(), "", {"A", "B"}, {});
    EXPECT_EQ(rows.fieldnames, (QStringList{"B", "A"}));
    EXPECT_EQ(rows.selectedfields, (QList<bool>{true, false}));
    applyFieldSelection(rows, oracle(4), trigger.get());
    EXPECT_EQ(trigger->updateOfColumnList(), QStringList{"B"});
}

TEST(FieldSelectionRules, MySQLIndexesUnquoteTheirNamesAndWriteKeyLengths)
{
    const FieldSelectionContext mysql{0, kServerTypeMySQL, 1, 80000};
    auto index = indexOn({});
    // The stored name is in back quotes with the inner one doubled; read back it is we`ird and
    // matches that field. NOPE matches none and is dropped. The key length arrives as text and is
    // kept as a number, with 0 for an entry that has none.
    index->columns << QVariantMap{{"column", "`we``ird`"}, {"keylength", "10"}}
                   << QVariantMap{{"column", "NOPE"}} << QVariantMap{{"column", "plain"}};
    const FieldSelectionRows rows =
        InitialFieldSelectionRows(mysql, index.get(), "", {"plain", "we`ird", "x"}, {});
    EXPECT_EQ(rows.fieldnames, (QStringList{"we`ird", "plain", "x"}));
    EXPECT_EQ(rows.selectedfields, (QList<bool>{true, true, false}));
    EXPECT_EQ(rows.keys, (QList<int>{10, 0, 0}));
    // The first function quotes a name, the second tells whether a name can stand without quotes.
    // we`ird contains a back quote and is quoted; plain is not.
    FieldNameQuoting quoting{[](const QString &n) { return "`" + QString(n).replace("`", "``") + "`"; },
                             [](const QString &n) { return !n.contains('`'); }};
    // A key length follows the name in parentheses, and a length of 0 is left out, so plain stands
    // alone. The unchecked x is not part of the text.
    EXPECT_EQ(convertToNamesFromSelections(rows, mysql, quoting), "`we``ird`(10),plain");
    // The text is the result: the index keeps its entries.
    applyFieldSelection(rows, mysql, index.get());
    EXPECT_EQ(index->columns.size(), 3);
}

TEST(FieldSelectionRules, ReorderMovesARowWithItsEntriesAndDropsFollowTheGap)
{
    const auto index = indexOn({{"A", "DESC"}, {"B", ""}, {"C", "ASC"}});
    // The list of available fields is empty, yet all three rows appear: for a chosen list the
    // index's own columns make the rows.
    const FieldSelectionRows start = InitialFieldSelectionRows(oracle(0), index.get(), "", {}, {});
    // "to" is the row's final position. A row outside 0 to 2 on either side gives false and
    // changes nothing. Moving a row to its own place counts as a valid move, so 1 to 1 gives true
    // with the text unchanged.
    const struct
    {
        int from, to;
        bool moved;
        const char *text;
    } cases[] = {
        {0, 2, true, "B,C ASC,A DESC"},   {2, 0, true, "C ASC,A DESC,B"},  {0, -1, false, "A DESC,B,C ASC"},
        {-1, 0, false, "A DESC,B,C ASC"}, {0, 3, false, "A DESC,B,C ASC"}, {1, 1, true, "A DESC,B,C ASC"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "->" << c.to);
        // Each case works on its own copy, so no move builds on the one before.
        FieldSelectionRows rows = start;
        EXPECT_EQ(reorderIndex(rows, c.from, c.to, oracle(0)), c.moved);
        EXPECT_EQ(convertToNamesFromSelections(rows, oracle(0)), c.text);
    }
    // Dropping the first of three rows below the third moves it last; the gap below itself is no move.
    FieldSelectionRows rows = start;
    // Gaps are numbered from 0 above the first row to 3 below the third. Taking row 0 out shifts
    // the rows behind it up by one, so gap 3 becomes position 2.
    const std::optional<int> to = FieldDropIndex(0, 3);
    ASSERT_TRUE(to);
    EXPECT_TRUE(reorderIndex(rows, 0, *to, oracle(0)));
    EXPECT_EQ(rows.fieldnames, (QStringList{"B", "C", "A"}));
    // Gap 1 lies directly below row 0 and directly above row 1, so dropping either row there would
    // leave it in place, and no position is given.
    EXPECT_FALSE(FieldDropIndex(0, 1));
    EXPECT_FALSE(FieldDropIndex(1, 1));
    // The dragged row number survives the trip through the drag data. Bytes that don't hold a row
    // number give no value, not row 0.
    EXPECT_EQ(FieldSelectionDraggedRow(FieldSelectionDragData(2)), 2u);
    EXPECT_FALSE(FieldSelectionDraggedRow(QByteArray("abc")));
    // Removing takes the row's entries along.
    EXPECT_TRUE(RemoveFieldSelectionRow(rows, 0));
    EXPECT_FALSE(RemoveFieldSelectionRow(rows, 5));
    // After the move the rows were B, C, A. Removing row 0 leaves C with ASC and A with DESC,
    // which shows that the orders left and stayed with their names.
    EXPECT_EQ(convertToNamesFromSelections(rows, oracle(0)), "C ASC,A DESC");
}

// Being editable and having a position in the list of types are separate questions. A join index
// of type 5 still has position 2 but can't be edited, and neither can a column that is an
// expression. A quoted name is a plain column. Types outside the list give -1.
TEST(TableKeyRules, OnlyPlainNormalUniqueAndBitmapIndexesAreEdited)
{
    const struct
    {
        int type;
        bool join;
        const char *column;
        bool editable;
        int position;
    } cases[] = {
        {1, false, "A", true, 0},     {2, false, "A", true, 1},
        {5, false, "A", true, 2},     {5, true, "A", false, 2},
        {6, false, "A", false, -1},   {7, false, "A", false, -1},
        {1, false, "\"B\"", true, 0}, {1, false, "UPPER(\"C\")", false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.column);
        auto index = indexOn({{c.column, ""}}, c.type);
        index->setIsJoin(c.join);
        EXPECT_EQ(IsIndexDefSupport(*index), c.editable);
        EXPECT_EQ(IndexTypePosition(c.type), c.position);
    }
    EXPECT_EQ(IndexTypeTitles(), (QStringList{"Non-unique", "Unique", "Bitmap"}));
    // The way back from position to type, the inverse of the positions 0, 1 and 2 above.
    EXPECT_EQ((QList<int>{IndexTypeAtPosition(2), IndexTypeAtPosition(1), IndexTypeAtPosition(0)}),
              (QList<int>{5, 2, 1}));
}

TEST(TableKeyRules, TheParallelControlsGiveTheDegreeAndShowIt)
{
    // Without parallel the degree is 1, whatever the text says. With parallel the leading digits
    // count, so "12x" gives 12, and a text without a number gives 0.
    const struct
    {
        bool parallel;
        const char *text;
        int64_t degree;
    } cases[] = {{true, "", 0},  {true, "4", 4},  {true, "12x", 12},
                 {true, "x", 0}, {false, "4", 1}, {false, "", 1}};
    for (const auto &c : cases)
        EXPECT_EQ(IndexDegreeOf(c.parallel, c.text), c.degree) << c.parallel << " " << c.text;

    // The other direction: 1 shows as not parallel, 0 as parallel with an empty text, 4 as
    // parallel with "4". So both 0 and 1 survive being shown and read back. For type 6 the three
    // flags at the end are off, whatever the degree.
    const struct
    {
        int64_t degree;
        int type;
        IndexDetailState state;
    } shown[] = {
        {1, 1, {false, "", "DEMO", true, false, true}},
        {0, 1, {true, "", "DEMO", true, true, true}},
        {4, 2, {true, "4", "DEMO", true, true, true}},
        {4, 6, {true, "4", "DEMO", false, false, false}},
    };
    for (const auto &s : shown) {
        auto index = indexOn({{"A", ""}}, s.type);
        index->setDegree(s.degree);
        index->setOwner("DEMO");
        EXPECT_EQ(IndexDetailFor(index.get()), s.state) << s.degree << " " << s.type;
    }
    // No index gives the default state, so the caller needs no separate path for an empty
    // selection.
    EXPECT_EQ(IndexDetailFor(nullptr), IndexDetailState());
}

// A dictionary that counts what it is asked.
class CountingSource : public ForeignKeyReferenceSource
{
public:
    // Names are given out of order here and below, so the sorted lists the tests expect must come
    // from the code that asks.
    QStringList schemas() override { return {"HR", "DEMO"}; }
    void tables(const QString &schema, Answer answer) override
    {
        ++tableReads;
        reply(std::move(answer), schema == "DEMO" ? QStringList{"ORDERS", "CUSTOMERS"} : QStringList());
    }
    void constraints(const QString &, const QString &table, Answer answer) override
    {
        ++constraintReads;
        reply(std::move(answer),
              table == "CUSTOMERS" ? QStringList{"UQ_CODE", "PK_CUSTOMERS"} : QStringList());
    }
    // These reads are not counted. A constraint other than UQ_CODE has the single column ID, which
    // makes a wrongly taken answer easy to tell from CODE and REGION.
    void columns(const QString &, const QString &, const QString &constraint, Answer answer) override
    {
        reply(std::move(answer), constraint == "UQ_CODE" ? QStringList{"CODE", "REGION"} : QStringList{"ID"});
    }
    // Held answers come when the test lets them, as a slow server's would.
    void reply(Answer answer, const QStringList &values)
    {
        // When held, the answer and a copy of the values are stored, since the list passed in is
        // gone by the time the answer is given. Otherwise the answer runs before the call that
        // asked has returned.
        if (hold)
            held.push_back([answer = std::move(answer), values] { answer(values); });
        else
            answer(values);
    }
    void answerHeld()
    {
        // The held answers are taken out of the member first. An answer may ask for something new,
        // and that goes into the now empty list instead of changing the one being walked; it waits
        // for the next call.
        for (const auto &answer : std::exchange(held, {}))
            answer();
    }
    int tableReads = 0, constraintReads = 0;
    bool hold = false;
    std::vector<std::function<void()>> held;
};

TEST(TableKeyRules, TheForeignKeyResetChainRunsFromSchemaToColumns)
{
    CountingSource source;
    // The source answers at once in this test, so the lists can be checked directly after each
    // choice.
    ForeignKeyReferences refs(&source, nullptr);
    refs.RefreshAvailableReferenceDatabase();
    EXPECT_EQ(refs.schemaList(), (QStringList{"DEMO", "HR"}));

    const auto key = std::make_shared<TAdmForeignKeyDef>();
    key->fieldNames = {"OLD"};
    EXPECT_TRUE(refs.setReferDatabase(key, "DEMO"));
    EXPECT_EQ(refs.tableList(), (QStringList{"CUSTOMERS", "ORDERS"}));
    // Choosing a table also asks for its constraints; they are listed, sorted, without a further
    // call.
    EXPECT_TRUE(refs.setReferTable(key, "CUSTOMERS"));
    EXPECT_EQ(key->referTable.numComponents(), 2u);
    EXPECT_EQ(refs.constraintList(), (QStringList{"PK_CUSTOMERS", "UQ_CODE"}));
    // Local columns are filled in before the constraint is chosen, so it is visible that the
    // choice empties them: they were matched to the columns of the earlier constraint. A setter
    // returns true for a change and false when the value was already chosen.
    key->fieldNames = {"MINE"};
    EXPECT_TRUE(refs.setReferenceConstraint(key, "UQ_CODE"));
    EXPECT_EQ(key->referenceFields, (QStringList{"CODE", "REGION"}));
    EXPECT_EQ(key->fieldNames, QStringList());
    EXPECT_FALSE(refs.setReferenceConstraint(key, "UQ_CODE"));
    EXPECT_FALSE(refs.setReferTable(key, "CUSTOMERS"));
    EXPECT_FALSE(refs.setReferDatabase(key, "DEMO"));

    // A row of the same schema and table reads nothing again; another table reads its constraints.
    const int tables = source.tableReads, constraints = source.constraintReads;
    refs.selectRow(*key);
    EXPECT_EQ(source.tableReads, tables);
    EXPECT_EQ(source.constraintReads, constraints);

    // Another schema empties table, constraint, referenced and local columns.
    key->fieldNames = {"MINE"};
    EXPECT_TRUE(refs.setReferDatabase(key, "HR"));
    EXPECT_EQ(key->referTable.numComponents(), 0u);
    EXPECT_EQ(ReferencedTableName(*key), "");
    EXPECT_EQ(key->referenceConstraint, "");
    EXPECT_EQ(key->referenceFields, QStringList());
    EXPECT_EQ(key->fieldNames, QStringList());
    EXPECT_EQ(refs.tableList(), QStringList());
    EXPECT_EQ(refs.constraintList(), QStringList());
    // With the constraint already empty, a new table still empties the columns.
    EXPECT_TRUE(refs.setReferDatabase(key, "DEMO"));
    // Both column lists are filled by hand while no constraint is set. If clearing them hung on a
    // change of constraint, they would survive the new table.
    key->referenceFields = {"X"};
    key->fieldNames = {"MINE"};
    EXPECT_TRUE(refs.setReferTable(key, "ORDERS"));
    EXPECT_EQ(key->referenceFields, QStringList());
    EXPECT_EQ(key->fieldNames, QStringList());
    refs.RefreshAvailableReferenceTable(std::nullopt);
    EXPECT_EQ(refs.currentReferenceDatabase(), "");
}

// Answers that come late are taken only while they still fit the key and the table listed.
TEST(TableKeyRules, ALateLookupAnswerIsTakenOnlyWhileItStillFits)
{
    CountingSource source;
    ForeignKeyReferences refs(&source, nullptr);
    int arrived = 0;
    // Counts the times the referenced columns reach a key, so a dropped answer shows as 0 and not
    // merely as an empty list.
    refs.setFieldsArrived([&arrived](const TAdmForeignKeyDef &) { ++arrived; });
    const auto key = std::make_shared<TAdmForeignKeyDef>();
    refs.setReferDatabase(key, "DEMO");
    // The schema's tables were still answered at once; from here on answers wait until the test
    // releases them.
    source.hold = true;
    refs.setReferTable(key, "CUSTOMERS");
    EXPECT_EQ(refs.constraintList(), QStringList()) << "nothing listed before the answer";
    source.answerHeld();
    EXPECT_EQ(refs.constraintList(), (QStringList{"PK_CUSTOMERS", "UQ_CODE"}));

    // In each case the columns of UQ_CODE have been asked for, "meanwhile" happens, and then that
    // answer arrives. It may be taken just in the first case, where the key still has the same
    // schema, table and constraint.
    const struct
    {
        const char *what;
        std::function<void()> meanwhile;
        QStringList fields;
        int arrivals;
    } cases[] = {
        {"the key still on its constraint", [] {}, {"CODE", "REGION"}, 1},
        {"another constraint chosen", [&] { refs.setReferenceConstraint(key, "PK_CUSTOMERS"); }, {}, 0},
        {"another table chosen", [&] { refs.setReferTable(key, "ORDERS"); }, {}, 0},
        {"another schema chosen", [&] { refs.setReferDatabase(key, "HR"); }, {}, 0},
    };
    for (const auto &c : cases) {
        refs.setReferDatabase(key, "DEMO");
        refs.setReferTable(key, "CUSTOMERS");
        // Clearing the constraint and letting the waiting answers through brings each round to the
        // same start. The count is reset after that, so arrivals from the preparation are left
        // out.
        refs.setReferenceConstraint(key, "");
        source.answerHeld();
        arrived = 0;
        refs.setReferenceConstraint(key, "UQ_CODE");
        EXPECT_EQ(key->referenceFields, QStringList()) << c.what << ": nothing before the answer";
        c.meanwhile();
        // Only the first held answer is the one under test; the rest answer what the case chose.
        std::vector<std::function<void()>> held = std::exchange(source.held, {});
        ASSERT_FALSE(held.empty()) << c.what;
        // Answers are held in the order they were asked, so the front one belongs to UQ_CODE,
        // which was chosen before the case's own change.
        held.front()();
        EXPECT_EQ(key->referenceFields, c.fields) << c.what;
        EXPECT_EQ(arrived, c.arrivals) << c.what;
    }

    // A table's constraints asked, then another table's: the first answer lists nothing.
    refs.setReferDatabase(key, "DEMO");
    source.answerHeld(); // DEMO's tables
    refs.setReferTable(key, "CUSTOMERS");
    refs.setReferTable(key, "ORDERS");
    ASSERT_EQ(source.held.size(), 2u);
    // ORDERS has no constraints in this source, so a list that is not empty could come just from
    // the CUSTOMERS answer.
    source.held.front()();
    EXPECT_EQ(refs.constraintList(), QStringList()) << "CUSTOMERS' constraints shown for ORDERS";

    // A schema's tables asked, then another schema's: the first answer lists nothing.
    source.held.clear();
    refs.setReferDatabase(key, "HR");
    source.answerHeld();
    // Leaves HR and comes back to it. HR has no tables here, so if DEMO's answer, which arrives
    // first, were taken, its two tables would show.
    refs.setReferDatabase(key, "DEMO");
    refs.setReferDatabase(key, "HR");
    ASSERT_EQ(source.held.size(), 2u);
    source.held.front()();
    EXPECT_EQ(refs.tableList(), QStringList()) << "DEMO's tables shown for HR";
    refs.setReferDatabase(key, "DEMO");
    // The waiting answers run in the order they were asked, those for earlier choices first. The
    // list must end up with DEMO's tables, the schema chosen last.
    source.answerHeld();
    EXPECT_EQ(refs.tableList(), (QStringList{"CUSTOMERS", "ORDERS"})) << "the schema listed takes its answer";

    // A deleted key takes nothing.
    source.held.clear();
    auto gone = std::make_shared<TAdmForeignKeyDef>();
    refs.setReferDatabase(gone, "DEMO");
    refs.setReferTable(gone, "CUSTOMERS");
    source.answerHeld();
    refs.setReferenceConstraint(gone, "UQ_CODE");
    ASSERT_EQ(source.held.size(), 1u);
    // This drops the test's only hold on the key while the answer for its columns is still
    // waiting. The answer must neither keep the key alive nor report columns for it.
    gone.reset();
    arrived = 0;
    source.answerHeld();
    EXPECT_EQ(arrived, 0);
}

// A single quote inside a name is doubled: O'X becomes 'O''X' and D' becomes 'D'''. Otherwise the
// quote would end the literal early. The columns come in the order of their position in the
// constraint, which is the order in which local fields are mapped to them.
TEST(TableKeyRules, LookupsPassNamesAsLiterals)
{
    EXPECT_EQ(
        ReferenceConstraintsStatement("DEMO", "O'X", nullptr),
        "SELECT CONSTRAINT_NAME FROM SYS.ALL_CONSTRAINTS WHERE OWNER = 'DEMO' AND TABLE_NAME = 'O''X' AND "
        "CONSTRAINT_TYPE IN ('U', 'P')");
    EXPECT_TRUE(
        ReferenceColumnsStatement("D'", "T", "C", nullptr)
            .endsWith(
                "C.OWNER = 'D''' AND C.TABLE_NAME = 'T' AND C.CONSTRAINT_NAME = 'C' ORDER BY F.POSITION"));
}

} // namespace

TEST(FieldSelectionRules, TheSheetsTitleNamesTheTableOrNothing)
{
    EXPECT_EQ(FieldSelectionTitle("EMP"), "Select Fields of EMP");
    EXPECT_EQ(FieldSelectionTitle(""), "Select Fields") << "no empty quotes for a table without a name";
}
