#pragma once

// The fields grid's rows: the designer's field list over the working copy, one column per field
// property. An edit writes into the very field object the working copy holds and tells the
// designer whether to mark itself edited; the key toggle keeps the working copy's primary key in
// step.

#include "model/TAdmFieldDef.h"

#include <QAbstractTableModel>
#include <functional>
#include <memory>

class TAdmTable_oracle;

class FieldsGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The columns in their order; an external table's grid ends after Scale.
    enum Column { Name, Type, Length, Scale, NotNull, PrimaryKey };
    static QString identifierOf(int column);

    FieldsGridModel(QList<TAdmFieldDefPtr> *rows, QObject *parent = nullptr);

    // The working copy whose key the toggle edits, and whether it is an external table.
    void setTable(const std::shared_ptr<TAdmTable_oracle> &table, bool external);
    // The server type whose type list guesses a new name's type.
    void setServerType(int serverType) { m_serverType = serverType; }
    // Called after an edit that marks the designer edited.
    void setEditedHandler(std::function<void()> handler) { m_edited = std::move(handler); }
    // Called after any edit of a cell, to redraw what shows the field.
    void setChangedHandler(std::function<void(int row)> handler) { m_changed = std::move(handler); }

    // Dragging one row between two others: whether the rows may be dragged now, and the move of
    // row from to the drop position to (between rows; the row count below the last), which answers
    // whether anything moved.
    void setReorder(std::function<bool()> allowed, std::function<bool(int from, int to)> move)
    {
        m_canReorder = std::move(allowed);
        m_reorder = std::move(move);
    }
    static QString rowMimeType() { return QStringLiteral("application/x-korvane-field-order"); }

    void reload();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override { return {rowMimeType()}; }
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

    // The key toggle of a row: joins the key (NOT NULL, not virtual) or leaves it.
    void toggleKey(int row, bool on);
    // The key icon, with the field's key position drawn over it.
    static QIcon keyIcon(int position);

private:
    TAdmFieldDefPtr fieldAt(int row) const;
    void edited();

    QList<TAdmFieldDefPtr> *m_rows;
    std::shared_ptr<TAdmTable_oracle> m_table;
    bool m_external = false;
    int m_serverType = 3;
    std::function<void()> m_edited;
    std::function<void(int)> m_changed;
    std::function<bool()> m_canReorder;
    std::function<bool(int, int)> m_reorder;
};

// The primary key edits shared by the grid's toggle, the Primary Key command and Delete Field.
void AddFieldToPrimaryKey(TAdmTable_oracle &table, TAdmFieldDef &field);
void RemoveFieldFromPrimaryKey(TAdmTable_oracle &table, TAdmFieldDef &field);
