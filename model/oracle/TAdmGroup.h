#pragma once

// Roles of a connection: the generic group (identity, the server it belongs to, the drop) and the
// Oracle role with its authentication, the roles granted to it and the grantees holding it; the
// role compares an edited copy with itself as loaded and builds CREATE/ALTER ROLE, GRANT and REVOKE.

#include "model/oracle/TAdmServerLevelObject.h"

#include <QVariantMap>

class TAdmServer;

class TAdmGroup : public TAdmServerLevelObject, public TAdmDesignableItem, public TAdmObjectInformation
{
public:
    // Always an Oracle role, whatever the flag.
    static std::shared_ptr<TAdmGroup> GetInstanceByContext(const std::shared_ptr<SQLContext> &context,
                                                           bool isServer);
    bool init() override;
    // 114 a server role, 117 an application role, 116 any other database role.
    int entityTypeId() const override { return isServer() ? 114 : isApplication() ? 117 : 116; }
    // Oracle roles belong to the server.
    virtual bool isServer() const { return true; }
    virtual bool isApplication() const { return false; }
    virtual std::shared_ptr<TAdmGroup> copyGroup() const;

    bool newDuplicate() const { return m_newDuplicate; }
    void setNewDuplicate(bool v) { m_newDuplicate = v; }

    bool drop() override;
    bool rename(const QString &) override { return false; }
    bool shouldOpenNewDesignView() override { return false; }
    bool openDesignView(QObject *) override { return false; }
    virtual int compare(const TAdmGroup *) const { return TAdmCompareUnchanged; }
    virtual QStringList GetAddChangeSQL(const TAdmGroup *, const QString &) { return {}; }

private:
    bool m_newDuplicate = false;
};

class TAdmRole_oracle : public TAdmGroup
{
public:
    bool init() override;
    std::shared_ptr<TAdmGroup> copyGroup() const override;

    QString password() const { return m_password; }
    void setPassword(const QString &v) { m_password = v; }
    // "NOT IDENTIFIED", "PASSWORD", "EXTERNAL" or "GLOBAL"; a new role holds "NONE".
    QString authentication() const { return m_authentication; }
    void setAuthentication(const QString &v) { m_authentication = v; }
    // Name -> flag set (OracleGrantStatements.h): the roles granted to this role, and the grantees
    // (users and roles) that hold it.
    QVariantMap roleList() const { return m_roleList; }
    void setRoleList(const QVariantMap &v) { m_roleList = v; }
    QVariantMap memberList() const { return m_memberList; }
    void setMemberList(const QVariantMap &v) { m_memberList = v; }
    // The loaders' grant rows.
    void setRoleFlags(const QString &role, int flags) { m_roleList.insert(role, flags); }
    void setMemberFlags(const QString &member, int flags) { m_memberList.insert(member, flags); }

    int compare(const TAdmGroup *other) const override;
    QStringList GetAddChangeSQL(const TAdmGroup *loaded, const QString &name) override;
    bool shouldOpenNewDesignView() override;
    bool openDesignView(QObject *controller) override;
    bool duplicate() override;
    QStringList getObjectLabels() override;
    QVariantList getObjectValues() override;

private:
    QString authenticationClause() const;

    QString m_password = QStringLiteral("");
    QString m_authentication = QStringLiteral("NONE");
    QVariantMap m_roleList, m_memberList;
};
