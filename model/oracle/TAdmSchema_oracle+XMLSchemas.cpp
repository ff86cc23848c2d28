// The loader of the XML schemas registered for the schema, from 9.2.

#include "access/SQLConnectionBase.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/OracleLoaderStart.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmXMLSchema.h"

namespace {

// The two optional parts follow the last fixed column directly, so each has to begin with its own
// comma or be empty.
const QString kXMLSchemasQuery = QStringLiteral(
    "SELECT \t\t\tS.SCHEMA_URL, \t\t\tS.LOCAL, \t\t\tS.SCHEMA.GETCLOBVAL() SCHEMA_DOC, \t\t\tS.INT_OBJNAME, "
    "\t\t\tS.QUAL_SCHEMA_URL \t\t\t%1%2 \t\t\tFROM \t\t\tSYS.%3 S WHERE OWNER = %4");

} // namespace

QString TAdmSchema_oracle::xmlSchemasStatement(int32_t version, bool dbaUser, const QString &owner)
{
    // A 10.2 server gets HIER_TYPE alone, an 11.0 server also BINARY, SCHEMA_ID and HIDDEN.
    // GetXMLSchemas tests the same version limits before it reads these columns.
    return kXMLSchemasQuery.arg(
        version >= 102000 ? QStringLiteral(", S.HIER_TYPE") : QStringLiteral(""),
        version >= 110000 ? QStringLiteral(", S.BINARY, S.SCHEMA_ID, S.HIDDEN") : QStringLiteral(""),
        dbaUser ? QStringLiteral("DBA_XML_SCHEMAS") : QStringLiteral("ALL_XML_SCHEMAS"), owner);
}

// Brings both forms of the identifier to one spelling, so that plain string comparison works: the
// bytes 0A FF and the text 0aff both become 0AFF. SQL null gives the empty text, which
// FindXMLSchema takes as no identifier.
QString TAdmSchema_oracle::XMLSchemaIDText(const QVariant &value)
{
    if (OracleDictionary::isSqlNull(value))
        return QStringLiteral("");
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromLatin1(value.toByteArray().toHex().toUpper());
    return value.toString().toUpper();
}

// Returns the first match in the internal list, or null. Without an identifier, or before 11, the
// URL and the local flag are compared together, since one URL can be registered both locally and
// globally.
TAdmNamedObjectPtr TAdmSchema_oracle::FindXMLSchema(const QString &url, bool local,
                                                    const QString &schemaID) const
{
    // From 11 a schema has an identifier of its own, which alone tells it apart when one is given.
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    const bool byIdentifier = connection && connection->version >= 110000 && !schemaID.isEmpty();
    for (const TAdmNamedObjectPtr &object : m_kinds[XMLSchemaKind].internal) {
        auto *schema = dynamic_cast<TAdmXMLSchema *>(object.get());
        if (schema && (byIdentifier ? schema->schemaID() == schemaID
                                    : schema->name() == url && schema->local() == local))
            return object;
    }
    return nullptr;
}

void TAdmSchema_oracle::GetXMLSchemas(bool showError)
{
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    if (!connection)
        return;
    // An older server is sent no statement; the list is emptied, so nothing from an earlier load
    // stays.
    if (connection->version < 92000) {
        setKindList(XMLSchemaKind, {});
        return;
    }
    const bool dba = dbaUser();
    OracleDictionary::LoaderStart start;
    if (!OracleDictionary::startLoader(
            *this,
            [dba](int32_t version, const QString &owner) { return xmlSchemasStatement(version, dba, owner); },
            showError, [this] { setKindList(XMLSchemaKind, {}); }, &start))
        return;
    const auto self = std::static_pointer_cast<TAdmObjectSpace>(shared_from_this());
    QList<TAdmNamedObjectPtr> list;
    for (const QVariant &entry : start.rows) {
        const QVariantMap row = entry.toMap();
        using OracleDictionary::rowFlag;
        using OracleDictionary::rowText;
        const QString url = rowText(row, "SCHEMA_URL");
        const bool local = rowFlag(row, "LOCAL", "YES");
        // The identifier is worked out before the lookup, because from 11 it decides which
        // existing object is reused.
        const QString schemaID = start.version >= 110000
                                     ? XMLSchemaIDText(row.value(QStringLiteral("SCHEMA_ID")))
                                     : QStringLiteral("");
        // The lookup still sees the previous load, as the stored list is replaced after the loop.
        // A schema found there is refilled in place and keeps its identity; one that has no row
        // any more drops out with the old list.
        auto schema = std::dynamic_pointer_cast<TAdmXMLSchema>(FindXMLSchema(url, local, schemaID));
        if (!schema)
            schema = TAdmXMLSchema::GetInstanceByContext(start.connection);
        schema->setName(url);
        schema->setHolder(self);
        schema->setConnection(start.connection);
        schema->setSchemaDoc(rowText(row, "SCHEMA_DOC"));
        schema->setLocal(local);
        schema->setInternalObjectName(rowText(row, "INT_OBJNAME"));
        schema->setQualifiedSchemaURL(rowText(row, "QUAL_SCHEMA_URL"));
        // Below this version the statement does not select the column, so the setter is skipped
        // instead of being given a missing value.
        if (start.version >= 102000)
            schema->setHierarchyType(rowText(row, "HIER_TYPE"));
        if (start.version >= 110000) {
            schema->setBinary(rowFlag(row, "BINARY", "YES"));
            schema->setHidden(rowFlag(row, "HIDDEN", "YES"));
            // Stored in the normalized spelling, which the next load's lookup compares with.
            schema->setSchemaID(schemaID);
        }
        list.append(schema);
    }
    setKindList(XMLSchemaKind, list);
}
