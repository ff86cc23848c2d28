// The import profile file: the job's settings, its sources and their field mappings as XML, written
// with libxml2's writer and read back through its tree in two steps (the settings, then the tables).

#include "access/SQLConnection.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/format/FormatIdent.h"
#include "model/format/RecordsFileReader.h"
#include "platform/AtomicFile.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "transfer/TAdmImportProfile.h"
#include "transfer/import/DownloadManager.h"
#include "transfer/import/ImportObject.h"
#include "transfer/import/ImportSourceSecrets.h"
#include "transfer/import/ImportWizardInterface.h"
#include "transfer/import/OneCharSetting.h"
#include "transfer/import/RecordsFileReader_XML.h"

#include <QFileInfo>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlwriter.h>

namespace {

// BooleanIndex returns positions in this list, so "False" has to stay at 0 and "True" at 1. The
// comparison is case-sensitive.
const char *const STR_Boolean[2] = {"False", "True"};
const char *const kRoot = "ImportProfile";
const char *const kGeneral = "General";
const char *const kSTable = "STable";
const char *const kSField = "SField";
const char *const kTField = "TField";
// Written after the attributes older readers know; read when present.
const char *const kContinueOnError = "ContinueOnError";
const char *const kJSONTag = "JSONTag";

// The numeric positions are shared: profileDocument writes by index and loadProfileGeneral reads
// and checks by the same index, so inserting or moving a name means changing both. The spellings,
// TimeSepaator included, are part of the file format. Position 19 is required on reading, so
// renaming it would make existing profiles fail to load.
const char *const XML_Attributes_General[24] = {"ConnectionProjectName",
                                                "ConnectionProjectOwnerKorvaneID",
                                                "ConnectionName",
                                                "DatabaseName",
                                                "SchemaName",
                                                "SourceFile",
                                                "SourceCodePage",
                                                "ImportType",
                                                "ImportMode",
                                                "UseExtendedInsert",
                                                "FieldDelimiter",
                                                "RowDelimiter",
                                                "TextQualifier",
                                                "XmlIncludeAttributes",
                                                "FirstRow",
                                                "LastRow",
                                                "FieldNameRow",
                                                "DateFormat",
                                                "DateSeparator",
                                                "TimeSepaator",
                                                "ThousandSeparator",
                                                "DecimalSeparator",
                                                "UseFourDigitYear",
                                                "UseEmptyStrAsNull"};
// LoadObject walks this list by index. It differs from the 1.4 list only by SourceFileBookmark at
// position 6, which moves RowDelimiter from 6 to 7 and the two names after it up by one as well.
// profileDocument writes these names as literals, so a change here has to be repeated there.
const char *const XML_V20_Attributes_STable[10] = {
    "SSchemaName", "STableName",         "SSheetName",   "TTableName",           "IsNewTable",
    "SourceFile",  "SourceFileBookmark", "RowDelimiter", "XmlIncludeAttributes", "Query"};
const char *const XML_V14_Attributes_STable[9] = {"SSchemaName",  "STableName",           "SSheetName",
                                                  "TTableName",   "IsNewTable",           "SourceFile",
                                                  "RowDelimiter", "XmlIncludeAttributes", "Query"};
const char *const XML_Attributes_SField[4] = {"SFieldName", "SFieldType", "SFieldLength", "IsSelected"};
const char *const XML_Attributes_TField[5] = {"TFieldName", "TFieldType", "TFieldLength", "IsKey",
                                              "AllowNull"};
// The position of an order here is the dateFormat number, the same index that DateOrderFromText
// passes to StringFromRecordDateFormat. The two have to list the orders alike.
const char *const kDateOrders[6] = {"MDY", "DMY", "YMD", "YDM", "DYM", "MYD"};

const xmlChar *X(const char *text)
{
    return reinterpret_cast<const xmlChar *>(text);
}

// The library's message of its last failure.
QString LibraryError()
{
    const xmlError *error = xmlGetLastError();
    return error && error->message ? QString::fromUtf8(error->message).trimmed()
                                   : QStringLiteral("failed to write the document");
}

// Writes elements and attributes, remembering whether every call of the library succeeded.
class Writer
{
public:
    explicit Writer(xmlTextWriterPtr writer) : w(writer) {}
    // A failure sticks: once one result is negative, ok() stays false whatever follows. Later
    // calls still reach the library, so the caller can write the whole document straight through
    // and test ok() once at the end.
    void check(int result) { m_ok = m_ok && result >= 0; }
    bool ok() const { return m_ok; }
    void begin(const char *element) { check(xmlTextWriterStartElement(w, X(element))); }
    void end() { check(xmlTextWriterEndElement(w)); }
    // The UTF-8 bytes are a temporary that lives until the end of the full expression, long enough
    // for the library call. The text has to be a QString at the call site: a bare char pointer
    // would convert to bool in preference to QString and pick the overload below.
    void attribute(const char *name, const QString &value)
    {
        check(xmlTextWriterWriteAttribute(w, X(name), X(value.toUtf8().constData())));
    }
    // The explicit QString is needed. Passing the char pointer itself would choose this bool
    // overload again and recurse without end.
    void attribute(const char *name, bool value) { attribute(name, QString(STR_Boolean[value ? 1 : 0])); }
    // A plain int argument would be ambiguous between the bool, int64_t and char overloads, which
    // is one reason lengths and code pages are turned into text by the caller.
    void attribute(const char *name, int64_t value) { attribute(name, QString::number(value)); }
    void attribute(const char *name, char value) { attribute(name, OneCharText(value)); }

private:
    xmlTextWriterPtr w;
    bool m_ok = true;
};

// Keeps a missing attribute (nullopt) apart from one that is present but empty, which the loaders
// treat differently. xmlGetProp hands back an allocated copy, so it is converted first and then
// released with xmlFree.
std::optional<QString> Attribute(xmlNodePtr node, const char *name)
{
    xmlChar *value = xmlGetProp(node, X(name));
    if (!value)
        return std::nullopt;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(value));
    xmlFree(value);
    return text;
}

int BooleanIndex(const QString &text)
{
    for (int i = 0; i < 2; ++i)
        if (text == STR_Boolean[i])
            return i;
    return -1;
}

// Only the exact text "False" gives false. BooleanIndex returns -1 for text it doesn't know, and
// -1 counts as true here, so "true", "0" and an empty value all read as true.
bool BooleanValue(const QString &text)
{
    return BooleanIndex(text) != 0;
}

// Files before version 1.4 hold the delimiter raw: its first byte counts.
char RawFirstByte(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return bytes.isEmpty() ? 0 : bytes.at(0);
}

// Takes direct children only, in document order, and skips text nodes, so the indentation of the
// file doesn't matter. A null node gives an empty list, which lets callers pass a root they failed
// to find.
QList<xmlNodePtr> Children(xmlNodePtr node, const char *name)
{
    QList<xmlNodePtr> children;
    for (xmlNodePtr child = node ? node->children : nullptr; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE && xmlStrcmp(child->name, X(name)) == 0)
            children.append(child);
    return children;
}

// This wording, with the opening backquote, serves General and STable; Message13 uses plain quotes
// for SField and TField.
QString Message6(const char *attribute, const char *element)
{
    return QString::asprintf("fail to read attribute `%s' for element `%s'\n", attribute, element);
}

QString Message13(const char *attribute, const char *element)
{
    return QString::asprintf("fail to read attribute '%s' for element '%s'\n", attribute, element);
}

// Maps 2 to CR LF and 1 to CR; any other number becomes LF. SeparatorFromText is the inverse for
// 0, 1 and 2.
QString SeparatorText(int32_t separator)
{
    return separator == 2   ? QStringLiteral("\r\n")
           : separator == 1 ? QStringLiteral("\r")
                            : QStringLiteral("\n");
}

int32_t SeparatorFromText(const QByteArray &text)
{
    // The pair has to be tested before the single CR, since "\r\n" also starts with "\r" and would
    // otherwise read as 1. Empty or unknown text gives 0, the LF case.
    if (text.startsWith("\r\n"))
        return 2;
    return text.startsWith('\r') ? 1 : 0;
}

// Cuts the encoded text into lines of 64 characters, each ended by a line feed, the last one too.
// For example, 100 bytes encode to 136 characters and give lines of 64, 64 and 8. Empty data gives
// empty text.
QString Base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QString text;
    for (qsizetype i = 0; i < encoded.size(); i += 64)
        text += QString::fromLatin1(encoded.mid(i, 64)) + "\n";
    return text;
}

// Turns any of the three kinds of entry into text. A URL's toString keeps a password that is part
// of it, so profileDocument passes the result through SourceTextWithoutPassword before writing.
// The last line relies on the entry being a bookmark once the other two are ruled out; std::get
// would throw otherwise.
QString EntryText(const ImportSourceEntry &entry)
{
    if (const auto *text = std::get_if<QString>(&entry))
        return *text;
    if (const auto *url = std::get_if<QUrl>(&entry))
        return url->toString();
    return std::get<SecurityScopedBookmark>(entry).url().toLocalFile();
}

// A column type a profile may name: one the schema offers (any case, answered in its spelling).
std::optional<QString> AvailableType(const QString &type, const TAdmObjectSpace *schema)
{
    // Without a schema the list is empty and no type matches, so LoadMapping then refuses a column
    // that has a TField.
    const QStringList available = schema ? schema->getAvailableFieldTypes() : QStringList();
    for (const QString &name : available)
        if (name.compare(type, Qt::CaseInsensitive) == 0)
            return name;
    return std::nullopt;
}

// Accepts one to nine ASCII digits. isDigit alone would also take digits of other scripts, hence
// the limit of 127. "255" passes, while "", "-1", "10,2" and the ten digits of "1234567890" don't;
// nine digits always fit the number they are converted to.
bool IsDecimal(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    return text.size() <= 9;
}

} // namespace

// Looks at the first three bytes only, so "ymd" followed by anything gives 2. Text that matches
// neither the names of StringFromRecordDateFormat nor kDateOrders gives 0, the same as MDY.
int32_t DateOrderFromText(const QString &attribute)
{
    const QByteArray bytes = attribute.toUtf8().left(3);
    QString head = QString::fromUtf8(bytes);
    // Three bytes may end inside a character. For "MDé" they are M, D and the first half of é,
    // which doesn't survive the round trip through UTF-8; the bytes are then read as Latin-1, one
    // character each.
    if (head.toUtf8() != bytes)
        head = QString::fromLatin1(bytes);
    for (int i = 0; i < 6; ++i)
        if (head == StringFromRecordDateFormat(i).left(3) ||
            head.compare(kDateOrders[i], Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

// Returns false with "path: reason" in error, which may be null. The profile takes the name of the
// file only after the write succeeded, so a failed save leaves the name as it was.
bool TAdmImportProfile::saveProfile(const QString &path, QString *error)
{
    QString reason;
    // The document is written without the passwords of addresses, so each URL entry has to get
    // through KeepAddressPassword first. One refusal ends the save before anything on disk is
    // touched.
    for (const ImportSourceEntry &entry : paths_)
        if (const auto *url = std::get_if<QUrl>(&entry); url && !KeepAddressPassword(*url)) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(path, Localized("importpasswordnotkept"));
            return false;
        }
    const QByteArray document = profileDocument(&reason);
    // Copies an earlier save left when it was cut short go; a save under way elsewhere keeps its own.
    RemoveStaleTemporaryFiles(path);
    // profileDocument reports failure with an empty document and a reason. The short circuit then
    // skips the write, so a half-built document never replaces an existing profile.
    if (!document.isEmpty() && WritePrivateFileAtomically(path, document, &reason)) {
        // completeBaseName drops only the last suffix: "orders.eu.xml" gives the name "orders.eu".
        setName(QFileInfo(path).completeBaseName());
        return true;
    }
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, reason);
    return false;
}

// Builds the whole document in memory and returns it as bytes, or returns an empty array and sets
// error. Unlike in saveProfile, error must not be null.
QByteArray TAdmImportProfile::profileDocument(QString *error) const
{
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlTextWriterPtr writer = buffer ? xmlNewTextWriterMemory(buffer, 0) : nullptr;
    if (!writer) {
        if (buffer)
            xmlBufferFree(buffer);
        *error = QStringLiteral("failed to allocate document");
        return {};
    }
    xmlTextWriterSetIndent(writer, 1);
    Writer w(writer);
    w.check(xmlTextWriterStartDocument(writer, "1.0", "UTF-8", nullptr));
    w.begin(kRoot);
    w.attribute("Ver", QStringLiteral("2.0"));
    w.begin(kGeneral);
    QStringList sources;
    // The entries are joined with "|" and split at the same character by loadProfileGeneral, so
    // the order of the sources survives a save. For ODBC this list goes unused and filePaths is
    // written as it stands.
    for (const ImportSourceEntry &entry : paths_)
        sources.append(SourceTextWithoutPassword(EntryText(entry)));
    const QString values[] = {projectName,    projectOwnerKorvaneID,
                              connectionName, databaseName,
                              schemaName,     importType == kImportODBC ? filePaths : sources.join("|")};
    for (int i = 0; i < 6; ++i)
        w.attribute(XML_Attributes_General[i], values[i]);
    w.attribute(XML_Attributes_General[6],
                QString::number(TAdmServer::convertEncodingEnumToWindowsCodepage(encoding_)));
    // The clamp keeps the index inside the name table. Types and modes are stored by name, and
    // loadProfileGeneral turns a name back into its position, so the order of those tables fixes
    // the numbers in use.
    w.attribute(XML_Attributes_General[7], QString(STR_ImportType[std::clamp(importType, 0, 8)]));
    w.attribute(XML_Attributes_General[8], QString(STR_ImportMode[std::clamp(importMode, 0, 4)]));
    w.attribute(XML_Attributes_General[9], fUseExtendedInsert);
    // A delimiter of 0 is written as empty text. On reading version 1.4 and later, empty text
    // leaves the job's current delimiter in place.
    w.attribute(XML_Attributes_General[10],
                delimiter ? StringToHexString(OneCharText(delimiter)) : QString());
    w.attribute(XML_Attributes_General[11], StringToHexString(SeparatorText(separator)));
    w.attribute(XML_Attributes_General[12], qualifier);
    w.attribute(XML_Attributes_General[13], includeTagAttributes);
    w.attribute(XML_Attributes_General[14], firstRow);
    w.attribute(XML_Attributes_General[15], lastRow);
    w.attribute(XML_Attributes_General[16], fieldNameRow);
    // DateOrderFromText recognises this text by its first three characters, so each format's text
    // must differ from the others there.
    w.attribute(XML_Attributes_General[17], StringFromRecordDateFormat(dateFormat));
    w.attribute(XML_Attributes_General[18], strDateSeparator);
    w.attribute(XML_Attributes_General[19], strTimeSeparator);
    w.attribute(XML_Attributes_General[20], strThousandSeparator);
    w.attribute(XML_Attributes_General[21], strDecimalSeparator);
    w.attribute(XML_Attributes_General[22], fourDigitYear);
    w.attribute(XML_Attributes_General[23], fUseEmptyStringAsNull);
    w.attribute(kContinueOnError, fContinueOnErr);
    w.attribute(kJSONTag, jsonTag);
    w.end();
    // Only the enabled objects are written. A table the user switched off is therefore absent
    // after loading, when loadProfileRemain enables all that it read.
    for (const auto &object : enabledImportObjects_) {
        w.begin(kSTable);
        const bool odbc = importType == kImportODBC, access = importType == kImportAccess;
        const bool url = getURL(object->getSourceOriginalPath()).has_value();
        // What STableName and SSheetName hold depends on the type. ODBC writes the source table
        // first, Access writes the table first and the file name second, and the other types write
        // the file name first and the worksheet second. LoadObject undoes this with the same
        // conditions, so both sides have to change together.
        w.attribute("SSchemaName", odbc ? object->getSourceSchemaName() : QString());
        w.attribute("STableName",
                    odbc || access ? object->getSourceTableName() : object->getSourceFileName());
        w.attribute("SSheetName", access ? object->getSourceFileName() : object->getSourceWorksheetName());
        w.attribute("TTableName", object->getTargetTableName());
        w.attribute("IsNewTable", object->isNewTable());
        w.attribute("SourceFile", SourceTextWithoutPassword(object->getSourceOriginalPath()));
        // A bookmark is written only for a source that isn't a URL; for a URL, or without a
        // bookmark, the attribute is present but empty, which LoadObject ignores.
        w.attribute("SourceFileBookmark", object->getSourceSSB() && !url
                                              ? Base64Lines(object->getSourceSSB()->bookmarkData())
                                              : QString());
        w.attribute("RowDelimiter", object->getRowDelimiter());
        w.attribute("XmlIncludeAttributes", object->getIncludeTagAttributes());
        w.attribute("Query", odbc && object->getUseSourceQuery() ? object->getSourceQuery() : QString());
        for (const auto &source : object->getImportFieldMapping().getSourceFields()) {
            w.begin(kSField);
            w.attribute("SFieldName", source->getName());
            w.attribute("SFieldType", source->getType());
            w.attribute("SFieldLength", QString::number(source->getLength()));
            w.attribute("IsSelected", source->getUsed());
            // A source column without a target gets no TField element at all, and LoadMapping
            // takes that absence as "not mapped".
            if (ImportTargetField *target = source->getTargetField()) {
                w.begin(kTField);
                w.attribute("TFieldName", target->getName());
                w.attribute("TFieldType", target->getType());
                w.attribute("TFieldLength", QString::number(target->getLength()));
                w.attribute("IsKey", target->getKey());
                w.attribute("AllowNull", target->getAllowNull());
                w.end();
            }
            w.end();
        }
        w.end();
    }
    w.end();
    w.check(xmlTextWriterEndDocument(writer));
    // Freeing the writer flushes what it still holds into the buffer, so this comes before the
    // buffer is read. The writer doesn't own the buffer, which is freed separately after its bytes
    // have been copied into the result.
    xmlFreeTextWriter(writer);
    QByteArray document;
    if (w.ok())
        document =
            QByteArray(reinterpret_cast<const char *>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    else
        *error = LibraryError();
    xmlBufferFree(buffer);
    // The library's global state is left alone: an import thread may be reading XML.
    return document;
}

// The job owns the parsed tree. Clearing the pointer makes a second call do nothing, which matters
// because several exits of the two loading steps call this.
void TAdmImportProfile::freeDocument()
{
    if (_xmlDoc)
        xmlFreeDoc(_xmlDoc);
    _xmlDoc = nullptr;
}

// First stage of a load: parses the file into _xmlDoc, replacing any earlier tree. On success the
// tree stays in memory for loadProfileGeneral and then loadProfileRemain, which frees it when it
// is done. On failure _xmlDoc is null and the load error holds the reason.
bool TAdmImportProfile::constructXMLDoc(const QString &path)
{
    freeDocument();
    xmlKeepBlanksDefault(0);
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (!context) {
        _setLoadErrorMessage("failed to allocate parser context\n");
        return false;
    }
    // The parser may not use the network, and it prints nothing itself: the message set below is
    // what the user sees.
    xmlDocPtr document = xmlCtxtReadFile(context, QFile::encodeName(path).constData(), nullptr,
                                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!document) {
        _setLoadErrorMessage(QStringLiteral("failed to parse profile `%1'\n").arg(path));
        xmlFreeParserCtxt(context);
        return false;
    }
    if (!context->wellFormed) {
        _setLoadErrorMessage(QStringLiteral("failed to validate content of profile `%1'\n").arg(path));
        xmlFreeDoc(document);
        xmlFreeParserCtxt(context);
        return false;
    }
    // A parser context doesn't free the document it produced, so the tree outlives it and passes
    // to _xmlDoc.
    xmlFreeParserCtxt(context);
    _xmlDoc = document;
    return true;
}

// Reads the settings of the whole job and leaves the tree in place for loadProfileRemain. On
// failure it frees the tree and sets the load error, but members assigned before the failure keep
// their new values, so a job that failed to load shouldn't be run.
bool TAdmImportProfile::loadProfileGeneral()
{
    auto failure = [this](const QString &message) {
        _setLoadErrorMessage(message);
        freeDocument();
        return false;
    };
    xmlNodePtr root = _xmlDoc ? xmlDocGetRootElement(_xmlDoc) : nullptr;
    if (!root)
        return failure(QString::asprintf("fail to read the root element `%s'\n", kRoot));
    importVersion = Attribute(root, "Ver").value_or(QString());
    // Text that isn't a number, or a missing Ver, gives 0, so such a file is read by the rules for
    // versions before 1.4.
    const double version = importVersion.toDouble();
    const QList<xmlNodePtr> general = Children(root, kGeneral);
    if (general.isEmpty())
        return failure(QString::asprintf("fail to read the element `%s'\n", kGeneral));
    xmlNodePtr g = general.first();
    std::optional<QString> values[24];
    for (int i = 0; i < 24; ++i) {
        values[i] = Attribute(g, XML_Attributes_General[i]);
        // The optional ones are the five connection names, SourceCodePage (6) and FieldNameRow
        // (16); when absent, the job keeps its names and encoding, and the field name row is
        // worked out from firstRow. The others must be present, though they may be empty, and the
        // unchecked dereferences below depend on that.
        const bool optional = i <= 4 || i == 6 || i == 16;
        if (!values[i] && !optional)
            return failure(Message6(XML_Attributes_General[i], kGeneral));
    }
    QString *names[] = {&projectName, &projectOwnerKorvaneID, &connectionName, &databaseName, &schemaName};
    for (int i = 0; i < 5; ++i)
        if (values[i])
            *names[i] = *values[i];
    filePaths = *values[5];
    if (values[6])
        encoding_ = TAdmServer::convertWindowsCodepageToEncodingEnum(values[6]->toUInt());
    auto position = [](const QString &name, const char *const *list, int count) {
        for (int i = 0; i < count; ++i)
            if (name == list[i])
                return i;
        return -1;
    };
    importType = position(*values[7], STR_ImportType, 9);
    if (importType < 0)
        return failure(QString::asprintf("fail to interpret attribute `%s' for element `%s'\n",
                                         XML_Attributes_General[7], kGeneral));
    // The types past JSON have no reader: a profile of one is refused here rather than failing later
    // with a message about its tables.
    if (importType > kImportJSON)
        return failure(
            QString::asprintf("the import type `%s' cannot be imported\n", STR_ImportType[importType]));
    importMode = position(*values[8], STR_ImportMode, 5);
    if (importMode < 0)
        return failure(QString::asprintf("fail to interpret attribute `%s' for element `%s'\n",
                                         XML_Attributes_General[8], kGeneral));
    fUseExtendedInsert = BooleanValue(*values[9]);
    if (version >= 1.4) {
        const QString field = HexStringToString(*values[10]);
        if (!field.isEmpty())
            delimiter = OneCharSetting(field);
        separator = SeparatorFromText(HexStringToString(*values[11]).toUtf8());
    } else {
        delimiter = RawFirstByte(*values[10]);
        separator = SeparatorFromText(values[11]->toUtf8());
    }
    qualifier = OneCharSetting(*values[12]);
    includeTagAttributes = BooleanValue(*values[13]);
    firstRow = values[14]->toLongLong();
    lastRow = values[15]->toLongLong();
    // Without a stored row, the names are taken to stand just above the data: a firstRow of 5
    // gives 4 and 2 gives 1. A firstRow of 1 or less leaves no room above it and gives 0.
    fieldNameRow = values[16] ? values[16]->toLongLong() : (firstRow < 2 ? 0 : firstRow - 1);
    dateFormat = DateOrderFromText(*values[17]);
    strDateSeparator = OneCharSetting(*values[18]);
    strTimeSeparator = OneCharSetting(*values[19]);
    strThousandSeparator = OneCharSetting(*values[20]);
    strDecimalSeparator = OneCharSetting(*values[21]);
    fourDigitYear = BooleanValue(*values[22]);
    fUseEmptyStringAsNull = BooleanValue(*values[23]);
    // These two attributes are looked up apart from the list so that a file without them still
    // loads and the job keeps its current values.
    if (const auto value = Attribute(g, kContinueOnError))
        fContinueOnErr = BooleanValue(*value);
    if (const auto value = Attribute(g, kJSONTag))
        jsonTag = *value;
    if (importType != kImportODBC) {
        paths_.clear();
        // Empty parts are dropped and blanks around a part are trimmed: "a.csv| b.csv||" gives two
        // entries, "a.csv" and "b.csv". An address becomes a URL entry and anything else stays
        // text. loadProfileRemain later looks for the URL entries.
        for (const QString &part : filePaths.split('|', Qt::SkipEmptyParts)) {
            const QString trimmed = part.trimmed();
            if (const auto url = getURL(trimmed))
                paths_.append(AddressWithKeptPassword(*url));
            else
                paths_.append(trimmed);
        }
    }
    return true;
}

namespace {

// One STable into its object; the load error is left on the job.
bool LoadObject(TAdmImportProfile &job, ImportObject &object, xmlNodePtr table, const QString &version)
{
    // This compares the text, not the number: only exactly "1.4" selects the shorter list, and
    // every other version is read with the 2.0 names.
    const bool v14 = version == "1.4";
    const char *const *names = v14 ? XML_V14_Attributes_STable : XML_V20_Attributes_STable;
    const int count = v14 ? 9 : 10;
    const bool odbc = job.importType == kImportODBC, access = job.importType == kImportAccess;
    for (int i = 0; i < count; ++i) {
        const QString name = names[i];
        const std::optional<QString> value = Attribute(table, names[i]);
        if (!value) {
            // Positions 1, 3, 4 and 5 are STableName, TTableName, IsNewTable and SourceFile in
            // both lists, so one test serves both versions. A table without one of them can't be
            // loaded.
            if (i == 1 || i == 3 || i == 4 || i == 5) {
                job._setLoadErrorMessage(Message6(names[i], kSTable));
                return false;
            }
            if (i == 2 || i == 6 || i == 7)
                job._setLoadErrorMessage(Message6(names[i], kSTable));
            // A table without its own row delimiter takes the job's, which is why
            // loadProfileGeneral has to run first.
            if (name == "RowDelimiter")
                object.setRowDelimiter(job.rowDelimiter);
            if (name == "XmlIncludeAttributes" && v14)
                object.setIncludeTagAttributes(job.includeTagAttributes);
            continue;
        }
        if (name == "SSchemaName")
            object.setSourceSchemaName(odbc ? *value : QString());
        else if (name == "STableName")
            (odbc || (access && !v14)) ? object.setSourceTableName(*value) : object.setSourceFileName(*value);
        else if (name == "SSheetName")
            (access && !v14) ? object.setSourceFileName(*value) : object.setSourceWorksheetName(*value);
        else if (name == "TTableName")
            object.setTargetTableName(*value);
        else if (name == "IsNewTable")
            object.setIsNewTable(BooleanValue(*value));
        else if (name == "SourceFile") {
            // The original path is kept as text for every source. A 1.4 file stores no bookmark,
            // so one is made from the path here, unless the source is an address.
            object.setSourceOriginalPath(*value);
            if (v14 && !getURL(*value))
                object.setSourceFileBookmark(SecurityScopedBookmark(QUrl::fromLocalFile(*value)));
        } else if (name == "SourceFileBookmark" && !value->isEmpty()) {
            // The decoding works in place and reports the decoded size through length, so the
            // array is cut to that size before use. A bookmark that can't be restored is ignored,
            // and the object falls through to the path handling after the loop.
            QByteArray data = value->toLatin1();
            size_t length = static_cast<size_t>(data.size());
            RecordsFileReader_XML::decodeBase64(data.data(), &length);
            data.truncate(static_cast<qsizetype>(length));
            const SecurityScopedBookmark bookmark = SecurityScopedBookmark::fromBookmarkData(data);
            if (bookmark.isValid())
                object.setSourceFileBookmark(bookmark);
        } else if (name == "RowDelimiter")
            object.setRowDelimiter(*value);
        else if (name == "XmlIncludeAttributes")
            object.setIncludeTagAttributes(BooleanValue(*value));
        else if (name == "Query" && v14 && odbc) {
            object.setUseSourceQuery(!value->isEmpty());
            if (!value->isEmpty())
                object.setSourceQuery(*value);
        }
    }
    // Reached without a bookmark, for instance for an address or when the stored bookmark was
    // invalid. An address is resolved through the job by _correctPathFromPath; other text is
    // handed over as the ODBC string.
    if (!object.getSourceSSB()) {
        if (getURL(object.getSourceOriginalPath()))
            object.setSourceFileBookmark(job._correctPathFromPath(object.getSourceOriginalPath()));
        else
            object.setSourceODBCString(object.getSourceOriginalPath());
    }
    // Access sources end here, without the analysis that the other types go through.
    if (access)
        return true;
    if (!object.setupCommonParameters()) {
        const RecordsFileReader_Base *reader = object.getBase();
        // The reader may not exist when the setup failed early, so its reason is added only when
        // there is one; the path is reported either way.
        const QString why = reader ? reader->analysisErrorText() : QString();
        job._setLoadErrorMessage(
            QStringLiteral("file `%1' analysis failed\n").arg(object.getSourceOriginalPath()) +
            (why.isEmpty() ? QString() : why + QLatin1Char('\n')));
        return false;
    }
    return true;
}

// Applies the saved column pairs to the mapping that setupFieldMappings builds, so LoadObject must
// have succeeded for the object first. Returns false with the load error set when a field is
// incomplete or a new column's type or length isn't acceptable.
bool LoadMapping(TAdmImportProfile &job, ImportObject &object, xmlNodePtr table)
{
    const std::shared_ptr<TAdmObjectSpace> schema = job.getDatabase();
    const QString target = object.getTargetTableName();
    // The schema decides, not the file: the IsNewTable value that LoadObject read is overwritten
    // here. A target that was new when the profile was saved but exists now is treated as
    // existing, and one dropped since then is treated as new.
    const bool isNew = !schema || (!schema->FindTable(target) && !schema->FindView(target, schema->views()));
    object.setIsNewTable(isNew);
    object.setupFieldMappings();
    ImportFieldMapping &mapping = object.getImportFieldMapping();
    const QList<xmlNodePtr> fields = Children(table, kSField);
    if (fields.isEmpty()) {
        job._setLoadErrorMessage("there aren't any field mappings.\n");
        return false;
    }
    // Everything is deselected first, so a source column that the profile doesn't mention stays
    // out of the import.
    for (const auto &source : mapping.getSourceFields())
        source->setUsed(false);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        std::optional<QString> s[4];
        for (int a = 0; a < 4; ++a)
            if (!(s[a] = Attribute(fields[i], XML_Attributes_SField[a]))) {
                job._setLoadErrorMessage(Message13(XML_Attributes_SField[a], kSField));
                return false;
            }
        // The column at the same position is preferred when its name agrees, and the search by
        // name is the fallback. With two columns both named "id" at positions 0 and 3, each SField
        // finds its own; by name alone both would look up the same text. The bound check covers a
        // source that now has fewer columns.
        ImportSourceField *source =
            i < mapping.getSourceFields().size() && mapping.getSourceFields()[i]->getName() == *s[0]
                ? mapping.getSourceFields()[i].get()
                : mapping.findSourceFieldWithName(*s[0]);
        // A column the source no longer has is skipped, and the load carries on with the rest.
        if (!source)
            continue;
        source->setName(*s[0]);
        source->setType(*s[1]);
        const QList<xmlNodePtr> targets = Children(fields[i], kTField);
        if (!targets.isEmpty()) {
            std::optional<QString> t[5];
            for (int a = 0; a < 5; ++a)
                if (!(t[a] = Attribute(targets.first(), XML_Attributes_TField[a]))) {
                    job._setLoadErrorMessage(Message13(XML_Attributes_TField[a], kTField));
                    return false;
                }
            if (isNew) {
                // The type and length go into CREATE TABLE: only the schema's own types and numbers.
                const std::optional<QString> type = AvailableType(*t[1], schema.get());
                if (!type || !IsDecimal(*t[2])) {
                    job._setLoadErrorMessage(LocalizedWithArguments("importfieldtypeinvalid", {*t[0]}));
                    return false;
                }
                // The target that setupFieldMappings paired with the column is reused when there
                // is one; otherwise a target is added to the mapping and linked to the source
                // before its properties are set.
                ImportTargetField *field = source->getTargetField();
                if (!field)
                    source->setTargetField(field = mapping.addTargetField(*t[0], *type));
                field->setName(*t[0]);
                field->setType(*type);
                field->setLength(t[2]->toULongLong());
                field->setKey(BooleanValue(*t[3]));
                field->setAllowNull(BooleanValue(*t[4]));
            } else {
                // The key the user chose: a table without a primary key has no other.
                ImportTargetField *field = mapping.findTargetFieldWithName(*t[0]);
                // The saved pair replaces whatever setupFieldMappings proposed. If the table has
                // no such column any more, the source is left without a target and there is no key
                // to set.
                source->setTargetField(field);
                if (field)
                    field->setKey(BooleanValue(*t[3]));
            }
        } else if (isNew) {
            if (ImportTargetField *field = source->getTargetField()) {
                field->setName(source->getName());
                field->setType(source->getType());
            }
        } else {
            // No TField for an existing table means the user left the column unmapped, so a
            // pairing proposed by setupFieldMappings is removed.
            source->setTargetField(nullptr);
        }
        source->setUsed(BooleanValue(*s[3]));
    }
    return true;
}

} // namespace

// Second stage, run after loadProfileGeneral. Returns -1 when the downloads are declined or
// prepareFiles fails, 0 when the tables are missing or one of them fails, and 1 on success. Since
// -1 is true in a condition, callers have to compare with 1. Every path frees the tree, so loading
// again starts at constructXMLDoc.
int TAdmImportProfile::loadProfileRemain()
{
    // A file's addresses are the file's, not the user's choice: with a window they are confirmed first.
    QList<QUrl> addresses;
    for (const ImportSourceEntry &entry : paths_)
        if (const auto *url = std::get_if<QUrl>(&entry); url && !url->isLocalFile())
            addresses.append(*url);
    bool confirmed = true;
    if (importWizard && !addresses.isEmpty())
        RunOnMainThreadAndWait([&] { confirmed = importWizard->confirmDownloads(addresses); });
    if (!confirmed || !prepareFiles()) {
        freeDocument();
        return -1;
    }
    importObjects_.clear();
    enabledImportObjects_.clear();
    xmlNodePtr root = _xmlDoc ? xmlDocGetRootElement(_xmlDoc) : nullptr;
    const QList<xmlNodePtr> tables = Children(root, kSTable);
    bool loaded = true;
    for (xmlNodePtr table : tables) {
        auto object = std::make_shared<ImportObject>(this, importType);
        // The order of the operands matters: LoadObject runs for every table even after a failure,
        // while LoadMapping runs only as long as no table has failed. Once loaded is false it
        // stays false. If the first of three tables fails, the other two are still read and added,
        // but without their mappings.
        loaded =
            LoadObject(*this, *object, table, importVersion) && loaded && LoadMapping(*this, *object, table);
        importObjects_.append(object);
    }
    // The node pointers in the list dangle from here on; only its emptiness may still be tested.
    freeDocument();
    if (tables.isEmpty()) {
        _setLoadErrorMessage("fail to obtain STable\n");
        _constructImportObjects();
        return 0;
    }
    if (!loaded)
        return 0;
    // Enabled only when every table loaded. After a failure importObjects_ still holds what was
    // read, but the enabled list stays empty.
    enabledImportObjects_ = importObjects_;
    return 1;
}

// Performs only the first stage for the window. The parsed tree stays with the job until
// loadProfileRemain is called, which can then ask the user through importWizard.
bool TAdmImportProfile::loadProfileToImportWizard(ImportWizardInterface *wizard, void *main,
                                                  const std::shared_ptr<TAdmObjectSpace> &schema,
                                                  const QString &path)
{
    setLogFile(stdout);
    importWizard = wizard;
    korvanemain = main;
    if (!schema) {
        // Finding the connection by its saved name belongs to the main window's list.
        _setLoadErrorMessage(QStringLiteral("fail to find connection `%1'\n").arg(connectionName));
        return false;
    }
    database = schema;
    setHolder(schema);
    setupConnectionFrom(schema);
    if (!constructXMLDoc(path) || !loadProfileGeneral())
        return false;
    // This comes after loadProfileGeneral, which assigns the connection names found in the file,
    // so what is set from the open schema here has the last word.
    setNamesFromDatabase(schema);
    return true;
}

// Runs both stages and the import in a single call, with a job that lives only as long as the
// call. importWizard isn't set here, so no window is involved. A null schema returns false before
// anything is logged.
bool TAdmImportProfile::RunImportInCMDWithKorvaneMain(void *main,
                                                      const std::shared_ptr<TAdmObjectSpace> &schema,
                                                      const QString &profilePath, FILE *log, FILE *)
{
    if (!schema)
        return false;
    TAdmImportProfile job;
    job.setLogFile(log);
    job.takeLogBuffer();
    job.korvanemain = main;
    job.database = schema;
    job.setupConnectionFrom(schema);
    job.setNamesFromDatabase(schema);
    job.setName(QFileInfo(profilePath).completeBaseName());
    // Each step needs the one before it, and the short circuit stops at the first failure. The
    // reason goes to the log, trimmed because the load messages end in a line feed, and is flushed
    // before the job is destroyed.
    if (!job.constructXMLDoc(profilePath) || !job.loadProfileGeneral() || job.loadProfileRemain() != 1 ||
        !job.setupImportMode()) {
        job._logMessage(job.getLoadErrorMessage().trimmed());
        std::fflush(job.logfp);
        return false;
    }
    // A scheduled job reads the answer: a run with a failed record or a lost server is no success.
    job.start();
    return job.lastRunSucceeded();
}
