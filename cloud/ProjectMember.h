#pragma once

// One member of a cloud project as the members window lists it, the roles a member can have, and
// the member texts the window reads from and writes for the service. Names and addresses come from
// other members: they are shown as plain text only.

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <optional>
#include <vector>

struct ProjectMember
{
    QString Name;      // "first_name" and "last_name" joined by one space
    QString KorvaneID; // the member's address (account ID)
    QString Role;      // as the service gives it
    QString UserUUID;
    QString AvatarLocalPath;
    QString tempRole; // chosen in the window, not applied yet; empty for none
    bool isDeleting = false;
    bool isRegistered = false; // NO for a pending invitation

    // Name, KorvaneID or Role for the keys "Name", "KorvaneID" and "Role"; a null text otherwise.
    QString GetValueFromKey(const QString &key) const;
    // The role a row shows: the pending one when there is one.
    QString shownRole() const { return tempRole.isEmpty() ? Role : tempRole; }
    bool hasRoleChange() const { return !tempRole.isEmpty() && tempRole != Role; }
};

namespace ProjectMemberRoles {

// The item index of a role pop-up is the role's code.
inline constexpr std::array<const char *, 4> kRoles = {"owner", "admin", "member", "guest"};
inline constexpr int kOwnerCode = 0;
// What an invitation may give, in the invitation pop-up's order; "member" is chosen at first.
inline constexpr std::array<const char *, 3> kInvitationRoles = {"admin", "member", "guest"};
inline constexpr const char *kDefaultInvitationRole = "member";

// The code of a role text; none for a text outside the four.
std::optional<int> roleCode(const QString &role);
// The localized "admin" gives "admin", the localized "member" "member", any other title "guest".
QString unlocalizedRole(const QString &title);
// A member or guest only looks at the list.
bool isReadOnlyRole(const QString &role);

} // namespace ProjectMemberRoles

// The most addresses one invitation may hold.
inline constexpr int kMaxInvitedAddresses = 20;

// The parts of an address text: split at commas, semicolons and line feeds (empty parts kept).
QStringList AddressParts(const QString &text);
QString TrimSpacesAndTabs(const QString &text);

// The member list of the service: {"project_members": [{"user_id", "role", "first_name",
// "last_name", "email", "avatar_local_path", "status"}]}, "status" "registered" for an account and
// anything else for an invitation. None for a text that is not such a list.
struct MemberListReading
{
    std::vector<ProjectMember> members;
    std::optional<QString> roleOfUser; // the role of the entry of the user asked about, if listed
};
std::optional<MemberListReading> ReadMemberList(const QString &json, const QString &userUUID);

// The texts sent to the service, pretty-printed; the empty text when there is no entry.
// {"project_members": [{"user_id", "role"}]}
QString RoleChangeJson(const std::vector<ProjectMember> &members);
// {"project_members": [{"user_id"}]}; leaving a project is the removal of one's own id.
QString RemovalJson(const QStringList &userUUIDs);

// What an invitation text comes to: refused before anything is hidden, nothing to send, stopped at
// a bad address or at one already listed, or the invitation JSON
// {"project_members": [{"email"}], "role"} with the addresses trimmed and lower-cased.
struct InvitationCheck
{
    enum Outcome { TooManyParts, NothingToSend, InvalidAddress, AlreadyMember, Ready };
    Outcome outcome = NothingToSend;
    QString address; // the bad part (trimmed) or the listed member's address
    QString json;
};
InvitationCheck CheckInvitation(const QString &text, const QString &role,
                                const std::vector<ProjectMember> &listed);

// The members with an account (invitations left out).
qint64 RegisteredCount(const std::vector<ProjectMember> &members);

// The count label: the project's count, or the number of rows when that is below 1, "%zd %@" with
// the localized "member" below 2 and "members" from 2 on.
QString MemberCountText(qint64 projectMembersCount, qsizetype rows);

// The name line of a row: the name, or "(%@…)" with the localized "inviting" for an invitation.
QString MemberNameText(const ProjectMember &member);

// One page of cached account IDs {"korvane_ids": [{"korvane_id", "avatar_local_path"}]}: each
// non-empty ID is appended to the list and its picture path stored under it.
void MergeAccountIdPage(const QString &page, QVariantMap &avatarPaths, QStringList &ids);

// A tooltip that shows the text as it stands: tooltips take markup, names and addresses must not.
QString PlainToolTip(const QString &text);
