#pragma once

// The GRANT and REVOKE statements that bring a grantee's privileges on an Oracle server from the
// privilege editor's lists as loaded to its lists as edited. A pure function of the lists: the
// editor's preview and its save ask for them any number of times.
//
// Order: the system privileges (list order), then per table its REVOKE, GRANTs and column GRANTs,
// then the other objects in list order. Inside one statement the privilege names come in ascending
// name order. Dropping an admin or grant option revokes the privilege and grants it again without
// the option (a plain GRANT would leave the option in place); such a REVOKE comes before its GRANT.

#include "designers/privileges/PrivilegeMapping.h"
#include "designers/privileges/PrivilegeState.h"
#include "designers/privileges/TAdmObjectPrivilege.h"

#include <QList>
#include <QStringList>

class FormatContext;

struct OraclePrivilegeLists
{
    bool gotSystemPrivilegeList = false;
    QList<PrivilegeMapping> originalSystemPrivilegeList; // entry i pairs with the edited entry i
    QList<PrivilegeMapping> modifiedSystemPrivilegeList;
    bool gotObjectPrivilegeList = false;
    QList<TAdmObjectPrivilegePtr> modifiedObjectPrivilegeList;
    QList<TAdmObjectPrivilegePtr> originalObjectPrivilegeList;
    QStringList columnPrivilegeNameList;
};

// The grantee as written: quoted, except a name whose lower-case form is "public".
QString OracleGranteeText(const QString &grantee, const FormatContext *connection);
// Statements without terminators; empty when nothing changed or neither page loaded.
QStringList OracleGrantRevokeStatements(const OraclePrivilegeLists &lists, const QString &grantee,
                                        const FormatContext *connection);
// "" for none; otherwise joined by ";\n" with a final ";".
QString JoinGrantRevokeStatements(const QStringList &statements);
