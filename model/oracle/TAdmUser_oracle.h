#pragma once

// A database account of an Oracle connection: its attributes as the user loader reads them, its
// tablespace quotas (loaded on demand), the comparison of an edited copy with the account as loaded
// and the statements that create it or bring the server in line with the copy.

#include "model/TAdmUser.h"
#include "model/oracle/SelectedTablespace.h"

#include <QMap>
#include <QVariantMap>

// The text fields the generic user declares as per-database properties, as (getter, Setter) pairs.
#define KORVANE_ORACLE_USER_TEXTS(X)                                                                         \
    X(createddate, Createddate)                                                                              \
    X(authentication, Authentication)                                                                        \
    X(accountStatus, AccountStatus)                                                                          \
    X(expiryDate, ExpiryDate)                                                                                \
    X(lockDate, LockDate)                                                                                    \
    X(temporaryTablespace, TemporaryTablespace)                                                              \
    X(initialRsrcConsumerGroup, InitialRsrcConsumerGroup)                                                    \
    X(externalName, ExternalName)

using OracleQuotaMap = QMap<QString, SelectedTablespace>;

class TAdmUser_oracle : public TAdmUser
{
public:
    bool init() override;

#define KORVANE_USER_TEXT(field, Setter)                                                                     \
    QVariant field() const override                                                                          \
    {                                                                                                        \
        return m_##field;                                                                                    \
    }                                                                                                        \
    void set##Setter(const QVariant &value) override                                                         \
    {                                                                                                        \
        m_##field = value.toString();                                                                        \
    }
    KORVANE_ORACLE_USER_TEXTS(KORVANE_USER_TEXT)
#undef KORVANE_USER_TEXT
    QString defaultTablespace() const override
    {
        return m_defaultTablespace;
    }
    void setDefaultTablespace(const QString &value)
    {
        m_defaultTablespace = value;
    }
    QString profile() const override
    {
        return m_profile;
    }
    void setProfile(const QString &value)
    {
        m_profile = value;
    }
    bool expired() const override
    {
        return m_expired;
    }
    void setExpired(bool value)
    {
        m_expired = value;
    }
    bool locked() const override
    {
        return m_locked;
    }
    void setLocked(bool value)
    {
        m_locked = value;
    }

    // Role name -> flag set (OracleGrantStatements.h). Copies are values: edits of a working copy
    // never reach the loaded user.
    QVariant roleList() const override
    {
        return m_roleList;
    }
    void setRoleList(const QVariant &value) override
    {
        m_roleList = value.toMap();
    }
    QVariantMap roles() const
    {
        return m_roleList;
    }
    OracleQuotaMap quotas() const
    {
        return m_quotaList;
    }
    void setQuotas(const OracleQuotaMap &value)
    {
        m_quotaList = value;
    }
    QVariant quotaList() const override
    {
        return QVariant::fromValue(m_quotaList);
    }
    void setQuotaList(const QVariant &value) override
    {
        m_quotaList = value.value<OracleQuotaMap>();
    }

    std::shared_ptr<TAdmUser> copyUser() const override;
    int compare(const TAdmUser *other) const override;
    // With loaded null the statements of a new user; name is the account's name.
    QStringList GetAddChangeSQL(const TAdmUser *loaded, const QString &name) override;
    void GetQuotaTablespaces() override;
    bool runAlterAction(const QString &action) override;

    bool shouldOpenNewDesignView() override;
    bool openDesignView(QObject *controller) override;
    bool duplicate() override;
    QStringList getObjectLabels() override;
    QVariantList getObjectValues() override;

private:
    QStringList accountChangeStatements(const TAdmUser_oracle &loaded, const QString &user) const;
    QString quotaStatement(const QString &user, const QString &tablespace,
                           const SelectedTablespace &entry) const;
    QString identityOf(const QString &name) const;

#define KORVANE_USER_FIELD(field, Setter) QString m_##field = QStringLiteral("");
    KORVANE_ORACLE_USER_TEXTS(KORVANE_USER_FIELD)
#undef KORVANE_USER_FIELD
    QString m_defaultTablespace = QStringLiteral("");
    QString m_profile = QStringLiteral("");
    QVariantMap m_roleList;
    OracleQuotaMap m_quotaList;
    bool m_expired = false;
    bool m_locked = false;
};
