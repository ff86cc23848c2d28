#pragma once

// The members window's table: one row per member, the columns "membername", "role" and "action".
// A cell's display value is what the window's column shows as its object value; the cells' views
// are the window's.

#include <QAbstractTableModel>
#include <array>

class ProjectMemberList;

class ProjectMemberTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { MemberName, RoleColumn, ActionColumn };
    static constexpr std::array<const char *, 3> kColumnIdentifiers = {"membername", "role", "action"};
    static constexpr std::array<int, 3> kColumnWidths = {320, 90, 40};

    explicit ProjectMemberTableModel(const ProjectMemberList &list, QObject *parent = nullptr)
        : QAbstractTableModel(parent), m_list(list)
    {
    }
    // The list changed as a whole.
    void reload();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const ProjectMemberList &m_list;
};
