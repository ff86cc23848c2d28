#pragma once

// A user profile and its resource limits as SYS.DBA_PROFILES lists them: plain data for the user
// designer's profile choice.

#include "model/TAdmObject.h"

#include <QList>

class ProfileResource : public TAdmNamedObject
{
public:
    bool init() override
    {
        if (!TAdmNamedObject::init())
            return false;
        setName(QStringLiteral(""));
        return true;
    }
    QString type() const { return m_type; }
    void setType(const QString &v) { m_type = v; }
    QString limit() const { return m_limit; }
    void setLimit(const QString &v) { m_limit = v; }

private:
    QString m_type = QStringLiteral("");
    QString m_limit = QStringLiteral("");
};

class TAdmUserProfile : public TAdmNamedObject
{
public:
    bool init() override
    {
        if (!TAdmNamedObject::init())
            return false;
        setName(QStringLiteral(""));
        return true;
    }
    // In the order the loader met them.
    QList<std::shared_ptr<ProfileResource>> resources() const { return m_resources; }
    void setResources(const QList<std::shared_ptr<ProfileResource>> &v) { m_resources = v; }
    void addResource(const std::shared_ptr<ProfileResource> &resource) { m_resources.append(resource); }

private:
    QList<std::shared_ptr<ProfileResource>> m_resources;
};
