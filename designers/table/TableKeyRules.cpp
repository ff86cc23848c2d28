#include "designers/table/TableKeyRules.h"

#include "model/TAdmForeignKeyDef.h"
#include "model/TAdmIndex.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmIndex_oracle.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// The index kinds the page edits, in the pop-up's order.
struct IndexKind
{
    int type;
    const char *title;
};
const IndexKind kIndexKinds[] = {{1, "Non-unique"}, {2, "Unique"}, {5, "Bitmap"}};

// A key column the sheet cannot show as a field: an expression rather than a name (a descending
// column comes back from the dictionary as its quoted name).
bool isExpression(const QString &column)
{
    static const QRegularExpression name(QStringLiteral("^(\"[^\"]+\"|[A-Za-z0-9_$#]+)$"));
    return !name.match(column).hasMatch();
}

QStringList sorted(QStringList names)
{
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

QString IndexColumnName(const QString &column)
{
    if (column.size() > 2 && column.startsWith(QLatin1Char('"')) && column.endsWith(QLatin1Char('"')) &&
        !column.mid(1, column.size() - 2).contains(QLatin1Char('"')))
        return column.mid(1, column.size() - 2);
    return column;
}

void NameLoadedIndexColumns(const QList<TAdmIndexPtr> &indexes)
{
    for (const TAdmIndexPtr &index : indexes)
        for (QVariant &entry : index->columns) {
            QVariantMap map = entry.toMap();
            const QString column = map.value(QStringLiteral("column")).toString();
            // The order stays as the dictionary gives it (ASC too), as the index designer shows it.
            map.insert(QStringLiteral("column"), IndexColumnName(column));
            entry = map;
        }
}

QString IndexKindText(const TAdmIndex &index)
{
    const auto *oracle = dynamic_cast<const TAdmIndex_oracle *>(&index);
    if (!oracle)
        return QString();
    bool expression = false;
    for (const QVariant &entry : index.columns)
        expression = expression || isExpression(entry.toMap().value(QStringLiteral("column")).toString());
    // The design rows do not say whether an index is function-based; its expressions do.
    if (expression && oracle->functionBasedIndexStatus().isEmpty() && (index.type == 1 || index.type == 2))
        return QStringLiteral("FUNCTION-BASED NORMAL");
    if (expression && oracle->functionBasedIndexStatus().isEmpty() && index.type == 5)
        return QStringLiteral("FUNCTION-BASED BITMAP");
    return oracle->typeInString();
}

bool IsIndexDefSupport(const TAdmIndex &index)
{
    const auto *oracle = dynamic_cast<const TAdmIndex_oracle *>(&index);
    const bool join = oracle && oracle->isJoin();
    if (!(index.type == 1 || index.type == 2 || (index.type == 5 && !join)))
        return false;
    // Editing an expression index through the field list would lose its expressions.
    for (const QVariant &entry : index.columns)
        if (isExpression(entry.toMap().value(QStringLiteral("column")).toString()))
            return false;
    return true;
}

QStringList IndexTypeTitles()
{
    QStringList titles;
    for (const IndexKind &kind : kIndexKinds)
        titles << QString::fromLatin1(kind.title);
    return titles;
}

int IndexTypePosition(int type)
{
    for (int i = 0; i < int(std::size(kIndexKinds)); ++i)
        if (kIndexKinds[i].type == type)
            return i;
    return -1;
}

int IndexTypeAtPosition(int position)
{
    return position >= 0 && position < int(std::size(kIndexKinds)) ? kIndexKinds[position].type : 1;
}

int64_t IndexDegreeOf(bool parallel, const QString &text)
{
    if (!parallel)
        return 1;
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch m = leading.match(text);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

IndexDetailState IndexDetailFor(const TAdmIndex *index)
{
    IndexDetailState state;
    const auto *oracle = dynamic_cast<const TAdmIndex_oracle *>(index);
    if (!oracle)
        return state;
    const int64_t degree = oracle->degree();
    state.parallel = degree != 1;
    state.degreeText = degree == 1 || degree == 0 ? QString() : QString::number(degree);
    state.owner = oracle->owner();
    const bool editable = IsIndexDefSupport(*index);
    state.parallelEnabled = editable;
    state.ownerEnabled = editable;
    state.degreeEnabled = editable && state.parallel;
    return state;
}

QString ReferenceConstraintsStatement(const QString &schema, const QString &table,
                                      const FormatContext *context)
{
    return QStringLiteral(
               "SELECT CONSTRAINT_NAME FROM SYS.ALL_CONSTRAINTS WHERE OWNER = %1 AND TABLE_NAME = %2 "
               "AND CONSTRAINT_TYPE IN ('U', 'P')")
        .arg(FormatValue(schema, context), FormatValue(table, context));
}

QString ReferenceColumnsStatement(const QString &schema, const QString &table, const QString &constraint,
                                  const FormatContext *context)
{
    return QStringLiteral(
               "SELECT F.COLUMN_NAME FROM SYS.ALL_CONS_COLUMNS F, SYS.ALL_CONSTRAINTS C WHERE F.OWNER = "
               "C.OWNER AND F.TABLE_NAME = C.TABLE_NAME AND F.CONSTRAINT_NAME = C.CONSTRAINT_NAME AND "
               "C.OWNER = %1 AND C.TABLE_NAME = %2 AND C.CONSTRAINT_NAME = %3 ORDER BY F.POSITION")
        .arg(FormatValue(schema, context), FormatValue(table, context), FormatValue(constraint, context));
}

QString ReferencedTableName(const TAdmForeignKeyDef &key)
{
    return key.referTable.numComponents() == 0 ? QStringLiteral("") : key.referTable.lastPathComponent();
}

void ForeignKeyReferences::RefreshAvailableReferenceDatabase()
{
    m_schemas = sorted(m_source->schemas());
}

void ForeignKeyReferences::RefreshAvailableReferenceTable(const std::optional<QString> &schema)
{
    if (!schema) {
        m_currentDatabase = QStringLiteral("");
        m_tables.clear();
        return;
    }
    if (*schema == m_currentDatabase)
        return;
    m_currentDatabase = *schema;
    m_tables.clear();
    if (schema->isEmpty())
        return;
    m_source->tables(*schema, [this, listed = *schema](const QStringList &names) {
        if (listed == m_currentDatabase)
            m_tables = sorted(names);
    });
}

void ForeignKeyReferences::RefreshAvailableTableConstraints(const QString &schema, const QString &table)
{
    if (schema.isEmpty() || table.isEmpty()) {
        m_currentTable = QStringLiteral("");
        m_constraintsSchema.clear();
        m_constraints.clear();
        return;
    }
    // The list is of one schema's table: the same table name in another schema is read again.
    if (schema == m_constraintsSchema && table == m_currentTable)
        return;
    m_currentTable = table;
    m_constraintsSchema = schema;
    m_constraints.clear();
    m_source->constraints(schema, table, [this, schema, table](const QStringList &names) {
        if (schema == m_constraintsSchema && table == m_currentTable)
            m_constraints = sorted(names);
    });
}

void ForeignKeyReferences::RefreshReferenceFields(const TAdmForeignKeyDefPtr &key, const QString &schema,
                                                  const QString &table, const QString &constraint)
{
    key->referenceFields.clear();
    if (schema.isEmpty() || table.isEmpty() || constraint.isEmpty())
        return;
    const std::weak_ptr<TAdmForeignKeyDef> asking = key;
    m_source->columns(schema, table, constraint,
                      [this, asking, schema, table, constraint](QStringList columns) {
                          // A key deleted, or moved on to another schema, table or constraint meanwhile,
                          // keeps what it has.
                          const TAdmForeignKeyDefPtr k = asking.lock();
                          if (!k || k->referDatabase != schema || ReferencedTableName(*k) != table ||
                              k->referenceConstraint != constraint)
                              return;
                          k->referenceFields = std::move(columns);
                          if (m_fieldsArrived)
                              m_fieldsArrived(*k);
                      });
}

void ForeignKeyReferences::selectRow(const TAdmForeignKeyDef &key)
{
    RefreshAvailableReferenceTable(key.referDatabase);
    RefreshAvailableTableConstraints(key.referDatabase, ReferencedTableName(key));
}

bool ForeignKeyReferences::setReferDatabase(const TAdmForeignKeyDefPtr &key, const QString &value)
{
    if (value == key->referDatabase)
        return false;
    key->referDatabase = value;
    RefreshAvailableReferenceTable(value);
    // Whatever the table was, what follows it goes too.
    if (!setReferTable(key, QStringLiteral("")))
        resetFromConstraint(*key);
    key->referTable = NonFlattenPath();
    return true;
}

bool ForeignKeyReferences::setReferTable(const TAdmForeignKeyDefPtr &key, const QString &value)
{
    if (value == ReferencedTableName(*key))
        return false;
    NonFlattenPath path;
    // A name the quote syntax cannot split stays one component under its schema.
    if (!NonFlattenPath::splitPath(key->referDatabase + QLatin1Char('.') + value, QStringLiteral("."),
                                   GetQuoteSyntaxInConnection(m_context), &path))
        path = NonFlattenPath(QStringList{key->referDatabase, value});
    key->referTable = path;
    RefreshAvailableTableConstraints(key->referDatabase, value);
    if (!setReferenceConstraint(key, QStringLiteral("")))
        resetFromConstraint(*key);
    return true;
}

bool ForeignKeyReferences::setReferenceConstraint(const TAdmForeignKeyDefPtr &key, const QString &value)
{
    if (value == key->referenceConstraint)
        return false;
    key->referenceConstraint = value;
    RefreshReferenceFields(key, key->referDatabase, ReferencedTableName(*key), value);
    clearLocalFieldNames(*key);
    return true;
}

void ForeignKeyReferences::resetFromConstraint(TAdmForeignKeyDef &key)
{
    key.referenceConstraint = QStringLiteral("");
    key.referenceFields.clear();
    clearLocalFieldNames(key);
}

void ForeignKeyReferences::clearLocalFieldNames(TAdmForeignKeyDef &key)
{
    key.fieldNames.clear();
}
