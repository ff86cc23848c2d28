// A scheduled script run without a window: the job's arguments, and the run on a saved connection of
// the stand-in server, its outcome appended to the job log.

#include "query/ScriptJob.h"

#include "connection/PasswordManage.h"
#include "model/OracleStandinFixture.h"
#include "model/SavedPasswordStore.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// The list starts with the --run-script switch itself, without a program name. Options may come in
// either order, and an option standing where the file belongs is not taken as the file name.
TEST(ScriptJobArguments, NameTheFileAndTheConnection)
{
    const struct
    {
        QStringList arguments;
        // A null refused marks a row that must be accepted. In the other rows only refused is
        // compared, as a part of the error text.
        const char *file, *connection, *schema, *refused;
    } rows[] = {
        {{"--run-script", "/s/a.sql", "--connection", "PROD"}, "/s/a.sql", "PROD", "", nullptr},
        {{"--run-script", "/s/a.sql", "--schema", "HR", "--connection", "PROD"},
         "/s/a.sql",
         "PROD",
         "HR",
         nullptr},
        {{"--run-script", "/s/a.sql"}, "", "", "", "names no connection"},
        {{"--run-script", "--connection", "PROD"}, "", "", "", "names no script file"},
        {{"--run-script"}, "", "", "", "names no script file"},
        {{"--run-script", "/s/a.sql", "--connection"}, "", "", "", "--connection needs a value"},
        {{"--run-script", "/s/a.sql", "--connection", ""}, "", "", "", "--connection needs a value"},
        {{"--run-script", "/s/a.sql", "--connection", "PROD", "--as", "x"},
         "",
         "",
         "",
         "unknown option --as"},
    };
    for (const auto &row : rows) {
        QString error;
        const std::optional<ScriptJobRequest> request = ScriptJobRequestOf(row.arguments, &error);
        if (row.refused) {
            EXPECT_FALSE(request) << row.arguments.join(' ').toStdString();
            EXPECT_TRUE(error.contains(row.refused)) << error.toStdString();
            continue;
        }
        // Has to be an ASSERT, because the lines below dereference the optional.
        ASSERT_TRUE(request) << error.toStdString();
        EXPECT_EQ(request->file, row.file);
        EXPECT_EQ(request->connection, row.connection);
        EXPECT_EQ(request->schema, row.schema);
    }
}

class ScriptJobOnStandin : public OracleServerOnStandin
{
protected:
    // The program's own saved-password store, as the job installs it.
    void SetUp() override
    {
        OracleServerOnStandin::SetUp();
        // Installing null hands back the store in place, which TearDown restores so that later
        // tests do not inherit the one installed here.
        m_previousStore = InstallSavedPasswordStore(nullptr);
        InstallPasswordManage();
    }
    void TearDown() override { InstallSavedPasswordStore(m_previousStore); }
    // A saved connection of that name on the running stand-in, read back from the settings as a job
    // started afresh reads it.
    void saveConnection(const std::shared_ptr<TAdmServer_oracle> &server, const QString &name, bool password)
    {
        // The name is what a job request later uses to find this connection.
        server->setName(name);
        server->savepassword = password;
        TAdmServer::servers().append(server);
        TAdmServer::saveOneServerToPlist(server.get());
        // Emptying the list in memory after saving forces the job to load the connection from the
        // settings.
        TAdmServer::servers().clear();
    }
    // Each call writes to the same path and truncates it, so a second script replaces the first.
    // The file is closed on return, which flushes the text before a job reads it.
    QString writeScript(const QByteArray &text)
    {
        const QString path = dir.filePath("nightly.sql");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    // A log that was never written reads as an empty string, so a check for some text in it fails
    // without a separate check for the file.
    QString readLog() const
    {
        QFile file(logPath);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    std::shared_ptr<SavedPasswordStore> m_previousStore;
    QTemporaryDir dir;
    // Initialized from dir, so it must stay declared after it.
    QString logPath = dir.filePath("CmdLineJob.log");
};

TEST_F(ScriptJobOnStandin, RunsTheScriptOnTheSavedConnectionAndLogsTheOutcome)
{
    const std::shared_ptr<TAdmServer_oracle> server = open(kBanner112);
    ASSERT_TRUE(server);
    saveConnection(server, "nightly-db", true);
    const QString script = writeScript("CREATE TABLE job_done (a NUMBER);\n"
                                       "INSERT INTO no_such_table VALUES (1);\n"
                                       "INSERT INTO job_done VALUES (1);\n");
    // The middle statement fails, yet the log counts 3 queries and job_done exists afterwards: an
    // error does not stop the script, it only turns the result into 1.
    EXPECT_EQ(RunScriptJob({script, "nightly-db", ""}, logPath), 1) << "one statement failed";
    const QString log = readLog();
    EXPECT_TRUE(log.contains("Server: nightly-db")) << log.toStdString();
    EXPECT_TRUE(log.contains("went through 3 queries")) << log.toStdString();
    EXPECT_TRUE(log.contains("ORA-00942")) << log.toStdString();
    EXPECT_FALSE(log.contains("tiger")) << "no password in the log";
    // The table the job made is on the server.
    const std::shared_ptr<TAdmServer_oracle> check = newServerObject();
    ASSERT_TRUE(check->Activate());
    // An empty result means the statement raised no error. This proves that the table exists, not
    // how many rows it has.
    EXPECT_EQ(runStatement(*check, "SELECT COUNT(*) FROM job_done"), "");

    // Every statement ran: 0, and the log grows.
    EXPECT_EQ(RunScriptJob({writeScript("INSERT INTO job_done VALUES (2);\n"), "nightly-db", ""}, logPath),
              0);
    // One heading per run: the second job appended to the log and kept the first entry.
    EXPECT_EQ(readLog().count("[Execute Batch log]"), 2);
}

// A job has nobody to ask: each refusal is one line in the log and nothing runs.
TEST_F(ScriptJobOnStandin, AJobThatCannotRunSaysWhyInTheLog)
{
    const std::shared_ptr<TAdmServer_oracle> server = open(kBanner112);
    ASSERT_TRUE(server);
    saveConnection(server, "asks-password", false);
    // This connection does save its password, so the row that uses it can be refused only for its
    // missing file.
    saveConnection(newServerObject(), "saved", true);
    const QString script = writeScript("CREATE TABLE never_made (a NUMBER);\n");
    const struct
    {
        ScriptJobRequest request;
        const char *logged;
    } rows[] = {
        {{script, "no-such-connection", ""}, "no saved connection of that name"},
        {{script, "asks-password", ""}, "does not save its password"},
        {{dir.filePath("missing.sql"), "saved", ""}, "the file cannot be read"},
    };
    for (const auto &row : rows) {
        // Starting without a log ties each match to its own row; text left by an earlier row could
        // otherwise satisfy the check.
        QFile::remove(logPath);
        EXPECT_EQ(RunScriptJob(row.request, logPath), 1) << row.logged;
        EXPECT_TRUE(readLog().contains(row.logged)) << readLog().toStdString();
    }
    const std::shared_ptr<TAdmServer_oracle> check = newServerObject();
    ASSERT_TRUE(check->Activate());
    // ORA-00942 says that the table does not exist, so none of the refused jobs ran the script.
    EXPECT_TRUE(runStatement(*check, "SELECT COUNT(*) FROM never_made").contains("ORA-00942"));
}

// The server gone when the job starts: the log names the failure to connect.
TEST_F(ScriptJobOnStandin, AServerThatIsDownIsLoggedAndNothingRuns)
{
    const std::shared_ptr<TAdmServer_oracle> server = open(kBanner112);
    ASSERT_TRUE(server);
    saveConnection(server, "nightly-db", true);
    const QString script = writeScript("CREATE TABLE never_made (a NUMBER);\n");
    // The server has to be up while the connection is opened and saved, and gone before the job
    // starts, so that connecting is the step that fails.
    process()->kill();
    EXPECT_EQ(RunScriptJob({script, "nightly-db", ""}, logPath), 1);
    const QString log = readLog();
    EXPECT_TRUE(log.contains("script " + script + " on nightly-db not run: ")) << log.toStdString();
    // The batch heading is absent because the run never got as far as the script; only the line
    // with the reason is logged.
    EXPECT_FALSE(log.contains("[Execute Batch log]"));
}

} // namespace
