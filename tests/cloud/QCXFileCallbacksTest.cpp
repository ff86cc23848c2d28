// The host's file table called as the sync library calls it, over a connection whose query folder is
// in the test's home: the file list JSON, files found by names and described by handle, folders, names
// and temporary paths, downloaded files put into place, removes, renames and dirty flags, and names or
// paths from outside that must change nothing.

#include "cloud/QCXFileCallbacks.h"
#include "app/ApplicationFolders.h"
#include "cloud/QCXCenter.h"
#include "cloud/QCXConnectionCallbacks.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "support/RunEventsUntil.h"
#include "support/TestHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

namespace {

using nlohmann::json;

// Makes the missing parent folders first, since QFile creates a file but not the folders above it.
// The answer is true only when the byte count written equals the size asked for, so a short write
// counts as a failure. Existing content is cut off by Truncate.
bool WriteQueryText(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A file that can't be opened reads as "<missing>" rather than as empty bytes, so a comparison
// tells a lost file from an empty one and prints which it was.
QByteArray ReadQueryText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A record with its texts, as the library hands one over.
struct FileRecordHandles
{
    // The braces on the value member zero its numbers before this body runs, so kind starts at 0,
    // the kind for queries. The eight text handles are then made one by one, through pointers to
    // the fields, because the callbacks write into handles the caller supplies.
    FileRecordHandles()
    {
        for (struct_qcx_string **text :
             {&value.name, &value.connection_uuid, &value.connection_name, &value.catalog_name,
              &value.schema_name, &value.local_path, &value.unused_text, &value.project_uuid})
            *text = qcx_string_new();
    }
    // Frees the handles the record holds at this moment. A record must not be copied: the copy
    // would hold the same eight pointers and both destructors would free them.
    ~FileRecordHandles()
    {
        for (struct_qcx_string *text :
             {value.name, value.connection_uuid, value.connection_name, value.catalog_name, value.schema_name,
              value.local_path, value.unused_text, value.project_uuid})
            qcx_string_free(text);
    }
    // Takes a pointer to member, so one helper reads whichever text field a test names. The text
    // is copied into a std::string and stays valid after the record and its handles are gone.
    std::string text(struct_qcx_string *struct_qcx_file_record::*field) const
    {
        return qcx_string_get(value.*field);
    }
    struct_qcx_file_record value{};
};

// Each test starts with one connection of type 3 named ORCL, UUID C-1 in project P-1, and its
// schema SCOTT. Query files lie straight in root for the connection and in root/SCOTT for the
// schema. Tests write files there, call the C callbacks with data, then check both the answer and
// the disk.
class FileTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data = QCXCenter::defaultCenter()->korvaneSyncData();
        // The connection list belongs to the whole process. It is set aside and emptied so that a
        // lookup by UUID can meet only this test's connection, and TearDown puts it back.
        kept = TAdmServer::servers();
        TAdmServer::servers().clear();
        // The folder carries the running test's name, so tests don't see each other's files; what
        // an earlier run left in it is removed before it is made again.
        root = QString::fromStdString(korvane::test::TestHomePath()) + "/queries-" +
               QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        QDir(root).removeRecursively();
        QDir().mkpath(root);
        server = TAdmServer::GetInstanceByServerType(3);
        server->setName("ORCL");
        server->setSavepath(root);
        // The sync flag and the two UUIDs make this a synced connection: C-1 is what the folder
        // lookup by UUID searches for, and P-1 is the project the file list is asked for.
        server->setQcxSyncTmp(true);
        server->setQcxUUIDTmp("C-1");
        server->setQcxProjectUUIDTmp("P-1");
        TAdmServer::servers() << server;
        // The schema is built on the server's SQL connection and is also given the server itself.
        // Its name doubles as the folder name, so SCOTT means root/SCOTT.
        schema = TAdmSchema::GetInstanceByContext(server->sqlConnection());
        schema->setName("SCOTT");
        schema->setServer(server);
    }
    void TearDown() override { TAdmServer::servers() = kept; }
    static std::string Out(const std::function<void(struct_qcx_string *)> &fill)
    {
        struct_qcx_string *out = qcx_string_new();
        fill(out);
        std::string text = qcx_string_valid(out) ? qcx_string_get(out) : "<none>";
        qcx_string_free(out);
        return text;
    }
    // Asks for kind 0, queries, of one holder in project P-1. Parsing runs with exceptions off, so
    // malformed text gives a discarded value that fails the comparison instead of throwing out of
    // the test.
    json FilesOf(void *holder, void *catalog = nullptr) const
    {
        struct_qcx_json *out = qcx_json_new();
        korvane_sync_client_get_obj_files_json(data, 0, "P-1", server.get(), catalog, holder, out);
        const std::string text = qcx_json_get_string(out);
        qcx_json_free(out);
        return json::parse(text, nullptr, false);
    }
    std::string Temp(const std::string &name) const
    {
        return Out([&](struct_qcx_string *out) {
            korvane_sync_client_get_obj_file_temp_path(data, nullptr, name.c_str(), out);
        });
    }
    struct_qcx_data *data = nullptr;
    TAdmServerList kept;
    QString root;
    TAdmServerPtr server;
    std::shared_ptr<TAdmSchema> schema;
};

TEST_F(FileTable, TheFileListJsonDescribesEachQueryOfTheHolder)
{
    // Asked before any file is written: the answer must still be an object with an empty "files"
    // array, not an empty text or a missing key.
    EXPECT_EQ(FilesOf(schema.get()), json::parse(R"({"files": []})")) << "a holder without queries";
    ASSERT_TRUE(WriteQueryText(root + "/SCOTT/report.sql", "select 1 from dual"));
    {
        // The inner scope closes the file before the schema reads its folder. ReadWrite opens it
        // without truncating, so the text written above survives, and setFileTime needs an open
        // file.
        QFile file(root + "/SCOTT/report.sql");
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The 750 milliseconds are there to catch rounding: 1700000000750 ms must be listed as
        // 1700000000 seconds, while rounding to the nearest second would give 1700000001.
        ASSERT_TRUE(file.setFileTime(QDateTime::fromMSecsSinceEpoch(1700000000750),
                                     QFileDevice::FileModificationTime));
    }
    // The schema's query list is filled from the folder by this call, so it has to come after the
    // file is written; the holder passed to the callback then has one query to describe.
    schema->GetQueriesLocalAndReloadCategories(false);
    ASSERT_EQ(schema->queries().size(), 1);
    const TAdmQuery *query = schema->queries().first().get();
    const json files = FilesOf(schema.get());
    // The handle is the object's address as a TAdmObject pointer. The cast to the base comes
    // before the conversion to an integer, because a base's address may differ from the derived
    // object's, and the same form is handed back to the callbacks that take a handle.
    const json expected = {{"client_obj", reinterpret_cast<uint64_t>(static_cast<const TAdmObject *>(query))},
                           {"file_type", "query"},
                           {"file_name", "report"},
                           {"modified_time", 1700000000},
                           {"local_path", (root + "/SCOTT/report.sql").toStdString()},
                           {"s3_url", ""},
                           {"proj_id", "P-1"},
                           {"conn_id", "C-1"},
                           {"conn_name", "ORCL"},
                           {"schema_name", "SCOTT"},
                           {"conn_type", "ORA"},
                           {"catalog_name", "default"}};
    // The comparison covers the whole document, so an extra key or a second entry fails as well as
    // a wrong value. json::array keeps the single entry inside an array.
    EXPECT_EQ(files, json({{"files", json::array({expected})}}));
    // The same schema still holds its query, but kind 1 asks for models, so the list must come
    // back empty instead of showing the query under the wrong kind.
    struct_qcx_json *out = qcx_json_new();
    korvane_sync_client_get_obj_files_json(data, 1, "P-1", server.get(), nullptr, schema.get(), out);
    EXPECT_EQ(json::parse(qcx_json_get_string(out)), json::parse(R"({"files": []})")) << "no models here";
    qcx_json_free(out);
}

TEST_F(FileTable, AQueryFoundByNamesLiesInItsSchemaFolder)
{
    // Neither holder's query list is loaded in this test, so the lookup by names has to succeed
    // without a reload beforehand.
    ASSERT_TRUE(WriteQueryText(root + "/SCOTT/report.sql", "select 1 from dual"));
    ASSERT_TRUE(WriteQueryText(root + "/top.sql", "select 2 from dual"));
    // A null and an empty schema both mean the connection's own folder. There "report" isn't
    // found, as it lies one level down in SCOTT. "../top" under SCOTT would resolve to
    // root/top.sql, which does exist, so its empty answer shows that the name is refused rather
    // than merely not found.
    const struct
    {
        const char *schema, *name;
        std::string path; // "" when nothing is found
    } cases[] = {
        {"SCOTT", "report", (root + "/SCOTT/report.sql").toStdString()},
        {nullptr, "top", (root + "/top.sql").toStdString()},
        {"", "top", (root + "/top.sql").toStdString()},
        {nullptr, "report", ""},
        {"SCOTT", "../top", ""},
        {"..", "top", ""},
    };
    for (const auto &c : cases) {
        FileRecordHandles record;
        // A marker no real file time would give here. When nothing is found it must still be -7,
        // which shows the callback left the record alone instead of writing zeros or -1 into it.
        record.value.modified_time = -7;
        korvane_sync_client_get_obj_file_by_names(data, 0, nullptr, nullptr, server.get(), "default",
                                                  c.schema, c.name, &record.value);
        EXPECT_EQ(record.text(&struct_qcx_file_record::local_path), c.path) << c.name;
        if (c.path.empty()) {
            EXPECT_EQ(record.value.modified_time, -7) << c.name << ": nothing answered";
            continue;
        }
        EXPECT_EQ(record.text(&struct_qcx_file_record::name), c.name);
        EXPECT_EQ(record.value.server_type, 3);
        EXPECT_EQ(record.text(&struct_qcx_file_record::connection_uuid), "C-1");
        EXPECT_EQ(record.text(&struct_qcx_file_record::project_uuid), "P-1");
        EXPECT_GT(record.value.modified_time, 0);
    }
    // Type 2 keeps a database level above its schemas. The save path is the same root, so
    // root/SCOTT/report.sql is there to be found if the database name were ignored; the path must
    // stay empty.
    TAdmServerPtr postgres = TAdmServer::GetInstanceByServerType(2);
    postgres->setSavepath(root);
    FileRecordHandles record;
    korvane_sync_client_get_obj_file_by_names(data, 0, nullptr, nullptr, postgres.get(), "db", "SCOTT",
                                              "report", &record.value);
    EXPECT_EQ(record.text(&struct_qcx_file_record::local_path), "")
        << "databases above schemas: none by names";
}

TEST_F(FileTable, AQueryDescribedByHandleNamesItsContainer)
{
    ASSERT_TRUE(WriteQueryText(root + "/SCOTT/report.sql", "x"));
    ASSERT_TRUE(WriteQueryText(root + "/top.sql", "y"));
    // Both holders load their own level only: the schema must not pick up top.sql, nor the
    // connection the file inside SCOTT. The size checks below guard the indexing at 0.
    schema->GetQueriesLocalAndReloadCategories(false);
    server->GetQueriesLocalAndReloadCategories(false);
    ASSERT_EQ(schema->queries().size(), 1);
    ASSERT_EQ(server->queries().size(), 1);
    FileRecordHandles inSchema, atConnection;
    korvane_sync_client_get_obj_file_by_ptr(
        data, nullptr, static_cast<TAdmObject *>(schema->queries()[0].get()), &inSchema.value);
    korvane_sync_client_get_obj_file_by_ptr(
        data, nullptr, static_cast<TAdmObject *>(server->queries()[0].get()), &atConnection.value);
    EXPECT_EQ(inSchema.text(&struct_qcx_file_record::catalog_name), "default");
    EXPECT_EQ(inSchema.text(&struct_qcx_file_record::schema_name), "SCOTT");
    EXPECT_EQ(inSchema.text(&struct_qcx_file_record::connection_name), "ORCL");
    EXPECT_EQ(inSchema.text(&struct_qcx_file_record::local_path), (root + "/SCOTT/report.sql").toStdString());
    // A query kept at the connection has empty catalog and schema texts, while the one in the
    // schema says "default" and "SCOTT"; the two containers are told apart this way.
    EXPECT_EQ(atConnection.text(&struct_qcx_file_record::catalog_name), "");
    EXPECT_EQ(atConnection.text(&struct_qcx_file_record::schema_name), "");
    EXPECT_EQ(atConnection.text(&struct_qcx_file_record::name), "top");
    EXPECT_EQ(atConnection.value.server_type, 3);
    // The handle was made by the record's constructor but never given a text, so it must still be
    // invalid, not an empty string.
    EXPECT_FALSE(qcx_string_valid(atConnection.value.unused_text));
}

TEST_F(FileTable, FoldersNamesAndTemporaryPathsRefuseNamesThatLeaveTheirFolder)
{
    // Finds the connection by UUID through the process-wide list, with no pointer given. The type
    // is a separate argument so that folder layouts can be asked for apart from the connection's
    // own type.
    const auto folder = [&](const char *uuid, int32_t type, const char *catalog, const char *schemaName) {
        return Out([&](struct_qcx_string *out) {
            korvane_sync_client_get_obj_file_directory(data, 0, nullptr, uuid, type, catalog, schemaName,
                                                       out);
        });
    };
    const std::string base = root.toStdString();
    EXPECT_EQ(folder("C-1", 3, "default", "SCOTT"), base + "/SCOTT/");
    // Without a schema the answer is the connection's folder itself. Query folders end in a slash,
    // so a file name can be appended directly.
    EXPECT_EQ(folder("C-1", 3, "default", nullptr), base + "/");
    // C-1 is a type 3 connection, yet passing type 2 gives db/public: the type argument decides
    // whether the catalog becomes a folder level. With type 3 the catalog "default" leaves no
    // trace in the path.
    EXPECT_EQ(folder("C-1", 2, "db", "public"), base + "/db/public/") << "databases above schemas";
    EXPECT_EQ(folder("C-1", 0, "default", "SCOTT"), "<none>");
    // Schema names become folder names, so ".." and anything with a separator give no folder at
    // all instead of one elsewhere.
    EXPECT_EQ(folder("C-1", 3, "default", ".."), "<none>");
    EXPECT_EQ(folder("C-1", 3, "default", "a/b"), "<none>");
    // With a connection pointer in place of the UUID and type, the same catalog and schema must
    // lead to the same folder.
    EXPECT_EQ(Out([&](struct_qcx_string *out) {
                  korvane_sync_client_get_obj_file_directory_by_conn_ptr(data, 0, server.get(), "default",
                                                                         "SCOTT", out);
              }),
              base + "/SCOTT/");

    // The extension follows kind and subtype: queries get .sql, models .kdm, .kdml or .kdmc for
    // subtypes 0, 1 and 2. An unknown subtype such as 7 falls back to .kdm, and kind 4 gets no
    // extension. Names with a separator or a leading dot are refused.
    const struct
    {
        int32_t kind, subtype;
        const char *base, *name;
    } names[] = {
        {0, 0, "report", "report.sql"}, {1, 0, "m", "m.kdm"},    {1, 1, "m", "m.kdml"},
        {1, 2, "m", "m.kdmc"},          {1, 7, "m", "m.kdm"},    {4, 0, "m", "m"},
        {0, 0, "../x", "<none>"},       {0, 0, "a/b", "<none>"}, {0, 0, ".hidden", "<none>"},
    };
    for (const auto &n : names)
        EXPECT_EQ(Out([&](struct_qcx_string *out) {
                      korvane_sync_client_get_obj_file_name(data, n.kind, n.subtype, n.base, out);
                  }),
                  n.name)
            << n.base << " kind " << n.kind;
    EXPECT_EQ(Temp("d-1"), (CompanyApplicationSupportFolder() + "/.tmp/d-1").toStdString());
    EXPECT_EQ(Temp("../d-1"), "<none>");
}

// The library calls from threads of its own while the window adds and removes connections on the main
// thread (a connection deleted mid-sync left a lookup reading a destroyed entry): lookups in the
// connection list wait for the main thread and see the list as it is there, here with the first
// connection's folder moved and a second connection added.
TEST_F(FileTable, LookupsFromTheLibrarysThreadsReadTheConnectionListOnTheMainThread)
{
    // The folder the connection has only after the main thread's change. Answers built on it prove
    // that the lookup ran after the change and not beside it.
    const std::string moved = (root + "/moved").toStdString();
    const struct
    {
        const char *name;
        std::function<std::string()> call;
        std::string answer; // after the main thread moved the connection's folder
    } lookups[] = {
        {"a connection's query folder",
         [&] {
             return Out([&](struct_qcx_string *out) {
                 korvane_sync_client_get_obj_file_directory(data, 0, nullptr, "C-1", 3, "default", "SCOTT",
                                                            out);
             });
         },
         moved + "/SCOTT/"},
        {"where a download may go",
         [&] {
             // The temporary file is written on the library's thread as well. The target lies
             // under root/moved, so 0 is possible only once the connection's folder has moved;
             // against root/old the target would be outside and answer 1.
             const std::string temp = Temp("download-2");
             if (!WriteQueryText(QString::fromStdString(temp), "new"))
                 return std::string("<no temporary file>");
             FileRecordHandles record;
             return std::to_string(korvane_sync_client_add_obj_file(data, &record.value, temp.c_str(),
                                                                    (moved + "/SCOTT/new.sql").c_str()));
         },
         "0"},
        {"the synced connections",
         [&] {
             // Counts the listed connections. The list holds one when the call starts and two
             // after the main thread has added C-2, so "2" shows which state was read. An answer
             // that isn't an object counts as 0.
             struct_qcx_json *out = qcx_json_new();
             korvane_sync_client_get_obj_connections_json(data, out);
             const json listed = json::parse(qcx_json_get_string(out), nullptr, false);
             qcx_json_free(out);
             return std::to_string(listed.is_object() ? listed.value("connections", json::array()).size()
                                                      : 0);
         },
         "2"},
    };
    for (const auto &lookup : lookups) {
        SCOPED_TRACE(lookup.name);
        // Each round starts over with the old folder and a single connection, because the round
        // before left the moved folder and two entries behind.
        server->setSavepath(root + "/old");
        TAdmServer::servers() = {server};
        std::promise<std::string> answered;
        std::future<std::string> answer = answered.get_future();
        // The thread uses the promise and the table row by reference, so it must be joined before
        // this round ends. For the same reason the checks up to the join are EXPECT: an ASSERT
        // would return with the thread still joinable, and destroying it would end the process.
        std::thread library([&] { answered.set_value(lookup.call()); });
        // A pause of the busy main thread: a lookup that read the list beside it would answer meanwhile,
        // with the folder as it was. What is checked is the answer, not the time.
        answer.wait_for(std::chrono::milliseconds(300));
        server->setSavepath(root + "/moved");
        const TAdmServerPtr added = TAdmServer::GetInstanceByServerType(3);
        added->setName("ADDED");
        // Without the sync flag the new connection wouldn't belong among the synced ones, and the
        // count below expects it there.
        added->setQcxSyncTmp(true);
        added->setQcxUUIDTmp("C-2");
        TAdmServer::servers() << added;
        // The main thread has to run its events for the waiting lookup to be served. Joining first
        // would deadlock: this thread would wait for the library's thread, which waits for this
        // one.
        EXPECT_TRUE(RunEventsUntil(
            [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000))
            << "the lookup's answer once the main thread serves it";
        library.join();
        EXPECT_EQ(answer.get(), lookup.answer);
    }
}

TEST_F(FileTable, ModificationTimesDropTheFractionAndAMissingFileIsMinusOne)
{
    const QString path = root + "/t.sql";
    ASSERT_TRUE(WriteQueryText(path, "x"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // 1600000000999 ms lies one millisecond short of the next second, so the expected 1600000000
    // holds only if the fraction is cut off, not rounded.
    ASSERT_TRUE(
        file.setFileTime(QDateTime::fromMSecsSinceEpoch(1600000000999), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(korvane_sync_client_get_obj_file_modified_time(data, nullptr, path.toUtf8().constData()),
              1600000000);
    EXPECT_EQ(korvane_sync_client_get_obj_file_modified_time(data, nullptr,
                                                             (root + "/none.sql").toUtf8().constData()),
              -1);
    // A null path is answered like a missing file, with -1, so the caller has one value to test
    // for.
    EXPECT_EQ(korvane_sync_client_get_obj_file_modified_time(data, nullptr, nullptr), -1);
}

TEST_F(FileTable, ADownloadReplacesTheLocalCopyAndMakesAMissingFolder)
{
    FileRecordHandles record;
    const std::string temp = Temp("download-1");
    ASSERT_TRUE(WriteQueryText(QString::fromStdString(temp), "new text"));
    ASSERT_TRUE(WriteQueryText(root + "/SCOTT/report.sql", "old text"));
    // The target exists with "old text", and the update has to replace it. The temporary file must
    // be gone afterwards, since it is moved into place.
    EXPECT_EQ(korvane_sync_client_update_obj_file(data, &record.value, temp.c_str(),
                                                  (root + "/SCOTT/report.sql").toUtf8().constData()),
              0);
    EXPECT_EQ(ReadQueryText(root + "/SCOTT/report.sql"), "new text");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(temp)));

    // The path is free again because the first download was moved away. No HR folder exists yet,
    // so the callback has to make it before moving the file.
    ASSERT_TRUE(WriteQueryText(QString::fromStdString(temp), "first"));
    EXPECT_EQ(korvane_sync_client_add_obj_file(data, &record.value, temp.c_str(),
                                               (root + "/HR/first.sql").toUtf8().constData()),
              0);
    EXPECT_EQ(ReadQueryText(root + "/HR/first.sql"), "first");
    EXPECT_EQ(korvane_sync_client_add_obj_file(data, nullptr, temp.c_str(), temp.c_str()), 1);
}

TEST_F(FileTable, NamesAndPathsFromOutsideAnswerOneAndLeaveTheDiskAsItWas)
{
    const std::string temp = Temp("download-2");
    ASSERT_TRUE(WriteQueryText(QString::fromStdString(temp), "payload"));
    // A folder beside the query folder, not below it, so it belongs to no connection. The process
    // id keeps runs side by side from sharing it.
    const QString outside = QString::fromStdString(korvane::test::TestHomePath()) + "/outside-" +
                            QString::number(QCoreApplication::applicationPid());
    ASSERT_TRUE(WriteQueryText(outside + "/victim.sql", "keep me"));
    ASSERT_TRUE(WriteQueryText(root + "/SCOTT/report.sql", "mine"));
    FileRecordHandles record;
    const std::string local = (root + "/SCOTT/report.sql").toStdString();
    // Each path is wrong in its own way: ".." that stays inside root, ".." that leaves it, a colon
    // in the name, a folder of no connection, and a relative path. The first one resolves to
    // root/x.sql, inside the folder, and is refused all the same.
    const std::string paths[] = {
        (root + "/SCOTT/../x.sql").toStdString(),
        (root + "/../x.sql").toStdString(),
        (root + "/SCOTT/a:b.sql").toStdString(),
        (outside + "/victim.sql").toStdString(),
        "x.sql",
    };
    for (const std::string &path : paths) {
        EXPECT_EQ(korvane_sync_client_add_obj_file(data, &record.value, temp.c_str(), path.c_str()), 1)
            << path;
        EXPECT_EQ(korvane_sync_client_remove_obj_file(data, &record.value, path.c_str()), 1) << path;
        // The path is tried as the target and then as the source of a rename. The other side is
        // the good file local, so a call that checked only one side would move or overwrite it,
        // which the reads below would show.
        EXPECT_EQ(korvane_sync_client_rename_obj_file(data, &record.value, local.c_str(), path.c_str()), 1)
            << path;
        EXPECT_EQ(korvane_sync_client_rename_obj_file(data, &record.value, path.c_str(), local.c_str()), 1)
            << path;
    }
    // A temporary file from outside the library's folder is not moved in.
    EXPECT_EQ(korvane_sync_client_update_obj_file(
                  data, &record.value, (outside + "/victim.sql").toUtf8().constData(), local.c_str()),
              1);
    EXPECT_EQ(ReadQueryText(outside + "/victim.sql"), "keep me");
    EXPECT_EQ(ReadQueryText(root + "/SCOTT/report.sql"), "mine");
    // The temporary file went through every refused add, so finding its text intact shows that a
    // refusal doesn't use up the download.
    EXPECT_EQ(ReadQueryText(QString::fromStdString(temp)), "payload");
    EXPECT_FALSE(QFileInfo::exists(root + "/x.sql"));
    EXPECT_FALSE(QFileInfo::exists(root + "/SCOTT/a:b.sql"));
    // SetUp clears only the query folder, so this sibling folder has to be removed by the test
    // itself.
    QDir(outside).removeRecursively();
}

TEST_F(FileTable, RenamesKeepEveryFileAndRemovesFindNothingToDo)
{
    ASSERT_TRUE(WriteQueryText(root + "/SCOTT/report.sql", "a"));
    ASSERT_TRUE(WriteQueryText(root + "/SCOTT/other.sql", "b"));
    FileRecordHandles record;
    // Takes paths relative to root. The UTF-8 temporaries live until the end of the full call
    // expression, so the raw pointers are valid while the callback runs.
    const auto rename = [&](const QString &from, const QString &to) {
        return korvane_sync_client_rename_obj_file(data, &record.value, (root + from).toUtf8().constData(),
                                                   (root + to).toUtf8().constData());
    };
    // An existing other file in the target's place gives 5, distinct from the 1 of a refused path,
    // and both files keep their text.
    EXPECT_EQ(rename("/SCOTT/report.sql", "/SCOTT/other.sql"), 5);
    EXPECT_EQ(ReadQueryText(root + "/SCOTT/report.sql"), "a");
    EXPECT_EQ(ReadQueryText(root + "/SCOTT/other.sql"), "b");
    // On a file system that ignores case the new name already "exists", being the same file. It
    // must not be taken for the occupied target above, so the answer is 0.
    EXPECT_EQ(rename("/SCOTT/report.sql", "/SCOTT/Report.sql"), 0) << "letter case only";
    EXPECT_EQ(ReadQueryText(root + "/SCOTT/Report.sql"), "a");
    EXPECT_EQ(rename("/SCOTT/Report.sql", "/HR/Report.sql"), 0) << "into a folder still to make";
    EXPECT_EQ(ReadQueryText(root + "/HR/Report.sql"), "a");
    // Removing a file that is already gone answers 0, because the state asked for is reached; the
    // next call removes a real file and gives the same answer.
    EXPECT_EQ(korvane_sync_client_remove_obj_file(data, &record.value,
                                                  (root + "/SCOTT/gone.sql").toUtf8().constData()),
              0);
    EXPECT_EQ(korvane_sync_client_remove_obj_file(data, &record.value,
                                                  (root + "/HR/Report.sql").toUtf8().constData()),
              0);
    EXPECT_FALSE(QFileInfo::exists(root + "/HR/Report.sql"));
}

TEST_F(FileTable, TheDirtyFlagReachesQueriesOnly)
{
    ASSERT_TRUE(WriteQueryText(root + "/SCOTT/report.sql", "a"));
    schema->GetQueriesLocalAndReloadCategories(false);
    // A plain pointer into the schema's list, which owns the query. The list must not be reloaded
    // while the pointer is in use.
    TAdmQuery *query = schema->queries().first().get();
    korvane_sync_client_update_obj_file_dirty(data, static_cast<TAdmObject *>(query), 1);
    EXPECT_TRUE(query->qcxDirtyFlag());
    korvane_sync_client_update_obj_file_dirty(data, static_cast<TAdmObject *>(query), 0);
    EXPECT_FALSE(query->qcxDirtyFlag());
    // A handle that is no query, and a null one, have to be passed over: the callback must look at
    // the object's kind before touching a flag.
    korvane_sync_client_update_obj_file_dirty(data, static_cast<TAdmObject *>(schema.get()), 1);
    korvane_sync_client_update_obj_file_dirty(data, nullptr, 1);
    EXPECT_FALSE(server->qcxDirtyFlag()) << "another object is left alone";
}

} // namespace
