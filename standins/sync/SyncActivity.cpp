#include "standins/sync/SyncActivity.h"

#include "standins/sync/SyncProjects.h"

#include <chrono>
#include <vector>

namespace syncservice {

namespace {

using nlohmann::json;

int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The acting member as a bold link to the member.
json ActorTag(const Member &actor)
{
    return {
        {"format", "b"},
        {"tag_details", json::array({{{"value", actor.displayName},
                                      {"email", actor.name},
                                      {"user_id", actor.uuid},
                                      {"action_param", {{"action", "user"}, {"user_id", actor.uuid}}}}})}};
}

// The object as a link while it exists, as plain text once removed.
json ObjectTag(const ActivityObject &object, bool linked)
{
    json detail{{"value", object.name}};
    if (linked) {
        json param = object.param.is_object() ? object.param : json::object();
        param["action"] = object.kind;
        detail["action_param"] = param;
    }
    return {{"tag_details", json::array({detail})}};
}

const char *TemplateOf(ActivityKind kind)
{
    switch (kind) {
    case ActivityKind::Created:
        return "[user] created the project.";
    case ActivityKind::Added:
        return "[user] added the [kind] [object].";
    case ActivityKind::Changed:
        return "[user] modified the [kind] [object].";
    case ActivityKind::Renamed:
        return "[user] renamed the [kind] [oldname] to [object].";
    case ActivityKind::Removed:
        return "[user] removed the [kind] [object].";
    case ActivityKind::Joined:
        return "[user] joined the project.";
    case ActivityKind::Left:
        return "[user] left the project.";
    }
    return "[user]";
}

} // namespace

std::string DisplayName(const std::string &firstName, const std::string &lastName)
{
    return firstName.empty() || lastName.empty() ? firstName + lastName : firstName + ' ' + lastName;
}

void RecordActivity(json &project, const Member &actor, ActivityKind kind, const ActivityObject &object)
{
    json &list = project["activities"];
    if (!list.is_array())
        list = json::array();
    int64_t time = NowMs();
    if (!list.empty() && list.back().value("timestamp", int64_t{0}) >= time)
        time = list.back()["timestamp"].get<int64_t>() + 1;
    json entry{{"timestamp", time},
               {"user_id", actor.uuid},
               {"obj_id", object.id},
               {"template", TemplateOf(kind)},
               {"user", ActorTag(actor)}};
    if (!object.kind.empty()) {
        entry["kind"] = {{"tag_details", json::array({{{"value", object.kind}}})}};
        entry["object"] = ObjectTag(object, kind != ActivityKind::Removed);
    }
    if (kind == ActivityKind::Renamed)
        entry["oldname"] = {{"tag_details", json::array({{{"value", object.oldName}}})}};
    list.push_back(std::move(entry));
}

json ActivityPage(const json &project, const std::string &objectId, bool older, bool newer, int64_t time,
                  size_t limit)
{
    json page = json::array();
    const auto found = project.find("activities");
    if (found != project.end() && found->is_array()) {
        std::vector<const json *> matching;
        for (const json &entry : *found) {
            const int64_t at = entry.value("timestamp", int64_t{0});
            if (!objectId.empty() && entry.value("obj_id", "") != objectId)
                continue;
            if ((older && at >= time) || (newer && at <= time))
                continue;
            matching.push_back(&entry);
        }
        // Newest first; a newer page is the one just after the time, an older one just before it.
        const size_t count = std::min(limit, matching.size());
        const size_t first = newer ? 0 : matching.size() - count;
        for (size_t i = first + count; i-- > first;)
            page.push_back(*matching[i]);
    }
    const int64_t newest = page.empty() ? 0 : page.front().value("timestamp", int64_t{0});
    const int64_t oldest = page.empty() ? 0 : page.back().value("timestamp", int64_t{0});
    return {{"activities", page}, {"newest_timestamp", newest}, {"oldest_timestamp", oldest}};
}

} // namespace syncservice
