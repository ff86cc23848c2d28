#pragma once

// The reading options of an import file and the conversion of one field's text into an SQL literal or a
// bound value. The import readers (transfer/import/) derive from it; the grid's paste uses it alone.

#include <QString>
#include <QVariant>
#include <cstdint>
#include <vector>

class FormatContext;

// The date order of import files.
enum RecordDateFormat : int32_t { kDateMDY = 0, kDateDMY, kDateYMD, kDateYDM, kDateDYM, kDateMYD };

// Field type codes of the record readers, one per column.
enum : int32_t {
    ftcNone = 0,
    ftcInt = 1,
    ftcFloat = 2,
    ftcString = 3,
    ftcDatetime = 4,
    ftcBlob = 5,
    ftcEnum = 6,
    ftcBit = 7,
    ftcFile = 8,
    ftcNString = 9,
};

// Record separator codes.
enum : int32_t { kSeparatorLF = 0, kSeparatorCR = 1, kSeparatorCRLF = 2 };

struct ParsedDateTime
{
    bool fDate = false;
    uint32_t year = 0, month = 0, day = 0;
    bool fTime = false;
    uint32_t hour = 0, minute = 0;
    double second = 0;
};

class RecordsFileReader
{
public:
    RecordsFileReader();
    virtual ~RecordsFileReader() = default;
    RecordsFileReader(const RecordsFileReader &) = delete;
    RecordsFileReader &operator=(const RecordsFileReader &) = delete;

    void setTimeDelimiter(char c) { m_cTimeDelimiter = c; }
    char timeDelimiter() const { return m_cTimeDelimiter; }
    void setDateDelimiter(char c) { m_cDateDelimiter = c; }
    char dateDelimiter() const { return m_cDateDelimiter; }
    void setDateFormat(int32_t order) { m_cDateFormat = order; }
    int32_t dateFormat() const { return m_cDateFormat; }
    void setUseFourDigitYear(bool on) { m_fFourDigitYear = on; }
    bool isUseFourDigitYear() const { return m_fFourDigitYear; }
    // A separator is a character, held as its Latin-1 value; the file writes it as one byte unless told
    // its bytes (a no-break space is two in UTF-8).
    void setDecimalSeparator(char c)
    {
        m_cFloatingPoint = c;
        m_decimalBytes = c ? QByteArray(1, c) : QByteArray();
    }
    char decimalSeparator() const { return m_cFloatingPoint; }
    void setThousandSeparator(char c)
    {
        m_cThousandsDelimiter = c;
        m_thousandsBytes = c ? QByteArray(1, c) : QByteArray();
    }
    char thousandSeparator() const { return m_cThousandsDelimiter; }
    void setNumberSeparatorBytes(const QByteArray &decimal, const QByteArray &thousands)
    {
        m_decimalBytes = decimal;
        m_thousandsBytes = thousands;
    }
    const QByteArray &decimalSeparatorBytes() const { return m_decimalBytes; }
    const QByteArray &thousandSeparatorBytes() const { return m_thousandsBytes; }
    void setFieldDelimiter(char c) { m_cFieldDelimiter = c; }
    char fieldDelimiter() const { return m_cFieldDelimiter; }
    void setTextQualifier(char c) { m_cTextQualifier = c; }
    char textQualifier() const { return m_cTextQualifier; }
    void setRecordSeparator(int32_t code) { m_cRecordSeparator = code; }
    int32_t recordSeparator() const { return m_cRecordSeparator; }
    void setEmptyStringAsNull(bool on) { m_fEmptyStringAsNull = on; }
    bool emptyStringAsNull() const { return m_fEmptyStringAsNull; }

    // The target connection's formatting (server type, version, escaping); none for the grid's paste.
    void setFormatContext(const FormatContext *connection) { m_dbConn = connection; }
    const FormatContext *formatContext() const { return m_dbConn; }

    // Each answers a NUL-terminated text in the format buffer (or a constant), valid until the next call.
    const char *formatLong(const char *text);
    const char *formatDouble(const char *text);
    const char *formatString(const char *text);
    const char *formatNString(const char *text) { return formatString(text); }
    const char *formatBit(const char *text) { return formatString(text); }
    const char *formatDateTime(const char *text);
    const char *formatBLOB(const char *bytes, uint32_t length);
    // The raw text escaped as the connection's string literals need, then quoted.
    const char *formatEscapedString(const char *bytes, uint32_t length);

    // Bound values as the access layer's binds take them: QByteArray text or data, a LocalDateTime, or
    // the null value.
    QVariant bindLong(const char *text) const;
    QVariant bindDouble(const char *text) const;
    QVariant bindString(const char *text) const;
    QVariant bindDateTime(const char *text);
    QVariant bindBLOB(const char *bytes, uint32_t length) const;

    // Changes the text in place.
    ParsedDateTime parseDateTime(char *text) const;
    // The text (up to a line end) is an ISO date, with or without a time, as parseDateTime reads it.
    static bool isIsoDateTime(const char *text);

    char *formatBufferWithSize(size_t size);
    char *parseBufferWithSize(size_t size);

    static const char *ftcCString(int32_t code);
    static const char *emptyCString();

protected:
    // Grows a buffer by the shortfall or 65,535 bytes, whichever is larger, keeping its contents.
    static char *growBuffer(std::vector<char> &buffer, size_t size);
    static constexpr size_t kBufferStep = 65535;

private:
    // The number text without blanks and thousands separators, its decimal separator made "." when
    // asked; into the parse buffer.
    const char *cleanNumber(const char *text, bool decimal);
    // cleanNumber's work into out (room for the text's length); answers the bytes written, *any whether
    // the text held anything but blanks.
    size_t stripNumber(const char *text, bool decimal, char *out, bool *any) const;
    const char *quoteInto(const char *text, size_t length, bool backslashes = false);
    bool fractionalSeconds() const;

    QString m_sPMDesignation;
    const FormatContext *m_dbConn = nullptr;
    char m_cTimeDelimiter = ':';
    char m_cDateDelimiter = '/';
    int32_t m_cDateFormat = kDateDMY;
    bool m_fFourDigitYear = true;
    char m_cFloatingPoint = '.';
    char m_cThousandsDelimiter = 0;
    QByteArray m_decimalBytes = QByteArray(1, '.');
    QByteArray m_thousandsBytes;
    char m_cFieldDelimiter = ',';
    char m_cTextQualifier = '"';
    int32_t m_cRecordSeparator = kSeparatorLF;
    bool m_fEmptyStringAsNull = false;
    std::vector<char> m_szFormatBuffer;
    std::vector<char> m_szParseBuffer;
};

QString StringFromRecordDateFormat(int32_t order);
int32_t RecordDateFormatFromString(const QString &text);
char *deleteblank(char *text);
