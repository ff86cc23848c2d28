// The loader of the schema's Java objects, with the source text and resolver of each Java source.

#include "access/SQLConnectionBase.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/OracleLoaderStart.h"
#include "model/oracle/TAdmJava.h"
#include "model/oracle/TAdmSchema_oracle.h"

namespace {

// Oracle stores a long Java name in shortened form; DBMS_JAVA.LONGNAME gives back the full one,
// while OBJECT_NAME remains the key for the other queries.
const QString kJavaQuery = QStringLiteral(
    "SELECT OBJECT_NAME, OBJECT_TYPE, STATUS, CREATED, LAST_DDL_TIME, TIMESTAMP, DBMS_JAVA.LONGNAME(OBJECT_NAME) "
    "LONGNAME FROM SYS.%1 WHERE OBJECT_TYPE IN ('JAVA SOURCE', 'JAVA CLASS', 'JAVA RESOURCE') AND OWNER = %2 "
    "ORDER BY OBJECT_NAME");
// The lines in their order: the dictionary does not promise one without it.
const QString kJavaSourceQuery = QStringLiteral(
    "SELECT TEXT FROM SYS.ALL_SOURCE WHERE TYPE = 'JAVA SOURCE' AND OWNER = %1 AND NAME = %2 ORDER BY LINE");
const QString kJavaResolverQuery =
    QStringLiteral("SELECT DBMS_JAVA.RESOLVER(%1, %2, 'JAVA SOURCE') AS RESOLVER FROM DUAL");

} // namespace

// The DBA view lists the objects of every owner, the ALL view only those the user may access. The
// owner must already be a formatted literal.
QString TAdmSchema_oracle::javaStatement(bool dbaUser, const QString &owner)
{
    return kJavaQuery.arg(dbaUser ? QStringLiteral("DBA_OBJECTS") : QStringLiteral("ALL_OBJECTS"), owner);
}

QString TAdmSchema_oracle::javaSourceStatement(const QString &owner, const QString &name)
{
    return kJavaSourceQuery.arg(owner, name);
}

QString TAdmSchema_oracle::javaResolverStatement(const QString &owner, const QString &name)
{
    // The order turns round here: the resolver function takes the name first, then the owner.
    return kJavaResolverQuery.arg(name, owner);
}

// Joins source rows into one text, adding a line break only where the text so far does not end in
// one. "a", NULL, "b" becomes "a", a line break, another for the NULL row, then "b", so the blank
// line survives; rows that bring their own line breaks are not doubled.
QString TAdmSchema_oracle::JoinJavaSourceLines(const QVariantList &rows)
{
    QString text;
    for (const QVariant &row : rows) {
        if (!text.isEmpty() && !text.endsWith(u'\n'))
            text += u'\n';
        const QVariant line = row.toMap().value(QStringLiteral("TEXT"));
        text += OracleDictionary::isSqlNull(line) ? QStringLiteral("\n") : line.toString();
    }
    return text;
}

// The name alone is not enough, as a Java source and a Java class may share it.
TAdmNamedObjectPtr TAdmSchema_oracle::FindJava(const QString &name, const QString &type) const
{
    for (const TAdmNamedObjectPtr &object : m_kinds[JavaKind].internal) {
        auto *java = dynamic_cast<TAdmJava *>(object.get());
        if (java && java->name() == name && java->javaType() == type)
            return object;
    }
    return nullptr;
}

// Works in two passes: the first makes or updates an object for each row, the second queries
// source text and resolver for the Java sources. The schema's list is replaced only at the end, so
// FindJava searches the previous list throughout and known objects are reused.
void TAdmSchema_oracle::GetJava(bool showError)
{
    const bool dba = dbaUser();
    OracleDictionary::LoaderStart start;
    if (!OracleDictionary::startLoader(
            *this, [dba](int32_t, const QString &owner) { return javaStatement(dba, owner); }, showError,
            [this] { setKindList(JavaKind, {}); }, &start, OracleDictionary::kLargeListBatchRows))
        return;
    SQLConnectionBase *connection = start.connection.get();
    const auto self = std::static_pointer_cast<TAdmSchema>(shared_from_this());
    QList<TAdmNamedObjectPtr> list;
    for (const QVariant &entry : start.rows) {
        const QVariantMap row = entry.toMap();
        using OracleDictionary::rowText;
        const QString name = rowText(row, "OBJECT_NAME");
        const QString type = rowText(row, "OBJECT_TYPE");
        auto java = std::dynamic_pointer_cast<TAdmJava>(FindJava(name, type));
        if (!java)
            java = TAdmJava::GetInstanceByContext(start.connection);
        java->setName(name);
        java->setHolder(self);
        java->setConnection(start.connection);
        java->setType(type);
        java->setValid(OracleDictionary::rowFlag(row, "STATUS", "VALID"));
        java->setCreated(rowText(row, "CREATED"));
        java->setLastDDLTime(rowText(row, "LAST_DDL_TIME"));
        java->setTimestamp(rowText(row, "TIMESTAMP"));
        java->setLongName(rowText(row, "LONGNAME"));
        list.append(java);
    }
    for (const TAdmNamedObjectPtr &object : list) {
        // The first pass put only TAdmJava objects into the list, so the static cast holds.
        auto *java = static_cast<TAdmJava *>(object.get());
        if (java->javaType() != QLatin1String("JAVA SOURCE"))
            continue;
        const QString owner = FormatValue(name(), connection);
        const QString javaName = FormatValue(java->name(), connection);
        QVariantList lines;
        // With showError a failed read ends the load and the schema keeps its previous list,
        // though reused objects already carry their new properties. Without it the load goes on
        // with whatever rows there are.
        if (!OracleDictionary::fetchRows(connection, javaSourceStatement(owner, javaName), showError,
                                         &lines) &&
            showError)
            return;
        java->setPlainSource(JoinJavaSourceLines(lines));
        QVariantList resolver;
        if (!OracleDictionary::fetchRows(connection, javaResolverStatement(owner, javaName), showError,
                                         &resolver) &&
            showError)
            return;
        // With no row, value(0) gives an invalid variant and the lookup in its empty map another,
        // so this needs no test for an empty result. Anything but a string, such as NULL, is
        // stored as empty text.
        const QVariant value = resolver.value(0).toMap().value(QStringLiteral("RESOLVER"));
        java->setResolver(value.typeId() == QMetaType::QString ? value.toString() : QStringLiteral(""));
    }
    setKindList(JavaKind, list);
}
