/*
 * Turns the service's JSON into member records and builds the JSON for role changes, removals and
 * invitations, along with a few texts for display. Input is parsed without exceptions, so
 * malformed text ends up as a value that is not an object and is turned away. Output goes through
 * Written(), where an empty string stands for "nothing to send", either because no entry qualified
 * or because writing failed. AddressParts() and TrimSpacesAndTabs() define how typed addresses are
 * cut up, both for the invitation check and for the completion list of the text field.
 */
#include "cloud/ProjectMember.h"

#include "app/TextFunctions.h"
#include "platform/Localized.h"

#include <QRegularExpression>
#include <algorithm>
#include <nlohmann/json.hpp>

namespace {

// Written in the order the service documents its keys.
using ordered_json = nlohmann::ordered_json;
constexpr int kJsonIndent = 4;
// Used for reading and for writing, so a change here affects the accepted list and all requests
// alike.
constexpr const char *kMembersKey = "project_members";

std::string StdString(const QString &text)
{
    return text.toStdString();
}

QString TextOf(const nlohmann::json &object, const char *key)
{
    // A missing key and a value of another type, such as null or a number, both give an empty
    // string; get() on a value that is not a string would throw.
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                       : QString();
}

QString Written(const ordered_json &root)
{
    // A text the writer cannot make (bad UTF-8 would throw) is never sent.
    try {
        return QString::fromStdString(root.dump(kJsonIndent));
    } catch (const nlohmann::json::exception &) {
        return {};
    }
}

QString MembersText(const ordered_json &entries)
{
    // The inner braces form a key and value pair, so the result is an object with the entries
    // under one key, not a nested array.
    return entries.empty() ? QString() : Written(ordered_json{{kMembersKey, entries}});
}

} // namespace

QString ProjectMember::GetValueFromKey(const QString &key) const
{
    if (key == QLatin1String("Name"))
        return Name;
    if (key == QLatin1String("KorvaneID"))
        return KorvaneID;
    if (key == QLatin1String("Role"))
        return Role;
    return {};
}

namespace ProjectMemberRoles {

// The code is the position in kRoles, so reordering that table changes the codes. Letter case
// counts, and an unknown role gives no value.
std::optional<int> roleCode(const QString &role)
{
    for (size_t code = 0; code < kRoles.size(); ++code)
        if (role == QLatin1String(kRoles[code]))
            return int(code);
    return std::nullopt;
}

// Works backwards by translating each role and comparing it with the title shown. Whatever matches
// neither, including an empty title, becomes "guest", so a further role has to be added to the
// loop.
QString unlocalizedRole(const QString &title)
{
    for (const char *role : {"admin", "member"})
        if (title == Localized(QString::fromLatin1(role)))
            return QString::fromLatin1(role);
    return QStringLiteral("guest");
}

bool isReadOnlyRole(const QString &role)
{
    // Case is ignored here, unlike in roleCode(). An empty or unknown role does not count as
    // read-only.
    const QString lower = role.toLower();
    return lower == QLatin1String("member") || lower == QLatin1String("guest");
}

} // namespace ProjectMemberRoles

QStringList AddressParts(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[,;\n]"));
    // Empty parts are kept: "a,,b" gives three and empty text gives one. Callers skip blanks
    // themselves, and the completion code relies on there being a last part.
    return text.split(separators);
}

// Unlike QString::trimmed(), this leaves line feeds and other white space in place. For text of
// blanks only, start runs up to end and the result is empty.
QString TrimSpacesAndTabs(const QString &text)
{
    qsizetype start = 0, end = text.size();
    while (start < end && (text[start] == QLatin1Char(' ') || text[start] == QLatin1Char('\t')))
        ++start;
    while (end > start && (text[end - 1] == QLatin1Char(' ') || text[end - 1] == QLatin1Char('\t')))
        --end;
    return text.mid(start, end - start);
}

// No value means the text was not a member list at all; a valid list without members gives a
// reading with an empty vector, so callers can tell the two apart.
std::optional<MemberListReading> ReadMemberList(const QString &json, const QString &userUUID)
{
    const nlohmann::json root = nlohmann::json::parse(StdString(json), nullptr, false);
    if (!root.is_object())
        return std::nullopt;
    const auto list = root.find(kMembersKey);
    if (list == root.end() || !list->is_array())
        return std::nullopt;
    MemberListReading reading;
    for (const nlohmann::json &entry : *list) {
        if (!entry.is_object())
            continue;
        ProjectMember member;
        member.Name = TextOf(entry, "first_name") + QLatin1Char(' ') + TextOf(entry, "last_name");
        member.KorvaneID = TextOf(entry, "email");
        member.Role = TextOf(entry, "role");
        member.UserUUID = TextOf(entry, "user_id");
        member.AvatarLocalPath = TextOf(entry, "avatar_local_path");
        member.isRegistered = TextOf(entry, "status") == QLatin1String("registered");
        // Without the check for an empty userUUID, an entry lacking "user_id" would match it and
        // supply its role as the user's.
        if (!userUUID.isEmpty() && member.UserUUID == userUUID)
            reading.roleOfUser = member.Role;
        // The record is moved away here, so anything needed from it has to be read before.
        reading.members.push_back(std::move(member));
    }
    return reading;
}

QString RoleChangeJson(const std::vector<ProjectMember> &members)
{
    ordered_json entries = ordered_json::array();
    for (const ProjectMember &member : members)
        if (!member.isDeleting && member.hasRoleChange())
            entries.push_back(
                {{"user_id", StdString(member.UserUUID)}, {"role", StdString(member.tempRole)}});
    return MembersText(entries);
}

QString RemovalJson(const QStringList &userUUIDs)
{
    ordered_json entries = ordered_json::array();
    for (const QString &uuid : userUUIDs)
        entries.push_back({{"user_id", StdString(uuid)}});
    return MembersText(entries);
}

// Stops at the first problem and reports it in the outcome, with the address concerned where there
// is one; JSON is built only after every part has passed.
InvitationCheck CheckInvitation(const QString &text, const QString &role,
                                const std::vector<ProjectMember> &listed)
{
    InvitationCheck check;
    const QStringList parts = AddressParts(text);
    // Counts the parts before blanks are dropped, so "a,,b" counts as three towards the limit.
    if (parts.size() > kMaxInvitedAddresses) {
        check.outcome = InvitationCheck::TooManyParts;
        return check;
    }
    ordered_json addresses = ordered_json::array();
    for (const QString &part : parts) {
        const QString trimmed = TrimSpacesAndTabs(part);
        if (trimmed.isEmpty())
            continue;
        if (!validateEmail(trimmed)) {
            check.outcome = InvitationCheck::InvalidAddress;
            // An invalid address is reported as typed apart from the trimming; one that is already
            // listed is reported in lower case, the form that would be sent.
            check.address = trimmed;
            return check;
        }
        const QString address = trimmed.toLower();
        for (const ProjectMember &member : listed)
            if (member.KorvaneID.compare(address, Qt::CaseInsensitive) == 0) {
                check.outcome = InvitationCheck::AlreadyMember;
                check.address = address;
                return check;
            }
        addresses.push_back({{"email", StdString(address)}});
    }
    // Only blanks were entered, so the outcome keeps its initial value and the JSON stays empty.
    if (addresses.empty())
        return check;
    check.json = Written(ordered_json{{kMembersKey, addresses}, {"role", StdString(role)}});
    // Empty JSON means that Written() failed, so the invitation must not be marked as ready.
    check.outcome = check.json.isEmpty() ? InvitationCheck::NothingToSend : InvitationCheck::Ready;
    return check;
}

qint64 RegisteredCount(const std::vector<ProjectMember> &members)
{
    return std::count_if(members.begin(), members.end(),
                         [](const ProjectMember &m) { return m.isRegistered; });
}

QString MemberCountText(qint64 projectMembersCount, qsizetype rows)
{
    // A stored count below 1 falls back to the number of rows: 0 with three rows gives 3 and the
    // plural. Counts of 0 and 1 both take the singular word.
    const qint64 count = projectMembersCount < 1 ? qint64(rows) : projectMembersCount;
    return FillFormat(QStringLiteral("%zd %@"),
                      {QString::number(count),
                       Localized(count < 2 ? QStringLiteral("member") : QStringLiteral("members"))});
}

QString MemberNameText(const ProjectMember &member)
{
    return member.isRegistered ? member.Name
                               : FillFormat(QStringLiteral("(%@…)"), {Localized(QStringLiteral("inviting"))});
}

// Meant to be called page after page with the same containers: it adds to them, and a malformed
// page leaves them untouched. An ID seen again replaces its path in the map but is appended to the
// list once more.
void MergeAccountIdPage(const QString &page, QVariantMap &avatarPaths, QStringList &ids)
{
    const nlohmann::json root = nlohmann::json::parse(StdString(page), nullptr, false);
    // The order of the tests matters: the const operator[] may only be used once the value is
    // known to be an object that has the key.
    if (!root.is_object() || !root.contains("korvane_ids") || !root["korvane_ids"].is_array())
        return;
    for (const nlohmann::json &entry : root["korvane_ids"]) {
        if (!entry.is_object())
            continue;
        const QString id = TextOf(entry, "korvane_id");
        if (id.isEmpty())
            continue;
        // The path may be empty; the ID is still offered, and imageForCompletion() picks the
        // default picture for an empty path.
        avatarPaths.insert(id, TextOf(entry, "avatar_local_path"));
        ids << id;
    }
}

QString PlainToolTip(const QString &text)
{
    // The wrapper makes Qt treat the tip as rich text for certain, so the escaped characters
    // appear as typed. Empty text stays empty, because a wrapped empty string would no longer
    // count as having no tip.
    return text.isEmpty() ? QString() : QStringLiteral("<qt>%1</qt>").arg(text.toHtmlEscaped());
}
