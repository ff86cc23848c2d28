/*
 * Presents a member list, which it only references, as a flat read-only table: counts and values
 * are read from the list at each query and no copy is kept, so views learn of a change only
 * through reload().
 */
#include "cloud/ProjectMemberTableModel.h"

#include "app/TextFunctions.h"
#include "cloud/ProjectMemberList.h"
#include "platform/Localized.h"

void ProjectMemberTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

int ProjectMemberTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and the cells of a flat table have no children.
    return parent.isValid() ? 0 : m_list.count();
}

int ProjectMemberTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(kColumnIdentifiers.size());
}

QVariant ProjectMemberTableModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || !m_list.contains(index.row()))
        return {};
    const ProjectMember &member = m_list.at(index.row());
    switch (index.column()) {
    case MemberName:
        return FillFormat(QStringLiteral("%@\n%@"), {MemberNameText(member), member.KorvaneID});
    case RoleColumn: {
        // A shown role without a code gives an empty string, so the cell still holds a valid
        // value, unlike the action column, which gives an invalid one.
        const std::optional<int> code = ProjectMemberRoles::roleCode(member.shownRole());
        return code ? QVariant(*code) : QVariant(QString());
    }
    default:
        return {};
    }
}

QVariant ProjectMemberTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= int(kColumnIdentifiers.size()))
        return {};
    // The action column has no title.
    return section == ActionColumn ? QString() : Localized(QString::fromLatin1(kColumnIdentifiers[section]));
}
