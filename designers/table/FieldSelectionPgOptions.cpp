/*
 * Turns an index's column entries into the sheet's parallel row lists and back, and decides which
 * columns and pop-up choices go with them. Position ties the lists together: entry i of every
 * filled list belongs to field i, so rows are opened, appended and written back under the same
 * version limits. PgListsForTable supplies the schema names and the finder; PgOperatorClassLists
 * calls that finder and keeps the schemas it gets, and PgRefreshOperatorClasses puts the resulting
 * names into a single row. The functions handed out hold weak references, so they give empty
 * results once the table or its holder is gone.
 */
#include "designers/table/FieldSelectionPgOptions.h"

#include "Common/ServerType.h"
#include "access/SQLContext.h"
#include "designers/common/CatalogPickers.h"
#include "model/TAdmIndex.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "model/format/FormatIdent.h"
#include "platform/FinderCompare.h"

#include <QSet>
#include <QVariantMap>
#include <algorithm>

namespace {

bool btree(const FieldSelectionContext &c)
{
    return c.accessMethod == QLatin1String("btree");
}

QString pgEntryText(const QVariant &entry, const char *key)
{
    return entry.toMap().value(QLatin1String(key)).toString();
}

// Catalog spellings of the names a field's type may carry.
struct TypeAlias
{
    const char *from;
    const char *to;
};
// Matched exactly, case included. A type that is not listed keeps its own spelling.
const TypeAlias kTypeAliases[] = {
    {"bit varying", "varbit"}, {"\"char\"", "char"}, {"char", "bpchar"},       {"cidr", "inet"},
    {"regclass", "oid"},       {"regconfig", "oid"}, {"regdictionary", "oid"}, {"regoper", "oid"},
    {"regoperator", "oid"},    {"regproc", "oid"},   {"regprocedure", "oid"},  {"regtype", "oid"},
};

} // namespace

FieldSelectionLayout PgFieldSelectionLayout(const FieldSelectionContext &c)
{
    const auto chosen = [](QStringList columns) {
        return FieldSelectionLayout{FieldSelectionLayoutKind::ChosenList, std::move(columns), true};
    };
    // Exclusion mode is settled before the version tests, so neither server version nor access
    // method alters its columns.
    if (c.mode == kSelectExcludeFields)
        return c.viewBased
                   ? chosen({"Dummy", "Fields", "Operators", "Operator Class Schema", "Operator Class"})
                   : chosen({"Dummy", "Fields", "Operators"});
    if (c.serverVersion < kPgOrdersFrom)
        return chosen({"Dummy", "Fields"});
    // Between the two limits only btree gains columns: version 90000 with btree gives Dummy,
    // Fields, Orders, Nulls, while another method gives just Dummy and Fields.
    if (c.serverVersion < kPgCollationsFrom)
        return btree(c) ? chosen({"Dummy", "Fields", "Orders", "Nulls"}) : chosen({"Dummy", "Fields"});
    QStringList columns{"Dummy", "Fields", "Collates", "Operator Class Schema", "Operator Class"};
    if (btree(c))
        columns << "Orders"
                << "Nulls";
    return chosen(columns);
}

std::optional<FieldSelectionColumn> PgFieldSelectionColumn(const QString &identifier)
{
    static const FieldSelectionColumn columns[] = {
        {"Nulls", "nulls", 55},
        {"Collates", "collation", 55},
        {"Operator Class Schema", "operatorclassschema", 130},
        {"Operator Class", "operatorclass", 110},
        {"Operators", "operator", 150},
    };
    for (const FieldSelectionColumn &column : columns)
        if (identifier == QLatin1String(column.identifier))
            return column;
    // Dummy, Fields and Orders end up here, as the table does not hold them.
    return std::nullopt;
}

FieldSelectionRows PgInitialIndexRows(const FieldSelectionContext &c, const TAdmIndex &index)
{
    FieldSelectionRows rows;
    for (const QVariant &entry : index.columns) {
        rows.fieldnames << pgEntryText(entry, "column");
        rows.opClassSchemas << pgEntryText(entry, "opclassschema");
        rows.opClasses << pgEntryText(entry, "opclass");
        // The pop-up starts with just the empty item; the flag set beside it marks the row's
        // classes as still to be loaded, so opening the sheet loads no schema.
        rows.opClassList << QStringList{QString()};
        rows.initialRefreshOpClass << true;
        if (c.serverVersion >= kPgOrdersFrom) {
            // Other access methods still get an empty entry per row, which keeps both lists as
            // long as fieldnames. Below the version limit the lists stay empty altogether.
            rows.orders << (btree(c) ? pgEntryText(entry, "order") : QString());
            rows.nulls << (btree(c) ? pgEntryText(entry, "nulls") : QString());
        }
        if (c.serverVersion >= kPgCollationsFrom)
            rows.collates << pgEntryText(entry, "collation");
    }
    return rows;
}

void PgApplyIndexRows(const FieldSelectionRows &rows, const FieldSelectionContext &c, TAdmIndex &index)
{
    QVariantList entries;
    // The field names set the number of entries. The other lists are read with value(i), which
    // yields an empty string where a list is shorter, as orders is for rows built without it.
    for (qsizetype i = 0; i < rows.fieldnames.size(); ++i) {
        QVariantMap entry{{QStringLiteral("column"), rows.fieldnames[i]}};
        if (c.serverVersion >= kPgOrdersFrom) {
            entry.insert(QStringLiteral("opclass"), rows.opClasses.value(i));
            entry.insert(QStringLiteral("opclassschema"), rows.opClassSchemas.value(i));
            entry.insert(QStringLiteral("order"), rows.orders.value(i));
            entry.insert(QStringLiteral("nulls"), rows.nulls.value(i));
        }
        if (c.serverVersion >= kPgCollationsFrom)
            entry.insert(QStringLiteral("collation"), rows.collates.value(i));
        entries << entry;
    }
    index.columns = entries;
}

void PgAppendEmptyRow(FieldSelectionRows &rows, const FieldSelectionContext &c)
{
    rows.fieldnames << QString();
    if (c.mode == kSelectExcludeFields)
        rows.operators << QString();
    rows.opClassSchemas << QString();
    rows.opClasses << QString();
    rows.opClassList << QStringList{QString()};
    rows.initialRefreshOpClass << true;
    // Adding a row marks all rows, not just the new one, so each reloads its class list the next
    // time it is refreshed.
    std::fill(rows.initialRefreshOpClass.begin(), rows.initialRefreshOpClass.end(), true);
    // Orders, nulls and collations grow only in index mode; the lists filled above are kept in
    // step in the other modes too.
    if (c.mode != kSelectIndexFields)
        return;
    if (c.serverVersion >= kPgOrdersFrom) {
        rows.orders << QString();
        rows.nulls << QString();
    }
    if (c.serverVersion >= kPgCollationsFrom)
        rows.collates << QString();
}

QString PgFieldListText(const FieldSelectionRows &rows)
{
    SQLContext postgres;
    postgres.setServerType(kServerTypePostgreSQL);
    QStringList items;
    for (const QString &name : rows.fieldnames)
        items << FormatIdent(name, &postgres);
    return items.join(QLatin1Char(','));
}

int PgNullsIndex(const QString &nulls)
{
    // Any text other than these two, the empty one included, gives 0, which PgNullsAtIndex turns
    // back into an empty string.
    return nulls == QLatin1String("FIRST") ? 1 : nulls == QLatin1String("LAST") ? 2 : 0;
}

QString PgNullsAtIndex(int index)
{
    return index == 1 ? QStringLiteral("FIRST") : index == 2 ? QStringLiteral("LAST") : QString();
}

QString PgOperatorTypeName(const QString &type, const QString &userDefinedType)
{
    QString name = type;
    for (const TypeAlias &alias : kTypeAliases)
        if (name == QLatin1String(alias.from)) {
            name = QLatin1String(alias.to);
            // Only one alias may apply. Without the break, "char" in double quotes would become
            // char and then match the next entry as well, ending as bpchar.
            break;
        }
    // The user-defined name is put in after the alias pass, so it is not translated, but it still
    // loses its qualifier below: (DOMAIN) with public.mood gives mood.
    if (name == QLatin1String("(TYPE)") || name == QLatin1String("(DOMAIN)"))
        name = userDefinedType;
    const QStringList parts = name.split(QLatin1Char('.'));
    return parts.size() > 1 ? parts.last() : name;
}

QStringList PgOperatorListForField(const QString &type, const QString &userDefinedType,
                                   const QList<CatalogOperator> &operators)
{
    SQLContext postgres;
    postgres.setServerType(kServerTypePostgreSQL);
    const QString wanted = PgOperatorTypeName(type, userDefinedType);
    QStringList list;
    // Both operands must agree in schema as well as type, but the wanted name carries no schema,
    // so a type of that name in any schema matches. Only the operator's schema is quoted; its own
    // name is appended as it stands, as in pg_catalog.=.
    for (const CatalogOperator &op : operators)
        if (op.leftTypeSchema == op.rightTypeSchema && op.leftType == op.rightType && op.leftType == wanted)
            list << QStringLiteral("%1.%2").arg(FormatIdent(op.schemaName, &postgres), op.name);
    return list;
}

QStringList PgOperatorClassLists::_reloadOperatorClassListWithSchemaName(const QString &schemaName)
{
    if (schemaName.isEmpty())
        return {};
    std::shared_ptr<TAdmObjectSpace> schema = m_operatorClassListSchemas.value(schemaName);
    if (!schema) {
        // The finder may be empty, as in a list object constructed with nullptr. A failed lookup
        // is not stored, so the next call asks again.
        schema = m_finder ? m_finder(schemaName) : nullptr;
        if (!schema)
            return {};
        // Runs only when a schema is first met. Later calls reuse the stored object and just
        // rebuild the sorted names from it.
        schema->GetOperatorClasses(false);
        m_operatorClassListSchemas.insert(schemaName, schema);
    }
    QList<TAdmNamedObjectPtr> classes = schema->operclasses();
    // By name, as the object lists sort names.
    std::stable_sort(classes.begin(), classes.end(),
                     [](const TAdmNamedObjectPtr &a, const TAdmNamedObjectPtr &b) {
                         return a && b && finderCompare(a->name(), b->name()) < 0;
                     });
    QStringList names;
    QSet<QString> seen;
    for (const TAdmNamedObjectPtr &opClass : classes)
        if (opClass && !seen.contains(opClass->name())) {
            seen.insert(opClass->name());
            names << opClass->name();
        }
    return names;
}

void PgRefreshOperatorClasses(FieldSelectionRows &rows, int row, const QStringList &opClassSchemaList,
                              PgOperatorClassLists &lists)
{
    if (row < 0 || row >= rows.fieldnames.size())
        return;
    // Cleared before the schema is checked, so a row whose schema is not offered keeps its old
    // list and is not marked for another try until the flag is set again.
    if (row < rows.initialRefreshOpClass.size())
        rows.initialRefreshOpClass[row] = false;
    const QString schema = rows.opClassSchemas.value(row);
    if (!opClassSchemaList.contains(schema) || row >= rows.opClassList.size())
        return;
    // An empty schema is itself an offered item; it loads nothing and leaves only the empty
    // choice. The class already chosen in opClasses is not touched.
    rows.opClassList[row] = QStringList{QString()} + lists._reloadOperatorClassListWithSchemaName(schema);
}

FieldSelectionPgLists PgListsForTable(const std::shared_ptr<TAdmTable> &table)
{
    FieldSelectionPgLists lists;
    const std::shared_ptr<TAdmSchema> holder = table ? table->holder() : nullptr;
    const std::shared_ptr<TAdmServer> server = holder ? holder->sharedServer() : nullptr;
    // Without a holder both functions stay unset, so a caller must test them before calling. The
    // schema list then has just its empty item.
    if (!holder)
        return lists;
    if (server) {
        for (const TAdmObjectSpacePtr &schema : server->schemas())
            if (schema)
                lists.opClassSchemaList << schema->name();
        lists.collations = server->getAvailableCollations();
    }
    // The lambda is stored in the lists, so a weak pointer keeps them from prolonging the table's
    // life. The field is looked up at each call and so follows changes to the working copy.
    const std::weak_ptr<TAdmTable> weakTable = table;
    lists.operatorsForField = [weakTable](const QString &fieldName) {
        const std::shared_ptr<TAdmTable> t = weakTable.lock();
        const TAdmFieldDefPtr field = t && !fieldName.isEmpty() ? t->FindField(fieldName) : nullptr;
        if (!field)
            return QStringList();
        // The database's operator list; the model of this system lists none.
        return PgOperatorListForField(GetBaseTypeOrElementType(*field), field->userDefinedType(), {});
    };
    const std::weak_ptr<TAdmSchema> weakHolder = holder;
    lists.schemaFinder = [weakHolder](const QString &name) -> std::shared_ptr<TAdmObjectSpace> {
        const std::shared_ptr<TAdmSchema> h = weakHolder.lock();
        if (!h)
            return nullptr;
        // The server is fetched again at each call, so schemas it has gained since the lists were
        // built are found too.
        const std::shared_ptr<TAdmServer> s = h->sharedServer();
        if (s)
            for (const TAdmObjectSpacePtr &schema : s->schemas())
                if (schema && schema->name() == name)
                    return schema;
        // Reached when no schema has this exact name or the holder has no server. The new object
        // is not added to the server here; it lives as long as the caller keeps it, which
        // PgOperatorClassLists does in its hash.
        std::shared_ptr<TAdmSchema> made = TAdmSchema::GetInstanceByContext(h->sqlConnection());
        made->setName(name);
        made->setServer(s);
        made->setSQLConnection(h->sqlConnection());
        made->Activate();
        return made;
    };
    return lists;
}
