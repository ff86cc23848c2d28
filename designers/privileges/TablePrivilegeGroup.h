#pragma once

// The privileges of one table and of its columns, grouped for the grant and revoke statements: a
// column privilege can only be taken away at table level, so the generator revokes and regrants
// per table.

#include "designers/privileges/TAdmObjectPrivilege.h"

#include <QList>
#include <QString>

class TablePrivilegeGroup
{
public:
    QString schemaName() const { return m_schemaName; }
    void setSchemaName(const QString &name) { m_schemaName = name; }
    QString tableName() const { return m_tableName; }
    void setTableName(const QString &name) { m_tableName = name; }
    TAdmObjectPrivilegePtr tablePriv() const { return m_tablePriv; }
    void setTablePriv(const TAdmObjectPrivilegePtr &entry) { m_tablePriv = entry; }
    const QList<TAdmObjectPrivilegePtr> &columnPrivs() const { return m_columnPrivs; }
    void setColumnPrivs(const QList<TAdmObjectPrivilegePtr> &entries) { m_columnPrivs = entries; }
    void addColumnPriv(const TAdmObjectPrivilegePtr &entry) { m_columnPrivs.append(entry); }

    // Same schema and table name, compared exactly.
    bool ObjectPrivilegeBelongsToThisGroup(const TAdmObjectPrivilege &entry) const
    {
        return entry.schemaName() == m_schemaName && entry.objectName() == m_tableName;
    }

private:
    QString m_schemaName = QStringLiteral("");
    QString m_tableName = QStringLiteral("");
    TAdmObjectPrivilegePtr m_tablePriv;
    QList<TAdmObjectPrivilegePtr> m_columnPrivs;
};
