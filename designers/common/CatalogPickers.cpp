/*
 * Fills combo box models with type and function names read from a PostgreSQL catalog. A reload
 * asks the subclass for its query on the calling thread, runs it as a job on the connection, and
 * hands the raw rows to takeRows, which rebuilds the items inside a model reset. Subclasses take
 * part through hooks: one may forbid the query, one sees every row, and one decides about sorting
 * and may still change the items. Settings and filters only shape the next query, so a change
 * shows after another reloadObjectValues.
 */
#include "designers/common/CatalogPickers.h"

#include "access/ConnectionWorker.h"
#include "access/RowReader.h"
#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "access/tabu_table.h"
#include "model/TAdmFieldDef.h"
#include "model/format/FormatIdent.h"

#include <QComboBox>
#include <QRegularExpression>

namespace {

// Places: %1 the name expression, %2 an extra join, %3 and %4 alternatives beside the base types,
// %5 a leading sort key. Array types are left out through their input function array_in. The
// second half of the union adds varbit under its own name, since the first half lists it as "bit
// varying".
const char *const kTypeQuery =
    R"sql(select (case when s.oid <> pg_cat.oid then quote_ident(nspname)::text else ''::text end) as prefix, (%1) as type_name from (SELECT case typname when 'bpchar' then 'char' when 'char' then '"char"' when 'varbit' then 'bit varying' else typname end as _typname,  case typname when 'bpchar' then 'char' when 'char' then 'chaqz~' when 'varbit' then 'bit varying' else typname end as namekey,  oid, * FROM pg_type    UNION ALL  SELECT 'varbit', 'varbit', oid, * FROM pg_type WHERE typname = 'varbit' AND typnamespace = ((select oid from pg_namespace where nspname = 'pg_catalog'))  ) AS t  inner join pg_namespace s on s.oid = t.typnamespace %2 , (select oid from pg_namespace where nspname = 'pg_catalog') as pg_cat where %3(t.typtype = 'b' AND t.typinput <> 'array_in'::regproc)%4 order by %5prefix ASC, namekey ASC)sql";
// Names from pg_catalog stay unquoted: quote_ident would turn "bit varying" into a quoted
// identifier, which no longer names the built-in type.
const char *const kTypeName = "case when s.oid <> pg_cat.oid then quote_ident(_typname) else _typname end";
// Joined without a condition, so each type row comes out twice: int4 as "int4" and as "int4[]".
const char *const kArrayForms = ", (SELECT '' UNION ALL SELECT '[]') as dup(sub)";

const char *const kFunctionQuery =
    R"sql(select (case when s.oid <> (select oid from pg_namespace where nspname = 'pg_catalog') then quote_ident(nspname)::text else ''::text end) as prefix, quote_ident(proname)%1, proargtypes, prorettype from pg_proc inner join pg_namespace s on s.oid = pronamespace%2 order by prefix, proname)sql";
const char *const kFullSignature = " || '(' || oidvectortypes(proargtypes) || ')'";

constexpr uint64_t kFetchBatch = 256;

// A fetched row's columns as bytes; empty for SQL NULL.
QList<QByteArray> rowBytes(const tabu_row &row, uint32_t columns)
{
    // The bytes are copied with their lengths, so the list does not depend on the fetched row once
    // the reader moves on.
    QList<QByteArray> bytes;
    bytes.reserve(columns);
    for (uint32_t column = 0; column < columns; ++column)
        bytes << (row.values[column] ? QByteArray(row.values[column], qsizetype(row.lengths[column]))
                                     : QByteArray());
    return bytes;
}

} // namespace

int CatalogPickerVisibleItems(qsizetype items)
{
    // Steps by list length: 5 items show 5 rows, 6 to 13 items show 9, and 14 or more show 13.
    return items < 6 ? 5 : items < 14 ? 9 : 13;
}

NameSelectionComboBoxProxy::NameSelectionComboBoxProxy(std::shared_ptr<SQLConnectionBase> connection,
                                                       QObject *parent)
    : QAbstractListModel(parent), m_connection(std::move(connection))
{
}

void NameSelectionComboBoxProxy::reloadObjectValues()
{
    if (!m_connection || !mayQuery()) {
        // Loads under way are dropped before the list is emptied, so a late answer cannot fill it
        // again. takeRows reads m_connection only per row, so an empty list works without a
        // connection too.
        m_loads.dropAll();
        takeRows({});
        return;
    }
    // The query text is built here, before the job starts, so the job works on its own copy and
    // reads no member of the model.
    RunOnConnection<QList<QList<QByteArray>>>(
        m_connection, this, m_loads,
        [connection = m_connection.get(), query = getQueryString()](const TaskTicket &) {
            QList<QList<QByteArray>> rows;
            connection->_clearErrorBuffer();
            RowReader reader(connection->queryString(query));
            // A picker needs the prefix and the name.
            const uint32_t columns = reader.result() ? uint32_t(reader.result()->numOfFields()) : 0;
            // A missing result counts as zero columns and ends here as well, giving an empty list.
            if (columns < 2)
                return rows;
            while (const tabu_row *row = reader.nextRaw(kFetchBatch))
                rows << rowBytes(*row, columns);
            // A list cut part-way lists nothing, as a failed query does.
            if (reader.outcome().isCut())
                rows.clear();
            return rows;
        },
        [this](const QList<QList<QByteArray>> &rows) { takeRows(rows); });
}

void NameSelectionComboBoxProxy::takeRows(const QList<QList<QByteArray>> &rows)
{
    beginResetModel();
    m_objectValues.clear();
    for (const QList<QByteArray> &row : rows) {
        const QByteArray prefix = row.value(0);
        const QByteArray name = row.value(1);
        const QString prefixText =
            m_connection->stringWithCString(prefix.constData(), uint64_t(prefix.size()));
        const QString nameText = m_connection->stringWithCString(name.constData(), uint64_t(name.size()));
        m_objectValues << (prefixText.isEmpty() ? nameText
                                                : QStringLiteral("%1.%2").arg(prefixText, nameText));
        // Runs after the append, so an override that appends one entry per row keeps its lists at
        // the same indexes as the items.
        internalRowProcessor(row);
    }
    // This is a hook as much as a question: the type picker puts its leading entries in front
    // during this call, so it must run once per rebuild, after the items are complete and before
    // the reset ends.
    if (!queryResultIsSorted())
        m_objectValues.sort();
    endResetModel();
    tellComboBox();
}

void NameSelectionComboBoxProxy::replaceObjectValuesInRange(qsizetype from, qsizetype count,
                                                            const QStringList &values)
{
    // A range that does not fit leaves the list untouched. With 4 items, from 3 and count 2 is
    // refused, while from 4 and count 0 appends.
    if (from < 0 || count < 0 || from + count > m_objectValues.size())
        return;
    beginResetModel();
    m_objectValues = m_objectValues.mid(0, from) + values + m_objectValues.mid(from + count);
    endResetModel();
    tellComboBox();
}

int NameSelectionComboBoxProxy::indexOfItemWithStringValue(const QString &value) const
{
    // The comparison is case-sensitive and includes the prefix. Overloaded functions listed
    // without signature share one text, and the first of them is answered.
    return int(m_objectValues.indexOf(value));
}

void NameSelectionComboBoxProxy::attachToComboBox(QComboBox *comboBox)
{
    // Null only forgets the box. The pointer is guarded, so a box destroyed later is skipped by
    // tellComboBox.
    m_comboBox = comboBox;
    if (!comboBox)
        return;
    comboBox->setModel(this);
    tellComboBox();
}

void NameSelectionComboBoxProxy::tellComboBox()
{
    const int visible = CatalogPickerVisibleItems(m_objectValues.size());
    if (m_comboBox && m_comboBox->maxVisibleItems() != visible)
        m_comboBox->setMaxVisibleItems(visible);
}

int NameSelectionComboBoxProxy::rowCount(const QModelIndex &parent) const
{
    // A flat list: items have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_objectValues.size());
}

QVariant NameSelectionComboBoxProxy::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_objectValues.size() ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_objectValues[index.row()];
}

QString TypeSelectionQuery(const TypeSelectionOptions &o)
{
    const QString domains = o.includeDomain ? QStringLiteral("(t.typtype = 'd') OR ") : QString();
    // With 16384 this adds the range types whose oid is below 16384; with 0 or less no range type
    // is listed.
    const QString systemRanges =
        o.lastSystemObjectOid >= 1
            ? QStringLiteral(" OR (t.typtype = 'r' AND t.oid < %1)").arg(o.lastSystemObjectOid)
            : QString();
    // All places are filled in one arg call, so a percent sign inside an inserted text is not
    // taken for another place.
    if (o.excludeArray)
        return QString::fromUtf8(kTypeQuery)
            .arg(QLatin1String(kTypeName), QString(), domains, systemRanges, QString());
    // Every type twice, plain and with "[]"; domains only plain.
    const QString plainDomains =
        domains.isEmpty()
            ? QString()
            : QStringLiteral("((dup.sub = '') AND (%1)) OR ").arg(domains.chopped(int(strlen(" OR "))));
    // Sorting by dup.sub first puts all plain names before all "[]" names.
    return QString::fromUtf8(kTypeQuery)
        .arg(QLatin1String(kTypeName) + QStringLiteral(" || dup.sub"), QLatin1String(kArrayForms),
             plainDomains, systemRanges, QStringLiteral("dup.sub ASC, "));
}

bool TypeSelectionComboBoxProxy::queryResultIsSorted()
{
    // takeRows has just refilled the items, so the extra entries are not added twice. Answering
    // true also keeps them in front, where a sort would mix them in.
    if (!m_additionalValues.isEmpty())
        m_objectValues = m_additionalValues + m_objectValues;
    return true;
}

std::optional<QString> FunctionFilterClause(const QStringList &argumentTypes, qint64 minArity,
                                            qint64 maxArity, const std::optional<QString> &possibleAritySet,
                                            const std::optional<QString> &returnType,
                                            const SQLConnectionBase *connection)
{
    // The set goes into the SQL as it stands, so only parentheses, digits, commas and white space
    // pass: "(1, 2)" does, "()" and "(1,)" do not.
    static const QRegularExpression kIntegerList(QStringLiteral(R"(^\(\s*\d+(\s*,\s*\d+)*\s*\)$)"));
    if (possibleAritySet && !kIntegerList.match(*possibleAritySet).hasMatch())
        return std::nullopt;
    QStringList parts;
    // A set takes the place of the range, but minArity still decides below which positions are
    // optional. Minimum 0 with maximum -1 means any number of arguments and adds no condition.
    if (possibleAritySet)
        parts << QStringLiteral("(pronargs in %1)").arg(*possibleAritySet);
    else if (minArity > 0 || maxArity != -1) {
        if (minArity == maxArity)
            parts << QStringLiteral("pronargs = %1").arg(minArity);
        else if (maxArity == -1)
            // A function taking exactly the minimum fits as well.
            parts << QStringLiteral("pronargs >= %1").arg(minArity);
        else
            parts << QStringLiteral("(pronargs BETWEEN %1 AND %2)").arg(minArity).arg(maxArity);
    }
    if (returnType)
        parts << QStringLiteral("prorettype = %1::regtype").arg(FormatValue(*returnType, connection));
    for (qsizetype i = 0; i < argumentTypes.size(); ++i) {
        // An empty type leaves its position open, while later types keep their own index.
        if (argumentTypes[i].isEmpty())
            continue;
        // A position past the minimum holds only for functions that have it.
        const QString optional = i >= minArity ? QStringLiteral("pronargs < %1 OR ").arg(i + 1) : QString();
        // proargtypes counts from 0. For types int4 and text with arity 1 to 2, position 0 must be
        // int4, and position 1 gives "pronargs < 2 OR proargtypes[1] = ...". The formatted value
        // goes in last, so a percent sign in it is not replaced.
        parts << QStringLiteral("(%1proargtypes[%2] = %3::regtype)")
                     .arg(optional)
                     .arg(i)
                     .arg(FormatValue(argumentTypes[i], connection));
    }
    return parts.isEmpty() ? QString() : QStringLiteral(" where ") + parts.join(QStringLiteral(" and "));
}

QString FunctionSelectionQuery(bool fullPrototype, const QString &filterClause)
{
    return QString::fromUtf8(kFunctionQuery)
        .arg(fullPrototype ? QString::fromLatin1(kFullSignature) : QString(), filterClause);
}

bool FunctionSelectionComboBoxProxy::setFilterForArgumentTypes(const QStringList &argumentTypes,
                                                               qint64 minArity, qint64 maxArity,
                                                               const std::optional<QString> &possibleAritySet,
                                                               const std::optional<QString> &returnType)
{
    const std::optional<QString> clause = FunctionFilterClause(
        argumentTypes, minArity, maxArity, possibleAritySet, returnType, getConnection().get());
    // A refused filter is remembered apart from the clause, because an empty clause is valid and
    // lists every function.
    m_filterRefused = !clause;
    m_filterClause = clause.value_or(QString());
    return clause.has_value();
}

bool FunctionSelectionComboBoxProxy::setFilterForArgumentTypes(const QStringList &argumentTypes,
                                                               const std::optional<QString> &returnType)
{
    // Without this case the range would be 0 to 0, which lists only functions without arguments.
    if (argumentTypes.isEmpty())
        return setFilterForArgumentTypes(argumentTypes, 0, -1, std::nullopt, returnType);
    return setFilterForArgumentTypes(argumentTypes, argumentTypes.size(), argumentTypes.size(), std::nullopt,
                                     returnType);
}

QString FunctionSelectionComboBoxProxy::getQueryString()
{
    // takeRows clears only the items, so the parallel lists must start afresh with each query.
    m_proargtypes.clear();
    m_prorettypes.clear();
    return FunctionSelectionQuery(m_fFullPrototype, m_filterClause);
}

void FunctionSelectionComboBoxProxy::internalRowProcessor(const QList<QByteArray> &row)
{
    // Columns 2 and 3 of kFunctionQuery; changing its column order means changing these indexes.
    m_proargtypes << QString::fromUtf8(row.value(2));
    m_prorettypes << QString::fromUtf8(row.value(3));
}

QString GetBaseTypeOrElementType(const TAdmFieldDef &field)
{
    return field.type();
}
