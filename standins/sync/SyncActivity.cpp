#include "standins/sync/SyncActivity.h"

#include "standins/sync/SyncProjects.h"
#include "standins/sync/SyncStore.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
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

ActivityFiles::ActivityFiles(std::string folder) : m_folder(std::move(folder))
{
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
}

std::string ActivityFiles::folderOf(const std::string &project) const
{
    return (std::filesystem::path(m_folder) / Sha256Hex(project)).string();
}

void ActivityFiles::load(json &projects)
{
    const auto timeOf = [](const json &entry) { return entry.value("timestamp", int64_t{0}); };
    for (auto project = projects.begin(); project != projects.end(); ++project) {
        json entries = json::array();
        std::error_code error;
        for (const auto &file : std::filesystem::directory_iterator(folderOf(project.key()), error)) {
            // A ".new" file is one a stop cut off before it took the entry's name.
            if (file.path().extension() != ".json")
                continue;
            std::ifstream in(file.path());
            json entry = json::parse(in, nullptr, false);
            if (entry.is_object() && entry.contains("timestamp"))
                entries.push_back(std::move(entry));
        }
        std::sort(entries.begin(), entries.end(),
                  [&](const json &a, const json &b) { return timeOf(a) < timeOf(b); });
        // An older service kept the entries in the projects' file; a stop while they were being
        // written here leaves fewer here than there.
        const auto kept = project->find("activities");
        if (kept != project->end() && kept->is_array() && kept->size() > entries.size()) {
            m_saved[project.key()] = 0;
            continue;
        }
        m_saved[project.key()] = entries.size();
        if (!entries.empty())
            (*project)["activities"] = std::move(entries);
    }
}

void ActivityFiles::save(const json &projects)
{
    std::error_code error;
    for (auto saved = m_saved.begin(); saved != m_saved.end();) {
        if (projects.contains(saved->first)) {
            ++saved;
            continue;
        }
        std::filesystem::remove_all(folderOf(saved->first), error);
        saved = m_saved.erase(saved);
    }
    for (auto project = projects.begin(); project != projects.end(); ++project) {
        const auto list = project->find("activities");
        if (list == project->end() || !list->is_array())
            continue;
        size_t &saved = m_saved[project.key()];
        if (saved >= list->size())
            continue;
        const std::string folder = folderOf(project.key());
        std::filesystem::create_directories(folder, error);
        // Times are unique within a project, so each entry has a name of its own.
        for (; saved < list->size(); ++saved) {
            const json &entry = (*list)[saved];
            const std::string name = std::to_string(entry.value("timestamp", int64_t{0})) + ".json";
            if (!ReplaceFile(folder + '/' + name, entry.dump()))
                break;
        }
    }
}

void ActivityFiles::reset()
{
    m_saved.clear();
    std::error_code error;
    std::filesystem::remove_all(m_folder, error);
    std::filesystem::create_directories(m_folder, error);
}

} // namespace syncservice
