#pragma once

// The table designer's indexes page: the grid of the table's indexes (name, fields through the
// field-selection sheet, kind), the pane of the selected index's parallel degree and owner, and
// the page's commands. The rows are the designer's index list, the same objects the working copy
// holds; the page edits them and says when the designer is edited.

#include "model/TAdmIndex.h"

#include <QAbstractTableModel>
#include <QWidget>
#include <functional>

class FieldSelectorCell;
class FieldsGrid;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class IndexesGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Name, Fields, IndexType };
    static QString identifierOf(int column);
    explicit IndexesGridModel(QList<TAdmIndexPtr> *rows, QObject *parent = nullptr);
    void setEditedHandler(std::function<void()> handler) { m_edited = std::move(handler); }
    // While it answers YES no cell may be edited (a field-selection sheet is open).
    void setLocked(std::function<bool()> locked) { m_locked = std::move(locked); }
    void reload();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<TAdmIndexPtr> *m_rows;
    std::function<void()> m_edited;
    std::function<bool()> m_locked;
};

class TableIndexesPage : public QWidget
{
    Q_OBJECT
public:
    TableIndexesPage(QList<TAdmIndexPtr> *rows, QWidget *parent = nullptr);
    void setEditedHandler(std::function<void()> handler);
    // The schema names the owner combo offers.
    void setSchemaNames(const QStringList &names);
    // The index of the selected row; null when none or several.
    TAdmIndexPtr selectedIndex() const;
    // Fills the detail pane for the grid's selection.
    void showSelection();
    void reload();

    FieldsGrid *indexesgrid = nullptr;
    IndexesGridModel *model = nullptr;
    FieldSelectorCell *fieldsCell = nullptr;
    QCheckBox *idxParallelButton = nullptr;
    QLineEdit *txtIdxDegree = nullptr;
    QComboBox *comboIdxSchema = nullptr;
    QPushButton *addIndexButton = nullptr;
    QPushButton *deleteIndexButton = nullptr;
    QPushButton *primaryKeyNameButton = nullptr;

private:
    void idxParallelButtonChange();
    void degreeChanged();
    void ownerChanged(const QString &text);

    QList<TAdmIndexPtr> *m_rows;
    std::function<void()> m_edited;
    bool m_filling = false;
};
