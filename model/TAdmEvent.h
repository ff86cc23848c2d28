#pragma once

// A scheduled event of a MySQL schema: definer, schedule, completion rule, status, comment and body
// with the server's bookkeeping values. Builds CREATE EVENT and ALTER EVENT text (MySQL 5.1 and
// later, version comments when asked), compares an edited copy with the event as loaded and fills
// the information pane.

#include "model/TAdmObject.h"

#include "access/SQLConnectionBase.h"
class TAdmSchema;

class TAdmEvent : public TAdmNamedObject, public DEMObject, public TAdmObjectInformation, public TAdmObjectDDL
{
public:
    bool init() override;
    std::shared_ptr<TAdmEvent> copyEvent() const;

    std::shared_ptr<TAdmSchema> holder() const { return m_holder.lock(); }
    void setHolder(const std::shared_ptr<TAdmSchema> &holder) { m_holder = holder; }
    std::shared_ptr<SQLConnectionBase> connection() const { return m_connection; }
    void setConnection(const std::shared_ptr<SQLConnectionBase> &connection) { m_connection = connection; }
    std::shared_ptr<SQLConnectionBase> sharedConnection() const override { return m_connection; }
    TAdmObject *parentNode() const override;
    QString apparentHolder() const override;
    std::shared_ptr<SQLContext> contextForEntity() const override { return m_connection; }

    // -1 unchanged, 29 the schedule changed, 13 the definition changed.
    int compare(const TAdmEvent *loaded) const;
    QString GetAddChangeSQL(const TAdmEvent *loaded, const QString &name, bool includeSchemaName = true,
                            bool includeVersionComment = false, bool includeDefiner = true) const;

    bool drop() override;
    bool rename(const QString &newName) override;
    bool duplicate() override;
    bool duplicateTo(TAdmObject *target) override;
    QString getObjectDDL() override;
    QStringList getObjectLabels() override;
    QVariantList getObjectValues() override;

    // "user@host"; also sets formatdefiner to "`user`@`host`" when it holds "@".
    void setDefiner(const QString &definer);
    QString definer() const { return m_definer; }
    QString formatdefiner() const { return m_formatdefiner; }
    void setFormatdefiner(const QString &v) { m_formatdefiner = v; }

    QString timeZone, body, definition;
    uint32_t type = 0; // 0 one-time (AT), else recurring (EVERY)
    QString executeAt, intervalValue, intervalField, starts, ends;
    uint32_t status = 0; // 0 enabled, 1 disabled, 2 disabled on the replica side
    bool onCompletionPreserve = false;
    QString createTime, lastAlteredTime, lastExecutedTime, comment, originator;
    QString characterSetClient, collationConnection, databaseCollation;

private:
    QString showCreateEvent(SQLConnectionBase *connection, const QString &identity, QString *error) const;

    std::weak_ptr<TAdmSchema> m_holder;
    std::shared_ptr<SQLConnectionBase> m_connection;
    QString m_definer, m_formatdefiner;
};

using TAdmEventPtr = std::shared_ptr<TAdmEvent>;
