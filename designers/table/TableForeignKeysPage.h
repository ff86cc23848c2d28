#pragma once

// The table designer's foreign keys page: the grid of the table's foreign keys with the
// referenced schema, table and constraint chosen in combo boxes whose lists are read from the
// dictionary as the user moves between rows and choices, the referenced columns read for the
// chosen constraint, the local columns through the field-selection sheet, the delete rule and the
// enabled state. The rows are the designer's list, the same objects the working copy holds.

#include "designers/table/TableKeyRules.h"
#include "model/TAdmForeignKeyDef.h"

#include <QAbstractTableModel>
#include <QWidget>
#include <functional>
#include <memory>

class FieldSelectorCell;
class FieldsGrid;
class QPushButton;

// The reference lists: the schemas the connection lists; a schema's tables, constraints and their
// columns from the dictionary by the designer's jobs (read runs a lookup's statement and answers its
// first column's texts on the main thread). An answer that comes after the source is gone is dropped.
class DictionaryReferenceSource : public ForeignKeyReferenceSource
{
public:
    using ListRead = std::function<void(const QString &statement, Answer answer)>;
    // tablesStatement: the statement listing a schema's tables (given as a literal), its first
    // column their names.
    DictionaryReferenceSource(const FormatContext *context, ListRead tablesRead, ListRead constraintsRead,
                              ListRead columnsRead, std::function<QStringList()> schemaNames,
                              std::function<QString(const QString &)> tablesStatement)
        : m_context(context), m_tablesRead(std::move(tablesRead)),
          m_constraintsRead(std::move(constraintsRead)), m_columnsRead(std::move(columnsRead)),
          m_schemaNames(std::move(schemaNames)), m_tablesStatement(std::move(tablesStatement))
    {
    }
    QStringList schemas() override { return m_schemaNames ? m_schemaNames() : QStringList(); }
    void tables(const QString &schema, Answer answer) override;
    void constraints(const QString &schema, const QString &table, Answer answer) override;
    void columns(const QString &schema, const QString &table, const QString &constraint,
                 Answer answer) override;

private:
    void read(const ListRead &reader, const QString &statement, Answer answer);
    const FormatContext *m_context;
    ListRead m_tablesRead, m_constraintsRead, m_columnsRead;
    std::function<QStringList()> m_schemaNames;
    std::function<QString(const QString &)> m_tablesStatement;
    std::shared_ptr<int> m_alive = std::make_shared<int>();
};

class ForeignKeysGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        Name,
        ReferDatabase,
        ReferTable,
        ReferenceConstraint,
        ReferenceFieldNames,
        LocalFieldNames,
        DeleteTriggerAction,
        Enable
    };
    static QString identifierOf(int column);
    // The delete rule pop-up's titles, their positions being the rule tags.
    static QStringList deleteRuleTitles();

    ForeignKeysGridModel(QList<TAdmForeignKeyDefPtr> *rows, ForeignKeyReferences *references,
                         QObject *parent = nullptr);
    void setEditedHandler(std::function<void()> handler) { m_edited = std::move(handler); }
    void setLocked(std::function<bool()> locked) { m_locked = std::move(locked); }
    // A row found under its name in the table as loaded that cannot be changed in place.
    void setRowLocked(std::function<bool(const TAdmForeignKeyDef &)> locked)
    {
        m_rowLocked = std::move(locked);
    }
    // Marks the key changed: -1 becomes 13 and the designer is edited; 12 edits the designer.
    void markChanged(TAdmForeignKeyDef &key);
    void reload();
    // The key's row shows what it holds now.
    void keyChanged(const TAdmForeignKeyDef &key);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<TAdmForeignKeyDefPtr> *m_rows;
    ForeignKeyReferences *m_references;
    std::function<void()> m_edited;
    std::function<bool()> m_locked;
    std::function<bool(const TAdmForeignKeyDef &)> m_rowLocked;
};

class TableForeignKeysPage : public QWidget
{
    Q_OBJECT
public:
    TableForeignKeysPage(QList<TAdmForeignKeyDefPtr> *rows, std::unique_ptr<ForeignKeyReferenceSource> source,
                         const FormatContext *context, QWidget *parent = nullptr);
    ~TableForeignKeysPage() override;
    void setEditedHandler(std::function<void()> handler) { model->setEditedHandler(std::move(handler)); }
    TAdmForeignKeyDefPtr selectedKey() const;
    // The lists of the row the selection moves to.
    void selectionIsChanging();
    void reload();
    ForeignKeyReferences &references() { return m_references; }

    FieldsGrid *foreignkeysgrid = nullptr;
    ForeignKeysGridModel *model = nullptr;
    FieldSelectorCell *localFieldsCell = nullptr;
    QPushButton *addForeignKeyButton = nullptr;
    QPushButton *deleteForeignKeyButton = nullptr;

private:
    QList<TAdmForeignKeyDefPtr> *m_rows;
    std::unique_ptr<ForeignKeyReferenceSource> m_source;
    ForeignKeyReferences m_references;
};
