#pragma once

// An Oracle database link: a private link of a schema or a public link of the connection object.
// It drops itself through its holder (never schema-qualified), feeds the panes and opens its
// designer, which builds the CREATE statement itself.

#include "access/SQLConnectionBase.h"
#include "model/TAdmObject.h"

class TAdmObjectSpace;
class TAdmServer;

class TAdmDatabaseLink : public TAdmNamedObject,
                         public DEMObject,
                         public TAdmDesignableItem,
                         public TAdmObjectInformation,
                         public TAdmObjectDDL
{
public:
    static std::shared_ptr<TAdmDatabaseLink> GetInstanceByContext(const std::shared_ptr<SQLContext> &context);
    bool init() override;
    int entityTypeId() const override { return m_isPublic ? 50 : 48; }

    std::shared_ptr<SQLConnectionBase> sharedConnection() const override { return m_connection; }
    void setConnection(const std::shared_ptr<SQLConnectionBase> &connection) { m_connection = connection; }
    TAdmObject *parentNode() const override;
    std::shared_ptr<SQLContext> contextForEntity() const override { return m_connection; }
    // A private link's schema, or a public link's connection object; neither is owned.
    std::shared_ptr<TAdmObjectSpace> holder() const { return m_holder.lock(); }
    void setHolder(const std::shared_ptr<TAdmObjectSpace> &holder) { m_holder = holder; }
    std::shared_ptr<TAdmServer> serverObject() const { return m_server.lock(); }
    void setServer(const std::shared_ptr<TAdmServer> &server) { m_server = server; }

    QString owner() const { return m_owner; }
    void setOwner(const QString &v) { m_owner = v; }
    QString userName() const { return m_userName; }
    void setUserName(const QString &v) { m_userName = v; }
    QString host() const { return m_host; }
    void setHost(const QString &v) { m_host = v; }
    QString created() const { return m_created; }
    void setCreated(const QString &v) { m_created = v; }
    bool isPublic() const { return m_isPublic; }
    void setIsPublic(bool v) { m_isPublic = v; }

    bool shouldOpenNewDesignView() override;
    bool openDesignView(QObject *controller) override;
    bool drop() override;
    QStringList getObjectLabels() override;
    QVariantList getObjectValues() override;
    QString getObjectDDL() override;

private:
    std::shared_ptr<SQLConnectionBase> m_connection;
    std::weak_ptr<TAdmServer> m_server;
    std::weak_ptr<TAdmObjectSpace> m_holder;
    QString m_owner, m_userName, m_host, m_created;
    bool m_isPublic = false;
};
