// The ALTER TABLE builders of structure comparison. Each works on two part-less copies of the target
// and source tables that take the given parts; a target part the source lacks is marked dropped and
// added to the source copy, so the table model's drop and add-or-change operations of the source
// copy, relative to the target copy, give the statements. Names reach statements only through
// SyncIdent and the table model's own builders.

#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "model/TAdmSchema.h"
#include "model/format/NonFlattenPath.h"
#include "transfer/sync/SyncIdent.h"
#include "transfer/sync/structure/DBStructureSyncDelegate.h"

#include <algorithm>
#include <optional>

namespace {

// The groups of parts that share a statement opening. Triggers do not use one, and the primary key
// wraps its text by itself.
enum class StructurePrefixKind { Columns, Indexes, ForeignKeys, Constraints };

// Gives 0 when there is no connection, so the builders can ask for the server kind without a null
// check.
int StructureServerType(const SyncConnectionPtr &connection)
{
    return connection ? connection->serverType() : 0;
}

// Statements name the default schema of the target connection, not the schema object that holds
// the target table. Without a connection the name is null.
QString StructureTargetSchema(const SyncConnectionPtr &connection)
{
    return connection ? connection->getDefaultSchema() : QString();
}

QString StructureTableQualified(const DBStructureSyncDelegate::AlterTableArgs &args)
{
    // Both names go into one arg call, so a name that itself contains %1 or %2 is not expanded a
    // second time.
    return QStringLiteral("%1.%2").arg(
        SyncIdent(StructureTargetSchema(args.connection), args.connection.get()),
        SyncIdent(args.target->name(), args.connection.get()));
}

// Gives the opening to put before a clause text from the table model. An empty result means that
// the text has to be a whole statement already or that the caller wraps it, as the column builder
// does for drops on SQL Server. The PostgreSQL form ends with a space and the other two do not, so
// text joined to those must bring its own leading space.
QString StructurePrefix(StructurePrefixKind kind, const DBStructureSyncDelegate::AlterTableArgs &args)
{
    const int type = StructureServerType(args.connection);
    const QString table = SyncIdent(args.target->name(), args.connection.get());
    if (IsMySQLFamily(type) && kind != StructurePrefixKind::Constraints)
        return QStringLiteral("ALTER TABLE %1").arg(table);
    if (type == kServerTypeOracle && kind == StructurePrefixKind::Columns)
        return QStringLiteral("ALTER TABLE %1").arg(StructureTableQualified(args));
    if (type == kServerTypePostgreSQL &&
        (kind == StructurePrefixKind::ForeignKeys || kind == StructurePrefixKind::Constraints))
        return QStringLiteral("ALTER TABLE %1 ").arg(StructureTableQualified(args));
    return QString("");
}

// Takes off one comma at most: "ADD a, ADD b," becomes "ADD a, ADD b". An empty text or one
// without a final comma comes back unchanged.
QString StructureWithoutTrailingComma(QString text)
{
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return text;
}

// The prefix and the text, without its trailing comma, appended when the text is not empty.
void StructureAppendPiece(QStringList *statements, const QString &prefix, const QString &text)
{
    // Without this test an empty text would leave a bare prefix in the list as if it were a
    // statement.
    if (!text.isEmpty())
        statements->append(prefix + StructureWithoutTrailingComma(text));
}

// Sets the name of a copy's holder (the schema it shares with its table) to the target schema, and
// back to its own name when the builder is done.
class StructureHolderRename
{
public:
    // The schema object is shared, so as long as this guard lives, whoever reads the schema sees
    // the target name. The shared pointer keeps the schema alive until the name has been put back.
    // A copy without a holder is left alone.
    StructureHolderRename(const TAdmTable &copy, const QString &name) : m_schema(copy.holder())
    {
        if (m_schema) {
            m_name = m_schema->name();
            m_schema->setName(name);
        }
    }
    ~StructureHolderRename()
    {
        if (m_schema)
            m_schema->setName(m_name);
    }
    // A copied guard would put the saved name back a second time, perhaps over a rename made in
    // between.
    StructureHolderRename(const StructureHolderRename &) = delete;
    StructureHolderRename &operator=(const StructureHolderRename &) = delete;

private:
    std::shared_ptr<TAdmSchema> m_schema;
    QString m_name;
};

// Makes the rename depend on a condition while its lifetime stays that of the caller's scope. Keep
// the result in a named variable: an ignored result is destroyed at once, and the old name would
// be back before any SQL is built.
std::optional<StructureHolderRename> StructureRenameWhen(bool condition, const TAdmTable &copy,
                                                         const QString &name)
{
    if (!condition)
        return std::nullopt;
    // The guard can be neither copied nor moved, so it is constructed inside the optional, and the
    // optional itself is returned without a move.
    return std::optional<StructureHolderRename>(std::in_place, copy, name);
}

// Clears a clone and not the table itself, so a builder can fill the copy with just the parts
// under comparison.
TAdmTablePtr StructurePartlessCopy(const TAdmTablePtr &table, const SyncConnectionPtr &connection)
{
    TAdmTablePtr copy = table->cloneTableWithConnection(connection);
    copy->clearDefinitionItems();
    return copy;
}

// How the frame reaches one kind of part.
template <class Part> struct StructurePartKind
{
    // The table method that takes the part; it is called on the target copy and on the source copy
    // alike.
    void (TAdmTable::*add)(const std::shared_ptr<Part> &);
    // The text that identifies a part in both tables. Equal texts mean the same part, and upper
    // and lower case differ.
    QString (*key)(const Part &);
    // Writes the dropped state into the part it is given, not into a copy of the part.
    void (*markDropped)(Part &);
};

template <class Part> struct StructureCopies
{
    TAdmTablePtr target, source;
};

// Fills both copies and turns absence into a mark. With target parts a, b and source parts b, c,
// the target copy takes a and b, and the source copy takes b, c and then a, marked dropped. The
// source parts come first, so the first part of the source copy is a source part whenever there is
// one. With no source parts, each target part is marked dropped.
template <class Part>
StructureCopies<Part> StructureMakeCopies(const DBStructureSyncDelegate::AlterTableArgs &args,
                                          const QList<std::shared_ptr<Part>> &targetParts,
                                          const QList<std::shared_ptr<Part>> &sourceParts,
                                          const StructurePartKind<Part> &kind)
{
    StructureCopies<Part> copies{StructurePartlessCopy(args.target, args.connection),
                                 StructurePartlessCopy(args.source, args.connection)};
    for (const std::shared_ptr<Part> &part : targetParts)
        ((*copies.target).*kind.add)(part);
    for (const std::shared_ptr<Part> &part : sourceParts)
        ((*copies.source).*kind.add)(part);
    for (const std::shared_ptr<Part> &part : targetParts) {
        const QString key = kind.key(*part);
        const bool inSource =
            std::any_of(sourceParts.begin(), sourceParts.end(),
                        [&](const std::shared_ptr<Part> &s) { return kind.key(*s) == key; });
        if (!inSource) {
            // The mark is set before the part is added, and it lands on the caller's own part
            // object, which stays marked after the builder returns.
            kind.markDropped(*part);
            ((*copies.source).*kind.add)(part);
        }
    }
    return copies;
}

template <class Part> QString StructureNameOf(const Part &part)
{
    return part.name();
}

// Constraints are matched by their symbol, where the other kinds use name().
QString StructureSymbolOf(const TAdmConstraintDef &constraint)
{
    return constraint.constraintSymbol;
}

template <class Part> void StructureMarkDropped(Part &part)
{
    part.status = ChangeStatusDropped;
}

// A column takes its status through a method, so it needs its own function beside the template
// that assigns a status field.
void StructureMarkFieldDropped(TAdmFieldDef &field)
{
    field.setChangeStatus(ChangeStatusDropped);
}

const StructurePartKind<TAdmFieldDef> kStructureFields{&TAdmTable::addField, StructureNameOf<TAdmFieldDef>,
                                                       StructureMarkFieldDropped};
const StructurePartKind<TAdmIndex> kStructureIndexes{&TAdmTable::addIndex, StructureNameOf<TAdmIndex>,
                                                     StructureMarkDropped<TAdmIndex>};
const StructurePartKind<TAdmForeignKeyDef> kStructureForeignKeys{
    &TAdmTable::addForeignKey, StructureNameOf<TAdmForeignKeyDef>, StructureMarkDropped<TAdmForeignKeyDef>};
const StructurePartKind<TAdmTrigger> kStructureTriggers{&TAdmTable::addTrigger, StructureNameOf<TAdmTrigger>,
                                                        StructureMarkDropped<TAdmTrigger>};
// Uniques and checks have the same part type, so this entry and the next have the same type too,
// and getAlterTableByConstraintType can pick one of them in a conditional expression.
const StructurePartKind<TAdmConstraintDef> kStructureUniques{&TAdmTable::addUnique, StructureSymbolOf,
                                                             StructureMarkDropped<TAdmConstraintDef>};
const StructurePartKind<TAdmConstraintDef> kStructureChecks{&TAdmTable::addCheck, StructureSymbolOf,
                                                            StructureMarkDropped<TAdmConstraintDef>};

// The column types a SQL Server release before 2005 (up to 8999999) or before 2008 (up to 9999999)
// lacks, and what stands in for them.
void StructureDowngradeSQLServerTypes(const TAdmTable &copy, int32_t version)
{
    // A row applies when the server version is at or below upToVersion and the column type equals
    // type exactly.
    struct Replacement
    {
        int32_t upToVersion;
        const char *type, *replacement;
        int32_t length;
    };
    // Version 8000000 falls under both limits, so varchar(max) becomes text and date becomes
    // datetime. Version 9000000 keeps varchar(max) and xml but still turns date into datetime, and
    // version 10000000 changes nothing.
    static const Replacement kReplacements[] = {
        {8999999, "varchar(max)", "text", 0},    {8999999, "nvarchar(max)", "ntext", 0},
        {8999999, "varbinary(max)", "image", 0}, {8999999, "xml", "ntext", 0},
        {9999999, "datetime2", "datetime", 0},   {9999999, "datetimeoffset", "datetime", 0},
        {9999999, "date", "datetime", 0},        {9999999, "time", "char", 16},
    };
    for (const TAdmFieldDefPtr &column : copy.GetFieldDefs()) {
        // The loop goes on after a match. A column is still rewritten once at most, because no
        // replacement is itself listed as a type; a new row that broke this rule could rewrite a
        // column twice.
        for (const Replacement &r : kReplacements) {
            if (version > r.upToVersion || column->type() != QLatin1String(r.type))
                continue;
            column->setType(QString::fromLatin1(r.replacement));
            // A length of 0 in the table leaves the column's length alone. Only time gets a new
            // one, as it becomes a char of 16.
            if (r.length)
                column->setLength(r.length, true);
        }
    }
}

QString StructureJoinAfter(const QString &text, const QString &separator, const QStringList &more,
                           const QString &joiner)
{
    // With the text "A", the separator ";\n" and the list B, C the result is "A;\nB;\nC". An empty
    // text drops the leading separator and gives "B;\nC", so no statement starts with a stray
    // semicolon.
    if (more.isEmpty())
        return text;
    return text + (text.isEmpty() ? QString() : separator) + more.join(joiner);
}

bool StructureIsAutoIncrement(const TAdmFieldDef &column)
{
    return column.testModifiers(FieldModAutoIncrement);
}

// MySQL and MariaDB: the auto-increment attribute goes with the primary-key statements, so a key
// change can drop and add it around the key; the columns registered with each key carry it there.
void StructureMoveAutoIncrementToKeys(const TAdmTable &source, const TAdmTable &target,
                                      DBSynchronizerEx &keys, const SQLContext *context)
{
    // Side 0 is the source and side 1 the target. On an empty side value(0) gives an invalid
    // QVariant, which ends as a null key and not as a read past the list.
    auto keyAt = [&keys](int side) {
        return std::dynamic_pointer_cast<TAdmPrimaryKeyDef>(
            ModelObjectOfEntity(keys.entitiesInUrl(side).value(0)));
    };
    const TAdmPrimaryKeyDefPtr sourceKey = keyAt(0), targetKey = keyAt(1);
    // Tells the target key which column carries the attribute. getAlterTableByPrimaryKey reads
    // this when it drops the key, to take the attribute off in the same statement.
    const auto registerTargetColumns = [&] {
        for (const TAdmFieldDefPtr &column : target.GetFieldDefs())
            if (StructureIsAutoIncrement(*column))
                targetKey->autoIncrementField = column;
    };
    // With no key on the source side there is nothing to move the attribute to; what is left is to
    // prepare the drop of the target key, if there is one.
    if (!sourceKey) {
        if (targetKey)
            registerTargetColumns();
        return;
    }
    // With a key on both sides that has not changed, the attribute stays with the column, so that
    // the column statement deals with it.
    if (targetKey && sourceKey->compare(targetKey.get(), context) != TAdmCompareChanged)
        return;
    for (const TAdmFieldDefPtr &column : source.GetFieldDefs()) {
        if (!StructureIsAutoIncrement(*column))
            continue;
        const TAdmFieldDefPtr same = target.FindField(column->name());
        if (same && StructureIsAutoIncrement(*same))
            continue;
        // MySQL accepts AUTO_INCREMENT only on a column that is part of a key. The flag is
        // therefore taken off the column, whose own statement then leaves the attribute out, and
        // the column is noted in the key so that the key statement can set the attribute again.
        sourceKey->autoIncrementField = column;
        column->setModifiers(FieldModAutoIncrement, false);
    }
    if (targetKey)
        registerTargetColumns();
}

// Makes the column the copy's only one, its primary key kept.
void StructureOnlyColumn(TAdmTable &copy, const TAdmFieldDefPtr &column)
{
    // The key is held in a local variable across the clear and set again afterwards.
    const TAdmPrimaryKeyDefPtr key = copy.primaryKeyDef();
    copy.clearDefinitionItems();
    copy.setPrimaryKeyDef(key);
    if (column)
        copy.addField(column);
}

// The key statement of a MySQL table followed by the column that takes (or loses) the attribute.
QString StructureWithAutoIncrementColumn(const QString &text, TAdmTable &source, TAdmTable &target,
                                         const TAdmFieldDefPtr &column, bool sourceHasIt)
{
    // Sets up two columns that differ in nothing but the attribute, so the change statement
    // between the copies is about the attribute alone. With sourceHasIt false the source column is
    // plain and the target one has the attribute, which asks for its removal; with true it is the
    // other way round. The flag stays changed on the caller's column.
    column->setModifiers(FieldModAutoIncrement, sourceHasIt);
    StructureOnlyColumn(source, column);
    // Copied after the flag was set on the original, then given the opposite flag. If there is no
    // copy, the target copy is left without columns.
    TAdmFieldDefPtr other = column->copy();
    if (other)
        other->setModifiers(FieldModAutoIncrement, !sourceHasIt);
    StructureOnlyColumn(target, other);
    // The column clause follows the key clause in one text, so that both end up in the same ALTER
    // TABLE.
    return text + source.GetAddChangeFieldSQLWithPrimaryKey(false, false, &target);
}

} // namespace

// Builds the drops first, then the additions and changes, then for SQL Server the column comments
// as an entry of their own. An entry may hold several statements parted by semicolons. The columns
// passed in are altered on the way, so the order of the steps below matters.
QStringList DBStructureSyncDelegate::getAlterTableByFields(const AlterTableArgs &args,
                                                           const QList<TAdmFieldDefPtr> &targetFields,
                                                           const QList<TAdmFieldDefPtr> &sourceFields,
                                                           bool isComplete, DBSynchronizerEx *primaryKey)
{
    QStringList statements;
    const int type = StructureServerType(args.connection);
    const QString prefix = StructurePrefix(StructurePrefixKind::Columns, args);
    const QString targetSchema = StructureTargetSchema(args.connection);
    const auto copies = StructureMakeCopies(args, targetFields, sourceFields, kStructureFields);
    const TAdmTable &target = *copies.target;
    TAdmTable &source = *copies.source;
    if (IsMySQLFamily(type)) {
        // Works on the caller's own column objects. For the time of the build, a column without a
        // character set of its own takes that of the table; the loop before the return moves
        // values back. A return added in between would leave the caller's columns altered.
        for (const TAdmFieldDefPtr &column : sourceFields) {
            if (column->getCharacterSet().isEmpty()) {
                column->setCharacterSet(column->tableCharset());
                column->setTableCharset(QString(""));
            }
        }
    }
    if (type == kServerTypeOracle) {
        for (const TAdmFieldDefPtr &column : source.GetFieldDefs()) {
            if (target.getSQLContext())
                column->setSQLContext(target.getSQLContext());
            // Looked up by the old name, so a renamed column still finds its counterpart. Oracle
            // refuses to set NOT NULL on a column that already has it, so the target's present
            // state has to be known.
            if (const TAdmFieldDefPtr same = target.FindField(column->oldname()))
                column->setAllowNullOriginally(same->isAllowNull());
        }
    }
    // Has to run before any column SQL is built, because it takes the auto-increment flag off
    // source columns that the builders below read.
    if (IsMySQLFamily(type) && primaryKey)
        StructureMoveAutoIncrementToKeys(source, target, *primaryKey, args.connection.get());
    // Changes the source copy before its SQL is built, so that additions and changes both name
    // types the server knows.
    if (type == kServerTypeSQLServer)
        StructureDowngradeSQLServerTypes(source, args.connection->version);

    QString drop = type == kServerTypePostgreSQL ? source.GetDropFieldSQL(&target, args.dropWithCascade)
                                                 : source.GetDropFieldSQL(&target);
    if (!drop.isEmpty()) {
        drop = StructureWithoutTrailingComma(drop);
        // The column prefix is empty for SQL Server, so the drop text gets its ALTER TABLE here;
        // the other servers rely on the prefix added below.
        if (type == kServerTypeSQLServer)
            drop = QStringLiteral("ALTER TABLE %1%2").arg(StructureTableQualified(args), drop);
        statements.append(prefix + drop);
    }

    QString text;
    if (type == kServerTypeSQLServer) {
        text = source.GetAddFieldSQL(&target);
        const QList<TAdmFieldDefPtr> columns = source.GetFieldDefs();
        // The first column of the source copy decides for the whole call whether change statements
        // are built. It is looked up by its old name, and if the target lacks it, only the
        // addition text remains.
        const TAdmFieldDefPtr same =
            columns.isEmpty() ? nullptr : target.FindField(columns.first()->oldname());
        if (same) {
            const TAdmFieldDefPtr &column = columns.first();
            const QString where = QStringLiteral("Table %1.%2, Column: %3")
                                      .arg(targetSchema, args.target->name(), column->name());
            // SQL Server cannot switch IDENTITY on or off with ALTER COLUMN, nor alter a computed
            // column that way. For these cases a remark in the text takes the place of the change
            // statement.
            if (same->getIsIdentity() != column->getIsIdentity())
                text += QStringLiteral("/* %1, IDENTITY Column change requires drop and create column. */")
                            .arg(where);
            else if (same->isComputedType() || column->isComputedType())
                text += QStringLiteral(
                            "/* %1, Computed Column Expression change requires drop and create column. */")
                            .arg(where);
            else
                text = StructureJoinAfter(text, QStringLiteral(";\n"), source.GetChangeFieldSQLs(&target),
                                          QStringLiteral(";\n"));
        }
    } else {
        text = source.GetAddChangeFieldSQLWithPrimaryKey(false, isComplete, &target);
    }
    if (IsMySQLFamily(type) && !sourceFields.isEmpty()) {
        // A single column can be marked changed although the model finds no difference to write.
        // Its full definition is then written out, followed by its order string, so the call still
        // yields a statement.
        if (text.isEmpty() && sourceFields.size() == 1 &&
            sourceFields.first()->getChangeStatus() == ChangeStatusChanged) {
            const TAdmFieldDefPtr &column = sourceFields.first();
            text = QStringLiteral("%1 %2 %3")
                       .arg(prefix, column->getSaveChangeSQL(ChangeStatusChanged, nullptr, nullptr),
                            column->orderString());
        } else if (!text.isEmpty()) {
            text = StructureWithoutTrailingComma(prefix + text);
            // The order string is added for a single column only; with several columns in one text
            // it would follow the last of them.
            if (sourceFields.size() == 1 && !sourceFields.first()->orderString().isEmpty())
                text = QStringLiteral("%1 %2").arg(text, sourceFields.first()->orderString());
        }
    } else if (!text.isEmpty()) {
        text = StructureWithoutTrailingComma(prefix + text);
    }
    if (type == kServerTypePostgreSQL) {
        // The guard covers only the comment SQL, which is built from the holder's name, and ends
        // with this block.
        StructureHolderRename rename(source, targetSchema);
        text = StructureJoinAfter(text, QStringLiteral("\n"), source.GetColumnCommentSQL(&target),
                                  QStringLiteral("\n;"));
    }
    // The text already carries its prefix, so an empty one is passed; the call is here to skip an
    // empty text.
    StructureAppendPiece(&statements, QString(), text);
    if (type == kServerTypeSQLServer) {
        StructureHolderRename rename(source, targetSchema);
        const QStringList comments = source.GetCommentFieldsSQLs(&target);
        if (!comments.isEmpty())
            statements.append(comments.join(QStringLiteral(";\n")));
    }
    if (IsMySQLFamily(type)) {
        for (const TAdmFieldDefPtr &column : sourceFields) {
            if (column->tableCharset().isEmpty()) {
                column->setTableCharset(column->getCharacterSet());
                column->setCharacterSet(QString(""));
            }
        }
    }
    return statements;
}

// Drops go into one entry and additions and changes into the next, so an index that is dropped and
// made again finds its name free.
QStringList DBStructureSyncDelegate::getAlterTableByIndexes(const AlterTableArgs &args,
                                                            const QList<TAdmIndexPtr> &targetIndexes,
                                                            const QList<TAdmIndexPtr> &sourceIndexes)
{
    QStringList statements;
    const int type = StructureServerType(args.connection);
    const QString prefix = StructurePrefix(StructurePrefixKind::Indexes, args);
    const auto copies = StructureMakeCopies(args, targetIndexes, sourceIndexes, kStructureIndexes);
    const TAdmTable &target = *copies.target;
    const TAdmTable &source = *copies.source;
    // Lives until the method returns, so the drop and the addition texts are both built under the
    // target schema name. On other servers the optional is empty and nothing is renamed.
    const auto rename =
        StructureRenameWhen(type == kServerTypePostgreSQL, source, StructureTargetSchema(args.connection));
    if (type == kServerTypePostgreSQL) {
        // This is the holder of the caller's target table, not of a copy. The connection set on it
        // and the holders set on the indexes remain after the call.
        const std::shared_ptr<TAdmSchema> owner = args.target->holder();
        for (const TAdmIndexPtr &index : source.GetIndexDefs())
            index->setHolder(owner);
        if (owner)
            owner->setSQLConnection(args.connection);
    }
    // Only the PostgreSQL builder takes the cascade choice, and it returns a list that is joined
    // into one entry.
    const QString drop =
        type == kServerTypePostgreSQL
            ? source.GetDropIndexSQLs(&target, args.dropWithCascade).join(QStringLiteral("\n"))
            : source.GetDropIndexSQL(&target);
    StructureAppendPiece(&statements, prefix, drop);
    StructureAppendPiece(&statements, prefix, source.GetAddChangeIndexSQL(&target));
    return statements;
}

QStringList DBStructureSyncDelegate::getAlterTableByForeignKeys(const AlterTableArgs &args,
                                                                const QList<TAdmForeignKeyDefPtr> &targetKeys,
                                                                const QList<TAdmForeignKeyDefPtr> &sourceKeys)
{
    QStringList statements;
    const int type = StructureServerType(args.connection);
    const QString prefix = StructurePrefix(StructurePrefixKind::ForeignKeys, args);
    const QString targetSchema = StructureTargetSchema(args.connection);
    const auto copies = StructureMakeCopies(args, targetKeys, sourceKeys, kStructureForeignKeys);
    const TAdmTable &target = *copies.target;
    const TAdmTable &source = *copies.source;
    // Set back when the statements are built, so that the source table names its own schema again.
    const auto rename = StructureRenameWhen(type == kServerTypeOracle, source, targetSchema);
    const QString sourceSchema =
        args.sourceConnection ? args.sourceConnection->getDefaultSchema() : QString();
    // A reference into the source's default schema is pointed at the target schema. With source
    // schema a and target schema b, a.t becomes b.t, while c.t and a bare t stay as they are.
    // Index -2 is the component just before the table name, so the path needs at least two.
    for (const TAdmForeignKeyDefPtr &key : source.GetForeignKeyDefs()) {
        const NonFlattenPath &path = key->referTable;
        if (path.numComponents() >= 2 && path.pathComponentAtIndex(-2) == sourceSchema)
            key->referTable = NonFlattenPath(QStringList{targetSchema, path.lastPathComponent()});
    }
    const QString drop = type == kServerTypePostgreSQL
                             ? source.GetDropForeignKeySQL(&target, args.dropWithCascade)
                             : source.GetDropForeignKeySQL(&target);
    StructureAppendPiece(&statements, prefix, drop);
    QString text;
    // SQL Server has separate builders for new and for changed keys, and their statements are
    // joined with semicolons. The other servers get both from one builder.
    if (type == kServerTypeSQLServer)
        text = StructureJoinAfter(source.GetAddForeignKeySQL(&target), QStringLiteral(";\n"),
                                  source.GetChangeForeignKeySQLs(&target), QStringLiteral(";\n"));
    else
        text = source.GetAddChangeForeignKeySQL(&target);
    // The prefix is added only to a text that has something in it, so that it does not stand alone
    // as a statement.
    if (!text.isEmpty())
        text = prefix + StructureWithoutTrailingComma(text);
    if (type == kServerTypePostgreSQL) {
        StructureHolderRename swap(source, targetSchema);
        const QStringList comments = source.GetForeignKeyCommentSQL(&target);
        if (!comments.isEmpty())
            text = QStringLiteral("%1;\n%2").arg(text, comments.join(QStringLiteral(";\n")));
    }
    StructureAppendPiece(&statements, QString(), text);
    // The comments become a separate entry and are added even when no key statement was built.
    if (type == kServerTypeSQLServer) {
        StructureHolderRename swap(source, targetSchema);
        const QStringList comments = source.GetCommentForeignKeySQL(&target);
        if (!comments.isEmpty())
            statements.append(comments.join(QStringLiteral(";\n")));
    }
    return statements;
}

QStringList DBStructureSyncDelegate::getAlterTableByTriggers(const AlterTableArgs &args,
                                                             const QList<TAdmTriggerPtr> &targetTriggers,
                                                             const QList<TAdmTriggerPtr> &sourceTriggers)
{
    QStringList statements;
    const int type = StructureServerType(args.connection);
    const auto copies = StructureMakeCopies(args, targetTriggers, sourceTriggers, kStructureTriggers);
    const TAdmTable &target = *copies.target;
    const TAdmTable &source = *copies.source;
    const auto rename =
        StructureRenameWhen(type == kServerTypePostgreSQL, source, StructureTargetSchema(args.connection));
    // Each trigger of the source copy, dropped ones included, takes the holder of the caller's
    // target table.
    if (type == kServerTypePostgreSQL)
        for (const TAdmTriggerPtr &trigger : source.GetTriggerDefs())
            trigger->setHolder(args.target->holder());
    const QStringList drops = type == kServerTypePostgreSQL
                                  ? source.GetDropTriggerSQL(&target, args.dropWithCascade)
                                  : source.GetDropTriggerSQL(&target);
    // Each trigger statement stays an entry of its own, with the drops ahead so that a trigger
    // that is made again finds its name free. The loop variable is a copy because the final
    // semicolon may be cut from it.
    for (QString statement : drops + source.GetAddChangeTriggerSQL(&target)) {
        if (statement.endsWith(QLatin1Char(';')))
            statement.chop(1);
        statements.append(statement);
    }
    return statements;
}

QStringList DBStructureSyncDelegate::getAlterTableByUniques(const AlterTableArgs &args,
                                                            const QList<TAdmConstraintDefPtr> &targetUniques,
                                                            const QList<TAdmConstraintDefPtr> &sourceUniques)
{
    return getAlterTableByConstraintType(args, targetUniques, sourceUniques, TAdmConstraintDef::TypeUnique);
}

QStringList DBStructureSyncDelegate::getAlterTableByChecks(const AlterTableArgs &args,
                                                           const QList<TAdmConstraintDefPtr> &targetChecks,
                                                           const QList<TAdmConstraintDefPtr> &sourceChecks)
{
    return getAlterTableByConstraintType(args, targetChecks, sourceChecks, TAdmConstraintDef::TypeCheck);
}

// Serves uniques and checks with one flow; a type other than TypeUnique is handled as a check. The
// number in kind, 1 for uniques and 2 for checks, tells the model's shared constraint builders
// which list to work on, while SQL Server has a builder for each.
QStringList DBStructureSyncDelegate::getAlterTableByConstraintType(
    const AlterTableArgs &args, const QList<TAdmConstraintDefPtr> &targetConstraints,
    const QList<TAdmConstraintDefPtr> &sourceConstraints, int type)
{
    QStringList statements;
    const int server = StructureServerType(args.connection);
    const bool unique = type == TAdmConstraintDef::TypeUnique;
    const int kind = unique ? 1 : 2;
    const QString prefix = StructurePrefix(StructurePrefixKind::Constraints, args);
    const QString targetSchema = StructureTargetSchema(args.connection);
    const auto copies = StructureMakeCopies(args, targetConstraints, sourceConstraints,
                                            unique ? kStructureUniques : kStructureChecks);
    const TAdmTable &target = *copies.target;
    const TAdmTable &source = *copies.source;
    // Set back when the statements are built, so that the source table names its own schema again.
    const auto rename = StructureRenameWhen(server == kServerTypeOracle, source, targetSchema);
    // Stays empty for servers other than the three below, and for those the add-or-change builder
    // is the only source of statements.
    QString drop("");
    if (server == kServerTypePostgreSQL)
        drop = prefix + source.GetDropConstraintSQL(&target, kind, args.dropWithCascade);
    else if (server == kServerTypeOracle)
        drop = prefix + StructureWithoutTrailingComma(source.GetDropConstraintSQL(&target, kind));
    else if (server == kServerTypeSQLServer)
        drop = unique ? source.GetDropUniqueSQL(&target) : source.GetDropCheckSQL(&target);
    // On PostgreSQL the drop starts with the prefix even when the model returns nothing, so a drop
    // equal to the prefix means that there is nothing to drop. On Oracle the prefix is empty here,
    // and the first test covers that case.
    if (!drop.isEmpty() && drop != prefix)
        statements.append(drop);
    QString text = server == kServerTypeSQLServer
                       ? (unique ? source.GetAddUniqueSQL(&target) : source.GetAddCheckSQL(&target))
                       : source.GetAddChangeConstraintSQL(&target, kind);
    if (!text.isEmpty())
        text = server == kServerTypePostgreSQL ? prefix + text : StructureWithoutTrailingComma(text);
    if (server == kServerTypePostgreSQL) {
        StructureHolderRename swap(source, targetSchema);
        const QStringList comments = source.GetConstraintCommentSQL(&target, kind);
        if (!comments.isEmpty())
            text = QStringLiteral("%1;\n%2").arg(text, comments.join(QStringLiteral(";\n")));
    }
    StructureAppendPiece(&statements, QString(), text);
    // As with foreign keys, the comments are an entry of their own, built while the schema bears
    // the target name.
    if (server == kServerTypeSQLServer) {
        StructureHolderRename swap(source, targetSchema);
        const QStringList comments =
            unique ? source.GetCommentUniqueSQL(&target) : source.GetCommentCheckSQL(&target);
        if (!comments.isEmpty())
            statements.append(comments.join(QStringLiteral(";\n")));
    }
    return statements;
}

// The status of one key decides what is built: dropped gives a drop, new gives an addition,
// changed gives the drop and then the addition, and another status gives an empty list. For MySQL
// the attribute moves with the key only if getAlterTableByFields has already run with the same key
// objects, since that call fills autoIncrementField.
QStringList DBStructureSyncDelegate::getAlterTableByPrimaryKey(const AlterTableArgs &args,
                                                               const TAdmPrimaryKeyDefPtr &targetKey,
                                                               const TAdmPrimaryKeyDefPtr &sourceKey)
{
    // The source key decides when there is one; the target key does so only when the source has
    // none.
    const TAdmPrimaryKeyDefPtr &deciding = sourceKey ? sourceKey : targetKey;
    if (!deciding)
        return {};
    QStringList statements;
    const int type = StructureServerType(args.connection);
    const QString targetSchema = StructureTargetSchema(args.connection);
    const TAdmTablePtr target = StructurePartlessCopy(args.target, args.connection);
    target->setPrimaryKeyDef(targetKey);
    const TAdmTablePtr source = StructurePartlessCopy(args.source, args.connection);
    // Set back when the statements are built, so that the source table names its own schema again.
    const auto rename = StructureRenameWhen(type == kServerTypeOracle, *source, targetSchema);
    source->setPrimaryKeyDef(sourceKey);
    const QString qualified = StructureTableQualified(args);
    const QString table = SyncIdent(args.target->name(), args.connection.get());
    // Completes a clause for PostgreSQL with the schema-qualified table and for MySQL with the
    // bare table name. Texts for other servers lose a trailing comma at most, so they must already
    // be whole statements.
    const auto wrap = [&](const QString &text) {
        const QString bare = StructureWithoutTrailingComma(text);
        if (type == kServerTypePostgreSQL)
            return QStringLiteral("ALTER TABLE %1 %2").arg(qualified, bare);
        if (IsMySQLFamily(type))
            return QStringLiteral("ALTER TABLE %1 %2").arg(table, bare);
        return bare;
    };
    if (deciding->status == ChangeStatusDropped || deciding->status == ChangeStatusChanged) {
        // When only the target has a key, the source copy holds none at this point. It takes the
        // deciding key here, so that the PostgreSQL drop builder finds the key and its status.
        if (type == kServerTypePostgreSQL)
            source->setPrimaryKeyDef(deciding);
        const QString drop = type == kServerTypePostgreSQL
                                 ? source->GetDropPrimaryKeySQL(target.get(), args.dropWithCascade)
                                 : source->GetDropPrimaryKeySQL(target.get());
        if (!drop.isEmpty()) {
            // MySQL refuses to drop a key that an auto-increment column depends on, so the
            // attribute is taken off in the same ALTER TABLE as the key. The call leaves both
            // copies with that one column.
            if (IsMySQLFamily(type) && targetKey && targetKey->autoIncrementField)
                statements.append(wrap(StructureWithAutoIncrementColumn(
                    drop, *source, *target, targetKey->autoIncrementField, false)));
            else
                statements.append(wrap(drop));
        }
    }
    if (deciding->status == ChangeStatusNew || deciding->status == ChangeStatusChanged) {
        QString add;
        if (type == kServerTypeSQLServer) {
            add = source->GetAddPrimaryKeySQL(target.get());
            // The comment follows the key in the same entry. If only the comment is there, it
            // stands without a leading semicolon.
            const QString comment = source->GetCommentPrimaryKeySQL(target.get());
            if (!comment.isEmpty())
                add += (add.isEmpty() ? QString() : QStringLiteral(";\n")) + comment;
        } else {
            add = source->GetAddChangePrimaryKeySQL(target.get());
        }
        // The reverse of the drop: the attribute comes back in the statement that creates the key,
        // when the column is allowed to have it. The columns that the drop left in the copies are
        // replaced on the way, and the key is kept.
        if (!add.isEmpty() && IsMySQLFamily(type) && sourceKey && sourceKey->autoIncrementField)
            add =
                StructureWithAutoIncrementColumn(add, *source, *target, sourceKey->autoIncrementField, true);
        if (!add.isEmpty())
            statements.append(wrap(add));
    }
    return statements;
}
