// Saved queries of a cloud connection at the started service, through the library and the host's file
// table, for two clients of one project: a query saved on one arrives on the other, renames and
// removals follow, both sides changed is asked about, changes made offline go up at the next sync, and
// what the service refuses.

#include "SyncServiceSuite.h"
#include "access/SQLConnectionBase.h"
#include "cloud/QCXCenter.h"
#include "cloud/QCXCenterHostTables.h"
#include "cloud/QCXFileCallbacks.h"
#include "cloud/sync/korvanesync.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "support/TestHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

constexpr const char *kQueryFilesPassword = "copper 7 lantern slowly";

// The choice AnswerFileQuestion gives to the library's question; -1 leaves it unanswered.
int g_fileAnswerIndex = -1;
// Object types in the order they were asked about. An empty list shows that a sync went through
// without a question.
std::vector<int32_t> g_askedTypes;
void AnswerFileQuestion(struct_qcx_data *, struct_qcx_obj *obj, struct_qcx_ask *ask)
{
    // A question without an object is recorded as -1, so it still makes a test that expects no
    // question fail.
    g_askedTypes.push_back(obj ? obj->type : -1);
    qcx_ask_user_action_set(ask, g_fileAnswerIndex);
}

// Writes a query the way an editor outside the library would, so the next sync has to find the
// change on disk by itself.
bool PutText(const QString &path, const QByteArray &bytes)
{
    // A new client has no folder yet, because Client removes it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Truncate keeps the tail of a longer old text from staying behind. The file is closed on
    // return, so its bytes are there for the sync that follows.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// What the process has written so far through write calls (its files and its log), from /proc; -1
// when it cannot be read.
long long ServiceBytesWritten(int pid)
{
    // The file has lines such as "rchar: 3405" and "wchar: 912", read as pairs until the key fits.
    // Where there is no such file the loop does not start.
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "wchar:")
            return value;
    return -1;
}

QByteArray TextAt(const QString &path)
{
    QFile file(path);
    // The marker makes a missing file differ from an empty one when a text is compared.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// One client: its library record signed in, its copy of the cloud connection with its own query
// folder, and that connection's schema SCOTT.
struct QueryClient
{
    // A plain pointer, copied along with the struct and not freed by it. TearDown frees those of a
    // and b; a test frees any other client it makes.
    struct_qcx_data *data = nullptr;
    TAdmServerPtr server;
    std::shared_ptr<TAdmSchema> schema;
    QString folder() const { return server->savepath() + "/SCOTT"; }
    // The host's lists hold this client's connection while it works.
    void makeCurrent() const { TAdmServer::servers() = TAdmServerList{server}; }
    // One full sync as the host does it: the folder is read, files new to the library are
    // prepared, the container is synced and the folder is read again. changed receives the
    // library's flag, which is 1 when something on this client's side changed and 0 when the sync
    // just sent.
    int sync(int32_t *changed = nullptr) const
    {
        // Both clients live in one process and share the host's list, so each has to put its own
        // connection there before the library calls back.
        makeCurrent();
        // Tests write files behind the schema's back; without this reading, a new file would not
        // be among the queries that get prepared.
        schema->GetQueriesLocalAndReloadCategories(false);
        // Named variables, because the calls below take pointers into these bytes.
        const QByteArray project = server->qcxProjectUUIDTmp().toUtf8(), uuid = server->qcxUUIDTmp().toUtf8();
        EXPECT_EQ(
            qcx_prepare_new_files_meta(data, 0, project.constData(), server.get(), 0, nullptr, schema.get()),
            QCX_OK);
        // Starts at a value the tests do not expect, so a flag that was not written is noticed.
        int32_t flag = -1;
        const int result = qcx_sync_file(data, 0, project.constData(), uuid.constData(), 3, "ORCL", "default",
                                         "SCOTT", &flag);
        if (changed)
            *changed = flag;
        // The sync may have added, renamed or removed files, so the schema's list is brought up to
        // date.
        schema->GetQueriesLocalAndReloadCategories(false);
        return result;
    }
    // The names the library holds to be in step, compared with the disk as it is now: a file
    // edited since its last sync is missing here until it is sent.
    std::vector<std::string> synced() const
    {
        makeCurrent();
        const QByteArray project = server->qcxProjectUUIDTmp().toUtf8(), uuid = server->qcxUUIDTmp().toUtf8();
        std::vector<std::string> names;
        struct_qcx_string_list *list = qcx_get_synced_files(data, 0, project.constData(), uuid.constData(), 3,
                                                            "ORCL", "default", "SCOTT");
        // A null list counts as empty. The names are copied out before the list is freed.
        for (int32_t i = 0; list && i < qcx_string_list_count(list); ++i)
            names.push_back(qcx_string_list_get(list, i));
        qcx_get_synced_files_free(data, list);
        return names;
    }
    TAdmObject *query(const QString &name) const
    {
        // Reads the folder first, so a file just written is found. The result is a bare pointer to
        // an object the schema holds; use it at once and do not keep it past the next reading of
        // the folder.
        schema->GetQueriesLocalAndReloadCategories(false);
        const auto found = schema->FindQuery(name);
        return found ? static_cast<TAdmObject *>(found.get()) : nullptr;
    }
};

// Fixture with one project of ada's that bob is a member of, and one connection in it. Client a is
// ada and b is bob, with a folder and a library record of their own. Neither record is started
// with qcx_init_data, so nothing is synced behind the test's back and a change arrives when the
// test calls sync.
class CloudQueryFiles : public SyncServiceSuite
{
protected:
    static void SetUpTestSuite()
    {
        QCXCenter::defaultCenter(); // registers the host's tables
        StartService("cloud-query-files");
    }
    void SetUp() override
    {
        SyncServiceSuite::SetUp();
        ASSERT_TRUE(MakeAccount({{"name", "ada@example.com"},
                                 {"password", kQueryFilesPassword},
                                 {"first_name", "Ada"},
                                 {"last_name", "Lovelace"}}));
        ASSERT_TRUE(MakeAccount({{"name", "bob@example.com"}, {"password", kQueryFilesPassword}}));
        ASSERT_TRUE(MakeAccount({{"name", "eve@example.com"}, {"password", kQueryFilesPassword}}));
        // Only the question callback is set, so a both-sides-changed question gets the test's
        // answer instead of a dialog.
        qcx_callback_client_user_action actions{};
        actions.ask_user_action_for_obj = AnswerFileQuestion;
        qcx_global_init_callback_client_user_action(&actions);
        kept = TAdmServer::servers();
        // Holds the service's whole answer for a moment; the parse below replaces it with the id.
        project = service
                      ->post("/_test/project", json{{"owner", "ada@example.com"},
                                                    {"proj_name", "P"},
                                                    {"members", {{"bob@example.com", "member"}}}}
                                                   .dump())
                      .second;
        project = json::parse(project).value("proj_id", "");
        ASSERT_FALSE(project.empty());
        // The order is fixed: Client copies the project's id into the server object, and uploading
        // the connection takes ada's ticket. The connection's id exists only after that, so both
        // clients get it at the end.
        a = Client("ada@example.com", "a");
        ASSERT_TRUE(a.data);
        const auto [status, added] =
            Post(a, "/v1/connections/upload",
                 {{"proj_id", project}, {"conn_name", "ORCL"}, {"conn_type", "ORA"}, {"json", "{}"}});
        ASSERT_EQ(status, 200);
        connection = added.value("conn_id", "");
        b = Client("bob@example.com", "b");
        for (QueryClient *c : {&a, &b})
            c->server->setQcxUUIDTmp(QString::fromStdString(connection));
        g_askedTypes.clear();
        g_fileAnswerIndex = -1;
    }
    void TearDown() override
    {
        // No finalize is needed, as these records were not started. One may be null when a test
        // stopped halfway.
        for (QueryClient *c : {&a, &b})
            qcx_free_data(c->data);
        QCXRegisterHostCallbackTables();
        TAdmServer::servers() = kept;
    }
    // A client signed in with a new library record; restarted keeps its query folder as it was.
    QueryClient Client(const char *account, const char *name, bool restarted = false) const
    {
        // project must be set by now, and for a restarted client connection too. Both are copied
        // into the server object here.
        QueryClient c;
        c.data = qcx_create_data(nullptr, 3, 1);
        qcx_set_data_service_address(c.data, service->address().c_str());
        int64_t error = 0;
        EXPECT_EQ(qcx_auth_login(c.data, account, kQueryFilesPassword, &error), QCX_OK) << error;
        // The folder is named after the client and the test, so tests do not meet each other's
        // files, while a client made again under the same name in one test finds its old folder.
        const QString root =
            QString::fromStdString(korvane::test::TestHomePath()) + "/client-" + name + "-" +
            QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run of the same test may have left, which the first sync would
        // otherwise send up.
        if (!restarted)
            QDir(root).removeRecursively();
        c.server = TAdmServer::GetInstanceByServerType(3);
        // The server's type 3 and name and the schema's name repeat what sync and synced pass to
        // the library. Change them together.
        c.server->setName("ORCL");
        c.server->setSavepath(root);
        c.server->setQcxSyncTmp(true);
        c.server->setQcxProjectUUIDTmp(QString::fromStdString(project));
        c.schema = TAdmSchema::GetInstanceByContext(c.server->sqlConnection());
        c.schema->setName("SCOTT");
        c.schema->setServer(c.server);
        // In SetUp the connection does not exist yet when a is made, so there the id is set later.
        // After a restart it is known.
        if (restarted)
            c.server->setQcxUUIDTmp(QString::fromStdString(connection));
        return c;
    }
    static std::pair<int, json> Post(const QueryClient &c, const std::string &path, json body)
    {
        // Goes around the library with the client's ticket, to see the service's own view or to
        // send it what the library would not.
        body["ticket"] = qcx_string_get(c.data->ticket->ticket);
        const auto [status, text] = service->post(path, body.dump());
        return {status, json::parse(text, nullptr, false)};
    }
    // Names the folder SCOTT of the connection at the service. Callers add the file's members to
    // it or blank catalog and schema to mean the connection itself.
    json Container() const
    {
        return {{"proj_id", project},
                {"conn_id", connection},
                {"catalog_name", "default"},
                {"schema_name", "SCOTT"}};
    }
    // Asked with a's ticket, so a must be signed in. Removed queries are not among these; the
    // service lists them under "deleted".
    json ServiceFiles() const
    {
        json names = json::array();
        const json listed = Post(a, "/v1/queries/list", Container()).second;
        for (const json &file : listed["files"])
            names.push_back(file["file_name"]);
        return names;
    }
    QueryClient a, b;
    TAdmServerList kept;
    std::string project, connection;
};

TEST_F(CloudQueryFiles, AQuerySavedOnOneClientReachesTheOtherAndItsRenameAndRemovalFollow)
{
    ASSERT_TRUE(PutText(a.folder() + "/report.sql", "select * from emp"));
    int32_t changed = -1;
    EXPECT_EQ(a.sync(&changed), QCX_OK);
    // The flag speaks of this client's files, not of the service's.
    EXPECT_EQ(changed, 0) << "only sent";
    EXPECT_EQ(ServiceFiles(), json::array({"report"}));
    EXPECT_EQ(a.synced(), std::vector<std::string>{"report"});

    EXPECT_EQ(b.sync(&changed), QCX_OK);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(TextAt(b.folder() + "/report.sql"), "select * from emp");
    EXPECT_EQ(b.synced(), std::vector<std::string>{"report"});

    // B renames it; A follows at its next sync.
    b.makeCurrent();
    ASSERT_TRUE(b.query("report"));
    // The final 1 lets the library talk to the service at once. The offline test below passes 0 to
    // a call of this kind and gets a network error.
    EXPECT_EQ(qcx_sync_rename_obj_file_in_sync(b.data, 0, b.query("report"), "monthly", 1), QCX_OK);
    EXPECT_EQ(TextAt(b.folder() + "/monthly.sql"), "select * from emp");
    EXPECT_FALSE(QFileInfo::exists(b.folder() + "/report.sql"));
    EXPECT_EQ(ServiceFiles(), json::array({"monthly"}));
    EXPECT_EQ(a.sync(&changed), QCX_OK);
    EXPECT_EQ(changed, 1);
    // The rename must not leave the old name behind as a second query on a.
    EXPECT_FALSE(QFileInfo::exists(a.folder() + "/report.sql"));
    EXPECT_EQ(TextAt(a.folder() + "/monthly.sql"), "select * from emp");

    // A removes it; B's copy goes.
    a.makeCurrent();
    EXPECT_EQ(qcx_sync_remove_obj_file_from_sync_and_delete(a.data, 0, a.query("monthly"), 1), QCX_OK);
    EXPECT_FALSE(QFileInfo::exists(a.folder() + "/monthly.sql"));
    EXPECT_EQ(ServiceFiles(), json::array());
    EXPECT_EQ(b.sync(&changed), QCX_OK);
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(QFileInfo::exists(b.folder() + "/monthly.sql"));
    // In every step one side changed at most, so there was nothing to ask.
    EXPECT_TRUE(g_askedTypes.empty());
}

// Both clients start from "base". B changes the query and sends it; A changes its own copy without
// having seen that, so A's sync finds a change on either side.
TEST_F(CloudQueryFiles, BothSidesChangedIsAskedAndTheChosenSideIsKept)
{
    const struct
    {
        int answerIndex;
        const char *after; // on both clients and the service
        int result;
    } cases[] = {
        {0, "theirs", QCX_OK}, // keep the service's copy
        {1, "mine", QCX_OK},   // keep this one
        {-1, nullptr, QCX_FAILED},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answerIndex);
        // Gives q1, q2 and q0, a file for each case, so that the unanswered one does not disturb
        // the others.
        const QString name = QStringLiteral("q%1").arg(c.answerIndex + 1);
        ASSERT_TRUE(PutText(a.folder() + "/" + name + ".sql", "base"));
        ASSERT_EQ(a.sync(), QCX_OK);
        ASSERT_EQ(b.sync(), QCX_OK);
        ASSERT_TRUE(PutText(b.folder() + "/" + name + ".sql", "theirs"));
        ASSERT_EQ(b.sync(), QCX_OK);
        ASSERT_TRUE(PutText(a.folder() + "/" + name + ".sql", "mine"));
        // Cleared after the syncs that set the case up, so one entry means that the sync below
        // asked.
        g_askedTypes.clear();
        g_fileAnswerIndex = c.answerIndex;
        EXPECT_EQ(a.sync(), c.result);
        EXPECT_EQ(g_askedTypes, std::vector<int32_t>{5}) << "asked once, about a query file";
        // Without an answer the sync fails and leaves both sides alone: a keeps "mine", and b
        // still has "theirs" afterwards, so "mine" was not sent either.
        if (!c.after) {
            EXPECT_EQ(TextAt(a.folder() + "/" + name + ".sql"), "mine") << "no answer changes nothing";
            EXPECT_EQ(b.sync(), QCX_OK);
            EXPECT_EQ(TextAt(b.folder() + "/" + name + ".sql"), "theirs");
            continue;
        }
        EXPECT_EQ(TextAt(a.folder() + "/" + name + ".sql"), c.after);
        // Where a's text was chosen, this is the sync that brings it to b; where b's was, it must
        // leave the file as it is.
        EXPECT_EQ(b.sync(), QCX_OK);
        EXPECT_EQ(TextAt(b.folder() + "/" + name + ".sql"), c.after);
    }
}

TEST_F(CloudQueryFiles, ChangesMadeOfflineGoUpAtTheNextSync)
{
    ASSERT_TRUE(PutText(a.folder() + "/kept.sql", "one"));
    ASSERT_TRUE(PutText(a.folder() + "/dropped.sql", "two"));
    ASSERT_EQ(a.sync(), QCX_OK);
    a.makeCurrent();
    // The 0 stands for working offline. The call must fail with the network error and not pretend
    // that the file was sent.
    EXPECT_EQ(qcx_sync_add_or_update_obj_file_to_sync(a.data, 0, a.query("kept"), 0), QCX_FAILED);
    EXPECT_EQ(qcx_get_data_error_no(a.data), QCX_ERR_NETWORK) << "offline: nothing sent";
    // Edited and removed while offline: the edit is not in step until sent.
    ASSERT_TRUE(PutText(a.folder() + "/kept.sql", "one, edited"));
    ASSERT_TRUE(QFile::remove(a.folder() + "/dropped.sql"));
    // No sync has run since the files changed, so this shows that synced looks at the disk and not
    // just at what it noted earlier.
    EXPECT_TRUE(a.synced().empty()) << "the edited one is not in step, the removed one is gone";
    ASSERT_EQ(a.sync(), QCX_OK);
    // The file missing on disk was taken as a removal and sent as one; it was not fetched back.
    EXPECT_EQ(ServiceFiles(), json::array({"kept"}));
    EXPECT_EQ(a.synced(), std::vector<std::string>{"kept"});
    ASSERT_EQ(b.sync(), QCX_OK);
    EXPECT_EQ(TextAt(b.folder() + "/kept.sql"), "one, edited");
    EXPECT_FALSE(QFileInfo::exists(b.folder() + "/dropped.sql"));
}

TEST_F(CloudQueryFiles, SavingAFileTheLastSyncSentMakesNoNewVersion)
{
    // Looks at the first file listed, which is enough as this test has one. An empty list gives
    // -1.
    const auto version = [&] {
        const json listed = Post(a, "/v1/queries/list", Container()).second;
        return listed["files"].empty() ? int64_t{-1} : listed["files"][0].value("version", int64_t{-1});
    };
    ASSERT_TRUE(PutText(a.folder() + "/report.sql", "select 1 from dual"));
    ASSERT_EQ(a.sync(), QCX_OK);
    const int64_t sent = version();
    ASSERT_GT(sent, 0);
    a.makeCurrent();
    // The text is the one the sync sent, so this must succeed without making a version. A new one
    // here would reach the other members as a change.
    EXPECT_EQ(qcx_sync_add_or_update_obj_file_to_sync(a.data, 0, a.query("report"), 1), QCX_OK);
    EXPECT_EQ(version(), sent) << "nothing changed since the sync sent it";
    ASSERT_TRUE(PutText(a.folder() + "/report.sql", "select 2 from dual"));
    EXPECT_EQ(qcx_sync_add_or_update_obj_file_to_sync(a.data, 0, a.query("report"), 1), QCX_OK);
    EXPECT_GT(version(), sent);
    EXPECT_EQ(a.synced(), std::vector<std::string>{"report"});
}

// Four files tell the cases apart once A is back: "kept" was removed here, "gone" removed by B,
// "edited" changed here, and "made-offline" is new.
TEST_F(CloudQueryFiles, AfterARestartWhatWasInStepIsKnownSoRemovalsElsewhereAreNotSentAgain)
{
    ASSERT_TRUE(PutText(a.folder() + "/kept.sql", "select 1 from dual"));
    ASSERT_TRUE(PutText(a.folder() + "/gone.sql", "select 2 from dual"));
    ASSERT_TRUE(PutText(a.folder() + "/edited.sql", "select 3 from dual"));
    ASSERT_EQ(a.sync(), QCX_OK);
    ASSERT_EQ(b.sync(), QCX_OK);
    // A quits; meanwhile B removes one, and A's files change while it is not running.
    qcx_free_data(a.data);
    // The old record is gone before the new client is made. Null keeps TearDown from freeing it
    // again if an assertion ends the test in between.
    a.data = nullptr;
    b.makeCurrent();
    ASSERT_EQ(qcx_sync_remove_obj_file_from_sync_and_delete(b.data, 0, b.query("gone"), 1), QCX_OK);
    ASSERT_TRUE(PutText(a.folder() + "/made-offline.sql", "select 4 from dual"));
    ASSERT_TRUE(PutText(a.folder() + "/edited.sql", "select 3, 33 from dual"));
    ASSERT_TRUE(QFile::remove(a.folder() + "/kept.sql"));

    a = Client("ada@example.com", "a", true);
    // Checked before any sync. "kept" is off the disk, "edited" has another text and
    // "made-offline" was not synced before, which leaves "gone": its file is unchanged here, and A
    // has not yet heard of the removal.
    EXPECT_EQ(a.synced(), std::vector<std::string>{"gone"}) << "known in step from the last run";
    int32_t changed = -1;
    // Without the memory of the last run "gone" would look like a new file and be sent up again,
    // undoing B's removal.
    ASSERT_EQ(a.sync(&changed), QCX_OK);
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(QFileInfo::exists(a.folder() + "/gone.sql")) << "removed elsewhere: removed here";
    EXPECT_EQ(ServiceFiles(), json::array({"edited", "made-offline"}))
        << "the one removed here goes there, the new and the edited ones go up, nothing comes back";
    EXPECT_EQ(a.synced(), (std::vector<std::string>{"edited", "made-offline"}));
    ASSERT_EQ(b.sync(), QCX_OK);
    EXPECT_EQ(TextAt(b.folder() + "/edited.sql"), "select 3, 33 from dual");
    EXPECT_FALSE(QFileInfo::exists(b.folder() + "/kept.sql"));

    // Another account on this computer starts from nothing of Ada's.
    const QueryClient eve = Client("eve@example.com", "a", true);
    EXPECT_TRUE(eve.synced().empty());
    qcx_free_data(eve.data);
}

// The same name can be spelled with one code point for the accented letter or with a plain e and a
// combining accent. The service gets the composed spelling; the file on disk may have either.
TEST_F(CloudQueryFiles, ANameStoredDecomposedOnDiskIsTheFileOfItsComposedName)
{
    const QString composed = QString::fromUtf8("Caf\u00e9"), decomposed = QString::fromUtf8("Cafe\u0301");
    ASSERT_NE(composed, decomposed);
    const QString onDiskA = a.folder() + "/" + decomposed + ".sql";
    ASSERT_TRUE(PutText(onDiskA, "select 1 from dual"));
    ASSERT_EQ(a.sync(), QCX_OK);
    // Sent up under the composed name, so clients with differently spelled files still mean one
    // query.
    EXPECT_EQ(ServiceFiles(), json::array({composed.toStdString()}));
    EXPECT_EQ(a.synced(), std::vector<std::string>{composed.toStdString()}) << "in step, not dirty";
    ASSERT_EQ(b.sync(), QCX_OK);
    EXPECT_EQ(TextAt(b.folder() + "/" + composed + ".sql"), "select 1 from dual");

    // Changed on B: A's copy is changed where it lies, with no second file beside it.
    ASSERT_TRUE(PutText(b.folder() + "/" + composed + ".sql", "select 2 from dual"));
    ASSERT_EQ(b.sync(), QCX_OK);
    ASSERT_EQ(a.sync(), QCX_OK);
    // The update has to go to the decomposed path. Writing to the composed one would leave the old
    // text here and put a second file beside it, which the listing below would show.
    EXPECT_EQ(TextAt(onDiskA), "select 2 from dual");
    EXPECT_EQ(QDir(a.folder()).entryList(QDir::Files), QStringList{decomposed + ".sql"});

    // Renamed and removed from A by its handle.
    a.makeCurrent();
    ASSERT_TRUE(a.query(decomposed));
    // The handle leads to the file as it is spelled on disk. Were the old path built from the
    // composed name, the old file would stay.
    EXPECT_EQ(qcx_sync_rename_obj_file_in_sync(a.data, 0, a.query(decomposed), "Tea", 1), QCX_OK);
    EXPECT_EQ(QDir(a.folder()).entryList(QDir::Files), QStringList{"Tea.sql"});
    EXPECT_EQ(ServiceFiles(), json::array({"Tea"}));
    // Made again for the removal, and synced to both, so that its disappearing from B can be seen.
    ASSERT_TRUE(PutText(a.folder() + "/" + decomposed + ".sql", "select 3 from dual"));
    ASSERT_EQ(a.sync(), QCX_OK);
    ASSERT_EQ(b.sync(), QCX_OK);
    a.makeCurrent();
    EXPECT_EQ(qcx_sync_remove_obj_file_from_sync_and_delete(a.data, 0, a.query(decomposed), 1), QCX_OK);
    EXPECT_EQ(QDir(a.folder()).entryList(QDir::Files), QStringList{"Tea.sql"});
    ASSERT_EQ(b.sync(), QCX_OK);
    EXPECT_FALSE(QFileInfo::exists(b.folder() + "/" + composed + ".sql"));
}

// The caller names just the connection here. The walk has to find the folders by itself and tell
// the connection's own queries from those of a schema.
TEST_F(CloudQueryFiles, TheWalkOverAConnectionsFoldersSyncsItsOwnQueriesAndEachSchemas)
{
    ASSERT_TRUE(PutText(a.server->savepath() + "/top.sql", "select 1 from dual"));
    ASSERT_TRUE(PutText(a.folder() + "/report.sql", "select 2 from dual"));
    ASSERT_TRUE(PutText(a.folder() + "/Cafe\u0301.sql", "select 3 from dual"));
    // The walk is the host's own code, so the list has to hold this client's connection.
    a.makeCurrent();
    korvane_sync_client_file_sync_by_looping_paths_for_connection(a.data, a.server.get());
    EXPECT_EQ(ServiceFiles(), json::array({"Caf\u00e9", "report"}))
        << "the schema's (a decomposed name under its NFC one), the folder itself no file";
    // An empty catalog and schema stand for the connection's top folder, where "top.sql" lies
    // beside the folder SCOTT.
    json top = Container();
    top["catalog_name"] = "";
    top["schema_name"] = "";
    const json listed = Post(a, "/v1/queries/list", top).second;
    ASSERT_EQ(listed["files"].size(), 1u) << listed.dump();
    EXPECT_EQ(listed["files"][0]["file_name"], "top");
}

TEST_F(CloudQueryFiles, TheServiceKeepsItsQueriesAndTombstonesAcrossARestart)
{
    ASSERT_TRUE(PutText(a.folder() + "/kept.sql", "select 1 from dual"));
    ASSERT_TRUE(PutText(a.folder() + "/gone.sql", "select 2 from dual"));
    // Removed again below, after b has its copy: only then can b's next sync show whether the
    // removal was remembered.
    ASSERT_EQ(a.sync(), QCX_OK);
    ASSERT_EQ(b.sync(), QCX_OK);
    a.makeCurrent();
    ASSERT_EQ(qcx_sync_remove_obj_file_from_sync_and_delete(a.data, 0, a.query("gone"), 1), QCX_OK);
    service->stop();
    ASSERT_TRUE(service->start());
    for (const QueryClient *c : {&a, &b})
        qcx_set_data_service_address(c->data, service->address().c_str());
    EXPECT_EQ(ServiceFiles(), json::array({"kept"}));
    ASSERT_EQ(b.sync(), QCX_OK);
    EXPECT_EQ(TextAt(b.folder() + "/kept.sql"), "select 1 from dual");
    EXPECT_FALSE(QFileInfo::exists(b.folder() + "/gone.sql")) << "the removal was kept too";
    // Without this entry b could not tell a removed query from one that was not sent yet, and its
    // copy of "gone" would go up again.
    const json deleted = Post(a, "/v1/queries/list", Container()).second["deleted"];
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0]["file_name"], "gone");
}

TEST_F(CloudQueryFiles, AnUploadWritesNoMoreWhenTheServiceHoldsManyQueriesAndARestartKeepsThemAll)
{
    // 20 uploads are measured on an empty store and 20 more once 420 queries are there.
    constexpr int kMeasured = 20, kGrowth = 400;
    // Names and texts of one length, so that every upload carries as many bytes.
    const auto upload = [this](int from, int count) {
        for (int i = from; i < from + count; ++i) {
            // Four digits with leading zeros: 7 becomes "0007". The highest number used is 439, so
            // the length holds.
            const QByteArray number = QByteArray::number(i).rightJustified(4, '0');
            const QByteArray text = "select " + number + " from dual";
            json body = Container();
            body.update(
                {{"file_name", "query " + number.toStdString()},
                 {"content", text.toHex().toStdString()},
                 {"md5", QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex().toStdString()},
                 {"base_version", 0}});
            // Stops at the first refusal, so the figures do not count uploads that failed.
            if (Post(a, "/v1/queries/upload", body).first != 200)
                return false;
        }
        return true;
    };
    const auto writtenFor = [&](int from, int count) {
        // Were the counter unreadable, both readings would be -1 and the difference 0, which the
        // check below for more than 0 catches.
        const long long before = ServiceBytesWritten(service->pid());
        EXPECT_TRUE(upload(from, count));
        return ServiceBytesWritten(service->pid()) - before;
    };
    const long long intoEmpty = writtenFor(0, kMeasured);
    ASSERT_GT(intoEmpty, 0) << "the service's writes can be read";
    ASSERT_TRUE(upload(kMeasured, kGrowth));
    const long long intoGrown = writtenFor(kMeasured + kGrowth, kMeasured);
    // A service that wrote its whole store at each upload would write 1 to 20 queries the first
    // time, 210 together, and 421 to 440 the second, 8610 together, about 41 times as much. The
    // factor 2 leaves room for small differences and still catches that.
    EXPECT_LT(intoGrown, 2 * intoEmpty)
        << kMeasured << " uploads wrote " << intoEmpty << " bytes into an empty store, " << intoGrown
        << " into one of " << kMeasured + kGrowth << " queries";

    const json feedBody{{"proj_id", project}};
    // An activity's object is named by connection, catalog, schema and file, joined with slashes.
    // "query 0000" was the first upload, so its activity is the oldest.
    const json firstQueryBody{{"proj_id", project}, {"obj_id", connection + "/default/SCOTT/query 0000"}};
    // Both answers are taken before the stop and compared whole afterwards, order and times
    // included.
    const json feed = Post(a, "/v1/activities/list", feedBody).second;
    const json firstQuery = Post(a, "/v1/activities/object", firstQueryBody).second;
    ASSERT_EQ(firstQuery["activities"].size(), 1u) << firstQuery.dump();
    service->stop();
    ASSERT_TRUE(service->start());
    for (const QueryClient *c : {&a, &b})
        qcx_set_data_service_address(c->data, service->address().c_str());
    // 20 + 400 + 20 = 440 queries.
    EXPECT_EQ(ServiceFiles().size(), size_t(2 * kMeasured + kGrowth));
    EXPECT_EQ(Post(a, "/v1/activities/list", feedBody).second, feed) << "the newest activities were kept";
    EXPECT_EQ(Post(a, "/v1/activities/object", firstQueryBody).second, firstQuery) << "and the oldest";
}

TEST_F(CloudQueryFiles, TheServiceRefusesStrangersBadNamesAndBytesThatAreNotTheNamedOnes)
{
    // Eve has an account and a valid ticket but is no member of the project, so her refusal is
    // about membership and not about signing in.
    const QueryClient stranger = Client("eve@example.com", "e");
    const std::string emptyMd5 = "d41d8cd98f00b204e9800998ecf8427e";
    const struct
    {
        const char *what;
        const QueryClient *who;
        // The members in which the request differs from the common body below, so each refusal can
        // be laid to one cause.
        json change;
        int status;
        const char *error;
    } cases[] = {
        {"no member", &stranger, json::object(), 403, "forbidden"},
        {"no such connection", &a, {{"conn_id", "nope"}}, 404, "noconnection"},
        {"a name leaving its folder", &a, {{"file_name", "../x"}}, 400, "badname"},
        {"a name with a folder", &a, {{"file_name", "a/b"}}, 400, "badname"},
        {"bytes not those of the digest", &a, {{"content", "6869"}}, 400, "badmd5"},
        {"an unknown base", &a, {{"base_version", 4}}, 409, "conflict"},
    };
    for (const auto &c : cases) {
        json body = Container();
        body.update({{"file_name", "x"}, {"content", ""}, {"md5", emptyMd5}, {"base_version", 0}});
        // Applied last, so the case's value replaces the common one. The case with other content
        // keeps the common digest, which then no longer fits the bytes; the one with base version
        // 4 names a version that a file not yet uploaded cannot have.
        body.update(c.change);
        const auto [status, answer] = Post(*c.who, "/v1/queries/upload", body);
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_EQ(answer.value("error", ""), c.error) << c.what;
    }
    EXPECT_EQ(ServiceFiles(), json::array()) << "nothing was kept";
    // Made by this test and unknown to TearDown.
    qcx_free_data(stranger.data);
}

TEST_F(CloudQueryFiles, CachedInformationNamesWhoMadeTheFileAndItsSize)
{
    ASSERT_TRUE(PutText(a.folder() + "/report.sql", "select 1 from dual"));
    a.makeCurrent();
    a.schema->GetQueriesLocalAndReloadCategories(false);
    // Sent with the single-file call and not with a sync, so whatever A knows of the query
    // afterwards came with the answer to this upload.
    ASSERT_EQ(qcx_sync_add_or_update_obj_file_to_sync(a.data, 0, a.query("report"), 1), QCX_OK);
    ASSERT_EQ(b.sync(), QCX_OK);
    // The additional braces make "objects" an array with one object in it. The answer has an array
    // of the same length.
    const json request = {{"objects",
                           {{{"object_type", "file"},
                             {"file_type", "query"},
                             {"proj_id", project},
                             {"conn_id", connection},
                             {"catalog_name", "default"},
                             {"schema_name", "SCOTT"},
                             {"object_name", "report"}}}}};
    // B downloaded it; A sent it and knows it from the service's answer, before any other sync.
    for (const QueryClient *c : {&b, &a}) {
        SCOPED_TRACE(c == &a ? "sender" : "receiver");
        struct_qcx_json *out = nullptr;
        ASSERT_EQ(qcx_get_cached_object_infos_in_objects_json(c->data, request.dump().c_str(), &out), QCX_OK);
        // Parsed into a copy before the library's object is freed.
        const json answer = json::parse(qcx_json_get_string(out));
        qcx_get_cached_object_infos_in_objects_json_free(c->data, out);
        ASSERT_EQ(answer["objects"].size(), 1u);
        const json info = answer["objects"][0]["object_info"];
        EXPECT_EQ(info["created_user_info"]["first_name"], "Ada");
        EXPECT_EQ(info["created_user_info"]["email"], "ada@example.com");
        // The length of "select 1 from dual": 6 + 1 + 1 + 1 + 4 + 1 + 4 = 18 bytes. A change to
        // the text above changes this number.
        EXPECT_EQ(info["file_size"], 18);
        EXPECT_GT(info["modified_timestamp"].get<int64_t>(), 0);
    }
}

} // namespace
