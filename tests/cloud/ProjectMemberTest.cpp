// The members window's rules without a window: what an invitation text comes to, the member texts
// sent and read, the pending changes of the rows (the owner fixed wherever the service lists it),
// the count and name lines, the completion pages, and the table model.

#include "cloud/ProjectMember.h"
#include "cloud/ProjectMemberList.h"
#include "cloud/ProjectMemberTableModel.h"
#include "platform/Localized.h"

#include <QAbstractItemModelTester>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Builds one row for the tests. The name is derived from the id, so "u-bob" becomes "N u-bob",
// which the name and table tests compare against. Passing false for registered makes the row a
// pending invitation.
ProjectMember Member(const char *uuid, const char *address, const char *role, bool registered = true)
{
    ProjectMember member;
    member.UserUUID = QString::fromLatin1(uuid);
    member.KorvaneID = QString::fromLatin1(address);
    member.Role = QString::fromLatin1(role);
    member.Name = QStringLiteral("N ") + member.UserUUID;
    member.isRegistered = registered;
    return member;
}

// The owner is not first: nothing may rest on the service's order.
std::vector<ProjectMember> Listed()
{
    // The tests address these rows by index, so the order is part of their meaning: 0 is the
    // admin, 1 the owner, 2 the member and 3 a guest who is only invited. Moving a row changes
    // what several tests check.
    return {Member("u-bob", "bob@example.com", "admin"), Member("u-ada", "ada@example.com", "owner"),
            Member("u-cat", "cat@example.com", "member"), Member("u-dan", "dan@example.com", "guest", false)};
}

QString Addresses(int count, const QString &separator = QStringLiteral(", "))
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << QStringLiteral("p%1@example.com").arg(i);
    return parts.join(separator);
}

// Parsing runs with exceptions off, so a text that is not JSON comes back as a discarded value
// instead of throwing out of the test.
json Parsed(const QString &text)
{
    return json::parse(text.toStdString(), nullptr, false);
}

// Each row of the table is one text typed into the field, checked for the role guest against the
// four listed members. The outcome and the stopping address are compared for every row, the JSON
// content only for ready ones.
TEST(ProjectMemberInvitation, TextsComeToTheirOutcome)
{
    struct Case
    {
        const char *name;
        QString text;
        InvitationCheck::Outcome outcome;
        std::vector<std::string> sent; // the addresses of a ready invitation
        QString address = {};          // the part that stopped it
    };
    // The same addresses as Addresses(20), as standard strings in the same order. The comparison
    // below is between vectors, so the order sent counts too.
    std::vector<std::string> twenty;
    for (int i = 0; i < 20; ++i)
        twenty.push_back("p" + std::to_string(i) + "@example.com");
    // The limit of twenty counts parts before empty ones are dropped: nineteen addresses followed
    // by ",," split into 21 parts and are refused, although only nineteen could be sent. Commas,
    // semicolons and line feeds separate parts, while a space does not: "not an address" stays one
    // part.
    const Case cases[] = {
        {"twenty addresses", Addresses(20), InvitationCheck::Ready, twenty},
        {"twenty-one addresses", Addresses(21), InvitationCheck::TooManyParts, {}},
        {"twenty-one parts, some empty", Addresses(19) + ",,", InvitationCheck::TooManyParts, {}},
        {"trimmed and lower-cased", " \tEve@Example.COM \t", InvitationCheck::Ready, {"eve@example.com"}},
        {"blank parts skipped",
         "eve@example.com,, ;\n  ;fay@example.com\n",
         InvitationCheck::Ready,
         {"eve@example.com", "fay@example.com"}},
        {"nothing but separators", " , ;\n\t", InvitationCheck::NothingToSend, {}},
        {"a bad part stops it",
         "eve@example.com, not an address ",
         InvitationCheck::InvalidAddress,
         {},
         "not an address"},
        {"a listed address in other case",
         "eve@example.com, CAT@Example.com",
         InvitationCheck::AlreadyMember,
         {},
         "cat@example.com"},
        {"a pending invitation is listed too",
         "dan@example.com",
         InvitationCheck::AlreadyMember,
         {},
         "dan@example.com"},
    };
    for (const Case &c : cases) {
        const InvitationCheck check = CheckInvitation(c.text, QStringLiteral("guest"), Listed());
        EXPECT_EQ(check.outcome, c.outcome) << c.name;
        EXPECT_EQ(check.address.toStdString(), c.address.toStdString()) << c.name;
        // An outcome other than Ready must leave the JSON empty. There is then nothing to parse,
        // so the rest of the loop is skipped.
        if (c.outcome != InvitationCheck::Ready) {
            EXPECT_TRUE(check.json.isEmpty()) << c.name << ": nothing is sent";
            continue;
        }
        // An invitation carries one role for all its addresses, beside the array, while each entry
        // of the array holds an email.
        const json sent = Parsed(check.json);
        std::vector<std::string> addresses;
        for (const json &entry : sent["project_members"])
            addresses.push_back(entry["email"]);
        EXPECT_EQ(addresses, c.sent) << c.name;
        EXPECT_EQ(sent["role"], "guest") << c.name;
        // Looked for in the raw text, because parsing drops the layout.
        EXPECT_TRUE(check.json.contains(u'\n')) << c.name << ": pretty-printed";
    }
}

TEST(ProjectMemberTexts, RoleChangesAndRemovalsNameOnlyWhatChanges)
{
    std::vector<ProjectMember> members = Listed();
    EXPECT_EQ(RoleChangeJson(members), "") << "no change, no text";
    // A pending role goes into the text only if it differs from the current one and the row is not
    // marked for removal. Of the three rows set here only cat's passes: bob's "admin" equals his
    // role, and dan is marked.
    members[2].tempRole = "guest";
    members[0].tempRole = "admin";  // its own role again
    members[3].tempRole = "member"; // re-roled but also marked: only the removal goes
    members[3].isDeleting = true;
    // Parsed values are compared, so spacing and key order do not matter, but the order of the
    // array entries does.
    EXPECT_EQ(Parsed(RoleChangeJson(members)),
              json::parse(R"({"project_members": [{"user_id": "u-cat", "role": "guest"}]})"));
    EXPECT_EQ(RemovalJson({}), "");
    // The ids go out in the order they are given: dan comes before cat here, the reverse of their
    // order in the member list.
    EXPECT_EQ(Parsed(RemovalJson({"u-dan", "u-cat"})),
              json::parse(R"({"project_members": [{"user_id": "u-dan"}, {"user_id": "u-cat"}]})"));
}

TEST(ProjectMemberTexts, TheMemberListIsReadWithTheUsersRole)
{
    // The second entry has empty names and no avatar_local_path at all, so the reader has to
    // accept an entry without that key.
    const QString list = QString::fromStdString(json{
        {"project_members",
         {{{"user_id", "u-1"},
           {"role", "owner"},
           {"first_name", "Ada"},
           {"last_name", "Lovelace"},
           {"email", "ada@example.com"},
           {"avatar_local_path", "/a.jpeg"},
           {"status", "registered"}},
          {{"user_id", "u-2"},
           {"role", "guest"},
           {"first_name", ""},
           {"last_name", ""},
           {"email", "new@example.com"},
           {"status", "invited"}}}}}.dump());
    // The second argument is the id of the signed-in user. The reading takes that user's role from
    // the matching entry, so "u-2" gives "guest".
    const std::optional<MemberListReading> reading = ReadMemberList(list, QStringLiteral("u-2"));
    ASSERT_TRUE(reading);
    ASSERT_EQ(reading->members.size(), 2u);
    const ProjectMember &ada = reading->members[0];
    EXPECT_EQ(ada.Name, "Ada Lovelace");
    EXPECT_EQ(ada.GetValueFromKey("Name"), "Ada Lovelace");
    EXPECT_EQ(ada.GetValueFromKey("KorvaneID"), "ada@example.com");
    EXPECT_EQ(ada.GetValueFromKey("Role"), "owner");
    // Null, not merely empty: a key the lookup does not answer for can be told from a known key
    // whose value is empty.
    EXPECT_TRUE(ada.GetValueFromKey("UserUUID").isNull());
    EXPECT_EQ(ada.AvatarLocalPath, "/a.jpeg");
    EXPECT_TRUE(ada.isRegistered);
    EXPECT_FALSE(reading->members[1].isRegistered);
    EXPECT_EQ(RegisteredCount(reading->members), 1) << "invitations are not counted";
    EXPECT_EQ(reading->roleOfUser, "guest");
    // A user who is not in the list does not spoil the reading. The list is still returned, and
    // only the role inside it has no value.
    EXPECT_FALSE(ReadMemberList(list, QStringLiteral("u-9"))->roleOfUser);
    // The last three are valid JSON of the wrong shape, and they give no value just like text that
    // does not parse. A caller can so tell a failed reading from a project with an empty list.
    for (const char *bad : {"", "not json", "[]", R"({"project_members": 3})", R"({"members": []})"})
        EXPECT_FALSE(ReadMemberList(QString::fromLatin1(bad), {})) << bad;
}

TEST(ProjectMemberRows, PendingChangesAndTheOwnersRow)
{
    ProjectMemberList list;
    list.fill(Listed());
    // Row 0 is an admin: it may change like any row but the owner's.
    EXPECT_TRUE(list.isRowEditable(0, false));
    EXPECT_FALSE(list.isRowEditable(1, false)) << "the owner's row";
    EXPECT_FALSE(list.isRowEditable(0, true)) << "read-only";
    // Four rows are filled in, so 4 is the first index past the end, and the answer is false.
    EXPECT_FALSE(list.isRowEditable(4, false));

    struct Step
    {
        const char *name;
        // Returns whether the list accepted the change, which is a separate matter from whether
        // the list is dirty afterwards.
        std::function<bool()> action;
        bool took, dirty;
    };
    // The steps share one list and run in order, each starting from what the one before left.
    // Dirty is worked out from the rows rather than latched: row 0 set to "member" is dirty, and
    // set back to "admin" it is clean again. The last step leaves row 3 marked, which the checks
    // after the loop need.
    const Step steps[] = {
        {"row 0 re-roled", [&] { return list.modifyMember(0, "member"); }, true, true},
        {"row 0 back to its role", [&] { return list.modifyMember(0, "admin"); }, true, false},
        {"the owner's row re-roled", [&] { return list.modifyMember(1, "guest"); }, false, false},
        {"nobody becomes owner", [&] { return list.modifyMember(2, "owner"); }, false, false},
        {"a role outside the four", [&] { return list.modifyMember(2, "boss"); }, false, false},
        {"a row outside the list", [&] { return list.modifyMember(-1, "guest"); }, false, false},
        {"the owner never marked", [&] { return list.toggleRemoval(1); }, false, false},
        {"a member marked", [&] { return list.toggleRemoval(2); }, true, true},
        {"and the mark taken back", [&] { return list.toggleRemoval(2); }, true, false},
        {"the invitation marked", [&] { return list.toggleRemoval(3); }, true, true},
    };
    for (const Step &step : steps) {
        EXPECT_EQ(step.action(), step.took) << step.name;
        EXPECT_EQ(list.isReallyDirty(), step.dirty) << step.name;
    }
    // The refused steps must not leave a trace on the owner's row either, neither in the role nor
    // as a pending one.
    EXPECT_EQ(list.at(1).Role, "owner");
    EXPECT_TRUE(list.at(1).tempRole.isEmpty());
    // Only removals: no role-change text, so only the removal call is made.
    EXPECT_EQ(list.roleChangeJson(), "");
    EXPECT_EQ(Parsed(list.removalJson()), json::parse(R"({"project_members": [{"user_id": "u-dan"}]})"));
    // The mark on row 3 is the one change still pending here. Cancelling takes it away, so the
    // removal text becomes empty again.
    list.cancelChanges();
    EXPECT_FALSE(list.isReallyDirty());
    EXPECT_EQ(list.removalJson(), "");
}

TEST(ProjectMemberRoles, CodesAndTitles)
{
    // Role names are matched exactly, so "Guest" has no code. Having no code does not settle the
    // read-only question: the unknown "Guest" may only look, while an empty role is not read-only.
    const struct
    {
        const char *role;
        std::optional<int> code;
        bool readOnly;
    } rows[] = {{"owner", 0, false}, {"admin", 1, false}, {"member", 2, true},
                {"guest", 3, true},  {"Guest", {}, true}, {"", {}, false}};
    for (const auto &row : rows) {
        EXPECT_EQ(ProjectMemberRoles::roleCode(row.role), row.code) << row.role;
        EXPECT_EQ(ProjectMemberRoles::isReadOnlyRole(row.role), row.readOnly) << row.role;
    }
    // These three titles lead back to their role. The owner's title deliberately has no way back
    // here and ends as "guest", the answer for text that matches none of the three.
    for (const char *role : {"admin", "member", "guest"})
        EXPECT_EQ(ProjectMemberRoles::unlocalizedRole(Localized(role)), role);
    EXPECT_EQ(ProjectMemberRoles::unlocalizedRole(Localized("owner")), "guest");
    EXPECT_EQ(ProjectMemberRoles::unlocalizedRole("anything"), "guest");
}

TEST(ProjectMemberLines, CountsNamesAndToolTips)
{
    // The project's own count wins when it is above zero: 2 with 7 rows shows 2. At 0 or below the
    // number of rows is used, so 0 with 3 rows shows 3, and -1 with 2 rows shows 2. Both 0 and 1
    // take the singular word.
    const struct
    {
        qint64 projectCount;
        qsizetype rows;
        QString shown;
    } counts[] = {
        {0, 0, "0 " + Localized("member")},  {0, 1, "1 " + Localized("member")},
        {0, 3, "3 " + Localized("members")}, {2, 7, "2 " + Localized("members")},
        {1, 5, "1 " + Localized("member")},  {-1, 2, "2 " + Localized("members")},
    };
    for (const auto &row : counts)
        EXPECT_EQ(MemberCountText(row.projectCount, row.rows), row.shown)
            << row.projectCount << " " << row.rows;

    // This member does have a name, "N u", but an invitation shows the inviting text in its place.
    const ProjectMember invited = Member("u", "x@example.com", "guest", false);
    EXPECT_EQ(MemberNameText(invited), "(" + Localized("inviting") + "…)");
    EXPECT_EQ(MemberNameText(Listed()[0]), "N u-bob");

    // Names and addresses from other members show as they stand, markup and all.
    for (const QString &text :
         {QStringLiteral("<b>Eve</b> & co"), QStringLiteral("a<br>b"), QStringLiteral("plain")}) {
        // The tooltip is rendered as rich text and read back as plain text. A tag left unescaped
        // would be taken as markup and vanish from the result, so equality proves the escaping
        // without fixing how it is written.
        QTextDocument shown;
        shown.setHtml(PlainToolTip(text));
        EXPECT_EQ(shown.toPlainText(), text) << text.toStdString();
    }
}

TEST(ProjectMemberCompletion, PagesAddIdsAndPicturePaths)
{
    // The map starts with an entry from before, to show that merging a page adds to it and does
    // not replace it.
    QVariantMap paths{{"old@example.com", "/old.jpeg"}};
    QStringList ids;
    // Entries with an empty id, with no id, or that are not objects are passed over, and the good
    // ones around them still count. An entry without a picture path keeps its id and gets an empty
    // path.
    MergeAccountIdPage(R"({"korvane_ids": [{"korvane_id": "b@example.com", "avatar_local_path": "/b.jpeg"},
                                           {"korvane_id": ""}, {"avatar_local_path": "/x"}, 7,
                                           {"korvane_id": "a@example.com"}]})",
                       paths, ids);
    // A page that does not parse, between two good ones, must leave both containers as they were.
    MergeAccountIdPage("not json", paths, ids);
    MergeAccountIdPage(R"({"korvane_ids": [{"korvane_id": "c@example.com"}]})", paths, ids);
    EXPECT_EQ(ids, (QStringList{"b@example.com", "a@example.com", "c@example.com"})) << "in page order";
    EXPECT_EQ(paths.value("b@example.com"), "/b.jpeg");
    EXPECT_EQ(paths.value("a@example.com"), "");
    EXPECT_EQ(paths.value("old@example.com"), "/old.jpeg");
    EXPECT_EQ(paths.size(), 4);
}

TEST(ProjectMemberTable, ObjectValuesOfTheColumns)
{
    ProjectMemberList list;
    // The model is built over a list that is still empty. It takes its rows from that same list
    // later, so the list is declared first and outlives it.
    ProjectMemberTableModel model(list);
    // Watches the model's signals and indexes during the whole test. In this mode it logs what it
    // finds instead of aborting.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    std::vector<ProjectMember> members = Listed();
    members.push_back(Member("u-odd", "odd@example.com", "boss"));
    members[2].tempRole = "guest";
    // The list is filled first and the model told afterwards; reload takes no rows itself.
    list.fill(members);
    model.reload();
    ASSERT_EQ(model.rowCount(), 5);
    ASSERT_EQ(model.columnCount(), 3);
    const auto value = [&model](int row, int column) { return model.index(row, column).data(); };
    EXPECT_EQ(value(0, 0).toString(), "N u-bob\nbob@example.com");
    EXPECT_EQ(value(3, 0).toString(), "(" + Localized("inviting") + "…)\ndan@example.com");
    EXPECT_EQ(value(0, 1), QVariant(1));
    EXPECT_EQ(value(1, 1), QVariant(0));
    // The code follows the pending role when there is one: cat's row gives 3 for guest, not 2 for
    // member.
    EXPECT_EQ(value(2, 1), QVariant(3)) << "the pending role";
    // A role without a code gives an empty string in place of a number, so it cannot be mistaken
    // for code 0, the owner.
    EXPECT_EQ(value(4, 1), QVariant(QString())) << "a role outside the four";
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), Localized("role"));
}

} // namespace
