#pragma once

#include "model/TAdmObject.h"
#include "model/format/NonFlattenPath.h"

#include <QVariantMap>

// A foreign key of a table. Archived as a keyed dictionary (encodeWithCoder / initWithCoder).
class TAdmForeignKeyDef : public TAdmNamedObject
{
public:
    bool init() override;
    std::shared_ptr<TAdmForeignKeyDef> copy() const;
    QVariantMap encodeWithCoder() const;
    void initWithCoder(const QVariantMap &archive);

    // Rule codes: 1 CASCADE, 2 SET NULL, 3 NO ACTION, 4 RESTRICT, 5 DEFAULT.
    static QString ruleString(int32_t code);
    QString updateTriggerString() const { return ruleString(updateTrigger); }
    QString deleteTriggerString() const { return ruleString(deleteTrigger); }

    int compare(const TAdmForeignKeyDef &other, const SQLContext *context, bool forStructureSync) const;
    bool isAbleToModifyInMySQL() const { return !oldname.isEmpty(); }
    bool mayEmployAnIndexWithFields(const QStringList &fields, int tuple) const;
    // The dictionary named no referenced table or column: a key to a table the session may not see.
    // Written again it would say REFERENCES "" (""), which no server takes.
    bool referencedKeyUnknown() const
    {
        return referTable.numComponents() == 0 || referTable.lastPathComponent().isEmpty() ||
               referenceFields.contains(QString());
    }
    void setMarkStatusAsNew() { status = ChangeStatusNew; }

    QString oldname;
    QStringList fieldNames;
    QString referDatabase;
    NonFlattenPath referTable;
    QStringList referenceFields;
    int32_t updateTrigger = 0;
    int32_t deleteTrigger = 0;
    int32_t status = -1;
    bool isMatchFull = false;
    bool isDeferrable = false;
    bool initiallyDeferred = false;
    QString comment;
    QString referenceConstraint;
    bool enable = true;
    bool deferred = false;
    bool notForReplication = false;
    TAdmForeignKeyDef *sqliteOriginalForeignKeyDef = nullptr;
};

using TAdmForeignKeyDefPtr = std::shared_ptr<TAdmForeignKeyDef>;
