/*
 * Converts text to and from the bytes of a numbered encoding, maps those numbers to MySQL
 * character-set names, and reads one column of a query into a list and optionally a menu. Common
 * encodings are handled by Qt or by hand, and the rest go through iconv by way of UTF-8. Neither
 * direction reports failure: encoding writes replacements, and decoding falls back to ISO Latin 1,
 * which has a character for any byte. The collation and character-set lists are thin calls to the
 * column reader.
 */
#include "access/SQLEncoding.h"

#include "Common/ServerType.h"
#include "access/RowReader.h"
#include "access/SQLConnectionBase.h"
#include "access/SQLContext.h"
#include "access/SQLResult.h"
#include "platform/StringEncoding.h"

#include <QMenu>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace {

// Null when the platform table does not know the encoding; both callers then use Latin-1.
const char *iconvName(uint64_t encoding)
{
    const StringEncodingInfo *info = FindStringEncoding(encoding);
    return info ? info->iconvName : nullptr;
}

// Converts the whole input and answers false if the converter cannot be opened or, without lossy,
// at the first sequence that does not convert. In that second case out holds the part converted so
// far, so callers must look at the answer before using it.
bool iconvConvert(const char *from, const char *to, const QByteArray &in, QByteArray *out, bool lossy)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    out->clear();
    // Room for four output bytes per input byte and a little more: 3 bytes of input get 28. Most
    // conversions need one pass, but the loop does not depend on it.
    QByteArray buffer(in.size() * 4 + 16, '\0');
    char *src = const_cast<char *>(in.constData());
    size_t srcLeft = static_cast<size_t>(in.size());
    bool ok = true;
    while (srcLeft > 0) {
        char *dst = buffer.data();
        size_t dstLeft = static_cast<size_t>(buffer.size());
        // iconv moves src and srcLeft past what it converted, so each pass resumes where the last
        // one stopped, with the buffer reused from its start.
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out->append(buffer.constData(), buffer.size() - static_cast<qsizetype>(dstLeft));
        if (r != static_cast<size_t>(-1))
            break;
        // The buffer is full; its content is already in out, so the next pass simply goes on.
        if (errno == E2BIG)
            continue;
        if (!lossy) {
            ok = false;
            break;
        }
        // Not representable: write '?' and skip one UTF-8 encoded character of the input.
        out->append('?');
        // The skip counts UTF-8 continuation bytes, so lossy is meant for UTF-8 input only. For C3
        // A9 it becomes 2, and the character yields a single '?'.
        size_t skip = 1;
        while (skip < srcLeft && (static_cast<unsigned char>(src[skip]) & 0xC0) == 0x80)
            ++skip;
        src += skip;
        srcLeft -= skip;
    }
    iconv_close(cd);
    return ok;
}

// Non-lossy ASCII keeps every character: a backslash is written twice, 0x80-0xFF as a backslash and three
// octal digits, anything above as a backslash, 'u' and four hex digits per UTF-16 unit.
QByteArray nonLossyASCII(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // The backslash is itself below 0x80, so it has to be tested first; written singly it
        // could be read back as the start of an escape.
        if (u == '\\')
            bytes.append("\\\\");
        else if (u < 0x80)
            bytes.append(static_cast<char>(u));
        else if (u < 0x100)
            bytes.append(QString::asprintf("\\%03o", static_cast<unsigned>(u)).toLatin1());
        else
            bytes.append(QString::asprintf("\\u%04x", static_cast<unsigned>(u)).toLatin1());
    }
    return bytes;
}

// Reverses nonLossyASCII. An escape that is cut short or malformed is no error: its backslash is
// kept as text and reading goes on with the next byte.
QString fromNonLossyASCII(const QByteArray &in)
{
    QString text;
    text.reserve(in.size());
    // Reads exactly count digits and writes value only on success. A character that is no digit
    // gets the value base, so the one test d >= base rejects it along with digits too large, such
    // as 'a' in octal.
    auto digits = [&](qsizetype at, int count, int base, char16_t *value) {
        if (at + count > in.size())
            return false;
        uint n = 0;
        for (qsizetype k = at; k < at + count; ++k) {
            const char c = in[k];
            const int d = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : base;
            if (d >= base)
                return false;
            n = n * static_cast<uint>(base) + static_cast<uint>(d);
        }
        *value = static_cast<char16_t>(n);
        return true;
    };
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in[i];
        char16_t value = 0;
        // The double backslash comes first, so that the second one cannot begin an escape of its
        // own.
        if (c == '\\' && i + 1 < in.size() && in[i + 1] == '\\') {
            text += QChar('\\');
            ++i;
        } else if (c == '\\' && i + 1 < in.size() && in[i + 1] == 'u' && digits(i + 2, 4, 16, &value)) {
            text += QChar(value);
            i += 5;
        } else if (c == '\\' && digits(i + 1, 3, 8, &value) && value < 0x100) {
            text += QChar(value);
            i += 3;
        } else {
            text += QChar::fromLatin1(c);
        }
    }
    return text;
}

} // namespace

QByteArray cStringFromString(const QString &text, uint64_t encoding, uint64_t *length)
{
    // Null and empty differ: empty text goes on and comes back as an empty array that still has
    // its terminators.
    if (text.isNull()) {
        if (length)
            *length = 0;
        return QByteArray();
    }
    QByteArray bytes;
    switch (encoding) {
    case kStringEncodingUTF8:
        bytes = text.toUtf8();
        break;
    case kStringEncodingISOLatin1:
        bytes = text.toLatin1();
        break;
    case kStringEncodingNonLossyASCII:
        bytes = nonLossyASCII(text);
        break;
    case kStringEncodingASCII:
        bytes.reserve(text.size());
        // Replacement works per UTF-16 unit, so a character made of a surrogate pair becomes two
        // '?'.
        for (QChar c : text)
            bytes.append(c.unicode() < 128 ? static_cast<char>(c.unicode()) : '?');
        break;
    case kStringEncodingUTF16: {
        // Without a stated byte order Qt encodes in that of the machine.
        QStringEncoder enc(QStringConverter::Utf16);
        bytes = enc.encode(text);
        break;
    }
    default: {
        const char *name = iconvName(encoding);
        // With lossy set, iconvConvert fails only when the converter cannot be opened, and then
        // nothing has been written to bytes. toLatin1 covers that case and the unlisted encoding.
        if (name == nullptr || !iconvConvert("UTF-8", name, text.toUtf8(), &bytes, true))
            bytes = text.toLatin1();
        break;
    }
    }
    if (length)
        *length = static_cast<uint64_t>(bytes.size());
    // QByteArray keeps one NUL behind its end; a second one makes 16-bit text end in a terminator too.
    const qsizetype n = bytes.size();
    // The length was taken before this, so the terminators are never counted. Changing the array
    // after the truncation could drop the second one.
    bytes.append('\0').append('\0');
    bytes.truncate(n);
    return bytes;
}

QString stringFromCString(const char *bytes, uint64_t length, uint64_t encoding)
{
    if (bytes == nullptr)
        return QString("");
    // No copy is made, so the caller's bytes must stay valid until the return; the resulting text
    // is independent of them.
    const QByteArray in = QByteArray::fromRawData(bytes, static_cast<qsizetype>(length));
    switch (encoding) {
    case kStringEncodingISOLatin1:
        return QString::fromLatin1(in);
    case kStringEncodingUTF8: {
        // ASCII, as most values are, reads alike in both; only other bytes need the decoder.
        if (!in.isEmpty() &&
            std::all_of(in.begin(), in.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return QString::fromLatin1(in);
        // Stateless makes a sequence cut off at the end an error instead of something kept for a
        // next call. A value cut inside a character is thus read as Latin-1 as a whole.
        QStringDecoder dec(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString s = dec.decode(in);
        if (!dec.hasError())
            return s;
        return QString::fromLatin1(in);
    }
    case kStringEncodingASCII: // bytes above 127 are not ASCII: the Latin-1 reading is the fallback anyway
        return QString::fromLatin1(in);
    case kStringEncodingNonLossyASCII:
        return fromNonLossyASCII(in);
    // A byte count that is odd leaves half a unit at the end, which also leads to the Latin-1
    // reading.
    case 10: {
        QStringDecoder dec(QStringConverter::Utf16, QStringConverter::Flag::Stateless);
        QString s = dec.decode(in);
        if (!dec.hasError())
            return s;
        return QString::fromLatin1(in);
    }
    default: {
        const char *name = iconvName(encoding);
        QByteArray utf8;
        // Strict here, unlike when encoding: one invalid sequence discards the partial result, and
        // the whole value is read as Latin-1.
        if (name != nullptr && iconvConvert(name, "UTF-8", in, &utf8, false))
            return QString::fromUtf8(utf8);
        return QString::fromLatin1(in);
    }
    }
}

std::optional<char> oneByteInEncoding(QChar character, uint64_t encoding)
{
    // ASCII characters are answered without a conversion, whatever the encoding.
    if (character.unicode() < 0x80)
        return static_cast<char>(character.unicode());
    const QString text(character);
    uint64_t length = 0;
    const QByteArray bytes = cStringFromString(text, encoding, &length);
    // A character the encoding cannot hold comes back as a replacement byte.
    if (length != 1 || stringFromCString(bytes.constData(), 1, encoding) != text)
        return std::nullopt;
    return bytes.front();
}

uint64_t defaultEncodingForServerType(int32_t serverType)
{
    switch (serverType) {
    case kServerTypePostgreSQL:
    case kServerTypeOracle:
    case kServerTypeSQLite:
    case kServerTypeSQLServer:
        return kStringEncodingUTF8;
    // The MySQL family and unknown server types end up here.
    default:
        return kStringEncodingISOLatin1;
    }
}

QString MySQLCharsetFromStringEncoding(uint64_t encoding, int32_t serverVersion)
{
    switch (encoding) {
    case kStringEncodingASCII:
    case kStringEncodingNonLossyASCII:
        return "ascii";
    case kStringEncodingJapaneseEUC:
        return "ujis";
    case kStringEncodingUTF8:
        // The version is packed as 5.5.3 to 50503, the first MySQL release with utf8mb4. The older
        // utf8 holds at most three bytes per character.
        return serverVersion < 50503 ? "utf8" : "utf8mb4";
    case kStringEncodingISOLatin1:
        return "latin1";
    case kStringEncodingShiftJIS:
        return "sjis";
    case kStringEncodingISOLatin2:
        return "latin2";
    case kStringEncodingUTF16:
        return "ucs2";
    case kStringEncodingWindowsCP1251:
        return "cp1251";
    case kStringEncodingWindowsCP1250:
        return "cp1250";
    case kStringEncodingMacRoman:
        return "macroman";
    default:
        break;
    }
    // The platform's own encodings that are not in the first table, by their Core Foundation numbers.
    uint64_t cf = 0;
    // Brings the remaining encodings to one numbering for the switch below: 0x0503 is 1283 and
    // gives greek, 0x0504 is 1284 and gives latin5. 0x0500 is 1280, which is not listed and so
    // gives latin1.
    switch (encoding) {
    case kStringEncodingWindowsCP1252:
        cf = 0x0500;
        break;
    case kStringEncodingWindowsCP1253:
        cf = 0x0503;
        break;
    case kStringEncodingWindowsCP1254:
        cf = 0x0504;
        break;
    case kStringEncodingISO2022JP:
        cf = 0x0820;
        break;
    case kStringEncodingNextStep:
        cf = 0;
        break;
    default:
        // Removing the marker bit leaves the Core Foundation number, so 0x80000631 becomes 1585,
        // gbk. Without the bit the number is set to one that no case matches, which gives latin1.
        cf = (encoding & kStringEncodingCoreFoundationBit) ? (encoding & ~kStringEncodingCoreFoundationBit)
                                                           : 0xFFFFFFFFu;
        break;
    }
    switch (cf) {
    case 1:
    case 1056:
    case 1576:
    case 2561:
        return "sjis";
    case 2:
    case 1059:
    case 2563:
    case 2566:
        return "big5";
    case 5:
    case 520:
    case 1285:
        return "hebrew";
    case 6:
    case 519:
    case 1283:
        return "greek";
    case 21:
        return "tis620";
    case 23:
        return "geostd8";
    case 24:
        return "armscii8";
    case 25:
    case 1057:
    case 1584:
        return "gb2312";
    case 29:
        return "macce";
    case 35:
    case 521:
    case 1044:
    case 1284:
        return "latin5";
    case 152:
        return "koi8u";
    case 525:
        return "latin7";
    case 1040:
        return "cp850";
    case 1042:
        return "cp852";
    case 1051:
        return "cp866";
    case 1281:
        return "latin2";
    case 1286:
        return "cp1256";
    case 1287:
        return "cp1257";
    case 1585:
        return "gbk";
    case 2336:
        return "ujis";
    case 2368:
        return "euckr";
    case 2562:
        return "koi8r";
    case 268435712:
    case 335544576:
        return "ucs2";
    default:
        return "latin1";
    }
}

QString SQLEncoding::charsetForStringEncodingInSqlContext(uint64_t encoding, const SQLContext *context)
{
    if (context == nullptr || !IsMySQLFamily(context->serverType()))
        return QString();
    return MySQLCharsetFromStringEncoding(encoding, context->version);
}

// Runs the query and collects one column, then sorts and fills the menu if asked. The menu entries
// follow the order of the returned list.
QVariantList SQLEncoding::fetchValuesOfColumn(const QVariant &column, const QString &query,
                                              SQLConnectionBase *connection, bool sorts, QMenu *menu,
                                              const char *action, QObject *target)
{
    QVariantList values;
    if (connection == nullptr)
        return values;
    RowReader reader(connection->queryString(query));
    // Set before the first row is read, so that it holds for the entire result.
    if (reader.result() && IsMySQLFamily(connection->serverType()))
        reader.result()->setAbsentOfBinaryData(true);
    // Only a real string selects by name; another type is converted to an index. A column the row
    // lacks adds an invalid value rather than stopping the read.
    if (column.typeId() != QMetaType::QString) {
        for (QVariantList row; reader.next(&row);)
            values.append(row.value(column.toInt()));
    } else {
        for (QVariantMap row; reader.nextDictionary(&row);)
            values.append(row.value(column.toString()));
    }
    // A list cut part-way offers nothing.
    if (reader.outcome().isCut())
        values.clear();
    if (sorts)
        std::sort(values.begin(), values.end(), [](const QVariant &a, const QVariant &b) {
            return QVariant::compare(a, b) == QPartialOrdering::Less;
        });
    if (menu != nullptr) {
        for (const QVariant &v : values) {
            // The menu owns the new action. Entries are added even without a target, but then
            // nothing is connected to them.
            QAction *item = menu->addAction(v.toString());
            // The string-based connect needs action in the form the SLOT macro produces, not a
            // bare method name.
            if (target != nullptr && action != nullptr)
                QObject::connect(item, SIGNAL(triggered()), target, action);
        }
    }
    return values;
}

QVariantList SQLEncoding::getAllCollationFromConnection(SQLConnectionBase *connection, QMenu *menu,
                                                        const char *action, QObject *target)
{
    if (connection == nullptr || !IsMySQLFamily(connection->serverType()))
        return {};
    // Column 0 of this statement is the collation name. Other servers were turned away above, so
    // the MySQL-only statement is not sent to them.
    return fetchValuesOfColumn(0, "SHOW COLLATION", connection, true, menu, action, target);
}

QVariantList SQLEncoding::getAllCharsetsFromConnection(SQLConnectionBase *connection, QMenu *menu,
                                                       const char *action, QObject *target)
{
    if (connection == nullptr || !IsMySQLFamily(connection->serverType()))
        return {};
    // Column 0 here is the character-set name.
    return fetchValuesOfColumn(0, "SHOW CHARACTER SET", connection, true, menu, action, target);
}
