/*
 * Holds every project in one JSON object in memory and answers calls by checking membership,
 * editing that object, saving it and queueing push messages, mostly with an activity recorded on
 * the way. One non-recursive lock guards it all: save and upload expect it to be held already, and
 * work handed to change must not call back into the store. A project carries its activities in
 * memory, but on disk they are written apart from the projects' file. Messages are queued while
 * the store's lock is held, so the push queues' lock is taken second, and code holding that one
 * must not enter here.
 */
#include "standins/sync/SyncProjects.h"

#include "standins/sync/SyncActivity.h"
#include "standins/sync/SyncPush.h"
#include "standins/sync/SyncStore.h"

#include <ctime>
#include <filesystem>
#include <fstream>

namespace syncservice {

namespace {

using nlohmann::json;

std::pair<int, json> Refused(int status, const char *key)
{
    return {status, json{{"error", key}}};
}

std::string NewUuid()
{
    // The slices below read 32 digits as groups of 8, 4, 4, 4 and 12. Digit 12 opens the third
    // group, where a UUID carries its version, and 4 stands for a random one.
    std::string hex = RandomHex(16);
    hex[12] = '4';
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
           "-" + hex.substr(20, 12);
}

std::string Text(const json &body, const char *key)
{
    // Calling find on JSON that is no object gives end(), so a body of another kind, a missing key
    // and a value that is not a string all read as "". Callers test for empty only.
    const auto found = body.find(key);
    return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

json PublicProject(const json &project, const Member &member)
{
    // The role falls back to "" for an account outside the project, though both callers pass only
    // accounts they have just added or found among the members.
    return {{"proj_id", project["proj_id"]},
            {"proj_name", project["proj_name"]},
            {"user_id", project["owner"]["uuid"]},
            {"korvane_id", project["owner"]["name"]},
            {"proj_role", project["members"].value(member.uuid, "")},
            {"proj_members_count", project["members"].size()}};
}

json PublicConnection(const std::string &id, const json &connection)
{
    // A stored connection does not hold its own id, which is only its key in "connections"; the id
    // is added to a copy so that the stored entry stays without it.
    json answer = connection;
    answer["conn_id"] = id;
    return answer;
}

ActivityObject ConnectionObject(const std::string &id, const json &connection)
{
    // The old name is left empty here; upload fills it in afterwards, as only there the former
    // name is known.
    const std::string name = connection.value("conn_name", "");
    return {"connection", id, name, "", {{"conn_id", id}, {"conn_name", name}}};
}

// The body's paging of an activities call: older or newer than "timestamp", else the newest page.
json ActivitiesAnswer(const json &project, const std::string &objectId, const json &body)
{
    // True and any integer but 0 count as set: 1 is a yes, while the text "1", null or a missing
    // key is a no.
    const auto flag = [&body](const char *key) {
        const auto found = body.find(key);
        return found != body.end() &&
               (found->is_boolean() ? found->get<bool>()
                                    : found->is_number_integer() && found->get<int64_t>() != 0);
    };
    const auto time = body.find("timestamp");
    const int64_t at = time != body.end() && time->is_number_integer() ? time->get<int64_t>() : 0;
    return ActivityPage(project, objectId, flag("older"), flag("newer"), at);
}

// What the other members' clients hear of a change of the project's connections.
void PushConnectionChange(const json &project, const std::string &changer, const std::string &connection)
{
    // The changer's account is skipped by the queues, on all of its tickets; an empty changer
    // matches no account's uuid, so then every member is told.
    EnqueuePushForProject(project["members"], changer,
                          {{"kind", "connection"}, {"proj_id", project["proj_id"]}, {"conn_id", connection}});
}

std::string HashOf(const std::string &name, const std::string &type, const std::string &text)
{
    // The line breaks keep the fields apart: name "ab" with type "c" and name "a" with type "bc"
    // would otherwise feed the same bytes to the hash.
    return Sha256Hex(name + '\n' + type + '\n' + text);
}

} // namespace

// The activities' folder is derived from m_file because the parameter has been moved from by then.
// This works only while m_file is declared before m_activities in the class, since members are
// initialised in the order of declaration.
ProjectStore::ProjectStore(std::string file)
    : m_file(std::move(file)),
      m_activities((std::filesystem::path(m_file).parent_path() / "activities").string()),
      m_projects(json::object())
{
    std::ifstream in(m_file);
    if (in) {
        // With exceptions turned off, broken text gives a discarded value instead of a throw. That
        // is no object, so the store starts empty, just as it does without a file.
        json stored = json::parse(in, nullptr, false);
        if (stored.is_object())
            m_projects = std::move(stored);
    }
    // Comes after the projects are in place, because it is handed them to load their activities.
    m_activities.load(m_projects);
}

// The new activities first: a stop in between leaves entries of a project the file does not hold yet,
// which the next start passes over, rather than a project without its activities.
void ProjectStore::save()
{
    m_activities.save(m_projects);
    // Copying field by field leaves the activities out without first duplicating them, and
    // m_projects itself keeps them.
    json stored = json::object();
    for (auto project = m_projects.begin(); project != m_projects.end(); ++project) {
        json &kept = stored[project.key()] = json::object();
        for (auto field = project->begin(); field != project->end(); ++field)
            if (field.key() != "activities")
                kept[field.key()] = *field;
    }
    ReplaceFile(m_file, stored.dump());
}

void ProjectStore::reset()
{
    std::lock_guard lock(m_lock);
    m_projects = json::object();
    m_activities.reset();
    // Writes the empty object over the file, so that a restart does not bring the old projects
    // back.
    save();
}

std::pair<int, json> ProjectStore::change(const Change &work)
{
    // The work edits m_projects in place under this lock, so it must not keep the reference after
    // it returns. As changed starts out false, work that only reads costs no write.
    std::lock_guard lock(m_lock);
    bool changed = false;
    auto answer = work(m_projects, changed);
    if (changed)
        save();
    return answer;
}

std::pair<int, json> ProjectStore::call(const std::string &path, const Member &member, const json &body)
{
    std::lock_guard lock(m_lock);
    // Creating and listing come before the membership check because they name no existing project.
    // A path that works on one project belongs below that check.
    if (path == "/v1/projects/create") {
        const std::string name = Text(body, "name");
        if (name.empty())
            return Refused(400, "badrequest");
        const std::string id = NewUuid();
        // The creator is both the recorded owner and the only member, so the new project passes
        // the membership checks of later calls at once.
        m_projects[id] = {{"proj_id", id},
                          {"proj_name", name},
                          {"owner", {{"uuid", member.uuid}, {"name", member.name}}},
                          {"members", {{member.uuid, "owner"}}},
                          {"connections", json::object()},
                          {"deleted", json::object()}};
        RecordActivity(m_projects[id], member, ActivityKind::Created);
        save();
        return {200, PublicProject(m_projects[id], member)};
    }
    if (path == "/v1/projects/list") {
        json projects = json::array();
        for (const auto &[id, project] : m_projects.items())
            if (project["members"].contains(member.uuid))
                projects.push_back(PublicProject(project, member));
        return {200, json{{"projects", projects}}};
    }
    // Everything else names one project of the member's.
    const auto found = m_projects.find(Text(body, "proj_id"));
    // A body without "proj_id" looks up the empty key and ends here too. An unknown path also gets
    // 403 rather than 404 unless the caller is a member of the project it names.
    if (found == m_projects.end() || !(*found)["members"].contains(member.uuid))
        return Refused(403, "forbidden");
    // A reference into m_projects, not a copy: what the branches below change is what save writes.
    json &project = *found;
    if (path == "/v1/connections/list") {
        json connections = json::array();
        for (const auto &[id, connection] : project["connections"].items())
            connections.push_back(PublicConnection(id, connection));
        // Only the ids of the removed connections go out; the stored removal times stay here.
        json deleted = json::array();
        for (const auto &[id, when] : project["deleted"].items())
            deleted.push_back(id);
        return {200, json{{"connections", connections}, {"deleted", deleted}}};
    }
    if (path == "/v1/connections/upload")
        return upload(project, member, body);
    if (path == "/v1/connections/delete") {
        const std::string id = Text(body, "conn_id");
        if (!project["connections"].contains(id))
            return Refused(404, "noconnection");
        // Recorded before the erase, because the activity takes the connection's name from the
        // entry that is about to go.
        RecordActivity(project, member, ActivityKind::Removed,
                       ConnectionObject(id, project["connections"][id]));
        project["connections"].erase(id);
        // The tombstone is what later lists report under "deleted", so a client that was away
        // still learns of the removal.
        project["deleted"][id] = std::time(nullptr);
        save();
        PushConnectionChange(project, member.uuid, id);
        return {200, json::object()};
    }
    if (path == "/v1/activities/list")
        return {200, ActivitiesAnswer(project, "", body)};
    if (path == "/v1/activities/object") {
        // An empty object id is how the project-wide list above asks for its page, so it must be
        // refused here or the caller would get an answer for the whole project.
        const std::string objectId = Text(body, "obj_id");
        if (objectId.empty())
            return Refused(400, "badrequest");
        return {200, ActivitiesAnswer(project, objectId, body)};
    }
    return Refused(404, "notfound");
}

// A new connection (no "conn_id") or a change of one whose hash the uploader last saw ("base_hash"):
// another change in between is a conflict, a name another connection of the project has is refused.
std::pair<int, json> ProjectStore::upload(json &project, const Member &member, const json &body)
{
    // The connection must arrive as a text that holds a JSON object. Sent as a nested object
    // instead, it reads as "", which does not parse, and the upload is refused.
    const std::string name = Text(body, "conn_name"), type = Text(body, "conn_type"),
                      text = Text(body, "json");
    if (name.empty() || type.empty() || !json::parse(text, nullptr, false).is_object())
        return Refused(400, "badrequest");
    std::string id = Text(body, "conn_id");
    json &connections = project["connections"];
    if (!id.empty()) {
        if (!connections.contains(id))
            return Refused(404, "noconnection");
        // If the uploader last saw hash A and someone has since stored B, its base hash A no
        // longer matches and it gets 409 with B. A missing base hash reads as "" and is treated as
        // a mismatch as well.
        const std::string current = connections[id]["hash"];
        if (Text(body, "base_hash") != current)
            return {409, json{{"error", "conflict"}, {"hash", current}}};
    }
    // Two connections may share a name as long as their types differ. For a new connection id is
    // still empty, so every entry is compared; for a change its own entry is passed over, so it
    // may keep its name.
    for (const auto &[otherId, other] : connections.items())
        if (otherId != id && other["conn_name"] == name && other["conn_type"] == type)
            return Refused(409, "nametaken");
    // Must be settled before id receives a new uuid below, as an empty id is the only sign of a
    // new connection.
    const bool added = id.empty();
    // Read now, because the assignment below replaces the whole entry and the former name with it.
    const std::string oldName = added ? std::string() : connections[id].value("conn_name", "");
    if (added)
        id = NewUuid();
    const std::string hash = HashOf(name, type, text);
    connections[id] = {{"conn_name", name}, {"conn_type", type},       {"json", text},
                       {"hash", hash},      {"modifier", member.name}, {"time", std::time(nullptr)}};
    ActivityObject object = ConnectionObject(id, connections[id]);
    object.oldName = oldName;
    // A rename takes precedence: an upload that alters both the name and the content is recorded
    // once, as Renamed.
    RecordActivity(project, member,
                   added             ? ActivityKind::Added
                   : oldName != name ? ActivityKind::Renamed
                                     : ActivityKind::Changed,
                   object);
    save();
    PushConnectionChange(project, member.uuid, id);
    return {200, json{{"conn_id", id}, {"hash", hash}}};
}

void ProjectStore::recordChange(const std::string &project, const Member &actor, ActivityKind kind,
                                const ActivityObject &object, const json &message)
{
    std::lock_guard lock(m_lock);
    const auto found = m_projects.find(project);
    // An unknown project is passed over in silence, with neither an activity nor a message.
    if (found == m_projects.end())
        return;
    RecordActivity(*found, actor, kind, object);
    // Nothing else of the project changed: its file stays as it is.
    m_activities.save(m_projects);
    EnqueuePushForProject((*found)["members"], actor.uuid, message);
}

std::pair<std::set<std::string>, int64_t> ProjectStore::ownedBy(const std::string &ownerUuid)
{
    std::lock_guard lock(m_lock);
    std::pair<std::set<std::string>, int64_t> owned;
    for (const auto &[id, project] : m_projects.items()) {
        if (project["owner"].value("uuid", "") != ownerUuid)
            continue;
        owned.first.insert(id);
        // Tombstones are not counted. An owner of two projects with 3 and 4 connections gets both
        // ids and 7.
        owned.second += int64_t(project["connections"].size());
    }
    return owned;
}

int ProjectStore::connectionAccess(const std::string &project, const std::string &memberUuid,
                                   const std::string &connection)
{
    std::lock_guard lock(m_lock);
    const auto found = m_projects.find(project);
    // Membership is tested first, so only a member can learn that a connection does not exist; an
    // unknown project looks the same as a foreign one.
    if (found == m_projects.end() || !(*found)["members"].contains(memberUuid))
        return 403;
    return (*found)["connections"].contains(connection) ? 0 : 404;
}

std::pair<int, json> ProjectStore::changeAsOtherMember(const json &body)
{
    std::lock_guard lock(m_lock);
    // Neither membership nor a base hash is asked for here, so the change goes through whatever
    // state the connection is in.
    const auto found = m_projects.find(Text(body, "proj_id"));
    const std::string id = Text(body, "conn_id");
    if (found == m_projects.end() || !(*found)["connections"].contains(id))
        return Refused(404, "noconnection");
    json &connections = (*found)["connections"];
    // The empty uuid belongs to no account; only the name given as modifier shows up as the actor.
    const Member other{"", body.value("modifier", std::string("another member")), ""};
    if (body.value("delete", false)) {
        RecordActivity(*found, other, ActivityKind::Removed, ConnectionObject(id, connections[id]));
        connections.erase(id);
        (*found)["deleted"][id] = std::time(nullptr);
    } else {
        json &connection = connections[id];
        if (body.contains("json"))
            connection["json"] = Text(body, "json");
        if (body.contains("conn_name"))
            connection["conn_name"] = Text(body, "conn_name");
        connection["modifier"] = body.value("modifier", std::string("another member"));
        connection["time"] = std::time(nullptr);
        // Has to follow the edits above, as it covers their result. A client that still holds the
        // former hash then runs into the conflict answer of upload.
        connection["hash"] = HashOf(connection["conn_name"], connection["conn_type"], connection["json"]);
        RecordActivity(*found, other, ActivityKind::Changed, ConnectionObject(id, connection));
    }
    save();
    // Made by no member of this service: every member hears of it.
    PushConnectionChange(*found, "", id);
    return {200, json::object()};
}

std::pair<int, json> ProjectStore::putAsOwner(const json &body, const Member &owner, const json &members)
{
    std::lock_guard lock(m_lock);
    std::string id = Text(body, "proj_id");
    if (id.empty()) {
        // The new project gets no members yet; they are filled in below together with those of an
        // existing project.
        id = NewUuid();
        m_projects[id] = {{"proj_id", id},
                          {"owner", {{"uuid", owner.uuid}, {"name", owner.name}}},
                          {"connections", json::object()},
                          {"deleted", json::object()}};
    } else if (!m_projects.contains(id) || m_projects[id]["owner"]["uuid"] != owner.uuid) {
        // A project of another owner gets the same answer as one that does not exist.
        return Refused(404, "notfound");
    }
    json &project = m_projects[id];
    // An empty or missing name leaves the present one as it is.
    if (const std::string name = Text(body, "proj_name"); !name.empty())
        project["proj_name"] = name;
    // A copy, needed because the next line overwrites the members and the loop at the end compares
    // the two sets.
    const json before = project.value("members", json::object());
    project["members"] = members;
    // Set after the replacement, so the owner keeps the role even when the given members leave the
    // account out or name another role for it.
    project["members"][owner.uuid] = "owner";
    save();
    // The members and those taken out hear of it; the owner made it.
    const json message{{"kind", "project"}, {"proj_id", id}};
    EnqueuePushForProject(project["members"], owner.uuid, message);
    // The project's push reaches present members only. If the members were o, a and b and are now
    // o and b, this loop is what tells a.
    for (const auto &[uuid, role] : before.items())
        if (!project["members"].contains(uuid))
            EnqueuePushForAccount(uuid, message);
    return {200, json{{"proj_id", id}}};
}

} // namespace syncservice
