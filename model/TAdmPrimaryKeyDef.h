#pragma once

#include "model/TAdmFieldDef.h"
#include "model/TAdmObject.h"

#include <QVariantMap>

// The primary key of a table; its inherited name is the constraint name.
class TAdmPrimaryKeyDef : public TAdmNamedObject
{
public:
    bool init() override;
    // The copy has no auto-increment column.
    std::shared_ptr<TAdmPrimaryKeyDef> copy() const;
    // For structure synchronisation, Oracle names the server made on both sides are no difference.
    int compare(const TAdmPrimaryKeyDef *other, const SQLContext *context,
                bool forStructureSync = false) const;

    qsizetype numberOfColumns() const { return columnList.size(); }
    void addColumnName(const QString &name, int64_t keyLength);
    void removeColumnAtIndex(qsizetype index);
    void removeAllColumns() { columnList.clear(); }
    void setColumnName(const QString &name, qsizetype index);
    void setKeyLength(int64_t keyLength, qsizetype index);
    QString columnNameAtIndex(qsizetype index) const;
    int64_t keyLengthAtIndex(qsizetype index) const;

    QString oldname;
    int32_t status = -1;
    // Entries with "column" and "keylength".
    QList<QVariantMap> columnList;
    bool isDeferrable = false;
    bool initiallyDeferred = false;
    QString comment;
    QString fillFactor;
    QString tablespace;
    TAdmFieldDefPtr autoIncrementField;
    int32_t conflict = 0;
    bool isClustered = true;
    bool isPadded = false;
    int32_t fillfactor_mssql = 0;
    bool recomputeStatistics = true;
    bool ignoreDupKey = false;
    bool allowRowLocks = true;
    bool allowPageLocks = true;
};

using TAdmPrimaryKeyDefPtr = std::shared_ptr<TAdmPrimaryKeyDef>;

// A constraint name the Oracle server made itself (SYS_C and digits): it differs from schema to schema
// and says nothing about the constraint.
bool IsSystemGeneratedConstraintName(const QString &name);

// Index entries with "column", "order", "keylength".
struct DBIIndexInfo
{
    QList<QVariantMap> columns;
};
qsizetype DBI_UpdatePrimaryKeyInfo(const QList<TAdmFieldDefPtr> &columns, const DBIIndexInfo &index);
