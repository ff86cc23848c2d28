// Project members through the library at the started service, each account on a record of its own
// with the host's project table: invited, listed (cached and from the service), re-roled and leaving;
// what a plain member is refused; the project renamed and removed by its owner; the account ids of
// people sharing a project, page by page; the members' pictures.

#include "SyncServiceSuite.h"
#include "cloud/QCXCenter.h"
#include "cloud/QCXCenterHostTables.h"
#include "cloud/sync/korvanesync.h"
#include "model/TAdmProject.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

constexpr const char *kMembersPassword = "river 4 lantern slowly";

// The last pictures the host was asked to fetch: the JSON and the requester.
std::string g_avatarsWanted;
void *g_avatarRequester = nullptr;

class LibraryMembers : public SyncServiceSuite
{
protected:
    static void SetUpTestSuite()
    {
        QCXCenter::defaultCenter(); // registers the host's tables
        StartService("library-members");
    }
    void SetUp() override
    {
        SyncServiceSuite::SetUp();
        qcx_callback_auth auth{};
        auth.download_user_avatars_in_json_async = [](struct_qcx_data *, const char *wanted,
                                                      void *requester) {
            g_avatarsWanted = wanted;
            g_avatarRequester = requester;
        };
        qcx_global_init_callback_auth(&auth);
        g_avatarsWanted.clear();
        kept = TAdmProject::projects();
        TAdmProject::projects().clear();
        for (const char *name : {"ada", "bob", "eve"}) {
            const std::string id = std::string(name) + "@example.com";
            ASSERT_TRUE(MakeAccount({{"name", id}, {"password", kMembersPassword}, {"first_name", name}}));
            struct_qcx_data *data = qcx_create_data(this, 3, 1);
            qcx_set_data_service_address(data, service->address().c_str());
            int64_t error = 0;
            ASSERT_EQ(qcx_auth_login(data, id.c_str(), kMembersPassword, &error), QCX_OK) << error;
            records[name] = data;
        }
        const auto [status, text] =
            service->post("/v1/projects/create", json{{"ticket", Ticket("ada")}, {"name", "P"}}.dump());
        project = json::parse(text).value("proj_id", "");
        ASSERT_FALSE(project.empty());
    }
    void TearDown() override
    {
        for (auto &[name, data] : records)
            qcx_free_data(data);
        QCXRegisterHostCallbackTables();
        TAdmProject::projects() = kept;
    }
    std::string Ticket(const char *who) { return qcx_string_get(records[who]->ticket->ticket); }
    std::string Uuid(const char *who) { return qcx_string_get(records[who]->user_info->user_uuid); }
    // A member call with its JSON; the result and the answer's text ("" when none).
    using MemberCall = int (*)(struct_qcx_data *, const char *, const char *, struct_qcx_json **);
    std::pair<int, std::string> Change(MemberCall call, void (*release)(struct_qcx_json *), const char *who,
                                       const json &body)
    {
        struct_qcx_json *out = nullptr;
        const int result = call(records[who], project.c_str(), body.dump().c_str(), &out);
        const std::string text = result == QCX_OK && out ? qcx_json_get_string(out) : "";
        release(out);
        return {result, text};
    }
    int Invite(const char *who, const std::string &address, const char *role)
    {
        struct_qcx_json *out = nullptr;
        const std::string body = json{{"project_members", {{{"email", address}}}}, {"role", role}}.dump();
        const int result =
            qcx_sync_add_obj_project_members_to_sync(records[who], project.c_str(), body.c_str(), &out, this);
        qcx_sync_add_obj_project_members_to_sync_free(out);
        return result;
    }
    int ReRole(const char *who, const std::string &uuid, const char *role)
    {
        return Change(qcx_sync_update_obj_project_members_to_sync,
                      qcx_sync_update_obj_project_members_to_sync_free, who,
                      {{"project_members", {{{"user_id", uuid}, {"role", role}}}}})
            .first;
    }
    int Remove(const char *who, const std::string &uuid)
    {
        return Change(qcx_sync_remove_obj_project_members_from_sync,
                      qcx_sync_remove_obj_project_members_from_sync_free, who,
                      {{"project_members", {{{"user_id", uuid}}}}})
            .first;
    }
    // The members as the service lists them for who, address -> role; nothing when the read fails.
    std::map<std::string, std::string> Members(const char *who, bool cached = false)
    {
        struct_qcx_json *out = nullptr;
        const int result = cached
                               ? qcx_get_cached_project_members_json(records[who], project.c_str(), &out)
                               : qcx_sync_get_project_members_json(records[who], project.c_str(), &out, this);
        std::map<std::string, std::string> members;
        const json list = result == QCX_OK ? json::parse(qcx_json_get_string(out)) : json::object();
        for (const json &m : list.value("project_members", json::array()))
            members[m["email"]] = m["role"];
        (cached ? qcx_get_cached_project_members_json_free : qcx_sync_get_project_members_json_free)(out);
        return members;
    }
    TAdmProjectPtr HostProject() const
    {
        for (const TAdmProjectPtr &p : TAdmProject::projects())
            if (p->qcxProjectUUID().toStdString() == project)
                return p;
        return nullptr;
    }
    std::map<std::string, struct_qcx_data *> records;
    std::string project;
    std::remove_reference_t<decltype(TAdmProject::projects())> kept;
};

TEST_F(LibraryMembers, AnInvitedMemberSyncsTheProjectIsReRoledAndLeaves)
{
    ASSERT_EQ(Invite("ada", "  BOB@example.com ", "member"), QCX_OK);
    int32_t changed = 0;
    ASSERT_EQ(qcx_sync_project(records["bob"], &changed), QCX_OK);
    EXPECT_EQ(changed, 1);
    ASSERT_TRUE(HostProject());
    EXPECT_EQ(HostProject()->qcxRole(), "member");
    EXPECT_EQ(HostProject()->qcxProjectMembersCount(), 2);

    // Nothing cached before the service was asked; then the same list either way.
    EXPECT_TRUE(Members("ada", true).empty());
    const std::map<std::string, std::string> expected = {{"ada@example.com", "owner"},
                                                         {"bob@example.com", "member"}};
    EXPECT_EQ(Members("ada"), expected);
    EXPECT_EQ(Members("ada", true), expected);
    // Another user's record never sees ada's cached list.
    EXPECT_TRUE(Members("bob", true).empty());

    ASSERT_EQ(ReRole("ada", Uuid("bob"), "guest"), QCX_OK);
    EXPECT_EQ(Members("bob")["bob@example.com"], "guest");

    // Leaving is the removal of one's own id: the project leaves this computer too.
    ASSERT_EQ(Remove("bob", Uuid("bob")), QCX_OK);
    EXPECT_FALSE(HostProject());
    EXPECT_EQ(Members("ada"), (std::map<std::string, std::string>{{"ada@example.com", "owner"}}));
}

TEST_F(LibraryMembers, APlainMemberIsRefusedWithTheRoleErrorAndChangesNothing)
{
    ASSERT_EQ(Invite("ada", "bob@example.com", "member"), QCX_OK);
    const std::map<std::string, std::string> before = Members("ada");
    struct Case
    {
        const char *what, *who;
        std::function<int()> call;
    };
    const Case cases[] = {
        {"invite", "bob", [&] { return Invite("bob", "eve@example.com", "admin"); }},
        {"re-role", "bob", [&] { return ReRole("bob", Uuid("ada"), "guest"); }},
        {"remove the owner", "bob", [&] { return Remove("bob", Uuid("ada")); }},
        {"read as outsider", "eve", [&] { return Members("eve").empty() ? QCX_FAILED : QCX_OK; }},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.call(), QCX_FAILED) << c.what;
        EXPECT_EQ(qcx_get_data_error_no(records[c.who]), QCX_ERR_FORBIDDEN) << c.what;
    }
    EXPECT_STREQ(qcx_get_error_key(QCX_ERR_FORBIDDEN), "qcxerrforbidden");
    EXPECT_EQ(Members("ada"), before);
}

TEST_F(LibraryMembers, TheOwnerRenamesAndRemovesTheProjectAndOnlyTheOwner)
{
    ASSERT_EQ(Invite("ada", "bob@example.com", "admin"), QCX_OK);
    int32_t changed = 0;
    ASSERT_EQ(qcx_sync_project(records["bob"], &changed), QCX_OK);
    const TAdmProjectPtr local = HostProject();
    ASSERT_TRUE(local);
    // An admin is no owner: the rename is refused and the name stays at the service.
    local->setName("By bob");
    EXPECT_EQ(qcx_sync_update_obj_project_to_sync(records["bob"], local.get(), "P"), QCX_FAILED);
    EXPECT_EQ(qcx_get_data_error_no(records["bob"]), QCX_ERR_FORBIDDEN);
    EXPECT_EQ(qcx_sync_remove_obj_project_from_sync(records["bob"], local.get()), QCX_FAILED);
    ASSERT_TRUE(HostProject());

    // The same project object renamed and removed on ada's record.
    local->setName("Renamed");
    ASSERT_EQ(qcx_sync_update_obj_project_to_sync(records["ada"], local.get(), "By bob"), QCX_OK);
    local->setName("P");
    ASSERT_EQ(qcx_sync_project(records["bob"], &changed), QCX_OK);
    EXPECT_EQ(HostProject()->name(), "Renamed");
    ASSERT_EQ(qcx_sync_remove_obj_project_from_sync(records["ada"], HostProject().get()), QCX_OK);
    EXPECT_FALSE(HostProject());
    EXPECT_TRUE(Members("bob").empty());
}

TEST_F(LibraryMembers, AccountIdsComePageByPageFromTheLastProjectSync)
{
    ASSERT_EQ(Invite("ada", "bob@example.com", "member"), QCX_OK);
    ASSERT_TRUE(MakeAccount({{"name", "cat@example.com"}, {"password", kMembersPassword}}));
    ASSERT_EQ(Invite("ada", "cat@example.com", "guest"), QCX_OK);
    const auto pages = [&](const char *who, int32_t size, int32_t ascending) {
        std::vector<std::vector<std::string>> list;
        struct_qcx_korvane_ids *cursor = nullptr;
        EXPECT_EQ(qcx_get_cached_korvane_ids(records[who], &cursor, ascending), QCX_OK);
        for (int i = 0; i < 5; ++i) {
            struct_qcx_json *page = nullptr;
            EXPECT_EQ(qcx_get_cached_korvane_ids_json(records[who], cursor, size, &page), QCX_OK);
            if (!page)
                break;
            std::vector<std::string> ids;
            const json entries = json::parse(qcx_json_get_string(page))["korvane_ids"];
            for (const json &entry : entries)
                ids.push_back(entry["korvane_id"]);
            list.push_back(ids);
            qcx_get_cached_korvane_ids_json_free(page);
        }
        qcx_get_cached_korvane_ids_free(records[who], cursor);
        return list;
    };
    // Before any project sync nothing is kept; no call is made for it.
    EXPECT_TRUE(pages("ada", 2, 1).empty());
    int32_t changed = 0;
    for (const char *who : {"ada", "eve"})
        ASSERT_EQ(qcx_sync_project(records[who], &changed), QCX_OK);
    using Pages = std::vector<std::vector<std::string>>;
    EXPECT_EQ(pages("ada", 1, 1), (Pages{{"bob@example.com"}, {"cat@example.com"}}));
    EXPECT_EQ(pages("ada", 5, 0), (Pages{{"cat@example.com", "bob@example.com"}}));
    // An account that shares no project sees nobody.
    EXPECT_TRUE(pages("eve", 250, 1).empty());
}

TEST_F(LibraryMembers, MissingPicturesAreAskedForAndDownloadedWhereTheListSaysTheyAre)
{
    ASSERT_EQ(Invite("ada", "bob@example.com", "member"), QCX_OK);
    const std::string picture("\x89PNG\r\n", 6);
    std::string hex;
    for (unsigned char c : picture)
        hex += "0123456789abcdef"[c >> 4], hex += "0123456789abcdef"[c & 15];
    ASSERT_EQ(
        service->post("/v1/account/avatar", json{{"ticket", Ticket("ada")}, {"avatar", hex}}.dump()).first,
        200);

    struct_qcx_json *out = nullptr;
    ASSERT_EQ(qcx_sync_get_project_members_json(records["bob"], project.c_str(), &out, this), QCX_OK);
    std::string path;
    const json members = json::parse(qcx_json_get_string(out))["project_members"];
    for (const json &m : members)
        if (m["email"] == "ada@example.com")
            path = m["avatar_local_path"];
        else
            EXPECT_EQ(m["avatar_local_path"], "") << "no picture";
    qcx_sync_get_project_members_json_free(out);
    const std::string name = "/avatars/" + Uuid("ada") + ".img";
    ASSERT_GT(path.size(), name.size());
    EXPECT_EQ(path.substr(path.size() - name.size()), name);
    EXPECT_EQ(g_avatarRequester, this);
    EXPECT_EQ(json::parse(g_avatarsWanted), json({{"user_ids", {Uuid("ada")}}}));

    ASSERT_EQ(
        qcx_user_info_download_user_avatars_in_json(records["bob"], g_avatarsWanted.c_str(), &out, nullptr),
        QCX_OK);
    EXPECT_EQ(json::parse(qcx_json_get_string(out))["avatars"][0]["avatar_local_path"], path);
    qcx_user_info_download_user_avatars_in_json_free(out);
    std::ifstream file(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), picture);
    // Somebody sharing nothing gets no picture.
    ASSERT_EQ(
        qcx_user_info_download_user_avatars_in_json(records["eve"], g_avatarsWanted.c_str(), &out, nullptr),
        QCX_OK);
    EXPECT_TRUE(json::parse(qcx_json_get_string(out))["avatars"].empty());
    qcx_user_info_download_user_avatars_in_json_free(out);
}

} // namespace
