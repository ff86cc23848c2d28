// A run's level on the stand-in Oracle server: two sessions entered with the transaction flag, a change
// on the target side, and leaving the level with or without a failure in between. A change is kept
// only when the level ends without error, or with commits on error.
#include "OracleTestSupport.h"

#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "transfer/sync/DBSynchronizer.h"
#include "transfer/sync/DBSynchronizerDelegate.h"

namespace {

// Only sets the connection up and does not open it. The login is passed for both name and
// password, matching the accounts the server is started with, and its upper-case form becomes the
// schema where the unqualified T_SYNC is looked up.
std::shared_ptr<SQLConnection> Session(int port, const QString &login, bool autoCommit)
{
    auto connection = std::make_shared<SQLConnection>(3, "127.0.0.1", login, login, port);
    connection->setServiceName("ORCL");
    connection->setAutoCommit(autoCommit);
    connection->setDefaultSchema(login.toUpper());
    return connection;
}

QString Count(SQLConnection &connection)
{
    std::unique_ptr<SQLResult> result = connection.queryString("SELECT COUNT(*) FROM T_SYNC");
    // A failed query returns its message in angle brackets, which can never equal "0" or "1", so
    // the comparing check fails and shows the reason.
    if (!result)
        return "<" + connection.getLastErrorMessage() + ">";
    const QString value = result->fetchRowAsArray().toList().value(0).toString();
    result->fetchIsOver();
    return value;
}

class SyncStandin : public OracleStandinTest
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        return {"--user", "scott:scott", "--user", "hr:hr"};
    }
};

TEST_F(SyncStandin, AChangeIsRolledBackAfterAnErrorUnlessCommitsOnErrorIsSet)
{
    // This session stays outside the synchronizer and sees only committed rows of others, so its
    // count tells whether the target's change was kept.
    auto admin = Session(server->port(), "hr", true);
    ASSERT_TRUE(admin->connect()) << admin->getLastErrorMessage().toStdString();
    admin->queryString("CREATE TABLE T_SYNC (ID NUMBER)");
    ASSERT_EQ(admin->getLastErrorMessage(), "");
    struct Case
    {
        const char *name;
        bool fails, commitsOnError;
        const char *rowsAfterwards;
        std::string logs;
    };
    const Case cases[] = {
        {"no error", false, false, "1", ""},
        {"an error", true, false, "0",
         "[Err] [Dsy] Failed to apply a change\n[Err] [Dsy] Synchronization stopped due to error.\n"},
        {"an error with commits on error", true, true, "1",
         "[Err] [Dsy] Failed to apply a change\n[Err] [Dsy] Synchronization stopped due to error.\n"},
    };
    for (const Case &c : cases) {
        // Every case starts from an empty table. Auto-commit ends this delete at once, before the
        // target session inserts its row.
        admin->queryString("DELETE FROM T_SYNC");
        // Declared outside the inner block because the synchronizer is given its address and must
        // be gone before it.
        DBSynchronizerDelegate delegate;
        delegate.setCommitsOnError(c.commitsOnError);
        {
            DBSynchronizer main;
            const auto source = Session(server->port(), "scott", false);
            const auto target = Session(server->port(), "hr", false);
            main.setAsMainSynchronizer();
            main.setDelegate(&delegate);
            main.setDirection(1);
            // The scott session goes to index 0 and the hr session to index 1; the insert below
            // runs on the latter.
            main.setResourceHandleAtIndex(source, 0);
            main.setResourceHandleAtIndex(target, 1);
            main.setUrl1(QVariantList{ConnectionEntity(source)});
            main.setUrl2(QVariantList{ConnectionEntity(target)});
            delegate.dbSynchronizerWillEnterDatabaseTransaction(&main, true);
            ASSERT_EQ(delegate.logs(), "") << c.name;
            // Auto-commit is off for this session, so the row stays pending until the level ends
            // or the failure rolls it back.
            target->queryString("INSERT INTO T_SYNC (ID) VALUES (1)");
            ASSERT_EQ(target->getLastErrorMessage(), "") << c.name;
            EXPECT_EQ(Count(*admin), "0") << c.name << ": not visible before the level ends";
            if (c.fails)
                delegate.failWithErrorInLevel(&main, 5, "[Err] [Dsy] Failed to apply a change\n");
            // The failure itself rolls the target session back, unless commits on error are wanted.
            EXPECT_EQ(Count(*target), c.fails && !c.commitsOnError ? "0" : "1") << c.name;
            delegate.dbSynchronizerWillLeaveDatabaseTransaction(&main, true);
            // The whole log is compared after leaving, so a run without error must leave the level
            // silently.
            EXPECT_EQ(delegate.logs().toStdString(), c.logs) << c.name;
        } // the synchronizer disconnects its sessions
        // Counted once the sessions are gone: 1 without an error, 0 after a rolled back one, 1
        // when the error still commits.
        EXPECT_EQ(Count(*admin), c.rowsAfterwards) << c.name;
    }
}

} // namespace
