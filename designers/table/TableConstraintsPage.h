#pragma once

// The table designer's uniques and checks pages: one grid of the table's unique or check
// constraints (name, columns through the field-selection sheet or the condition, enabled), and on
// the checks page the selected check's condition in a text view of its own below the grid. The
// rows are the designer's list, the same objects the working copy holds.

#include "model/TAdmConstraintDef.h"

#include <QAbstractTableModel>
#include <QWidget>
#include <functional>

class FieldSelectorCell;
class FieldsGrid;
class QPlainTextEdit;
class QPushButton;

class ConstraintsGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Name, FieldsOrExpr, Enable };
    static QString identifierOf(int column);

    ConstraintsGridModel(QList<TAdmConstraintDefPtr> *rows, bool checks, QObject *parent = nullptr);
    void setEditedHandler(std::function<void()> handler) { m_edited = std::move(handler); }
    void setLocked(std::function<bool()> locked) { m_locked = std::move(locked); }
    // -1 becomes 13; the designer is edited.
    void markChanged(TAdmConstraintDef &constraint);
    void reload();
    // Redraws one row, keeping the selection and any edit.
    void rowChanged(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<TAdmConstraintDefPtr> *m_rows;
    bool m_checks;
    std::function<void()> m_edited;
    std::function<bool()> m_locked;
};

// The columns of a unique as its cell shows them: "A, B".
QString UniqueColumnsText(const TAdmConstraintDef &unique);

class TableConstraintsPage : public QWidget
{
    Q_OBJECT
public:
    TableConstraintsPage(QList<TAdmConstraintDefPtr> *rows, bool checks, QWidget *parent = nullptr);
    ~TableConstraintsPage() override;
    void setEditedHandler(std::function<void()> handler) { model->setEditedHandler(std::move(handler)); }
    bool isChecks() const { return m_checks; }
    // The constraint of the selected row; null when none or several.
    TAdmConstraintDefPtr selectedConstraint() const;
    // The text view shows the selected check's stored condition (none: empty, not editable).
    void showSelection();
    void reload();

    FieldsGrid *grid = nullptr; // "constraintsgrid" or "checksgrid"
    ConstraintsGridModel *model = nullptr;
    FieldSelectorCell *fieldsCell = nullptr;   // uniques only, set by the designer
    QPlainTextEdit *checkExpression = nullptr; // checks only
    class PageSplitter *split = nullptr;       // checks only
    QPushButton *addButton = nullptr;
    QPushButton *deleteButton = nullptr;

private:
    // The first typed change of a loaded row marks it changed.
    void typedInRow();
    void checkExpressionTyped();

    QList<TAdmConstraintDefPtr> *m_rows;
    bool m_checks;
    bool m_filling = false;
};
