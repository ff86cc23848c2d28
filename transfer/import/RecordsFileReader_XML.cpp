#include "transfer/import/RecordsFileReader_XML.h"

#include "access/SQLEncoding.h"
#include "platform/StringEncoding.h"

#include <QFile>
#include <QRegularExpression>
#include <libxml/xmlreader.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace {

enum NodeKind { kElement = 1, kText = 3, kCData = 4, kEntityReference = 5, kEndElement = 15 };

constexpr int kXmlSampleRecords = 20;
constexpr size_t kNearTextLimit = 510;
// The bytes looked at for a byte-order mark or a declaration.
constexpr size_t kDeclarationLimit = 512;
// No network, no entity substitution, no DTD loading, no XInclude.
constexpr int kParserOptions = XML_PARSE_NONET;

const char *nodeName(xmlTextReader *reader)
{
    const xmlChar *n = xmlTextReaderConstName(reader);
    return n ? reinterpret_cast<const char *>(n) : "";
}

bool isBase64Field(xmlTextReader *reader)
{
    xmlChar *dt = xmlTextReaderGetAttribute(reader, BAD_CAST "dt");
    const bool base64 = dt && std::strcmp(reinterpret_cast<const char *>(dt), "bin.base64") == 0;
    xmlFree(dt);
    return base64;
}

// libxml parses bytes that arrive short of a 512-byte chunk at once, without the end-of-input check;
// a fault found then still leaves the nodes before it readable, while a fault in the pass made at the
// end of input loses them all. Pieces under that chunk keep the end-of-input pass empty, and small
// first pieces let the first records be read before a fault near the start of the file.
constexpr int kXmlFirstPiece = 64;
constexpr int kXmlFirstPieces = 16;
constexpr int kXmlReadPiece = 448;

extern "C" int xmlReadFilePiece(void *context, char *buffer, int len)
{
    auto *source = static_cast<RecordsFileReader_XML::PieceSource *>(context);
    const int piece = source->reads++ < kXmlFirstPieces ? kXmlFirstPiece : kXmlReadPiece;
    ssize_t got;
    do
        got = ::read(source->fd, buffer, static_cast<size_t>(std::min(len, piece)));
    while (got < 0 && errno == EINTR);
    return got < 0 ? -1 : static_cast<int>(got);
}

extern "C" void xmlReaderError(void *arg, xmlErrorPtr error)
{
    if (!arg || !error)
        return;
    std::optional<std::vector<const xmlNode *>> open;
    if (const auto *parser = static_cast<const xmlParserCtxt *>(error->ctxt))
        open.emplace(parser->nodeTab, parser->nodeTab + std::max(parser->nodeNr, 0));
    // The line the parser had read to: where the fault is, as the text near it.
    static_cast<RecordsFileReader_XML *>(arg)->logError(error->message ? error->message : "", error->line,
                                                        std::move(open));
}

// Whether the document tells its own encoding: a byte-order mark, the first bytes of "<?" in an
// encoding the parser recognises by them, or a declaration naming one. The parser then reads it so,
// whatever the user chose; told a name, it would read the whole document in that encoding instead.
bool documentNamesItsEncoding(int fd)
{
    char head[kDeclarationLimit];
    const ssize_t n = pread(fd, head, sizeof head, 0);
    const QByteArray bytes(head, n > 0 ? n : 0);
    static const QByteArray kMarks[] = {
        QByteArray("\xEF\xBB\xBF", 3),     QByteArray("\xFE\xFF", 2),     QByteArray("\xFF\xFE", 2),
        QByteArray("\0\0\0<", 4),          QByteArray("<\0\0\0", 4),      QByteArray("\0\0<\0", 4),
        QByteArray("\0<\0\0", 4),          QByteArray("\0<\0?", 4),       QByteArray("<\0?\0", 4),
        QByteArray("\x4C\x6F\xA7\x94", 4), QByteArray("\0\0\xFE\xFF", 4),
    };
    for (const QByteArray &mark : kMarks)
        if (bytes.startsWith(mark))
            return true;
    if (!bytes.startsWith("<?xml"))
        return false;
    const qsizetype end = bytes.indexOf("?>");
    static const QRegularExpression kEncoding(QStringLiteral("\\sencoding\\s*="));
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end)).contains(kEncoding);
}

// The name the parser knows the chosen encoding by, for a document that names none.
const char *chosenEncodingName(int fd, uint64_t encoding)
{
    const StringEncodingInfo *info = FindStringEncoding(encoding);
    if (!info || !info->iconvName || documentNamesItsEncoding(fd))
        return nullptr;
    return info->iconvName;
}

} // namespace

RecordsFileReader_XML::RecordsFileReader_XML(ImportStatementTarget *importObject)
    : RecordsFileReader_CSV(importObject)
{
}

RecordsFileReader_XML::~RecordsFileReader_XML()
{
    closeParser();
}

bool RecordsFileReader_XML::openParser()
{
    closeParser();
    m_fileHandle = std::fopen(QFile::encodeName(m_sFileName).constData(), "rb");
    if (!m_fileHandle)
        return false;
    // The document's own declaration or byte-order mark names its encoding; without one the encoding
    // the user chose does.
    m_pieceSource = {fileno(m_fileHandle), 0};
    m_xmlReader =
        xmlReaderForIO(xmlReadFilePiece, nullptr, &m_pieceSource, QFile::encodeName(m_sFileName).constData(),
                       chosenEncodingName(m_pieceSource.fd, m_encoding), kParserOptions);
    if (!m_xmlReader) {
        closeParser();
        return false;
    }
    xmlTextReaderSetStructuredErrorHandler(m_xmlReader, xmlReaderError, this);
    m_pendingNode = false;
    m_pendingError.clear();
    return true;
}

void RecordsFileReader_XML::closeParser()
{
    if (m_xmlReader)
        xmlFreeTextReader(m_xmlReader);
    m_xmlReader = nullptr;
    if (m_faultedReader)
        xmlFreeTextReader(m_faultedReader);
    m_faultedReader = nullptr;
    if (m_faultedDoc)
        xmlFreeDoc(m_faultedDoc);
    m_faultedDoc = nullptr;
    m_faultReached = false;
    m_openAtFault.reset();
    m_lastNode = nullptr;
    if (m_fileHandle)
        std::fclose(m_fileHandle);
    m_fileHandle = nullptr;
    m_pendingNode = false;
}

int RecordsFileReader_XML::entityLine() const
{
    // The line of the field the entity stands in (a reference carries none): the parser itself may
    // have read ahead.
    for (const xmlNode *node = xmlTextReaderCurrentNode(m_xmlReader); node; node = node->parent)
        if (node->line > 0)
            return node->line;
    return xmlTextReaderGetParserLineNumber(m_xmlReader);
}

bool RecordsFileReader_XML::nextNode()
{
    if (m_pendingNode) {
        m_pendingNode = false;
        return true;
    }
    if (m_xmlReader && !m_faultReached) {
        const int read = xmlTextReaderRead(m_xmlReader);
        if (read == 1 && !m_faultedReader) {
            m_lastNode = xmlTextReaderCurrentNode(m_xmlReader);
            m_lastKind = xmlTextReaderNodeType(m_xmlReader);
            return true;
        }
        if (read == 1 && !atFault())
            return true;
        // The parser stops at a fault without handing over what it built just before it: the
        // records it closed before the fault are read on from its tree.
        if (read < 0 && !m_faultedReader && !m_pendingError.isEmpty() && m_openAtFault && walkOnAfterFault())
            return true;
        m_faultReached = m_faultedReader != nullptr;
    }
    // The fault becomes the error where reading stops, so the records before it stay good.
    if (!m_pendingError.isEmpty())
        m_sErrorMsg = m_pendingError;
    m_pendingError.clear();
    return false;
}

bool RecordsFileReader_XML::walkOnAfterFault()
{
    // The tree is the parser's no longer: it is freed with the parser, after the walk.
    m_faultedDoc = xmlTextReaderCurrentDoc(m_xmlReader);
    xmlTextReader *walker = m_faultedDoc && m_lastNode ? xmlReaderWalker(m_faultedDoc) : nullptr;
    if (!walker)
        return false;
    m_faultedReader = m_xmlReader;
    m_xmlReader = walker;
    while (xmlTextReaderRead(walker) == 1)
        if (xmlTextReaderCurrentNode(walker) == m_lastNode && xmlTextReaderNodeType(walker) == m_lastKind)
            return xmlTextReaderRead(walker) == 1 && !atFault();
    return false;
}

bool RecordsFileReader_XML::atFault() const
{
    // An element the parser had open ends at the fault: the walk goes neither into what is missing of
    // it nor to its end.
    const xmlNode *node = xmlTextReaderCurrentNode(m_xmlReader);
    if (std::find(m_openAtFault->begin(), m_openAtFault->end(), node) == m_openAtFault->end())
        return false;
    return xmlTextReaderNodeType(m_xmlReader) == kEndElement || !node->children;
}

void RecordsFileReader_XML::logError(const char *message, int line,
                                     std::optional<std::vector<const xmlNode *>> open)
{
    m_openAtFault = std::move(open);
    QString text = stringFromCString(message, std::strlen(message), m_encoding);
    if (!text.endsWith('\n'))
        text += '\n';
    // The text from where the parser stands to the end of that line, read without moving the file.
    QByteArray near;
    if (m_xmlReader && m_fileHandle) {
        const long consumed = xmlTextReaderByteConsumed(m_xmlReader);
        char buffer[kNearTextLimit];
        const ssize_t n = consumed >= 0 ? pread(fileno(m_fileHandle), buffer, sizeof buffer, consumed) : 0;
        near = QByteArray(buffer, n > 0 ? n : 0);
        const qsizetype end = near.indexOf('\n');
        if (end >= 0)
            near.truncate(end);
        if (near.endsWith('\r'))
            near.chop(1);
    }
    m_pendingError =
        QStringLiteral("%1Line %2 near '%3'")
            .arg(text)
            .arg(line)
            .arg(stringFromCString(near.constData(), static_cast<uint64_t>(near.size()), m_encoding));
}

QStringList RecordsFileReader_XML::GetSomeTagNamesByQuickScanFromFile(const QString &path, uint64_t encoding)
{
    RecordsFileReader_XML reader;
    reader.setSourceFileName(path);
    reader.setEncoding(encoding);
    QStringList names;
    if (!reader.openParser())
        return names;
    int mark = -1;
    while (reader.nextNode()) {
        if (xmlTextReaderNodeType(reader.m_xmlReader) != kElement)
            continue;
        const int depth = xmlTextReaderDepth(reader.m_xmlReader);
        if (depth > mark) {
            names.append(QString::fromUtf8(nodeName(reader.m_xmlReader)));
            mark = depth;
        } else if (depth < mark) {
            break;
        }
    }
    return names;
}

void RecordsFileReader_XML::decodeBase64(char *bytes, size_t *length)
{
    // The filter's line mode decodes only lines that end: a value without a line end gets one.
    std::vector<char> text(bytes, bytes + *length);
    if (text.empty() || text.back() != '\n')
        text.push_back('\n');
    BIO *source = BIO_new_mem_buf(text.data(), static_cast<int>(text.size()));
    BIO *base64 = BIO_new(BIO_f_base64());
    if (!source || !base64) {
        BIO_free(source);
        BIO_free(base64);
        *length = 0;
        return;
    }
    BIO_push(base64, source);
    // Decoded bytes are never more than their text, so they are written over it.
    std::vector<char> decoded(*length + 1);
    const int n = BIO_read(base64, decoded.data(), static_cast<int>(decoded.size()));
    BIO_free_all(base64);
    *length = n > 0 ? static_cast<size_t>(n) : 0;
    std::memcpy(bytes, decoded.data(), *length);
}

bool RecordsFileReader_XML::isRecordElement() const
{
    // With a record tag, other elements at the record depth are no records.
    return m_recordTagName.isEmpty() || m_recordTagName.toUtf8() == nodeName(m_xmlReader);
}

int RecordsFileReader_XML::fieldIndex(const char *fieldName) const
{
    return m_fieldIndex.value(QByteArray(fieldName), -1);
}

void RecordsFileReader_XML::collectFieldNames()
{
    const QByteArray tag = m_recordTagName.toUtf8();
    int depth = m_recordTagName.isEmpty() ? 1 : -1;
    bool begun = false;
    QStringList names;
    while (nextNode()) {
        const int kind = xmlTextReaderNodeType(m_xmlReader);
        const int at = xmlTextReaderDepth(m_xmlReader);
        if (kind == kElement && depth < 0) {
            if (tag == nodeName(m_xmlReader))
                depth = at;
            else
                continue;
        }
        if (depth < 0)
            continue;
        if (kind == kElement && begun && at <= depth)
            break;
        if (kind == kEndElement && begun && at == depth)
            break;
        if (kind == kElement && at == depth) {
            begun = true;
            if (m_includeTagAttributes)
                while (xmlTextReaderMoveToNextAttribute(m_xmlReader) == 1)
                    names.append(QString::fromUtf8(nodeName(m_xmlReader)));
            xmlTextReaderMoveToElement(m_xmlReader);
            if (xmlTextReaderIsEmptyElement(m_xmlReader))
                break;
        } else if (kind == kElement && begun && at == depth + 1) {
            names.append(QString::fromUtf8(nodeName(m_xmlReader)));
        }
    }
    if (depth >= 0)
        m_recordTagDepth = depth;
    else
        m_recordTagDepth = -1; // the tag never occurs: no record is read
    m_nTotalFieldsCount = static_cast<uint32_t>(names.size());
    allocInternalArrays();
    m_asFieldNames = names;
    m_fieldIndex.clear();
    for (qsizetype i = names.size() - 1; i >= 0; --i)
        m_fieldIndex.insert(names[i].toUtf8(), static_cast<int>(i));
}

void RecordsFileReader_XML::sampleFieldTypes()
{
    const int depth = m_recordTagDepth;
    int records = 0;
    int current = -1;
    bool base64 = false;
    QByteArray collected;
    while (depth >= 0 && nextNode()) {
        const int kind = xmlTextReaderNodeType(m_xmlReader);
        const int at = xmlTextReaderDepth(m_xmlReader);
        if (kind == kElement && at == depth && isRecordElement()) {
            if (++records > kXmlSampleRecords)
                break;
            if (m_includeTagAttributes) {
                while (xmlTextReaderMoveToNextAttribute(m_xmlReader) == 1) {
                    const int index = fieldIndex(nodeName(m_xmlReader));
                    const xmlChar *value = xmlTextReaderConstValue(m_xmlReader);
                    QByteArray text(value ? reinterpret_cast<const char *>(value) : "");
                    if (index >= 0)
                        updateIfNecessaryFieldTypeAtIndex(static_cast<uint32_t>(index),
                                                          getFieldType(text.data()));
                }
                xmlTextReaderMoveToElement(m_xmlReader);
            }
        } else if (kind == kElement && at == depth + 1 && !xmlTextReaderIsEmptyElement(m_xmlReader)) {
            current = fieldIndex(nodeName(m_xmlReader));
            base64 = current >= 0 && isBase64Field(m_xmlReader);
            collected.clear();
        } else if ((kind == kText || kind == kCData) && at == depth + 2 && current >= 0) {
            const xmlChar *value = xmlTextReaderConstValue(m_xmlReader);
            collected.append(value ? reinterpret_cast<const char *>(value) : "");
        } else if (kind == kEndElement && at == depth + 1 && current >= 0) {
            updateIfNecessaryFieldTypeAtIndex(static_cast<uint32_t>(current),
                                              base64 ? ftcBlob : getFieldType(collected.data()));
            current = -1;
        }
    }
}

bool RecordsFileReader_XML::analysisFileContent()
{
    // The parser hands over every value in UTF-8.
    takeNumberSeparatorsIn(kStringEncodingUTF8);
    setAnalysisError(QString(), QString());
    m_sErrorMsg.clear();
    if (!openParser()) {
        setAnalysisOpenError();
        return false;
    }
    m_nTotalFieldsCount = 0;
    collectFieldNames();
    closeParser();
    // A fault before the first field leaves nothing to map: the analysis says why. A later one is the
    // run's to tell, after the records before it.
    if (!m_sErrorMsg.isEmpty() && m_nTotalFieldsCount == 0) {
        setAnalysisParseError(QStringLiteral("XML"), m_sErrorMsg);
        m_sErrorMsg.clear();
        return false;
    }
    if (openParser()) {
        m_nRemainRecords = -1;
        if (m_rowsRange.location > 1)
            skipRecords(m_rowsRange.location - 1);
        sampleFieldTypes();
    }
    closeParser();
    m_sErrorMsg.clear();
    return true;
}

bool RecordsFileReader_XML::openStream()
{
    m_sErrorMsg.clear();
    takeNumberSeparatorsIn(kStringEncodingUTF8);
    const bool opened = openParser();
    armRowWindow();
    return opened;
}

bool RecordsFileReader_XML::readRecord()
{
    if (m_nRemainRecords == 0 || !m_xmlReader || m_recordTagDepth < 0)
        return false;
    const int depth = m_recordTagDepth;
    clearRecord();
    bool begun = false;
    int current = -1;
    bool base64 = false;
    size_t collected = 0;
    while (nextNode()) {
        const int kind = xmlTextReaderNodeType(m_xmlReader);
        const int at = xmlTextReaderDepth(m_xmlReader);
        if (kind == kElement && at <= depth && begun) {
            m_pendingNode = true;
            break;
        }
        if (kind == kElement && at == depth && !isRecordElement())
            continue;
        if (kind == kElement && at == depth) {
            begun = true;
            if (m_includeTagAttributes) {
                while (xmlTextReaderMoveToNextAttribute(m_xmlReader) == 1) {
                    const int index = fieldIndex(nodeName(m_xmlReader));
                    const xmlChar *value = xmlTextReaderConstValue(m_xmlReader);
                    const char *text = value ? reinterpret_cast<const char *>(value) : "";
                    if (index >= 0)
                        setColumnAtIndex(static_cast<uint32_t>(index), text,
                                         static_cast<uint32_t>(std::strlen(text)));
                }
                xmlTextReaderMoveToElement(m_xmlReader);
            }
            if (xmlTextReaderIsEmptyElement(m_xmlReader))
                break;
        } else if (kind == kElement && at == depth + 1 && begun) {
            if (xmlTextReaderIsEmptyElement(m_xmlReader))
                continue;
            current = fieldIndex(nodeName(m_xmlReader));
            base64 = current >= 0 && isBase64Field(m_xmlReader);
            collected = 0;
        } else if ((kind == kText || kind == kCData) && at == depth + 2 && current >= 0) {
            const xmlChar *value = xmlTextReaderConstValue(m_xmlReader);
            const size_t length = value ? std::strlen(reinterpret_cast<const char *>(value)) : 0;
            char *buffer = streamBufferWithSize(collected + length + 1);
            std::memcpy(buffer + collected, value, length);
            collected += length;
        } else if (kind == kEntityReference && at == depth + 2 && current >= 0) {
            // Entities are never substituted (no file or address is read for one): a value holding one
            // cannot be imported as written, and is not imported as what is left of it. The record is
            // in error; the records after it are read on.
            if (m_recordError.isEmpty())
                m_recordError = QStringLiteral("The entity &%1; is not expanded\nLine %2 near '%1'")
                                    .arg(QString::fromUtf8(nodeName(m_xmlReader)))
                                    .arg(entityLine());
        } else if (kind == kEndElement && at == depth + 1 && begun) {
            if (current >= 0) {
                char *buffer = streamBufferWithSize(collected + 1);
                if (base64)
                    decodeBase64(buffer, &collected);
                setColumnAtIndex(static_cast<uint32_t>(current), buffer, static_cast<uint32_t>(collected));
            }
            current = -1;
            base64 = false;
            collected = 0;
        } else if (kind == kEndElement && at == depth && begun) {
            break;
        }
    }
    if (!begun)
        return false;
    countRecord();
    return true;
}

void RecordsFileReader_XML::closeStream()
{
    closeParser();
    m_sErrorMsg.clear();
}

double RecordsFileReader_XML::fileCurrentPosition() const
{
    if (!m_fileHandle)
        return 0;
    const off_t position = lseek(fileno(m_fileHandle), 0, SEEK_CUR);
    return position < 0 ? 0 : static_cast<double>(position) / 1024.0;
}
