// The driver's calls as the client library takes them: character sets, LOB binds, password changes,
// time-stamp zones, cursor columns, text lengths, raw binds and server files. The stand-in library
// refuses what the real one refuses, so each call shape that the real library would reject fails here.

#include "OracleTestSupport.h"

#include "access/BindSQL.h"
#include "access/PartialText.h"
#include "access/RawValueConversion.h"
#include "access/SQLDatasetField.h"
#include "access/oracle/OracleAPISocket.h"

#include <QDateTime>
#include <QTimeZone>
#include <filesystem>
#include <fstream>

namespace {

// Four bytes in UTF-8 but two UTF-16 units in a QString, so byte, character and QString lengths
// all differ for it.
const std::string kSmile = "\xF0\x9F\x98\x80"; // U+1F600 in UTF-8

std::string docsFolder()
{
    return korvane::test::TestHomePath() + "/oracle-docs";
}

class OracleClientCalls : public OracleStandinTest
{
protected:
    // The folder must exist before the server is told of it as the directory DOCS. The two expired
    // accounts serve the password test, one of them with the SYSDBA role.
    std::vector<std::string> serverArgs() const override
    {
        std::filesystem::create_directories(docsFolder());
        return {"--user",      "scott:tiger",
                "--user",      "old:secret:expired",
                "--user",      "olddba:secret:expired,sysdba",
                "--directory", "DOCS=" + docsFolder()};
    }

    // The ASSERT leaves only this helper: a failed statement marks the test as failed, and the
    // test goes on with its next line.
    void exec(OracleAPISocket &socket, const std::string &sql)
    {
        ASSERT_EQ(run(socket, sql.c_str()), 0) << sql << ": " << socket.getLastErrorMessage().toStdString();
    }

    // Flags for national character sets may be left out or given for the first values only; the
    // rest are filled with false so that there is one for each value.
    void bind(OracleAPISocket &socket, const char *sql, const QList<QVariant> &values,
              const QList<int> &types, const QList<bool> &nchars = {})
    {
        QList<bool> national = nchars;
        while (national.size() < values.size())
            national << false;
        BindSQL statement(sql, values, types, national);
        ASSERT_EQ(socket.runQueryBindSQL(&statement), 0)
            << sql << ": " << socket.getLastErrorMessage().toStdString();
    }

    // A failed query, or any number of rows other than one, is reported here and answered with an
    // empty vector. A caller comparing the whole row then fails plainly, but one that indexes it
    // must check for empty first.
    std::vector<std::optional<std::string>> onlyRow(OracleAPISocket &socket, const std::string &sql)
    {
        if (run(socket, sql.c_str()) != 0) {
            ADD_FAILURE() << sql << ": " << socket.getLastErrorMessage().toStdString();
            return {};
        }
        Fetched rows = fetchAll(socket);
        if (rows.rows.size() != 1) {
            ADD_FAILURE() << sql << ": " << rows.rows.size() << " rows";
            return {};
        }
        return rows.rows[0];
    }

    // Answers "?" when the count cannot be read, so a failed query is not taken for "0", no LOBs
    // left.
    std::string temporaryLobsLeft(OracleAPISocket &socket)
    {
        auto row = onlyRow(socket, "SELECT CACHE_LOBS + NOCACHE_LOBS FROM V$TEMPORARY_LOBS");
        return row.empty() || !row[0] ? std::string("?") : *row[0];
    }
};

TEST_F(OracleClientCalls, CharactersAboveTheBasicPlaneRoundTripByteForByte)
{
    auto socket = connected(address());
    ASSERT_TRUE(socket);
    exec(*socket, "CREATE TABLE U (ID NUMBER, S VARCHAR2(20 CHAR), NS NVARCHAR2(20), C CLOB, NC NCLOB)");
    const QString text = "a" + QString::fromStdString(kSmile) + "b";
    const std::string bytes = "a" + kSmile + "b";
    // The national flag is set for the values going to NS and NC, so both character sets are tried
    // with the same text.
    bind(*socket, "INSERT INTO U VALUES (1, :1, :2, :3, :4)", {text, text, text, text}, {5, 5, 112, 112},
         {false, true, false, true});
    // The same character inside the statement's own text, which takes another way to the server
    // than a bound value does.
    exec(*socket, "INSERT INTO U (ID, S) VALUES (2, '" + bytes + "')");

    const std::vector<std::optional<std::string>> four = {bytes, bytes, bytes, bytes};
    EXPECT_EQ(onlyRow(*socket, "SELECT S, NS, C, NC FROM U WHERE ID = 1"), four);
    EXPECT_EQ(onlyRow(*socket, "SELECT S FROM U WHERE ID = 2"),
              std::vector<std::optional<std::string>>{bytes});
    // Bind and literal reached the server as the same character, not two halves of a pair or a replacement.
    EXPECT_EQ(onlyRow(*socket, "SELECT COUNT(*) FROM U WHERE S = '" + bytes + "'"),
              std::vector<std::optional<std::string>>{"2"});
}

TEST_F(OracleClientCalls, LobBindsRoundTripAndLeaveNoTemporaryLob)
{
    auto socket = connected(address());
    ASSERT_TRUE(socket);
    exec(*socket, "CREATE TABLE L (ID NUMBER, C CLOB, B BLOB)");
    // Nothing, a single byte, and a long value. The empty one must come back as an empty string in
    // both columns, not as NULL.
    const int sizes[] = {0, 1, 100000};
    int id = 0;
    for (int size : sizes) {
        SCOPED_TRACE(size);
        ++id;
        // The text ends with a four-byte character where there is room for one.
        std::string clob(static_cast<size_t>(size), 'c');
        // Four letters give way to one four-byte character, so the value keeps its size in bytes.
        if (size >= 4)
            clob.replace(clob.size() - 4, 4, kSmile);
        std::string blob(static_cast<size_t>(size), '\0');
        // Since 7 and 256 share no factor, the long value runs through all 256 byte values, zero
        // included. A BLOB cut at a zero byte or converted as text would not compare equal.
        for (size_t i = 0; i < blob.size(); ++i)
            blob[i] = static_cast<char>(i * 7);
        bind(*socket, "INSERT INTO L VALUES (:1, :2, :3)",
             {QString::number(id), QString::fromStdString(clob), QByteArray::fromStdString(blob)},
             {5, 112, 113});
        // Checked after each insert, so a temporary LOB left behind is reported under the size
        // that left it.
        EXPECT_EQ(temporaryLobsLeft(*socket), "0");
        const std::vector<std::optional<std::string>> expected = {clob, blob};
        EXPECT_EQ(onlyRow(*socket, "SELECT C, B FROM L WHERE ID = " + std::to_string(id)), expected);
    }
}

// Asked for by a grid, a text longer than one piece's characters comes as its beginning and its
// length; up to the bound, and when not asked for, it comes whole.
TEST_F(OracleClientCalls, LargeTextsComeAsTheirBeginningWhenAsked)
{
    auto socket = connected(address());
    ASSERT_TRUE(socket);
    exec(*socket, "CREATE TABLE G (ID NUMBER, C CLOB)");
    // HEX gives two digits a byte, so 8192 zero bytes become 16384 letters, exactly the bound. The
    // next row is one letter longer, and the third has 20000 characters of four bytes each.
    exec(*socket, "INSERT INTO G VALUES (1, REPLACE(HEX(ZEROBLOB(8192)), '0', 'a'))");
    exec(*socket, "INSERT INTO G VALUES (2, REPLACE(HEX(ZEROBLOB(8192)), '0', 'a') || 'b')");
    exec(*socket, "INSERT INTO G VALUES (3, REPLACE(HEX(ZEROBLOB(10000)), '0', '" + kSmile + "'))");
    const QString smiles = QString::fromStdString(kSmile).repeated(16384);
    // The row here is an index from 0 into the result ordered by ID, so row 1 is the text with ID
    // 2. In the third case the beginning is 16384 whole characters, not UTF-16 units, of which it
    // has twice as many.
    const struct
    {
        bool asked;
        int row;
        QVariant expected;
    } cases[] = {
        {true, 0, QString(16384, 'a')},
        {true, 1, QVariant::fromValue(PartialText(QString(16384, 'a'), 16385))},
        {true, 2, QVariant::fromValue(PartialText(smiles, 20000))},
        {false, 1, QString(16384, 'a') + 'b'},
        {false, 2, QString::fromStdString(kSmile).repeated(20000)},
    };
    for (const bool asked : {true, false}) {
        ASSERT_EQ(run(*socket, "SELECT C FROM G ORDER BY ID"), 0)
            << socket->getLastErrorMessage().toStdString();
        std::shared_ptr<DBResult> result = socket->getLastDbResult();
        ASSERT_TRUE(result);
        // Chosen before the first fetch, so that it holds for every row of the result.
        if (asked)
            result->setLargeTextAsBeginning();
        tabu_table table;
        tabu_table_alloc(&table, 1);
        // The fetch itself adds the rows to the table, so the body stays empty; zero or a negative
        // answer ends the loop.
        while (result->fetchRowsMaxCount(&table, 100) > 0) {
        }
        ASSERT_EQ(table.row_count, 3u);
        for (const auto &c : cases) {
            if (c.asked != asked)
                continue;
            SCOPED_TRACE(testing::Message() << (asked ? "asked, row " : "whole, row ") << c.row);
            const tabu_row *row = tabu_table_row(&table, static_cast<uint64_t>(c.row));
            const QVariant value = ObjectFromRawDataWithUDDT(row->values[0], row->lengths[0], 34,
                                                             result->encoding(), false, 3, false, false, 3);
            // The type tells a shortened text from a whole one, even where the characters shown
            // would be the same.
            EXPECT_EQ(value.userType(), c.expected.userType());
            EXPECT_TRUE(value == c.expected);
            // A beginning of 16384 four-byte characters takes 65536 bytes, which leaves 64 for
            // what travels with it. The whole text takes 20000 times 4, or 80000.
            EXPECT_LE(row->lengths[0], asked ? 65600u : 80000u);
        }
        tabu_table_free(table);
    }
}

TEST_F(OracleClientCalls, ExpiredPasswordIsChangedForEveryRole)
{
    const struct
    {
        const char *login;
        int role;
    } cases[] = {{"old", 0}, {"olddba", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.login);
        // Stands in for the user who is asked for a new password: it supplies one and answers true
        // to go on with the change.
        SetOracleSessionServices({[](const QString &, const QString &, QString *, QString *newPassword) {
                                      *newPassword = "renewed";
                                      return true;
                                  },
                                  {}});
        auto expired = address(c.login, "secret");
        expired->setAuthRole(c.role);
        auto socket = connected(expired);
        ASSERT_TRUE(socket && socket->isConnected());
        // The address must take over the new password, as the old one no longer logs in.
        EXPECT_EQ(socket->destinationAddress()->password(), "renewed");
        EXPECT_EQ(onlyRow(*socket, "SELECT 1 FROM DUAL"), std::vector<std::optional<std::string>>{"1"});
        // With the services gone nobody can supply a password, so the login below succeeds only if
        // the change really reached the server.
        SetOracleSessionServices({});
        // The new password now logs in by itself.
        auto again = address(c.login, "renewed");
        again->setAuthRole(c.role);
        EXPECT_TRUE(connected(again)->isConnected());
    }
}

// Operating-system authentication sends neither the login nor the password of the address: the
// stand-in knows no operating-system accounts, so the session is refused although both are right.
TEST_F(OracleClientCalls, OperatingSystemAuthenticationSendsNoCredentials)
{
    // The first round shows that the login and password are right. Only the operating-system flag
    // differs in the second, so the refusal there comes from their not being sent.
    for (const bool osAuth : {false, true}) {
        SCOPED_TRACE(osAuth ? "operating-system account" : "login and password");
        auto account = address("scott", "tiger");
        account->setUseOSAuth(osAuth);
        auto socket = OracleAPISocket::create();
        ASSERT_TRUE(socket);
        socket->setSQLEscapeMethods(std::make_shared<OracleEscapeMethods>());
        socket->setDestinationAddress(account.get());
        EXPECT_EQ(socket->connect(), !osAuth) << socket->getLastErrorMessage().toStdString();
        if (osAuth) {
            // ORA-01017: invalid user name or password.
            EXPECT_EQ(socket->errorNo(), 1017);
            EXPECT_FALSE(socket->isConnected());
        }
    }
}

TEST_F(OracleClientCalls, TimestampBindsWithAndWithoutZone)
{
    // A zone west of UTC with minutes: the sign and both parts of the offset must travel.
    const char *oldZone = getenv("TZ");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string savedZone = oldZone ? oldZone : "";
    setenv("TZ", "America/St_Johns", 1);
    tzset();
    auto socket = connected(address());
    ASSERT_TRUE(socket);
    exec(*socket, "CREATE TABLE T (ID NUMBER, TS TIMESTAMP(6), TZ TIMESTAMP WITH TIME ZONE)");
    const QDateTime local(QDate(2020, 1, 2), QTime(3, 4, 5));
    // Minutes east of UTC, negative here. In January the zone is three and a half hours behind, so
    // -210 minutes give "-03:30"; the sign is taken apart first because division and remainder
    // would both be negative.
    const int offset = local.offsetFromUtc() / 60;
    const std::string zone =
        QString::asprintf("%c%02d:%02d", offset < 0 ? '-' : '+', std::abs(offset) / 60, std::abs(offset) % 60)
            .toStdString();
    // The same moment goes to both columns: TS keeps only the local date and time, TZ also the
    // offset.
    bind(*socket, "INSERT INTO T VALUES (1, :1, :2)", {local, local}, {187, 188});
    bind(*socket, "INSERT INTO T VALUES (2, :1, :2)",
         {QString("2021-02-03 04:05:06.25"), QString("2021-02-03 04:05:06.25 +05:30")}, {187, 188});
    const std::vector<std::optional<std::string>> fromDates = {"2020-01-02 03:04:05.000000",
                                                               "2020-01-02 03:04:05.000000 " + zone};
    const std::vector<std::optional<std::string>> fromTexts = {"2021-02-03 04:05:06.250000",
                                                               "2021-02-03 04:05:06.250000 +05:30"};
    EXPECT_EQ(onlyRow(*socket, "SELECT TS, TZ FROM T WHERE ID = 1"), fromDates);
    EXPECT_EQ(onlyRow(*socket, "SELECT TS, TZ FROM T WHERE ID = 2"), fromTexts);
    // The environment belongs to the whole process, so the zone is put back for later tests, or
    // removed if there was none.
    if (oldZone)
        setenv("TZ", savedZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(OracleClientCalls, CursorColumnReturnsItsRows)
{
    auto socket = connected(address());
    ASSERT_TRUE(socket);
    exec(*socket, "CREATE TABLE K (ID NUMBER, NAME VARCHAR2(10))");
    exec(*socket, "INSERT INTO K VALUES (1, 'one')");
    exec(*socket, "INSERT INTO K VALUES (2, 'two')");
    // The cursor stands between two plain columns, so a mistake in its place or width would also
    // show in the NAME after it.
    ASSERT_EQ(run(*socket, "SELECT ID, CURSOR(SELECT NAME FROM K WHERE ID > 0), NAME FROM K ORDER BY ID"), 0)
        << socket->getLastErrorMessage().toStdString();
    QList<SQLDatasetField> fields = socket->getLastDbResult()->newFetchFields();
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields[1].getTypeIDOfAPI(), SQLT_RSET);
    // Batches of one: the cursor handles of the first fetch serve the next ones.
    Fetched rows = fetchAll(*socket, 1);
    // The cursor column itself reads as an empty text and not as NULL, while its neighbours keep
    // their values in both rows.
    const std::vector<std::vector<std::optional<std::string>>> expected = {{"1", "", "one"},
                                                                           {"2", "", "two"}};
    EXPECT_EQ(rows.rows, expected);
    EXPECT_EQ(socket->getLastErrorMessage(), "");
}

TEST_F(OracleClientCalls, TextValuesKeepTheirFullLength)
{
    auto socket = connected(address());
    ASSERT_TRUE(socket);
    const std::string logical = "*" + std::string(300, 'A'); // a logical rowid, far wider than a physical one
    exec(*socket, "CREATE TABLE R (U UROWID)");
    exec(*socket, "INSERT INTO R VALUES ('" + logical + "')");
    // The expected values are std::string with explicit lengths because a zero byte is part of the
    // data: the first is three bytes long, and the second is one zero byte, not an empty text.
    const struct
    {
        const char *sql;
        std::string expected;
    } cases[] = {
        {"SELECT 'a' || CHR(0) || 'b' FROM DUAL", std::string("a\0b", 3)},
        {"SELECT CHR(0) FROM DUAL", std::string(1, '\0')},
        {"SELECT U FROM R", logical},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(onlyRow(*socket, c.sql), std::vector<std::optional<std::string>>{c.expected});
    }
}

TEST_F(OracleClientCalls, TextColumnsHoldWhatTheirSizeAllows)
{
    auto socket = connected(address());
    ASSERT_TRUE(socket);
    // CHARS counts characters and BYTES counts bytes, so the same five-wide column takes five
    // smiles in one and not even two in the other.
    exec(*socket, "CREATE TABLE S (WIDE VARCHAR2(32767 CHAR), CHARS VARCHAR2(5 CHAR), BYTES VARCHAR2(5))");
    auto smiles = [](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QString::fromStdString(kSmile);
        return s;
    };
    const struct
    {
        const char *column;
        QString value;
        bool fits;
    } cases[] = {
        {"WIDE", smiles(8191), true},  // 32764 bytes
        {"WIDE", smiles(8192), false}, // 32768 bytes: a VARCHAR2 holds 32767 bytes at most
        {"CHARS", smiles(5), true},    // five characters of four bytes each
        {"CHARS", smiles(6), false},   {"BYTES", "abcde", true},
        {"BYTES", smiles(2), false}, // two characters, eight bytes
    };
    // Each value goes once in a statement given as text and once in one given as bytes, which is run
    // from its bytes and carries no text.
    for (const auto &c : cases) {
        // The size shown is in UTF-16 units, so five smiles are traced as 10.
        SCOPED_TRACE(std::string(c.column) + " " + std::to_string(c.value.size()));
        const std::string sql = std::string("INSERT INTO S (") + c.column + ") VALUES (:1)";
        BindSQL text(QString::fromStdString(sql), {c.value}, {5}, {false});
        // This form gets a pointer and a length, so sql is kept in a variable that outlives the
        // run.
        BindSQL bytes(sql.data(), static_cast<uint32_t>(sql.size()), {c.value}, {5}, {false});
        EXPECT_TRUE(bytes.usecquery && bytes.query.isNull());
        for (BindSQL *insert : {&text, &bytes}) {
            const int32_t rc = socket->runQueryBindSQL(insert);
            EXPECT_EQ(rc, c.fits ? OCI_SUCCESS : OCI_ERROR);
            // ORA-12899: the value is too large for the column.
            EXPECT_EQ(socket->errorNo(), c.fits ? 0 : 12899) << socket->getLastErrorMessage().toStdString();
        }
        if (c.fits) {
            // Both inserts must have stored the value unchanged, hence two matching rows.
            EXPECT_EQ(onlyRow(*socket, std::string("SELECT COUNT(*) FROM S WHERE ") + c.column + " = '" +
                                           c.value.toStdString() + "'"),
                      std::vector<std::optional<std::string>>{std::string("2")});
        }
    }
    // An update is held to the same sizes; one that leaves a column alone passes whatever it holds.
    exec(*socket, "INSERT INTO S (CHARS, BYTES) VALUES ('a', 'b')");
    // The order matters. The first two fail and must leave 'a' and 'b' in place for the WHERE
    // clauses that follow; the third then stores 'abcde', by which the fourth finds its row.
    const struct
    {
        const char *sql;
        int error;
    } updates[] = {
        {"UPDATE S SET BYTES = 'abcdef' WHERE CHARS = 'a'", 12899},
        {"UPDATE S SET CHARS = 'abcdef' WHERE BYTES = 'b'", 12899},
        {"UPDATE S SET BYTES = 'abcde' WHERE CHARS = 'a'", 0},
        {"UPDATE S SET CHARS = 'xyz' WHERE BYTES = 'abcde'", 0},
    };
    for (const auto &u : updates) {
        SCOPED_TRACE(u.sql);
        run(*socket, u.sql);
        EXPECT_EQ(socket->errorNo(), u.error) << socket->getLastErrorMessage().toStdString();
    }
}

TEST_F(OracleClientCalls, RawBindsKeepTheirLengthConventions)
{
    auto socket = connected(address());
    ASSERT_TRUE(socket);
    exec(*socket, "CREATE TABLE W (ID NUMBER, R RAW(64))");
    // The length is given because the value has a zero byte inside, where a plain C string would
    // end.
    const QByteArray value("\xAB\x00\xCD\x01", 4);
    // SQLT_BIN carries bare bytes, SQLT_VBI puts a two-byte length before them and SQLT_LVB a
    // four-byte one. A prefix left out or taken for data would change the value read back.
    const int types[] = {SQLT_BIN, SQLT_VBI, SQLT_LVB};
    for (int type : types) {
        SCOPED_TRACE(type);
        // The type number doubles as the ID, so each type finds its own row.
        bind(*socket, "INSERT INTO W VALUES (:1, :2)", {QString::number(type), value}, {5, type});
        EXPECT_EQ(onlyRow(*socket, "SELECT R FROM W WHERE ID = " + std::to_string(type)),
                  std::vector<std::optional<std::string>>{value.toStdString()});
    }
}

TEST_F(OracleClientCalls, ServerFilesAreOpenedOnce)
{
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the server reads it.
    std::ofstream(docsFolder() + "/hello.txt", std::ios::binary) << "hello, file";
    auto socket = connected(address());
    ASSERT_TRUE(socket);
    bool exists = false;
    QByteArray data;
    EXPECT_TRUE(socket->getFileData("hello.txt", "DOCS", &exists, &data));
    EXPECT_TRUE(exists);
    EXPECT_EQ(data, "hello, file");
    // Looked at apart from the data, since an error on the way could leave the bytes right and the
    // status wrong.
    EXPECT_EQ(socket->status(), OCI_SUCCESS) << socket->getLastErrorMessage().toStdString();

    // A missing file is an answer and not a failure: the call still returns true. Both variables
    // hold the results of the first file, so the call has to reset exists and empty data itself.
    EXPECT_TRUE(socket->getFileData("missing.txt", "DOCS", &exists, &data));
    EXPECT_FALSE(exists);
    EXPECT_TRUE(data.isEmpty());
}

} // namespace
