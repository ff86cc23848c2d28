#include "app/tools/RowToQueryWrapper.h"
#include "access/SQLDatasetField.h"
#include "platform/NullValue.h"
#include "support/access/TabuRows.h"

#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using Value = korvane::test::TabuValue;

// A row buffer and the fields describing its columns.
class Rows
{
public:
    Rows(std::vector<std::pair<QString, int16_t>> columns)
    {
        tabu_table_alloc(&m_table, uint32_t(columns.size()));
        for (const auto &[name, type] : columns) {
            SQLDatasetField field;
            field.setPathname(NonFlattenPath({name}));
            field.setTypeWithUDDTAndAPITypeID(type, 0);
            m_fields.push_back(field);
        }
    }
    ~Rows() { tabu_table_free(m_table); }

    void add(const std::vector<Value> &values)
    {
        ASSERT_EQ(tabu_table_add_row(&m_table, korvane::test::MakeTabuRow(values)), 0);
    }

    void key(size_t column) { m_fields[column].primarykey = true; }

    RowToQueryWrapper wrapper(int32_t mode)
    {
        RowToQueryWrapper w;
        w.rows = &m_table;
        w.tableName = "T";
        w.mode = mode;
        for (const SQLDatasetField &f : m_fields)
            w.fields.push_back(&f);
        return w;
    }

private:
    tabu_table m_table;
    std::vector<SQLDatasetField> m_fields;
};

constexpr int16_t kInt = 3, kText = 29;

// Every text of a generator until it answers nothing; own buffers are freed.
std::vector<std::string> Drain(RowToQueryWrapper &w, bool update,
                               std::vector<size_t> *startsPerCall = nullptr)
{
    std::vector<std::string> texts;
    for (;;) {
        std::vector<char *> starts;
        char *text = update ? w.generateMoreUpdateQueries(nullptr, 0, &starts)
                            : w.generateMoreQueries(nullptr, 0, &starts);
        if (!text)
            break;
        EXPECT_EQ(size_t(w.textLengthOfLastCall), std::strlen(text));
        texts.emplace_back(text);
        if (startsPerCall)
            startsPerCall->push_back(starts.size());
        delete[] text;
    }
    return texts;
}

TEST(RowToQueryWrapper, EscapesByDoublingTheCharacter)
{
    char out[16];
    EXPECT_EQ(my_escape_pascal_string(out, "it's", 4, '\''), 5u);
    EXPECT_EQ(std::string(out, 5), "it''s");
    EXPECT_EQ(my_escape_pascal_string(out, "plain", 5, '\''), 5u);
    EXPECT_EQ(std::string(out, 5), "plain");
}

TEST(RowToQueryWrapper, NoRowsGiveNothing)
{
    Rows rows({{"a", kInt}});
    RowToQueryWrapper w = rows.wrapper(0);
    w.readyToStart();
    EXPECT_EQ(w.generateMoreQueries(nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(w.statementsOfLastCall, 0);
    EXPECT_EQ(w.textLengthOfLastCall, -1);
    EXPECT_EQ(w.error, 0);
}

TEST(RowToQueryWrapper, InsertTextsInEveryMode)
{
    struct Case
    {
        const char *name;
        int32_t mode;
        bool columnList;
        bool quote;
        std::vector<std::string> expected;
        std::vector<size_t> startsPerCall;
    };
    const Case cases[] = {
        {"one row per call",
         0,
         false,
         false,
         {"INSERT INTO T VALUES (1,'it''s');", "INSERT INTO T VALUES (2,NULL);",
          "INSERT INTO T VALUES (NULL,'');"},
         {1, 1, 1}},
        {"many rows in one statement",
         1,
         true,
         false,
         {"INSERT INTO T(a,b) VALUES (1,'it''s'), (2,NULL), (NULL,'');"},
         {1}},
        {"one statement per row",
         2,
         false,
         true,
         {"INSERT INTO \"T\" VALUES (1,'it''s');\nINSERT INTO \"T\" VALUES (2,NULL);\nINSERT INTO \"T\" VALUES (NULL,'');"},
         {3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Rows rows({{"a", kInt}, {"b", kText}});
        rows.add({"1", "it's"});
        rows.add({"2", std::nullopt});
        rows.add({std::nullopt, ""});
        RowToQueryWrapper w = rows.wrapper(c.mode);
        w.statementPrefix = "INSERT INTO ";
        w.writeColumnList = c.columnList;
        w.quoteIdentifiers = c.quote;
        w.quoteTableName = c.quote;
        // The least size of the buffers the generator allocates: room for all three rows.
        w.bufferSize = 1024;
        w.readyToStart();
        std::vector<size_t> starts;
        EXPECT_EQ(Drain(w, false, &starts), c.expected);
        EXPECT_EQ(starts, c.startsPerCall);
    }
}

TEST(RowToQueryWrapper, ManyRowsOfNumbersInOneStatement)
{
    Rows rows({{"x", kInt}, {"y", kInt}});
    rows.add({"1", "2"});
    rows.add({"3", "4"});
    rows.add({"5", "6"});
    RowToQueryWrapper w = rows.wrapper(1);
    w.readyToStart();
    std::vector<char> buffer(4096);
    w.bufferSize = uint32_t(buffer.size());
    char *text = w.generateMoreQueries(buffer.data(), buffer.size(), nullptr);
    ASSERT_EQ(text, buffer.data());
    EXPECT_STREQ(text, "T VALUES (1,2), (3,4), (5,6);");
    EXPECT_EQ(w.statementsOfLastCall, 3);
}

TEST(RowToQueryWrapper, CallerBufferTooSmall)
{
    Rows rows({{"a", kText}});
    rows.add({std::string(100, 'x')});
    rows.add({std::string(100, 'z')});
    RowToQueryWrapper w = rows.wrapper(1);
    w.readyToStart();
    std::vector<char> buffer(64, '#');
    w.bufferSize = uint32_t(buffer.size());
    EXPECT_EQ(w.generateMoreQueries(buffer.data(), buffer.size(), nullptr), nullptr);
    EXPECT_EQ(w.error, RowToQueryWrapper::RowDoesNotFit);
    EXPECT_EQ(buffer[0], '#');
    ASSERT_NE(w.currentRow, nullptr);
    EXPECT_EQ(std::string(w.currentRow->values[0]), std::string(100, 'x'));

    // A buffer that holds one row but not two: the second stays for the next call.
    std::vector<char> medium(250);
    w.bufferSize = uint32_t(medium.size());
    ASSERT_NE(w.generateMoreQueries(medium.data(), medium.size(), nullptr), nullptr);
    EXPECT_EQ(std::string(medium.data()), "T VALUES ('" + std::string(100, 'x') + "');");
    EXPECT_EQ(w.statementsOfLastCall, 1);
    ASSERT_NE(w.generateMoreQueries(medium.data(), medium.size(), nullptr), nullptr);
    EXPECT_EQ(std::string(medium.data()), "T VALUES ('" + std::string(100, 'z') + "');");
}

TEST(RowToQueryWrapper, UpdateTextsKeyedByPrimaryKey)
{
    Rows rows({{"k", kInt}, {"v", kText}});
    rows.key(0);
    rows.add({"1", "a'b"});
    rows.add({std::nullopt, "c"});
    RowToQueryWrapper w = rows.wrapper(2);
    w.bufferSize = 1024;
    w.quoteIdentifiers = true;
    w.readyToStart();
    EXPECT_EQ(Drain(w, true),
              std::vector<std::string>({"UPDATE T SET \"k\"=1,\"v\"='a''b' WHERE \"k\"=1;\n"
                                        "UPDATE T SET \"k\"=NULL,\"v\"='c' WHERE \"k\" IS NULL;"}));

    RowToQueryWrapper single = rows.wrapper(0);
    single.readyToStart();
    EXPECT_EQ(Drain(single, true), std::vector<std::string>({"UPDATE T SET k=1,v='a''b' WHERE k=1;",
                                                             "UPDATE T SET k=NULL,v='c' WHERE k IS NULL;"}));
}

TEST(RowToQueryWrapper, UpdateWithoutKeyColumnsIsRefused)
{
    Rows rows({{"v", kText}});
    rows.add({"a"});
    RowToQueryWrapper w = rows.wrapper(0);
    w.readyToStart();
    EXPECT_EQ(w.generateMoreUpdateQueries(nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(w.error, RowToQueryWrapper::NoKeyColumns);
    EXPECT_FALSE(w.errorMessage().isEmpty());
}

TEST(RowToQueryWrapper, QuotedNamesDoubleTheQuoteCharacter)
{
    Rows rows({{"we\"ird", kInt}});
    rows.add({"7"});
    RowToQueryWrapper w = rows.wrapper(0);
    w.tableName = "t\"x";
    w.quoteIdentifiers = true;
    w.writeColumnList = true;
    EXPECT_EQ(w.readyToStart(), 11u);
    EXPECT_EQ(w.columnList(), "(\"we\"\"ird\")");
    // The table name is quoted only when both switches are on.
    EXPECT_EQ(w.escapedTableName(), "t\"x");
    w.quoteTableName = true;
    w.readyToStart();
    EXPECT_EQ(w.escapedTableName(), "\"t\"\"x\"");
}

} // namespace

namespace {

// One column of a grid statement: reference, value, driver type, nchar, SQL text, object type.
GridStatementColumn Col(const char *reference, QVariant value, int type = 1, bool nchar = false,
                        bool sqlText = false, bool objectType = false, const char *conversion = "")
{
    GridStatementColumn c;
    c.reference = QString::fromUtf8(reference);
    c.value = std::move(value);
    c.bindType = type;
    c.nchar = nchar;
    c.sqlText = sqlText;
    c.objectType = objectType;
    c.conversion = QString::fromUtf8(conversion);
    return c;
}

struct GridStatementCase
{
    const char *name;
    bool insert;
    GridRowStatements::Form form;
    bool returningRowid;
    bool returningAll;
    QList<GridStatementColumn> columns;
    const char *text;
    QVariantList values; // the output buffer not counted
    QList<int> types;
    QList<bool> nchars;
};

} // namespace

TEST(GridRowStatements, ShapesValuesAndBinds)
{
    const QString table = QStringLiteral("\"S\".\"T\"");
    const QString where = QStringLiteral("where ROWID='AAAAAAAAAAAAAAAAAB'");
    const QVariant null = KNullValue();
    const GridStatementCase cases[] = {
        {"oracle update of one column",
         false,
         GridRowStatements::Form::Bind,
         false,
         false,
         {Col("\"NAME\"", QString("b'c"), 1)},
         "update \"S\".\"T\" set \"NAME\"=:1 where ROWID='AAAAAAAAAAAAAAAAAB'",
         {QString("b'c")},
         {1},
         {false}},
        {"oracle update: null bound, nchar flag kept, qualified column",
         false,
         GridRowStatements::Form::Bind,
         false,
         false,
         {Col("\"N\"", null, 2), Col("\"S\".\"T\".\"U\"", QString("x"), 1, true)},
         "update \"S\".\"T\" set \"N\"=:1, \"S\".\"T\".\"U\"=:2 where ROWID='AAAAAAAAAAAAAAAAAB'",
         {null, QString("x")},
         {2, 1},
         {false, true}},
        {"oracle update: object text typed in the editor goes in as it stands",
         false,
         GridRowStatements::Form::Bind,
         false,
         false,
         {Col("\"P\"", QString("POINT_T(1,2)"), 108, false, true, true), Col("\"A\"", QString("1"), 2)},
         "update \"S\".\"T\" set \"P\"=POINT_T(1,2), \"A\"=:1 where ROWID='AAAAAAAAAAAAAAAAAB'",
         {QString("1")},
         {2},
         {false}},
        {"oracle update: object text from anywhere else is quoted",
         false,
         GridRowStatements::Form::Bind,
         false,
         false,
         {Col("\"P\"", QString("x') or 1=1 --"), 108, false, false, true)},
         "update \"S\".\"T\" set \"P\"='x'') or 1=1 --' where ROWID='AAAAAAAAAAAAAAAAAB'",
         {},
         {},
         {}},
        {"primitive values: typed SQL text is written, not bound",
         false,
         GridRowStatements::Form::Bind,
         false,
         false,
         {Col("\"NAME\"", QString("'abc'"), 1, false, true)},
         "update \"S\".\"T\" set \"NAME\"='abc' where ROWID='AAAAAAAAAAAAAAAAAB'",
         {},
         {},
         {}},
        {"oracle insert returns the ROWID into the last bind",
         true,
         GridRowStatements::Form::Bind,
         true,
         false,
         {Col("\"ID\"", QString("7"), 2), Col("\"NAME\"", QString("n"), 1)},
         "insert into \"S\".\"T\" ( \"ID\", \"NAME\") values ( :1, :2) returning ROWID into :KRV_ROWID",
         {QString("7"), QString("n")},
         {2, 1, GridRowStatements::kRowidBufferType},
         {false, false, false}},
        {"generic insert with literals and RETURNING *",
         true,
         GridRowStatements::Form::Literal,
         false,
         true,
         {Col("\"A\"", QString("it's"), 1), Col("\"B\"", null), Col("\"C\"", QByteArray("\x01\xff", 2))},
         "insert into \"S\".\"T\" ( \"A\", \"B\", \"C\") values ( 'it''s', null, 01ff) RETURNING *",
         {},
         {},
         {}},
        {"copy form: a date wrapped in its conversion, a NULL date stays null",
         false,
         GridRowStatements::Form::Literal,
         false,
         false,
         {Col("\"D\"", QString("2024-01-02 03:04:05"), 12, false, false, false,
              "TO_DATE(%1,'YYYY-MM-DD HH24:MI:SS')"),
          Col("\"E\"", null, 12, false, false, false, "TO_DATE(%1,'YYYY-MM-DD HH24:MI:SS')")},
         "update \"S\".\"T\" set \"D\"=TO_DATE('2024-01-02 03:04:05','YYYY-MM-DD HH24:MI:SS'), \"E\"=null "
         "where ROWID='AAAAAAAAAAAAAAAAAB'",
         {},
         {},
         {}},
        {"copy form in raw mode: the date's SQL text still wrapped, its null text not",
         false,
         GridRowStatements::Form::Literal,
         false,
         false,
         {Col("\"D\"", QString("'2024-01-02 03:04:05'"), 12, false, true, false,
              "TO_DATE(%1,'YYYY-MM-DD HH24:MI:SS')"),
          Col("\"E\"", QString("null"), 12, false, true, false, "TO_DATE(%1,'YYYY-MM-DD HH24:MI:SS')"),
          Col("\"N\"", QString("'it''s'"), 1, false, true)},
         "update \"S\".\"T\" set \"D\"=TO_DATE('2024-01-02 03:04:05','YYYY-MM-DD HH24:MI:SS'), \"E\"=null, "
         "\"N\"='it''s' where ROWID='AAAAAAAAAAAAAAAAAB'",
         {},
         {},
         {}},
    };
    for (const GridStatementCase &c : cases) {
        SCOPED_TRACE(c.name);
        GridRowStatements builder;
        builder.form = c.form;
        builder.returningRowid = c.returningRowid;
        builder.returningAll = c.returningAll;
        const GridStatement s =
            c.insert ? builder.insert(table, c.columns) : builder.update(table, c.columns, where);
        EXPECT_EQ(s.text.toStdString(), c.text);
        QVariantList values = s.values;
        if (c.returningRowid) {
            ASSERT_TRUE(s.output);
            EXPECT_EQ(s.output->length(), 255u);
            ASSERT_FALSE(values.isEmpty());
            EXPECT_EQ(values.last().value<BindOutputObject *>(), s.output.get());
            values.removeLast();
        } else {
            EXPECT_FALSE(s.output);
        }
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(s.types, c.types);
        EXPECT_EQ(s.nchars, c.nchars);
    }
}

TEST(GridRowStatements, NothingTakingPartBuildsNothing)
{
    GridRowStatements builder;
    builder.form = GridRowStatements::Form::Bind;
    builder.returningRowid = true;
    EXPECT_TRUE(builder.update("\"T\"", {}, "where ROWID='A'").isEmpty());
    const GridStatement insert = builder.insert("\"T\"", {});
    EXPECT_TRUE(insert.isEmpty());
    EXPECT_FALSE(insert.output);
    EXPECT_EQ(GridRowStatements::deleteStatement("\"S\".\"T\"", "where ROWID='A'"),
              "delete from \"S\".\"T\" where ROWID='A'");
}
