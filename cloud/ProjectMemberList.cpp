/*
 * Holds the pending edits of the member rows and works out the removal text from them.
 * modifyMember and toggleRemoval write only tempRole and isDeleting, so Role keeps the value it
 * got from fill until the next fill. cancelChanges clears both marks, and isReallyDirty reads them
 * to tell whether anything is left to apply.
 */
#include "cloud/ProjectMemberList.h"

namespace {

bool IsOwnerRole(const QString &role)
{
    return ProjectMemberRoles::roleCode(role) == ProjectMemberRoles::kOwnerCode;
}

} // namespace

bool ProjectMemberList::isOwnerRow(int row) const
{
    // at() checks no range, so the methods here test contains() before they call this.
    return IsOwnerRole(at(row).Role);
}

bool ProjectMemberList::isRowEditable(int row, bool readOnly) const
{
    return !readOnly && contains(row) && !isOwnerRow(row);
}

bool ProjectMemberList::modifyMember(int row, const QString &role)
{
    if (!contains(row) || isOwnerRow(row) || IsOwnerRole(role) || !ProjectMemberRoles::roleCode(role))
        return false;
    m_members[size_t(row)].tempRole = role;
    return true;
}

bool ProjectMemberList::toggleRemoval(int row)
{
    if (!contains(row) || isOwnerRow(row))
        return false;
    ProjectMember &member = m_members[size_t(row)];
    member.isDeleting = !member.isDeleting;
    return true;
}

void ProjectMemberList::cancelChanges()
{
    for (ProjectMember &member : m_members) {
        member.isDeleting = false;
        member.tempRole.clear();
    }
}

bool ProjectMemberList::isReallyDirty() const
{
    for (const ProjectMember &member : m_members)
        if (member.isDeleting || member.hasRoleChange())
            return true;
    return false;
}

QString ProjectMemberList::removalJson() const
{
    QStringList uuids;
    for (const ProjectMember &member : m_members)
        if (member.isDeleting)
            uuids << member.UserUUID;
    return RemovalJson(uuids);
}
