#pragma once

// An Oracle directory object, held by the connection object: its owner and operating-system path,
// the drop, the privileges it can be granted (read, and write from 9.0) and the panes.

#include "model/TAdmObject.h"

class TAdmServer;

class TAdmDirectory : public TAdmNamedObject,
                      public DEMObject,
                      public TAdmDesignableItem,
                      public TAdmObjectInformation,
                      public TAdmObjectDDL
{
public:
    static std::shared_ptr<TAdmDirectory> GetInstanceByContext(const std::shared_ptr<SQLContext> &context);
    bool init() override;
    int entityTypeId() const override { return 64; }

    std::shared_ptr<SQLConnectionBase> connection() const { return m_connection; }
    void setConnection(const std::shared_ptr<SQLConnectionBase> &connection) { m_connection = connection; }
    std::shared_ptr<SQLConnectionBase> sharedConnection() const override { return m_connection; }
    std::shared_ptr<SQLContext> contextForEntity() const override;
    TAdmServer *holder() const { return m_holder.lock().get(); }
    void setHolder(const std::shared_ptr<TAdmServer> &holder) { m_holder = holder; }
    TAdmObject *parentNode() const override;
    QString owner() const { return m_owner; }
    void setOwner(const QString &v) { m_owner = v; }
    QString pathName() const { return m_pathName; }
    void setPathName(const QString &v) { m_pathName = v; }

    bool drop() override;
    bool shouldOpenNewDesignView() override;
    bool openDesignView(QObject *controller) override;
    // Privilege type codes: 207 read, and 208 write from 9.0.
    QList<int> GetSupportedPrivs();
    QStringList getObjectLabels() override;
    QVariantList getObjectValues() override;
    QString getObjectDDL() override;

private:
    std::shared_ptr<SQLConnectionBase> m_connection;
    std::weak_ptr<TAdmServer> m_holder;
    QString m_owner = QStringLiteral("");
    QString m_pathName = QStringLiteral("");
};
