/*
 * Holds a unique or check constraint as plain fields and moves it between its forms: a copy, a map
 * of named values, and a column list as text. The columns live in one list of maps with the keys
 * column, collate and order; setColumnsWithList fills it from text and ColumnEntriesText turns it
 * back into text. compare weighs two constraints for a given server and answers unchanged, changed
 * or, for SQL Server, changed lightly. A new field usually has to be added to init, copy, both
 * coder methods and compare together.
 */
#include "model/TAdmConstraintDef.h"

#include "Common/ServerType.h"
#include "access/SQLContext.h"
#include "model/TAdmPrimaryKeyDef.h"
#include "model/format/FormatIdent.h"
#include "platform/NullValue.h"

// Puts the object back to a fresh state. When the base class refuses, the method stops at once and
// the fields below keep their old values.
bool TAdmConstraintDef::init()
{
    if (!TAdmNamedObject::init())
        return false;
    oldname = constraintSymbol = checkExpression = indexTablespace = fillfactor = comment =
        QStringLiteral("");
    status = ChangeStatusUnchanged;
    type = 0;
    isDeferrable = initiallyDeferred = checkNoInherit = false;
    fields.clear();
    enable = true;
    conflict = 0;
    // Only the pointer is cleared; the object it points to is not deleted here.
    sqliteOriginalConstraintDef = nullptr;
    notForReplication = isClustered = isPadded = ignoreDupKey = false;
    fillfactor_mssql = 0;
    recomputeStatistics = allowRowLocks = allowPageLocks = true;
    return true;
}

// Starts from a new object in the same SQL context and assigns field by field, so a field not
// listed here keeps the default of the new object.
std::shared_ptr<TAdmConstraintDef> TAdmConstraintDef::copy() const
{
    auto c = NewModelObject<TAdmConstraintDef>(getSQLContext());
    c->oldname = oldname;
    c->constraintSymbol = constraintSymbol;
    c->checkExpression = checkExpression;
    c->checkNoInherit = checkNoInherit;
    // Qt containers share their data until one side writes, so a later change to the columns of
    // the copy leaves this object's list as it was.
    c->fields = fields;
    c->indexTablespace = indexTablespace;
    c->fillfactor = fillfactor;
    c->comment = comment;
    c->isDeferrable = isDeferrable;
    c->initiallyDeferred = initiallyDeferred;
    c->type = type;
    c->status = status;
    c->enable = enable;
    c->conflict = conflict;
    c->notForReplication = notForReplication;
    c->isClustered = isClustered;
    c->isPadded = isPadded;
    c->fillfactor_mssql = fillfactor_mssql;
    c->recomputeStatistics = recomputeStatistics;
    c->ignoreDupKey = ignoreDupKey;
    c->allowRowLocks = allowRowLocks;
    c->allowPageLocks = allowPageLocks;
    return c;
}

// The keys are the contract with initWithCoder, which looks up the same strings: rename one only
// in both places. An empty column list is stored as the null marker, not as an empty list.
QVariantMap TAdmConstraintDef::encodeWithCoder() const
{
    return {{"name", name()},
            {"oldname", oldname},
            {"status", status},
            {"type", type},
            {"isDeferrable", isDeferrable},
            {"initiallyDeferred", initiallyDeferred},
            {"constraintSymbol", constraintSymbol},
            {"checkExpression", checkExpression},
            {"checkNoInherit", checkNoInherit},
            {"fields", fields.isEmpty() ? KNullValue() : QVariant(fields)},
            {"indexTablespace", indexTablespace},
            {"fillfactor", fillfactor},
            {"comment", comment},
            {"enable", enable},
            {"conflict", conflict},
            {"notForReplication", notForReplication},
            {"isClustered", isClustered},
            {"isPadded", isPadded},
            {"fillfactor_mssql", fillfactor_mssql},
            {"recomputeStatistics", recomputeStatistics},
            {"ignoreDupKey", ignoreDupKey},
            {"allowRowLocks", allowRowLocks},
            {"allowPageLocks", allowPageLocks}};
}

// Expects a complete map. After init each value is overwritten, and an absent key reads as false,
// 0 or empty text, even for enable and the lock options that init sets to true.
void TAdmConstraintDef::initWithCoder(const QVariantMap &a)
{
    init();
    setName(a.value("name").toString());
    oldname = a.value("oldname").toString();
    // A map without a status gives -1, which stays distinct from the 0 that a plain toInt would
    // give.
    status = a.value("status", -1).toInt();
    type = a.value("type").toInt();
    isDeferrable = a.value("isDeferrable").toBool();
    initiallyDeferred = a.value("initiallyDeferred").toBool();
    constraintSymbol = a.value("constraintSymbol").toString();
    checkExpression = a.value("checkExpression").toString();
    checkNoInherit = a.value("checkNoInherit").toBool();
    const QVariant list = a.value("fields");
    // Anything that is not a list, such as the null marker written for no columns, becomes an
    // empty list.
    fields = list.metaType().id() == QMetaType::QVariantList ? list.toList() : QVariantList();
    indexTablespace = a.value("indexTablespace").toString();
    fillfactor = a.value("fillfactor").toString();
    comment = a.value("comment").toString();
    enable = a.value("enable").toBool();
    conflict = a.value("conflict").toInt();
    notForReplication = a.value("notForReplication").toBool();
    isClustered = a.value("isClustered").toBool();
    isPadded = a.value("isPadded").toBool();
    fillfactor_mssql = a.value("fillfactor_mssql").toInt();
    recomputeStatistics = a.value("recomputeStatistics").toBool();
    ignoreDupKey = a.value("ignoreDupKey").toBool();
    allowRowLocks = a.value("allowRowLocks").toBool();
    allowPageLocks = a.value("allowPageLocks").toBool();
}

QString TAdmConstraintDef::conflictString() const
{
    switch (conflict) {
    case 1:
        return QStringLiteral("ROLLBACK");
    case 2:
        return QStringLiteral("ABORT");
    case 3:
        return QStringLiteral("FAIL");
    case 4:
        return QStringLiteral("IGNORE");
    case 5:
        return QStringLiteral("REPLACE");
    default:
        // Code 0, the value set by init, and unknown codes give no conflict word.
        return QStringLiteral("");
    }
}

QString TAdmConstraintDef::getListFromColumns() const
{
    return ColumnEntriesText(fields, getSQLContext().get());
}

// Only the column name goes through FormatIdent; collation and order are appended as they stand.
// An entry with column a and order DESC, followed by one with column b, gives a DESC, b before any
// quoting.
QString ColumnEntriesText(const QVariantList &entries, const SQLContext *context)
{
    QString text;
    for (const QVariant &entry : entries) {
        const QVariantMap e = entry.toMap();
        const QString collate = e.value("collate").toString();
        const QString order = e.value("order").toString();
        text += QStringLiteral("%1%2%3, ")
                    .arg(FormatIdent(e.value("column").toString(), context),
                         collate.isEmpty() ? QString() : QStringLiteral(" COLLATE ") + collate,
                         order.isEmpty() ? QString() : QStringLiteral(" ") + order);
    }
    // Each entry ends in a comma and a space, so the last two characters are surplus; with no
    // entries there is nothing to cut.
    if (text.size() >= 2)
        text.chop(2);
    return text;
}

void TAdmConstraintDef::setColumnsWithList(const QString &list)
{
    // Cleared before the test for empty text, so an empty list removes the columns already held.
    fields.clear();
    if (list.isEmpty())
        return;
    const auto isOrder = [](const QString &t) {
        return t == QLatin1String("ASC") || t == QLatin1String("DESC");
    };
    for (const QString &rawPart : list.split(QLatin1Char(','))) {
        const QString part = rawPart.trimmed();
        // Blank parts are dropped: "a,,b" gives two entries.
        if (part.isEmpty())
            continue;
        const QStringList tokens = part.split(QLatin1Char(' '));
        QString collate, order;
        // "a COLLATE x DESC" splits into four tokens: token 2 is the collation and token 3 the
        // order. "a DESC" has two tokens and is handled by the other branch.
        if (tokens.size() >= 3) {
            if (tokens.at(1) == QLatin1String("COLLATE"))
                collate = tokens.at(2);
            if (tokens.size() >= 4 && isOrder(tokens.at(3)))
                order = tokens.at(3);
        } else if (tokens.size() == 2 && isOrder(tokens.at(1))) {
            order = tokens.at(1);
        }
        // All three keys are stored even when empty, because compare tests whole maps and a
        // missing key would count as a difference.
        fields.append(QVariantMap{{"column", tokens.at(0)}, {"collate", collate}, {"order", order}});
    }
}

// A null context counts as server type 0 and version 0.
int TAdmConstraintDef::compare(const TAdmConstraintDef &o, const SQLContext *context,
                               bool forStructureSync) const
{
    const int serverType = context ? context->serverType() : 0;
    const int version = context ? context->version : 0;
    // The lists are compared entry by entry, so the same columns in another order are a change.
    if (!compareString(checkExpression, o.checkExpression) || fields != o.fields)
        return TAdmCompareChanged;
    if (serverType == kServerTypePostgreSQL) {
        // Both sides run on the same server here: the context's version stands for both.
        if (type == TypeUnique && version >= 80000 && indexTablespace != o.indexTablespace)
            return TAdmCompareChanged;
        // PostgreSQL knows index fill factors from 8.2 on, written 80200 in its version numbers;
        // on older servers a difference is ignored.
        if (type == TypeUnique && version >= 80200 && fillfactor != o.fillfactor)
            return TAdmCompareChanged;
        if (type == TypeCheck && version >= 90200 && checkNoInherit != o.checkNoInherit)
            return TAdmCompareChanged;
    } else if (indexTablespace != o.indexTablespace) {
        return TAdmCompareChanged;
    }
    if (type != o.type || isDeferrable != o.isDeferrable || initiallyDeferred != o.initiallyDeferred ||
        conflict != o.conflict || notForReplication != o.notForReplication)
        return TAdmCompareChanged;
    const bool mssql = serverType == kServerTypeSQLServer;
    if (enable != o.enable)
        return mssql ? TAdmCompareChangedLightly : TAdmCompareChanged;
    if (comment != o.comment && serverType != kServerTypePostgreSQL)
        return mssql ? TAdmCompareChangedLightly : TAdmCompareChanged;
    // Names the Oracle server made differ from schema to schema and say nothing of the constraint.
    const bool generatedNames = forStructureSync && serverType == kServerTypeOracle &&
                                IsSystemGeneratedConstraintName(constraintSymbol) &&
                                IsSystemGeneratedConstraintName(o.constraintSymbol);
    // Both names must be generated to be skipped: SYS_C0011 against SYS_C0042 is no difference,
    // SYS_C0011 against a chosen name still is.
    if (constraintSymbol != o.constraintSymbol && !generatedNames)
        return mssql ? TAdmCompareChangedLightly : TAdmCompareChanged;
    if (!mssql)
        return TAdmCompareUnchanged;
    const bool same = isClustered == o.isClustered && isPadded == o.isPadded &&
                      fillfactor_mssql == o.fillfactor_mssql &&
                      recomputeStatistics == o.recomputeStatistics && ignoreDupKey == o.ignoreDupKey &&
                      allowRowLocks == o.allowRowLocks && allowPageLocks == o.allowPageLocks;
    return same ? TAdmCompareUnchanged : TAdmCompareChanged;
}
