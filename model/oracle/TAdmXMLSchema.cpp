/*
 * Builds and runs the PL/SQL blocks that delete, purge or compile a registered XML schema, and
 * supplies its information rows, DDL and designer. drop and runAlterAction only choose a
 * statement; both hand it to runOnHolder, which opens the connection, selects the holder's schema
 * and executes it. The panes and the literal formatting use m_connection instead, so it must be
 * set even when a holder is present.
 */
#include "model/oracle/TAdmXMLSchema.h"

#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "model/ModelConnection.h"
#include "model/TAdmObjectSpace.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/TAdmOracleObject.h"
#include "platform/Localized.h"

namespace {
// The registry name of the designer Design opens; the kind's row in the main window names the same
// designer, and the program's kind test holds the two together.
constexpr QLatin1String kXMLSchemaDesigner("XMLSchemaDesign");
} // namespace

std::shared_ptr<TAdmXMLSchema> TAdmXMLSchema::GetInstanceByContext(const std::shared_ptr<SQLContext> &context)
{
    return NewModelObject<TAdmXMLSchema>(context);
}

bool TAdmXMLSchema::init()
{
    if (!TAdmNamedObject::init())
        return false;
    setName(QStringLiteral(""));
    // An unconnected placeholder until the loader gives the schema's connection.
    m_connection = NewConnectionForServerType(kServerTypeOracle);
    // From here on m_connection can be asked for its version, which the label and value lists do
    // without a null test.
    return true;
}

std::shared_ptr<SQLContext> TAdmXMLSchema::contextForEntity() const
{
    return m_connection;
}

TAdmObject *TAdmXMLSchema::parentNode() const
{
    // The holder is kept weakly, so this is null once the schema object is gone.
    return holder().get();
}

QString TAdmXMLSchema::dropStatement() const
{
    // The URL is the object's name and goes in through FormatValue as a quoted literal, so quotes
    // within it cannot break the block.
    return QStringLiteral("BEGIN XDB.DBMS_XMLSCHEMA.DELETESCHEMA( \t\tschemaurl=>%1); END;")
        .arg(FormatValue(name(), m_connection.get()));
}

QString TAdmXMLSchema::alterStatement(const QString &action) const
{
    // The id is a literal like the URL: a text that is not hexadecimal digits cannot end it.
    if (action == QLatin1String("PURGE"))
        return QStringLiteral("BEGIN XDB.DBMS_XMLSchema.PURGESCHEMA(%1); END;")
            .arg(FormatValue(m_schemaID, m_connection.get()));
    return QStringLiteral("BEGIN XDB.DBMS_XMLSchema.COMPILESCHEMA(schemaurl => %1); END;")
        .arg(FormatValue(name(), m_connection.get()));
}

bool TAdmXMLSchema::runOnHolder(const QString &statement)
{
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    // The holder's connection is preferred. Without a holder the object's own connection runs the
    // statement, and no schema is selected beforehand.
    SQLConnectionBase *connection = space ? space->sharedConnection().get() : m_connection.get();
    if (!connection->isConnected())
        connection->connect();
    if (space)
        ConnectionSelectDB(connection, space->name());
    return RunOracleAlterStatement(connection, statement);
}

bool TAdmXMLSchema::drop()
{
    return runOnHolder(dropStatement());
}

bool TAdmXMLSchema::runAlterAction(const QString &action)
{
    return runOnHolder(alterStatement(action));
}

bool TAdmXMLSchema::shouldOpenNewDesignView()
{
    // Asks with the same designer name that openDesignView passes on; the two must stay equal for
    // the check to concern the right designer.
    return ShouldCreateNewInstance(kXMLSchemaDesigner, this);
}

bool TAdmXMLSchema::openDesignView(QObject *)
{
    // shared_from_this requires that a shared pointer already owns this object, as one made by
    // GetInstanceByContext is.
    return OpenOracleDesigner({kXMLSchemaDesigner, shared_from_this(), m_connection, {}, {}});
}

QStringList TAdmXMLSchema::getObjectLabels()
{
    // Keys and getObjectValues must keep the same order and release limits, because labels and
    // values are paired by position. Release 102000 gives six rows, 110000 gives nine and anything
    // older five.
    QStringList keys = {"xmlschemaname", "local", "schema", "internalobjectname", "qualifiedschemaurl"};
    if (m_connection->version >= 102000)
        keys << QStringLiteral("hierarchytype");
    if (m_connection->version >= 110000)
        keys << QStringLiteral("binary") << QStringLiteral("schemaid") << QStringLiteral("hidden");
    QStringList labels;
    for (const QString &key : keys)
        labels << Localized(key);
    return labels;
}

QVariantList TAdmXMLSchema::getObjectValues()
{
    using OracleDictionary::yesNoText;
    // The flags are turned into text by yesNoText; the other values are shown as stored.
    QVariantList values = {name(), yesNoText(m_local), m_schemaDoc, m_internalObjectName,
                           m_qualifiedSchemaURL};
    if (m_connection->version >= 102000)
        values << m_hierarchyType;
    if (m_connection->version >= 110000)
        values << yesNoText(m_binary) << m_schemaID << yesNoText(m_hidden);
    return values;
}

QString TAdmXMLSchema::getObjectDDL()
{
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    // The schema name is empty when the holder is gone.
    return OracleObjectDDL(m_connection.get(), QStringLiteral("XMLSCHEMA"), name(),
                           space ? space->name() : QString());
}
