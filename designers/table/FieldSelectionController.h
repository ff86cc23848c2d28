#pragma once

// The field-selection sheet: a tool window hung under a grid cell in which the fields of an index,
// a foreign key, a unique or a trigger's UPDATE OF list are chosen and ordered. OK writes the
// field list text through the grid and the structured result into the row's definition; Cancel,
// or the window losing the focus, closes it without applying.

#include "designers/table/FieldSelectionPgOptions.h"
#include "designers/table/FieldSelectionRules.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class FieldSelectorCell;
class FieldsGrid;
class QPushButton;
class QTableView;

// The sheet's rows as a model of the layout's columns.
class FieldSelectionModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    FieldSelectionModel(FieldSelectionRows *rows, FieldSelectionContext context, QStringList referenceFields,
                        QObject *parent);
    // PostgreSQL's lists; the model does not own them.
    void setPgLists(const FieldSelectionPgLists *lists, PgOperatorClassLists *classes)
    {
        m_pg = lists;
        m_classes = classes;
    }
    // The classes a row's pop-up offers, refilled first when the row asks for it.
    QStringList operatorClassesOfRow(int row);
    QStringList operatorsOfRow(int row) const;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QString identifierAt(int column) const { return m_layout.columns.value(column); }
    int columnOf(const char *identifier) const
    {
        return int(m_layout.columns.indexOf(QLatin1String(identifier)));
    }
    void reload();
    // The referenced fields of a foreign key, read after the sheet opened.
    void setReferenceFields(QStringList referenceFields);

private:
    FieldSelectionRows *m_rows;
    FieldSelectionContext m_context;
    FieldSelectionLayout m_layout;
    QStringList m_referenceFields;
    const FieldSelectionPgLists *m_pg = nullptr;
    PgOperatorClassLists *m_classes = nullptr;
};

class FieldSelectionController : public QWidget
{
    Q_OBJECT
public:
    // What the sheet is opened on: the definition of the row, the cell's text, the offered field
    // names and, for a foreign key, its referenced fields; the table named in the title.
    struct Opening
    {
        FieldSelectionContext context;
        std::shared_ptr<TAdmObject> definition;
        QString cellText;
        QStringList source;
        QStringList referenceFields;
        QString tableToRefer;
        FieldSelectionPgLists pg;
    };
    FieldSelectionController(FieldSelectorCell *cell, Opening opening, QWidget *gridWindow);

    // Places the window under the cell's rectangle (global coordinates) and shows it.
    void PrepareShow(const QRect &cellOnScreen);
    void OKButton();
    void CancelButton();
    void SelectAll();
    void DeselectAll();
    void AddButton();
    void RemoveButton();
    void MoveUpButton();
    void MoveDownButton();
    bool reorderIndex(int from, int to);
    const QStringList &getFieldNames() const { return m_rows.fieldnames; }
    const FieldSelectionRows &rows() const { return m_rows; }
    FieldsGrid *tableView() const { return m_tableview; }
    FieldSelectionModel *model() const { return m_model; }
    const Opening &opening() const { return m_opening; }
    // The referenced fields of the foreign key the sheet is open on came from the server: a row each.
    void referenceFieldsArrived(const QStringList &referenceFields);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

protected:
    int selectedRow() const;

private:
    void applyFieldSelection();
    void selectOnly(int row);

    QPointer<FieldSelectorCell> m_cell;
    Opening m_opening;
    FieldSelectionRows m_rows;
    PgOperatorClassLists m_operatorClasses{nullptr};
    FieldSelectionModel *m_model = nullptr;
    FieldsGrid *m_tableview = nullptr;
    bool confirmToApply = false;
    bool m_closed = false;
};
