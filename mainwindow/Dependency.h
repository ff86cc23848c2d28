#pragma once

// One node of the information pane's dependency lists: an object by name, type text and owner
// (and, where the server has them, object id and dependency type), with the connection its own
// lists are read on. Each list is read once, when first asked for; its rows are nodes in turn and
// share the node's connection (and, on Oracle, its choice of the DBA_ view).

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class SQLConnectionBase;
class TAdmObject;
class Dependency;
using DependencyPtr = std::shared_ptr<Dependency>;

class Dependency
{
public:
    // Oracle rows: no object id.
    Dependency(const QString &name, const QString &type, std::shared_ptr<SQLConnectionBase> connection,
               const QString &owner, bool isDBAUser);
    Dependency(const QString &name, const QString &type, std::shared_ptr<SQLConnectionBase> connection,
               const QString &owner, const QVariant &oid, const QString &deptype = QString());

    // The root node of a list object, or null for a kind or server type without dependency lists.
    static DependencyPtr DependencyWithAdmObject(TAdmObject *object);

    const QString &name() const { return m_name; }
    const QString &type() const { return m_type; }
    const QString &owner() const { return m_owner; }
    const QVariant &oid() const { return m_oid; }
    const QString &deptype() const { return m_deptype; }
    bool isDBAUser() const { return m_isDBAUser; }
    SQLConnectionBase *connection() const { return m_connection.get(); }

    bool isUsingListFetched() const { return m_isUsingListFetched; }
    bool isUsedByListFetched() const { return m_isUsedByListFetched; }
    // Reads the list unless read before, then hands out a fresh copy of it.
    void fetchUsingList();
    void fetchUsedByList();
    QList<DependencyPtr> &usingList() { return m_usingCopy; }
    QList<DependencyPtr> &usedByList() { return m_usedByCopy; }
    const QList<DependencyPtr> &usedByList() const { return m_usedByCopy; }

    // The statements as sent for this node's connection; empty where the server type reads none.
    QString usingStatement() const;
    QString usedByStatement() const;

private:
    void _fetchUsingList();
    void _fetchUsedByList();
    // Runs the statement and makes a child of each row; false when nothing could be asked.
    bool fetchInto(bool usedBy, QList<DependencyPtr> *list);
    DependencyPtr childOfRow(bool usedBy, const QVariantMap &row) const;

    QString m_name, m_type, m_owner;
    std::shared_ptr<SQLConnectionBase> m_connection;
    QVariant m_oid;
    QString m_deptype;
    bool m_isDBAUser = false;
    bool m_isUsingListFetched = false, m_isUsedByListFetched = false;
    QList<DependencyPtr> m_usingList, m_usedByList, m_usingCopy, m_usedByCopy;
};

// The texts PostgreSQL's code letters stand for in the using and used-by statements and for the
// dependency type; a code not listed comes back as it is.
QString ParsePGUsingType(const QString &code);
QString ParsePGUsedByType(const QString &code);
QString ParsePGDepType(const QString &code);
// SQL Server's two-character object type code ("U " a table); "<null>" for a missing value, the
// empty text for an unknown code.
QString ParseMSSQLType(const QVariant &code);

// The statements by server type and version, filled in.
QString OracleDependencyStatement(bool usedBy, bool dbaView, const QString &ownerLiteral,
                                  const QString &nameLiteral, const QString &typeLiteral);
QString PostgreSQLDependencyStatement(bool usedBy, int version, qint64 oid);
QString SQLServerDependencyStatement(bool usedBy, int version, const QString &ownerLiteral, qint64 oid);
