#pragma once

// The materialized view log on one master table of a schema, named after the master table (the
// server's log table is a property of its own). It reloads its flags and, for a user with DBA
// rights, its filter columns; lists the master table's columns for the designer; feeds the panes,
// drops itself and runs its maintenance actions. The designer builds the log's statements itself.

#include "access/SQLConnectionBase.h"
#include "model/TAdmObject.h"
#include "model/format/FormatContext.h"
#include "model/oracle/OracleAccessors.h"
#include "model/oracle/TAdmPhysicalAttributes.h"

#include <QStringList>

class TAdmFieldDef;
class TAdmSchema;

class TAdmMaterializedViewLog : public TAdmNamedObject,
                                public DEMObject,
                                public TAdmDesignableItem,
                                public TAdmObjectInformation,
                                public TAdmObjectDDL
{
public:
    static std::shared_ptr<TAdmMaterializedViewLog>
    GetInstanceByContext(const std::shared_ptr<SQLContext> &context);
    bool init() override;
    int entityTypeId() const override { return 57; }

    std::shared_ptr<SQLConnectionBase> sharedConnection() const override { return m_connection; }
    void setConnection(const std::shared_ptr<SQLConnectionBase> &connection) { m_connection = connection; }
    std::shared_ptr<SQLContext> contextForEntity() const override { return m_connection; }
    TAdmObject *parentNode() const override;
    std::shared_ptr<TAdmSchema> holder() const { return m_holder.lock(); }
    void setHolder(const std::shared_ptr<TAdmSchema> &holder) { m_holder = holder; }

    // Reloads the flags, and the filter columns for a user with DBA rights (emptied first).
    void obtainObjectDetail();
    static QString detailStatement(int32_t version, bool dbaUser, const QString &owner, const QString &master,
                                   const FormatContext *context);
    // The columns of a table of the log's schema, in column order, with their primary-key positions.
    QList<std::shared_ptr<TAdmFieldDef>> GetColumnList(const QString &table) const;
    static QString columnListStatement(int32_t version, const QString &owner, const QString &table,
                                       const FormatContext *context);
    bool drop() override;
    bool runAlterAction(const QString &clause);

    bool shouldOpenNewDesignView() override;
    bool openDesignView(QObject *controller) override;
    QStringList getObjectLabels() override;
    QVariantList getObjectValues() override;
    QString getObjectDDL() override;

    KORVANE_FLAG_ACCESSORS(primaryKey, PrimaryKey)
    KORVANE_FLAG_ACCESSORS(rowId, RowId)
    KORVANE_FLAG_ACCESSORS(objectId, ObjectId)
    KORVANE_FLAG_ACCESSORS(sequence, Sequence)
    KORVANE_FLAG_ACCESSORS(newValues, NewValues)
    KORVANE_FLAG_ACCESSORS(cache, Cache)
    KORVANE_FLAG_ACCESSORS(hasFilterColumns, HasFilterColumns)
    KORVANE_VALUE_ACCESSORS(int64_t, degree, Degree)
    KORVANE_TEXT_ACCESSORS(logging, Logging)
    KORVANE_TEXT_ACCESSORS(tablespaceName, TablespaceName)
    KORVANE_TEXT_ACCESSORS(logTableName, LogTableName)
    KORVANE_TEXT_ACCESSORS(rowMovement, RowMovement)
    KORVANE_VALUE_ACCESSORS(QStringList, filterColumns, FilterColumns)
    TAdmPhysicalAttributes *phyAttrs() { return &m_phyAttrs; }

private:
    // "materialized view log on", or "snapshot log on" below 8.1.
    QString kindWords() const;

    std::shared_ptr<SQLConnectionBase> m_connection;
    std::weak_ptr<TAdmSchema> m_holder;
    bool m_primaryKey = false, m_rowId = false, m_objectId = false, m_sequence = false, m_newValues = false,
         m_cache = false, m_hasFilterColumns = false;
    int64_t m_degree = 0;
    QString m_logging = QStringLiteral(""), m_tablespaceName = QStringLiteral(""),
            m_logTableName = QStringLiteral(""), m_rowMovement;
    QStringList m_filterColumns;
    TAdmPhysicalAttributes m_phyAttrs;
};
