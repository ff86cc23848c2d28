#include "grid/SQLDatasetView+ExportToFile.h"

#include "access/SQLConnection.h"
#include "access/SQLEncoding.h"
#include "app/ApplicationFolders.h"
#include "grid/ExportTime.h"
#include "grid/GridTypes.h"
#include "grid/SQLDatasetView.h"
#include "platform/Localized.h"
#include "platform/NullValue.h"
#include "platform/StringEncoding.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <libxml/tree.h>
#include <libxml/xmlwriter.h>
#include <nlohmann/json.hpp>
#include <openssl/bio.h>
#include <openssl/evp.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

constexpr int64_t kTextBlockRows = 256;
constexpr int64_t kJSONBlockRows = 64;

bool isAsciiSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isQuoteToEscape(char c)
{
    return c == m_szQuoteSet2Use[0] || c == m_szQuoteSet2Use[1];
}

// What one export file has already said in the log and written, across the calls that share its
// handle; dropped when the file is closed.
struct ExportFileState
{
    bool leftOutXmlCharsLogged = false;
    bool writeFailureLogged = false;
    bool rowWritten = false;
    QSet<QString> byteColumnsLogged;
};

std::mutex g_fileStatesLock;
std::unordered_map<FILE *, ExportFileState> g_fileStates;

ExportFileState &fileState(FILE *fp)
{
    std::lock_guard<std::mutex> lock(g_fileStatesLock);
    return g_fileStates[fp];
}

void closeExportFile(FILE *fp)
{
    {
        std::lock_guard<std::mutex> lock(g_fileStatesLock);
        g_fileStates.erase(fp);
    }
    fclose(fp);
}

bool openFileHandleForExport(FILE **fp, const QString &path, bool append)
{
    *fp = nullptr;
    CreateDirectories(QFileInfo(path).absolutePath());
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty())
        return false;
    *fp = fopen(name.constData(), append ? "a+" : "w+");
    return *fp != nullptr;
}

FILE *openOrLog(const QString &path, bool append, ExportWizard *sender)
{
    FILE *fp = nullptr;
    if (openFileHandleForExport(&fp, path, append))
        return fp;
    if (sender) {
        sender->addMessageAndSchedule(QStringLiteral("[Err] [Exp] %1\n%2\n")
                                          .arg(Localized(QStringLiteral("cannotOpenFileForWriting")), path));
        sender->hasErrors = true;
    }
    return nullptr;
}

// A failed write is an error of the export, never a silently short file.
void reportWriteFailure(FILE *fp, const QString &path, ExportWizard *sender)
{
    if (!fp || !ferror(fp))
        return;
    ExportFileState &state = fileState(fp);
    if (sender)
        sender->hasErrors = true;
    if (state.writeFailureLogged || !sender)
        return;
    state.writeFailureLogged = true;
    sender->addMessageAndSchedule(
        QStringLiteral("[Err] [Exp] %1\n%2\n").arg(Localized(QStringLiteral("exportWriteFailed")), path));
}

bool isNumberObject(const QVariant &v)
{
    switch (v.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isZeroNumber(const QVariant &v)
{
    return v.toDouble() == 0.0;
}

bool hasFraction(const QVariant &v)
{
    if (v.userType() != QMetaType::Double && v.userType() != QMetaType::Float)
        return false;
    const double d = v.toDouble();
    return std::isfinite(d) && d != std::floor(d);
}

QString numberText(const QVariant &v, char decimalSymbol)
{
    QString text;
    if (v.userType() == QMetaType::Double || v.userType() == QMetaType::Float)
        text = QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest);
    else if (v.userType() == QMetaType::Bool)
        text = v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    else if (v.userType() == QMetaType::ULongLong || v.userType() == QMetaType::UInt)
        text = QString::number(v.toULongLong());
    else
        text = QString::number(v.toLongLong());
    if (decimalSymbol != '.' && decimalSymbol != 0)
        text.replace(u'.', QLatin1Char(decimalSymbol));
    return text;
}

// One exported column: its field and what the writers name it.
struct ExportColumn
{
    const SQLDatasetField *field;
    QString name;    // composed name, the row dictionary's key
    QByteArray tag;  // XML element name in UTF-8
    QByteArray head; // header text in the file's encoding
};

QList<ExportColumn> exportColumns(const SQLDataset &dataset, bool allFields,
                                  const QStringList &fieldsToExport, bool leaveHiddenOut, bool oracle,
                                  uint64_t encoding)
{
    const QSet<QString> wanted(fieldsToExport.cbegin(), fieldsToExport.cend());
    QList<ExportColumn> columns;
    for (const DatasetFieldRef &f : dataset.fieldsInOrder()) {
        if (!allFields && !wanted.contains(f->composedName))
            continue;
        if (leaveHiddenOut && oracle &&
            (f->composedName == OracleExtraColumn_ROWID || f->composedName == OracleExtraColumn_ROWNUM))
            continue;
        columns.append({f.get(), f->composedName, ExportXMLElementName(f->composedName, oracle).toUtf8(),
                        cStringFromString(f->composedName, encoding, nullptr)});
    }
    return columns;
}

// The value text T of a value that is no null, number or byte data.
QString valueText(const QVariant &v, const SQLDatasetField &field, const ExportOptions &options,
                  SQLConnection *connection)
{
    const int type = field.typeEnum();
    const QString text = v.toString();
    if (type >= 1 && type <= 9) {
        QString decimal;
        return ExportDecimalText(text, options.decimalSymbol, &decimal) ? decimal : text;
    }
    const int serverType = connection ? connection->serverType() : 0;
    if (((type >= 10 && type <= 15) || type == 17) && serverType != kServerTypeOracle &&
        serverType != kServerTypeSQLServer)
        return ExportTime(text, options, type, serverType, connection ? connection->serverVersion() : 0)
            .description();
    return text;
}

// XML 1.0 holds no control characters but tab, line feed and carriage return, no U+FFFE/U+FFFF and
// no unpaired surrogate; they are left out. Answers whether any was.
bool removeCharactersXmlCannotHold(QString *text)
{
    const auto holds = [](const QString &in, qsizetype i, bool *pair) {
        const char16_t c = in[i].unicode();
        *pair = QChar::isHighSurrogate(c) && i + 1 < in.size() && QChar::isLowSurrogate(in[i + 1].unicode());
        return *pair || ((c >= 0x20 || c == 0x09 || c == 0x0A || c == 0x0D) && c != 0xFFFE && c != 0xFFFF &&
                         !QChar::isSurrogate(c));
    };
    const QString &in = *text;
    qsizetype bad = 0;
    bool pair = false;
    for (; bad < in.size(); bad += pair ? 2 : 1)
        if (!holds(in, bad, &pair))
            break;
    if (bad >= in.size())
        return false;
    QString out = in.left(bad);
    for (qsizetype i = bad; i < in.size(); i += pair ? 2 : 1)
        if (holds(in, i, &pair))
            out += in.mid(i, pair ? 2 : 1);
    *text = out;
    return true;
}

// The escaped content of one element: libxml2's escaping (&amp; &lt; &gt; &quot; &#13;), and the
// apostrophe as &apos;.
QByteArray xmlEscaped(const QByteArray &utf8)
{
    xmlChar *escaped = xmlEncodeSpecialChars(nullptr, reinterpret_cast<const xmlChar *>(utf8.constData()));
    QByteArray out(reinterpret_cast<const char *>(escaped));
    xmlFree(escaped);
    out.replace('\'', "&apos;");
    return out;
}

// The byte sink of one writer call: plain file writes, or libxml2's writer over the file when the XML
// needs its escaping and output encoding.
class ExportSink
{
public:
    ExportSink(FILE *fp, bool xml, uint64_t encoding) : m_fp(fp)
    {
        if (!xml)
            return;
        xmlCharEncodingHandlerPtr handler = nullptr;
        if (encoding != kStringEncodingUTF8)
            if (const StringEncodingInfo *info = FindStringEncoding(encoding))
                handler = xmlFindCharEncodingHandler(*info->ianaName ? info->ianaName : info->iconvName);
        xmlOutputBufferPtr out = xmlOutputBufferCreateFile(fp, handler);
        m_writer = out ? xmlNewTextWriter(out) : nullptr;
    }
    ~ExportSink()
    {
        if (m_writer)
            xmlFreeTextWriter(m_writer); // flushes; the file stays open
        fflush(m_fp);
    }
    void write(const char *bytes, size_t length)
    {
        if (length == 0)
            return;
        if (m_writer)
            xmlTextWriterWriteRawLen(m_writer, reinterpret_cast<const xmlChar *>(bytes),
                                     static_cast<int>(length));
        else
            fwrite(bytes, 1, length, m_fp);
    }
    void write(const QByteArray &bytes) { write(bytes.constData(), static_cast<size_t>(bytes.size())); }
    void write(const std::string &bytes) { write(bytes.data(), bytes.size()); }
    void write(char c) { write(&c, 1); }
    // A text field through the formatting buffer, in chunks for fields longer than it.
    void writeField(char *buffer, const QByteArray &bytes, char delimiter, char qualifier, bool force)
    {
        const char *next = bytes.constData();
        const char *end = next + bytes.size();
        bool enclosed = false;
        bool first = true;
        do {
            size_t written = 0;
            next = sprintStringField(next, end, buffer, &written, delimiter, qualifier, 0, force, first,
                                     &enclosed);
            write(buffer, written);
            first = false;
        } while (next);
    }

private:
    FILE *m_fp;
    xmlTextWriterPtr m_writer = nullptr;
};

// Rows of one call: every row, or the selected ones in the order the wizard gives.
class ExportRows
{
public:
    ExportRows(int64_t rowCount, ExportWizard *sender) : m_count(rowCount)
    {
        if (sender && sender->selectedRowsOnly()) {
            m_selected = sender->getSelectedRowEnumerator();
            m_useSelection = true;
        }
    }
    bool next(int64_t *index)
    {
        if (m_counter >= m_count)
            return false;
        if (m_useSelection) {
            if (m_counter >= m_selected.size())
                return false;
            *index = m_selected[m_counter];
        } else {
            *index = m_counter;
        }
        ++m_counter;
        return true;
    }
    int64_t counter() const { return m_counter; }

private:
    int64_t m_count;
    int64_t m_counter = 0;
    bool m_useSelection = false;
    QList<int64_t> m_selected;
};

// Progress once per block of rows, where pause and cancel are looked at. False: leave the row loop.
class ExportProgress
{
public:
    ExportProgress(ExportWizard *sender, int64_t block) : m_sender(sender), m_block(block) {}
    bool rowWritten(int64_t index)
    {
        ++m_written;
        if (!m_sender || index == 0 || index % m_block != 0)
            return true;
        report(m_block);
        while (m_sender->pause.load()) {
            QThread::msleep(10);
            if (m_sender->signaledCanelExport.load())
                return false;
        }
        return !m_sender->signaledCanelExport.load();
    }
    void finish()
    {
        if (m_sender && m_written > m_reported)
            report(m_written - m_reported);
    }

private:
    void report(int64_t rows)
    {
        m_sender->progressIncrementBy(rows);
        m_sender->processedRecords += rows;
        m_reported += rows;
    }
    ExportWizard *m_sender;
    int64_t m_block;
    int64_t m_written = 0;
    int64_t m_reported = 0;
};

} // namespace

const char *sprintStringField(const char *source, const char *end, char *buffer, size_t *written,
                              char delimiter, char qualifier, char escape, bool force, bool first,
                              bool *enclosed)
{
    size_t out = 0;
    if (qualifier == 0) {
        const size_t n = std::min<size_t>(static_cast<size_t>(end - source), m_iBufferSize);
        memcpy(buffer, source, n);
        *written = n;
        return source + n < end ? source + n : nullptr;
    }
    if (first) {
        const size_t n = static_cast<size_t>(end - source);
        *enclosed = force || (n > 0 && (memchr(source, delimiter, n) != nullptr ||
                                        isAsciiSpace(static_cast<unsigned char>(source[0])) ||
                                        isAsciiSpace(static_cast<unsigned char>(end[-1]))));
        if (*enclosed)
            buffer[out++] = qualifier;
    }
    // A chunk ends with room left for a doubled byte and the closing qualifier.
    while (source < end && out + 3 <= m_iBufferSize) {
        const char c = *source++;
        if (isQuoteToEscape(c)) {
            if (escape)
                buffer[out++] = escape;
            else if (c == qualifier)
                buffer[out++] = c;
        } else if (escape && c == escape && *enclosed) {
            buffer[out++] = c;
        }
        buffer[out++] = c;
    }
    if (source < end) {
        *written = out;
        return source;
    }
    if (*enclosed)
        buffer[out++] = qualifier;
    *written = out;
    return nullptr;
}

QString encodeBase64(const QByteArray &data)
{
    if (data.isEmpty())
        return QString();
    BIO *b64 = BIO_new(BIO_f_base64());
    BIO *mem = BIO_new(BIO_s_mem());
    BIO_push(b64, mem);
    BIO_write(b64, data.constData(), static_cast<int>(data.size()));
    (void)BIO_flush(b64);
    char *bytes = nullptr;
    const long n = BIO_get_mem_data(mem, &bytes);
    const QString text = QString::fromLatin1(bytes, static_cast<qsizetype>(n));
    BIO_free_all(b64);
    return text;
}

QString ExportXMLElementName(const QString &composedName, bool oracle)
{
    QString name = composedName;
    name.replace(u' ', u'_');
    if (oracle && name != composedName &&
        (name == OracleExtraColumn_ROWID || name == OracleExtraColumn_ROWNUM))
        name += u'_';
    if (name.isEmpty())
        return QStringLiteral("_");
    const QByteArray utf8 = name.toUtf8();
    if (xmlValidateName(reinterpret_cast<const xmlChar *>(utf8.constData()), 0) == 0)
        return name;
    // Character by character: the first must start a name, the others may follow a letter.
    QString fixed;
    for (qsizetype i = 0; i < name.size(); ++i) {
        qsizetype len = name[i].isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const QString c = name.mid(i, len);
        const QByteArray probe = ((fixed.isEmpty() ? QString() : QStringLiteral("a")) + c).toUtf8();
        fixed += xmlValidateName(reinterpret_cast<const xmlChar *>(probe.constData()), 0) == 0
                     ? c
                     : QStringLiteral("_");
        i += len - 1;
    }
    return fixed;
}

bool ExportDecimalText(const QString &text, char decimalSymbol, QString *out)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    QString digits;
    qsizetype pointAt = -1;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (c == u'.' && pointAt < 0)
            pointAt = digits.size();
        else
            break;
    }
    if (digits.isEmpty())
        return false;
    if (pointAt < 0)
        pointAt = digits.size();
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        bool expNegative = false;
        if (j < n && (text[j] == u'-' || text[j] == u'+'))
            expNegative = text[j++] == u'-';
        int exponent = 0;
        bool any = false;
        for (; j < n && text[j] >= u'0' && text[j] <= u'9'; ++j) {
            exponent = std::min(exponent * 10 + (text[j].unicode() - u'0'), 100000);
            any = true;
        }
        if (any) {
            if (exponent > 400)
                return false;
            pointAt += expNegative ? -exponent : exponent;
        }
    }
    while (pointAt < 0) {
        digits.prepend(u'0');
        ++pointAt;
    }
    while (pointAt > digits.size())
        digits += u'0';
    QString whole = digits.left(pointAt);
    QString fraction = digits.mid(pointAt);
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    QString result = whole;
    if (!fraction.isEmpty()) {
        if (decimalSymbol)
            result += QLatin1Char(decimalSymbol);
        result += fraction;
    }
    if (negative && result != QStringLiteral("0"))
        result.prepend(u'-');
    *out = result;
    return true;
}

FILE *SQLDatasetView::exportRowsToXMLFile(const QString &fileName, const ExportOptions &options,
                                          ExportWizard *sender, bool start, bool end, FILE *fp,
                                          bool allFields, const QStringList &fieldsToExport)
{
    ExportOptions xml = options;
    xml.fieldDelimiter = 0;
    return exportRowsToTextFile(fileName, xml, sender, start, end, fp, allFields, fieldsToExport);
}

FILE *SQLDatasetView::exportRowsToTextFile(const QString &fileName, const ExportOptions &options,
                                           ExportWizard *sender, bool start, bool end, FILE *fp,
                                           bool allFields, const QStringList &fieldsToExport)
{
    if (start) {
        fp = openOrLog(fileName, options.append, sender);
        if (!fp)
            return nullptr;
    }
    if (!fp)
        return nullptr;
    const bool isXML = options.fieldDelimiter == 0;
    // Each call writes the batch the grid holds now: rows cached from the last one are gone.
    removeRowCacheForRow(0, true, true);
    SQLConnection *connection = m_dataset ? m_dataset->connection() : nullptr;
    const bool oracle = connection && connection->serverType() == kServerTypeOracle;
    const std::string &rd = options.rowDelimiter;
    const char delimiter = options.fieldDelimiter;
    const char qualifier = options.quotedFieldsChar;
    ExportFileState &state = fileState(fp);
    std::vector<char> buffer(m_iBufferSize);
    {
        ExportSink sink(fp, isXML, options.encoding);
        const QList<ExportColumn> columns =
            m_dataset ? exportColumns(*m_dataset, allFields, fieldsToExport, true, oracle, options.encoding)
                      : QList<ExportColumn>();
        if (start && isXML) {
            if (options.encoding == kStringEncodingUTF8 || !FindStringEncoding(options.encoding)) {
                sink.write(std::string("<?xml version=\"1.0\"?>"));
            } else {
                const StringEncodingInfo *info = FindStringEncoding(options.encoding);
                sink.write("<?xml version=\"1.0\" encoding=\"" +
                           std::string(*info->ianaName ? info->ianaName : info->iconvName) + "\"?>");
            }
            sink.write(rd);
            sink.write(std::string("<RECORDS>"));
            sink.write(rd);
        } else if (start && options.includeColumnTitles) {
            const char headQualifier = qualifier ? qualifier : '"';
            for (qsizetype c = 0; c < columns.size(); ++c) {
                if (c > 0)
                    sink.write(delimiter);
                const QByteArray &head = columns[c].head;
                const bool force = qualifier != 0 || head.contains('\n') || head.contains(delimiter);
                sink.writeField(buffer.data(), head, delimiter, headQualifier, force);
            }
            sink.write(rd);
        }

        QStringList byteColumns;
        bool leftOutXmlChars = false;
        ExportRows rows(numberOfRows(), sender);
        ExportProgress progress(sender, kTextBlockRows);
        int64_t index = 0;
        while (rows.next(&index)) {
            const QVariantMap row = getRowAtIndex(index);
            if (isXML) {
                sink.write(std::string("<RECORD>"));
                sink.write(rd);
            }
            for (qsizetype c = 0; c < columns.size(); ++c) {
                const ExportColumn &column = columns[c];
                const SQLDatasetField &field = *column.field;
                const QVariant v = row.value(column.name);
                const bool isNull = !v.isValid() || IsNullValue(v);
                const bool serverObject = oracle && (field.typeEnum() == 43 || field.typeEnum() == 44);
                if (!isXML) {
                    if (c > 0)
                        sink.write(delimiter);
                    if (isNull || serverObject)
                        continue;
                    if (isNumberObject(v)) {
                        if (options.blankIfZero && isZeroNumber(v))
                            continue;
                        const QByteArray n = numberText(v, options.decimalSymbol).toLatin1();
                        if (qualifier) {
                            sink.write(qualifier);
                            sink.write(n);
                            sink.write(qualifier);
                        } else if (options.decimalSymbol == delimiter && hasFraction(v)) {
                            sink.write('"');
                            sink.write(n);
                            sink.write('"');
                        } else {
                            sink.write(n);
                        }
                        continue;
                    }
                    if (v.userType() == QMetaType::QByteArray) {
                        if (!byteColumns.contains(column.name) &&
                            !state.byteColumnsLogged.contains(column.name))
                            byteColumns.append(column.name);
                        continue;
                    }
                    const QByteArray bytes = cStringFromString(valueText(v, field, options, connection),
                                                               options.encoding, nullptr);
                    if (bytes.isEmpty())
                        continue;
                    if (qualifier)
                        sink.writeField(buffer.data(), bytes, delimiter, qualifier, true);
                    else if (bytes.contains('\n') || bytes.contains(delimiter))
                        sink.writeField(buffer.data(), bytes, delimiter, '"', true);
                    else
                        sink.write(bytes);
                    continue;
                }
                if (isNull)
                    continue;
                sink.write('\t');
                sink.write('<');
                sink.write(column.tag);
                if (serverObject) {
                    sink.write(std::string("></"));
                } else if (isNumberObject(v)) {
                    sink.write('>');
                    sink.write(numberText(v, options.decimalSymbol).toLatin1());
                    sink.write(std::string("</"));
                } else if (v.userType() == QMetaType::QByteArray) {
                    sink.write(std::string(" dt=\"bin.base64\">"));
                    sink.write(encodeBase64(v.toByteArray()).toLatin1());
                    sink.write(std::string("</"));
                } else {
                    QString text = valueText(v, field, options, connection);
                    leftOutXmlChars |= removeCharactersXmlCannotHold(&text);
                    sink.write('>');
                    sink.write(xmlEscaped(text.toUtf8()));
                    sink.write(std::string("</"));
                }
                sink.write(column.tag);
                sink.write('>');
                sink.write(rd);
            }
            if (isXML) {
                sink.write(std::string("</RECORD>"));
                sink.write(rd);
            } else {
                sink.write(rd);
            }
            if (!progress.rowWritten(rows.counter() - 1))
                break;
        }
        progress.finish();
        const bool cancelled = sender && sender->signaledCanelExport.load();
        if (isXML && (end || cancelled)) {
            sink.write(std::string("</RECORDS>"));
            sink.write(rd);
        }
        if (sender && !byteColumns.isEmpty()) {
            for (const QString &name : byteColumns)
                state.byteColumnsLogged.insert(name);
            sender->addMessageAndSchedule(QStringLiteral("[Wrn] [Exp] %1 %2\n")
                                              .arg(Localized(QStringLiteral("exportByteValuesLeftOut")),
                                                   byteColumns.join(QStringLiteral(", "))));
        }
        if (sender && leftOutXmlChars && !state.leftOutXmlCharsLogged) {
            state.leftOutXmlCharsLogged = true;
            sender->addMessageAndSchedule(
                QStringLiteral("[Wrn] [Exp] %1\n%2\n")
                    .arg(Localized(QStringLiteral("exportXmlCharactersLeftOut")), fileName));
        }
    }
    reportWriteFailure(fp, fileName, sender);
    if (end || (sender && sender->signaledCanelExport.load())) {
        closeExportFile(fp);
        return nullptr;
    }
    return fp;
}

FILE *SQLDatasetView::beforeExportRowsToJSONFile(const QString &fileName, const ExportOptions &options,
                                                 ExportWizard *sender, FILE *fp)
{
    (void)fp;
    FILE *file = openOrLog(fileName, options.append, sender);
    if (!file)
        return nullptr;
    fileState(file);
    fwrite("{\n\"RECORDS\":[\n", 1, 14, file);
    reportWriteFailure(file, fileName, sender);
    return file;
}

FILE *SQLDatasetView::exportRowsToJSONFile(const QString &fileName, const ExportOptions &options,
                                           ExportWizard *sender, bool start, bool end, FILE *fp,
                                           bool allFields, const QStringList &fieldsToExport)
{
    (void)start;
    (void)end;
    if (!fp || !m_dataset)
        return fp;
    SQLConnection *connection = m_dataset->connection();
    const bool oracle = connection && connection->serverType() == kServerTypeOracle;
    const QList<ExportColumn> columns =
        exportColumns(*m_dataset, allFields, fieldsToExport, false, oracle, kStringEncodingUTF8);
    ExportFileState &state = fileState(fp);
    removeRowCacheForRow(0, true, true);
    ExportRows rows(numberOfRows(), sender);
    ExportProgress progress(sender, kJSONBlockRows);
    int64_t index = 0;
    std::string line;
    while (rows.next(&index)) {
        const QVariantMap row = getRowAtIndex(index);
        // Rows are separated across the calls of one file, whichever call wrote the first row.
        line = state.rowWritten ? ",\n{\n" : "{\n";
        state.rowWritten = true;
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const ExportColumn &column = columns[c];
            const QVariant v = row.value(column.name);
            QString value;
            if (!v.isValid() || IsNullValue(v))
                value = QString("");
            else if (isNumberObject(v))
                value = numberText(v, options.decimalSymbol);
            else if (v.userType() == QMetaType::QByteArray)
                value = column.field->typeIsBinary() && connection
                            ? connection->stringWithCString(v.toByteArray().constData(),
                                                            static_cast<uint64_t>(v.toByteArray().size()))
                            : QString("");
            else
                value = valueText(v, *column.field, options, connection);
            nlohmann::json entry = nlohmann::json::object();
            entry[column.name.toStdString()] = value.toStdString();
            const std::string text = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            if (c > 0)
                line += ",\n";
            line.append(text, 1, text.size() - 2);
        }
        line += "\n}";
        fwrite(line.data(), 1, line.size(), fp);
        if (!progress.rowWritten(rows.counter() - 1))
            break;
    }
    progress.finish();
    reportWriteFailure(fp, fileName, sender);
    return fp;
}

void SQLDatasetView::afterExportRowsToJSONFile(FILE *fp)
{
    if (!fp)
        return;
    fwrite("\n]\n}", 1, 4, fp);
    closeExportFile(fp);
}
