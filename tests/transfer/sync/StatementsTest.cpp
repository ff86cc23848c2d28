// The statement texts of record synchronisation as tables of (input -> exact text): single and batched
// INSERT, UPDATE and DELETE, key-range conditions, match conditions and column lists, with names and
// values that carry quotes, on Oracle and on the servers whose names FormatIdent leaves bare.
#include "Common/ServerType.h"
#include "TestRows.h"
#include "access/SQLConnectionBase.h"
#include "model/format/NonFlattenPath.h"
#include "platform/NullValue.h"
#include "transfer/sync/RecordSyncStatements.h"
#include "transfer/sync/RowData.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using korvane::test::Row;

// Sets only a server type and an encoding, with no address or login, so the texts expected below
// depend on these two alone. The builders take the raw pointer from get(), so the caller has to
// keep the returned shared_ptr alive during the calls.
std::shared_ptr<SQLConnectionBase> Connection(int type)
{
    auto connection = std::make_shared<SQLConnectionBase>();
    connection->setServerType(type);
    connection->setEncoding(kStringEncodingUTF8);
    return connection;
}

// With timestamp set, the field gets a type whose column is read differently by server: the tests
// below expect `TS` + 0 on MySQL and the plain "TS" on Oracle. Without it the type is left as
// constructed.
SQLDatasetField Field(const QString &name, bool timestamp = false)
{
    SQLDatasetField field;
    // The whole name goes in as a single path part, so a blank or a quote in it has to stay inside
    // one quoted identifier, as with MY "ID, which comes out as "MY ""ID".
    field.setPathname(NonFlattenPath({name}));
    if (timestamp)
        field.setTypeWithUDDTAndAPITypeID(10, 0);
    return field;
}

QList<SQLDatasetField> Fields(const QStringList &names)
{
    QList<SQLDatasetField> fields;
    for (const QString &name : names)
        fields.append(Field(name));
    return fields;
}

// Two path parts, each quoted by itself and joined by a dot: "HR"."EMP" on Oracle, `HR`.`EMP` on
// MySQL and [HR].[EMP] on SQL Server.
const NonFlattenPath kTable({"HR", "EMP"});

// One row and the three statements it must give. Values are found by position: slot 0 is the key
// text, then come the keys in field order, then the data, and the digest is last. With keys A, B
// and data C, D, the row {k, 1, 2, x, y, md5} gives A = 1, B = 2, C = x and D = y; neither k nor
// md5 may show up in a statement.
struct StatementCase
{
    const char *name;
    int serverType;
    QStringList keys, data;
    QVariantList row; // key text, keys, data, digest
    const char *deleteText, *insertText, *updateText;
};

// The two flags choose the statement: true, false is a DELETE, false, true an INSERT, and both
// false an UPDATE. NULL is written in two ways: as IS NULL in a WHERE clause, because = null
// matches no row, but as the word null in a VALUES or SET list.
TEST(RecordSyncStatements, SingleRowStatements)
{
    const StatementCase cases[] = {
        {"one key on Oracle",
         kServerTypeOracle,
         {"ID"},
         {"NAME"},
         {"k", "5", "O'Neil", "md5"},
         R"(DELETE FROM "HR"."EMP" WHERE "ID" = '5')",
         R"(INSERT INTO "HR"."EMP" ("ID", "NAME") VALUES ('5', 'O''Neil'))",
         R"(UPDATE "HR"."EMP" SET "NAME" = 'O''Neil' WHERE "ID" = '5')"},
        {"two keys and two data columns",
         kServerTypeOracle,
         {"A", "B"},
         {"C", "D"},
         {"k", "1", "2", "x", "y", "md5"},
         R"(DELETE FROM "HR"."EMP" WHERE "A" = '1' AND "B" = '2')",
         R"(INSERT INTO "HR"."EMP" ("A", "B", "C", "D") VALUES ('1', '2', 'x', 'y'))",
         R"(UPDATE "HR"."EMP" SET "C" = 'x', "D" = 'y' WHERE "A" = '1' AND "B" = '2')"},
        {"names with a blank and a quote",
         kServerTypeOracle,
         {"MY \"ID"},
         {"NA ME"},
         {"k", "1", "v", "md5"},
         R"(DELETE FROM "HR"."EMP" WHERE "MY ""ID" = '1')",
         R"(INSERT INTO "HR"."EMP" ("MY ""ID", "NA ME") VALUES ('1', 'v'))",
         R"(UPDATE "HR"."EMP" SET "NA ME" = 'v' WHERE "MY ""ID" = '1')"},
        {"NULL key and NULL value",
         kServerTypeOracle,
         {"ID"},
         {"NAME"},
         {"k", KNullValue(), KNullValue(), "md5"},
         R"(DELETE FROM "HR"."EMP" WHERE "ID" IS NULL)",
         R"(INSERT INTO "HR"."EMP" ("ID", "NAME") VALUES (null, null))",
         R"(UPDATE "HR"."EMP" SET "NAME" = null WHERE "ID" IS NULL)"},
        {"the empty text is not NULL",
         kServerTypeOracle,
         {"ID"},
         {"NAME"},
         {"k", "", "", "md5"},
         R"(DELETE FROM "HR"."EMP" WHERE "ID" = '')",
         R"(INSERT INTO "HR"."EMP" ("ID", "NAME") VALUES ('', ''))",
         R"(UPDATE "HR"."EMP" SET "NAME" = '' WHERE "ID" = '')"},
        // The access layer has escape rules for Oracle only: these rows carry NULL values.
        {"MySQL names in backticks",
         kServerTypeMySQL,
         {"my `id"},
         {"na me"},
         {"k", KNullValue(), KNullValue(), "md5"},
         R"(DELETE FROM `HR`.`EMP` WHERE `my ``id` IS NULL)",
         R"(INSERT INTO `HR`.`EMP` (`my ``id`, `na me`) VALUES (null, null))",
         R"(UPDATE `HR`.`EMP` SET `na me` = null WHERE `my ``id` IS NULL)"},
        {"SQL Server names in brackets",
         kServerTypeSQLServer,
         {"my ]id"},
         {"na'me"},
         {"k", KNullValue(), KNullValue(), "md5"},
         R"(DELETE FROM [HR].[EMP] WHERE [my ]]id] IS NULL)",
         R"(INSERT INTO [HR].[EMP] ([my ]]id], [na'me]) VALUES (null, null))",
         R"(UPDATE [HR].[EMP] SET [na'me] = null WHERE [my ]]id] IS NULL)"},
    };
    for (const StatementCase &c : cases) {
        const auto connection = Connection(c.serverType);
        const RecordSyncFields fields{Fields(c.keys), Fields(c.data)};
        // Shared by the four calls of a case and read once after the last of them; a call that
        // refused would also fail its own text comparison, since its result is null.
        QString error;
        EXPECT_EQ(
            getQueryForRecordSync(c.row, kTable, fields, connection.get(), true, false, &error).toStdString(),
            c.deleteText)
            << c.name;
        EXPECT_EQ(
            getQueryForRecordSync(c.row, kTable, fields, connection.get(), false, true, &error).toStdString(),
            c.insertText)
            << c.name;
        EXPECT_EQ(getQueryForRecordSync(c.row, kTable, fields, connection.get(), false, false, &error)
                      .toStdString(),
                  c.updateText)
            << c.name;
        // The UPDATE builder called directly must give the same text as the general function with
        // both flags false, so a change to one path that misses the other shows here.
        EXPECT_EQ(getUpdateQueryForRecordSync(c.row, kTable, fields, connection.get(), &error).toStdString(),
                  c.updateText)
            << c.name;
        EXPECT_TRUE(error.isEmpty()) << c.name << ": " << error.toStdString();
    }
}

// A refusal is a null QString together with a reason in error. Callers have to test isNull(): an
// empty but non-null text is a different result.
TEST(RecordSyncStatements, BuildersRefuseRatherThanWriteACutOrMissingValue)
{
    const auto connection = Connection(kServerTypeOracle);
    const RecordSyncFields fields{Fields({"ID"}), Fields({"NAME"})};
    // The type of the variant marks the value as cut, and not its content. The key range test
    // passes a default CutRowValue and expects the same message, so the message does not vary with
    // the number given here.
    const QVariant cut = QVariant::fromValue(CutRowValue{2000});
    struct Case
    {
        const char *name;
        QVariantList row;
        bool forDelete, forInsert;
        const char *error;
    };
    // The two short rows check that the digest is not taken for a value. One key and one data
    // column need four slots; in {k, 1, md5} the digest sits where NAME belongs, and in {k, md5}
    // where ID belongs. Each must be reported as a missing column and not written as 'md5'.
    const Case cases[] = {
        {"cut value in an insert",
         {"k", "1", cut, "md5"},
         false,
         true,
         "a value longer than 1024 bytes was cut when the rows were read"},
        {"cut value in an update",
         {"k", "1", cut, "md5"},
         false,
         false,
         "a value longer than 1024 bytes was cut when the rows were read"},
        {"cut key in a delete",
         {"k", cut, "v", "md5"},
         true,
         false,
         "a value longer than 1024 bytes was cut when the rows were read"},
        {"row without its data value",
         {"k", "1", "md5"},
         false,
         false,
         "the row lacks the value of column NAME"},
        {"row without its key value", {"k", "md5"}, true, false, "the row lacks the value of column ID"},
    };
    for (const Case &c : cases) {
        QString error;
        const QString text =
            getQueryForRecordSync(c.row, kTable, fields, connection.get(), c.forDelete, c.forInsert, &error);
        // isNull() and not isEmpty(), so that an empty statement would not pass for a refusal.
        EXPECT_TRUE(text.isNull()) << c.name << ": " << text.toStdString();
        EXPECT_EQ(error.toStdString(), c.error) << c.name;
    }
    QString error;
    // A server whose escape rules the access layer lacks would get every text as ''.
    const auto mysql = Connection(kServerTypeMySQL);
    // The same server type is accepted in the test above because its rows hold just NULLs, which
    // need no escaping. Here the texts 1 and v would have to be written, so the call must refuse.
    EXPECT_TRUE(
        getQueryForRecordSync({"k", "1", "v", "md5"}, kTable, fields, mysql.get(), false, true, &error)
            .isNull());
    EXPECT_EQ(error, "values cannot be written for this server type");
    // Without key columns a DELETE would have no condition to limit it to one row, so it is
    // refused before any text is made.
    EXPECT_TRUE(getQueryForRecordSync({"k", "1", "md5"}, kTable, {{}, Fields({"NAME"})}, connection.get(),
                                      true, false, &error)
                    .isNull());
    EXPECT_EQ(error, "the table has no key columns");
    // The row fits its fields, with one key and no data value, so the empty SET list is the sole
    // reason for the refusal.
    EXPECT_TRUE(
        getUpdateQueryForRecordSync({"k", "1", "md5"}, kTable, {Fields({"ID"}), {}}, connection.get(), &error)
            .isNull());
    EXPECT_EQ(error, "the table has no columns to update");
}

// A bound on several keys compares them in order, as a sort would: one group for each key, in
// which the keys before it are equal. Lower is strict and upper includes the bound, so for the
// bound (1, 2) the row (1, 2) belongs to the upper condition and not to the lower one, and ranges
// that share a bound neither overlap nor leave a gap.
TEST(RecordSyncStatements, KeyRangeConditions)
{
    struct Case
    {
        const char *name;
        int serverType;
        QList<SQLDatasetField> keys;
        // One value for each key, in key order. Unlike a row, it has no key text in front and no
        // digest at the end.
        QVariantList bound;
        // True gives > in each group. False gives < in each group but the last, which has <=; with
        // <= already on A, the row (1, 9) would pass the upper bound (1, 2).
        bool lower;
        const char *expected;
    };
    const Case cases[] = {
        {"one key, lower", kServerTypeOracle, Fields({"A"}), {"1"}, true, R"(("A" > '1'))"},
        {"one key, upper", kServerTypeOracle, Fields({"A"}), {"1"}, false, R"(("A" <= '1'))"},
        {"two keys, lower",
         kServerTypeOracle,
         Fields({"A", "B"}),
         {"1", "2"},
         true,
         R"(("A" > '1') OR ("A" = '1' AND "B" > '2'))"},
        {"two keys, upper",
         kServerTypeOracle,
         Fields({"A", "B"}),
         {"1", "2"},
         false,
         R"(("A" < '1') OR ("A" = '1' AND "B" <= '2'))"},
        {"three keys, lower",
         kServerTypeOracle,
         Fields({"A", "B", "C"}),
         {"1", "2", "3"},
         true,
         R"(("A" > '1') OR ("A" = '1' AND "B" > '2') OR ("A" = '1' AND "B" = '2' AND "C" > '3'))"},
        {"three keys, upper",
         kServerTypeOracle,
         Fields({"A", "B", "C"}),
         {"1", "2", "3"},
         false,
         R"(("A" < '1') OR ("A" = '1' AND "B" < '2') OR ("A" = '1' AND "B" = '2' AND "C" <= '3'))"},
        {"a value with a quote", kServerTypeOracle, Fields({"A"}), {"O'Neil"}, true, R"(("A" > 'O''Neil'))"},
        {"MySQL timestamp key",
         kServerTypeMySQL,
         {Field("TS", true), Field("N")},
         {KNullValue(), KNullValue()},
         false,
         R"((`TS` + 0 < null) OR (`TS` + 0 = null AND `N` <= null))"},
        {"Oracle timestamp key",
         kServerTypeOracle,
         {Field("TS", true)},
         {"2024"},
         true,
         R"(("TS" > '2024'))"},
    };
    for (const Case &c : cases) {
        const auto connection = Connection(c.serverType);
        QString error;
        EXPECT_EQ(constructWhereClauseWithPrimaryKeys(c.keys, c.bound, c.lower, connection.get(), 0, &error)
                      .toStdString(),
                  c.expected)
            << c.name;
        EXPECT_TRUE(error.isEmpty()) << c.name;
    }
    const auto oracle = Connection(kServerTypeOracle);
    QString error;
    // The argument 1 leaves out the first group, ("A" > '1'), while the groups that stay keep "A"
    // = '1'. The condition therefore selects just rows that share the first key with the bound and
    // come after it.
    EXPECT_EQ(constructWhereClauseWithPrimaryKeys(Fields({"A", "B", "C"}), {"1", "2", "3"}, true,
                                                  oracle.get(), 1, &error)
                  .toStdString(),
              R"(("A" = '1' AND "B" > '2') OR ("A" = '1' AND "B" = '2' AND "C" > '3'))");
    EXPECT_TRUE(constructWhereClauseWithPrimaryKeys(Fields({"A"}), {QVariant::fromValue(CutRowValue{})}, true,
                                                    oracle.get(), 0, &error)
                    .isNull());
    EXPECT_EQ(error, "a value longer than 1024 bytes was cut when the rows were read");
}

TEST(RecordSyncStatements, ColumnListsAndTableNames)
{
    const auto oracle = Connection(kServerTypeOracle);
    const auto mysql = Connection(kServerTypeMySQL);
    // The pattern is repeated for each field and the trailing comma and blank are dropped from the
    // result, so one field gives no separator and an empty list gives an empty text.
    EXPECT_EQ(concatFormattedEntities(Fields({"A"}), "%1, ", oracle.get()), R"("A")");
    EXPECT_EQ(concatFormattedEntities(Fields({"A", "B"}), "%1, ", oracle.get()), R"("A", "B")");
    EXPECT_EQ(concatFormattedEntities({}, "%1, ", oracle.get()), "");
    EXPECT_EQ(concatFormattedEntities({Field("TS", true)}, "MAX(%1), ", mysql.get()), "MAX(`TS` + 0)");
    EXPECT_EQ(DataSyncFormat(Field("TS", true), oracle.get()), R"("TS")");
    // The first argument does not appear in the result here, as the path already holds both the
    // schema and the table.
    EXPECT_EQ(ConcatDatabaseTable("ignored", NonFlattenPath({"HR", "MY \"EMP"}), oracle.get()),
              R"("HR"."MY ""EMP")");
    // With no connection there are no quoting rules: the parts are joined by a dot as they are,
    // and the quote inside the name is not doubled.
    EXPECT_EQ(ConcatDatabaseTable("ignored", NonFlattenPath({"HR", "MY \"EMP"}), nullptr), R"(HR.MY "EMP)");
}

// Both overloads, by column name and by field, take values by position after the key text. This
// form has its own spelling, a lower-case and with no blanks around =, unlike the WHERE clauses of
// the statements above.
TEST(RecordSyncStatements, MatchConditionsOfARow)
{
    const auto oracle = Connection(kServerTypeOracle);
    // std::nullopt is the NULL value of the third column. The first check names just two columns,
    // so the values after them must be left unread.
    const auto row =
        Row({QByteArray("key"), QByteArray("1"), QByteArray("O'Neil"), std::nullopt, QByteArray("md5")});
    QString error;
    EXPECT_EQ(MakeBooleanMatchSQL(QStringList{"A", "B"}, *row, oracle.get(), &error).toStdString(),
              R"("A"='1' and "B"='O''Neil')");
    EXPECT_EQ(MakeBooleanMatchSQL(Fields({"A", "B", "C"}), *row, oracle.get(), &error).toStdString(),
              R"("A"='1' and "B"='O''Neil' and "C" IS NULL)");
    // No columns is not a refusal: the text is empty and error stays empty, which the next check
    // confirms.
    EXPECT_EQ(MakeBooleanMatchSQL(QStringList{}, *row, oracle.get(), &error), "");
    EXPECT_TRUE(error.isEmpty());
    // 2000 bytes is more than the 1024 named in the message, so this key counts as cut and no
    // condition may be built from it.
    const auto cutKey = Row({QByteArray("key"), QByteArray(2000, 'k'), QByteArray("md5")});
    EXPECT_TRUE(MakeBooleanMatchSQL(QStringList{"A"}, *cutKey, oracle.get(), &error).isNull());
    EXPECT_EQ(error, "a value longer than 1024 bytes was cut when the rows were read");
}

// Rows whose key is the row number followed by the key padding.
QList<QVariantList> RowsOfValue(int count, const QString &value, const QString &keyPadding = QString())
{
    QList<QVariantList> rows;
    // Numbering starts at 0, so a row's ID value begins with its index in the list, and the texts
    // expected below can be worked out from the index.
    for (int i = 0; i < count; ++i)
        rows.append({"k", QString::number(i) + keyPadding, value, "md5"});
    return rows;
}

TEST(RecordSyncStatements, BatchesStayUnderTheLimitAndTakeEveryRowOnce)
{
    const auto oracle = Connection(kServerTypeOracle);
    const RecordSyncFields fields{Fields({"ID"}), Fields({"V"})};
    // Sized so that one statement cannot hold them all. A row with a four-digit number takes 512
    // characters in the INSERT, (' + 204 + ', ' + 300 + '), and 215 in the DELETE, which has the
    // key alone; over 10000 rows that is about 5.1 and 2.2 million characters before separators.
    const QList<QVariantList> rows = RowsOfValue(10000, QString(300, 'x'), QString(200, 'k'));
    using Builder = QString (*)(const QList<QVariantList> &, qsizetype *, const NonFlattenPath &,
                                const RecordSyncFields &, const SQLConnectionBase *, QString *);
    // Both batch builders have the same signature, so one loop serves them. The head is the text
    // before the first row's group, and the separator stands between groups.
    const struct
    {
        const char *name;
        Builder build;
        const char *head;
        const char *separator;
    } builders[] = {
        {"insert", getInsertQueryForRecordSyncInBatch, R"(INSERT INTO "HR"."EMP" ("ID", "V") VALUES )", ", "},
        {"delete", getDeleteQueryForRecordSyncInBatch, R"(DELETE FROM "HR"."EMP" WHERE )", " OR "},
    };
    for (const auto &b : builders) {
        qsizetype index = 0;
        int statements = 0;
        qsizetype groups = 0;
        QString error;
        // The builder moves index past the rows it took, and the next call goes on from there.
        while (index < rows.size()) {
            const qsizetype start = index;
            const QString statement = b.build(rows, &index, kTable, fields, oracle.get(), &error);
            ASSERT_FALSE(statement.isNull()) << b.name << ": " << error.toStdString();
            ++statements;
            EXPECT_TRUE(statement.startsWith(b.head)) << b.name;
            EXPECT_LE(statement.size(), kRecordSyncBatchLimit) << b.name;
            // An index that stood still would keep this loop running for ever, so the test has to
            // stop here and not just record a failure.
            ASSERT_GT(index, start) << b.name;
            // Each row adds one opening parenthesis, as the values are just digits, k and x. The
            // head's own are taken off: one for the INSERT's column list, none for the DELETE.
            groups += statement.count(QStringLiteral("(")) - (QString(b.head).count('('));
            // Full: the next row's group would not have fitted.
            if (index < rows.size()) {
                // A copy, so that the extra build does not move the loop's own position.
                qsizetype next = index;
                const QString alone = b.build(rows, &next, kTable, fields, oracle.get(), &error);
                const qsizetype group =
                    alone.size() - qsizetype(strlen(b.head)) + qsizetype(strlen(b.separator));
                EXPECT_GT(statement.size() + group, kRecordSyncBatchLimit) << b.name;
            }
        }
        // Each statement starts where the one before ended, so a total equal to the number of rows
        // means that none was dropped or written twice.
        EXPECT_EQ(groups, rows.size()) << b.name;
        EXPECT_GE(statements, 2) << b.name;
        if (QString(b.name) == "insert") {
            // Starting at the last row leaves a single group, which must follow the head with no
            // separator before or after it.
            qsizetype one = 9999;
            EXPECT_EQ(b.build(rows, &one, kTable, fields, oracle.get(), &error).toStdString(),
                      std::string(b.head) + "('9999" + std::string(200, 'k') + "', '" +
                          std::string(300, 'x') + "')");
        } else {
            qsizetype one = 9999;
            EXPECT_EQ(b.build(rows, &one, kTable, fields, oracle.get(), &error).toStdString(),
                      std::string(b.head) + R"(("ID" = '9999)" + std::string(200, 'k') + "')");
        }
        // At the end of the rows the builder returns the bare head, neither null nor a complete
        // statement, and leaves index alone. A caller must compare index with the row count before
        // each call, as the loop above does.
        qsizetype end = rows.size();
        EXPECT_EQ(b.build(rows, &end, kTable, fields, oracle.get(), &error).toStdString(), b.head) << b.name;
        EXPECT_EQ(end, rows.size());
    }
}

// A row that exceeds the limit by itself must still be taken, or index would never get past it.
// The limit therefore holds for adding further rows, not for the first.
TEST(RecordSyncStatements, AnOversizedFirstRowIsSentAlone)
{
    const auto oracle = Connection(kServerTypeOracle);
    const RecordSyncFields fields{Fields({"ID"}), Fields({"V"})};
    QList<QVariantList> rows = RowsOfValue(3, "small");
    // Slot 2 is the value of V. It is longer than the limit even before the head and the key are
    // added.
    rows[0][2] = QString(kRecordSyncBatchLimit + 10, 'x');
    qsizetype index = 0;
    QString error;
    const QString first =
        getInsertQueryForRecordSyncInBatch(rows, &index, kTable, fields, oracle.get(), &error);
    EXPECT_EQ(index, 1);
    EXPECT_GT(first.size(), kRecordSyncBatchLimit);
    EXPECT_EQ(
        getInsertQueryForRecordSyncInBatch(rows, &index, kTable, fields, oracle.get(), &error).toStdString(),
        R"(INSERT INTO "HR"."EMP" ("ID", "V") VALUES ('1', 'small'), ('2', 'small'))");
    EXPECT_EQ(index, 3);

    // Row 0 is still oversized and would fill a statement alone, yet the call from index 0 is
    // expected to refuse because of the cut value in row 1.
    rows[1][2] = QVariant::fromValue(CutRowValue{2000});
    index = 0;
    EXPECT_TRUE(
        getInsertQueryForRecordSyncInBatch(rows, &index, kTable, fields, oracle.get(), &error).isNull());
    EXPECT_EQ(error, "a value longer than 1024 bytes was cut when the rows were read");
}

} // namespace
