#pragma once

// An Oracle trigger: a DML trigger on a table or view (INSTEAD OF, nested table, compound) or a
// DDL or database-event trigger on a schema or the database. It compares an edited copy with the
// trigger as loaded, builds its CREATE OR REPLACE TRIGGER and ALTER TRIGGER statements, drops and
// renames itself through its schema, runs its maintenance actions and feeds the panes.

#include "model/TAdmTrigger.h"
#include "model/oracle/OracleAccessors.h"
#include "model/oracle/TAdmOracleObject.h"

#include <QStringList>

// clang-format off
#define KORVANE_ORACLE_TRIGGER_TEXTS(X) \
    X(statement, Statement) \
    X(tableOwner, TableOwner) \
    X(tableName, TableName) \
    X(baseObjectType, BaseObjectType) \
    X(nestedTableColumn, NestedTableColumn) \
    X(refOld, RefOld) \
    X(refNew, RefNew) \
    X(refParent, RefParent) \
    X(whenClause, WhenClause) \
    X(description, Description) \
    X(triggerType, TriggerType) \
    X(referencingNames, ReferencingNames) \
    X(actionType, ActionType) \
    X(followsString, FollowsString)
// clang-format on

class TAdmTrigger_oracle : public TAdmTrigger,
                           public TAdmDesignableItem,
                           public TAdmObjectInformation,
                           public TAdmObjectDDL
{
public:
    bool init() override;
    std::shared_ptr<TAdmTrigger> copy() const override;
    int compare(const TAdmTrigger &loaded) const override;
    // The statements that create the trigger (no loaded trigger) or bring it to this copy; empty
    // when nothing changed. The trigger designer asks without the schema.
    QStringList GetAddChangeSQL(const TAdmTrigger_oracle *loaded, const QString &name,
                                bool includeSchema) const;
    QString getQuotedTriggerColumnList() const override;
    // The system events offered for schema and database triggers (bit 0 AFTER, bit 1 database).
    QStringList availableEvent(int kind) const;
    void setTarget();

    bool drop() override;
    bool rename(const QString &newName) override;
    bool runAlterAction(OracleMaintenanceAction action);

    bool shouldOpenNewDesignView() override;
    bool openDesignView(QObject *controller) override;
    QStringList getObjectLabels() override;
    QVariantList getObjectValues() override;
    QString getObjectDDL() override;
    // The archive of a copied row of the table designer.
    QVariantMap encodeWithCoder() const;
    void initWithCoder(const QVariantMap &archive);

    KORVANE_ORACLE_TRIGGER_TEXTS(KORVANE_TEXT_ACCESSORS)
    QString target() const { return m_target; }
    // For DML triggers the UPDATE OF columns; for schema and database triggers the event names.
    QStringList updateOfColumnList() const { return m_updateOfColumnList; }
    void setUpdateOfColumnList(const QStringList &v) { m_updateOfColumnList = v; }
    // The triggers this one FOLLOWS (owner and name of each).
    QList<std::shared_ptr<TAdmTrigger>> followsList() const { return m_followsList; }
    void setFollowsList(const QList<std::shared_ptr<TAdmTrigger>> &v) { m_followsList = v; }
    KORVANE_FLAG_ACCESSORS(valid, Valid)
    KORVANE_FLAG_ACCESSORS(forEachStatement, ForEachStatement)
    KORVANE_FLAG_ACCESSORS(enabled, Enabled)
    KORVANE_FLAG_ACCESSORS(compound, Compound)

private:
    const SQLContext *quotingContext() const;
    QString q(const QString &name) const;

    KORVANE_ORACLE_TRIGGER_TEXTS(KORVANE_TEXT_FIELD)
    QString m_target = QStringLiteral("");
    QStringList m_updateOfColumnList;
    QList<std::shared_ptr<TAdmTrigger>> m_followsList;
    bool m_valid = false, m_forEachStatement = true, m_enabled = true, m_compound = false;
};

// The trigger body as saved: a CALL statement loses its closing semicolon (comments before it do
// not count); any other body is unchanged.
QString triggerBody(const QString &body, const SQLContext *connection);
// The names of a REFERENCING_NAMES text ("REFERENCING NEW AS n OLD AS o", with a nested table
// column " PARENT AS p" behind); a text of another shape stops where it differs, the rest empty.
void ParseReferencingNames(const QString &text, bool withParent, QString *refNew, QString *refOld,
                           QString *refParent);
// A column text of index DDL: quoted and expression texts as they are, names through
// SmartFormatIdent.
QString SmartFormatColumnStr(const QString &column, const SQLContext *connection);
// "name." of a schema prefix, the empty text for an empty name.
QString SmartFormatIdentWithDot(const QString &name, const SQLContext *connection);
