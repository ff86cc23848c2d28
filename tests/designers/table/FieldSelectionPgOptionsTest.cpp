// The field-selection sheet's PostgreSQL options without a widget: layouts by version and access
// method, the rows an index opens with and what OK writes, the per-row lists on add, remove and move,
// the operators that fit a field, and the operator classes of a schema loaded once per sheet.
#include "designers/table/FieldSelectionPgOptions.h"
#include "OperatorClassSchema.h"
#include "designers/table/FieldSelectionRules.h"
#include "model/TAdmIndex.h"

#include <QVariantMap>
#include <gtest/gtest.h>

namespace {

FieldSelectionContext pg(int mode, int version, const char *accessMethod = "btree", bool viewBased = false)
{
    FieldSelectionContext c{mode, 2, 1, version};
    c.accessMethod = QLatin1String(accessMethod);
    c.viewBased = viewBased;
    return c;
}

// The versions straddle the limits: 80299 has neither Orders nor Nulls, 80300 has both, and 90100
// adds the collation and the two operator-class columns. Orders and Nulls also need btree, so gist
// and hash go without them. Mode 3 has Operators instead, and its class columns appear just in the
// view-based form.
TEST(FieldSelectionPgOptions, LayoutsByVersionAndAccessMethod)
{
    struct Case
    {
        const char *what;
        FieldSelectionContext context;
        QStringList columns;
    } cases[] = {
        {"8.2 btree", pg(0, 80299), {"Dummy", "Fields"}},
        {"8.3 btree", pg(0, 80300), {"Dummy", "Fields", "Orders", "Nulls"}},
        {"9.0 btree", pg(0, 90000), {"Dummy", "Fields", "Orders", "Nulls"}},
        {"9.0 gist", pg(0, 90099, "gist"), {"Dummy", "Fields"}},
        {"9.1 btree",
         pg(0, 90100),
         {"Dummy", "Fields", "Collates", "Operator Class Schema", "Operator Class", "Orders", "Nulls"}},
        {"9.1 hash",
         pg(0, 90100, "hash"),
         {"Dummy", "Fields", "Collates", "Operator Class Schema", "Operator Class"}},
        {"exclusion", pg(3, 90100), {"Dummy", "Fields", "Operators"}},
        {"exclusion, view based",
         pg(3, 90100, "", true),
         {"Dummy", "Fields", "Operators", "Operator Class Schema", "Operator Class"}},
    };
    for (const Case &c : cases) {
        const FieldSelectionLayout layout = FieldSelectionLayoutFor(c.context);
        EXPECT_EQ(layout.columns, c.columns) << c.what;
        EXPECT_EQ(layout.kind, FieldSelectionLayoutKind::ChosenList) << c.what;
        EXPECT_TRUE(FieldSelectionAddsRows(c.context)) << c.what;
    }
    struct Column
    {
        const char *identifier;
        const char *header;
        int width;
    } columns[] = {
        {"Nulls", "nulls", 55},
        {"Collates", "collation", 55},
        {"Operator Class Schema", "operatorclassschema", 130},
        {"Operator Class", "operatorclass", 110},
        {"Operators", "operator", 150},
        {"Orders", "order", 55},
    };
    for (const Column &c : columns) {
        const FieldSelectionColumn column = FieldSelectionColumnFor(c.identifier, pg(0, 90100));
        EXPECT_STREQ(column.headerKey, c.header) << c.identifier;
        EXPECT_EQ(column.width, c.width) << c.identifier;
    }
    // One identifier, two header keys: "collation" in the PostgreSQL table above, "collate" here.
    // The key depends on the context as well as on the identifier.
    EXPECT_STREQ(FieldSelectionColumnFor("Collates", FieldSelectionContext{0, 4, 1, 3000000}).headerKey,
                 "collate")
        << "SQLite keeps its own header";
}

std::shared_ptr<TAdmIndex> indexWith(const QVariantList &columns)
{
    auto index = TAdmIndex::GetInstanceByContext(nullptr);
    index->columns = columns;
    return index;
}

// The second entry has nothing but a name: its missing attributes must read as empty strings, or
// the lists would fall out of step with the field names. The quote inside b"x tests the quoting of
// the cell text, where it is doubled to "b""x".
const QVariantList kTwoColumns = {
    QVariantMap{{"column", "a"},
                {"opclassschema", "pg_catalog"},
                {"opclass", "text_pattern_ops"},
                {"order", "DESC"},
                {"nulls", "FIRST"},
                {"collation", "C"}},
    QVariantMap{{"column", "b\"x"}},
};

// Rows are read and written back with no edit between. Which keys an entry gets depends on the
// version, not on what it held before, so the second entry ends with the same keys as the first.
TEST(FieldSelectionPgOptions, IndexRowsAndWhatOKWrites)
{
    struct Case
    {
        const char *what;
        FieldSelectionContext context;
        // QVariantMap returns its keys sorted, so these lists are in alphabetical order, not in
        // the order of the columns.
        QStringList keys;
        QString firstOrder, firstNulls;
        int columnCount;
    } cases[] = {
        {"9.0 btree: four columns, five keys, the class as read",
         pg(0, 90000),
         {"column", "nulls", "opclass", "opclassschema", "order"},
         "DESC",
         "FIRST",
         4},
        {"9.1 gist: five columns, six keys, no orders",
         pg(0, 90100, "gist"),
         {"collation", "column", "nulls", "opclass", "opclassschema", "order"},
         "",
         "",
         5},
        {"8.2: the column only", pg(0, 80200), {"column"}, "", "", 2},
    };
    for (const Case &c : cases) {
        auto index = indexWith(kTwoColumns);
        FieldSelectionRows rows = InitialFieldSelectionRows(c.context, index.get(), QString(), {}, {});
        EXPECT_EQ(rows.fieldnames, (QStringList{"a", "b\"x"})) << c.what;
        // The class is read at every version tried, even where the sheet has no column for it;
        // that is how 9.0 can write text_pattern_ops back untouched.
        EXPECT_EQ(rows.opClasses, (QStringList{"text_pattern_ops", ""})) << c.what;
        // Until a schema is loaded a row offers just the empty item, and its flag in the next list
        // is true: the classes are still to be filled in.
        EXPECT_EQ(rows.opClassList, (QList<QStringList>{{""}, {""}})) << c.what;
        EXPECT_EQ(rows.initialRefreshOpClass, (QList<bool>{true, true})) << c.what;
        EXPECT_EQ(FieldSelectionLayoutFor(c.context).columns.size(), c.columnCount) << c.what;
        applyFieldSelection(rows, c.context, index.get());
        ASSERT_EQ(index->columns.size(), 2) << c.what;
        const QVariantMap first = index->columns[0].toMap();
        EXPECT_EQ(QStringList(first.keys()), c.keys) << c.what;
        EXPECT_EQ(QStringList(index->columns[1].toMap().keys()), c.keys) << c.what;
        // 8.2 writes no opclass key, and the default value lets that case pass; the versions that
        // do write the key must have kept the value read.
        EXPECT_EQ(first.value("opclass", "text_pattern_ops").toString(), "text_pattern_ops") << c.what;
        // gist has no Orders or Nulls column, so the DESC and FIRST that were read are written as
        // empty strings, although both keys remain.
        EXPECT_EQ(first.value("order").toString(), c.firstOrder) << c.what;
        EXPECT_EQ(first.value("nulls").toString(), c.firstNulls) << c.what;
        // The text names the fields only, quoted as PostgreSQL quotes them.
        EXPECT_EQ(convertToNamesFromSelections(rows, c.context), R"("a","b""x")") << c.what;
    }
    // An exclusion sheet opens empty and writes nothing.
    auto index = indexWith(kTwoColumns);
    EXPECT_TRUE(InitialFieldSelectionRows(pg(3, 90100), index.get(), "a", {"a"}, {}).fieldnames.isEmpty());
}

// A row is one position across all these lists, so adding, moving and removing must treat them
// together; a list left out would give a row its neighbour's order or class.
TEST(FieldSelectionPgOptions, AddRemoveAndMoveKeepEveryListParallel)
{
    const FieldSelectionContext c = pg(0, 90100);
    auto index = indexWith(kTwoColumns);
    FieldSelectionRows rows = InitialFieldSelectionRows(c, index.get(), QString(), {}, {});
    // The flags are true from opening, so they are cleared first; otherwise the append could leave
    // them alone and the check would still pass. The same is done before the removal below.
    rows.initialRefreshOpClass = {false, false};
    AppendEmptyFieldSelectionRow(rows, c);
    for (qsizetype size :
         {rows.orders.size(), rows.nulls.size(), rows.collates.size(), rows.opClassSchemas.size(),
          rows.opClasses.size(), rows.opClassList.size(), rows.initialRefreshOpClass.size()})
        EXPECT_EQ(size, 3);
    EXPECT_EQ(rows.initialRefreshOpClass, (QList<bool>{true, true, true})) << "every row is refilled";
    EXPECT_TRUE(rows.operators.isEmpty()) << "indexes have no operators";

    rows.fieldnames[2] = "c";
    // The target is the row's final position: a, b"x, c with 0 moved to 2 becomes b"x, c, a.
    // FIRST, text_pattern_ops and C travel with a.
    ASSERT_TRUE(reorderIndex(rows, 0, 2, c));
    EXPECT_EQ(rows.fieldnames, (QStringList{"b\"x", "c", "a"}));
    EXPECT_EQ(rows.nulls, (QStringList{"", "", "FIRST"}));
    EXPECT_EQ(rows.opClasses, (QStringList{"", "", "text_pattern_ops"}));
    EXPECT_EQ(rows.collates, (QStringList{"", "", "C"}));

    rows.initialRefreshOpClass = {false, false, false};
    ASSERT_TRUE(RemoveFieldSelectionRow(rows, 1));
    EXPECT_EQ(rows.fieldnames, (QStringList{"b\"x", "a"}));
    EXPECT_EQ(rows.opClassSchemas, (QStringList{"", "pg_catalog"}));
    EXPECT_EQ(rows.orders, (QStringList{"", "DESC"}));
    EXPECT_EQ(rows.initialRefreshOpClass, (QList<bool>{true, true}));

    FieldSelectionRows exclusion;
    AppendEmptyFieldSelectionRow(exclusion, pg(3, 90100));
    EXPECT_EQ(exclusion.operators, QStringList{""});
    EXPECT_EQ(exclusion.opClasses, QStringList{""});
    EXPECT_TRUE(exclusion.orders.isEmpty());

    for (const auto &[text, index] : {std::pair{"FIRST", 1}, {"LAST", 2}, {"", 0}, {"first", 0}}) {
        EXPECT_EQ(PgNullsIndex(text), index) << text;
        // Both "" and "first" give 0, so the way back to the text is checked for FIRST and LAST
        // alone. Matching is case-sensitive, and a position outside the choices, such as 7, gives
        // an empty text.
        if (index) {
            EXPECT_EQ(PgNullsAtIndex(index), text);
        }
    }
    EXPECT_EQ(PgNullsAtIndex(7), "");
}

TEST(FieldSelectionPgOptions, OperatorsThatFitAField)
{
    // An entry holds the operator's schema and name, then the schema and type of its two operands.
    // An operator fits when both operands are the field's type: "<" takes int4 and int8, so int4
    // is offered nothing. "&&" takes inet from two different schemas and is offered to no field
    // here.
    const QList<CatalogOperator> operators = {
        {"pg_catalog", "=", "pg_catalog", "character varying", "pg_catalog", "character varying"},
        {"pg_catalog", "<", "pg_catalog", "int4", "pg_catalog", "int8"},
        {"My Ops", "~~", "public", "varbit", "public", "varbit"},
        {"pg_catalog", "=", "pg_catalog", "bpchar", "pg_catalog", "bpchar"},
        {"pg_catalog", "&&", "pg_catalog", "inet", "public", "inet"},
        {"pg_catalog", "=", "pg_catalog", "oid", "pg_catalog", "oid"},
        {"app", "=", "app", "money_t", "app", "money_t"},
    };
    // Some types find their operators under another name: bit varying gets varbit's, char gets
    // bpchar's and regproc gets oid's. The quoted "char" is a different type from char and gets
    // none. (TYPE) takes the real type from userDefinedType, schema included.
    struct Case
    {
        const char *type;
        const char *userDefinedType;
        QStringList list;
    } cases[] = {
        {"character varying", "", {R"("pg_catalog".=)"}},
        {"bit varying", "", {R"("My Ops".~~)"}},
        {"char", "", {R"("pg_catalog".=)"}},
        {"\"char\"", "", {}},
        {"cidr", "", {}},
        {"regproc", "", {R"("pg_catalog".=)"}},
        {"(TYPE)", "app.money_t", {R"("app".=)"}},
        {"int4", "", {}},
        {"", "", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PgOperatorListForField(c.type, c.userDefinedType, operators), c.list) << c.type;
}

TEST(FieldSelectionPgOptions, OperatorClassesLoadOncePerSchemaAndRefillOnlyTheirRow)
{
    auto catalog = std::make_shared<OperatorClassSchema>();
    catalog->names = {"text_ops", "bpchar_ops", "text_ops", "int4_ops"};
    QStringList asked;
    // Records the schemas that are looked for. The empty name and "elsewhere", which is not in the
    // schema list, don't get this far, so a single pg_catalog is recorded even after three rows
    // are refreshed.
    PgOperatorClassLists lists([&](const QString &name) -> std::shared_ptr<TAdmObjectSpace> {
        asked << name;
        return name == "pg_catalog" ? catalog : nullptr;
    });
    EXPECT_EQ(lists._reloadOperatorClassListWithSchemaName(""), QStringList());
    EXPECT_EQ(lists._reloadOperatorClassListWithSchemaName("pg_catalog"),
              (QStringList{"bpchar_ops", "int4_ops", "text_ops"}));

    const FieldSelectionContext c = pg(0, 90100);
    auto index =
        indexWith({QVariantMap{{"column", "a"}, {"opclassschema", "pg_catalog"}, {"opclass", "old_ops"}},
                   QVariantMap{{"column", "b"}, {"opclassschema", "pg_catalog"}},
                   QVariantMap{{"column", "c"}, {"opclassschema", "elsewhere"}}});
    FieldSelectionRows rows = InitialFieldSelectionRows(c, index.get(), QString(), {}, {});
    const QStringList schemaList{"", "pg_catalog", "public"};
    // Rows 0 and 1 share what the direct call above already loaded, with the empty item put in
    // front. Row 2 gets no classes, but its flag is cleared like the others.
    for (int row = 0; row < 3; ++row)
        PgRefreshOperatorClasses(rows, row, schemaList, lists);
    EXPECT_EQ(catalog->loads, 1) << "two rows of one schema load it once";
    EXPECT_EQ(asked, QStringList{"pg_catalog"});
    const QStringList offered{"", "bpchar_ops", "int4_ops", "text_ops"};
    EXPECT_EQ(rows.opClassList, (QList<QStringList>{offered, offered, {""}}))
        << "a schema outside the list keeps its row's list";
    EXPECT_EQ(rows.initialRefreshOpClass, (QList<bool>{false, false, false}));
    // A class the schema lacks still stands until another is chosen.
    EXPECT_EQ(rows.opClasses[0], "old_ops");

    // Unlike "elsewhere", "public" is in the schema list, so it is looked up. The finder gives
    // null, and the row must lose the pg_catalog classes it offered until now.
    rows.opClassSchemas[1] = "public";
    PgRefreshOperatorClasses(rows, 1, schemaList, lists);
    EXPECT_EQ(rows.opClassList[1], QStringList{""}) << "a schema that loads nothing offers the empty item";
    EXPECT_EQ(rows.opClassList[0], offered) << "other rows keep theirs";
}

} // namespace
