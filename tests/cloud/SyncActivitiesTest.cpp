// Activity feeds at the started service through the library: what one member does in a project
// shows in another member's feed, newest first with the actor linked and pictured, in pages by time;
// one object's own feed; the cached copy; and a non-member refused.

#include "SyncServiceSuite.h"
#include "cloud/QCXActivity.h"
#include "cloud/QCXCenter.h"
#include "cloud/QCXCenterHostTables.h"
#include "cloud/sync/korvanesync.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

constexpr const char *kFeedPassword = "nine quiet herons at dusk";

// The object the host's file table names: a handle that stands for one object of the project.
std::string g_objectUuid, g_objectProject;
// Answers the same object whatever pointers it is asked about, so a test must set both globals
// before it asks for an object's feed. They start out empty.
void ObjectByPointer(struct_qcx_data *, void *, void *, struct_qcx_file_record *record)
{
    qcx_string_set(record->connection_uuid, g_objectUuid.c_str());
    qcx_string_set(record->project_uuid, g_objectProject.c_str());
}

class ActivityFeeds : public SyncServiceSuite
{
protected:
    static void SetUpTestSuite()
    {
        QCXCenter::defaultCenter(); // the host's tables
        StartService("activity-feeds");
    }
    void SetUp() override
    {
        SyncServiceSuite::SetUp();
        // Three roles: ada owns the project, eve is a member of it, mal is not. The last name is
        // the first three letters of the address, so ada appears in the feeds as "Ada ada".
        for (const char *name : {"ada@example.com", "eve@example.com", "mal@example.com"})
            ASSERT_TRUE(MakeAccount({{"name", name},
                                     {"password", kFeedPassword},
                                     {"first_name", "Ada"},
                                     {"last_name", std::string(name).substr(0, 3)}}));
        ada = service->ticketFor("ada@example.com");
        // A refused creation gives an empty id here, and the assertion stops the test before it
        // works on no project.
        project = Post("/v1/projects/create", {{"name", "P"}}, ada).second.value("proj_id", "");
        ASSERT_FALSE(project.empty());
        ASSERT_TRUE(SetMembers(project, "ada@example.com", {{"eve@example.com", "member"}}));
        eve = SignedIn("eve@example.com");
        // This table holds one function and takes the place of the host's own; TearDown registers
        // the host's tables again so that later tests find them.
        qcx_callback_client_file files{};
        files.get_obj_file_by_ptr = ObjectByPointer;
        qcx_global_init_callback_client_file(&files);
    }
    void TearDown() override
    {
        for (struct_qcx_data *record : records)
            qcx_free_data(record);
        QCXRegisterHostCallbackTables();
    }
    struct_qcx_data *SignedIn(const char *name)
    {
        struct_qcx_data *record = qcx_create_data(this, 3, 1);
        records.push_back(record);
        qcx_set_data_service_address(record, service->address().c_str());
        int64_t error = 0;
        // A failed sign-in is reported but does not end the helper. The record is already in the
        // list by then, so TearDown frees it either way.
        EXPECT_EQ(qcx_auth_login(record, name, kFeedPassword, &error), QCX_OK) << error;
        return record;
    }
    std::pair<int, json> Post(const std::string &path, json body, const std::string &ticket) const
    {
        // The body is passed by value, so the ticket goes into a copy and not into the caller's
        // object.
        body["ticket"] = ticket;
        const auto [status, text] = service->post(path, body.dump());
        // A reply that is not JSON becomes a discarded value and does not throw, so the status can
        // still be checked.
        return {status, json::parse(text, nullptr, false)};
    }
    // A connection of the project as ada uploads it: new without an id, else a change of it.
    json Upload(const std::string &name, const std::string &id = {}, const std::string &hash = {})
    {
        // The hash serves twice: as the base of the change, and as part of the host text. A chain
        // of uploads under one name thus has new content each time: the host is "Sales" at first,
        // then "Sales" followed by the last hash.
        return Post("/v1/connections/upload",
                    {{"proj_id", project},
                     {"conn_id", id},
                     {"conn_name", name},
                     {"conn_type", "ORA"},
                     {"json", json{{"host", name + hash}}.dump()},
                     {"base_hash", hash}},
                    ada)
            .second;
    }
    // A feed's text and the library's result.
    static std::pair<int, std::string> Take(int result, struct_qcx_json *out,
                                            void (*release)(struct_qcx_json *))
    {
        // The text is copied before the library's object is released. A null object gives an empty
        // text and is still passed to the release function.
        std::string text = out ? qcx_json_get_string(out) : "";
        release(out);
        return {result, text};
    }
    std::pair<int, std::string> Feed(struct_qcx_data *record)
    {
        struct_qcx_json *out = nullptr;
        const int result = qcx_sync_get_activities_json(record, project.c_str(), 0, &out, nullptr);
        return Take(result, out, qcx_sync_get_activities_json_free);
    }
    std::pair<int, std::string> More(bool older, int64_t time)
    {
        struct_qcx_json *out = nullptr;
        // Exactly one of the two direction flags is set, and the time is the edge from which the
        // page is taken.
        const int result =
            qcx_sync_get_more_activities_json(eve, project.c_str(), 0, older, !older, time, &out, nullptr);
        return Take(result, out, qcx_sync_get_activities_json_free);
    }
    static QStringList Lines(const QCXActivity &feed)
    {
        QStringList lines;
        for (const auto &item : feed.items())
            lines << item->getFullAttributeTemplate().toPlainText();
        return lines;
    }

    std::string ada, project;
    struct_qcx_data *eve = nullptr;
    std::vector<struct_qcx_data *> records;
};

TEST_F(ActivityFeeds, AMembersChangesShowInAnotherMembersFeedNewestFirst)
{
    // Wider than high, so the 30 by 30 avatar below proves that the picture was made square.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
    ASSERT_EQ(Post("/v1/account/avatar", {{"avatar", png.toHex().toStdString()}}, ada).first, 200);
    const json added = Upload("Sales");
    // The same id with the hash of the first upload and another name: the feed must call this a
    // rename and not a second connection.
    Upload("Sales EU", added.value("conn_id", ""), added.value("hash", ""));
    const auto [result, text] = Feed(eve);
    ASSERT_EQ(result, QCX_OK) << text;
    const QCXActivity feed(QString::fromStdString(text));
    EXPECT_EQ(Lines(feed),
              (QStringList{"Ada ada renamed the connection Sales to Sales EU.",
                           "Ada ada added the connection Sales.", "Ada ada created the project."}));
    ASSERT_EQ(feed.items().size(), 3);
    EXPECT_GT(feed.newestTimestamp(), feed.lastTimestamp());
    // The actor is a member link with the address; the connection a link to it.
    QTextDocument line;
    // The line is put into a document so that its character formats can be read piece by piece.
    // Entry 1 is the middle one, "added the connection Sales".
    QTextCursor(&line).insertFragment(feed.items()[1]->getFullAttributeTemplate());
    QString member, linked;
    // A link's text may be spread over several pieces, so the pieces with the wanted property are
    // joined before they are compared.
    for (QTextBlock block = line.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.property(QCXEmailProperty).toString() == "ada@example.com")
                member += it.fragment().text();
            if (format.property(QCXActionParamProperty).toMap().value("action") == "connection")
                linked += it.fragment().text();
        }
    EXPECT_EQ(member, "Ada ada");
    EXPECT_EQ(linked, "Sales");
    // Ada's picture came along and is the entry's avatar.
    const QString avatar = feed.items()[0]->itemsInfo().value("avatar_local_path").toString();
    EXPECT_TRUE(QFileInfo(avatar).isFile()) << avatar.toStdString();
    EXPECT_EQ(feed.items()[0]->avatar().size(), QSize(30, 30)) << "squared";
    EXPECT_EQ(feed.items()[0]->avatar().pixelColor(5, 5), QColor(Qt::blue));
    // What was read is the cached copy now.
    struct_qcx_json *out = nullptr;
    // Reads the copy that Feed left behind; it must be the same text, not just an equal list of
    // entries.
    const int cachedResult = qcx_get_cached_activities_json(eve, project.c_str(), &out);
    EXPECT_EQ(Take(cachedResult, out, qcx_get_cached_activities_json_free),
              std::make_pair(int(QCX_OK), text));
}

TEST_F(ActivityFeeds, OlderAndNewerPagesByTime)
{
    const json added = Upload("Sales");
    std::string hash = added.value("hash", "");
    // Each change needs the hash of the one before it, so the loop hands it on. With the project's
    // creation and the first upload, 22 changes make 24 entries.
    for (int i = 0; i < 22; ++i)
        hash = Upload("Sales", added.value("conn_id", ""), hash).value("hash", "");
    const json first = json::parse(Feed(eve).second); // 24 entries: 20 on the first page
    ASSERT_EQ(first["activities"].size(), 20u);
    const int64_t oldest = first["oldest_timestamp"], newest = first["newest_timestamp"];
    // From the oldest entry of the first page backwards, 24 less 20 leaves 4.
    const auto [result, text] = More(true, oldest);
    ASSERT_EQ(result, QCX_OK);
    const json older = json::parse(text);
    ASSERT_EQ(older["activities"].size(), 4u);
    // The edge itself is not repeated: the older page begins strictly before it, so the two pages
    // join without a duplicate.
    EXPECT_LT(older["newest_timestamp"].get<int64_t>(), oldest);
    // The raw feed keeps the placeholder; the name is filled in when the entry is shown.
    EXPECT_EQ(older["activities"].back()["template"], "[user] created the project.");
    QCXActivity feed(QString::fromStdString(first.dump()));
    const QCXActivity page(QString::fromStdString(text));
    // Appending moves the feed's last timestamp to that of the older page, so a further request
    // can go on from there.
    feed.addQCXActivityToEnd(&page);
    EXPECT_EQ(feed.items().size(), 24);
    EXPECT_EQ(feed.lastTimestamp(), older["oldest_timestamp"].get<int64_t>());
    EXPECT_EQ(json::parse(More(false, newest).second)["activities"].size(), 0u) << "nothing newer";
    // Newer than the oldest of 20 entries are the other 19, as the edge is left out in this
    // direction too.
    EXPECT_EQ(json::parse(More(false, oldest).second).value("activities", json()).size(), 19u);
    // A further page leaves the cached copy the newest page.
    struct_qcx_json *out = nullptr;
    // Taken before Feed runs below, as Feed reads the newest page again and would renew the cached
    // copy.
    const int cachedResult = qcx_get_cached_activities_json(eve, project.c_str(), &out);
    EXPECT_EQ(Take(cachedResult, out, qcx_get_cached_activities_json_free).second, Feed(eve).second);
}

TEST_F(ActivityFeeds, AnObjectsOwnFeedListsItsChangesOnly)
{
    const json sales = Upload("Sales");
    Upload("Sales", sales.value("conn_id", ""), sales.value("hash", ""));
    // A second connection of the same project, whose entry must not appear in the feed of the
    // first.
    Upload("Other");
    g_objectUuid = sales.value("conn_id", "");
    g_objectProject = project;
    // Supplies a non-null address and nothing more; ObjectByPointer does not look at it.
    int dummy = 0;
    struct_qcx_json *out = nullptr;
    // Asked before the first read from the service. The result reports a failure, yet the object
    // holds a feed that can be parsed and has no entries.
    int result = qcx_get_cached_object_activities_json(eve, 4, nullptr, &dummy, &out);
    const auto before = Take(result, out, qcx_get_cached_activities_json_free);
    EXPECT_NE(before.first, QCX_OK) << "nothing read yet";
    EXPECT_EQ(json::parse(before.second)["activities"].size(), 0u) << "an empty feed";
    result = qcx_sync_get_object_activities_json(eve, 4, nullptr, &dummy, nullptr, &out, nullptr);
    const auto [objectResult, text] = Take(result, out, qcx_sync_get_object_activities_json_free);
    ASSERT_EQ(objectResult, QCX_OK) << text;
    EXPECT_EQ(Lines(QCXActivity(QString::fromStdString(text))),
              (QStringList{"Ada ada modified the connection Sales.", "Ada ada added the connection Sales."}));
    result = qcx_get_cached_object_activities_json(eve, 4, nullptr, &dummy, &out);
    EXPECT_EQ(Take(result, out, qcx_get_cached_activities_json_free), std::make_pair(int(QCX_OK), text));
    // Older than the newest of the two entries, so just the first one is left.
    result = qcx_sync_get_more_object_activities_json(eve, 4, nullptr, &dummy, nullptr, 1, 0,
                                                      json::parse(text)["newest_timestamp"].get<int64_t>(),
                                                      &out, nullptr);
    EXPECT_EQ(Lines(QCXActivity(
                  QString::fromStdString(Take(result, out, qcx_sync_get_activities_json_free).second))),
              QStringList{"Ada ada added the connection Sales."});
}

TEST_F(ActivityFeeds, ANonMemberIsRefused)
{
    Upload("Sales");
    const std::string mal = service->ticketFor("mal@example.com");
    EXPECT_EQ(Post("/v1/activities/list", {{"proj_id", project}}, mal).first, 403);
    EXPECT_EQ(Post("/v1/activities/object", {{"proj_id", project}, {"obj_id", "x"}}, mal).first, 403);
    // An unknown project gets the same answer as a foreign one, so the status does not tell
    // whether a project exists.
    EXPECT_EQ(Post("/v1/activities/list", {{"proj_id", "no-such-project"}}, mal).first, 403);
    const auto [result, text] = Feed(SignedIn("mal@example.com"));
    EXPECT_NE(result, QCX_OK);
    // A refusal must not carry the connection's name in its text either.
    EXPECT_EQ(text.find("Sales"), std::string::npos);
    // The same request succeeds for the owner, so the refusals above come from the missing
    // membership and not from a malformed request.
    EXPECT_EQ(Post("/v1/activities/list", {{"proj_id", project}}, ada).first, 200);
}

} // namespace
