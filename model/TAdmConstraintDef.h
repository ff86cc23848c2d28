#pragma once

#include "model/TAdmObject.h"

#include <QVariantMap>

// "col1, col2 COLLATE x DESC" of column entries ("column", "collate", "order"), names quoted for the
// context: the column list of constraints and indexes.
QString ColumnEntriesText(const QVariantList &entries, const SQLContext *context);

// A unique (type 'u') or check (type 'c') constraint of a table.
class TAdmConstraintDef : public TAdmNamedObject
{
public:
    static constexpr int32_t TypeCheck = 99;
    static constexpr int32_t TypeUnique = 117;

    bool init() override;
    std::shared_ptr<TAdmConstraintDef> copy() const;
    QVariantMap encodeWithCoder() const;
    void initWithCoder(const QVariantMap &archive);

    // Conflict codes: 1 ROLLBACK, 2 ABORT, 3 FAIL, 4 IGNORE, 5 REPLACE.
    QString conflictString() const;
    // "col1, col2 COLLATE x DESC" with quoted names.
    QString getListFromColumns() const;
    void setColumnsWithList(const QString &list);
    // For structure synchronisation, Oracle names the server made (SYS_C and digits) on both sides
    // are no difference: they differ from schema to schema.
    int compare(const TAdmConstraintDef &other, const SQLContext *context,
                bool forStructureSync = false) const;

    QString oldname;
    int32_t status = -1;
    int32_t type = 0;
    bool isDeferrable = false;
    bool initiallyDeferred = false;
    QString constraintSymbol;
    QString checkExpression;
    bool checkNoInherit = false;
    // Entries with "column", "collate" and "order".
    QVariantList fields;
    QString indexTablespace;
    QString fillfactor;
    QString comment;
    bool enable = true;
    int32_t conflict = 0;
    TAdmConstraintDef *sqliteOriginalConstraintDef = nullptr;
    bool notForReplication = false;
    bool isClustered = false;
    bool isPadded = false;
    int32_t fillfactor_mssql = 0;
    bool recomputeStatistics = true;
    bool ignoreDupKey = false;
    bool allowRowLocks = true;
    bool allowPageLocks = true;
};

using TAdmConstraintDefPtr = std::shared_ptr<TAdmConstraintDef>;
