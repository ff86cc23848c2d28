// The table DDL generator: the CREATE TABLE statement of a new table with its follow-up statements,
// or the ALTER script between this table and the base table as loaded. Drops (indexes, foreign
// keys, constraints, primary key, triggers, columns) run before renames, column additions and
// changes, options and comments, and those before keys, constraints, indexes and triggers are made
// again; the table comment comes last. Pure: it reads the two tables and their definitions.

#include "access/SQLConnectionBase.h"
#include "model/TAdmSchema.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "model/oracle/TAdmTrigger_oracle.h"
#include "platform/SystemLog.h"

namespace {

QString enableWord(bool enabled)
{
    return enabled ? QStringLiteral("ENABLE") : QStringLiteral("DISABLE");
}

void appendNonEmpty(QStringList *list, const QString &statement)
{
    if (!statement.isEmpty())
        list->append(statement);
}

} // namespace

// Undoes statementsText: "A;\nB;\n" splits into "A", "B" and an empty tail, and the tail is left
// out. The index generators return one text, and PrepareAlterSQL needs separate statements.
QStringList SplitGeneratedStatements(const QString &text)
{
    QStringList statements;
    for (const QString &statement : text.split(QStringLiteral(";\n"))) {
        if (!statement.isEmpty())
            statements << statement;
    }
    return statements;
}

// Names the table by its present name and holder, for CREATE, ALTER and COMMENT statements alike.
// The schema is left out when the options say so, and the statement then applies in the schema it
// runs in.
QString TAdmTable_oracle::tableReference() const
{
    const SQLContext *c = clauseContext();
    if (!m_options.includeSchemaName)
        return FormatIdent(name(), c);
    return QStringLiteral("%1.%2").arg(FormatIdent(holderName(), c), FormatIdent(name(), c));
}

// The base the generators compare with. A new table has none, whatever is passed in, and a table
// of another class gives null as well, so callers test the result before reading from it.
const TAdmTable_oracle *TAdmTable_oracle::comparedBase(const TAdmTable *originalTable) const
{
    return isNewTable() ? nullptr : dynamic_cast<const TAdmTable_oracle *>(originalTable);
}

// Returns the column list of a CREATE, separated by commas, or the changes for an ALTER, separated
// by spaces. Two columns of a new table build up as " A NUMBER," and then " A NUMBER, B DATE,",
// and the last comma is cut off at the end. Dropped columns are left to GetDropFieldSQL. The two
// flags have no effect here.
QString TAdmTable_oracle::GetAddChangeFieldSQLWithPrimaryKey(bool, bool, const TAdmTable *originalTable) const
{
    const SQLContext *c = clauseContext();
    const TAdmTable_oracle *base = comparedBase(originalTable);
    const bool external = tableTypeID() == kTableTypeExternal;
    QString text = QStringLiteral("");
    for (const TAdmFieldDefPtr &field : m_fields) {
        if (field->getChangeStatus() == ChangeStatusDropped)
            continue;
        // Looked up by the name it was loaded with, so a renamed column still finds its
        // counterpart.
        const TAdmFieldDefPtr loaded = base ? base->FindField(field->oldname()) : nullptr;
        const bool changed = loaded && field->compare(*loaded, c) == TAdmCompareChanged;
        if (isNewTable()) {
            // Columns of an external table are written as nullable. This sets the shared field
            // definition itself, so the setting outlasts the call even though the method is const.
            if (external)
                field->setAllowNull(true);
            // Earlier columns and the new one are filled in by one arg() call. Chained calls would
            // replace a "%1" that stands in a column's default or comment.
            text = QStringLiteral("%1 %2,").arg(
                text, field->getSaveChangeSQL(ChangeStatusFullDefinition, nullptr, nullptr));
        } else if (changed) {
            // Renames run first, so the MODIFY clause names the column by its new name.
            TAdmFieldDefPtr modified = field;
            if (!field->oldname().isEmpty() && field->oldname() != field->name()) {
                modified = field->copy();
                modified->setOriginalKey(field->name());
            }
            // The comparison with the base decides that there is a change; the status only picks
            // its kind. A status other than ChangeStatusChangedLightly is passed on as a full
            // change.
            const int status = field->getChangeStatus() == ChangeStatusChangedLightly
                                   ? ChangeStatusChangedLightly
                                   : ChangeStatusChanged;
            text = QStringLiteral("%1 %2 ").arg(text, modified->getSaveChangeSQL(status, nullptr, nullptr));
        } else if (!loaded && field->getChangeStatus() == ChangeStatusNew) {
            if (external)
                field->setAllowNull(true);
            text = QStringLiteral("%1 ADD %2 ")
                       .arg(text, field->getSaveChangeSQL(ChangeStatusFullDefinition, nullptr, nullptr));
        }
    }
    if (isNewTable() && !text.isEmpty())
        text.chop(1);
    return text;
}

// Builds one DROP clause for the removed columns, under their loaded names. A column that the base
// does not hold was added and removed again before it reached the server, so it is passed over.
QString TAdmTable_oracle::GetDropFieldSQL(const TAdmTable *originalTable) const
{
    const TAdmTable_oracle *base = comparedBase(originalTable);
    if (!base)
        return QStringLiteral("");
    QString text;
    for (const TAdmFieldDefPtr &field : m_fields) {
        if (field->getChangeStatus() == ChangeStatusDropped && base->FindField(field->oldname()))
            text = QStringLiteral("%1%2,").arg(text, FormatIdent(field->oldname(), clauseContext()));
    }
    // One dropped column gives at least a name and its comma. With columns A and B the text is
    // "A,B,", which becomes " DROP (A,B)".
    if (text.size() < 2)
        return QStringLiteral("");
    text.chop(1);
    return QStringLiteral(" DROP (%1)").arg(text);
}

// Makes one statement per renamed column, since RENAME COLUMN takes a single pair of names. It
// does not look at a base or at whether the table is new: PrepareAlterSQL sends these for existing
// tables only.
QStringList TAdmTable_oracle::GetRenameFieldArray() const
{
    const SQLContext *c = clauseContext();
    QStringList statements;
    for (const TAdmFieldDefPtr &field : m_fields) {
        if (field->getChangeStatus() == ChangeStatusDropped || field->oldname().isEmpty() ||
            field->oldname() == field->name())
            continue;
        statements << QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                          .arg(tableReference(), FormatIdent(field->oldname(), c),
                               FormatIdent(field->name(), c));
    }
    return statements;
}

// Writes the column comments that differ from the base. They name a column by its new name, so
// they have to run after the renames and additions.
QStringList TAdmTable_oracle::GetCommentSQL(const TAdmTable *originalTable) const
{
    const SQLContext *c = clauseContext();
    const TAdmTable_oracle *base = comparedBase(originalTable);
    QStringList statements;
    for (const TAdmFieldDefPtr &field : m_fields) {
        if (field->getChangeStatus() == ChangeStatusDropped)
            continue;
        const TAdmFieldDefPtr loaded = base ? base->FindField(field->oldname()) : nullptr;
        const QString comment = field->comment();
        // A text is written when it is new or different. An emptied one needs a statement too, as
        // setting '' is how the server removes a comment, but only if the base had a comment to
        // remove.
        if (!comment.isEmpty() && (!loaded || comment != loaded->comment()))
            statements << QStringLiteral("COMMENT ON COLUMN %1.%2 IS %3")
                              .arg(tableReference(), FormatIdent(field->name(), c), FormatValue(comment, c));
        else if (comment.isEmpty() && !isNewTable() && loaded && !loaded->comment().isEmpty())
            statements << QStringLiteral("COMMENT ON COLUMN %1.%2 IS ''")
                              .arg(tableReference(), FormatIdent(field->name(), c));
    }
    return statements;
}

// Drops the key when the base has one and this table has none or a changed one. A changed key is
// made again by GetAddChangePrimaryKeySQL, which uses the same comparison, so the two must stay in
// step.
QString TAdmTable_oracle::GetDropPrimaryKeySQL(const TAdmTable *originalTable) const
{
    const TAdmTable_oracle *base = comparedBase(originalTable);
    if (!base || !base->primaryKeyDef() || !base->hasPrimaryKey())
        return QStringLiteral("");
    if (m_primaryKey &&
        m_primaryKey->compare(base->primaryKeyDef().get(), clauseContext()) != TAdmCompareChanged)
        return QStringLiteral("");
    return QStringLiteral("ALTER TABLE %1 DROP PRIMARY KEY").arg(tableReference());
}

// Gives the inline constraint for a CREATE or a full ALTER TABLE ... ADD statement. A key without
// columns writes nothing, so emptying a key can only lead to its drop.
QString TAdmTable_oracle::GetAddChangePrimaryKeySQL(const TAdmTable *originalTable) const
{
    if (!m_primaryKey || m_primaryKey->numberOfColumns() == 0)
        return QStringLiteral("");
    const SQLContext *c = clauseContext();
    const TAdmTable_oracle *base = comparedBase(originalTable);
    QStringList columns;
    for (qsizetype i = 0; i < m_primaryKey->numberOfColumns(); ++i)
        columns << FormatIdent(m_primaryKey->columnNameAtIndex(i), c);
    // A key created again without its name would be named by the server (SYS_C...).
    const QString constraint =
        m_primaryKey->name().isEmpty()
            ? QString()
            : QStringLiteral("CONSTRAINT %1 ").arg(FormatIdent(m_primaryKey->name(), c));
    if (isNewTable())
        return QStringLiteral("%1PRIMARY KEY(%2)").arg(constraint, columns.join(QLatin1Char(',')));
    const TAdmPrimaryKeyDefPtr loaded = base ? base->primaryKeyDef() : nullptr;
    // The base may have no key, and compare is then given a null pointer; a result of changed
    // makes the key be added.
    if (m_primaryKey->compare(loaded.get(), c) != TAdmCompareChanged)
        return QStringLiteral("");
    return QStringLiteral("ALTER TABLE %1 ADD %2PRIMARY KEY(%3)")
        .arg(tableReference(), constraint, columns.join(QLatin1Char(',')));
}

// Writes the new and changed foreign keys: for a CREATE as inline constraints separated by commas,
// otherwise as ADD clauses gathered in one ALTER TABLE. A changed key relies on
// GetDropForeignKeySQL having run first, because the old constraint may still hold the same name.
QString TAdmTable_oracle::GetAddChangeForeignKeySQL(const TAdmTable *originalTable) const
{
    const SQLContext *c = clauseContext();
    const TAdmTable_oracle *base = comparedBase(originalTable);
    const bool creating = isNewTable();
    QString text;
    for (const TAdmForeignKeyDefPtr &key : m_foreignKeys) {
        if (key->status == ChangeStatusDropped)
            continue;
        const TAdmForeignKeyDefPtr loaded = base ? base->FindForeignKey(key->oldname) : nullptr;
        const bool changed = loaded && loaded->compare(*key, c, false) == TAdmCompareChanged;
        if (changed && !key->isAbleToModifyInMySQL())
            continue;
        // A key the session cannot write again stays as the server holds it, and a copy goes without it.
        if (key->referencedKeyUnknown() || (loaded && loaded->referencedKeyUnknown()))
            continue;
        // On an existing table an unchanged key is skipped. One without a counterpart in the base
        // is written only if its status says it is new or changed.
        if (!creating && !changed &&
            (loaded || (key->status != ChangeStatusNew && key->status != ChangeStatusChanged)))
            continue;
        const QString constraint = key->name().isEmpty()
                                       ? QString()
                                       : QStringLiteral("CONSTRAINT %1 ").arg(FormatIdent(key->name(), c));
        const NonFlattenPath &path = key->referTable;
        // The component before the last is the schema. With schema names switched off it is left
        // out only for a table of the same holder; a reference into another schema keeps its full
        // path, or it would point at a different table.
        const QString schemaPart = path.numComponents() >= 2 ? path.pathComponentAtIndex(-2) : QString();
        const QString referenced = !m_options.includeSchemaName && schemaPart == holderName()
                                       ? FormatIdent(path.lastPathComponent(), c)
                                       : FormatIdent2(path, c);
        // Only the values 1 and 2 write a rule. Without one the server refuses to delete a
        // referenced row, which has no ON DELETE wording in Oracle.
        const QString rule = key->deleteTrigger == 1 || key->deleteTrigger == 2
                                 ? QStringLiteral(" ON DELETE %1").arg(key->deleteTriggerString())
                                 : QString();
        // A CREATE gives " CONSTRAINT F FOREIGN KEY (A) REFERENCES T (ID) ENABLE,", an ALTER the
        // same with ADD in front and no comma. The user's names pass through one arg() call and
        // are not scanned for placeholders again.
        text = QStringLiteral("%1 %2%3FOREIGN KEY (%4) REFERENCES %5 (%6)%7 %8%9")
                   .arg(text, creating ? QString() : QStringLiteral("ADD "), constraint,
                        FormatCommaSeparatedIdent(key->fieldNames, c), referenced,
                        FormatCommaSeparatedIdent(key->referenceFields, c), rule, enableWord(key->enable),
                        creating ? QStringLiteral(",") : QString());
    }
    if (text.isEmpty())
        return QStringLiteral("");
    if (creating) {
        text.chop(1);
        return text;
    }
    return QStringLiteral("ALTER TABLE %1%2").arg(tableReference(), text);
}

// Gathers the drops of removed and changed keys in one ALTER TABLE. It goes through this table's
// keys and not the base's, so a removed key has to stay in the list with the dropped status to be
// found.
QString TAdmTable_oracle::GetDropForeignKeySQL(const TAdmTable *originalTable) const
{
    const SQLContext *c = clauseContext();
    const TAdmTable_oracle *base = comparedBase(originalTable);
    if (!base)
        return QStringLiteral("");
    QString text;
    for (const TAdmForeignKeyDefPtr &key : m_foreignKeys) {
        const TAdmForeignKeyDefPtr loaded = base->FindForeignKey(key->oldname);
        if (!loaded ||
            (key->status != ChangeStatusDropped && loaded->compare(*key, c, false) != TAdmCompareChanged))
            continue;
        // Dropped to be made again, a key the session cannot write again would be lost.
        if (key->status != ChangeStatusDropped && loaded->referencedKeyUnknown())
            continue;
        // DROP CONSTRAINT needs a name. A key loaded without one is logged and passed over, and
        // the other drops still go out.
        if (loaded->name().isEmpty()) {
            SystemLog(QStringLiteral("No constraint symbol for dropping foreign key"));
            continue;
        }
        text = QStringLiteral("%1 DROP CONSTRAINT %2").arg(text, FormatIdent(loaded->name(), c));
    }
    return text.isEmpty() ? QStringLiteral("")
                          : QStringLiteral("ALTER TABLE %1%2").arg(tableReference(), text);
}

// Kind 1 selects the unique constraints, 2 the checks and any other value both; PrepareAlterSQL
// passes 0 for both.
QList<TAdmConstraintDefPtr> TAdmTable_oracle::constraintsOfKind(int kind) const
{
    if (kind == 1)
        return m_uniques;
    if (kind == 2)
        return m_checks;
    return m_uniques + m_checks;
}

namespace {
// Unique and check constraints are kept apart in the base, so the type picks the lookup. The
// loaded name is used, which lets a renamed constraint find its counterpart.
TAdmConstraintDefPtr loadedConstraint(const TAdmTable *base, const TAdmConstraintDef &constraint)
{
    if (!base)
        return nullptr;
    return constraint.type == TAdmConstraintDef::TypeCheck ? base->FindCheck(constraint.oldname)
                                                           : base->FindUnique(QVariant(constraint.oldname));
}
} // namespace

// Works like the foreign key generator: inline constraints for a CREATE, ADD clauses in a single
// ALTER TABLE otherwise. A changed constraint is added in full, so its drop from
// GetDropConstraintSQL must come earlier in the script.
QString TAdmTable_oracle::GetAddChangeConstraintSQL(const TAdmTable *originalTable, int kind) const
{
    const SQLContext *c = clauseContext();
    const TAdmTable_oracle *base = comparedBase(originalTable);
    const bool creating = isNewTable();
    QString text;
    for (const TAdmConstraintDefPtr &constraint : constraintsOfKind(kind)) {
        if (constraint->status == ChangeStatusDropped)
            continue;
        const TAdmConstraintDefPtr loaded = loadedConstraint(base, *constraint);
        const bool changed = loaded && loaded->compare(*constraint, c) == TAdmCompareChanged;
        if (!creating && !changed &&
            (loaded || (constraint->status != ChangeStatusNew && constraint->status != ChangeStatusChanged)))
            continue;
        const QString name =
            constraint->constraintSymbol.isEmpty()
                ? QString()
                : QStringLiteral("CONSTRAINT %1 ").arg(FormatIdent(constraint->constraintSymbol, c));
        QString body;
        if (constraint->type == TAdmConstraintDef::TypeCheck) {
            // The expression is the user's own text and goes in unquoted, with the parentheses
            // added here.
            body = QStringLiteral("CHECK (%1)").arg(constraint->checkExpression);
        } else {
            QStringList columns;
            for (const QVariant &entry : constraint->fields)
                columns << FormatIdent(entry.toMap().value(QStringLiteral("column")).toString(), c);
            // A unique constraint without columns cannot be written.
            if (columns.isEmpty())
                continue;
            body = QStringLiteral("UNIQUE (%1)").arg(columns.join(QLatin1Char(',')));
        }
        // The state is written out even when enabled. A CREATE piece ends in a comma, and the last
        // one is cut off after the loop.
        text = QStringLiteral("%1 %2%3%4 %5%6")
                   .arg(text, creating ? QString() : QStringLiteral("ADD "), name, body,
                        enableWord(constraint->enable), creating ? QStringLiteral(",") : QString());
    }
    if (text.isEmpty())
        return QString();
    if (creating) {
        text.chop(1);
        return text;
    }
    return QStringLiteral("ALTER TABLE %1%2").arg(tableReference(), text);
}

// Drops removed constraints and those that GetAddChangeConstraintSQL makes again, under the name
// they were loaded with. One that the base does not hold has nothing to drop.
QString TAdmTable_oracle::GetDropConstraintSQL(const TAdmTable *originalTable, int kind) const
{
    const SQLContext *c = clauseContext();
    const TAdmTable_oracle *base = comparedBase(originalTable);
    if (!base)
        return QString();
    QString text;
    for (const TAdmConstraintDefPtr &constraint : constraintsOfKind(kind)) {
        const TAdmConstraintDefPtr loaded = loadedConstraint(base, *constraint);
        if (!loaded || (constraint->status != ChangeStatusDropped &&
                        loaded->compare(*constraint, c) != TAdmCompareChanged))
            continue;
        text = QStringLiteral("%1 DROP CONSTRAINT %2").arg(text, FormatIdent(loaded->constraintSymbol, c));
    }
    return text.isEmpty() ? QString() : QStringLiteral("ALTER TABLE %1%2").arg(tableReference(), text);
}

namespace {
// The last statement is closed as well, so that the texts of several indexes can be joined end to
// end and still be taken apart by SplitGeneratedStatements.
QString statementsText(const QStringList &statements)
{
    return statements.isEmpty() ? QString() : statements.join(QStringLiteral(";\n")) + QStringLiteral(";\n");
}
} // namespace

// Collects the create and alter statements of the indexes in one text; the drops come from
// GetDropIndexSQL, which calls the same index generator with another option. The flag has no
// effect here.
QString TAdmTable_oracle::GetAddChangeIndexSQL(bool, const TAdmTable *originalTable) const
{
    const TAdmTable_oracle *base = comparedBase(originalTable);
    const uint32_t options = IndexSQLGenerateOptions::includeCreateOrAlterStatements |
                             (m_options.includeSchemaName ? IndexSQLGenerateOptions::includeSchemaName : 0);
    QString text = QStringLiteral("");
    for (const TAdmIndexPtr &entry : m_indexes) {
        auto index = std::dynamic_pointer_cast<TAdmIndex_oracle>(entry);
        if (!index || index->status == ChangeStatusDropped)
            continue;
        // The index writes its own statement, so it first has to be told the table's present
        // holder and name. This changes the shared index object.
        index->setTableSchema(holderName());
        index->setTableName(name());
        TAdmIndexPtr loaded;
        // An index marked as new is not looked up, so it is not taken for a loaded one that
        // happens to have the same name and owner. The null passed on then stands for "no earlier
        // index".
        if (base && index->status != ChangeStatusNew)
            loaded = base->FindIndexOfOwner(index->oldname, index->oldowner());
        text += statementsText(index->getAddChangeSQL(dynamic_cast<const TAdmIndex_oracle *>(loaded.get()),
                                                      index->name(), options));
    }
    return text;
}

// Asks the index generator for drop statements only, for removed indexes and for those that differ
// from the base. PrepareAlterSQL puts them at the front of the script, well before the indexes are
// made again.
QString TAdmTable_oracle::GetDropIndexSQL(const TAdmTable *originalTable) const
{
    const TAdmTable_oracle *base = comparedBase(originalTable);
    if (!base)
        return QStringLiteral("");
    const uint32_t options = IndexSQLGenerateOptions::includeDropStatement |
                             (m_options.includeSchemaName ? IndexSQLGenerateOptions::includeSchemaName : 0);
    QString text = QStringLiteral("");
    for (const TAdmIndexPtr &entry : m_indexes) {
        auto index = std::dynamic_pointer_cast<TAdmIndex_oracle>(entry);
        if (!index)
            continue;
        index->setTableSchema(holderName());
        index->setTableName(name());
        // A removed index is compared with an empty one, which always asks for its drop; it is
        // dropped under the name and owner it was loaded with, whatever it was renamed to since.
        if (index->status == ChangeStatusDropped) {
            // The loaded name and owner are set on a copy, so the definition being edited keeps
            // its new ones. An index loaded as I1, renamed to I2 and then removed is dropped as
            // I1.
            auto asLoaded = std::static_pointer_cast<TAdmIndex_oracle>(index->copy());
            if (!index->oldname.isEmpty()) {
                asLoaded->setName(index->oldname);
                asLoaded->setOwner(index->oldowner());
            }
            // The cast is unchecked and relies on an Oracle connection giving an Oracle index.
            auto empty =
                std::static_pointer_cast<TAdmIndex_oracle>(TAdmIndex::GetInstanceByContext(connection()));
            text += statementsText(asLoaded->getAddChangeSQL(empty.get(), asLoaded->name(), options));
            continue;
        }
        auto loaded = std::dynamic_pointer_cast<TAdmIndex_oracle>(
            base->FindIndexOfOwner(index->oldname, index->oldowner()));
        if (loaded) {
            // Both sides are given the same table, so a table renamed since loading does not make
            // its indexes look different. This writes to the base's index object too.
            loaded->setTableSchema(holderName());
            loaded->setTableName(name());
        }
        text += statementsText(index->getAddChangeSQL(loaded.get(), index->name(), options));
    }
    return text;
}

// A trigger may belong to another schema than its table; one without an owner takes the table's
// holder.
QString TAdmTable_oracle::triggerName(const TAdmTrigger &trigger) const
{
    const SQLContext *c = clauseContext();
    // Unqualified, the trigger would be made in the schema the statement runs in, whatever the table's.
    if (m_options.includeSchemaName)
        return QStringLiteral("%1.%2").arg(
            FormatIdent(trigger.owner().isEmpty() ? holderName() : trigger.owner(), c),
            FormatIdent(trigger.name(), c));
    return FormatIdent(trigger.name(), c);
}

// Writes a full CREATE TRIGGER for a new or changed trigger, and an ALTER TRIGGER for one that
// changed only lightly. There is no OR REPLACE, so a changed trigger has to be dropped by
// GetDropTriggerSQL first or the name would be taken.
QStringList TAdmTable_oracle::GetAddChangeTriggerSQL(const TAdmTable *originalTable) const
{
    const SQLContext *c = clauseContext();
    const TAdmTable_oracle *base = comparedBase(originalTable);
    // Without a connection the version is 0, which selects the older form: no FOLLOWS, and a
    // disabled trigger gets a statement of its own.
    const int32_t version = connection() ? connection()->version : 0;
    const QString table =
        m_options.includeSchemaName
            ? QStringLiteral("%1.%2").arg(FormatIdent(holderName(), c), FormatIdent(name(), c))
            : FormatIdent(name(), c);
    QStringList statements;
    for (const TAdmTriggerPtr &entry : m_triggers) {
        auto trigger = std::dynamic_pointer_cast<TAdmTrigger_oracle>(entry);
        if (!trigger || trigger->status == ChangeStatusDropped)
            continue;
        const TAdmTriggerPtr loaded =
            base ? base->FindTriggerOfOwner(trigger->oldName, trigger->oldOwner()) : nullptr;
        // A trigger that the base does not hold counts as changed and so is created.
        const int result = loaded ? trigger->compare(*loaded) : TAdmCompareChanged;
        if (isNewTable() || result == TAdmCompareChanged) {
            QStringList events;
            if (trigger->deleteEvent())
                events << QStringLiteral("DELETE");
            if (trigger->insertEvent())
                events << QStringLiteral("INSERT");
            if (trigger->updateEvent()) {
                // An empty column list means an update of whatever column fires the trigger;
                // otherwise the columns follow UPDATE OF.
                const QString columns = trigger->getQuotedTriggerColumnList();
                events << (columns.isEmpty() ? QStringLiteral("UPDATE")
                                             : QStringLiteral("UPDATE OF %1").arg(columns));
            }
            if (events.isEmpty())
                continue;
            QStringList references;
            if (!trigger->refOld().isEmpty())
                references << QStringLiteral("OLD AS %1").arg(FormatIdent(trigger->refOld(), c));
            if (!trigger->refNew().isEmpty())
                references << QStringLiteral("NEW AS %1").arg(FormatIdent(trigger->refNew(), c));
            const QString referencing = references.isEmpty()
                                            ? QString()
                                            : QStringLiteral(" REFERENCING %1").arg(references.join(' '));
            // A compound trigger is treated like one per statement: it gets neither FOR EACH ROW
            // nor a WHEN condition, which the server accepts for row triggers only. Its timing
            // word is FOR, as the timing points stand in its body.
            const bool statementLevel = trigger->forEachStatement() || trigger->compound();
            const QString timing = trigger->compound() ? QStringLiteral("FOR")
                                   : trigger->before() ? QStringLiteral("BEFORE")
                                                       : QStringLiteral("AFTER");
            const QString follows = version >= 110000 && !trigger->followsString().isEmpty()
                                        ? QStringLiteral(" FOLLOWS %1").arg(trigger->followsString())
                                        : QString();
            const QString state =
                version >= 110000 ? QLatin1Char(' ') + enableWord(trigger->enabled()) : QString();
            const QString condition = !statementLevel && !trigger->whenClause().isEmpty()
                                          ? QStringLiteral(" WHEN (%1)").arg(trigger->whenClause())
                                          : QString();
            // Joined, not formatted: the clauses and the body are the user's text.
            statements << QStringLiteral("CREATE TRIGGER ") + triggerName(*trigger) + QLatin1Char(' ') +
                              timing + QLatin1Char(' ') + events.join(QStringLiteral(" OR ")) +
                              QStringLiteral(" ON ") + table + referencing +
                              (statementLevel ? QString() : QStringLiteral(" FOR EACH ROW")) + follows +
                              state + condition + QLatin1Char(' ') + triggerBody(trigger->statement(), c);
            // Below 110000 the CREATE carries no state and leaves the trigger enabled, so a
            // disabled one is switched off right after it.
            if (version < 110000 && !trigger->enabled())
                statements << QStringLiteral("ALTER TRIGGER %1 DISABLE").arg(triggerName(*trigger));
        } else if (result == TAdmCompareChangedLightly) {
            // With schema names off, a trigger owned by another schema is still qualified, as the
            // bare name would be looked up in the schema the statement runs in.
            const bool qualified = m_options.includeSchemaName || trigger->owner() != holderName();
            const QString loadedName = qualified
                                           ? QStringLiteral("%1.%2").arg(FormatIdent(trigger->owner(), c),
                                                                         FormatIdent(trigger->oldName, c))
                                           : FormatIdent(trigger->oldName, c);
            auto before = std::dynamic_pointer_cast<TAdmTrigger_oracle>(loaded);
            const QString state = before && before->enabled() == trigger->enabled()
                                      ? QString()
                                      : QLatin1Char(' ') + enableWord(trigger->enabled());
            statements << QStringLiteral("ALTER TRIGGER %1%2%3").arg(loadedName, state, QString());
        }
    }
    return statements;
}

// Drops the triggers that were removed or will be created again. A light change is left out,
// because that trigger is altered in place.
QStringList TAdmTable_oracle::GetDropTriggerSQL(const TAdmTable *originalTable) const
{
    const SQLContext *c = clauseContext();
    const TAdmTable_oracle *base = comparedBase(originalTable);
    QStringList statements;
    if (!base)
        return statements;
    for (const TAdmTriggerPtr &trigger : m_triggers) {
        const TAdmTriggerPtr loaded = base->FindTriggerOfOwner(trigger->oldName, trigger->oldOwner());
        // A new trigger is passed over even when the base holds one under the same loaded name and
        // owner.
        if (!loaded || trigger->status == ChangeStatusNew ||
            (trigger->status != ChangeStatusDropped && trigger->compare(*loaded) != TAdmCompareChanged))
            continue;
        // The old name and owner are the ones the server still knows when this runs.
        statements << QStringLiteral("DROP TRIGGER %1")
                          .arg(m_options.includeSchemaName
                                   ? QStringLiteral("%1.%2").arg(FormatIdent(trigger->oldOwner(), c),
                                                                 FormatIdent(trigger->oldName, c))
                                   : FormatIdent(trigger->oldName, c));
    }
    return statements;
}

// Without a base a comment is written whenever there is one. With a base only a difference counts,
// and a cleared comment is removed by setting it to ''.
QString TAdmTable_oracle::GetTableCommentSQL(const TAdmTable *originalTable) const
{
    const SQLContext *c = clauseContext();
    const TAdmTable_oracle *base = comparedBase(originalTable);
    if (!comment().isEmpty() && (!base || comment() != base->comment()))
        return QStringLiteral("COMMENT ON TABLE %1 IS %2").arg(tableReference(), FormatValue(comment(), c));
    if (comment().isEmpty() && base && !base->comment().isEmpty())
        return QStringLiteral("COMMENT ON TABLE %1 IS ''").arg(tableReference());
    return QStringLiteral("");
}

// Builds the whole script: the CREATE goes to statements, and what has to run after it, or the
// complete ALTER script, goes to followUp in running order. statements is cleared first, but
// followUp is only appended to, so the caller decides what it starts with. The result is true if
// either list holds something at the end.
bool TAdmTable_oracle::PrepareAlterSQL(QStringList *statements, QStringList *followUp,
                                       const TAdmTable *originalTable)
{
    const TableSQLGenerateOptions &o = m_options;
    // Kind is 2 as well when neither sort is wanted; the constraints flag then keeps both
    // generators from being called.
    const int kind = o.includeUniques && o.includeChecks ? 0 : o.includeUniques ? 1 : 2;
    const bool constraints = o.includeUniques || o.includeChecks;
    // Every piece first, each against the base.
    const QString dropFields = GetDropFieldSQL(originalTable);
    const QString fields = GetAddChangeFieldSQLWithPrimaryKey(true, false, originalTable);
    const QStringList renames = GetRenameFieldArray();
    const QStringList columnComments = GetCommentSQL(originalTable);
    const QString dropPrimaryKey = o.includePrimaryKeys ? GetDropPrimaryKeySQL(originalTable) : QString();
    const QString primaryKey = o.includePrimaryKeys ? GetAddChangePrimaryKeySQL(originalTable) : QString();
    const QString dropForeignKeys = o.includeForeignKeys ? GetDropForeignKeySQL(originalTable) : QString();
    const QString foreignKeys = o.includeForeignKeys ? GetAddChangeForeignKeySQL(originalTable) : QString();
    const QString dropConstraints = constraints ? GetDropConstraintSQL(originalTable, kind) : QString();
    const QString addConstraints = constraints ? GetAddChangeConstraintSQL(originalTable, kind) : QString();
    const QString dropIndexes = o.includeIndexes ? GetDropIndexSQL(originalTable) : QString();
    const QString indexes = o.includeIndexes ? GetAddChangeIndexSQL(true, originalTable) : QString();
    const QStringList dropTriggers = o.includeTriggers ? GetDropTriggerSQL(originalTable) : QStringList();
    const QStringList triggers = o.includeTriggers ? GetAddChangeTriggerSQL(originalTable) : QStringList();
    const QStringList options = o.includeTableOptions ? GetTableOptionsSQL(originalTable) : QStringList();
    const QString tableComment = o.includeTableComments ? GetTableCommentSQL(originalTable) : QString();
    const QString external = GetAddChangeExternalPropertiesSQL(originalTable);
    const QString indexOrganized = GetAddChangeIndexOrganizedSQL(originalTable);

    const int32_t type = tableTypeID();
    // The CREATE head already opens the column list, and its length is used below to tell whether
    // anything was added.
    const QString head = isNewTable() ? QStringLiteral("CREATE TABLE %1 ( ").arg(tableReference())
                                      : QStringLiteral("ALTER TABLE %1 ").arg(tableReference());
    statements->clear();
    const auto withHead = [&head](const QString &fragment) {
        return QStringLiteral("%1 %2").arg(head, fragment);
    };

    // The pieces are joined with commas: "CREATE TABLE T ( " and a column list give "CREATE TABLE
    // T (   A NUMBER,", whose last comma is then replaced by the closing parenthesis.
    if (isNewTable() && (type == 1 || type == 2 || type == 3)) {
        QString statement = head;
        const auto add = [&statement](const QString &piece) {
            if (!piece.isEmpty())
                statement = QStringLiteral("%1 %2,").arg(statement, piece);
        };
        add(fields);
        // Type 2, the external table, gets its columns alone. For the others the keys and
        // constraints are part of the CREATE; an index-organized table cannot be created without
        // its primary key.
        if (type != 2) {
            add(primaryKey);
            add(foreignKeys);
            add(addConstraints);
        }
        // With no column, key or constraint there is nothing to put between the parentheses, so no
        // CREATE is written.
        if (statement.size() > head.size()) {
            statement.chop(1);
            statement = QStringLiteral("%1)").arg(statement);
            if (type == 3 && !indexOrganized.isEmpty())
                statement = QStringLiteral("%1 %2").arg(statement, indexOrganized);
            // The option text brings its own leading space. Taking the first entry loses nothing,
            // as a new table has no second one.
            if (type == 1 && !options.isEmpty())
                statement += options.first();
            if (type == 2 && !external.isEmpty())
                statement = QStringLiteral("%1 %2").arg(statement, external);
            statements->append(statement);
        }
        if (type != 2)
            *followUp += columnComments;
    } else if (!isNewTable() && (type == 1 || type == 3)) {
        *followUp += SplitGeneratedStatements(dropIndexes);
        // Foreign keys go before the primary key: one that refers to this same table would
        // otherwise keep the server from dropping the key.
        appendNonEmpty(followUp, dropForeignKeys);
        appendNonEmpty(followUp, dropConstraints);
        appendNonEmpty(followUp, dropPrimaryKey);
        *followUp += dropTriggers;
        // Columns are dropped before the renames so that a freed name can be used again: drop A,
        // then rename B to A. The renames in turn come before the column changes, which use the
        // new names.
        if (!dropFields.isEmpty())
            followUp->append(withHead(dropFields));
        *followUp += renames;
        if (!fields.isEmpty())
            followUp->append(withHead(fields));
        if (type == 1) {
            // Each option entry is a statement of its own, which keeps MOVE TABLESPACE apart from
            // the other options.
            for (const QString &option : options)
                followUp->append(head + option);
        } else if (!indexOrganized.isEmpty()) {
            followUp->append(head + indexOrganized);
        }
        *followUp += columnComments;
        // The primary key comes back before the foreign keys, since a key of this table that
        // refers to the table itself needs it in place.
        appendNonEmpty(followUp, primaryKey);
        appendNonEmpty(followUp, foreignKeys);
        appendNonEmpty(followUp, addConstraints);
    } else if (!isNewTable() && type == 2) {
        if (!dropFields.isEmpty())
            followUp->append(withHead(dropFields));
        *followUp += renames;
        if (!fields.isEmpty())
            followUp->append(withHead(fields));
        // The changed properties of an external table are sent together in one statement, after
        // its columns.
        if (!external.isEmpty())
            followUp->append(withHead(external));
    }
    // Indexes, triggers and the table comment follow for new and existing tables alike. They come
    // last because they name columns that the statements above may have added or renamed. External
    // tables are left out.
    if (type != 2) {
        *followUp += SplitGeneratedStatements(indexes);
        for (const QString &trigger : triggers)
            appendNonEmpty(followUp, trigger);
        appendNonEmpty(followUp, tableComment);
    }
    return !statements->isEmpty() || !followUp->isEmpty();
}

// For a table type other than the three known ones, PrepareAlterSQL writes no CREATE and no
// column, key or option changes. This returns the statements that would be written if the table
// were a normal one but are not written for its real type, so an empty list means nothing is held
// back.
QStringList TAdmTable_oracle::AlterSQLItsKindCannotSend(const TAdmTable *originalTable)
{
    const int32_t type = tableTypeID();
    if (type == kTableTypeNormal || type == kTableTypeExternal || type == kTableTypeIndexOrganized)
        return {};
    // Uses fresh lists for each run, as PrepareAlterSQL does not clear followUp.
    const auto generated = [this, originalTable] {
        QStringList statements, followUp;
        PrepareAlterSQL(&statements, &followUp, originalTable);
        return statements + followUp;
    };
    const QStringList sent = generated();
    // The type is changed on the table itself for the second run and must be put back before
    // returning. This is why the method is not const.
    setTableTypeID(kTableTypeNormal);
    QStringList left = generated();
    setTableTypeID(type);
    // One match is removed per statement sent, so repeated statements are counted. If an index
    // statement is sent and the normal form gives that statement and an ADD of a column, the ADD
    // is what remains.
    for (const QString &statement : sent)
        left.removeOne(statement);
    return left;
}
