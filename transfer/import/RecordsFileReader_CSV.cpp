/*
 * Reads delimited text into the base class's columns one record at a time, and proposes field
 * count, names and types from a sample of the file. Analysis and import share one csv handle,
 * which lives as long as the object, so an analysis must not run while a stream is open. Both push
 * the current settings into the handle, open the file, then read. Sampled values pass through
 * getFieldType, and updateIfNecessaryFieldTypeAtIndex merges the answers into one type per column.
 */
#include "transfer/import/RecordsFileReader_CSV.h"

#include "access/SQLEncoding.h"
#include "model/format/FormatIdent.h"
#include "transfer/import/OneCharSetting.h"
#include "transfer/import/csv_reader.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Upper bound on the records analysed; a shorter row window lowers it.
constexpr uint64_t kSampleRecords = 20;
constexpr size_t kDetectLimit = 1048575;
// Longer values are cut to this for typing; with the terminator the buffer needs at most 65535
// bytes.
constexpr size_t kSampleValueLimit = 65534;
constexpr size_t kBlobLength = 256;

} // namespace

RecordsFileReader_CSV::RecordsFileReader_CSV(ImportStatementTarget *importObject)
    : RecordsFileReader_Base(importObject), m_csvHandle(csv_init())
{
    // A throw here means the destructor does not run, which is fine as there is no handle to free.
    if (!m_csvHandle)
        throw std::bad_alloc();
}

RecordsFileReader_CSV::~RecordsFileReader_CSV()
{
    csv_free(m_csvHandle);
}

int32_t RecordsFileReader_CSV::AutoDetectSeparatorForFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return kSeparatorLF;
    char c = 0;
    // At most 1048576 bytes are looked at, as the bound is inclusive; a file with no line break in
    // them counts as LF.
    for (size_t read = 0; read <= kDetectLimit && file.getChar(&c); ++read) {
        if (c == '\n')
            return kSeparatorLF;
        if (c == '\r') {
            char next = 0;
            // A CR needs one byte of lookahead. A CR as the file's last byte has none and counts
            // as CR alone.
            return file.getChar(&next) && next == '\n' ? kSeparatorCRLF : kSeparatorCR;
        }
    }
    return kSeparatorLF;
}

namespace {
// A setting is a character (its Latin-1 value); a file holds it in its own encoding: a section sign or a
// no-break space is two bytes in UTF-8.
QByteArray SettingInEncoding(char setting, uint64_t encoding)
{
    uint64_t length = 0;
    QByteArray bytes = cStringFromString(OneCharText(setting), encoding, &length);
    bytes.truncate(static_cast<qsizetype>(length));
    return bytes;
}
} // namespace

void RecordsFileReader_CSV::takeNumberSeparatorsIn(uint64_t encoding)
{
    setNumberSeparatorBytes(SettingInEncoding(decimalSeparator(), encoding),
                            SettingInEncoding(thousandSeparator(), encoding));
}

void RecordsFileReader_CSV::applyOptions()
{
    // The delimiter may take several bytes in the file's encoding. If it encodes to nothing, or to
    // more than CSV_DELIMITER_MAX bytes, the plain character is set instead.
    const QByteArray delimiter = SettingInEncoding(fieldDelimiter(), m_encoding);
    if (!delimiter.isEmpty() && delimiter.size() <= CSV_DELIMITER_MAX)
        csv_set_delimiter_bytes(m_csvHandle, delimiter.constData(), static_cast<uint32_t>(delimiter.size()));
    else
        csv_set_delimiter(m_csvHandle, fieldDelimiter());
    takeNumberSeparatorsIn(m_encoding);
    csv_set_qualifier(m_csvHandle, textQualifier());
    csv_set_separator(m_csvHandle, recordSeparator());
}

// Passes over up to count records and stops early at the end of the file; a count of 0 reads
// nothing.
void RecordsFileReader_CSV::skipRaw(uint64_t count)
{
    for (uint64_t i = 0; i < count; ++i)
        if (!csv_read(m_csvHandle))
            return;
}

// Proposes a type by walking the value's first line with a small state machine that starts at
// ftcInt. With '.' as decimal separator, "15" stays ftcInt, "1.5" becomes ftcFloat and "1.2.3"
// falls to ftcString at the second point. With ':' as time delimiter, "12:30" becomes ftcDatetime.
int32_t RecordsFileReader_CSV::getFieldType(char *text) const
{
    text = trimSpaces(text);
    if (*text == '\0' || *text == '\r' || *text == '\n')
        return ftcString;
    // Tested before the characters, so even 256 digits are proposed as ftcBlob.
    if (std::strlen(text) >= kBlobLength)
        return ftcBlob;
    if (isIsoDateTime(text))
        return ftcDatetime;
    // Answers the separator's byte length when the text at that place begins with it, else 0; an
    // empty separator matches nothing.
    const auto startsWith = [](const char *at, const QByteArray &separator) {
        const auto length = static_cast<size_t>(separator.size());
        return length > 0 && std::strncmp(at, separator.constData(), length) == 0 ? length : size_t{0};
    };
    int32_t state = ftcInt;
    for (const char *p = text; *p && *p != '\r' && *p != '\n'; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9')
            continue;
        // The decimal separator is tried first and wins if both settings are the same character.
        const size_t decimal = startsWith(p, decimalSeparatorBytes());
        const size_t thousands = decimal ? 0 : startsWith(p, thousandSeparatorBytes());
        if ((state == ftcInt || state == ftcFloat) && (decimal || thousands)) {
            state = decimal && state == ftcFloat ? ftcString : ftcFloat;
            if (state == ftcString)
                break;
            // Steps over a separator of several bytes; the loop's own increment takes the last
            // one.
            p += (decimal ? decimal : thousands) - 1;
            continue;
        }
        const bool dateOrTime = c == ' ' || (timeDelimiter() != 0 && c == timeDelimiter()) ||
                                (dateDelimiter() != 0 && c == dateDelimiter());
        // Reached from digits or an earlier date mark, not from ftcFloat: once a number separator
        // was seen, a date or time mark makes the value text.
        if ((state == ftcInt || state == ftcDatetime) && dateOrTime) {
            state = ftcDatetime;
            continue;
        }
        state = ftcString;
        break;
    }
    return state;
}

// Merges one value's type into the column's. A date replaces an unset or integer type, and a float
// or text after a date turns the column into text. In the remaining cases the larger constant
// wins, so the numeric order of the ftc constants matters here.
void RecordsFileReader_CSV::updateIfNecessaryFieldTypeAtIndex(uint32_t index, int32_t type)
{
    if (index >= m_aFieldTypes.size())
        return;
    int32_t &current = m_aFieldTypes[index];
    if (type == ftcDatetime) {
        if (current == ftcNone || current == ftcInt)
            current = ftcDatetime;
    } else if ((type == ftcFloat || type == ftcString) && current == ftcDatetime) {
        current = ftcString;
    } else {
        current = std::max(current, type);
    }
}

void RecordsFileReader_CSV::typeRecordFields(const csv_record &record)
{
    const uint32_t count = std::min(record.count, m_nTotalFieldsCount);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t length = std::min<size_t>(record.fields[i].length, kSampleValueLimit);
        // getFieldType needs a terminated, writable text, so the field is copied out of the
        // reader's data. The buffer is reused for the next field.
        char *value = streamBufferWithSize(length + 1);
        std::memcpy(value, record.fields[i].pointer, length);
        value[length] = '\0';
        updateIfNecessaryFieldTypeAtIndex(i, getFieldType(value));
    }
}

bool RecordsFileReader_CSV::analysisFileContent()
{
    applyOptions();
    if (!csv_open(m_csvHandle, QFile::encodeName(m_sFileName).constData()))
        return true;
    m_nTotalFieldsCount = 0;
    // Locations 0 and 1 both mean the first record.
    const uint64_t location = std::max<uint64_t>(m_rowsRange.location, 1);
    // A window of 5 records samples 5; one of 100, or one without an end, samples 20.
    const uint64_t sample =
        m_rowsRange.length == 0 ? kSampleRecords : std::min(m_rowsRange.length, kSampleRecords);
    // A name row counts only when it lies before the data: row 1 with data from record 2 does, row
    // 2 with data from record 2 does not. In the second case the setting is reset to 0 and the
    // widest sampled record gives the field count.
    if (m_fieldNameRow > 0 && static_cast<uint64_t>(m_fieldNameRow) < location) {
        skipRaw(static_cast<uint64_t>(m_fieldNameRow) - 1);
        const csv_record *header = csv_read(m_csvHandle);
        m_nTotalFieldsCount = header ? header->count : 0;
        QStringList names;
        for (uint32_t i = 0; header && i < header->count; ++i)
            names.append(stringFromCString(header->fields[i].pointer, header->fields[i].length, m_encoding));
        allocInternalArrays();
        if (header)
            m_asFieldNames = names;
    } else {
        m_fieldNameRow = 0;
        skipRaw(location - 1);
        for (uint64_t i = 0; i < sample; ++i) {
            const csv_record *record = csv_read(m_csvHandle);
            if (!record)
                break;
            m_nTotalFieldsCount = std::max(m_nTotalFieldsCount, record->count);
        }
        allocInternalArrays();
    }
    // The types need a second pass, because the field count that sizes their array is known only
    // after the first. Both branches continue from the window's first record.
    csv_rewind(m_csvHandle);
    skipRaw(location - 1);
    for (uint64_t i = 0; i < sample; ++i) {
        const csv_record *record = csv_read(m_csvHandle);
        if (!record)
            break;
        typeRecordFields(*record);
    }
    csv_close(m_csvHandle);
    return true;
}

bool RecordsFileReader_CSV::openStream()
{
    m_sErrorMsg.clear();
    applyOptions();
    const bool opened = csv_open(m_csvHandle, QFile::encodeName(m_sFileName).constData());
    // Must follow the opening, since passing over the records before the window reads from the
    // file.
    armRowWindow();
    return opened;
}

bool RecordsFileReader_CSV::readRecord()
{
    // Zero means the row window is used up; the initial -1 does not stop the reading.
    if (m_nRemainRecords == 0)
        return false;
    clearRecord();
    const csv_record *record = csv_read(m_csvHandle);
    if (!record)
        return false;
    // The reader keeps a record's fields one after another in its data: one copy for all of them.
    const char *data = m_csvHandle->data;
    setRecordBlock(data, m_csvHandle->used);
    // Column offsets are relative to the block just copied. A record of 3 fields in a 5-column
    // file gets empty spans at the block's end for the last two; fields beyond the column count
    // are not taken over.
    for (uint32_t i = 0; i < m_nTotalFieldsCount; ++i) {
        if (i < record->count)
            setColumnInBlock(i, static_cast<size_t>(record->fields[i].pointer - data),
                             record->fields[i].length);
        else
            setColumnInBlock(i, m_csvHandle->used, 0);
    }
    countRecord();
    // A value goes to the server as a terminated text, which would end at a NUL byte: the record is
    // refused rather than cut.
    for (uint32_t i = 0; !m_skipping && m_sErrorMsg.isEmpty() && i < record->count; ++i)
        if (std::memchr(record->fields[i].pointer, '\0', record->fields[i].length))
            m_sErrorMsg =
                QStringLiteral("Record %1: field %2 holds a NUL byte; the record is refused")
                    .arg(m_nRecordsReadSoFar + (m_rowsRange.location > 1 ? m_rowsRange.location - 1 : 0))
                    .arg(i + 1);
    return true;
}

// Also clears the error message, so a caller that wants it must fetch it first.
void RecordsFileReader_CSV::closeStream()
{
    csv_close(m_csvHandle);
    m_sErrorMsg.clear();
}

// In kilobytes, the same unit as fileSize, so the two can be compared for progress; 0 while no
// file is open.
double RecordsFileReader_CSV::fileCurrentPosition() const
{
    if (!m_csvHandle->file)
        return 0;
    return static_cast<double>(csv_stream_position(m_csvHandle)) / 1024.0;
}
