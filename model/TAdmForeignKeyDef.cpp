/*
 * Carries a foreign key through its life in the model: reset, copy, conversion to and from a map,
 * comparison and a check against index columns. The same set of fields runs through init(),
 * copy(), the two coder methods and compare(), so a new field has to be considered in each of
 * them.
 */
#include "model/TAdmForeignKeyDef.h"

#include "Common/ServerType.h"
#include "access/SQLContext.h"

bool TAdmForeignKeyDef::init()
{
    if (!TAdmNamedObject::init())
        return false;
    oldname = QStringLiteral("");
    fieldNames.clear();
    referDatabase = QString();
    referTable = NonFlattenPath();
    referenceFields.clear();
    updateTrigger = deleteTrigger = 0;
    status = ChangeStatusUnchanged;
    isMatchFull = isDeferrable = initiallyDeferred = deferred = notForReplication = false;
    comment = referenceConstraint = QStringLiteral("");
    // The one flag that starts as true: a new key is enabled until told otherwise.
    enable = true;
    sqliteOriginalForeignKeyDef = nullptr;
    return true;
}

// Gives an independent key on the same context, old name and status included, so pending changes
// stay tracked in the copy. sqliteOriginalForeignKeyDef is not carried over.
std::shared_ptr<TAdmForeignKeyDef> TAdmForeignKeyDef::copy() const
{
    auto key = NewModelObject<TAdmForeignKeyDef>(getSQLContext());
    key->setName(name());
    key->oldname = oldname;
    key->fieldNames = fieldNames;
    key->referDatabase = referDatabase;
    key->referTable = referTable;
    key->referenceFields = referenceFields;
    key->updateTrigger = updateTrigger;
    key->deleteTrigger = deleteTrigger;
    key->status = status;
    key->isMatchFull = isMatchFull;
    key->isDeferrable = isDeferrable;
    key->initiallyDeferred = initiallyDeferred;
    key->comment = comment;
    key->referenceConstraint = referenceConstraint;
    key->enable = enable;
    key->deferred = deferred;
    key->notForReplication = notForReplication;
    return key;
}

QVariantMap TAdmForeignKeyDef::encodeWithCoder() const
{
    return {{"name", name()},
            {"oldname", oldname},
            {"fieldNames", fieldNames},
            {"referDatabase", referDatabase},
            {"referTable", referTable.pathComponents()},
            {"referenceFields", referenceFields},
            {"updateTrigger", updateTrigger},
            {"deleteTrigger", deleteTrigger},
            {"status", status},
            {"isMatchFull", isMatchFull},
            {"isDeferrable", isDeferrable},
            {"initiallyDeferred", initiallyDeferred},
            {"comment", comment},
            {"referenceConstraint", referenceConstraint},
            {"enable", enable},
            {"deferred", deferred},
            {"notForReplication", notForReplication}};
}

void TAdmForeignKeyDef::initWithCoder(const QVariantMap &a)
{
    // Resets first, so members that the map does not carry, such as sqliteOriginalForeignKeyDef,
    // keep nothing from earlier use.
    init();
    setName(a.value("name").toString());
    oldname = a.value("oldname").toString();
    fieldNames = a.value("fieldNames").toStringList();
    referDatabase = a.value("referDatabase").toString();
    referTable = NonFlattenPath(a.value("referTable").toStringList());
    referenceFields = a.value("referenceFields").toStringList();
    updateTrigger = a.value("updateTrigger").toInt();
    deleteTrigger = a.value("deleteTrigger").toInt();
    // A map without a status gives -1, not the 0 that toInt() would answer.
    status = a.value("status", -1).toInt();
    isMatchFull = a.value("isMatchFull").toBool();
    isDeferrable = a.value("isDeferrable").toBool();
    initiallyDeferred = a.value("initiallyDeferred").toBool();
    comment = a.value("comment").toString();
    referenceConstraint = a.value("referenceConstraint").toString();
    enable = a.value("enable").toBool();
    deferred = a.value("deferred").toBool();
    notForReplication = a.value("notForReplication").toBool();
}

// Code 0, which init() gives both triggers, has no case and yields empty text, as does an unknown
// code.
QString TAdmForeignKeyDef::ruleString(int32_t code)
{
    switch (code) {
    case 1:
        return QStringLiteral("CASCADE");
    case 2:
        return QStringLiteral("SET NULL");
    case 3:
        return QStringLiteral("NO ACTION");
    case 4:
        return QStringLiteral("RESTRICT");
    case 5:
        return QStringLiteral("DEFAULT");
    default:
        return QStringLiteral("");
    }
}

// Tests run from heavy to light, and the first difference decides. On SQL Server a key that
// differs only in enabled state, comment or name counts as changed lightly, but one that also
// differs in its columns has already returned the full change. The old name and status play no
// part.
int TAdmForeignKeyDef::compare(const TAdmForeignKeyDef &o, const SQLContext *context,
                               bool forStructureSync) const
{
    // Without a context the type is 0 and the general rules apply.
    const int serverType = context ? context->serverType() : 0;
    const int changed = serverType == kServerTypeSQLServer ? TAdmCompareChangedLightly : TAdmCompareChanged;
    // Order counts: (a, b) and (b, a) are different keys.
    if (fieldNames != o.fieldNames)
        return TAdmCompareChanged;
    if (forStructureSync) {
        // Structure sync compares two places whose databases or schemas may differ, so only the
        // table's own name counts: db1, s, t matches db2, s, t.
        if (referTable.lastPathComponent() != o.referTable.lastPathComponent())
            return TAdmCompareChanged;
    } else if (!compareString(referDatabase, o.referDatabase) || !(referTable == o.referTable)) {
        return TAdmCompareChanged;
    }
    if (referenceFields != o.referenceFields || updateTrigger != o.updateTrigger ||
        deleteTrigger != o.deleteTrigger || isMatchFull != o.isMatchFull || isDeferrable != o.isDeferrable ||
        initiallyDeferred != o.initiallyDeferred || referenceConstraint != o.referenceConstraint ||
        deferred != o.deferred || notForReplication != o.notForReplication)
        return TAdmCompareChanged;
    if (enable != o.enable)
        return changed;
    // Comments are left out of the comparison on PostgreSQL.
    if (serverType != kServerTypePostgreSQL && comment != o.comment)
        return changed;
    if (name() != o.name())
        return changed;
    return TAdmCompareUnchanged;
}

bool TAdmForeignKeyDef::mayEmployAnIndexWithFields(const QStringList &fields, int tuple) const
{
    // 1 picks the key's own columns and 2 the referenced ones; another value gives false.
    const QStringList *own = tuple == 1 ? &fieldNames : (tuple == 2 ? &referenceFields : nullptr);
    if (!own || fields.size() < own->size())
        return false;
    // The key's columns must lead the index in the same order. For a key on (a, b), an index on
    // (a, b, c) fits, while (b, a, c) and (a) do not. A key without columns fits any index.
    for (qsizetype i = 0; i < own->size(); ++i) {
        if (fields.at(i) != own->at(i))
            return false;
    }
    return true;
}
