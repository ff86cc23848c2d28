#include "designers/objects/JavaDesignRules.h"

#include "Common/JavaClassFile.h"
#include "model/format/FormatIdent.h"

namespace {

QString javaQualified(const QString &schema, const QString &name, const FormatContext *connection)
{
    return FormatIdent(schema, connection) + QLatin1Char('.') + FormatIdent(name, connection);
}

QString javaUploadTable(const QString &schema, const FormatContext *connection)
{
    return javaQualified(schema, kJavaUploadTable, connection);
}

const char *authidClause(JavaAuthid authid)
{
    switch (authid) {
    case JavaAuthid::CurrentUser:
        return "AUTHID CURRENT_USER";
    case JavaAuthid::Definer:
        return "AUTHID DEFINER";
    case JavaAuthid::None:
        break;
    }
    return "";
}

} // namespace

int JavaChangeStatus(const JavaDesignState &state)
{
    if (!state.edited)
        return 0;
    if (state.editorText != state.plainSource || state.origin != JavaOrigin::PlainSource)
        return 2;
    if (state.resolverField != state.resolver || state.authid != JavaAuthid::None)
        return 1;
    return state.resolve ? 1 : 0;
}

QString JavaCreateStatement(const JavaDesignState &state, const QString &schema, const QString &name,
                            const FormatContext *connection)
{
    const bool source = state.kind == JavaKind::Source;
    QString sql = QStringLiteral("CREATE OR REPLACE");
    if (state.resolve)
        sql += source ? QStringLiteral(" AND COMPILE ") : QStringLiteral(" AND RESOLVE ");
    if (state.noForce)
        sql += QStringLiteral(" NOFORCE ");
    static const char *const kinds[] = {" JAVA SOURCE ", " JAVA CLASS ", " JAVA RESOURCE "};
    sql += QLatin1String(kinds[static_cast<int>(state.kind)]);
    if (state.kind == JavaKind::Class)
        sql += QStringLiteral(" SCHEMA %1 ").arg(FormatIdent(schema, connection));
    else
        sql += QStringLiteral(" NAMED %1 ").arg(javaQualified(schema, name, connection));
    if (state.authid != JavaAuthid::None)
        sql += QStringLiteral(" %1 ").arg(QLatin1String(authidClause(state.authid)));
    if (!state.resolverField.isEmpty())
        sql += QStringLiteral(" RESOLVER %1 ").arg(state.resolverField);
    switch (state.origin) {
    case JavaOrigin::BFILE:
        if (!state.directory.isEmpty() && !state.fileName.isEmpty())
            sql +=
                QStringLiteral(" USING BFILE (%1, %2) ")
                    .arg(FormatIdent(state.directory, connection), FormatValue(state.fileName, connection));
        break;
    case JavaOrigin::LoadFromFile:
        if (!state.filePath.isEmpty())
            sql += QStringLiteral(" USING BLOB %1LOB FROM %2 ")
                       .arg(connection && connection->serverVersion() < 90000 ? QString()
                                                                              : QStringLiteral("SELECT "),
                            javaUploadTable(schema, connection));
        break;
    case JavaOrigin::PlainSource:
        if (!state.editorText.isEmpty())
            sql += QStringLiteral(" AS %1 ").arg(state.editorText);
        break;
    }
    return sql;
}

QStringList JavaCreateSQLs(const JavaDesignState &state, const QString &schema, const QString &name,
                           const FormatContext *connection)
{
    const QString java = JavaCreateStatement(state, schema, name, connection);
    if (state.origin != JavaOrigin::LoadFromFile)
        return {java};
    return {JavaUploadTableCreate(schema, connection), JavaUploadTableInsert(schema, connection), java,
            JavaUploadTableDrop(schema, connection)};
}

QStringList JavaAlterSQLs(const JavaDesignState &state, const QString &schema, const QString &name,
                          const FormatContext *connection)
{
    if (state.kind != JavaKind::Source)
        return {};
    const QString qualified = javaQualified(schema, name, connection);
    QString alter = QStringLiteral("ALTER JAVA SOURCE %1").arg(qualified);
    if (state.resolverField != state.resolver)
        alter += QStringLiteral(" RESOLVER %1 ").arg(state.resolverField);
    if (!state.resolve) {
        // The server takes a resolver only with a compile or an AUTHID: a new resolver alone is
        // compiled with it.
        if (state.authid != JavaAuthid::None)
            alter += QStringLiteral(" %1 ").arg(QLatin1String(authidClause(state.authid)));
        else
            alter += QStringLiteral(" COMPILE ");
        return {alter};
    }
    alter += QStringLiteral(" COMPILE ");
    if (state.authid == JavaAuthid::None)
        return {alter};
    return {
        alter,
        QStringLiteral("ALTER JAVA SOURCE %1 %2").arg(qualified, QLatin1String(authidClause(state.authid)))};
}

QString JavaUploadTableCreate(const QString &schema, const FormatContext *connection)
{
    return QStringLiteral("CREATE GLOBAL TEMPORARY TABLE %1 (LOB BLOB) ON COMMIT PRESERVE ROWS")
        .arg(javaUploadTable(schema, connection));
}

QString JavaUploadTableInsert(const QString &schema, const FormatContext *connection)
{
    return QStringLiteral("INSERT INTO %1 VALUES (:1)").arg(javaUploadTable(schema, connection));
}

QString JavaUploadTableDrop(const QString &schema, const FormatContext *connection)
{
    return QStringLiteral("DROP TABLE %1").arg(javaUploadTable(schema, connection));
}

QString JavaUploadTableExistsQuery(const QString &schema, const FormatContext *connection)
{
    return QStringLiteral("SELECT 1 AS FOUND FROM SYS.ALL_TABLES WHERE OWNER = %1 AND TABLE_NAME = %2")
        .arg(FormatValue(schema, connection), FormatValue(kJavaUploadTable, connection));
}

QString JavaShortNameQuery(const QString &name, const FormatContext *connection)
{
    return QStringLiteral("SELECT DBMS_JAVA.SHORTNAME(%1) AS SHORTNAME FROM DUAL")
        .arg(FormatValue(name, connection));
}

QString JavaObjectType(JavaKind kind)
{
    static const char *const types[] = {"JAVA SOURCE", "JAVA CLASS", "JAVA RESOURCE"};
    return QLatin1String(types[static_cast<int>(kind)]);
}

QString JavaClassFileName(const QByteArray &bytes)
{
    return QString::fromStdString(
        javaclassfile::className(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))));
}
