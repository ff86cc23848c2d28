// Project members at the started service, asked directly: who may invite, re-role, remove, rename and
// remove the project, what an invitation keeps, and whose account ids and pictures an account sees.

#include "SyncServiceSuite.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

class ServiceMembers : public SyncServiceSuite
{
protected:
    static void SetUpTestSuite() { StartService("service-members"); }
    void SetUp() override
    {
        SyncServiceSuite::SetUp();
        for (const char *name : {"ada@example.com", "bob@example.com", "cat@example.com", "eve@example.com"})
            tickets[name] = service->ticketFor(name);
        project = As("ada", "/v1/projects/create", {{"name", "P"}}).second.value("proj_id", "");
        ASSERT_FALSE(project.empty());
        ASSERT_EQ(Invite("ada", {"bob@example.com"}, "admin").first, 200);
        ASSERT_EQ(Invite("ada", {"cat@example.com"}, "member").first, 200);
    }
    // A call as the account of that short name (ada, bob, ...), in the project unless it names another.
    std::pair<int, json> As(const std::string &who, const std::string &path, json body)
    {
        body["ticket"] = tickets[who + "@example.com"];
        if (!body.contains("proj_id") && !project.empty())
            body["proj_id"] = project;
        const auto [status, text] = service->post(path, body.dump());
        return {status, json::parse(text, nullptr, false)};
    }
    std::pair<int, json> Invite(const std::string &who, const json &emails, const std::string &role)
    {
        return As(who, "/v1/projects/members/add", {{"emails", emails}, {"role", role}});
    }
    // The members as the owner reads them: address -> role (invitations marked "invited:<role>").
    std::map<std::string, std::string> Members()
    {
        std::map<std::string, std::string> members;
        const json list = As("ada", "/v1/projects/members", {}).second["project_members"];
        for (const json &m : list)
            members[m["email"]] =
                (m["status"] == "registered" ? "" : "invited:") + m["role"].get<std::string>();
        return members;
    }
    std::string UuidOf(const std::string &address)
    {
        const json list = As("ada", "/v1/projects/members", {}).second["project_members"];
        for (const json &m : list)
            if (m["email"] == address)
                return m["user_id"];
        return {};
    }
    std::string ProjectName(const std::string &who)
    {
        const json list = As(who, "/v1/projects/list", {}).second["projects"];
        for (const json &p : list)
            if (p["proj_id"] == project)
                return p["proj_name"];
        return {};
    }
    std::map<std::string, std::string> tickets;
    std::string project;
};

TEST_F(ServiceMembers, RefusedRequestsAnswer403AndChangeNothing)
{
    const std::map<std::string, std::string> before = Members();
    const std::string ada = UuidOf("ada@example.com"), bob = UuidOf("bob@example.com"),
                      cat = UuidOf("cat@example.com");
    struct Case
    {
        const char *who, *path;
        json body;
    };
    const Case cases[] = {
        // A plain member manages nothing.
        {"cat", "/v1/projects/members/add", {{"emails", {"dan@example.com"}}, {"role", "guest"}}},
        {"cat",
         "/v1/projects/members/update",
         {{"project_members", {{{"user_id", bob}, {"role", "guest"}}}}}},
        {"cat", "/v1/projects/members/remove", {{"project_members", {{{"user_id", bob}}}}}},
        {"cat", "/v1/projects/rename", {{"name", "Q"}}},
        {"cat", "/v1/projects/delete", json::object()},
        // An admin manages members but not the owner nor the project itself.
        {"bob",
         "/v1/projects/members/update",
         {{"project_members", {{{"user_id", ada}, {"role", "guest"}}}}}},
        {"bob", "/v1/projects/members/remove", {{"project_members", {{{"user_id", ada}}}}}},
        {"bob", "/v1/projects/rename", {{"name", "Q"}}},
        {"bob", "/v1/projects/delete", json::object()},
        // The owner cannot leave.
        {"ada", "/v1/projects/members/remove", {{"project_members", {{{"user_id", ada}}}}}},
        // Somebody outside reads and changes nothing, whether or not the project exists.
        {"eve", "/v1/projects/members", json::object()},
        {"eve", "/v1/projects/members/add", {{"emails", {"eve@example.com"}}, {"role", "admin"}}},
        {"eve", "/v1/projects/rename", {{"name", "Q"}}},
        {"eve", "/v1/projects/members", {{"proj_id", "00000000-0000-4000-0000-000000000000"}}},
    };
    for (const Case &c : cases) {
        const auto [status, body] = As(c.who, c.path, c.body);
        EXPECT_EQ(status, 403) << c.who << " " << c.path;
        EXPECT_EQ(body.value("error", ""), "forbidden") << c.who << " " << c.path;
    }
    EXPECT_EQ(Members(), before);
    EXPECT_EQ(ProjectName("ada"), "P");
    // Nobody becomes owner, not even by the owner's hand.
    EXPECT_EQ(As("ada", "/v1/projects/members/update",
                 {{"project_members", {{{"user_id", cat}, {"role", "owner"}}}}})
                  .first,
              400);
    EXPECT_EQ(Members(), before);
}

TEST_F(ServiceMembers, InvitationsTrimAndLowerCaseAddressesAndKeepUnregisteredOnes)
{
    const auto [status, body] = Invite("bob", {"  Dan@Example.COM\t", "eve@example.com"}, "guest");
    ASSERT_EQ(status, 200) << body.dump();
    const std::map<std::string, std::string> expected = {{"ada@example.com", "owner"},
                                                         {"bob@example.com", "admin"},
                                                         {"cat@example.com", "member"},
                                                         {"dan@example.com", "invited:guest"},
                                                         {"eve@example.com", "guest"}};
    EXPECT_EQ(Members(), expected);
    // The address without an account is only kept: no mail goes out.
    const json invitations = json::parse(service->post("/_test/invitations", "{}").second)["invitations"];
    ASSERT_EQ(invitations.size(), 1u);
    EXPECT_EQ(invitations[0]["email"], "dan@example.com");
    EXPECT_TRUE(json::parse(service->post("/_test/mail", "{}").second)["mail"].empty());
    // The registered one is in at once.
    EXPECT_EQ(ProjectName("eve"), "P");
}

TEST_F(ServiceMembers, AnInvitationOfMoreThanTwentyOrOfABadAddressIsRefusedWhole)
{
    json twenty = json::array(), twentyOne;
    for (int i = 0; i < 20; ++i)
        twenty.push_back("p" + std::to_string(i) + "@example.com");
    twentyOne = twenty;
    twentyOne.push_back("last@example.com");
    EXPECT_EQ(Invite("ada", twentyOne, "member").first, 400);
    EXPECT_EQ(Invite("ada", {"x@example.com", "not an address"}, "member").first, 400);
    EXPECT_EQ(Invite("ada", {"x@example.com"}, "owner").first, 400);
    EXPECT_EQ(Members().size(), 3u);
    EXPECT_EQ(Invite("ada", twenty, "member").first, 200);
    EXPECT_EQ(Members().size(), 23u);
}

TEST_F(ServiceMembers, AdminsReRoleAndRemoveMembersAndAMemberLeaves)
{
    const std::string cat = UuidOf("cat@example.com");
    ASSERT_EQ(As("bob", "/v1/projects/members/update",
                 {{"project_members", {{{"user_id", cat}, {"role", "guest"}}}}})
                  .first,
              200);
    EXPECT_EQ(Members()["cat@example.com"], "guest");
    ASSERT_EQ(As("cat", "/v1/projects/members/remove", {{"project_members", {{{"user_id", cat}}}}}).first,
              200);
    EXPECT_FALSE(Members().count("cat@example.com"));
    EXPECT_EQ(ProjectName("cat"), "");
    // Gone, the former member is refused like anybody outside.
    EXPECT_EQ(As("cat", "/v1/projects/members", {}).first, 403);
    const std::string bob = UuidOf("bob@example.com");
    ASSERT_EQ(As("ada", "/v1/projects/members/remove", {{"project_members", {{{"user_id", bob}}}}}).first,
              200);
    EXPECT_EQ(Members().size(), 1u);
}

TEST_F(ServiceMembers, OnlyTheOwnerRenamesAndRemovesTheProject)
{
    ASSERT_EQ(As("ada", "/v1/projects/rename", {{"name", "Renamed"}}).first, 200);
    EXPECT_EQ(ProjectName("cat"), "Renamed");
    ASSERT_EQ(As("ada", "/v1/projects/delete", {}).first, 200);
    EXPECT_EQ(ProjectName("bob"), "");
    EXPECT_EQ(As("ada", "/v1/projects/members", {}).first, 403);
}

TEST_F(ServiceMembers, AccountIdsAndPicturesAreOnlyThoseOfPeopleSharingAProject)
{
    tickets["dan@example.com"] = service->ticketFor("dan@example.com");
    // A new account shares nothing.
    EXPECT_TRUE(As("dan", "/v1/account/korvane_ids", {}).second["korvane_ids"].empty());
    EXPECT_TRUE(As("eve", "/v1/account/korvane_ids", {}).second["korvane_ids"].empty());
    // Pages in ascending order, the asker left out.
    const json first = As("cat", "/v1/account/korvane_ids", {{"start", 0}, {"limit", 1}}).second;
    const json second = As("cat", "/v1/account/korvane_ids", {{"start", 1}, {"limit", 1}}).second;
    EXPECT_EQ(first["total"], 2);
    EXPECT_EQ(first["korvane_ids"][0]["korvane_id"], "ada@example.com");
    EXPECT_EQ(second["korvane_ids"][0]["korvane_id"], "bob@example.com");
    EXPECT_EQ(As("cat", "/v1/account/korvane_ids", {{"limit", 501}}).first, 400);

    const std::string hex = "89504e47";
    ASSERT_EQ(As("ada", "/v1/account/avatar", {{"avatar", hex}}).first, 200);
    const std::string ada = UuidOf("ada@example.com");
    const json seen = As("cat", "/v1/projects/avatars", {{"user_ids", {ada}}}).second["avatars"];
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]["avatar"], hex);
    EXPECT_TRUE(As("eve", "/v1/projects/avatars", {{"user_ids", {ada}}}).second["avatars"].empty());
}

} // namespace
