/*
 * Turns the form's four texts into the CREATE statement and the dictionary queries, and decides
 * which lists an edit makes stale. The functions keep no state and run nothing: each returns text
 * or a value for the designer to use. Names that form part of the SQL go through FormatIdent,
 * while names compared with dictionary columns go through FormatValue.
 */
#include "designers/objects/SynonymForm.h"

#include "model/format/FormatContext.h"
#include "model/format/FormatIdent.h"

// The same ten types stand in the IN list of SynonymObjectTypeQuery; a type added to one belongs
// in the other, or the type read for a target and the types offered no longer agree.
QStringList SynonymObjectTypes()
{
    return {QStringLiteral("TABLE"),
            QStringLiteral("VIEW"),
            QStringLiteral("SEQUENCE"),
            QStringLiteral("PROCEDURE"),
            QStringLiteral("FUNCTION"),
            QStringLiteral("PACKAGE"),
            QStringLiteral("MATERIALIZED VIEW"),
            QStringLiteral("JAVA CLASS"),
            QStringLiteral("TYPE"),
            QStringLiteral("SYNONYM")};
}

namespace {

// "@" and the quoted link, or nothing without one.
QString overLink(const QString &link, const FormatContext *connection)
{
    return link.isEmpty() ? QStringLiteral("") : QStringLiteral("@%1").arg(FormatIdent(link, connection));
}

} // namespace

QString SynonymCreateStatement(const SynonymForm &form, const SynonymPlace &place, const QString &name,
                               const FormatContext *connection)
{
    // Without a connection the version is unknown and the plain CREATE is used.
    const bool orReplace = connection && connection->serverVersion() >= 90000;
    // All seven texts go into one arg call, which replaces the markers in a single pass, so a name
    // holding "%1" is not taken for a marker. Formatting of names aside, a public EMP for
    // HR.EMPLOYEES gives CREATE OR REPLACE PUBLIC SYNONYM EMP FOR HR.EMPLOYEES; a private one in
    // SCOTT has SYNONYM SCOTT.EMP instead.
    return QStringLiteral("CREATE%1 %2SYNONYM %3%4 FOR %5%6%7")
        .arg(orReplace ? QStringLiteral(" OR REPLACE") : QStringLiteral(""),
             place.isPublic ? QStringLiteral("PUBLIC ") : QStringLiteral(""),
             place.isPublic ? QStringLiteral("")
                            : QStringLiteral("%1.").arg(FormatIdent(place.schemaName, connection)),
             FormatIdent(name, connection),
             form.objSchema.isEmpty() ? QStringLiteral("")
                                      : QStringLiteral("%1.").arg(FormatIdent(form.objSchema, connection)),
             FormatIdent(form.objName, connection), overLink(form.dbLink, connection));
}

QString SynonymTargetQuery(const SynonymPlace &place, const QString &name, bool dbaUser,
                           const FormatContext *connection)
{
    // Oracle's dictionary lists public synonyms under the owner PUBLIC, so one condition serves
    // both kinds.
    return QStringLiteral("SELECT TABLE_OWNER, TABLE_NAME, DB_LINK FROM SYS.%1 WHERE OWNER = %2 AND "
                          "SYNONYM_NAME = %3")
        .arg(dbaUser ? QStringLiteral("DBA_SYNONYMS") : QStringLiteral("ALL_SYNONYMS"),
             FormatValue(place.isPublic ? QStringLiteral("PUBLIC") : place.schemaName, connection),
             FormatValue(name, connection));
}

QString SynonymObjectTypeQuery(const QString &link, const QString &owner, const QString &object,
                               const FormatContext *connection)
{
    // A package and its body share owner and name in ALL_OBJECTS; the IN list leaves the PACKAGE
    // BODY row out.
    return QStringLiteral(
               "SELECT OBJECT_TYPE FROM SYS.ALL_OBJECTS%1 WHERE OWNER = %2 AND OBJECT_NAME = %3 AND "
               "OBJECT_TYPE IN ('TABLE', 'VIEW', 'SEQUENCE', 'PROCEDURE', 'FUNCTION', 'PACKAGE', "
               "'MATERIALIZED VIEW', 'JAVA CLASS', 'TYPE', 'SYNONYM')")
        .arg(overLink(link, connection), FormatValue(owner, connection), FormatValue(object, connection));
}

QString SynonymLinkListQuery(const FormatContext *connection)
{
    return QStringLiteral("SELECT DB_LINK FROM SYS.ALL_DB_LINKS WHERE OWNER = %1 ORDER BY DB_LINK")
        .arg(FormatValue(QStringLiteral("PUBLIC"), connection));
}

QString SynonymSchemaListQuery(const QString &link, const FormatContext *connection)
{
    return QStringLiteral("SELECT USERNAME FROM SYS.ALL_USERS%1 ORDER BY USERNAME")
        .arg(overLink(link, connection));
}

QString SynonymObjectNameListQuery(const QString &link, const QString &owner, const QString &holderName,
                                   const QString &type, const FormatContext *connection)
{
    // The empty text is the sign that there is nothing to list, not a query to run.
    if (type.isEmpty())
        return QStringLiteral("");
    // With owner empty and holder SCOTT the names of SCOTT are listed; with owner HR those of HR.
    return QStringLiteral("SELECT OBJECT_NAME FROM SYS.ALL_OBJECTS%1 WHERE OWNER = %2 AND OBJECT_TYPE = %3 "
                          "ORDER BY OBJECT_NAME")
        .arg(overLink(link, connection), FormatValue(owner.isEmpty() ? holderName : owner, connection),
             FormatValue(type, connection));
}

SynonymListsRefresh SynonymRefreshAfterEdit(SynonymField field, SynonymListsRefresh pending)
{
    switch (field) {
    // Schemas and object names are both read over the link, so a new link makes both lists stale.
    case SynonymField::DBLink:
        return SynonymListsRefresh::SchemasThenObjectNames;
    case SynonymField::ObjSchema:
    case SynonymField::ObjType:
        return SynonymListsRefresh::ObjectNames;
    // The name feeds no other list, so a request already waiting is kept: a link edit followed by
    // a name edit still reloads both lists.
    case SynonymField::ObjName:
        break;
    }
    return pending;
}
