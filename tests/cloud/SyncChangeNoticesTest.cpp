// What the started service tells of a change of a project's members and saved queries: the message
// each other member's ticket finds queued (none for the one who made the change), the one a member
// taken out finds, and the entry the change adds to the project's activities.

#include "SyncServiceSuite.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Each test gets a project made by ada, with bob as admin and cat as member. dan has a ticket but
// stays outside, so the tests can check what a non-member hears and then let him join.
class ChangeNotices : public SyncServiceSuite
{
protected:
    // Runs once for the suite while SetUp runs before each test, so the tests share what
    // StartService starts but each works in a project of its own.
    static void SetUpTestSuite() { StartService("change-notices"); }
    void SetUp() override
    {
        SyncServiceSuite::SetUp();
        for (const char *who : {"ada", "bob", "cat", "dan"})
            tickets[who] = service->ticketFor(std::string(who) + "@example.com");
        // Polls of an empty queue end at once.
        ASSERT_EQ(service->post("/_test/push", json{{"poll_ms", 30}}.dump()).first, 200);
        // A reply without proj_id yields the empty default, which the next assertion turns into a
        // stop before later calls run without a project.
        project = As("ada", "/v1/projects/create", {{"name", "P"}}).second.value("proj_id", "");
        ASSERT_FALSE(project.empty());
        ASSERT_EQ(
            As("ada", "/v1/projects/members/add", {{"emails", {"bob@example.com"}}, {"role", "admin"}}).first,
            200);
        ASSERT_EQ(As("ada", "/v1/projects/members/add", {{"emails", {"cat@example.com"}}, {"role", "member"}})
                      .first,
                  200);
        connection = As("ada", "/v1/connections/upload",
                        {{"conn_name", "sales"}, {"conn_type", "ORA"}, {"json", "{}"}, {"base_hash", ""}})
                         .second.value("conn_id", "");
        ASSERT_FALSE(connection.empty());
        // Polling empties each queue of whatever the set-up calls left there, so the first message
        // a test reads comes from its own change.
        for (const char *who : {"ada", "bob", "cat", "dan"})
            Heard(who);
        LearnUuids();
    }
    // The uuids of the members by short name; one learnt stays known after it leaves.
    void LearnUuids()
    {
        // Asked with ada's ticket, so she has to remain a member for as long as a test needs new
        // uuids.
        const json list = As("ada", "/v1/projects/members", {}).second["project_members"];
        for (const json &m : list)
            uuids[m["email"].get<std::string>().substr(0, 3)] = m["user_id"];
    }
    // Posts the body with the caller's ticket and, unless the body names another, the fixture's
    // project. A null body becomes an object at the first key set, so {} will do for calls without
    // fields of their own. A reply that is not JSON comes back as a discarded value instead of
    // throwing, so the status can still be checked.
    std::pair<int, json> As(const std::string &who, const std::string &path, json body)
    {
        body["ticket"] = tickets[who];
        if (!body.contains("proj_id"))
            body["proj_id"] = project;
        const auto [status, text] = service->post(path, body.dump());
        return {status, json::parse(text, nullptr, false)};
    }
    // The messages queued for the ticket since the last poll.
    json Heard(const std::string &who)
    {
        // Posts directly rather than through As(), so the poll carries a ticket and no project,
        // and the answer covers the ticket's whole queue. Reading takes the messages out: a second
        // call returns only what arrived in between. A reply without "messages" counts as an empty
        // array.
        return json::parse(service->post("/v1/push/poll", json{{"ticket", tickets[who]}}.dump()).second,
                           nullptr, false)
            .value("messages", json::array());
    }
    // The entries come newest first; the tests rely on this when they read feed[0] as the latest
    // change.
    json Feed() { return As("ada", "/v1/activities/list", {}).second.value("activities", json::array()); }
    // A query file's call in the connection's schema SCOTT.
    json Query(json body) const
    {
        body["conn_id"] = connection;
        body["catalog_name"] = "default";
        body["schema_name"] = "SCOTT";
        return body;
    }
    // The bytes travel as hex, so "select 1" is sent as 73656c6563742031. The base is the version
    // the upload builds on: 0 for a new file, then 1 for the first change to it.
    static json Upload(const std::string &name, const QByteArray &bytes, int64_t base, bool badDigest = false)
    {
        // The bad digest is a well-formed MD5 of other bytes, so the upload can only be refused
        // for the mismatch and not for the digest's shape.
        const QByteArray md5 =
            QCryptographicHash::hash(badDigest ? bytes + "!" : bytes, QCryptographicHash::Md5);
        return {{"file_name", name},
                {"content", bytes.toHex().toStdString()},
                {"md5", md5.toHex().toStdString()},
                {"base_version", base}};
    }
    std::map<std::string, std::string> tickets, uuids;
    std::string project, connection;
};

TEST_F(ChangeNotices, EachChangeIsQueuedForTheOtherMembersAndAddsItsActivity)
{
    // The message names the schema but not the file, so the same value serves for adding,
    // changing, renaming and removing a query.
    const json file{{"kind", "file"}, {"proj_id", project},   {"conn_id", connection},
                    {"file_type", 0}, {"catalog", "default"}, {"schema", "SCOTT"}};
    const json members{{"kind", "members"}, {"proj_id", project}};
    // Expected by a member who was taken out, and also by the remaining ones when the project is
    // renamed or deleted.
    const json taken{{"kind", "project"}, {"proj_id", project}};
    // An activity's object id is this prefix plus the file name; after a rename it ends in the new
    // name.
    const std::string queryId = connection + "/default/SCOTT/";
    struct Case
    {
        const char *what, *who, *path;
        // Under project_members, user_id holds a short name such as "dan" until the loop puts the
        // uuid in its place.
        json body;
        int status;
        std::map<std::string, json> heard; // everyone not named hears nothing
        const char *activity;              // nullptr: none added
        // The user the entry is about, who need not be the caller: when bob adds or removes dan,
        // the entry carries dan's uuid.
        const char *actor;
        std::string objectId;
    };
    // In order: each row starts from the project the rows before it left.
    const Case cases[] = {
        {"query added",
         "ada",
         "/v1/queries/upload",
         Query(Upload("a.sql", "select 1", 0)),
         200,
         {{"bob", file}, {"cat", file}},
         "[user] added the [kind] [object].",
         "ada",
         queryId + "a.sql"},
        {"query changed",
         "bob",
         "/v1/queries/upload",
         Query(Upload("a.sql", "select 2", 1)),
         200,
         {{"ada", file}, {"cat", file}},
         "[user] modified the [kind] [object].",
         "bob",
         queryId + "a.sql"},
        {"bytes that are not the named ones",
         "bob",
         "/v1/queries/upload",
         Query(Upload("a.sql", "select 3", 2, true)),
         400,
         {},
         nullptr,
         nullptr,
         {}},
        {"query renamed",
         "cat",
         "/v1/queries/rename",
         Query({{"file_name", "a.sql"}, {"new_name", "b.sql"}}),
         200,
         {{"ada", file}, {"bob", file}},
         "[user] renamed the [kind] [oldname] to [object].",
         "cat",
         queryId + "b.sql"},
        {"renamed to its own name",
         "cat",
         "/v1/queries/rename",
         Query({{"file_name", "b.sql"}, {"new_name", "b.sql"}}),
         200,
         {},
         nullptr,
         nullptr,
         {}},
        {"query removed",
         "ada",
         "/v1/queries/delete",
         Query({{"file_name", "b.sql"}}),
         200,
         {{"bob", file}, {"cat", file}},
         "[user] removed the [kind] [object].",
         "ada",
         queryId + "b.sql"},
        {"member joined",
         "bob",
         "/v1/projects/members/add",
         {{"emails", {"dan@example.com"}}, {"role", "member"}},
         200,
         {{"ada", members}, {"cat", members}, {"dan", members}},
         "[user] joined the project.",
         "dan",
         ""},
        {"invitation kept for an address without an account",
         "ada",
         "/v1/projects/members/add",
         {{"emails", {"zed@example.com"}}, {"role", "guest"}},
         200,
         {{"bob", members}, {"cat", members}, {"dan", members}},
         nullptr,
         nullptr,
         {}},
        {"refused invitation",
         "cat",
         "/v1/projects/members/add",
         {{"emails", {"eve@example.com"}}, {"role", "guest"}},
         403,
         {},
         nullptr,
         nullptr,
         {}},
        {"role changed",
         "bob",
         "/v1/projects/members/update",
         {{"project_members", {{{"user_id", "dan"}, {"role", "guest"}}}}},
         200,
         {{"ada", members}, {"cat", members}, {"dan", members}},
         nullptr,
         nullptr,
         {}},
        {"member taken out",
         "bob",
         "/v1/projects/members/remove",
         {{"project_members", {{{"user_id", "dan"}}}}},
         200,
         {{"ada", members}, {"cat", members}, {"dan", taken}},
         "[user] left the project.",
         "dan",
         ""},
        {"member left",
         "cat",
         "/v1/projects/members/remove",
         {{"project_members", {{{"user_id", "cat"}}}}},
         200,
         {{"ada", members}, {"bob", members}},
         "[user] left the project.",
         "cat",
         ""},
        {"project renamed",
         "ada",
         "/v1/projects/rename",
         {{"name", "Q"}},
         200,
         {{"bob", taken}},
         nullptr,
         nullptr,
         {}},
    };
    for (const Case &c : cases) {
        // The table is const, so the short names are replaced in a copy.
        json body = c.body;
        // Members are named by short name in the table.
        if (body.contains("project_members"))
            for (json &entry : body["project_members"])
                entry["user_id"] = uuids[entry["user_id"]];
        // Counted before the request, so that the difference afterwards is this row's doing alone.
        const size_t before = Feed().size();
        EXPECT_EQ(As(c.who, c.path, body).first, c.status) << c.what;
        // Has to come before the actor check: dan's uuid first becomes known in the row where he
        // joins, and that same row's entry is compared with it.
        LearnUuids();
        // All four are polled in every row, also those expected to hear nothing. This catches
        // stray messages and leaves the queues empty for the next row.
        for (const char *who : {"ada", "bob", "cat", "dan"}) {
            const auto expected = c.heard.find(who);
            // The whole array is compared, so a message delivered twice fails as well as a missing
            // one.
            EXPECT_EQ(Heard(who), expected == c.heard.end() ? json::array() : json::array({expected->second}))
                << c.what << ": " << who;
        }
        const json feed = Feed();
        // Asserted rather than expected, since the checks below read feed[0] and would otherwise
        // look at an older row's entry.
        ASSERT_EQ(feed.size(), before + (c.activity ? 1 : 0)) << c.what;
        if (c.activity) {
            EXPECT_EQ(feed[0]["template"], c.activity) << c.what;
            EXPECT_EQ(feed[0]["user_id"], uuids[c.actor]) << c.what;
            EXPECT_EQ(feed[0]["obj_id"], c.objectId) << c.what;
        }
    }
    // The project's removal reaches its last other member.
    EXPECT_EQ(As("ada", "/v1/projects/delete", {}).first, 200);
    // By now dan was taken out and cat has left, so bob is the only one besides ada to tell.
    EXPECT_EQ(Heard("bob"), json::array({{{"kind", "project"}, {"proj_id", project}}}));
    EXPECT_EQ(Heard("ada"), json::array());
}

// Uploads, renames and deletes one query, then reads the three entries back: feed[2] is the
// upload, feed[1] the rename and feed[0] the removal.
TEST_F(ChangeNotices, AQuerysActivityNamesTheFileAndLinksToItWhileItIsThere)
{
    const auto [uploaded, file] = As("bob", "/v1/queries/upload", Query(Upload("report.sql", "select 1", 0)));
    ASSERT_EQ(uploaded, 200);
    const std::string fileId = file.value("file_id", "");
    ASSERT_FALSE(fileId.empty()) << file.dump();
    const auto [renamed, after] =
        As("bob", "/v1/queries/rename", Query({{"file_name", "report.sql"}, {"new_name", "r2.sql"}}));
    ASSERT_EQ(renamed, 200);
    EXPECT_EQ(after.value("file_id", ""), fileId) << "a rename keeps the file's id";
    ASSERT_EQ(As("bob", "/v1/queries/delete", Query({{"file_name", "r2.sql"}})).first, 200);
    const json feed = Feed();
    ASSERT_GE(feed.size(), 3u);
    // The link carries the file's name after the rename together with the id it got at upload.
    const json link{{"action", "query"},      {"conn_id", connection}, {"catalog_name", "default"},
                    {"schema_name", "SCOTT"}, {"file_name", "r2.sql"}, {"query_id", fileId}};
    EXPECT_EQ(feed[2]["object"]["tag_details"][0]["action_param"]["query_id"], fileId)
        << "the line of the upload links to the same file";
    // The entry has one key for each bracketed word of its template; here [kind], [oldname] and
    // [object] are filled from the first tag_details value.
    EXPECT_EQ(feed[1]["kind"]["tag_details"][0]["value"], "query");
    EXPECT_EQ(feed[1]["oldname"]["tag_details"][0]["value"], "report.sql");
    EXPECT_EQ(feed[1]["object"]["tag_details"][0], (json{{"value", "r2.sql"}, {"action_param", link}}));
    // Once removed, the name is plain text.
    EXPECT_EQ(feed[0]["object"]["tag_details"][0], (json{{"value", "r2.sql"}}));
    // The file's own feed is asked by the id the entries carry.
    const json own =
        As("ada", "/v1/activities/object", {{"obj_id", connection + "/default/SCOTT/r2.sql"}}).second;
    // Two and not three: the rename and the removal carry the id ending in r2.sql, while the
    // upload was recorded under report.sql.
    EXPECT_EQ(own["activities"].size(), 2u) << own.dump();
}

} // namespace
