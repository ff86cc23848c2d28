#pragma once

// The privileges on one object, or one column, in the privilege editor: display name (the name
// table's) to state. The editor keeps a copy of each entry as loaded; the entry links to it
// without owning it.

#include "designers/privileges/PrivilegeObjectKinds.h"

#include <QMap>
#include <QString>
#include <memory>

class TAdmObjectPrivilege;
using TAdmObjectPrivilegePtr = std::shared_ptr<TAdmObjectPrivilege>;

class TAdmObjectPrivilege
{
public:
    static TAdmObjectPrivilegePtr GetInstanceByContext() { return std::make_shared<TAdmObjectPrivilege>(); }

    char type() const { return m_type; }
    void setType(char type) { m_type = type; }
    QString schemaName() const { return m_schemaName; }
    void setSchemaName(const QString &name) { m_schemaName = name; }
    QString objectName() const { return m_objectName; }
    void setObjectName(const QString &name) { m_objectName = name; }
    // Empty for a whole object.
    QString columnName() const { return m_columnName; }
    void setColumnName(const QString &name) { m_columnName = name; }
    // Keys in ascending name order: statements list the names in that order.
    const QMap<QString, int> &privilegeDict() const { return m_privilegeDict; }
    void setPrivilegeDict(const QMap<QString, int> &dict) { m_privilegeDict = dict; }
    bool modified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    // The copy as loaded from the server; null for an entry added in the dialog or duplicated.
    TAdmObjectPrivilegePtr originalObjectPrivilege() const { return m_original.lock(); }
    void setOriginalObjectPrivilege(const TAdmObjectPrivilegePtr &original) { m_original = original; }

    // An Oracle object privilege keeps no database name and no grant-option switch.
    QString databaseName() const { return {}; }
    void setDatabaseName(const QString &) {}
    void setAllowGrantOption(bool) {}

    // The state, or -1 when the entry does not carry the privilege.
    int privilege(const QString &key) const { return m_privilegeDict.value(key, -1); }
    void setPrivilege(const QString &key, int state, bool createPrivIfNotExist);
    // 0 -> 1 -> 2 -> 3 -> 0 and marks the entry modified; a state above 3 stays (still marked); an
    // absent key changes nothing.
    void setPrivilegeOnClick(const QString &key);

    // The same object or column; kind and privileges are not compared.
    bool isEqual(const TAdmObjectPrivilege &other) const;

private:
    char m_type = PrivilegeKind::Unknown;
    QString m_schemaName = QStringLiteral("");
    QString m_objectName = QStringLiteral("");
    QString m_columnName = QStringLiteral("");
    QMap<QString, int> m_privilegeDict;
    bool m_modified = false;
    std::weak_ptr<TAdmObjectPrivilege> m_original;
};
