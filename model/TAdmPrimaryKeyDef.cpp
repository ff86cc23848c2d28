#include "model/TAdmPrimaryKeyDef.h"

#include "Common/ServerType.h"
#include "access/SQLContext.h"

#include <QRegularExpression>

bool TAdmPrimaryKeyDef::init()
{
    if (!TAdmNamedObject::init())
        return false;
    setName(QStringLiteral(""));
    oldname = comment = fillFactor = tablespace = QStringLiteral("");
    status = ChangeStatusUnchanged;
    columnList.clear();
    isDeferrable = initiallyDeferred = isPadded = ignoreDupKey = false;
    autoIncrementField.reset();
    conflict = fillfactor_mssql = 0;
    isClustered = recomputeStatistics = allowRowLocks = allowPageLocks = true;
    return true;
}

std::shared_ptr<TAdmPrimaryKeyDef> TAdmPrimaryKeyDef::copy() const
{
    auto k = NewModelObject<TAdmPrimaryKeyDef>(getSQLContext());
    k->oldname = oldname;
    k->setName(name());
    k->columnList = columnList;
    k->isDeferrable = isDeferrable;
    k->initiallyDeferred = initiallyDeferred;
    k->comment = comment;
    k->fillFactor = fillFactor;
    k->tablespace = tablespace;
    k->status = status;
    k->conflict = conflict;
    k->isClustered = isClustered;
    k->isPadded = isPadded;
    k->fillfactor_mssql = fillfactor_mssql;
    k->recomputeStatistics = recomputeStatistics;
    k->ignoreDupKey = ignoreDupKey;
    k->allowRowLocks = allowRowLocks;
    k->allowPageLocks = allowPageLocks;
    return k;
}

void TAdmPrimaryKeyDef::addColumnName(const QString &name, int64_t keyLength)
{
    columnList.append(
        QVariantMap{{"column", name}, {"keylength", QVariant::fromValue<qlonglong>(keyLength)}});
}

void TAdmPrimaryKeyDef::removeColumnAtIndex(qsizetype index)
{
    if (index >= 0 && index < columnList.size())
        columnList.removeAt(index);
}

void TAdmPrimaryKeyDef::setColumnName(const QString &name, qsizetype index)
{
    if (index >= 0 && index < columnList.size())
        columnList[index].insert("column", name);
}

void TAdmPrimaryKeyDef::setKeyLength(int64_t keyLength, qsizetype index)
{
    if (index >= 0 && index < columnList.size())
        columnList[index].insert("keylength", QVariant::fromValue<qlonglong>(keyLength));
}

QString TAdmPrimaryKeyDef::columnNameAtIndex(qsizetype index) const
{
    return index >= 0 && index < columnList.size() ? columnList.at(index).value("column").toString()
                                                   : QString();
}

int64_t TAdmPrimaryKeyDef::keyLengthAtIndex(qsizetype index) const
{
    return index >= 0 && index < columnList.size() ? columnList.at(index).value("keylength").toLongLong() : 0;
}

int TAdmPrimaryKeyDef::compare(const TAdmPrimaryKeyDef *o, const SQLContext *context,
                               bool forStructureSync) const
{
    if (!o || numberOfColumns() != o->numberOfColumns())
        return TAdmCompareChanged;
    for (qsizetype i = 0; i < numberOfColumns(); ++i) {
        if (columnNameAtIndex(i) != o->columnNameAtIndex(i) || keyLengthAtIndex(i) != o->keyLengthAtIndex(i))
            return TAdmCompareChanged;
    }
    const int serverType = context ? context->serverType() : 0;
    const int version = context ? context->version : 0;
    if (serverType == kServerTypePostgreSQL) {
        if (version >= 90000 &&
            (isDeferrable != o->isDeferrable || initiallyDeferred != o->initiallyDeferred))
            return TAdmCompareChanged;
        if (version >= 80000 && tablespace != o->tablespace)
            return TAdmCompareChanged;
        if (version >= 80200 && fillFactor != o->fillFactor)
            return TAdmCompareChanged;
    }
    if (serverType == kServerTypeSQLite && conflict != o->conflict)
        return TAdmCompareChanged;
    if (serverType == kServerTypeSQLServer) {
        if (fillfactor_mssql != o->fillfactor_mssql || isClustered != o->isClustered ||
            recomputeStatistics != o->recomputeStatistics)
            return TAdmCompareChanged;
        if (comment != o->comment)
            return TAdmCompareChangedLightly;
        if (version >= 9000000 && (isPadded != o->isPadded || ignoreDupKey != o->ignoreDupKey ||
                                   allowRowLocks != o->allowRowLocks || allowPageLocks != o->allowPageLocks))
            return TAdmCompareChanged;
    }
    if (serverType == kServerTypePostgreSQL || serverType == kServerTypeOracle ||
        serverType == kServerTypeSQLServer) {
        if (name() == o->name())
            return TAdmCompareUnchanged;
        if (forStructureSync && serverType == kServerTypeOracle && IsSystemGeneratedConstraintName(name()) &&
            IsSystemGeneratedConstraintName(o->name()))
            return TAdmCompareUnchanged;
        return serverType == kServerTypeSQLServer ? TAdmCompareChangedLightly : TAdmCompareChanged;
    }
    return TAdmCompareUnchanged;
}

qsizetype DBI_UpdatePrimaryKeyInfo(const QList<TAdmFieldDefPtr> &columns, const DBIIndexInfo &index)
{
    for (const TAdmFieldDefPtr &column : columns) {
        column->setKeyLength(0);
        for (qsizetype i = 0; i < index.columns.size(); ++i) {
            const QVariantMap &entry = index.columns.at(i);
            if (entry.value("column").toString() != column->name())
                continue;
            column->setPrimaryKeyOrder(entry.contains("order") ? entry.value("order").toInt()
                                                               : static_cast<int>(i));
            column->setKeyLength(entry.value("keylength").toInt());
        }
    }
    return columns.size();
}

bool IsSystemGeneratedConstraintName(const QString &name)
{
    static const QRegularExpression generated(QStringLiteral("^SYS_C[0-9]+$"));
    return generated.match(name).hasMatch();
}
