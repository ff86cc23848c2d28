// The rows of one bind statement in one execute, against the same rows one execute each: every row's
// error (its place, number and message), the rows the table holds and those committed are the same.
#include "OracleTestSupport.h"

#include "access/BindArraySQL.h"
#include "access/BindSQL.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "platform/NullValue.h"
#include "standins/RoundTripCount.h"

#include <QDateTime>

namespace {

// A failed connect marks the test as failed but still returns the object, so callers never have to
// test for null and the error text is already in the report.
std::unique_ptr<SQLConnection> connectedAs(int port, const QString &login = "scott",
                                           const QString &password = "tiger")
{
    auto c = std::make_unique<SQLConnection>(3, "127.0.0.1", login, password, port);
    c->setServiceName("ORCL");
    if (!c->connect())
        ADD_FAILURE() << c->getLastErrorMessage().toStdString();
    return c;
}

// Each row becomes one string with its values joined by '|', so whole tables compare as string
// lists: ID 5, 'five' and a NULL date give "5|five|<null>". A query that gives no result becomes a
// single "<error> ..." entry, which cannot be mistaken for an empty table.
QStringList rowsOf(SQLConnection &c, const QString &sql)
{
    QStringList out;
    std::unique_ptr<SQLResult> r = c.queryString(sql);
    if (!r)
        return {"<error> " + c.getLastErrorMessage()};
    // An invalid QVariant marks the end of the rows.
    for (QVariant row = r->fetchRowAsArray(); row.isValid(); row = r->fetchRowAsArray()) {
        QStringList values;
        for (const QVariant &v : row.toList())
            values << (IsNullValue(v) ? QStringLiteral("<null>") : v.toString());
        out << values.join(QLatin1Char('|'));
    }
    r->fetchIsOver();
    return out;
}

// The three placeholders, the two lists below and the values from row() go by position, so a
// column added to one has to be added to all.
const QString kInsert = QStringLiteral("INSERT INTO T (ID, NAME, BORN) VALUES (:1, :2, :3)");
// BORN is bound as a date although row() supplies text, so the text has to be read as a date
// before the row can go in. The "not a date" row relies on this.
const QList<int> kTypes{SQLT_STR, SQLT_STR, SQLT_ODT};
const QList<bool> kNchars{false, false, false};

QVariantList row(int id, const QVariant &name, const QVariant &born = QStringLiteral("2024-05-06 07:08:09"))
{
    return {QString::number(id), name, born};
}

// T (ID NUMBER PRIMARY KEY, NAME VARCHAR2(5) NOT NULL, BORN DATE) holding row 1 alone, committed.
void freshTable(SQLConnection &c)
{
    // Autocommit goes on first so that the cleared table and row 1 are visible to other sessions
    // as well. Callers that want a transaction must switch it off after this call, not before.
    c.setAutoCommit(true);
    // The table is created by the first call against a server; later calls find it and only
    // replace its rows.
    if (rowsOf(c, "SELECT COUNT(*) FROM USER_TABLES WHERE TABLE_NAME = 'T'") == QStringList{"0"})
        c.queryString("CREATE TABLE T (ID NUMBER PRIMARY KEY, NAME VARCHAR2(5) NOT NULL, BORN DATE)");
    c.queryString("DELETE FROM T");
    c.queryString("INSERT INTO T (ID, NAME, BORN) VALUES (1, 'one', NULL)");
    ASSERT_TRUE(c.getLastErrorMessage().isEmpty()) << c.getLastErrorMessage().toStdString();
}

// Everything the two ways of sending are compared by. Rows are counted from 0 in errors, while
// rowsRun is a count that includes a failing row: stopping at a duplicate key in the second row
// gives rowsRun 2, one error with row 1, and affected 1.
struct Outcome
{
    qsizetype rowsRun = 0;
    std::vector<BindRowError> errors;
    uint64_t affected = 0;
    QStringList held;      // what the session sees
    QStringList committed; // what another session sees
};

// The same rows one execute each, as the writers sent them before arrays.
Outcome oneByOne(SQLConnection &c, const std::vector<QVariantList> &rows, bool goesOn)
{
    Outcome o;
    for (qsizetype i = 0; i < qsizetype(rows.size()); ++i) {
        BindSQL bind(kInsert, rows[size_t(i)], kTypes, kNchars);
        // The message is what tells a failed row from a good one below, so one left by the row
        // before must be gone first.
        c._clearErrorBuffer();
        c.queryBindSQL(&bind);
        // Set before the error is looked at, so the row that stops the loop is counted too.
        o.rowsRun = i + 1;
        const QString error = c.getLastErrorMessage();
        if (error.isEmpty()) {
            o.affected += c.getLastAffectedRows();
            continue;
        }
        o.errors.push_back({i, c.getLastErrorNumber(), error});
        if (!goesOn)
            break;
    }
    return o;
}

} // namespace

class BindArrays : public OracleStandinTest
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        // The second account is for the session that reads the round-trip counter, apart from the
        // one whose work is counted.
        return {"--user", "scott:tiger", "--user", korvane::test::kRoundTripCounterUser};
    }
};

// Each case runs twice from the same starting table, first one execute a row and then as an array,
// and the two outcomes must agree field by field.
TEST_F(BindArrays, EveryRowComesOutAsItsOwnExecuteWouldHaveIt)
{
    // Three rows fail for different reasons: ID 1 is already in the table, "toolong" has 7
    // characters for a VARCHAR2(5), and NAME may not be NULL. The first and last rows go in, since
    // BORN may be NULL, so going on gives errors at 1, 2 and 3 and two affected rows.
    const std::vector<QVariantList> mixed{
        row(2, "two"), row(1, "dup"), row(3, "toolong"), row(4, KNullValue()), row(5, "five", KNullValue()),
    };
    // Two good rows come before the failure. Under autocommit, single executes have committed both
    // by then, so the array must not lose them with the failing row.
    const std::vector<QVariantList> failingLast{row(6, "six"), row(7, "seven"), row(1, "dup")};
    const std::vector<QVariantList> failingFirst{row(1, "dup"), row(6, "six"), row(7, "seven")};
    const std::vector<QVariantList> clean{row(6, "six"), row(7, "seven"), row(8, "eight")};
    const std::vector<QVariantList> unreadDate{row(6, "six"), row(7, "seven", QStringLiteral("not a date")),
                                               row(8, "eight")};
    struct Case
    {
        const char *name;
        const std::vector<QVariantList> &rows;
        bool goesOn;
        bool autoCommit;
        size_t errors; // what one execute a row gives, to know the case shows what it is meant to
    };
    const Case cases[] = {
        {"a key, a length and a NULL, going on", mixed, true, true, 3},
        {"the same stopping at the first", mixed, false, true, 1},
        {"the same in a transaction, going on", mixed, true, false, 3},
        {"the same in a transaction, stopping", mixed, false, false, 1},
        {"the last row fails under autocommit", failingLast, false, true, 1},
        {"the first row fails under autocommit", failingFirst, false, true, 1},
        {"no row fails", clean, false, true, 0},
        {"a date that does not read, going on", unreadDate, true, true, 1},
        {"a date that does not read, stopping", unreadDate, false, false, 1},
    };
    // The second session sees only committed rows, which is how rows merely held in a transaction
    // are told from those committed.
    auto c = connectedAs(server->port());
    auto other = connectedAs(server->port());
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        Outcome single, array;
        for (Outcome *o : {&single, &array}) {
            // Has to come before setAutoCommit, because freshTable turns autocommit on itself.
            freshTable(*c);
            c->setAutoCommit(k.autoCommit);
            if (o == &single) {
                *o = oneByOne(*c, k.rows, k.goesOn);
            } else {
                BindArraySQL a(kInsert, kTypes, kNchars);
                a.rows = k.rows;
                a.goesOnAfterErrors = k.goesOn;
                c->queryBindArraySQL(&a);
                o->rowsRun = a.rowsRun;
                o->errors = a.errors;
                o->affected = a.affectedRows;
            }
            // Both readings come before the ROLLBACK: the working session still sees its
            // uncommitted rows here, and the other session shows whether any were committed.
            o->held =
                rowsOf(*c, "SELECT ID, NAME, TO_CHAR(BORN, 'YYYY-MM-DD HH24:MI:SS') FROM T ORDER BY ID");
            o->committed = rowsOf(*other, "SELECT ID FROM T ORDER BY ID");
            // Ends the transaction left open by the cases without autocommit, so the next round
            // starts from committed rows alone.
            c->queryString("ROLLBACK");
        }
        // Ties the single executes to a known count. Without it, a case in which neither way met
        // an error would pass as agreement.
        EXPECT_EQ(single.errors.size(), k.errors);
        EXPECT_EQ(array.rowsRun, single.rowsRun);
        EXPECT_EQ(array.errors.size(), single.errors.size());
        // The size check above does not stop the test, so the shorter list bounds the loop.
        for (size_t i = 0; i < std::min(array.errors.size(), single.errors.size()); ++i) {
            EXPECT_EQ(array.errors[i].row, single.errors[i].row);
            EXPECT_EQ(array.errors[i].number, single.errors[i].number);
            EXPECT_EQ(array.errors[i].message.toStdString(), single.errors[i].message.toStdString());
        }
        EXPECT_EQ(array.affected, single.affected);
        EXPECT_EQ(array.held, single.held);
        EXPECT_EQ(array.committed, single.committed);
    }
}

// A missing table fails every row alone; so it does in an array, each row told.
TEST_F(BindArrays, AStatementThatCannotRunFailsEveryRowAsAlone)
{
    auto c = connectedAs(server->port());
    BindArraySQL a(QStringLiteral("INSERT INTO NOWHERE (ID) VALUES (:1)"), {SQLT_STR}, {false});
    a.rows = {{QStringLiteral("1")}, {QStringLiteral("2")}};
    a.goesOnAfterErrors = true;
    c->queryBindArraySQL(&a);
    ASSERT_EQ(a.errors.size(), 2u);
    EXPECT_EQ(a.errors[1].row, 1);
    // ORA-00942: the table or view does not exist.
    EXPECT_EQ(a.errors[1].number, 942);
    // The same object is run again with its rows in place. Exactly one error is expected, so those
    // of the first run must not stay in the list.
    a.goesOnAfterErrors = false;
    c->queryBindArraySQL(&a);
    ASSERT_EQ(a.errors.size(), 1u);
    EXPECT_EQ(a.rowsRun, 1);
}

// A thousand rows in one execute are one round trip, counted by the server (pings suspended, as the
// writers run).
TEST_F(BindArrays, AThousandRowsAreOneRoundTrip)
{
    auto c = connectedAs(server->port());
    c->setSuspendPing(true);
    auto counter = connectedAs(server->port(), korvane::test::kRoundTripCounterLogin,
                               korvane::test::kRoundTripCounterLogin);
    freshTable(*c);
    BindArraySQL a(kInsert, kTypes, kNchars);
    // IDs 100 to 1099 keep clear of row 1, and the modulo keeps names within five characters: ID
    // 1099 gives "n99".
    for (int id = 100; id < 1100; ++id)
        a.rows.push_back(row(id, QStringLiteral("n%1").arg(id % 1000)));
    const QString trips = QString::fromLatin1(korvane::test::kRoundTripsQuery);
    // Reading the counter may itself cost round trips. Two readings with nothing between them show
    // how much, and RoundTripsOfWork gets both along with the one taken after the work.
    const long before = rowsOf(*counter, trips).value(0).toLong();
    const long idle = rowsOf(*counter, trips).value(0).toLong();
    c->queryBindArraySQL(&a);
    const long after = rowsOf(*counter, trips).value(0).toLong();
    EXPECT_TRUE(a.errors.empty());
    EXPECT_EQ(a.affectedRows, 1000u);
    // A failed counter query gives an "<error>" text, which toLong turns into 0, so this also
    // shows that the counter could be read.
    EXPECT_GT(idle, 0);
    EXPECT_EQ(korvane::test::RoundTripsOfWork(before, idle, after), 1);
    // The thousand new rows and row 1, seen from another session and so committed. That session
    // has another login, hence the schema name.
    EXPECT_EQ(rowsOf(*counter, "SELECT COUNT(*) FROM SCOTT.T"), QStringList{"1001"});
}
