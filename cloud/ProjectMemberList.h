#pragma once

// The members window's rows, in the order the service gives them, with the changes made in the
// window and not applied yet (a pending role, a removal mark). The owner is known by its role, not
// by its place in the list: its row is never changed nor marked, wherever the service puts it.

#include "cloud/ProjectMember.h"

#include <QString>
#include <vector>

class ProjectMemberList
{
public:
    // A fresh list drops every pending change.
    void fill(std::vector<ProjectMember> members) { m_members = std::move(members); }
    void clear() { m_members.clear(); }
    const std::vector<ProjectMember> &members() const { return m_members; }
    int count() const { return int(m_members.size()); }
    bool contains(int row) const { return row >= 0 && row < count(); }
    const ProjectMember &at(int row) const { return m_members[size_t(row)]; }

    // Any row but the owner's, when the window is not read-only.
    bool isRowEditable(int row, bool readOnly) const;
    // The pending role of a row; a row outside the list, the owner's row or the owner's role
    // changes nothing. Answers whether the row took it.
    bool modifyMember(int row, const QString &role);
    // Marks the row for removal or takes the mark back; never the owner's row.
    bool toggleRemoval(int row);
    void cancelChanges();
    // Some member is marked for removal or has a pending role other than its own.
    bool isReallyDirty() const;

    // The texts Apply sends: the role changes of the members not marked, and the removals.
    QString roleChangeJson() const { return RoleChangeJson(m_members); }
    QString removalJson() const;

private:
    bool isOwnerRow(int row) const;

    std::vector<ProjectMember> m_members;
};
