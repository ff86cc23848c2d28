/*
 * Writes an HTML report of table structures to a file, a byte buffer or both, reading the
 * definitions over a connection of its own. The constructor writes the page head; database,
 * schema, table and field output then nest inside each other, and closeChannel ends the page. The
 * markup comes from one shared dictionary of templates, which are filled with escaped text and
 * sent through outputLines. Templates open and close each other's tags, so the order of the calls
 * decides whether the page is well formed.
 */
#include "model/SchemaOutputChannel.h"

#include "Common/ServerType.h"
#include "access/CopyConnectionConfig.h"
#include "access/SQLConnection.h"
#include "access/SQLEncoding.h"
#include "app/ApplicationFolders.h"
#include "model/EntityKinds.h"
#include "model/ModelConnection.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "model/format/FormatIdent.h"
#include "model/format/NonFlattenPath.h"
#include "platform/SystemLog.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

namespace {

// The report's own connection: same server type and settings (tunnels, SSL and the case rule
// included), never the caller's session.
std::shared_ptr<SQLConnectionBase> reportConnectionLike(const std::shared_ptr<SQLConnectionBase> &source)
{
    // Without a source the connection is made for server type 0 and returned with no further
    // settings.
    auto copy = NewConnectionForServerType(source ? source->serverType() : 0);
    if (!source)
        return copy;
    auto target = std::dynamic_pointer_cast<SQLConnection>(copy);
    auto from = std::dynamic_pointer_cast<SQLConnection>(source);
    if (target && from) {
        CopyConnectionConfig(target.get(), from.get());
    } else {
        // The address is copied first, so the report's connection does not share the caller's
        // address object.
        if (source->address())
            copy->setAddressNoCopy(source->address()->copyAsSocketAddress());
        copy->setEncoding(source->encoding());
        copy->version = source->version;
    }
    // Set for both branches, so the report starts in the same schema as the caller's connection.
    copy->setDefaultSchema(source->getDefaultSchema());
    return copy;
}

// Fills a template in one pass: "width=%@%%>%@" with "35" and "Field" gives "width=35%>Field".
// Inserted text is not scanned again, so a table name containing "%@" comes out unchanged. Missing
// arguments become empty, surplus ones are ignored, and a percent sign before any other character,
// or at the end, is copied as it is.
QString filled(QString format, const QStringList &arguments)
{
    // "%@" takes the arguments in order; "%%" is a percent sign.
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == QLatin1Char('%') && i + 1 < format.size()) {
            if (format[i + 1] == QLatin1Char('@')) {
                out += next < arguments.size() ? arguments[next] : QString();
                ++next;
                ++i;
                continue;
            }
            if (format[i + 1] == QLatin1Char('%')) {
                out += QLatin1Char('%');
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

// Apply this once to text from the server and not to markup: a second pass would turn "&lt;" into
// "&amp;lt;".
QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

// Builds the templates on the first call and returns a pointer into the static table. The pointer
// stays valid because "html" is the only entry ever inserted. Any other format name gives null,
// which format() turns into empty text.
const QVariantMap *SchemaOutputChannel::GetFormatDictionaryForFormat(const QString &formatName)
{
    static QHash<QString, QVariantMap> templates;
    if (formatName != QLatin1String("html"))
        return nullptr;
    auto it = templates.find(formatName);
    if (it == templates.end()) {
        const QString pad42(42, QLatin1Char(' ')), pad10(10, QLatin1Char(' '));
        QVariantMap html;
        html["headerOfFormat"] = "<html>\n<head><style>" + pad10 + "body {font-family:Helvetica}" + pad10 +
                                 "</style></head>\n<body>\n";
        // The div opened here stays open around all tables and is closed by footerOfFormat.
        html["timestampTitle"] = "<h5 align=\"right\" style=\"color: gray; \">Snapshot on %@</h5>\n<div "
                                 "style=\"width:80%%;margin: auto;\">\n";
        html["titleOfDatabase"] = "<h3>Database: %@</h3>\n";
        html["titleOfSchema"] = "<h3>Schema: %@</h3>\n";
        // Opens a div that closeTable ends, so each title needs its closeTable.
        html["titleOfTable"] = "<br>\n<div style=\"page-break-inside: avoid;\"><h4 style=\"" + pad42 +
                               "background-color:#d2d2d2;" + pad42 + "border-color:#787878;" + pad42 +
                               "border-style:solid;" + pad42 + "padding: 8px;" + pad42 + "\">%@</h4>\n";
        html["openTable"] = "<table border=0 cellspacing=0 cellpadding=8px width=100%%>\n";
        html["fmtEncloseHeaderField"] = "<tr>\n%@</tr>\n";
        // Two digits of width in percent, then a letter for the heading: "35n" is a 35% wide
        // "Field" column. The widths add up to 100, and the order must match the texts that
        // writeFieldSpec passes.
        html["columnsFormatArray"] = QStringList{"35n", "30T", "15N", "20D"};
        html["fmtEncloseColumnHeader"] =
            "\t<th style=\"border-bottom:2pt solid #000000;text-align:left\" width=%@%%>%@</th>\n";
        html["fmtEncloseField"] = "<tr>\n%@</tr>\n";
        html["fmtEncloseColumn"] = "\t<td width=%@%%>%@</td>\n";
        html["closeTable"] = "</table></div>\n";
        html["footerOfFormat"] = "</div>\n</body>\n</html>\n";
        it = templates.insert(formatName, html);
    }
    return &it.value();
}

// Reads the third character, where case matters: 'n' is "Field" but 'N' is "Allow Null". A format
// shorter than three characters gets an empty heading.
QString SchemaOutputChannel::GetNameOfColumn(const QString &columnFormat)
{
    switch (columnFormat.size() > 2 ? columnFormat[2].unicode() : 0) {
    case 'D':
        return QStringLiteral("Default Value");
    case 'N':
        return QStringLiteral("Allow Null");
    case 'T':
    case 't':
        return QStringLiteral("Type");
    case 'n':
        return QStringLiteral("Field");
    default:
        return QStringLiteral("");
    }
}

SchemaOutputChannel::SchemaOutputChannel(const QString &path, QByteArray *dataToAppendTo,
                                         const std::shared_ptr<SQLConnectionBase> &connectionToQuery)
    : m_connToGetInfo(reportConnectionLike(connectionToQuery)), m_dataToWrite(dataToAppendTo),
      m_pDictForFormating(GetFormatDictionaryForFormat(QStringLiteral("html")))
{
    // An existing file at the path is removed first. If the new one cannot be opened, the failure
    // is logged and output goes on to the buffer alone, if there is one.
    if (!path.isEmpty()) {
        CreateDirectories(QFileInfo(path).absolutePath());
        QFile::remove(path);
        m_fileToWrite = std::make_unique<QFile>(path);
        if (!m_fileToWrite->open(QIODevice::WriteOnly)) {
            SystemLog(QStringLiteral("file open failed!"));
            m_fileToWrite.reset();
        }
    }
    // Needs the connection already made, because outputLines asks it for the encoding.
    outputLines(format("headerOfFormat"));
    outputLines(filled(format("timestampTitle"),
                       {QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}));
}

// Writes no footer, so without a call to closeChannel the page lacks its closing tags.
SchemaOutputChannel::~SchemaOutputChannel() = default;

// An unknown key or a missing dictionary gives empty text, for which outputLines writes nothing.
QString SchemaOutputChannel::format(const char *key) const
{
    return m_pDictForFormating ? m_pDictForFormating->value(QLatin1String(key)).toString() : QString();
}

void SchemaOutputChannel::outputLines(const QString &text)
{
    if (text.isEmpty())
        return;
    // The text is encoded as the report's connection is set, and cut to the reported length. File
    // and buffer receive the same bytes.
    uint64_t length = 0;
    const QByteArray bytes =
        cStringFromString(text, m_connToGetInfo->encoding(), &length).left(qsizetype(length));
    if (m_fileToWrite)
        m_fileToWrite->write(bytes);
    if (m_dataToWrite)
        m_dataToWrite->append(bytes);
}

// Takes a schema, which is reported alone with plain table names, or a server, whose schemas are
// gone through in turn with qualified names. An object without a name writes nothing and opens no
// connection.
void SchemaOutputChannel::writeDatabaseSpec(TAdmObject *objectSpace,
                                            const QList<std::shared_ptr<TAdmTable>> &tables)
{
    auto named = dynamic_cast<TAdmNamedObject *>(objectSpace);
    if (!named)
        return;
    QList<TAdmSchema *> schemas;
    if (auto schema = dynamic_cast<TAdmSchema *>(FilterSchemaOnly(objectSpace))) {
        schemas << schema;
        fOutputTableNameWithSchemaName = false;
        // Set before connect, so that the session opens with this schema as its default.
        m_connToGetInfo->setDefaultSchema(schema->name());
    } else {
        fOutputTableNameWithSchemaName = true;
        if (auto server = dynamic_cast<TAdmServer *>(objectSpace)) {
            for (const auto &space : server->schemas()) {
                if (auto schema = dynamic_cast<TAdmSchema *>(space.get()))
                    schemas << schema;
            }
        }
    }
    m_connToGetInfo->connect();
    outputLines(filled(format("titleOfDatabase"), {escaped(named->name())}));
    for (TAdmSchema *schema : schemas)
        writeSchemaSpec(schema, tables);
    m_connToGetInfo->disconnect();
}

void SchemaOutputChannel::writeSchemaSpec(TAdmSchema *schema, const QList<std::shared_ptr<TAdmTable>> &given)
{
    // An empty list means no selection was made, not that there is nothing to write.
    const QList<std::shared_ptr<TAdmTable>> tables = given.isEmpty() ? schema->tables() : given;
    // Under writeDatabaseSpec the connection is normally open, so only the database is switched
    // and the naming rule chosen there stays. Otherwise this method connects by itself, writes the
    // schema's title and uses plain table names.
    if (m_connToGetInfo->isConnected()) {
        ConnectionSelectDB(m_connToGetInfo.get(), schema->name());
    } else {
        m_connToGetInfo->setDefaultSchema(schema->name());
        m_connToGetInfo->connect();
        outputLines(filled(format("titleOfSchema"), {escaped(schema->name())}));
        fOutputTableNameWithSchemaName = false;
    }
    for (qsizetype i = 0; i < tables.size(); ++i) {
        writeTableSpec(tables[i].get());
        // The gap goes between tables only: three tables get two gaps.
        if (i + 1 < tables.size())
            outputLines(QStringLiteral("<br><br><br><br><br>\n"));
    }
}

void SchemaOutputChannel::writeTableSpec(TAdmTable *table)
{
    if (!table)
        return;
    const QString title = fOutputTableNameWithSchemaName
                              ? FormatIdent2(NonFlattenPath(QStringList{table->holderName(), table->name()}),
                                             m_connToGetInfo.get())
                              : table->name();
    // The definition is read into a clone tied to the report's connection, so the caller's table
    // and session are not used for loading.
    std::shared_ptr<TAdmTable> copy = table->cloneTableWithConnection(m_connToGetInfo);
    DefinitionRead read = copy->GetFieldsInfo();
    if (m_connToGetInfo->serverType() == kServerTypeOracle)
        read &= copy->GetForeignKeysInfo();
    // Only the first failure is kept, and the report goes on with whatever fields were read.
    // Callers need readFailure() to learn that a table may be incomplete.
    if (!read.isWhole() && m_readFailure.isEmpty())
        m_readFailure = read.error();
    const QList<TAdmFieldDefPtr> fields = copy->GetFieldDefs();
    // The list holds shared pointers, so the field definitions outlive the clone.
    copy.reset();
    outputLines(filled(format("titleOfTable"), {escaped(title)}));
    outputLines(format("openTable"));
    outputColumnHeader();
    for (const TAdmFieldDefPtr &field : fields)
        writeFieldSpec(field.get());
    outputLines(format("closeTable"));
}

// Starts with a cell for the key mark, so the heading row has five cells, as many as each field
// row.
void SchemaOutputChannel::outputColumnHeader()
{
    // The marker cell has no width of its own: an empty width attribute.
    QString cells = filled(format("fmtEncloseColumn"), {QString(), QStringLiteral(" ")});
    const QStringList columnFormats =
        m_pDictForFormating ? m_pDictForFormating->value("columnsFormatArray").toStringList() : QStringList();
    for (const QString &columnFormat : columnFormats)
        cells += filled(format("fmtEncloseColumnHeader"),
                        {GetWidthOfColumn(columnFormat), GetNameOfColumn(columnFormat)});
    outputLines(filled(format("fmtEncloseHeaderField"), {cells}));
}

void SchemaOutputChannel::writeFieldSpec(TAdmFieldDef *field)
{
    field->tidyUpEnumValueList();
    // A null default is written as an empty cell, so it looks the same as an empty default.
    const QString defaultValue = field->getDefaultValue();
    outputColumns({field->name(), field->typeWithLengthAndModifiers(), YesNoFromBool(field->isAllowNull()),
                   defaultValue.isNull() ? QStringLiteral("") : defaultValue},
                  field->primaryKeyOrder() > 0);
}

// Escapes the texts itself, so callers pass them raw. Each text takes its width from the column
// format at the same position, and texts beyond the last format get an empty width. A key field
// shows "P" in the first cell, other fields a space.
void SchemaOutputChannel::outputColumns(const QStringList &texts, bool keyField)
{
    QString cells =
        filled(format("fmtEncloseColumn"), {QString(), keyField ? QStringLiteral("P") : QStringLiteral(" ")});
    const QStringList columnFormats =
        m_pDictForFormating ? m_pDictForFormating->value("columnsFormatArray").toStringList() : QStringList();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString width = i < columnFormats.size() ? GetWidthOfColumn(columnFormats[i]) : QString();
        cells += filled(format("fmtEncloseColumn"), {width, escaped(texts[i])});
    }
    outputLines(filled(format("fmtEncloseField"), {cells}));
}

void SchemaOutputChannel::closeChannel()
{
    // Must come before the file is closed, since the footer goes through the same output path.
    outputLines(format("footerOfFormat"));
    m_connToGetInfo->disconnect();
    if (m_fileToWrite)
        m_fileToWrite->close();
}
