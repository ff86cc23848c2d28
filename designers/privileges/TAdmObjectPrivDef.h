#pragma once

// The privileges of one grantee on the server (system privileges) or on one object or column, as
// the privilege manager holds them: privilege type (the name table's number) to state.

#include "model/TAdmObject.h"

#include <QMap>
#include <QString>
#include <memory>

class TAdmObjectPrivDef
{
public:
    // Null when the server names a grantee that is not among the loaded users and roles. Copies
    // share the grantee object.
    std::shared_ptr<TAdmNamedObject> grantee() const { return m_grantee; }
    void setGrantee(const std::shared_ptr<TAdmNamedObject> &grantee) { m_grantee = grantee; }
    // The grantee as the server reported it (or as added); statements name it when there is no
    // grantee object.
    QString granteeName() const { return m_granteeName; }
    void setGranteeName(const QString &name) { m_granteeName = name; }
    QString grantor() const { return m_grantor; }
    void setGrantor(const QString &grantor) { m_grantor = grantor; }
    const QMap<int, int> &privDict() const { return m_privDict; }
    QMap<int, int> &privDict() { return m_privDict; }
    void setPrivDict(const QMap<int, int> &dict) { m_privDict = dict; }
    int status() const { return m_status; }
    void setStatus(int status) { m_status = status; }

    // Only the privileges count: grantee, grantor and status are not compared.
    TAdmCompareResult compare(const TAdmObjectPrivDef &other) const;

private:
    std::shared_ptr<TAdmNamedObject> m_grantee;
    QString m_granteeName = QStringLiteral("");
    QString m_grantor = QStringLiteral("");
    QMap<int, int> m_privDict;
    int m_status = -1;
};
