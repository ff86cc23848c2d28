// The statements the builders prepare from a CSV file, run with their binds on the stand-in server
// through a real connection, and read back. The test runs in the zone Europe/Berlin (its CMake entry),
// whose clock changes put dates in gaps and overlaps.

#include "transfer/import/ImportStatementTarget.h"
#include "transfer/import/RecordsFileReader_CSV.h"

#include "access/BindSQL.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "access/oracle/OracleTestSupport.h"
#include "platform/LocalDateTime.h"
#include "platform/NullValue.h"
#include "transfer/import/ImportReaderFiles.h"

namespace {

// Each accessor returns a reference to a member, so the reader appends to the very object the test
// then runs. Call reset() before every record: without it the new text would be added behind the
// previous statement and its binds.
class TableT : public ImportStatementTarget
{
public:
    ImportStatement &insertstr() override { return insert; }
    ImportStatement &updatestr() override { return update; }
    ImportStatement &selectstr() override { return select; }
    ImportStatement &deletestr() override { return remove; }
    // This is the current length of the insert text, so it equals the prefix length only between
    // reset() and the first record appended.
    qsizetype _insertlen() const override { return insert.text.size(); }
    QString identityColumn() const override { return QString(); }
    void reset()
    {
        // The column order is fixed here, so setFieldNames() must list A, B, C, D in the same
        // order. The empty lists drop the previous record's values, types and nchars, which would
        // otherwise no longer match the placeholders.
        insert = {"INSERT INTO T (A, B, C, D) VALUES ", {}, {}, {}};
        update = {"UPDATE T SET ", {}, {}, {}};
        select = {"SELECT COUNT(*) FROM T", {}, {}, {}};
        remove = {"DELETE FROM T", {}, {}, {}};
    }
    ImportStatement insert, update, select, remove;
};

// Runs one prepared statement. Success is read from the connection's last error message rather
// than from a result, so a failing caller can still print that message from the same connection.
bool runStatement(SQLConnection &c, const ImportStatement &s)
{
    BindSQL bind(QString::fromUtf8(s.text), s.values, s.types, s.nchars);
    c.queryBindSQL(&bind);
    return c.getLastErrorMessage().isEmpty();
}

// Returns each row as its column texts. A failed query gives an empty vector, just as a query
// without rows does, so only the connection's error message tells the two apart.
std::vector<QStringList> rowsOf(SQLConnection &c, const QString &sql)
{
    std::vector<QStringList> rows;
    std::unique_ptr<SQLResult> r = c.queryString(sql);
    if (!r)
        return rows;
    // An invalid QVariant marks the end of the rows, so the loop needs no row count.
    for (QVariant row = r->fetchRowAsArray(); row.isValid(); row = r->fetchRowAsArray()) {
        QStringList values;
        // Both forms of null become "<null>", which keeps a null column distinct from an empty
        // string in the expected rows.
        for (const QVariant &v : row.toList())
            values.append(v.isNull() || IsNullValue(v) ? QStringLiteral("<null>") : v.toString());
        rows.push_back(values);
    }
    r->fetchIsOver();
    return rows;
}

using ImportStatementsOnStandin = OracleStandinTest;

// One pass over the file does three things: records one and two are inserted, and record three
// updates the row of record two, since both have the key 2. A second pass deletes by the first
// record's key.
TEST_F(ImportStatementsOnStandin, BoundValuesReachTheTable)
{
    SQLConnection c(3, "127.0.0.1", "scott", "tiger", server->port());
    c.setServiceName("ORCL");
    ASSERT_TRUE(c.connect()) << c.getLastErrorMessage().toStdString();
    // A null result is expected here because the statement returns no rows, but a failed query
    // gives null too. Hence the separate check of the error message.
    ASSERT_TRUE(c.queryString("CREATE TABLE T (A NUMBER, B VARCHAR2(40), C TIMESTAMP, D NUMBER)") == nullptr);
    ASSERT_TRUE(c.getLastErrorMessage().isEmpty()) << c.getLastErrorMessage().toStdString();

    ImportReaderFiles files;
    TableT table;
    RecordsFileReader_CSV reader(&table);
    // The quotes keep the comma of "1,234" inside the field, where it is a thousand separator and
    // not a delimiter. The second record leaves B, C and D empty, so its insert binds nulls.
    reader.setSourceFileName(files.write("rows.csv", "\"1,234\",O'Hara,2020/01/05 10:30,\"1,234.5\"\n"
                                                     "2,,,\n"
                                                     "2,Bo,2021/02/03 04:05:06,7\n"));
    reader.setDateFormat(kDateYMD);
    reader.setThousandSeparator(',');
    reader.setEmptyStringAsNull(true);
    reader.setTargetSomeSQLConnection(&c);
    ASSERT_TRUE(reader.analysisFileContent());
    // Set after the analysis and before the stream opens, so that reading uses these types. C must
    // be a date and D a float for their texts to be converted.
    reader.fieldTypes() = {ftcInt, ftcString, ftcDatetime, ftcFloat};
    reader.ignoreMask() = {0, 0, 0, 0};
    reader.setFieldNames({{"A", true}, {"B", false}, {"C", false}, {"D", false}});
    reader.openStream();
    // Stops after two of the three records; the update below goes on from the same stream
    // position.
    for (int i = 0; i < 2; ++i) {
        table.reset();
        ASSERT_EQ(reader.readRecordForInsert(), 1);
        ASSERT_TRUE(runStatement(c, table.insert)) << c.getLastErrorMessage().toStdString();
    }
    table.reset();
    ASSERT_EQ(reader.readRecordForUpdate(), 1);
    ASSERT_TRUE(runStatement(c, table.update)) << c.getLastErrorMessage().toStdString();
    reader.closeStream();

    // Sorting by the number puts 2 before 1234. The row of key 2 shows the update's values in
    // place of its nulls, and "1,234.5" has lost its separator.
    EXPECT_EQ(rowsOf(c, "SELECT A, B, C, D FROM T ORDER BY A"),
              (std::vector<QStringList>{{"2", "Bo", "2021-02-03 04:05:06.000000", "7"},
                                        {"1234", "O'Hara", "2020-01-05 10:30:00.000000", "1234.5"}}));

    // Delete by the key: the first record's row goes.
    reader.openStream();
    // The reopened stream starts at the first record again, so the key bound is 1234 and the row
    // with A = 2 remains.
    table.reset();
    ASSERT_EQ(reader.readRecordForDelete(), 1);
    ASSERT_TRUE(runStatement(c, table.remove)) << c.getLastErrorMessage().toStdString();
    EXPECT_EQ(rowsOf(c, "SELECT A FROM T").size(), 1u);
}

// One date to bind. The name is also written to the CSV file, unquoted, as column B, so it must
// not contain a comma.
struct DateBindCase
{
    const char *name;
    const char *text;
    const char *stored; // the row's timestamp and date columns as TO_CHAR writes them
};

// Each date binds as the fields written, into a timestamp and a date column, whatever the local zone's
// offset at that time: also a time the clock skipped (02:00-03:00 on the last Sunday of March, and
// older changes), which a local QDateTime holds as written though it names no instant.
TEST_F(ImportStatementsOnStandin, DatesBindTheirLocalFields)
{
    // The gap and overlap cases mean something only in this zone. An unset TZ gives a null
    // pointer, which fails the assertion as well.
    ASSERT_STREQ(std::getenv("TZ"), "Europe/Berlin");
    // The 1893 cases surround a jump of 6 minutes 32 seconds: local mean time was 53:28 ahead of
    // UTC and zone time is 60:00 ahead, so midnight became 00:06:32 and 00:06:31 never showed on a
    // clock.
    const DateBindCase cases[] = {
        {"winter", "2021/01/15 12:00", "2021-01-15 12:00:00|2021-01-15 12:00:00"},
        {"a date alone is midnight", "2021/03/28", "2021-03-28 00:00:00|2021-03-28 00:00:00"},
        {"the second before the spring gap", "2021/03/28 01:59:59",
         "2021-03-28 01:59:59|2021-03-28 01:59:59"},
        {"the gap's first second", "2021/03/28 02:00:00", "2021-03-28 02:00:00|2021-03-28 02:00:00"},
        {"inside the gap", "2021/03/28 02:30", "2021-03-28 02:30:00|2021-03-28 02:30:00"},
        {"inside the gap as ISO", "2021-03-28T02:59:59", "2021-03-28 02:59:59|2021-03-28 02:59:59"},
        {"the gap's end", "2021/03/28 03:00", "2021-03-28 03:00:00|2021-03-28 03:00:00"},
        {"summer", "2021/07/01 12:00:30", "2021-07-01 12:00:30|2021-07-01 12:00:30"},
        {"the autumn overlap", "2021/10/31 02:30", "2021-10-31 02:30:00|2021-10-31 02:30:00"},
        {"the overlap's last second", "2021/10/31 02:59:59", "2021-10-31 02:59:59|2021-10-31 02:59:59"},
        {"after the overlap", "2021/10/31 03:00", "2021-10-31 03:00:00|2021-10-31 03:00:00"},
        {"winter again", "2021/12/01 08:15", "2021-12-01 08:15:00|2021-12-01 08:15:00"},
        {"the first summer time's gap", "1916/04/30 23:30", "1916-04-30 23:30:00|1916-04-30 23:30:00"},
        {"after it", "1916/05/01 00:00", "1916-05-01 00:00:00|1916-05-01 00:00:00"},
        {"local mean time's last second", "1893/03/31 23:59:59", "1893-03-31 23:59:59|1893-03-31 23:59:59"},
        {"skipped by the move to zone time", "1893/04/01 00:06:31",
         "1893-04-01 00:06:31|1893-04-01 00:06:31"},
        {"the first second of zone time", "1893/04/01 00:06:32", "1893-04-01 00:06:32|1893-04-01 00:06:32"},
        {"the first year", "0001/01/01", "0001-01-01 00:00:00|0001-01-01 00:00:00"},
        {"the last second", "9999/12/31 23:59:59", "9999-12-31 23:59:59|9999-12-31 23:59:59"},
        {"fractions are dropped", "2021/07/01 12:00:30.75", "2021-07-01 12:00:30|2021-07-01 12:00:30"},
    };
    SQLConnection c(3, "127.0.0.1", "scott", "tiger", server->port());
    c.setServiceName("ORCL");
    ASSERT_TRUE(c.connect()) << c.getLastErrorMessage().toStdString();
    ASSERT_TRUE(c.queryString("CREATE TABLE T (A NUMBER, B VARCHAR2(40), C TIMESTAMP, D DATE)") == nullptr);
    ASSERT_TRUE(c.getLastErrorMessage().isEmpty()) << c.getLastErrorMessage().toStdString();
    std::string csv;
    // The loop variable is a reference into the array, so the pointer difference is the case's
    // index. It becomes the key in A, by which the row is found again below.
    for (const DateBindCase &d : cases)
        csv += std::to_string(&d - cases) + "," + d.name + "," + d.text + "," + d.text + "\n";
    ImportReaderFiles files;
    TableT table;
    RecordsFileReader_CSV reader(&table);
    reader.setSourceFileName(files.write("dates.csv", csv));
    reader.setDateFormat(kDateYMD);
    reader.setTargetSomeSQLConnection(&c);
    ASSERT_TRUE(reader.analysisFileContent());
    reader.fieldTypes() = {ftcInt, ftcString, ftcDatetime, ftcDatetime};
    reader.ignoreMask() = {0, 0, 0, 0};
    reader.setFieldNames({{"A", true}, {"B", false}, {"C", false}, {"D", false}});
    reader.openStream();
    for (const DateBindCase &d : cases) {
        table.reset();
        // A failed read ends the test, because later records would no longer line up with their
        // cases. A failed statement is only reported, and the next case still runs.
        ASSERT_EQ(reader.readRecordForInsert(), 1) << d.name;
        EXPECT_TRUE(runStatement(c, table.insert)) << d.name << ": " << c.getLastErrorMessage().toStdString();
        const QString id = QString::number(&d - cases);
        // Both columns are joined into one text, so each expected row has a single cell.
        const std::vector<QStringList> stored = rowsOf(
            c, "SELECT TO_CHAR(C, 'YYYY-MM-DD HH24:MI:SS') || '|' || TO_CHAR(D, 'YYYY-MM-DD HH24:MI:SS') "
               "FROM T WHERE A = " +
                   id);
        EXPECT_EQ(stored, std::vector<QStringList>{{d.stored}}) << d.name;
    }
    reader.closeStream();

    // Bound as a DATE, and as a zoned time stamp, which takes the local offset of that time (an hour the
    // autumn change repeats has two: the C library's choice then follows its earlier conversions).
    ASSERT_TRUE(c.queryString("CREATE TABLE Z (A NUMBER, D DATE, Z TIMESTAMP WITH TIME ZONE)") == nullptr);
    const QVariantList summer = {QByteArray("1"), LocalDateTime{2021, 7, 1, 12, 0, 30}.toVariant(),
                                 LocalDateTime{2021, 7, 1, 12, 0, 30}.toVariant()};
    // The day after the autumn change, so 02:30 occurs once and its offset is unambiguous.
    const QVariantList winter = {QByteArray("2"), LocalDateTime{2021, 11, 1, 2, 30, 0}.toVariant(),
                                 LocalDateTime{2021, 11, 1, 2, 30, 0}.toVariant()};
    for (const QVariantList &values : {summer, winter}) {
        // These binds are made by hand, without the reader. The values, types and nchars lists
        // must each have one entry per placeholder, in the same order.
        BindSQL bind(QStringLiteral("INSERT INTO Z (A, D, Z) VALUES (:0, :1, :2)"), values, {3, 156, 188},
                     {false, false, false});
        c.queryBindSQL(&bind);
        EXPECT_TRUE(c.getLastErrorMessage().isEmpty()) << c.getLastErrorMessage().toStdString();
    }
    // July gives +02:00 and November +01:00, so the offset comes from the bound date and not from
    // the day the test runs.
    EXPECT_EQ(rowsOf(c, "SELECT TO_CHAR(D, 'YYYY-MM-DD HH24:MI:SS'), Z FROM Z ORDER BY A"),
              (std::vector<QStringList>{{"2021-07-01 12:00:30", "2021-07-01 12:00:30.000000 +02:00"},
                                        {"2021-11-01 02:30:00", "2021-11-01 02:30:00.000000 +01:00"}}));
    EXPECT_EQ(summer[1].toDateTime(), QDateTime(QDate(2021, 7, 1), QTime(12, 0, 30)));
}

} // namespace
