#pragma once

// One entry of a schema's recycle bin: an object the server keeps under a generated name after a
// drop, named here by the name it had before. It purges itself, restores a table to its state
// before the drop and feeds the information pane; it has no designer and no DDL.

#include "model/TAdmObject.h"
#include "model/oracle/OracleAccessors.h"

class TAdmObjectSpace;

class TAdmRecycleBinObject : public TAdmNamedObject, public DEMObject, public TAdmObjectInformation
{
public:
    static std::shared_ptr<TAdmRecycleBinObject>
    GetInstanceByContext(const std::shared_ptr<SQLContext> &context);
    bool init() override;
    int entityTypeId() const override { return 73; }

    std::shared_ptr<SQLConnectionBase> sharedConnection() const override { return m_connection; }
    void setConnection(const std::shared_ptr<SQLConnectionBase> &connection) { m_connection = connection; }
    std::shared_ptr<SQLContext> contextForEntity() const override;
    TAdmObject *parentNode() const override;
    std::shared_ptr<TAdmObjectSpace> holder() const { return m_holder.lock(); }
    void setHolder(const std::shared_ptr<TAdmObjectSpace> &holder) { m_holder = holder; }

    // Purges the entry.
    bool drop() override;
    // "PURGE" purges the entry, any other action restores it (FLASHBACK ... TO BEFORE DROP); on a
    // server error the alert shows it and the answer is NO.
    bool runAlterAction(const QString &action);
    // The statement of an action for the holder's name.
    QString alterStatement(const QString &action) const;
    // Only a table comes back from the bin.
    bool canFlashback() const { return m_type == QLatin1String("TABLE"); }

    QStringList getObjectLabels() override;
    QVariantList getObjectValues() override;

    KORVANE_TEXT_ACCESSORS(objectName, ObjectName)
    KORVANE_TEXT_ACCESSORS(operation, Operation)
    KORVANE_TEXT_ACCESSORS(type, Type)
    KORVANE_TEXT_ACCESSORS(tablespace, Tablespace)
    KORVANE_TEXT_ACCESSORS(createTime, CreateTime)
    KORVANE_TEXT_ACCESSORS(dropTime, DropTime)
    KORVANE_TEXT_ACCESSORS(dropScn, DropScn)
    KORVANE_TEXT_ACCESSORS(partitionName, PartitionName)
    KORVANE_TEXT_ACCESSORS(canUndrop, CanUndrop)
    KORVANE_TEXT_ACCESSORS(canPurge, CanPurge)
    KORVANE_TEXT_ACCESSORS(related, Related)
    KORVANE_TEXT_ACCESSORS(baseObject, BaseObject)
    KORVANE_TEXT_ACCESSORS(purgeObject, PurgeObject)
    KORVANE_TEXT_ACCESSORS(space, Space)

private:
    std::shared_ptr<SQLConnectionBase> m_connection;
    std::weak_ptr<TAdmObjectSpace> m_holder;
    QString m_objectName, m_operation, m_type, m_tablespace, m_createTime, m_dropTime, m_dropScn,
        m_partitionName, m_canUndrop, m_canPurge, m_related, m_baseObject, m_purgeObject, m_space;
};
