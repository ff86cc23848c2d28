// The sync service's activity records: the line each change makes with its tags and links, rising
// times within a project, pages newest first before or after a time, of the project or of one
// object, and what a restarted service reads of them.

#include "standins/sync/SyncActivity.h"
#include "standins/sync/SyncProjects.h"
#include "support/TestHome.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using syncservice::ActivityKind;
using syncservice::ActivityObject;

const syncservice::Member kAda{"u-ada", "ada@example.com", "Ada L"};

TEST(ServiceActivities, EachChangeMakesItsLine)
{
    // One object serves four kinds of change. It carries a former name, "draft", and link
    // parameters in each of them, so what differs between the entries comes from the kind of
    // change alone.
    const ActivityObject query{"query", "q-1", "report", "draft", {{"query_id", "q-1"}}};
    struct Case
    {
        const char *name;
        ActivityKind kind;
        ActivityObject object;
        const char *templateText;
        bool objectLinked;
    } cases[] = {
        {"created", ActivityKind::Created, {}, "[user] created the project.", false},
        {"added", ActivityKind::Added, query, "[user] added the [kind] [object].", true},
        {"changed", ActivityKind::Changed, query, "[user] modified the [kind] [object].", true},
        {"renamed", ActivityKind::Renamed, query, "[user] renamed the [kind] [oldname] to [object].", true},
        {"removed: no link to what is gone", ActivityKind::Removed, query,
         "[user] removed the [kind] [object].", false},
        {"joined", ActivityKind::Joined, {}, "[user] joined the project.", false},
        {"left", ActivityKind::Left, {}, "[user] left the project.", false},
    };
    for (const Case &c : cases) {
        // A new project for each case keeps the entry count at one and the entry at index 0.
        json project = json::object();
        syncservice::RecordActivity(project, kAda, c.kind, c.object);
        ASSERT_EQ(project["activities"].size(), 1u) << c.name;
        const json &entry = project["activities"][0];
        EXPECT_EQ(entry["template"], c.templateText) << c.name;
        EXPECT_EQ(entry["user_id"], "u-ada") << c.name;
        EXPECT_EQ(entry["obj_id"], c.object.id) << c.name;
        const json &actor = entry["user"]["tag_details"][0];
        EXPECT_EQ(actor["value"], "Ada L") << c.name;
        EXPECT_EQ(actor["email"], "ada@example.com") << c.name;
        EXPECT_EQ(actor["action_param"]["action"], "user") << c.name;
        EXPECT_EQ(entry["user"]["format"], "b") << c.name;
        // Created, joined and left are recorded with an empty object. Their entries must have no
        // object tag at all, and the checks below would have nothing to read.
        if (c.object.kind.empty()) {
            EXPECT_FALSE(entry.contains("object")) << c.name;
            continue;
        }
        const json &object = entry["object"]["tag_details"][0];
        EXPECT_EQ(object["value"], "report") << c.name;
        EXPECT_EQ(object.contains("action_param"), c.objectLinked) << c.name;
        if (c.objectLinked) {
            // The link is the object's own parameters with its kind added as the action: "query"
            // and query_id "q-1" give both members.
            EXPECT_EQ(object["action_param"], (json{{"action", "query"}, {"query_id", "q-1"}})) << c.name;
        }
        EXPECT_EQ(entry["kind"]["tag_details"][0]["value"], "query") << c.name;
        // The former name is passed in for added, changed and removed too, but only a rename may
        // write it.
        EXPECT_EQ(entry.contains("oldname"), c.kind == ActivityKind::Renamed) << c.name;
    }
}

TEST(ServiceActivities, PagesByTimeNewestFirst)
{
    json project = json::object();
    // Even steps change q-1 and odd ones c-1, so q-1 owns times 0, 2, 4 and 6, and c-1 owns 1, 3
    // and 5. The object cases below count on this split.
    for (int i = 0; i < 7; ++i)
        syncservice::RecordActivity(
            project, kAda, ActivityKind::Changed,
            {i % 2 ? "connection" : "query", i % 2 ? "c-1" : "q-1", "x", "", json::object()});
    // Entries lie in the project in the order they were recorded, so times[0] is the oldest and
    // times[6] the newest, the reverse of the order in a page.
    std::vector<int64_t> times;
    for (const json &entry : project["activities"])
        times.push_back(entry["timestamp"]);
    // Pages are cut by time alone, so two equal times would make the expected pages ambiguous. The
    // assertion ends the test here rather than let every case below fail.
    for (size_t i = 1; i < times.size(); ++i)
        ASSERT_LT(times[i - 1], times[i]) << "times rise even within one millisecond";
    // Returns the times of one page and checks on the way that the answer's newest and oldest
    // times are those of its first and last entries, or 0 for an empty page.
    const auto page = [&](const std::string &object, bool older, bool newer, int64_t time, size_t limit) {
        std::vector<int64_t> got;
        const json answer = syncservice::ActivityPage(project, object, older, newer, time, limit);
        for (const json &entry : answer["activities"])
            got.push_back(entry["timestamp"]);
        EXPECT_EQ(answer["newest_timestamp"], got.empty() ? 0 : got.front());
        EXPECT_EQ(answer["oldest_timestamp"], got.empty() ? 0 : got.back());
        return got;
    };
    // With neither older nor newer set, the page starts at the newest entry and the time is passed
    // as 0. Otherwise the time is a bound that is itself left out: older than times[4] begins at
    // times[3]. A newer page takes the entries nearest the bound, not the newest ones: after
    // times[1] with a limit of 3 come times 2, 3 and 4, though 5 and 6 exist, and they are still
    // listed newest first.
    struct Case
    {
        const char *name;
        std::string object;
        bool older, newer;
        int64_t time;
        size_t limit;
        std::vector<int64_t> expected;
    } cases[] = {
        {"newest page", "", false, false, 0, 3, {times[6], times[5], times[4]}},
        {"older than the fourth", "", true, false, times[4], 3, {times[3], times[2], times[1]}},
        {"older, last page short", "", true, false, times[1], 3, {times[0]}},
        {"newer than the second: just after it",
         "",
         false,
         true,
         times[1],
         3,
         {times[4], times[3], times[2]}},
        {"nothing newer than the newest", "", false, true, times[6], 3, {}},
        {"one object's", "c-1", false, false, 0, 20, {times[5], times[3], times[1]}},
        {"one object's, older", "q-1", true, false, times[4], 20, {times[2], times[0]}},
        {"an unknown object", "zzz", false, false, 0, 20, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(page(c.object, c.older, c.newer, c.time, c.limit), c.expected) << c.name;
    // The list must be an empty array, not null or absent, even when the project has no activities
    // member.
    EXPECT_EQ(syncservice::ActivityPage(json::object(), "", false, false, 0)["activities"], json::array())
        << "a project without activities";
}

// An empty data folder of the test's own.
std::string EmptyDataFolder(const std::string &name)
{
    const std::string folder = korvane::test::TestHomePath() + "/" + name;
    // Files left by an earlier run would be read as entries by a store started here, and would
    // upset the file counts.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// The newest page of the project's activities as a service started on the data folder answers it.
json FeedAfterStart(const std::string &folder, const std::string &project)
{
    // A new store on each call has nothing in memory, so the answer shows what was written to
    // disk.
    syncservice::ProjectStore store(folder + "/projects.json");
    return store.call("/v1/activities/list", kAda, {{"proj_id", project}}).second;
}

ActivityObject AddedQuery(int i)
{
    return {"query", "q-" + std::to_string(i), "query " + std::to_string(i), "", json::object()};
}

TEST(ServiceActivities, AStartedServiceReadsEveryEntryAnEarlierOneWrote)
{
    const std::string folder = EmptyDataFolder("activities-written");
    std::string project;
    json feed;
    {
        syncservice::ProjectStore store(folder + "/projects.json");
        // Creating the project records an entry of its own, which is why three changes give four
        // entries below.
        project = store.call("/v1/projects/create", kAda, {{"name", "P"}}).second.value("proj_id", "");
        for (int i = 0; i < 3; ++i)
            store.recordChange(project, kAda, ActivityKind::Added, AddedQuery(i), json::object());
        feed = store.call("/v1/activities/list", kAda, {{"proj_id", project}}).second;
    }
    ASSERT_EQ(feed["activities"].size(), 4u) << feed.dump();
    EXPECT_EQ(FeedAfterStart(folder, project), feed);

    // A stop while an entry was being written leaves its unfinished file beside the others.
    std::filesystem::path entryFile;
    // Entries lie in files of their own somewhere under the folder, so any regular file not named
    // projects.json is one. Which of them the loop ends on doesn't matter.
    for (const auto &entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename() != "projects.json")
            entryFile = entry.path();
    ASSERT_FALSE(entryFile.empty());
    // The text stops inside a JSON string, so it can't be parsed. The stream is a temporary,
    // closed at the end of the statement, so the file is complete before the next store starts.
    std::ofstream(entryFile.string() + ".new") << R"({"timestamp": 1, "template": "[user] cut)";
    EXPECT_EQ(FeedAfterStart(folder, project), feed) << "the unfinished entry is passed over";
}

TEST(ServiceActivities, EntriesAnOlderServiceKeptInTheProjectsFileAreKeptAfterTheNextChange)
{
    const std::string folder = EmptyDataFolder("activities-older");
    // Built by hand in the older form, where RecordActivity puts the entries inside the project
    // itself instead of in separate files.
    json project{{"proj_id", "p-1"},
                 {"proj_name", "P"},
                 {"owner", {{"uuid", kAda.uuid}, {"name", kAda.name}}},
                 {"members", {{kAda.uuid, "owner"}}},
                 {"connections", json::object()},
                 {"deleted", json::object()}};
    for (int i = 0; i < 3; ++i)
        syncservice::RecordActivity(project, kAda, ActivityKind::Added, AddedQuery(i));
    // Kept as text because the same content is written back later, after a store has rewritten the
    // file.
    const std::string older = json{{"p-1", project}}.dump();
    std::ofstream(folder + "/projects.json") << older;
    ASSERT_EQ(FeedAfterStart(folder, "p-1")["activities"].size(), 3u);
    {
        syncservice::ProjectStore store(folder + "/projects.json");
        // This change adds the fourth entry and also moves the three older ones out of the
        // projects' file, so four entry files are expected further down.
        store.recordChange("p-1", kAda, ActivityKind::Added, AddedQuery(3), json::object());
    }
    const json feed = FeedAfterStart(folder, "p-1");
    ASSERT_EQ(feed["activities"].size(), 4u) << feed.dump();
    EXPECT_EQ(feed["activities"][3]["obj_id"], "q-0") << "the oldest is still there";
    EXPECT_EQ(feed["activities"][0]["obj_id"], "q-3");

    // A stop while they were being written apart: one entry there, the projects' file as it was.
    std::vector<std::filesystem::path> entryFiles;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename() != "projects.json")
            entryFiles.push_back(entry.path());
    ASSERT_EQ(entryFiles.size(), 4u);
    // The directory's order is unspecified, so the one file left may be any of the four, even that
    // of q-3, which the older text lacks. The feed must have three entries either way.
    for (size_t i = 1; i < entryFiles.size(); ++i)
        std::filesystem::remove(entryFiles[i]);
    std::ofstream(folder + "/projects.json") << older;
    EXPECT_EQ(FeedAfterStart(folder, "p-1")["activities"].size(), 3u)
        << "the projects' file still has them all";
}

TEST(ServiceActivities, ARemovedProjectLeavesNoEntriesBehind)
{
    const std::string folder = EmptyDataFolder("activities-removed");
    // This store stays open to the end, so the entry files have to go during the change itself and
    // not at the next start.
    syncservice::ProjectStore store(folder + "/projects.json");
    const std::string project =
        store.call("/v1/projects/create", kAda, {{"name", "P"}}).second.value("proj_id", "");
    store.recordChange(project, kAda, ActivityKind::Added, AddedQuery(0), json::object());
    // The callback edits the projects in place and reports through changed that it did so; the
    // pair is the status and body of the answer.
    store.change([&](json &projects, bool &changed) -> std::pair<int, json> {
        projects.erase(project);
        changed = true;
        return {200, json::object()};
    });
    std::vector<std::string> kept;
    // Only regular files are counted, so an empty directory left behind would not fail the test.
    for (const auto &entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            kept.push_back(entry.path().filename().string());
    EXPECT_EQ(kept, std::vector<std::string>{"projects.json"});
}

} // namespace
