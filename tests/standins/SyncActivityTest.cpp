// The sync service's activity records: the line each change makes with its tags and links, rising
// times within a project, and pages newest first before or after a time, of the project or of one
// object.

#include "standins/sync/SyncActivity.h"
#include "standins/sync/SyncProjects.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using syncservice::ActivityKind;
using syncservice::ActivityObject;

const syncservice::Member kAda{"u-ada", "ada@example.com", "Ada L"};

TEST(ServiceActivities, EachChangeMakesItsLine)
{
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
        if (c.object.kind.empty()) {
            EXPECT_FALSE(entry.contains("object")) << c.name;
            continue;
        }
        const json &object = entry["object"]["tag_details"][0];
        EXPECT_EQ(object["value"], "report") << c.name;
        EXPECT_EQ(object.contains("action_param"), c.objectLinked) << c.name;
        if (c.objectLinked) {
            EXPECT_EQ(object["action_param"], (json{{"action", "query"}, {"query_id", "q-1"}})) << c.name;
        }
        EXPECT_EQ(entry["kind"]["tag_details"][0]["value"], "query") << c.name;
        EXPECT_EQ(entry.contains("oldname"), c.kind == ActivityKind::Renamed) << c.name;
    }
}

TEST(ServiceActivities, PagesByTimeNewestFirst)
{
    json project = json::object();
    for (int i = 0; i < 7; ++i)
        syncservice::RecordActivity(
            project, kAda, ActivityKind::Changed,
            {i % 2 ? "connection" : "query", i % 2 ? "c-1" : "q-1", "x", "", json::object()});
    std::vector<int64_t> times;
    for (const json &entry : project["activities"])
        times.push_back(entry["timestamp"]);
    for (size_t i = 1; i < times.size(); ++i)
        ASSERT_LT(times[i - 1], times[i]) << "times rise even within one millisecond";
    const auto page = [&](const std::string &object, bool older, bool newer, int64_t time, size_t limit) {
        std::vector<int64_t> got;
        const json answer = syncservice::ActivityPage(project, object, older, newer, time, limit);
        for (const json &entry : answer["activities"])
            got.push_back(entry["timestamp"]);
        EXPECT_EQ(answer["newest_timestamp"], got.empty() ? 0 : got.front());
        EXPECT_EQ(answer["oldest_timestamp"], got.empty() ? 0 : got.back());
        return got;
    };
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
    EXPECT_EQ(syncservice::ActivityPage(json::object(), "", false, false, 0)["activities"], json::array())
        << "a project without activities";
}

} // namespace
