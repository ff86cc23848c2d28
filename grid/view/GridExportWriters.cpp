/*
 * Writes the rows a grid holds to delimited text, XML or JSON, one batch per call, with the open
 * FILE handed from call to call. Each call lets exportColumns settle where the values stand, reads
 * each row under the dataset's lock through ExportRowValues and writes it; text and XML go through
 * ExportSink, which also converts the encoding. What must outlast a call, such as the path, the
 * sender and the warnings already logged, is kept in g_fileStates under the FILE pointer.
 * closeExportFile ends a file by committing it, or by discarding it after a cancel.
 */
#include "grid/view/GridExportWriters.h"

#include "access/RawValueConversion.h"
#include "access/SQLConnection.h"
#include "access/SQLEncoding.h"
#include "app/ApplicationFolders.h"
#include "grid/ExportTime.h"
#include "grid/ExportWizard.h"
#include "grid/GridTypes.h"
#include "grid/SQLDataset.h"
#include "grid/view/GridExportFormatting.h"
#include "grid/view/GridExportHost.h"
#include "platform/AtomicFile.h"
#include "platform/Localized.h"
#include "platform/NullValue.h"
#include "platform/StringEncoding.h"
#include "platform/XmlCharacters.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QThread>
#include <libxml/tree.h>
#include <libxml/xmlwriter.h>
#include <openssl/bio.h>
#include <openssl/evp.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

// Rows between two looks at pause and cancel, so about this many rows may still be written after
// the user cancels.
constexpr int64_t kTextBlockRows = 256;
constexpr int64_t kJSONBlockRows = 64;

// Unlike isspace, the answer does not depend on the C locale.
bool isAsciiSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isQuoteToEscape(char c)
{
    return c == m_szQuoteSet2Use[0] || c == m_szQuoteSet2Use[1];
}

// What one export file has already said in the log and written, across the calls that share its
// handle, and whom to tell when it cannot be put in place; dropped when the file is closed.
struct ExportFileState
{
    QString path;
    ExportWizard *sender = nullptr;
    bool leftOutXmlCharsLogged = false;
    bool writeFailureLogged = false;
    bool rowWritten = false;
    QSet<QString> byteColumnsLogged;
};

// Guards the map, not the states in it: fileState hands out a reference that is used after the
// lock is gone. The state of one file is therefore for one thread at a time.
std::mutex g_fileStatesLock;
std::unordered_map<FILE *, ExportFileState> g_fileStates;

// The first call for a handle creates an empty state. The reference stays good while other files
// are added, because an unordered_map does not move its elements when it rehashes; it ends when
// closeExportFile erases the entry.
ExportFileState &fileState(FILE *fp)
{
    std::lock_guard<std::mutex> lock(g_fileStatesLock);
    return g_fileStates[fp];
}

void logWriteFailure(ExportFileState &state)
{
    // Set before the test for a message already logged, so a later failure still marks the export
    // as failed although nothing more is said.
    if (state.sender)
        state.sender->hasErrors = true;
    if (state.writeFailureLogged || !state.sender)
        return;
    state.writeFailureLogged = true;
    state.sender->addMessageAndSchedule(QStringLiteral("[Err] [Exp] %1\n%2\n")
                                            .arg(Localized(QStringLiteral("exportWriteFailed")), state.path));
}

// The one finishing step of every export file: it is written beside its name and put in place whole
// when it is kept. One that is dropped, stopped by the user or cannot be completed leaves the previous
// file as it was, as a kill would, and takes its temporary file with it.
void closeExportFile(FILE *fp, bool keep = true)
{
    // The state is copied out and its entry erased before the stream is given up. The C library
    // may hand the same FILE address to the next file opened, which would otherwise start with
    // this file's flags and sender.
    ExportFileState state;
    {
        std::lock_guard<std::mutex> lock(g_fileStatesLock);
        auto found = g_fileStates.find(fp);
        if (found != g_fileStates.end()) {
            state = found->second;
            g_fileStates.erase(found);
        }
    }
    // A cancel outweighs keep: a file finished with keep set is still discarded once its sender
    // has signalled the cancel. Without a sender, keep alone decides.
    const bool stopped = state.sender && state.sender->signaledCanelExport.load();
    if (!keep || stopped) {
        DiscardFileStream(fp);
        return;
    }
    if (!CommitFileStream(fp))
        logWriteFailure(state);
}

bool openFileHandleForExport(FILE **fp, const QString &path, bool append)
{
    *fp = nullptr;
    // The folder has to exist first, because the temporary file is made beside the final name.
    CreateDirectories(QFileInfo(path).absolutePath());
    // What killed exports into this folder left half-written (of any file, not only this one's), as
    // long as no live export holds it.
    RemoveStaleTemporaryFilesOfFolder(QFileInfo(path).absolutePath(), {"csv", "txt", "xml", "json"});
    *fp = OpenFileStreamAtomically(path, append);
    return *fp != nullptr;
}

FILE *openOrLog(const QString &path, bool append, ExportWizard *sender)
{
    FILE *fp = nullptr;
    if (openFileHandleForExport(&fp, path, append)) {
        // Later calls get only the FILE; the path and sender recorded here let them report a
        // failed write by name and mark the export.
        ExportFileState &state = fileState(fp);
        state.path = path;
        state.sender = sender;
        return fp;
    }
    if (sender) {
        sender->addMessageAndSchedule(QStringLiteral("[Err] [Exp] %1\n%2\n")
                                          .arg(Localized(QStringLiteral("cannotOpenFileForWriting")), path));
        sender->hasErrors = true;
    }
    return nullptr;
}

// A failed write is an error of the export, never a silently short file.
void reportWriteFailure(FILE *fp)
{
    // The error flag of a stream stays set until it is cleared, so one check after many writes
    // catches a failure in any of them, provided that the buffered bytes have been flushed.
    if (fp && ferror(fp))
        logWriteFailure(fileState(fp));
}

// A Bool counts as a number too, so it is written as 1 or 0, in JSON as well.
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

// True for 1.5, false for 2.0, for whole-number types, and for infinity and NaN. The text writer
// uses it to tell whether the number's text will hold a decimal symbol.
bool hasFraction(const QVariant &v)
{
    if (v.userType() != QMetaType::Double && v.userType() != QMetaType::Float)
        return false;
    const double d = v.toDouble();
    return std::isfinite(d) && d != std::floor(d);
}

// Fixed notation with the fewest digits that read back as the same double: 0.1 gives 0.1, and 1e21
// is written out with its 21 zeros. Unsigned types have their own branch because a value above the
// signed 64-bit maximum, such as 18446744073709551615, would not survive toLongLong.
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

// One exported column: its field, where its value stands in a row, and what the writers name it.
struct ExportColumn
{
    // A plain pointer to a field the dataset holds, as source is. The columns must not outlive
    // those fields, and each writer call builds them anew.
    const SQLDatasetField *field;
    QString name;    // composed name, the row dictionary's key
    QByteArray tag;  // XML element name in UTF-8
    QByteArray head; // header text in the file's encoding
    // The value under the name in a row: the last field of that name, as the row dictionary keeps it
    // (-1: none), and the field that value is read with.
    int position = -1;
    const SQLDatasetField *source = nullptr;
    // The value is text that needs no object on its way to the file: the bytes go as they are (Text),
    // or through the plain form of their leading number (Decimal), when both ends are UTF-8.
    enum class Bytes { No, Text, Decimal } bytes = Bytes::No;
};

QList<ExportColumn> exportColumns(const SQLDataset &dataset, bool allFields,
                                  const QStringList &fieldsToExport, bool leaveHiddenOut, bool oracle,
                                  uint64_t encoding)
{
    // Columns come out in the dataset's order: fieldsToExport only selects, and its own order has
    // no effect. A name borne by two fields selects both.
    const QSet<QString> wanted(fieldsToExport.cbegin(), fieldsToExport.cend());
    const QList<DatasetFieldRef> &fields = dataset.fieldsInOrder();
    // A field past the row buffer's column count has no stored value. Kept out of the map, it ends
    // with position -1 and a null source, unless an earlier field shares its name.
    const qsizetype stored = std::min<qsizetype>(fields.size(), dataset.gridData()->column_count);
    // With the names A, B, A the map ends as A to 2 and B to 1, so both A columns read position 2
    // and have field 2 as their source.
    QHash<QString, int> lastOfName;
    for (qsizetype i = 0; i < stored; ++i)
        lastOfName.insert(fields[i]->composedName, static_cast<int>(i));
    QList<ExportColumn> columns;
    for (const DatasetFieldRef &f : fields) {
        if (!allFields && !wanted.contains(f->composedName))
            continue;
        // The text and XML writers ask for this; the JSON writer passes false and so keeps
        // Oracle's hidden columns.
        if (leaveHiddenOut && oracle &&
            (f->composedName == OracleExtraColumn_ROWID || f->composedName == OracleExtraColumn_ROWNUM))
            continue;
        ExportColumn column{f.get(), f->composedName,
                            ExportXMLElementName(f->composedName, oracle, encoding).toUtf8(),
                            cStringFromString(f->composedName, encoding, nullptr)};
        column.position = lastOfName.value(f->composedName, -1);
        column.source = column.position >= 0 ? fields[column.position].get() : nullptr;
        columns.append(column);
    }
    return columns;
}

// The value text T of a value that is no null, number or byte data.
QString valueText(const QVariant &v, const SQLDatasetField &field, const ExportOptions &options,
                  SQLConnection *connection)
{
    // The type ranges tested here are tested again in planTextBytes and isNumericField. They have
    // to change together, or the byte path and the object path would write the same value
    // differently.
    const int type = field.typeEnum();
    const QString text = v.toString();
    if (type >= 1 && type <= 9) {
        QString decimal;
        // A text that does not begin with a number is kept as it stands, so nothing is lost when
        // the plain form cannot be made.
        return ExportDecimalText(text, options.decimalSymbol, &decimal) ? decimal : text;
    }
    const int serverType = connection ? connection->serverType() : 0;
    if (((type >= 10 && type <= 15) || type == 17) && serverType != kServerTypeOracle &&
        serverType != kServerTypeSQLServer)
        return ExportTime(text, options, type, serverType, connection ? connection->serverVersion() : 0)
            .description();
    return text;
}

// Which text columns of a text file may skip the objects: the value's text is its bytes read as
// UTF-8, and the file is UTF-8, so valid bytes come out as they went in.
void planTextBytes(QList<ExportColumn> *columns, uint64_t gridEncoding, const ExportOptions &options,
                   int serverType)
{
    // With another encoding at either end the columns keep Bytes::No and take the object path. The
    // JSON writer passes options already set to UTF-8, and a text file in a wide encoding is
    // formatted in UTF-8, so both can still qualify.
    if (gridEncoding != kStringEncodingUTF8 || options.encoding != kStringEncodingUTF8)
        return;
    for (ExportColumn &column : *columns) {
        // The bytes may be used only when a column is read with its own field. With a repeated
        // name the earlier column shows the last field's value, whose type may differ, so it goes
        // through the objects.
        if (column.source != column.field || !RawValueBecomesText(column.field->typeEnum(), serverType))
            continue;
        const int type = column.field->typeEnum();
        const bool rewrittenTime = ((type >= 10 && type <= 15) || type == 17) &&
                                   serverType != kServerTypeOracle && serverType != kServerTypeSQLServer;
        if (type >= 1 && type <= 9)
            column.bytes = ExportColumn::Bytes::Decimal;
        else if (!rewrittenTime)
            column.bytes = ExportColumn::Bytes::Text;
    }
}

// Bytes that read as UTF-8 and write back unchanged: valid UTF-8 without the byte order mark that
// the reading would drop.
bool roundTripsAsUTF8(const char *bytes, uint64_t length)
{
    if (length >= 3 && memcmp(bytes, "\xEF\xBB\xBF", 3) == 0)
        return false;
    // ASCII needs no validation, so the check starts at the first byte of 0x80 or more; what
    // stands before it is whole characters. An empty value passes.
    for (uint64_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return QByteArrayView(bytes + i, static_cast<qsizetype>(length - i)).isValidUtf8();
    return true;
}

// The values of one row straight from the grid's row buffer, converted as getRowAtIndex converts
// them, without a dictionary per row. The row lock is held from load() to release().
class ExportRowValues
{
public:
    ExportRowValues(SQLDataset *dataset, uint64_t encoding) : m_dataset(dataset), m_encoding(encoding)
    {
        SQLConnection *connection = dataset ? dataset->connection() : nullptr;
        m_serverType = connection ? connection->serverType() : 0;
    }
    // Each load needs a release before the next one: the new lock is taken while the old one is
    // still held, and a thread must not lock the same std::mutex twice.
    void load(int64_t index)
    {
        m_row = nullptr;
        if (!m_dataset)
            return;
        m_lock = std::unique_lock<std::mutex>(m_dataset->rowLock());
        const tabu_table *table = m_dataset->gridData();
        // An index past the buffer's row count leaves m_row null. The writers still write that
        // row, with columns that have no value.
        if (index >= 0 && static_cast<uint64_t>(index) < table->row_count)
            m_row = tabu_table_row(table, static_cast<uint64_t>(index));
    }
    // The pointers raw() hands out lead into the row buffer, so they have to be used up before
    // this call.
    void release()
    {
        m_row = nullptr;
        if (m_lock.owns_lock())
            m_lock.unlock();
    }
    // The raw value of a column; false when the row has none under its name (no object either).
    bool raw(const ExportColumn &column, const char **bytes, uint64_t *length) const
    {
        if (!m_row || column.position < 0)
            return false;
        *bytes = m_row->values[column.position];
        *length = m_row->lengths[column.position];
        return true;
    }
    // Converts with source rather than field, so that the type fits the bytes at position. Without
    // a row or a position the result is an invalid QVariant, which the writers treat as a null.
    QVariant value(const ExportColumn &column) const
    {
        const char *bytes = nullptr;
        uint64_t length = 0;
        if (!raw(column, &bytes, &length))
            return QVariant();
        const SQLDatasetField &f = *column.source;
        return ObjectFromRawDataWithUDDT(bytes, length, f.typeEnum(), m_encoding, false, m_serverType,
                                         f.isunsigned, true, m_serverType);
    }

private:
    SQLDataset *m_dataset;
    uint64_t m_encoding;
    int32_t m_serverType = 0;
    std::unique_lock<std::mutex> m_lock;
    const tabu_row *m_row = nullptr;
};

// A field of a file without a qualifier is still put in double quotes where a CSV reader would
// otherwise misread it: a line break (a lone CR too), the delimiter, or a quote at its start.
bool needsQuotesWithoutQualifier(const char *bytes, size_t length, char delimiter)
{
    // With a comma as delimiter, a,b is quoted and so is a text that starts with a quote, while
    // a"b goes out as it is. The length is tested first because bytes[0] needs a byte to read.
    return length > 0 && (bytes[0] == '"' || memchr(bytes, '\n', length) || memchr(bytes, '\r', length) ||
                          memchr(bytes, delimiter, length));
}

// The escaped content of one element: libxml2's escaping (&amp; &lt; &gt; &quot; &#13;), and the
// apostrophe as &apos;.
QByteArray xmlEscaped(const QByteArray &utf8)
{
    // The apostrophe is replaced after libxml2's pass: put in before, the ampersand of &apos;
    // would itself be escaped. The escaped string is libxml2's allocation, so it is copied and
    // then given back through xmlFree.
    xmlChar *escaped = xmlEncodeSpecialChars(nullptr, reinterpret_cast<const xmlChar *>(utf8.constData()));
    QByteArray out(reinterpret_cast<const char *>(escaped));
    xmlFree(escaped);
    out.replace('\'', "&apos;");
    return out;
}

// Encodings whose characters, delimiters and line ends included, are two or four bytes each: a text
// file in one is written in UTF-8 and converted as a whole, so that no byte of it stays single.
std::optional<QStringConverter::Encoding> wideTextEncoding(uint64_t encoding)
{
    static const struct
    {
        uint64_t encoding;
        QStringConverter::Encoding converter;
    } kWide[] = {
        {kStringEncodingUTF16, QStringConverter::Utf16}, {0x90000100, QStringConverter::Utf16BE},
        {0x94000100, QStringConverter::Utf16LE},         {0x8c000100, QStringConverter::Utf32},
        {0x98000100, QStringConverter::Utf32BE},         {0x9c000100, QStringConverter::Utf32LE},
    };
    for (const auto &w : kWide)
        if (w.encoding == encoding)
            return w.converter;
    return std::nullopt;
}

// The byte sink of one writer call: the file through a block of pending bytes (one write per block,
// not per piece), or libxml2's writer over the file when the XML needs its escaping and output
// encoding.
class ExportSink
{
public:
    // Text gathers in m_pending, and a wide encoding adds the pair of converters used at each
    // flush. XML reaches libxml2 as UTF-8, and the handler converts it on the way out; a null
    // handler means no conversion.
    ExportSink(FILE *fp, bool xml, uint64_t encoding) : m_fp(fp)
    {
        if (!xml) {
            m_pending.reserve(kPendingBytes + m_iBufferSize);
            if (const std::optional<QStringConverter::Encoding> wide = wideTextEncoding(encoding)) {
                m_fromUtf8.emplace(QStringConverter::Utf8);
                m_toFile.emplace(*wide);
            }
            return;
        }
        xmlCharEncodingHandlerPtr handler = nullptr;
        if (encoding != kStringEncodingUTF8)
            if (const StringEncodingInfo *info = FindStringEncoding(encoding))
                handler = xmlFindCharEncodingHandler(*info->ianaName ? info->ianaName : info->iconvName);
        xmlOutputBufferPtr out = xmlOutputBufferCreateFile(fp, handler);
        m_writer = out ? xmlNewTextWriter(out) : nullptr;
    }
    ~ExportSink()
    {
        // The order matters: the writer and the pending block first hand their bytes to the FILE,
        // then fflush sends them on. Only after that can a ferror check see a failed write, which
        // is why the text writer keeps its sink in an inner block.
        if (m_writer)
            xmlFreeTextWriter(m_writer); // flushes; the file stays open
        flushPending();
        fflush(m_fp);
    }
    void write(const char *bytes, size_t length)
    {
        if (length == 0)
            return;
        if (m_writer) {
            xmlTextWriterWriteRawLen(m_writer, reinterpret_cast<const xmlChar *>(bytes),
                                     static_cast<int>(length));
            return;
        }
        m_pending.append(bytes, length);
        if (m_pending.size() >= kPendingBytes)
            flushPending();
    }
    void write(const QByteArray &bytes) { write(bytes.constData(), static_cast<size_t>(bytes.size())); }
    void write(const std::string &bytes) { write(bytes.data(), bytes.size()); }
    void write(char c)
    {
        // A single byte is only added to the block; the size limit is looked at by the next longer
        // write, and the destructor flushes what is left.
        if (m_writer)
            write(&c, 1);
        else
            m_pending += c;
    }
    // A text field through the formatting buffer, in chunks for fields longer than it.
    void writeField(char *buffer, const char *bytes, size_t length, char delimiter, char qualifier,
                    bool force)
    {
        // The loop runs at least once, so an empty field with force set still comes out as two
        // qualifiers. enclosed carries the first chunk's decision to the last chunk, which adds
        // the closing qualifier.
        const char *next = bytes;
        const char *end = next + length;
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
    void writeField(char *buffer, const QByteArray &bytes, char delimiter, char qualifier, bool force)
    {
        writeField(buffer, bytes.constData(), static_cast<size_t>(bytes.size()), delimiter, qualifier, force);
    }
    // The value text T of a text file: qualified, enclosed when it needs it, else as it is.
    void writeText(char *buffer, const char *bytes, size_t length, char delimiter, char qualifier)
    {
        // An empty text leaves nothing between its delimiters, as a null does, even when a
        // qualifier is set.
        if (length == 0)
            return;
        if (qualifier)
            writeField(buffer, bytes, length, delimiter, qualifier, true);
        else if (needsQuotesWithoutQualifier(bytes, length, delimiter))
            writeField(buffer, bytes, length, delimiter, '"', true);
        else
            write(bytes, length);
    }

private:
    static constexpr size_t kPendingBytes = 65536;
    void flushPending()
    {
        if (m_pending.empty())
            return;
        if (m_toFile) {
            // The decoder keeps its state from block to block, so a UTF-8 character cut at the end
            // of one flush is completed by the next.
            const QString text = m_fromUtf8->decode(QByteArrayView(m_pending.data(), m_pending.size()));
            const QByteArray bytes = m_toFile->encode(text);
            fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), m_fp);
        } else {
            fwrite(m_pending.data(), 1, m_pending.size(), m_fp);
        }
        m_pending.clear();
    }
    FILE *m_fp;
    xmlTextWriterPtr m_writer = nullptr;
    std::string m_pending;
    std::optional<QStringDecoder> m_fromUtf8;
    std::optional<QStringEncoder> m_toFile;
};

// The value text T of a text file, written in the file's encoding.
void writeTextValue(ExportSink &sink, char *buffer, const QVariant &v, const SQLDatasetField &field,
                    const ExportOptions &options, SQLConnection *connection)
{
    const QByteArray bytes =
        cStringFromString(valueText(v, field, options, connection), options.encoding, nullptr);
    sink.writeText(buffer, bytes.constData(), static_cast<size_t>(bytes.size()), options.fieldDelimiter,
                   options.quotedFieldsChar);
}

// The characters JSON escapes by a letter; other control characters become \u00XX.
struct ShortEscape
{
    unsigned char c;
    const char *escaped;
};
const ShortEscape kShortEscapes[] = {{'"', "\\\""}, {'\\', "\\\\"}, {'\n', "\\n"}, {'\r', "\\r"},
                                     {'\t', "\\t"}, {'\b', "\\b"},  {'\f', "\\f"}};

// A JSON string of UTF-8 bytes: the quote, the backslash and control characters escaped.
void appendJSONString(std::string &out, const char *bytes, size_t length)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    size_t from = 0;
    for (size_t i = 0; i < length; ++i) {
        // Unsigned, because the bytes of a longer UTF-8 character would be negative in a signed
        // char and fall below 0x20. As it is they pass through unescaped.
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        // Stretches that need no escape are copied in one piece. For a"b the a is added when i is
        // 1, then the escape, from becomes 2, and the append after the loop adds the b.
        out.append(bytes + from, i - from);
        from = i + 1;
        const auto named = std::find_if(std::begin(kShortEscapes), std::end(kShortEscapes),
                                        [c](const ShortEscape &e) { return e.c == c; });
        if (named != std::end(kShortEscapes)) {
            out += named->escaped;
        } else {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    out.append(bytes + from, length - from);
    out += '"';
}

void appendJSONString(std::string &out, const QByteArray &utf8)
{
    appendJSONString(out, utf8.constData(), static_cast<size_t>(utf8.size()));
}

// Bytes that are one decimal number and nothing else (white space aside), as JSON may hold it.
bool isWholeDecimal(const char *bytes, size_t length)
{
    // Accepts 12, +5, 007 and 1e3, with white space around them, and refuses 12a, a lone point and
    // 1e. What passes still has to go through ExportDecimalBytes, because JSON allows neither a
    // leading plus nor leading zeros.
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    size_t i = 0;
    while (i < length && space(bytes[i]))
        ++i;
    if (i < length && (bytes[i] == '-' || bytes[i] == '+'))
        ++i;
    size_t digits = 0;
    while (i < length && bytes[i] >= '0' && bytes[i] <= '9')
        ++i, ++digits;
    if (i < length && bytes[i] == '.')
        for (++i; i < length && bytes[i] >= '0' && bytes[i] <= '9'; ++i)
            ++digits;
    if (digits == 0)
        return false;
    if (i < length && (bytes[i] == 'e' || bytes[i] == 'E')) {
        ++i;
        if (i < length && (bytes[i] == '-' || bytes[i] == '+'))
            ++i;
        size_t exponent = 0;
        while (i < length && bytes[i] >= '0' && bytes[i] <= '9')
            ++i, ++exponent;
        if (exponent == 0)
            return false;
    }
    while (i < length && space(bytes[i]))
        ++i;
    return i == length;
}

bool isNumericField(const SQLDatasetField &field)
{
    return field.typeEnum() >= 1 && field.typeEnum() <= 9;
}

// One value of a JSON file: null for a null, a number for a number, a string for every other value.
void appendJSONValue(std::string &out, const QVariant &v, const SQLDatasetField &field,
                     const ExportOptions &options, SQLConnection *connection)
{
    if (!v.isValid() || IsNullValue(v)) {
        out += "null";
        return;
    }
    if (isNumberObject(v)) {
        // JSON has no notation for infinity or NaN, so both become null. The decimal point stays a
        // point here, whatever symbol the options name.
        const bool floating = v.userType() == QMetaType::Double || v.userType() == QMetaType::Float;
        out +=
            floating && !std::isfinite(v.toDouble()) ? std::string("null") : numberText(v, '.').toStdString();
        return;
    }
    if (v.userType() == QMetaType::QByteArray) {
        const QByteArray bytes = v.toByteArray();
        // Bytes are turned into text only for a binary field with a connection; otherwise the text
        // is empty and the value is written as an empty string.
        const QString text =
            field.typeIsBinary() && connection
                ? connection->stringWithCString(bytes.constData(), static_cast<uint64_t>(bytes.size()))
                : QString();
        appendJSONString(out, text.toUtf8());
        return;
    }
    const QString text = valueText(v, field, options, connection);
    if (isNumericField(field)) {
        // Tests the value's own text, since valueText may already have put in the decimal symbol
        // of the options. A number that ExportDecimalBytes refuses, such as 1e500, is written as a
        // string.
        const QByteArray ascii = v.toString().toUtf8();
        std::string number;
        if (isWholeDecimal(ascii.constData(), static_cast<size_t>(ascii.size())) &&
            ExportDecimalBytes(ascii.constData(), static_cast<size_t>(ascii.size()), '.', &number)) {
            out += number;
            return;
        }
    }
    appendJSONString(out, text.toUtf8());
}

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
        // A selection ends at its own size or at the grid's row count, whichever comes first. For
        // the selected rows 4 and 1 the index is 4, then 1, while the counter goes to 1, then 2.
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
    // The callers pass the row's ordinal within the call, not its index in the grid, so the blocks
    // are even for a selection too. With 600 rows and a block of 256 it reports at ordinals 256
    // and 512, and finish adds the remaining 88.
    bool rowWritten(int64_t index)
    {
        ++m_written;
        if (!m_sender || index == 0 || index % m_block != 0)
            return true;
        report(m_block);
        // The wait also watches for a cancel, so a paused export can be ended without being
        // resumed first.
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

uint64_t ExportTextFormattingEncoding(uint64_t fileEncoding)
{
    // ExportSink asks the same table when it picks its converter, so the encoding the text is
    // formatted in and the conversion at the flush cannot disagree.
    return wideTextEncoding(fileEncoding) ? kStringEncodingUTF8 : fileEncoding;
}

const char *sprintStringField(const char *source, const char *end, char *buffer, size_t *written,
                              char delimiter, char qualifier, char escape, bool force, bool first,
                              bool *enclosed)
{
    // With the double quote as qualifier and among the quote characters, no escape and force set,
    // a"b becomes "a""b": the opening qualifier, a, the doubled quote, b and the closing
    // qualifier.
    size_t out = 0;
    if (qualifier == 0) {
        // A block that ends exactly at the field's end answers nullptr, so no empty chunk follows
        // it.
        const size_t n = std::min<size_t>(static_cast<size_t>(end - source), m_iBufferSize);
        memcpy(buffer, source, n);
        *written = n;
        return source + n < end ? source + n : nullptr;
    }
    if (first) {
        // Decided on the first chunk, the one time that source still stands at the field's
        // beginning and the whole field can be searched. The length test covers source[0] and
        // end[-1], which an empty field does not have.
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
    // Bytes are left, so the buffer is full: this chunk ends without the closing qualifier, and
    // the next call goes on from here with first unset.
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
    // Chained this way, the Base64 filter encodes what is written to it and passes the result to
    // the memory buffer. The flush below adds the last incomplete group with its padding, so it
    // has to come before the memory is read.
    BIO_push(b64, mem);
    BIO_write(b64, data.constData(), static_cast<int>(data.size()));
    (void)BIO_flush(b64);
    char *bytes = nullptr;
    // The bytes still belong to mem, so the text is copied out before BIO_free_all, which frees
    // both ends of the chain.
    const long n = BIO_get_mem_data(mem, &bytes);
    const QString text = QString::fromLatin1(bytes, static_cast<qsizetype>(n));
    BIO_free_all(b64);
    return text;
}

namespace {

// A file in another encoding writes a character it lacks as a character reference, which no XML name
// may hold: such characters become "_".
QString elementNameInEncoding(const QString &name, uint64_t encoding)
{
    if (encoding == kStringEncodingUTF8)
        return name;
    QString held;
    // Goes character by character, taking a surrogate pair as one. A character counts as held when
    // it comes back unchanged from being encoded and read again.
    for (qsizetype i = 0; i < name.size(); ++i) {
        const qsizetype len = name[i].isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const QString c = name.mid(i, len);
        uint64_t length = 0;
        const QByteArray bytes = cStringFromString(c, encoding, &length);
        held += stringFromCString(bytes.constData(), length, encoding) == c ? c : QStringLiteral("_");
        i += len - 1;
    }
    return held;
}

} // namespace

QString ExportXMLElementName(const QString &composedName, bool oracle, uint64_t encoding)
{
    return elementNameInEncoding(ExportXMLElementName(composedName, oracle), encoding);
}

QString ExportXMLElementName(const QString &composedName, bool oracle)
{
    QString name = composedName;
    name.replace(u' ', u'_');
    // Applies only when replacing spaces has produced the hidden column's name. A real hidden
    // column keeps its name, and the two elements stay apart.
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
        // The leading a lets a character be tested that may follow in a name but not start one.
        // For 1st, the 1 cannot start a name and becomes an underscore, then s and t pass behind
        // the a, which gives _st. Each pass adds something, so fixed is empty for the first
        // character only.
        const QByteArray probe = ((fixed.isEmpty() ? QString() : QStringLiteral("a")) + c).toUtf8();
        fixed += xmlValidateName(reinterpret_cast<const xmlChar *>(probe.constData()), 0) == 0
                     ? c
                     : QStringLiteral("_");
        i += len - 1;
    }
    return fixed;
}

namespace {

// A number already in its plain form ("-12.5", "0", "7"): the server's usual text, copied as it is.
bool isPlainDecimal(const char *text, size_t n)
{
    // Refuses what the full scan has to rewrite: 007 for its zeros, -0 for its sign, 7.50 for the
    // trailing zero, and .5 and 5. for the missing part. What passes can be copied with at most
    // its point changed.
    size_t i = n > 0 && text[0] == '-' ? 1 : 0;
    const size_t first = i;
    while (i < n && text[i] >= '0' && text[i] <= '9')
        ++i;
    const size_t whole = i - first;
    if (whole == 0 || (whole > 1 && text[first] == '0') ||
        (whole == 1 && text[first] == '0' && first == 1 && i == n))
        return false;
    if (i == n)
        return true;
    if (text[i] != '.' || i + 1 == n)
        return false;
    for (++i; i < n; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return text[n - 1] != '0';
}

} // namespace

bool ExportDecimalBytes(const char *text, size_t n, char decimalSymbol, std::string *out)
{
    if (isPlainDecimal(text, n)) {
        out->assign(text, n);
        if (decimalSymbol != '.') {
            const size_t point = out->find('.');
            if (point != std::string::npos) {
                if (decimalSymbol)
                    (*out)[point] = decimalSymbol;
                else
                    out->erase(point, 1);
            }
        }
        return true;
    }
    size_t i = 0;
    while (i < n && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    thread_local std::string digits; // reused: one value after another
    // digits collects the figures without the point, and pointAt counts those before it: 007.50
    // gives 00750 and 3. The exponent then only has to move pointAt.
    digits.clear();
    ptrdiff_t pointAt = -1;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c == '.' && pointAt < 0)
            pointAt = static_cast<ptrdiff_t>(digits.size());
        else
            break;
    }
    if (digits.empty())
        return false;
    if (pointAt < 0)
        pointAt = static_cast<ptrdiff_t>(digits.size());
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        bool expNegative = false;
        if (j < n && (text[j] == '-' || text[j] == '+'))
            expNegative = text[j++] == '-';
        int exponent = 0;
        bool any = false;
        for (; j < n && text[j] >= '0' && text[j] <= '9'; ++j) {
            // The cap keeps a long run of exponent digits from overflowing the int, and is still
            // far above the limit tested below.
            exponent = std::min(exponent * 10 + (text[j] - '0'), 100000);
            any = true;
        }
        if (any) {
            // The limit bounds the zeros that are added below. On false the callers fall back on
            // the value's own text.
            if (exponent > 400)
                return false;
            pointAt += expNegative ? -exponent : exponent;
        }
    }
    // For 2.5e-3 the digits are 25 and pointAt is 1 - 3 = -2; two zeros in front make 0025 with
    // the point at 0, written as 0.0025. In the other direction 1e3 has pointAt 4 and is padded to
    // 1000.
    if (pointAt < 0) {
        digits.insert(0, static_cast<size_t>(-pointAt), '0');
        pointAt = 0;
    }
    if (pointAt > static_cast<ptrdiff_t>(digits.size()))
        digits.append(static_cast<size_t>(pointAt) - digits.size(), '0');
    // The whole part without leading zeros ("0" for none), the fraction without trailing zeros.
    ptrdiff_t wholeFrom = 0;
    // For 00750 with the point at 3, wholeFrom stops at 2, and fractionEnd goes from 5 back to 4.
    // That leaves 7 and 5, written as 7.5. The last whole digit is kept, so 000 still gives 0.
    while (wholeFrom + 1 < pointAt && digits[static_cast<size_t>(wholeFrom)] == '0')
        ++wholeFrom;
    ptrdiff_t fractionEnd = static_cast<ptrdiff_t>(digits.size());
    while (fractionEnd > pointAt && digits[static_cast<size_t>(fractionEnd - 1)] == '0')
        --fractionEnd;
    out->clear();
    if (negative)
        out->push_back('-');
    if (pointAt == 0)
        out->push_back('0');
    else
        out->append(digits, static_cast<size_t>(wholeFrom), static_cast<size_t>(pointAt - wholeFrom));
    if (fractionEnd > pointAt) {
        if (decimalSymbol)
            out->push_back(decimalSymbol);
        out->append(digits, static_cast<size_t>(pointAt), static_cast<size_t>(fractionEnd - pointAt));
    }
    // A negative zero such as -0.00 has come down to -0 by now and loses its sign.
    if (negative && out->size() == 2 && (*out)[1] == '0')
        out->erase(0, 1);
    return true;
}

bool ExportDecimalText(const QString &text, char decimalSymbol, QString *out)
{
    // isSpace takes in Unicode white space, which is more than ExportDecimalBytes skips on its
    // own.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    // A number is ASCII: the scan ends at the first other character anyway.
    qsizetype end = i;
    while (end < n && text[end].unicode() < 0x80)
        ++end;
    const QByteArray ascii = QStringView(text).mid(i, end - i).toLatin1();
    std::string decimal;
    if (!ExportDecimalBytes(ascii.constData(), static_cast<size_t>(ascii.size()), decimalSymbol, &decimal))
        return false;
    *out = QString::fromLatin1(decimal.data(), static_cast<qsizetype>(decimal.size()));
    return true;
}

namespace GridExportWriters {

FILE *exportRowsToXMLFile(GridExportHost &grid, const QString &fileName, const ExportOptions &options,
                          ExportWizard *sender, bool start, bool end, FILE *fp, bool allFields,
                          const QStringList &fieldsToExport)
{
    // A field delimiter of 0 is what makes exportRowsToTextFile write XML, so 0 cannot serve as
    // the delimiter of a text file.
    ExportOptions xml = options;
    xml.fieldDelimiter = 0;
    return exportRowsToTextFile(grid, fileName, xml, sender, start, end, fp, allFields, fieldsToExport);
}

FILE *exportRowsToTextFile(GridExportHost &grid, const QString &fileName, const ExportOptions &given,
                           ExportWizard *sender, bool start, bool end, FILE *fp, bool allFields,
                           const QStringList &fieldsToExport)
{
    // Kept apart because options.encoding may be replaced below, while the sink still has to know
    // what the file itself is to hold.
    const uint64_t fileEncoding = given.encoding;
    ExportOptions options = given;
    // A text file in a wide encoding is formatted in UTF-8; the sink converts it.
    if (options.fieldDelimiter != 0)
        options.encoding = ExportTextFormattingEncoding(fileEncoding);
    // start opens the file and end closes it; the calls in between pass on the returned FILE. Null
    // comes back after closing as well as after a failed open, so the failure shows in the
    // sender's hasErrors, not in the result.
    if (start) {
        fp = openOrLog(fileName, options.append, sender);
        if (!fp)
            return nullptr;
    }
    if (!fp)
        return nullptr;
    const bool isXML = options.fieldDelimiter == 0;
    // Each call writes the batch the grid holds now: rows cached from the last one are gone.
    grid.removeRowCacheForRow(0, true, true);
    SQLConnection *connection = grid.dataset() ? grid.dataset()->connection() : nullptr;
    const bool oracle = connection && connection->serverType() == kServerTypeOracle;
    const std::string &rd = options.rowDelimiter;
    const char delimiter = options.fieldDelimiter;
    const char qualifier = options.quotedFieldsChar;
    // Good until closeExportFile erases the entry at the end of this call, so it is not to be used
    // after that.
    ExportFileState &state = fileState(fp);
    std::vector<char> buffer(m_iBufferSize);
    {
        ExportSink sink(fp, isXML, fileEncoding);
        QList<ExportColumn> columns =
            grid.dataset()
                ? exportColumns(*grid.dataset(), allFields, fieldsToExport, true, oracle, options.encoding)
                : QList<ExportColumn>();
        if (!isXML)
            planTextBytes(&columns, grid.encoding(), options, connection ? connection->serverType() : 0);
        if (start && isXML) {
            // An encoding that FindStringEncoding does not know is not named in the declaration.
            // The sink finds no handler for it either, so the file stays in UTF-8, which XML
            // assumes when nothing is declared.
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
            // Without a qualifier the double quote stands in, but only for headings that need it.
            // sprintStringField adds cases of its own, so a heading that ends in a space is
            // enclosed although force is unset.
            const char headQualifier = qualifier ? qualifier : '"';
            for (qsizetype c = 0; c < columns.size(); ++c) {
                if (c > 0)
                    sink.write(delimiter);
                const QByteArray &head = columns[c].head;
                const bool force = qualifier != 0 ||
                                   needsQuotesWithoutQualifier(head.constData(),
                                                               static_cast<size_t>(head.size()), delimiter);
                sink.writeField(buffer.data(), head, delimiter, headQualifier, force);
            }
            sink.write(rd);
        }

        QStringList byteColumns;
        bool leftOutXmlChars = false;
        ExportRows rows(grid.numberOfRows(), sender);
        ExportProgress progress(sender, kTextBlockRows);
        int64_t index = 0;
        ExportRowValues values(grid.dataset().get(), grid.encoding());
        // A decimal symbol of 0x80 or more would go out as a lone byte that is not valid UTF-8.
        // Such numbers take the object path, which encodes the symbol.
        const bool numberBytes = static_cast<unsigned char>(options.decimalSymbol) < 0x80;
        std::string decimal;
        while (rows.next(&index)) {
            values.load(index);
            if (isXML) {
                sink.write(std::string("<RECORD>"));
                sink.write(rd);
            }
            for (qsizetype c = 0; c < columns.size(); ++c) {
                const ExportColumn &column = columns[c];
                const SQLDatasetField &field = *column.field;
                // No value is written for these Oracle types: a text file gets an empty field, and
                // XML gets an element without content.
                const bool serverObject = oracle && (field.typeEnum() == 43 || field.typeEnum() == 44);
                if (!isXML && column.bytes != ExportColumn::Bytes::No && !serverObject) {
                    // Text that reads and writes as the same UTF-8 needs no objects on its way.
                    const char *raw = nullptr;
                    uint64_t length = 0;
                    const bool present = values.raw(column, &raw, &length);
                    // The delimiter goes out before the test for a missing value, so that an
                    // absent value still holds its place in the row.
                    if (c > 0)
                        sink.write(delimiter);
                    if (!present || !raw)
                        continue;
                    if (roundTripsAsUTF8(raw, length)) {
                        if (column.bytes == ExportColumn::Bytes::Text) {
                            sink.writeText(buffer.data(), raw, length, delimiter, qualifier);
                            continue;
                        }
                        // ExportDecimalText also skips white space outside ASCII, which the byte
                        // version does not know. When the first byte after the ASCII spaces is
                        // 0x80 or more, the value therefore goes through the objects, so that both
                        // paths give the same text.
                        size_t lead = 0;
                        while (lead < length &&
                               (raw[lead] == ' ' || (raw[lead] >= '\t' && raw[lead] <= '\r')))
                            ++lead;
                        if (numberBytes && (lead == length || static_cast<unsigned char>(raw[lead]) < 0x80)) {
                            if (ExportDecimalBytes(raw, length, options.decimalSymbol, &decimal))
                                sink.writeText(buffer.data(), decimal.data(), decimal.size(), delimiter,
                                               qualifier);
                            else
                                sink.writeText(buffer.data(), raw, length, delimiter, qualifier);
                            continue;
                        }
                    }
                    writeTextValue(sink, buffer.data(), values.value(column), field, options, connection);
                    continue;
                }
                const QVariant v = values.value(column);
                const bool isNull = !v.isValid() || IsNullValue(v);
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
                            // With a comma as both delimiter and decimal symbol, 1,5 would be read
                            // as two fields, so it is put in quotes. A whole number holds no
                            // symbol and goes out bare.
                            sink.write('"');
                            sink.write(n);
                            sink.write('"');
                        } else {
                            sink.write(n);
                        }
                        continue;
                    }
                    if (v.userType() == QMetaType::QByteArray) {
                        // The field stays empty, and its column is noted once for the warning
                        // after the loop, unless an earlier call on this file has already named
                        // it.
                        if (!byteColumns.contains(column.name) &&
                            !state.byteColumnsLogged.contains(column.name))
                            byteColumns.append(column.name);
                        continue;
                    }
                    writeTextValue(sink, buffer.data(), v, field, options, connection);
                    continue;
                }
                // A null leaves its element out altogether, while an empty text still writes an
                // element with nothing in it.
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
            // The row lock goes before the progress step, which may wait for as long as the export
            // is paused.
            values.release();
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
        // A cancelled file needs no closing tag, since closeExportFile discards it.
        const bool cancelled = sender && sender->signaledCanelExport.load();
        if (isXML && end && !cancelled) {
            sink.write(std::string("</RECORDS>"));
            sink.write(rd);
        }
        if (sender && !byteColumns.isEmpty()) {
            // Remembered with the file rather than the call, so that an export in many batches
            // names a column only once.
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
    // Has its place between two steps: the end of the sink's block has flushed the bytes, and
    // closeExportFile has not yet dropped the state that knows the sender.
    reportWriteFailure(fp);
    // A cancel closes the file even when end is not set. The caller then gets null and must not
    // use its old FILE again.
    if (end || (sender && sender->signaledCanelExport.load())) {
        closeExportFile(fp);
        return nullptr;
    }
    return fp;
}

FILE *beforeExportRowsToJSONFile(const QString &fileName, const ExportOptions &options, ExportWizard *sender,
                                 FILE *fp)
{
    (void)fp;
    FILE *file = openOrLog(fileName, options.append, sender);
    if (!file)
        return nullptr;
    fileState(file);
    // Opens the object and its array; afterExportRowsToJSONFile writes the matching end, so the
    // row writer between them adds records only.
    fwrite("{\n\"RECORDS\":[\n", 1, 14, file);
    reportWriteFailure(file);
    return file;
}

FILE *exportRowsToJSONFile(GridExportHost &grid, const QString &fileName, const ExportOptions &options,
                           ExportWizard *sender, bool start, bool end, FILE *fp, bool allFields,
                           const QStringList &fieldsToExport)
{
    (void)fileName;
    (void)start;
    (void)end;
    // start and end play no part here: the file comes open from beforeExportRowsToJSONFile and
    // stays open, after a cancel too. The caller ends it through afterExportRowsToJSONFile or
    // finishExportFile.
    if (!fp || !grid.dataset())
        return fp;
    SQLConnection *connection = grid.dataset()->connection();
    const int serverType = connection ? connection->serverType() : 0;
    const bool oracle = serverType == kServerTypeOracle;
    QList<ExportColumn> columns =
        exportColumns(*grid.dataset(), allFields, fieldsToExport, false, oracle, kStringEncodingUTF8);
    ExportOptions utf8 = options;
    // The JSON is written in UTF-8 whatever encoding the options name, so only the grid's own
    // encoding decides about the byte path.
    utf8.encoding = kStringEncodingUTF8;
    planTextBytes(&columns, grid.encoding(), utf8, serverType);
    std::vector<std::string> keys;
    for (const ExportColumn &column : columns) {
        // The names are escaped once per call, colon included, and each row only copies them.
        std::string key;
        appendJSONString(key, column.name.toUtf8());
        keys.push_back(key + ':');
    }
    ExportFileState &state = fileState(fp);
    grid.removeRowCacheForRow(0, true, true);
    ExportRows rows(grid.numberOfRows(), sender);
    ExportProgress progress(sender, kJSONBlockRows);
    int64_t index = 0;
    std::string line;
    std::string decimal;
    ExportRowValues values(grid.dataset().get(), grid.encoding());
    while (rows.next(&index)) {
        values.load(index);
        // Rows are separated across the calls of one file, whichever call wrote the first row.
        line = state.rowWritten ? ",\n{\n" : "{\n";
        state.rowWritten = true;
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const ExportColumn &column = columns[c];
            if (c > 0)
                line += ",\n";
            line += keys[static_cast<size_t>(c)];
            if (column.bytes != ExportColumn::Bytes::No) {
                // Text that reads as the same UTF-8 goes into the file without objects.
                const char *raw = nullptr;
                uint64_t length = 0;
                // A missing value and a null pointer both become null, while a text column with a
                // pointer and length 0 is written as an empty string.
                if (!values.raw(column, &raw, &length) || !raw) {
                    line += "null";
                    continue;
                }
                if (roundTripsAsUTF8(raw, length)) {
                    const size_t n = static_cast<size_t>(length);
                    // In a decimal column 007.50 goes out as the bare number 7.5. Bytes that are
                    // not a number as a whole, or whose exponent is too large, are left to
                    // appendJSONValue.
                    if (column.bytes == ExportColumn::Bytes::Text)
                        appendJSONString(line, raw, n);
                    else if (isWholeDecimal(raw, n) && ExportDecimalBytes(raw, n, '.', &decimal))
                        line += decimal;
                    else
                        appendJSONValue(line, values.value(column), *column.field, options, connection);
                    continue;
                }
            }
            appendJSONValue(line, values.value(column), *column.field, options, connection);
        }
        values.release();
        line += "\n}";
        // The finished record goes out in one write, and line is assigned afresh for the next row.
        // A failure is noticed after the loop, through the stream's error flag.
        fwrite(line.data(), 1, line.size(), fp);
        if (!progress.rowWritten(rows.counter() - 1))
            break;
    }
    progress.finish();
    reportWriteFailure(fp);
    return fp;
}

void afterExportRowsToJSONFile(FILE *fp)
{
    // Null is accepted, so the call may follow a failed open without a test of its own.
    if (!fp)
        return;
    // Written after a cancel as well; closeExportFile then discards the file together with this
    // ending.
    fwrite("\n]\n}", 1, 4, fp);
    closeExportFile(fp);
}

void finishExportFile(FILE *fp, bool keep)
{
    // Adds no closing text: with keep the file is put in place as it stands, unless a cancel was
    // signalled, and without keep it is dropped.
    if (fp)
        closeExportFile(fp, keep);
}

} // namespace GridExportWriters
