// The export profile file: the settings as attributes of "General", one "STable" per object with its
// chosen columns as "SField" children, written through libxml2's tree and read back in every version.

#include "transfer/TAdmExportProfile.h"

#include "Common/ServerType.h"
#include "access/ConnectionWorker.h"
#include "access/CopyConnectionConfig.h"
#include "access/SQLConnection.h"
#include "grid/view/GridExportFormatting.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"
#include "platform/AtomicFile.h"
#include "transfer/export/ExportRules.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <cstdio>
#include <libxml/parser.h>
#include <libxml/tree.h>

namespace {

const char *const kExportBoolean[2] = {"False", "True"};
const char *const kExportTypeNames[9] = {"CSV", "Text", "XML",    "JSON", "DBase",
                                         "XLS", "XLSX", "Access", "ODBC"};
const char *const kExportRoot = "ExportProfile";
const char *const kExportVersion = "2.2";

// The "General" attributes of version 2.2, in the order they are written.
const char *const kGeneral22[23] = {"ConnectionProjectName",
                                    "ConnectionProjectOwnerKorvaneID",
                                    "ConnectionName",
                                    "DatabaseName",
                                    "SchemaName",
                                    "ExportType",
                                    "ExportDirectoryBookmark",
                                    "ExportDirectoryPath",
                                    "TargetCodepage",
                                    "TimeStampFormat",
                                    "IncludeTitle",
                                    "BlankIfZero",
                                    "AppendRecord",
                                    "ContinueOnError",
                                    "FieldDelimiter",
                                    "DateFormat",
                                    "DateSeparator",
                                    "TimeSeparator",
                                    "DecimalSeparator",
                                    "TextQualifier",
                                    "RowDelimiter",
                                    "QueryString",
                                    "GeneratedSQL"};
const char *const kGeneral10[] = {"ConnectionName",   "DatabaseName",     "SchemaName",   "ExportType",
                                  "SelectedRowsOnly", "IncludeTitle",     "QuotedFields", "BlankIfZero",
                                  "FieldDelimiter",   "DecimalSeparator", "QueryString",  "GeneratedSQL"};
const char *const kGeneral11[] = {"ConnectionName", "DatabaseName",    "SchemaName",       "ExportType",
                                  "TargetCodepage", "TimeStampFormat", "IncludeTitle",     "BlankIfZero",
                                  "AppendRecord",   "ContinueOnError", "FieldDelimiter",   "DateFormat",
                                  "DateSeparator",  "TimeSeparator",   "DecimalSeparator", "TextQualifier",
                                  "RowDelimiter",   "QueryString",     "GeneratedSQL"};
const char *const kGeneral20[] = {
    "ConnectionName",   "DatabaseName",    "SchemaName",   "ExportType",    "ExportDirectoryBookmark",
    "TargetCodepage",   "TimeStampFormat", "IncludeTitle", "BlankIfZero",   "AppendRecord",
    "ContinueOnError",  "FieldDelimiter",  "DateFormat",   "DateSeparator", "TimeSeparator",
    "DecimalSeparator", "TextQualifier",   "RowDelimiter", "QueryString"};

struct GeneralList
{
    const char *version;
    const char *const *names;
    int count;
};
const GeneralList kGeneralLists[] = {
    {"1.0", kGeneral10, 12},     {"1.1", kGeneral11, 19}, {"2.0", kGeneral20, 19},
    {"2.1", kGeneral22 + 2, 21}, {"2.2", kGeneral22, 23},
};

const GeneralList *GeneralListOf(const QString &version)
{
    for (const GeneralList &list : kGeneralLists)
        if (version == QLatin1String(list.version))
            return &list;
    return nullptr;
}

std::optional<QString> XmlAttribute(xmlNodePtr node, const char *name)
{
    xmlChar *value = xmlGetProp(node, reinterpret_cast<const xmlChar *>(name));
    if (!value)
        return std::nullopt;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(value));
    xmlFree(value);
    return text;
}

void SetXmlAttribute(xmlNodePtr node, const char *name, const QString &value)
{
    xmlNewProp(node, reinterpret_cast<const xmlChar *>(name),
               reinterpret_cast<const xmlChar *>(value.toUtf8().constData()));
}

bool ExportBooleanValue(const QString &text)
{
    return text != QLatin1String(kExportBoolean[0]);
}

QString ExportBooleanText(bool value)
{
    return QString::fromLatin1(kExportBoolean[value ? 1 : 0]);
}

QList<xmlNodePtr> ElementChildren(xmlNodePtr node)
{
    QList<xmlNodePtr> children;
    for (xmlNodePtr child = node ? node->children : nullptr; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            children.append(child);
    return children;
}

} // namespace

QString TAdmExportProfile::exportFolderPath() const
{
    return exportPathSSB ? exportPathSSB->url().toLocalFile() : QString();
}

bool TAdmExportProfile::saveProfile(const QString &path, QString *error)
{
    xmlDocPtr document = xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0"));
    if (!document) {
        std::fputs("saveProfile :: failed to allocate document\n", stderr);
        if (error)
            *error = QStringLiteral("failed to allocate document");
        return false;
    }
    {
        xmlNodePtr root = xmlNewNode(nullptr, reinterpret_cast<const xmlChar *>(kExportRoot));
        xmlDocSetRootElement(document, root);
        SetXmlAttribute(root, "Ver", QString::fromLatin1(kExportVersion));
        xmlNodePtr general =
            xmlNewChild(root, nullptr, reinterpret_cast<const xmlChar *>("General"), nullptr);
        const QString folder = exportFolderPath();
        const QString values[23] = {
            projectName,
            projectOwnerKorvaneID,
            connectionName,
            databaseName,
            schemaName,
            fileTypeID >= 0 && fileTypeID < 9 ? QString::fromLatin1(kExportTypeNames[fileTypeID]) : QString(),
            exportPathSSB ? encodeBase64(exportPathSSB->bookmarkData()) : QString(),
            folder,
            QString::number(TAdmServer::convertEncodingEnumToWindowsCodepage(encoding)),
            timestamp,
            ExportBooleanText(includeColumnTitles),
            ExportBooleanText(blankIfZero),
            ExportBooleanText(append),
            ExportBooleanText(continueOnErrors),
            fieldDelimiter,
            dateOrder,
            dateDelimiter,
            timeDelimiter,
            decimalSymbol,
            quotedFieldsChar,
            rowDelimiter,
            queryForSourceData,
            ExportBooleanText(generatedSQL),
        };
        for (int i = 0; i < 23; ++i)
            SetXmlAttribute(general, kGeneral22[i], values[i]);
        for (const ExportFilePtr &entry : tableList) {
            xmlNodePtr table =
                xmlNewChild(root, nullptr, reinterpret_cast<const xmlChar *>("STable"), nullptr);
            const ExportColumnPtr columns = entry->correspondingExportColumn(tableColumnList);
            SetXmlAttribute(table, "SType",
                            ExportSourceKindWord(ExportSourceKindOf(entry->sourceObject().get()), true));
            SetXmlAttribute(table, "STableName", entry->sourceName());
            SetXmlAttribute(table, "ExportFileName", entry->exportFileName());
            SetXmlAttribute(table, "AllFields", ExportBooleanText(!columns || columns->allFields()));
            if (!columns || columns->allFields())
                continue;
            for (const QString &name : columns->selectedColumnNames()) {
                xmlNodePtr field =
                    xmlNewChild(table, nullptr, reinterpret_cast<const xmlChar *>("SField"), nullptr);
                SetXmlAttribute(field, "SFieldName", name);
            }
        }
        xmlChar *bytes = nullptr;
        int size = 0;
        xmlDocDumpFormatMemoryEnc(document, &bytes, &size, "UTF-8", 1);
        xmlFreeDoc(document);
        if (!bytes || size <= 0) {
            if (bytes)
                xmlFree(bytes);
            if (error)
                *error = QStringLiteral("the document cannot be written out");
            return false;
        }
        const QByteArray data(reinterpret_cast<const char *>(bytes), size);
        xmlFree(bytes);
        // Either the new profile or the old one: never a half-written file; the owner's alone.
        if (!WritePrivateFileAtomically(path, data, error))
            return false;
    }
    // The library's global state is left alone: an import or export thread may be reading XML.
    setName(QFileInfo(path).completeBaseName());
    return true;
}

int TAdmExportProfile::LoadProfile(const QString &path, bool setupConnection)
{
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (!context)
        return 255;
    xmlDocPtr document =
        xmlCtxtReadFile(context, QFile::encodeName(path).constData(), nullptr,
                        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS);
    xmlFreeParserCtxt(context);
    xmlNodePtr root = document ? xmlDocGetRootElement(document) : nullptr;
    if (!root) {
        if (document)
            xmlFreeDoc(document);
        return 255;
    }
    const QString version = XmlAttribute(root, "Ver").value_or(QString());
    const QList<xmlNodePtr> children = ElementChildren(root);
    if (!GeneralListOf(version)) {
        std::fputs("unknown export profile version\n", stderr);
    } else if (children.isEmpty() || !readGeneral(children.first(), version)) {
        xmlFreeDoc(document);
        return 255;
    }
    if (generatedSQL)
        queryForSourceData = QString();
    profilePath = path;
    if (setupConnection) {
        const int found = findConnection(path);
        if (found != 1) {
            xmlFreeDoc(document);
            return found;
        }
    }
    readObjects(root, version);
    xmlFreeDoc(document);
    return 1;
}

bool TAdmExportProfile::readGeneral(void *node, const QString &version)
{
    auto *general = static_cast<xmlNodePtr>(node);
    const GeneralList *list = GeneralListOf(version);
    bool folderFromBookmark = false;
    for (int i = 0; i < list->count; ++i) {
        const char *name = list->names[i];
        const std::optional<QString> value = XmlAttribute(general, name);
        if (!value)
            return false;
        const QString key = QString::fromLatin1(name);
        const QString &text = *value;
        if (readPlainSetting(key, text))
            continue;
        if (key == QLatin1String("ExportType")) {
            fileTypeID = -1;
            for (int t = 0; t < 7; ++t)
                if (text == QLatin1String(kExportTypeNames[t]))
                    fileTypeID = t;
        } else if (key == QLatin1String("ExportDirectoryBookmark")) {
            const QByteArray data = QByteArray::fromBase64(text.toLatin1());
            const SecurityScopedBookmark folder = SecurityScopedBookmark::fromBookmarkData(data);
            if (!data.isEmpty() && folder.isValid()) {
                exportPathSSB = folder;
                folderFromBookmark = true;
            }
        } else if (key == QLatin1String("ExportDirectoryPath")) {
            if (!folderFromBookmark && !text.isEmpty()) {
                const SecurityScopedBookmark folder(QUrl::fromLocalFile(text));
                if (folder.isValid())
                    exportPathSSB = folder;
            }
        } else if (key == QLatin1String("TargetCodepage")) {
            encoding = TAdmServer::convertWindowsCodepageToEncodingEnum(text.toUInt());
        } else if (key == QLatin1String("QuotedFields")) {
            quotedFieldsChar = text == QLatin1String("False") ? QString() : QStringLiteral("\"");
        }
    }
    return true;
}

bool TAdmExportProfile::readPlainSetting(const QString &key, const QString &text)
{
    // The settings that are the attribute's text or its boolean.
    static const struct
    {
        const char *name;
        QString TAdmExportProfile::*field;
    } texts[] = {{"ConnectionProjectName", &TAdmExportProfile::projectName},
                 {"ConnectionProjectOwnerKorvaneID", &TAdmExportProfile::projectOwnerKorvaneID},
                 {"ConnectionName", &TAdmExportProfile::connectionName},
                 {"DatabaseName", &TAdmExportProfile::databaseName},
                 {"SchemaName", &TAdmExportProfile::schemaName},
                 {"TimeStampFormat", &TAdmExportProfile::timestamp},
                 {"FieldDelimiter", &TAdmExportProfile::fieldDelimiter},
                 {"DateFormat", &TAdmExportProfile::dateOrder},
                 {"DateSeparator", &TAdmExportProfile::dateDelimiter},
                 {"TimeSeparator", &TAdmExportProfile::timeDelimiter},
                 {"DecimalSeparator", &TAdmExportProfile::decimalSymbol},
                 {"TextQualifier", &TAdmExportProfile::quotedFieldsChar},
                 {"RowDelimiter", &TAdmExportProfile::rowDelimiter},
                 {"QueryString", &TAdmExportProfile::queryForSourceData}};
    static const struct
    {
        const char *name;
        bool TAdmExportProfile::*field;
    } flags[] = {{"IncludeTitle", &TAdmExportProfile::includeColumnTitles},
                 {"BlankIfZero", &TAdmExportProfile::blankIfZero},
                 {"AppendRecord", &TAdmExportProfile::append},
                 {"ContinueOnError", &TAdmExportProfile::continueOnErrors},
                 {"GeneratedSQL", &TAdmExportProfile::generatedSQL}};
    for (const auto &row : texts)
        if (key == QLatin1String(row.name)) {
            this->*row.field = text;
            return true;
        }
    for (const auto &row : flags)
        if (key == QLatin1String(row.name)) {
            this->*row.field = ExportBooleanValue(text);
            return true;
        }
    return false;
}

void TAdmExportProfile::takeTargetFile(const ExportFilePtr &entry, const QString &path)
{
    entry->setExportFileName(ExportSafeFileName(path));
    if (!exportPathSSB) {
        const QString folder = QFileInfo(path).path();
        if (!folder.isEmpty() && folder != QLatin1String(".")) {
            const SecurityScopedBookmark bookmark(QUrl::fromLocalFile(folder));
            if (bookmark.isValid())
                exportPathSSB = bookmark;
        }
    }
}

TAdmObjectPtr TAdmExportProfile::makeObject(const QString &kind, const QString &name) const
{
    auto holder = std::dynamic_pointer_cast<TAdmSchema>(m_temporaryHolder);
    const std::shared_ptr<SQLConnectionBase> connection = mySQLConnection;
    TAdmObjectPtr object;
    if (kind == QLatin1String("Table")) {
        auto table = TAdmTable::GetInstanceByContext(connection);
        if (table) {
            table->setHolder(holder);
            table->setConnection(connection);
        }
        object = table;
    } else if (kind == QLatin1String("View")) {
        auto view = TAdmView::GetInstanceByContext(connection);
        if (view) {
            view->setHolder(holder);
            view->setConnection(connection);
        }
        object = view;
    } else if (kind == QLatin1String("Query")) {
        auto query = NewModelObject<TAdmQuery>(connection);
        if (query) {
            query->setConnection(connection);
            query->setHolder(m_temporaryHolder);
        }
        object = query;
    } else if (kind == QLatin1String("MaterializedView")) {
        const std::shared_ptr<TAdmServer> owner = connectionObject();
        if (owner && owner->serverType() == kServerTypeOracle) {
            auto view = NewModelObject<TAdmMaterializedView_oracle>(connection);
            if (view && holder)
                view->initWithHolder(holder);
            if (view)
                view->setConnection(connection);
            object = view;
        }
    }
    if (auto *named = dynamic_cast<TAdmNamedObject *>(object.get()))
        named->setName(name);
    return object;
}

void TAdmExportProfile::readObjects(void *node, const QString &version)
{
    auto *root = static_cast<xmlNodePtr>(node);
    if (!GeneralListOf(version)) {
        for (int i = 0; i < ElementChildren(root).size(); ++i)
            std::fputs("unknown export profile version\n", stderr);
        return;
    }
    if (!m_temporaryHolder) {
        if (const std::shared_ptr<TAdmObjectSpace> own = profileSchema()) {
            m_temporaryHolder = own;
        } else {
            auto holder = TAdmSchema::GetInstanceByContext(mySQLConnection);
            if (holder) {
                holder->setName(databaseName);
                holder->setSQLConnection(mySQLConnection);
                holder->setServer(connectionObject());
            }
            m_temporaryHolder = holder;
        }
    }
    static const char *const kKindOfTypeId[][2] = {
        {"1", "Table"}, {"4", "View"}, {"8", "Query"}, {"56", "MaterializedView"}};
    const bool first = version == QLatin1String("1.0");
    for (xmlNodePtr candidate : ElementChildren(root)) {
        auto entry = std::make_shared<ExportFile>();
        auto columns = std::make_shared<ExportColumn>();
        QString kind;
        if (first) {
            for (const auto &row : kKindOfTypeId)
                if (QString::number(m_typeId) == QLatin1String(row[0]))
                    kind = QString::fromLatin1(row[1]);
        } else {
            kind = XmlAttribute(candidate, "SType").value_or(QString());
        }
        const std::optional<QString> name = XmlAttribute(candidate, "STableName");
        TAdmObjectPtr object = name ? makeObject(kind, *name) : nullptr;
        if (!object)
            continue;
        entry->setSelected(true);
        entry->setSourceObject(object);
        columns->setObjectName(*name);
        if (version == QLatin1String("1.0") || version == QLatin1String("1.1")) {
            if (const std::optional<QString> target = XmlAttribute(candidate, "TargetFile"))
                takeTargetFile(entry, *target);
        } else if (const std::optional<QString> file = XmlAttribute(candidate, "ExportFileName")) {
            entry->setExportFileName(ExportSafeFileName(*file));
        }
        if (!first) {
            if (const std::optional<QString> all = XmlAttribute(candidate, "AllFields"))
                columns->setAllFields(ExportBooleanValue(*all));
            for (xmlNodePtr field : ElementChildren(candidate))
                if (const std::optional<QString> column = XmlAttribute(field, "SFieldName"))
                    columns->appendColumn(*column, true);
        }
        tableList.append(entry);
        tableColumnList.append(columns);
    }
}

void TAdmExportProfile::copyConnection(const std::shared_ptr<TAdmServer> &owner,
                                       const std::shared_ptr<TAdmObjectSpace> &space)
{
    std::shared_ptr<SQLConnectionBase> base = space ? space->sqlConnection() : nullptr;
    if (!base && owner)
        base = owner->sqlConnection();
    if (auto *source = dynamic_cast<SQLConnection *>(base.get()))
        CopyConnectionConfig(mySQLConnection.get(), source);
    mySQLConnection->doNotLogsQuery();
    if (space)
        mySQLConnection->setDefaultSchema(space->name());
}

int TAdmExportProfile::findConnection(const QString &path)
{
    const int32_t serverType = serverTypeForFileExtension(QFileInfo(path).suffix());
    const TAdmServerPtr found =
        TAdmServer::findServerOfProject(connectionName, serverType, projectName, projectOwnerKorvaneID);
    if (!found) {
        std::fprintf(stderr, "fail to find connection `%s' in project '%s' with owner '%s' \n",
                     qPrintable(connectionName), qPrintable(projectName), qPrintable(projectOwnerKorvaneID));
        return -1;
    }
    m_server = found;
    if (!found->sqlConnection() || !found->sqlConnection()->isConnected())
        found->Activate();
    if (databaseName.isEmpty()) {
        setHolder(found);
        copyConnection(found, nullptr);
        ConnectForCommand(*mySQLConnection);
        return 1;
    }
    if (!found->FindDatabase(databaseName))
        found->GetSchemas();
    const TAdmObjectSpacePtr space = found->FindDatabase(databaseName);
    if (!space) {
        std::fprintf(stderr,
                     "fail to find database `%s' in connection `%s' in project '%s' with owner '%s' \n",
                     qPrintable(databaseName), qPrintable(connectionName), qPrintable(projectName),
                     qPrintable(projectOwnerKorvaneID));
        return -1;
    }
    space->Activate();
    m_schema = space;
    setHolder(space);
    copyConnection(found, space);
    ConnectForCommand(*mySQLConnection);
    return 1;
}
