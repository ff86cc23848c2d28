#pragma once

// The object list as a flat item model: one row per listed object, one column per visible
// identifier. It is filled by reload (after the listing state was rebuilt), never while the view
// asks for its counts.

#include "model/TAdmObject.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <functional>

class ObjectListModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    struct Column
    {
        QString identifier;
        QString header;
        bool rightAligned = false;
    };

    explicit ObjectListModel(QObject *parent = nullptr);

    // The rows to show; typeId is the listed type id, serverVersion that of the cells.
    void reload(const QList<TAdmObjectPtr> &rows, int typeId, int serverVersion);
    // The columns to show (none: the "name" column alone).
    void setColumns(const QList<Column> &columns);
    // Icons: for the "name" column only, or for every column (the list presentation).
    void setIconProvider(std::function<QIcon(const TAdmObject &)> provider) { m_icon = std::move(provider); }
    void setIconsInEveryColumn(bool every) { m_iconsInEveryColumn = every; }
    // Renames a listed object in place from its name cell; true when the object took the name.
    void setRenamer(std::function<bool(const TAdmObjectPtr &, const QString &)> renamer)
    {
        m_renamer = std::move(renamer);
    }

    TAdmObjectPtr objectAt(int row) const;
    int rowOf(const TAdmObject *object) const;
    const QList<Column> &columns() const { return m_columns; }
    int columnOf(const QString &identifier) const;
    int typeId() const { return m_typeId; }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    QList<TAdmObjectPtr> m_rows;
    QList<Column> m_columns;
    int m_typeId = 1;
    int m_serverVersion = 0;
    bool m_iconsInEveryColumn = false;
    std::function<QIcon(const TAdmObject &)> m_icon;
    std::function<bool(const TAdmObjectPtr &, const QString &)> m_renamer;
};
