#pragma once

// What a schema answers per kind of database. These are the generic answers; the Oracle schema
// class (TAdmSchema_oracle) implements the readers of its lists and its extra kinds.
// GetTableFields:showError: and GetTableConstraints:showError: are the object space's.

#include "model/DefinitionRead.h"
#include "model/NeutralInterface.h"
#include "model/TAdmObject.h"

#include <QVariantMap>

class TAdmTable;

// The readers replace the schema's full lists and copy them into the shown ones; each answers
// whether it read its list.
class TAdmSchemaAbstractInterface
{
public:
    virtual ~TAdmSchemaAbstractInterface() = default;

    virtual void extraOpenSchema(bool) {}
    virtual bool extraGetSelectedTypeOfObjects(bool, int, bool) { return false; }
    virtual bool IsObjectGottenForExtraSelectedType(int) const { return true; }
    // details, show errors
    virtual bool RealGetTables(bool, bool) { return true; }
    virtual bool RealGetViews(bool, bool) { return true; }
    virtual bool RealGetStoredProcs(bool) { return true; }
};

class TAdmSchemaAbstractInterfaceMySQL
{
public:
    virtual ~TAdmSchemaAbstractInterfaceMySQL() = default;

    virtual void resetMySQLCharacterSet() {}
    virtual void setMySQLCharset(const QString &) {}
    virtual void setMySQLCollation(const QString &) {}
    virtual QString getMySQLCharset() const { return QString(); }
    virtual QString getMySQLCollation() const { return QString(); }
};

// The table and view readers take the object (null: all of them) and the show-errors flag.
class TAdmSchemaAbstractInterfacePgSQL
{
public:
    virtual ~TAdmSchemaAbstractInterfacePgSQL() = default;

    // owner and comment are the SQL Server set's too.
    KORVANE_NEUTRAL_PROPERTY(QString, owner, Owner, QStringLiteral(""))
    KORVANE_NEUTRAL_PROPERTY(QString, comment, Comment, QStringLiteral(""))
    KORVANE_NEUTRAL_PROPERTY(QVariantMap, acl, Acl, QVariantMap())
    virtual DefinitionRead GetTableIndexes(TAdmTable *, bool) { return DefinitionRead::whole(); }
    virtual void GetTableInfo(TAdmTable *, bool) {}
    virtual void GetTableRules(TAdmTable *, bool) {}
    // Also the SQL Server set's.
    virtual void GetTableTriggers(TAdmTable *, bool) {}
    // table, show errors, leave out the system triggers
    virtual void GetTableTriggers(TAdmTable *, bool, bool) {}
    virtual void GetViewInfo(TAdmNamedObject *, bool) {}
    virtual void setOperatorObtained(bool) {}
    virtual void GetTypeInfo(TAdmNamedObject *, bool) {}
};

class TAdmSchemaAbstractInterfaceOracle
{
public:
    virtual ~TAdmSchemaAbstractInterfaceOracle() = default;

    // name, kind
    virtual bool DropEntity(const QString &, const QString &) { return false; }
};

class TAdmSchemaAbstractInterfaceSQLite
{
public:
    virtual ~TAdmSchemaAbstractInterfaceSQLite() = default;

    KORVANE_NEUTRAL_PROPERTY(QString, databaseFilePath, DatabaseFilePath, QStringLiteral(""))
    virtual void setPassword(const QString &) {}
};

// owner, comment and GetTableTriggers:showError: are the PostgreSQL set's.
class TAdmSchemaAbstractInterfaceMSSQL
{
public:
    virtual ~TAdmSchemaAbstractInterfaceMSSQL() = default;

    virtual void GetTableForeignKeys(TAdmTable *, bool) {}
    virtual void GetTableChecks(TAdmTable *, bool) {}
    virtual void GetSynonymInfo(TAdmNamedObject *, bool) {}
};
