/*
 * Answers a view straight from a callback: every row count and every cell calls it again, so the
 * model keeps just its column keys, its headers and that callback. A cell is found by taking the
 * dictionary of its row and looking up the key of its column. Because no row is cached, the owner
 * has to call reload after its list changed, so that the views drop the old row count and ask
 * anew.
 */
#pragma once

// A table model over a list of dictionaries, one row each, its columns chosen by key, for the
// message, status and outcome lists of the query and maintenance windows.

#include "app/ApplicationFolders.h"
#include "app/Preferences.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QStringList>
#include <QVariantMap>
#include <functional>

// Rows of dictionaries shown by column identifiers; the cells open for selecting and copying but take
// no value back.
class DictionaryRowsModel : public QAbstractTableModel
{
public:
    using Rows = std::function<QList<QVariantMap>()>;
    DictionaryRowsModel(QObject *parent, QStringList columns, QStringList headers, Rows rows)
        : QAbstractTableModel(parent), m_columns(std::move(columns)), m_headers(std::move(headers)),
          m_rows(std::move(rows))
    {
    }
    int rowCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_rows().size());
    }
    int columnCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const QList<QVariantMap> rows = m_rows();
        // The font depends on no row, so it is answered before the range check. Without stored
        // preferences the invalid value leaves the view its own font.
        if (role == Qt::FontRole) {
            const QVariantMap p = GetUserDefaultValue(0, "preferences").toMap();
            return p.isEmpty() ? QVariant() : QVariant(Preferences::getSyntaxGridFont(p));
        }
        if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole)
            return {};
        // The callback may return fewer rows than at the last reload; such a row gives an empty
        // text instead of a read past the list.
        if (index.row() >= rows.size() || index.column() >= m_columns.size())
            return QString("");
        const QString column = m_columns[index.column()];
        const QVariant value = rows[index.row()].value(column);
        // Returns before the role is looked at, so 42 reads 42% in the cell, the tooltip and the
        // editor alike.
        if (column == "Percentage")
            return QString("%1%").arg(value.toString());
        // Only the cell is cut to the first line; the tooltip and the editor get the whole value.
        if (role == Qt::DisplayRole)
            return value.toString().section('\n', 0, 0);
        return value.toString();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_headers.size())
            return m_headers[section];
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
    }
    bool setData(const QModelIndex &, const QVariant &, int) override { return false; }
    void reload()
    {
        beginResetModel();
        endResetModel();
    }

private:
    QStringList m_columns, m_headers;
    Rows m_rows;
};
