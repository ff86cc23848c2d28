#pragma once

// The rules of the table designer's indexes and foreign keys pages that need no widget: which
// indexes the page edits, their kind positions, the degree the parallel controls give and the
// detail controls of a row; the dictionary lookups of referenced keys; and the chain that resets a
// foreign key's table, constraint and columns when the one before them changes.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class FormatContext;
class TAdmForeignKeyDef;
using TAdmForeignKeyDefPtr = std::shared_ptr<TAdmForeignKeyDef>;
class TAdmIndex;
using TAdmIndexPtr = std::shared_ptr<TAdmIndex>;

// The field a key column entry names: a descending column comes back from the dictionary as its
// quoted name, which is that field.
QString IndexColumnName(const QString &column);
// Names the loaded columns of the table's indexes as the designer shows them: a descending
// column (its quoted name in the dictionary) as its field, with its order.
void NameLoadedIndexColumns(const QList<TAdmIndexPtr> &indexes);
// The kind's name of an index the page does not edit, as "FUNCTION-BASED NORMAL" or "DOMAIN".
QString IndexKindText(const TAdmIndex &index);

// Normal (1), unique (2) and bitmap (5) indexes that are neither join indexes nor over expressions.
bool IsIndexDefSupport(const TAdmIndex &index);
// The kind pop-up: "Non-unique", "Unique", "Bitmap" at positions 0, 1, 2.
QStringList IndexTypeTitles();
int IndexTypePosition(int type); // -1 for a kind the page does not edit
int IndexTypeAtPosition(int position);
// The degree the parallel check box and the degree text give: off 1, on the text's leading
// integer (0 for none).
int64_t IndexDegreeOf(bool parallel, const QString &text);

// The detail controls below the indexes grid for the selected index (none: no row).
struct IndexDetailState
{
    bool parallel = false;
    QString degreeText;
    QString owner;
    bool parallelEnabled = false;
    bool degreeEnabled = false;
    bool ownerEnabled = false;
    bool operator==(const IndexDetailState &) const = default;
};
IndexDetailState IndexDetailFor(const TAdmIndex *index);

// The dictionary lookups of the foreign keys page; names go in as literals.
QString ReferenceConstraintsStatement(const QString &schema, const QString &table,
                                      const FormatContext *context);
QString ReferenceColumnsStatement(const QString &schema, const QString &table, const QString &constraint,
                                  const FormatContext *context);

// Where the referenced schemas, tables, constraints and columns come from; a failed lookup
// answers an empty list. Tables, constraints and columns are read from the server: their answer comes
// on the main thread, at once or later, and never when a newer ask of the same kind came first.
class ForeignKeyReferenceSource
{
public:
    using Answer = std::function<void(QStringList)>;
    virtual ~ForeignKeyReferenceSource() = default;
    virtual QStringList schemas() = 0;
    virtual void tables(const QString &schema, Answer answer) = 0;
    virtual void constraints(const QString &schema, const QString &table, Answer answer) = 0;
    virtual void columns(const QString &schema, const QString &table, const QString &constraint,
                         Answer answer) = 0;
};

// The three reference lists the foreign keys grid's combo boxes share and the edits that refill
// them. A schema and table equal to the ones listed read nothing again. A late answer is taken only
// while it still fits: constraints of the table listed, columns of the key's constraint.
class ForeignKeyReferences
{
public:
    explicit ForeignKeyReferences(ForeignKeyReferenceSource *source, const FormatContext *context)
        : m_source(source), m_context(context)
    {
    }

    void RefreshAvailableReferenceDatabase();
    // A null schema forgets the schema listed.
    void RefreshAvailableReferenceTable(const std::optional<QString> &schema);
    void RefreshAvailableTableConstraints(const QString &schema, const QString &table);
    // The key's referenced columns for the constraint, in key order; empty until they came and when
    // any name is.
    void RefreshReferenceFields(const TAdmForeignKeyDefPtr &key, const QString &schema, const QString &table,
                                const QString &constraint);
    // The lists of a row the grid's selection moves to.
    void selectRow(const TAdmForeignKeyDef &key);
    // Called when a key's referenced columns came.
    void setFieldsArrived(std::function<void(const TAdmForeignKeyDef &)> arrived)
    {
        m_fieldsArrived = std::move(arrived);
    }

    // The grid's edits; each answers whether the key changed (the caller marks it changed).
    bool setReferDatabase(const TAdmForeignKeyDefPtr &key, const QString &value);
    bool setReferTable(const TAdmForeignKeyDefPtr &key, const QString &value);
    bool setReferenceConstraint(const TAdmForeignKeyDefPtr &key, const QString &value);
    void clearLocalFieldNames(TAdmForeignKeyDef &key);

    const QStringList &schemaList() const { return m_schemas; }
    const QStringList &tableList() const { return m_tables; }
    const QStringList &constraintList() const { return m_constraints; }
    QString currentReferenceDatabase() const { return m_currentDatabase; }
    QString currentReferenceTable() const { return m_currentTable; }

private:
    void resetFromConstraint(TAdmForeignKeyDef &key);
    ForeignKeyReferenceSource *m_source;
    const FormatContext *m_context;
    QStringList m_schemas, m_tables, m_constraints;
    QString m_constraintsSchema; // the schema of the table whose constraints are listed
    std::function<void(const TAdmForeignKeyDef &)> m_fieldsArrived;
    QString m_currentDatabase = QStringLiteral("");
    QString m_currentTable = QStringLiteral("");
};

// The last component of a key's referenced table, empty for none.
QString ReferencedTableName(const TAdmForeignKeyDef &key);
