#include "standins/sync/SyncMembers.h"

#include "standins/sync/SyncActivity.h"
#include "standins/sync/SyncPush.h"
#include "standins/sync/SyncStore.h"

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

namespace syncservice {

namespace {

using nlohmann::json;

constexpr size_t kMaxAvatarIds = 100;
constexpr int64_t kMaxAccountIdPage = 500;

std::pair<int, json> MemberRefusal(int status, const char *key)
{
    return {status, json{{"error", key}}};
}

std::string MemberText(const json &body, const char *key)
{
    const auto found = body.find(key);
    return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string InvitationId()
{
    const std::string hex = RandomHex(16);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-4" + hex.substr(13, 3) + "-" + hex.substr(16, 4) +
           "-" + hex.substr(20, 12);
}

bool AssignableRole(const std::string &role)
{
    return role == "admin" || role == "member" || role == "guest";
}

std::string RoleOf(const json &project, const std::string &uuid)
{
    return project["members"].value(uuid, std::string());
}

bool Manages(const json &project, const Member &member)
{
    const std::string role = RoleOf(project, member.uuid);
    return role == "owner" || role == "admin";
}

bool IsOwner(const json &project, const std::string &uuid)
{
    return project["owner"].value("uuid", std::string()) == uuid;
}

json &Invitations(json &project)
{
    if (!project.contains("invitations") || !project["invitations"].is_object())
        project["invitations"] = json::object();
    return project["invitations"];
}

// The entries of "project_members" as objects, none when the list is missing or holds anything else.
std::optional<std::vector<json>> Entries(const json &body)
{
    const auto found = body.find("project_members");
    if (found == body.end() || !found->is_array() || found->empty())
        return std::nullopt;
    std::vector<json> entries;
    for (const json &entry : *found) {
        if (!entry.is_object() || MemberText(entry, "user_id").empty())
            return std::nullopt;
        entries.push_back(entry);
    }
    return entries;
}

// The invitation of that id, its address when there is one.
std::string InvitedAddress(json &project, const std::string &id)
{
    for (const auto &[address, invitation] : Invitations(project).items())
        if (invitation.value("id", std::string()) == id)
            return address;
    return {};
}

json MemberList(json &project, const Directory &directory)
{
    std::vector<json> registered;
    for (const auto &[uuid, role] : project["members"].items()) {
        const std::optional<Person> person = directory.byUuid(uuid);
        registered.push_back({{"user_id", uuid},
                              {"role", role},
                              {"first_name", person ? person->firstName : std::string()},
                              {"last_name", person ? person->lastName : std::string()},
                              {"email", person ? person->name : std::string()},
                              {"has_avatar", person && person->hasAvatar},
                              {"status", "registered"}});
    }
    // The owner first, then by address.
    std::sort(registered.begin(), registered.end(), [](const json &a, const json &b) {
        return std::make_pair(a["role"] != "owner", a["email"].get<std::string>()) <
               std::make_pair(b["role"] != "owner", b["email"].get<std::string>());
    });
    json list = json::array();
    for (json &entry : registered)
        list.push_back(std::move(entry));
    for (const auto &[address, invitation] : Invitations(project).items())
        list.push_back({{"user_id", invitation["id"]},
                        {"role", invitation["role"]},
                        {"first_name", ""},
                        {"last_name", ""},
                        {"email", address},
                        {"has_avatar", false},
                        {"status", "invited"}});
    return json{{"project_members", list}};
}

std::pair<int, json> Invite(json &project, const Directory &directory, const json &body, bool &changed)
{
    const auto found = body.find("emails");
    const std::string role = MemberText(body, "role");
    if (found == body.end() || !found->is_array() || found->empty() || !AssignableRole(role))
        return MemberRefusal(400, "badrequest");
    if (found->size() > kMaxInvitedAddresses)
        return MemberRefusal(400, "toomany");
    std::vector<std::string> addresses;
    for (const json &entry : *found) {
        const std::string address = entry.is_string() ? NormalisedAddress(entry.get<std::string>()) : "";
        if (address.empty())
            return MemberRefusal(400, "bademail");
        addresses.push_back(address);
    }
    json added = json::array();
    for (const std::string &address : addresses) {
        if (const std::optional<Person> person = directory.byName(address)) {
            if (!project["members"].contains(person->uuid)) {
                project["members"][person->uuid] = role;
                Invitations(project).erase(address);
            }
            added.push_back({{"email", address}, {"user_id", person->uuid}, {"status", "registered"}});
            continue;
        }
        // No account has the address: the invitation is kept, nothing is sent.
        json &invitation = Invitations(project)[address];
        if (!invitation.contains("id"))
            invitation["id"] = InvitationId();
        invitation["role"] = role;
        added.push_back({{"email", address}, {"user_id", invitation["id"]}, {"status", "invited"}});
    }
    changed = true;
    return {200, json{{"project_members", added}}};
}

// Checks every entry of "project_members" first (a refusal changes nothing), then applies each to the
// member or invitation it names.
using EntryRefusal = std::function<const char *(const std::string &uuid, const json &entry)>;
using EntryChange =
    std::function<void(const std::string &uuid, const json &entry, const std::string &invited)>;
std::pair<int, json> EditEntries(json &project, const json &body, bool &changed, const EntryRefusal &refusal,
                                 const EntryChange &apply)
{
    const std::optional<std::vector<json>> entries = Entries(body);
    if (!entries)
        return MemberRefusal(400, "badrequest");
    for (const json &entry : *entries) {
        const std::string uuid = MemberText(entry, "user_id");
        if (const char *key = refusal(uuid, entry))
            return MemberRefusal(std::string(key) == "badrole" ? 400 : 403, key);
        if (!project["members"].contains(uuid) && InvitedAddress(project, uuid).empty())
            return MemberRefusal(404, "nomember");
    }
    for (const json &entry : *entries) {
        const std::string uuid = MemberText(entry, "user_id");
        apply(uuid, entry, project["members"].contains(uuid) ? std::string() : InvitedAddress(project, uuid));
    }
    changed = true;
    return {200, json{{"project_members", *entries}}};
}

std::pair<int, json> ChangeRoles(json &project, const json &body, bool &changed)
{
    return EditEntries(
        project, body, changed,
        [&](const std::string &uuid, const json &entry) -> const char * {
            if (!AssignableRole(MemberText(entry, "role")))
                return "badrole";
            return IsOwner(project, uuid) ? "forbidden" : nullptr;
        },
        [&](const std::string &uuid, const json &entry, const std::string &invited) {
            (invited.empty() ? project["members"][uuid] : Invitations(project)[invited]["role"]) =
                MemberText(entry, "role");
        });
}

// Managers remove anyone but the owner; anyone else only leaves.
std::pair<int, json> RemoveMembers(json &project, const Member &member, const json &body, bool &changed)
{
    const bool manages = Manages(project, member);
    return EditEntries(
        project, body, changed,
        [&](const std::string &uuid, const json &) -> const char * {
            return IsOwner(project, uuid) || (!manages && uuid != member.uuid) ? "forbidden" : nullptr;
        },
        [&](const std::string &uuid, const json &, const std::string &invited) {
            if (invited.empty())
                project["members"].erase(uuid);
            else
                Invitations(project).erase(invited);
        });
}

// The uuids of everyone sharing a project with the member, the member left out.
std::set<std::string> SharingWith(const json &projects, const Member &member)
{
    std::set<std::string> people;
    for (const auto &[id, project] : projects.items())
        if (project["members"].contains(member.uuid))
            for (const auto &[uuid, role] : project["members"].items())
                if (uuid != member.uuid)
                    people.insert(uuid);
    return people;
}

std::pair<int, json> AccountIds(const json &projects, const Directory &directory, const Member &member,
                                const json &body)
{
    const int64_t start = body.value("start", int64_t{0});
    const int64_t limit = body.value("limit", kMaxAccountIdPage);
    if (start < 0 || limit < 1 || limit > kMaxAccountIdPage)
        return MemberRefusal(400, "badrequest");
    std::vector<Person> people;
    for (const std::string &uuid : SharingWith(projects, member))
        if (std::optional<Person> person = directory.byUuid(uuid))
            people.push_back(std::move(*person));
    std::sort(people.begin(), people.end(), [](const Person &a, const Person &b) { return a.name < b.name; });
    json page = json::array();
    for (int64_t at = start; at < int64_t(people.size()) && at < start + limit; ++at)
        page.push_back({{"korvane_id", people[size_t(at)].name},
                        {"user_id", people[size_t(at)].uuid},
                        {"has_avatar", people[size_t(at)].hasAvatar}});
    return {200, json{{"korvane_ids", page}, {"total", people.size()}}};
}

std::pair<int, json> Avatars(const json &projects, const Directory &directory, const Member &member,
                             const json &body)
{
    const auto found = body.find("user_ids");
    if (found == body.end() || !found->is_array() || found->size() > kMaxAvatarIds)
        return MemberRefusal(400, "badrequest");
    const std::set<std::string> people = SharingWith(projects, member);
    json avatars = json::array();
    for (const json &id : *found) {
        // Only the pictures of people sharing a project with the asker.
        if (!id.is_string() || !people.count(id.get<std::string>()))
            continue;
        const std::string hex = directory.avatarHex(id.get<std::string>());
        if (!hex.empty())
            avatars.push_back({{"user_id", id}, {"avatar", hex}});
    }
    return {200, json{{"avatars", avatars}}};
}

// A message naming the project: "project" (renamed, removed, the account taken out), "members".
json ProjectMessage(const json &project, const char *kind)
{
    return {{"kind", kind}, {"proj_id", project["proj_id"]}};
}

// Who joined and who left the project since before: an activity each, the members' message for the
// others and the project's for those taken out of it (the one who left hears nothing of it).
void MembersChanged(json &project, const Directory &directory, const Member &changer, const json &before)
{
    const auto memberOf = [&directory](const std::string &uuid) {
        const std::optional<Person> person = directory.byUuid(uuid);
        return person ? Member{uuid, person->name, DisplayName(person->firstName, person->lastName)}
                      : Member{uuid, "", ""};
    };
    for (const auto &[uuid, role] : project["members"].items())
        if (!before.contains(uuid))
            RecordActivity(project, memberOf(uuid), ActivityKind::Joined);
    for (const auto &[uuid, role] : before.items())
        if (!project["members"].contains(uuid)) {
            RecordActivity(project, memberOf(uuid), ActivityKind::Left);
            if (uuid != changer.uuid)
                EnqueuePushForAccount(uuid, ProjectMessage(project, "project"));
        }
    EnqueuePushForProject(project["members"], changer.uuid, ProjectMessage(project, "members"));
}

std::pair<int, json> MemberChange(json &project, const Directory &directory, const std::string &path,
                                  const Member &member, const json &body, bool &changed)
{
    if (path == "/v1/projects/members/remove")
        return RemoveMembers(project, member, body, changed);
    if (!Manages(project, member))
        return MemberRefusal(403, "forbidden");
    if (path == "/v1/projects/members/add")
        return Invite(project, directory, body, changed);
    return ChangeRoles(project, body, changed);
}

std::pair<int, json> ProjectMemberCall(json &projects, const Directory &directory, const std::string &path,
                                       const Member &member, const json &body, bool &changed)
{
    const auto found = projects.find(MemberText(body, "proj_id"));
    if (found == projects.end() || !(*found)["members"].contains(member.uuid))
        return MemberRefusal(403, "forbidden");
    json &project = *found;
    if (path == "/v1/projects/members")
        return {200, MemberList(project, directory)};
    if (path == "/v1/projects/members/remove" || path == "/v1/projects/members/add" ||
        path == "/v1/projects/members/update") {
        const json before = project["members"];
        auto answer = MemberChange(project, directory, path, member, body, changed);
        if (changed)
            MembersChanged(project, directory, member, before);
        return answer;
    }
    // Renaming and removing the project are the owner's.
    if (!IsOwner(project, member.uuid))
        return MemberRefusal(403, "forbidden");
    if (path == "/v1/projects/rename") {
        const std::string name = MemberText(body, "name");
        if (name.empty())
            return MemberRefusal(400, "badrequest");
        project["proj_name"] = name;
        changed = true;
        EnqueuePushForProject(project["members"], member.uuid, ProjectMessage(project, "project"));
        return {200, json{{"proj_id", project["proj_id"]}, {"proj_name", name}}};
    }
    EnqueuePushForProject(project["members"], member.uuid, ProjectMessage(project, "project"));
    projects.erase(found);
    changed = true;
    return {200, json::object()};
}

constexpr const char *kMemberCallPaths[] = {"/v1/projects/rename",         "/v1/projects/delete",
                                            "/v1/projects/members",        "/v1/projects/members/add",
                                            "/v1/projects/members/update", "/v1/projects/members/remove",
                                            "/v1/projects/avatars",        "/v1/account/korvane_ids"};

} // namespace

std::string NormalisedAddress(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    std::string address = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    std::transform(address.begin(), address.end(), address.begin(),
                   [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    const size_t at = address.find('@');
    const size_t dot = address.rfind('.');
    const bool plain = std::all_of(address.begin(), address.end(), [](unsigned char c) {
        return c > ' ' && c < 0x7f && c != ',' && c != ';' && c != '"' && c != '<' && c != '>';
    });
    if (!plain || at == 0 || at == std::string::npos || address.find('@', at + 1) != std::string::npos ||
        dot == std::string::npos || dot < at + 2 || dot + 1 == address.size())
        return {};
    return address;
}

bool IsMemberCall(const std::string &path)
{
    return std::find(std::begin(kMemberCallPaths), std::end(kMemberCallPaths), path) !=
           std::end(kMemberCallPaths);
}

std::pair<int, json> MemberCall(ProjectStore &store, const Directory &directory, const std::string &path,
                                const Member &member, const json &body)
{
    return store.change([&](json &projects, bool &changed) -> std::pair<int, json> {
        if (path == "/v1/account/korvane_ids")
            return AccountIds(projects, directory, member, body);
        if (path == "/v1/projects/avatars")
            return Avatars(projects, directory, member, body);
        return ProjectMemberCall(projects, directory, path, member, body, changed);
    });
}

json RecordedInvitations(ProjectStore &store)
{
    return store
        .change([](json &projects, bool &) -> std::pair<int, json> {
            json list = json::array();
            for (const auto &[id, project] : projects.items())
                if (project.contains("invitations"))
                    for (const auto &[address, invitation] : project["invitations"].items())
                        list.push_back({{"proj_id", id}, {"email", address}, {"role", invitation["role"]}});
            return {200, json{{"invitations", list}}};
        })
        .second;
}

} // namespace syncservice
