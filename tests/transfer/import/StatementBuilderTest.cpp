/*
 * Checks the SQL text and the binds that the CSV reader prepares for insert, update, select and
 * delete, using a connection object that is never connected. A Fixture writes the CSV text to a
 * file, sets up the reader and opens its stream; each read call then appends to the buffers in
 * FakeImportObject. The buffers keep growing until reset(), so a test reading on must reset them
 * between calls. The server type decides the form: quoted literals in the text, or for Oracle
 * numbered placeholders with parallel lists of values, types and nchars.
 */
#include "transfer/import/ImportStatementTarget.h"
#include "transfer/import/RecordsFileReader_CSV.h"

#include "access/SQLConnectionBase.h"
#include "access/SQLEscapeMethods.h"
#include "platform/NullValue.h"
#include "transfer/import/ImportReaderFiles.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The import object's statement buffers, each reset to its prefix before a record.
class FakeImportObject : public ImportStatementTarget
{
public:
    ImportStatement &insertstr() override { return insert; }
    ImportStatement &updatestr() override { return update; }
    ImportStatement &selectstr() override { return select; }
    ImportStatement &deletestr() override { return remove; }
    // Stays the length of the bare prefix even after records have been appended to the insert
    // text.
    qsizetype _insertlen() const override { return kInsertPrefix.size(); }
    QString identityColumn() const override { return identity; }

    void reset()
    {
        insert = {kInsertPrefix, {}, {}, {}};
        update = {"UPDATE t SET ", {}, {}, {}};
        select = {"SELECT COUNT(*) FROM t", {}, {}, {}};
        remove = {"DELETE FROM t", {}, {}, {}};
    }

    // Shared by reset() and _insertlen(), so the reported length cannot drift from the text
    // actually used.
    inline static const QByteArray kInsertPrefix = "INSERT INTO t (a,b,c) VALUES ";
    ImportStatement insert, update, select, remove;
    QString identity;
};

constexpr int kMySQL = 1, kPostgreSQL = 2, kOracle = 3, kSQLServer = 5;

// Builds the context that tells the reader which SQL to write. Oracle gets no escape methods: its
// values travel as binds in these tests, while the other servers need quoting, as in 'O''Hara'.
std::unique_ptr<SQLConnectionBase> context(int type)
{
    auto c = std::make_unique<SQLConnectionBase>();
    c->setServerType(type);
    c->setEncoding(4);
    if (type != kOracle)
        c->_setSqlEscapeMethods(std::make_shared<SQLEscapeMethods>());
    return c;
}

// A reader ready for its first record, with clean buffers. The member order matters: the reader is
// given pointers to the object and the connection, so it is declared after them and destroyed
// before them.
struct Fixture
{
    explicit Fixture(int serverType, const std::string &content, bool keyOnA = true)
        : connection(context(serverType)), reader(&object)
    {
        reader.setSourceFileName(files.write("rows.csv", content));
        reader.setFormatContext(connection.get());
        reader.setDateFormat(kDateYMD);
        reader.analysisFileContent();
        reader.fieldTypes() = {ftcInt, ftcString, ftcDatetime};
        reader.ignoreMask() = {0, 0, 0};
        // The names go into the statements as they stand, so they already carry the quotes of the
        // server's syntax. With keyOnA false no column is a key.
        reader.setFieldNames({{"\"A\"", keyOnA}, {"\"B\"", false}, {"\"C\"", false}});
        reader.openStream();
        object.reset();
    }
    ImportReaderFiles files;
    std::unique_ptr<SQLConnectionBase> connection;
    FakeImportObject object;
    RecordsFileReader_CSV reader;
};

// Each block starts with its own Fixture, so every mode sees the first record. Numbers are written
// as quoted literals too.
TEST(ImportStatements, LiteralTextsPerMode)
{
    const std::string rows = "1,O'Hara,2020/1/5 10:30\n2,,x\n";
    {
        Fixture f(kPostgreSQL, rows);
        EXPECT_EQ(f.reader.readRecordForInsert(), 1);
        // The quote in O'Hara is doubled, and the short date 2020/1/5 10:30 is padded and given
        // seconds.
        EXPECT_EQ(f.object.insert.text.toStdString(),
                  "INSERT INTO t (a,b,c) VALUES ('1','O''Hara','2020-01-05 10:30:00')");
        f.object.reset();
        f.reader.setEmptyStringAsNull(true);
        EXPECT_EQ(f.reader.readRecordForInsert(), 1);
        // Only the empty field B becomes NULL. The x in C is not empty but is no date either, and
        // it is written as ''.
        EXPECT_EQ(f.object.insert.text.toStdString(), "INSERT INTO t (a,b,c) VALUES ('2',NULL,'')");
        f.object.reset();
        // Zero means that the file has no further record.
        EXPECT_EQ(f.reader.readRecordForInsert(), 0);
    }
    {
        Fixture f(kPostgreSQL, rows);
        EXPECT_EQ(f.reader.readRecordForUpdate(), 1);
        EXPECT_EQ(f.object.update.text.toStdString(),
                  "UPDATE t SET \"A\"='1',\"B\"='O''Hara',\"C\"='2020-01-05 10:30:00' where \"A\"='1'");
    }
    {
        Fixture f(kPostgreSQL, rows);
        // One call reads one record and fills three buffers; the select gets only the key
        // condition.
        EXPECT_EQ(f.reader.readRecordForUpdateWithInsert(), 1);
        EXPECT_EQ(f.object.insert.text.toStdString(),
                  "INSERT INTO t (a,b,c) VALUES ('1','O''Hara','2020-01-05 10:30:00')");
        EXPECT_EQ(f.object.update.text.toStdString(),
                  "UPDATE t SET \"A\"='1',\"B\"='O''Hara',\"C\"='2020-01-05 10:30:00' where \"A\"='1'");
        EXPECT_EQ(f.object.select.text.toStdString(), "SELECT COUNT(*) FROM t where \"A\"='1'");
    }
    {
        Fixture f(kPostgreSQL, rows);
        EXPECT_EQ(f.reader.readRecordForDelete(), 1);
        EXPECT_EQ(f.object.remove.text.toStdString(), "DELETE FROM t where \"A\"='1'");
    }
}

// Without a key column there is no condition to write, so these modes return 0. Each mode has its
// own Fixture so that the record is still unread.
TEST(ImportStatements, NoKeyNoUpdateOrDelete)
{
    for (const int server : {kPostgreSQL, kOracle}) {
        Fixture update(server, "1,a,b\n", false);
        EXPECT_EQ(update.reader.readRecordForUpdate(), 0);
        Fixture both(server, "1,a,b\n", false);
        EXPECT_EQ(both.reader.readRecordForUpdateWithInsert(), 0);
        Fixture remove(server, "1,a,b\n", false);
        EXPECT_EQ(remove.reader.readRecordForDelete(), 0);
        // What remains is a DELETE without a condition, which would empty the table if it were
        // run. A caller must therefore take 0 as nothing to execute.
        EXPECT_EQ(remove.object.remove.text.toStdString(), "DELETE FROM t");
    }
}

// Two records are available, yet the extended insert takes one for Oracle, where MySQL and SQL
// Server take both in one call.
TEST(ImportStatements, OracleBindsOneRecordPerStatement)
{
    Fixture f(kOracle, "1,Ann,2020/1/5 10:30\n2,Bo,\n");
    EXPECT_EQ(f.reader.readRecordForExtendedInsert(), 1);
    EXPECT_EQ(f.object.insert.text.toStdString(), "INSERT INTO t (a,b,c) VALUES (:0,:1,:2)");
    EXPECT_EQ(f.object.insert.types, (QList<int>{3, 5, 187}));
    EXPECT_EQ(f.object.insert.nchars, (QList<bool>{false, false, false}));
    ASSERT_EQ(f.object.insert.values.size(), 3);
    EXPECT_EQ(f.object.insert.values[0].toByteArray(), QByteArray("1"));
    EXPECT_EQ(f.object.insert.values[1].toByteArray(), QByteArray("Ann"));
    EXPECT_EQ(f.object.insert.values[2].toDateTime(), QDateTime(QDate(2020, 1, 5), QTime(10, 30)));

    f.object.reset();
    f.reader.setEmptyStringAsNull(true);
    EXPECT_EQ(f.reader.readRecordForUpdate(), 1);
    EXPECT_EQ(f.object.update.text.toStdString(), "UPDATE t SET \"A\"=:0,\"B\"=:1,\"C\"=:2 where \"A\"=:3");
    ASSERT_EQ(f.object.update.values.size(), 4);
    // C is empty in the second record, so it binds the null value. The key is bound a second time
    // for the condition, which makes four values for three columns.
    EXPECT_EQ(f.object.update.values[2], KNullValue());
    EXPECT_EQ(f.object.update.values[3].toByteArray(), QByteArray("2"));
}

TEST(ImportStatements, OracleUpdateWithInsertSharesNumbers)
{
    Fixture f(kOracle, "7,Ann,\n");
    EXPECT_EQ(f.reader.readRecordForUpdateWithInsert(), 1);
    EXPECT_EQ(f.object.insert.text.toStdString(), "INSERT INTO t (a,b,c) VALUES (:0,:1,:2)");
    EXPECT_EQ(f.object.update.text.toStdString(), "UPDATE t SET \"A\"=:0,\"B\"=:1,\"C\"=:2 where \"A\"=:3");
    // The select reuses the update's condition, number included. It has a single value under :3,
    // so the number is not an index into its own list.
    EXPECT_EQ(f.object.select.text.toStdString(), "SELECT COUNT(*) FROM t where \"A\"=:3");
    EXPECT_EQ(f.object.insert.values.size(), 3);
    EXPECT_EQ(f.object.update.values.size(), 4);
    EXPECT_EQ(f.object.select.values.size(), 1);
}

// MySQL joins the records in one VALUES list, while SQL Server repeats the whole statement, prefix
// included, after ";\n". An empty date is null for the first and '' for the second.
TEST(ImportStatements, ExtendedInsertJoinsRecords)
{
    {
        Fixture f(kMySQL, "1,a,\n2,b,\n");
        EXPECT_EQ(f.reader.readRecordForExtendedInsert(), 2);
        EXPECT_EQ(f.object.insert.text.toStdString(),
                  "INSERT INTO t (a,b,c) VALUES ('1','a',null),('2','b',null)");
    }
    {
        Fixture f(kSQLServer, "1,a,\n2,b,\n");
        EXPECT_EQ(f.reader.readRecordForExtendedInsert(), 2);
        EXPECT_EQ(f.object.insert.text.toStdString(),
                  "INSERT INTO t (a,b,c) VALUES ('1','a','');\nINSERT INTO t (a,b,c) VALUES ('2','b','')");
    }
}

// The identity column is left out of SET but still serves as the key. It is given as A and matches
// the field [A], so the brackets do not count in the comparison.
TEST(ImportStatements, SqlServerIdentityIsNotSet)
{
    Fixture f(kSQLServer, "1,a,b\n");
    f.reader.setFieldNames({{"[A]", true}, {"[B]", false}, {"[C]", false}});
    f.object.identity = QStringLiteral("A");
    EXPECT_EQ(f.reader.readRecordForUpdate(), 1);
    EXPECT_EQ(f.object.update.text.startsWith("UPDATE t SET [B]="), true) << f.object.update.text.constData();
    EXPECT_TRUE(f.object.update.text.contains(" where [A]='1'"));
}

// A name of 194 bytes is accepted and one of 195 refused. The size passed to my_strncpy includes
// the terminator: with 4, "abcdef" is cut to "abc" and the result is false.
TEST(ImportStatements, FieldNamesAlwaysTerminated)
{
    FakeImportObject object;
    RecordsFileReader_CSV reader(&object);
    EXPECT_TRUE(reader.setFieldNames({{QByteArray(194, 'n'), false}}));
    EXPECT_FALSE(reader.setFieldNames({{QByteArray(195, 'n'), false}}));
    EXPECT_FALSE(reader.setFieldNames({{QByteArray(300, 'n'), true}}));
    // Filled with x so that a missing terminator would show in the comparisons.
    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_FALSE(my_strncpy(buffer, "abcdef", 4));
    EXPECT_STREQ(buffer, "abc");
    EXPECT_TRUE(my_strncpy(buffer, "ab", 4));
    EXPECT_STREQ(buffer, "ab");
}

} // namespace
