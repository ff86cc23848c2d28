// The detail loaders of an Oracle schema that fill the definition lists of its tables (keys and
// constraints, indexes) and the details of its views. Each statement is a constant; an object or
// none (every listed one).

#include "access/SQLConnectionBase.h"
#include "model/TAdmConstraintDef.h"
#include "model/TAdmForeignKeyDef.h"
#include "model/TAdmPrimaryKeyDef.h"
#include "model/TAdmView.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/TAdmFieldDef_oracle.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmTable_oracle.h"

#include <QRegularExpression>

namespace {

using OracleDictionary::fetchRows;
using OracleDictionary::isSqlNull;
using OracleDictionary::rowFlag;
using OracleDictionary::rowText;

// Returns one row per constraint column. The outer joins keep constraints without columns or
// without a referenced key. R_COLUMN_NAME is matched by POSITION, so the columns of a composite
// foreign key meet their counterparts, and the final ordering lets the loader append columns in
// key order. %2 is an optional table filter.
const QString kTableConstraintsQuery = QStringLiteral(
    "SELECT CONS.TABLE_NAME, CONS.CONSTRAINT_NAME, CONS.CONSTRAINT_TYPE, CONS.DELETE_RULE, CONS.SEARCH_CONDITION, "
    "CONS.STATUS, COLS.COLUMN_NAME, CONS.R_OWNER, CONS_R.TABLE_NAME R_TABLE_NAME, CONS.R_CONSTRAINT_NAME, (SELECT "
    "COLS_R.COLUMN_NAME FROM SYS.ALL_CONS_COLUMNS COLS_R\tWHERE COLS_R.OWNER = CONS.R_OWNER AND "
    "COLS_R.CONSTRAINT_NAME = CONS.R_CONSTRAINT_NAME AND COLS_R.POSITION = COLS.POSITION) R_COLUMN_NAME\tFROM "
    "SYS.ALL_CONSTRAINTS CONS, SYS.ALL_CONS_COLUMNS COLS, SYS.ALL_CONSTRAINTS CONS_R WHERE CONS.OWNER = %1 %2 AND "
    "COLS.OWNER(+) = CONS.OWNER AND COLS.TABLE_NAME(+) = CONS.TABLE_NAME AND COLS.CONSTRAINT_NAME(+) = "
    "CONS.CONSTRAINT_NAME AND CONS_R.OWNER(+) = CONS.R_OWNER\tAND CONS_R.CONSTRAINT_NAME(+) = "
    "CONS.R_CONSTRAINT_NAME ORDER BY CONS.CONSTRAINT_NAME, COLS.POSITION");

// The outer joins keep views that have no constraint or no comment; a view with two constraints
// gives two rows. %2 is an optional view filter.
const QString kViewDetailsQuery = QStringLiteral(
    "SELECT V.TEXT, V.VIEW_NAME, C.CONSTRAINT_NAME, C.CONSTRAINT_TYPE, TC.COMMENTS FROM SYS.ALL_VIEWS V, "
    "SYS.ALL_CONSTRAINTS C, SYS.ALL_TAB_COMMENTS TC WHERE C.OWNER(+) = V.OWNER AND C.TABLE_NAME(+) = V.VIEW_NAME "
    "AND V.OWNER = %1 %2 AND TC.OWNER(+) = V.OWNER AND TC.TABLE_NAME(+) = V.VIEW_NAME");

// DELETE_RULE as the foreign key's delete action.
int32_t deleteAction(const QVariantMap &row)
{
    const QString rule = rowText(row, "DELETE_RULE");
    // Any other rule, such as NO ACTION, gives 0.
    return rule == QLatin1String("CASCADE") ? 1 : rule == QLatin1String("SET NULL") ? 2 : 0;
}

// A check the server made for a column's NOT NULL: named by the system, on one column that is NOT
// NULL, testing only that. The column's definition carries it; kept as a check as well, it would be
// written twice and made twice (a second, named check) wherever the table is made again.
bool isColumnsNotNull(const TAdmTable_oracle &table, const QString &name, const QString &column,
                      const QString &condition)
{
    // SYS_C0012345 matches; NN_ID and SYS_C12_X do not, because the pattern covers the whole name.
    static const QRegularExpression systemName(QStringLiteral("^SYS_C\\d+$"));
    if (column.isEmpty() || !systemName.match(name).hasMatch())
        return false;
    const TAdmFieldDefPtr field = table.FindField(column);
    // The whole condition must be this test. "ID" IS NOT NULL AND "ID" > 0 differs, so it stays a
    // check of its own.
    return field && !field->isAllowNull() &&
           condition.trimmed() == QStringLiteral("\"%1\" IS NOT NULL").arg(column);
}

// One row (a constraint column) into the table's definitions, by CONSTRAINT_TYPE.
void addConstraintRow(TAdmTable_oracle &table, const QVariantMap &row,
                      const std::shared_ptr<SQLConnectionBase> &connection)
{
    // A constraint over several columns arrives as several rows. For P, R and U the first row
    // makes the definition and later rows add their column; for C the first row is enough. Other
    // types change nothing.
    const QString type = rowText(row, "CONSTRAINT_TYPE"), name = rowText(row, "CONSTRAINT_NAME");
    const QString column = rowText(row, "COLUMN_NAME");
    const bool enabled = rowFlag(row, "STATUS", "ENABLED");
    if (type == QLatin1String("P")) {
        TAdmPrimaryKeyDefPtr key = table.primaryKeyDef();
        if (!key) {
            key = NewModelObject<TAdmPrimaryKeyDef>(connection);
            table.setPrimaryKeyDef(key);
        }
        key->setName(name);
        key->addColumnName(column, 0);
        // The column joins the key before GetPrikeyDegree is asked, so the order is taken with
        // this column already counted in.
        if (const TAdmFieldDefPtr field = table.FindField(column))
            field->setPrimaryKeyOrder(table.GetPrikeyDegree());
    } else if (type == QLatin1String("R")) {
        // Both lists grow together, so equal positions stay a pair. For (A, B) referencing (X, Y)
        // the first row sets {A} and {X}, the second appends B and Y. The other properties are the
        // same in each row and are set once.
        if (const TAdmForeignKeyDefPtr known = table.FindForeignKey(name)) {
            known->fieldNames.append(column);
            known->referenceFields.append(rowText(row, "R_COLUMN_NAME"));
            return;
        }
        auto key = NewModelObject<TAdmForeignKeyDef>(connection);
        key->oldname = name;
        key->setName(name);
        key->referDatabase = rowText(row, "R_OWNER");
        // Built from its parts, so that a name holding a dot stays one component.
        key->referTable =
            NonFlattenPath::initWithComponents({rowText(row, "R_OWNER"), rowText(row, "R_TABLE_NAME")});
        key->referenceConstraint = rowText(row, "R_CONSTRAINT_NAME");
        key->fieldNames = {column};
        key->referenceFields = {rowText(row, "R_COLUMN_NAME")};
        key->deleteTrigger = deleteAction(row);
        key->enable = enabled;
        table.addForeignKey(key);
    } else if (type == QLatin1String("C")) {
        // A check that names several columns comes back once per column, with the same condition
        // each time.
        if (table.FindCheck(name))
            return;
        const QString condition = rowText(row, "SEARCH_CONDITION");
        // Null when the column is not in the table or is of another class, hence the tests of
        // field below.
        auto *field = dynamic_cast<TAdmFieldDef_oracle *>(table.FindField(column).get());
        if (isColumnsNotNull(table, name, column, condition)) {
            if (field)
                field->setNotNullChecked(true);
            return;
        }
        // A NOT NULL test that got past the branch above, for example one named NN_ID, marks the
        // field and is also kept as a check, so its name survives. With the name SYS_C0012 on a
        // NOT NULL column, only the field is marked.
        if (field && condition.trimmed() == QStringLiteral("\"%1\" IS NOT NULL").arg(column))
            field->setNotNullNamedCheck(true);
        auto check = NewModelObject<TAdmConstraintDef>(connection);
        check->constraintSymbol = name;
        check->oldname = name;
        check->type = TAdmConstraintDef::TypeCheck;
        check->checkExpression = condition;
        check->enable = enabled;
        table.addCheck(check);
    } else if (type == QLatin1String("U")) {
        const QVariantMap entry{{QStringLiteral("column"), column}};
        if (const TAdmConstraintDefPtr known = table.FindUnique(name)) {
            known->fields.append(entry);
            return;
        }
        auto unique = NewModelObject<TAdmConstraintDef>(connection);
        unique->constraintSymbol = name;
        unique->oldname = name;
        unique->type = TAdmConstraintDef::TypeUnique;
        unique->fields = {entry};
        unique->enable = enabled;
        table.addUnique(unique);
    }
}

} // namespace

// Both arguments go into the SQL as they are, so they must already be formatted as literals; an
// empty view drops the filter and selects every view of the owner. The two-argument arg replaces
// in one pass, so a %1 inside a name is not expanded again.
QString TAdmSchema_oracle::viewDetailsStatement(const QString &owner, const QString &view)
{
    return kViewDetailsQuery.arg(owner, view.isEmpty() ? QStringLiteral("")
                                                       : QStringLiteral("AND V.VIEW_NAME = %1").arg(view));
}

// Reads the query option, constraint name, comment and text of one view, or of every listed view
// when none is given. Returns false if the schema cannot be opened or the read fails, and then no
// view has been changed.
bool TAdmSchema_oracle::GetViewDetails(TAdmNamedObject *view, bool showError)
{
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    if (!connection || (!Active() && !Activate())) {
        // Nothing was read: no view may be taken for one without text.
        OracleDictionary::ReadFailureWatch::note(unopenedError());
        return false;
    }
    // Null for a null argument and also for an object that is not a TAdmView; either way the whole
    // schema is read.
    auto *given = dynamic_cast<TAdmView *>(view);
    const TAdmSchemaPtr viewHolder = given ? given->holder() : nullptr;
    // A given view is looked up under its own holder's name, which need not be this schema.
    const QString owner = viewHolder ? viewHolder->name() : name();
    QVariantList rows;
    if (!fetchRows(connection.get(),
                   viewDetailsStatement(FormatValue(owner, connection.get()),
                                        given ? FormatValue(given->name(), connection.get()) : QString()),
                   showError, &rows))
        return false;
    const QList<TAdmNamedObjectPtr> listed = views();
    // A view with several constraints comes back in several rows; the last one decides.
    for (const QVariant &entry : rows) {
        const QVariantMap row = entry.toMap();
        // Holds the view found for this row while the raw target pointer is in use.
        TAdmNamedObjectPtr keep;
        TAdmView *target = given;
        if (!target) {
            keep = FindView(rowText(row, "VIEW_NAME"), listed);
            target = dynamic_cast<TAdmView *>(keep.get());
        }
        if (!target)
            continue;
        const QString type = rowText(row, "CONSTRAINT_TYPE");
        const bool restriction = type == QLatin1String("V") || type == QLatin1String("O");
        // Oracle marks WITH CHECK OPTION as type V and WITH READ ONLY as type O; these become 2
        // and 1. Other types, or no constraint, give 0 and an empty constraint name.
        target->setQueryOption(type == QLatin1String("V") ? 2 : type == QLatin1String("O") ? 1 : 0);
        target->setConstraintName(restriction ? rowText(row, "CONSTRAINT_NAME") : QStringLiteral(""));
        target->setComment(rowText(row, "COMMENTS"));
        target->setText(rowText(row, "TEXT").trimmed());
    }
    return true;
}

// Arguments follow the same rule as in viewDetailsStatement: formatted literals, with an empty
// table selecting all tables of the owner.
QString TAdmSchema_oracle::tableConstraintsStatement(const QString &owner, const QString &table)
{
    return kTableConstraintsQuery.arg(
        owner, table.isEmpty() ? QStringLiteral("") : QStringLiteral("AND CONS.TABLE_NAME = %1").arg(table));
}

// Picks the table a row belongs to: the one the caller asked for, or else the one named in the
// row. A looked-up table is stored in keep, which must outlive the use of the returned raw
// pointer. Null means no such table or one of another class, and callers skip the row.
TAdmTable_oracle *TAdmSchema_oracle::detailTarget(TAdmTable *table, const QVariantMap &row,
                                                  TAdmTablePtr *keep) const
{
    if (!table) {
        *keep = FindTable(rowText(row, "TABLE_NAME"));
        table = keep->get();
    }
    return dynamic_cast<TAdmTable_oracle *>(table);
}

// The connection's last error is preferred, as it tells why; the general sentence serves when
// there is no connection or it reports nothing.
QString TAdmSchema_oracle::unopenedError() const
{
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    const QString message = connection ? connection->getLastErrorMessage() : QString();
    return message.isEmpty() ? QStringLiteral("The schema %1 could not be opened.").arg(name()) : message;
}

// The table's own holder decides; this schema's name is used for a load without a table or for a
// table without a holder.
QString TAdmSchema_oracle::detailOwner(TAdmTable *table) const
{
    const TAdmSchemaPtr tableHolder = table ? table->holder() : nullptr;
    return tableHolder ? tableHolder->name() : name();
}

// Adds keys, foreign keys, checks and uniques to one table, or to all tables when table is null.
// Nothing is cleared here, so these definitions must be empty beforehand: rows read a second time
// would append their columns again to the foreign keys and uniques already known by name.
DefinitionRead TAdmSchema_oracle::GetTableConstraints(TAdmTable *table, bool showError)
{
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    if (!connection || (!Active() && !Activate()))
        return DefinitionRead::failed(unopenedError());
    QVariantList rows;
    const RowsOutcome read = OracleDictionary::readRows(
        connection.get(),
        tableConstraintsStatement(FormatValue(detailOwner(table), connection.get()),
                                  table ? FormatValue(table->name(), connection.get()) : QString()),
        showError, &rows);
    // Rows are applied only after a complete read, so a partial answer never reaches the tables.
    if (!read.isComplete())
        return DefinitionRead::of(read);
    for (const QVariant &entry : rows) {
        const QVariantMap row = entry.toMap();
        TAdmTablePtr keep;
        if (TAdmTable_oracle *target = detailTarget(table, row, &keep))
            addConstraintRow(*target, row, connection);
    }
    return DefinitionRead::whole();
}

// Rebuilds the indexes of one table, or of all tables when table is null, in two steps: the design
// rows make the indexes, then the join rows complete those that are bitmap join indexes. The
// second query runs only if the first found one.
DefinitionRead TAdmSchema_oracle::GetTableIndexes(TAdmTable *table, bool showError)
{
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    if (!connection || (!Active() && !Activate()))
        return DefinitionRead::failed(unopenedError());
    QList<TAdmTable_oracle *> targets;
    // This copy of the list keeps the tables alive while targets holds raw pointers to them.
    const QList<TAdmTablePtr> listed = tables();
    if (table)
        targets.append(dynamic_cast<TAdmTable_oracle *>(table));
    else
        for (const TAdmTablePtr &t : listed)
            targets.append(dynamic_cast<TAdmTable_oracle *>(t.get()));
    // Drops the failed casts, so the loops below need no null test.
    targets.removeAll(nullptr);
    // Clearing comes before the read, so after an incomplete read the tables have no indexes; only
    // the returned DefinitionRead tells this from a table that really has none.
    for (TAdmTable_oracle *t : targets)
        t->clearIndexes();
    TAdmObject *subject = table ? static_cast<TAdmObject *>(table) : this;
    QVariantList rows;
    const RowsOutcome read = OracleDictionary::readRows(
        connection.get(), TAdmIndex_oracle::GetDesignInfoQueryForObject(subject, true), showError, &rows);
    if (!read.isComplete())
        return DefinitionRead::of(read);
    // Needs this schema to be owned by a shared_ptr, as shared_from_this does.
    const TAdmSchemaPtr self = std::static_pointer_cast<TAdmSchema>(shared_from_this());
    bool anyJoin = false;
    for (const QVariant &entry : rows) {
        const QVariantMap row = entry.toMap();
        TAdmTablePtr keep;
        TAdmTable_oracle *target = detailTarget(table, row, &keep);
        if (!target)
            continue;
        // Further rows of an index join the object made for its first row. The owner is part of
        // the lookup because an index may live in another schema than its table: A.IX and B.IX on
        // one table stay two indexes.
        auto index = std::dynamic_pointer_cast<TAdmIndex_oracle>(
            target->FindIndexOfOwner(rowText(row, "INDEX_NAME"), rowText(row, "OWNER")));
        if (!index) {
            index = std::dynamic_pointer_cast<TAdmIndex_oracle>(
                TAdmIndex::GetInstanceByContext(target->connection()));
            if (!index)
                continue;
            index->setHolder(self);
            index->setConnection(target->connection());
            target->addIndex(index);
        }
        index->setDesignInfo(row);
        anyJoin = anyJoin || index->isJoin();
    }
    if (!anyJoin)
        return DefinitionRead::whole();
    QVariantList joins;
    const RowsOutcome joined = OracleDictionary::readRows(
        connection.get(), TAdmIndex_oracle::GetJoinInfoQueryForObject(subject), showError, &joins);
    // The indexes are already in their tables here, but without their join details, so the result
    // must not be reported as whole.
    if (!joined.isComplete())
        return DefinitionRead::of(joined);
    for (const QVariant &entry : joins) {
        const QVariantMap row = entry.toMap();
        // A join row names only the index, so the targets are searched for it; the break adds the
        // row to the first match alone.
        for (TAdmTable_oracle *t : targets)
            if (auto index = std::dynamic_pointer_cast<TAdmIndex_oracle>(
                    t->FindIndexOfOwner(rowText(row, "INDEX_NAME"), rowText(row, "INDEX_OWNER")))) {
                index->addJoinInfo(row);
                break;
            }
    }
    return DefinitionRead::whole();
}
