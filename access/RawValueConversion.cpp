/*
 * Turns the raw bytes of one fetched value into a QVariant and tells callers beforehand which form
 * to expect. Type code and server type first select a conversion kind: 1, 2 and 4 give text, 3
 * gives a number or number text kept as it came, and the rest end as data or in the branches for
 * codes 43 and 44. The predicates work from the same kind, so a changed branch in
 * FormatObjectFromRawDataWithUDDT must be mirrored in them.
 */
#include "access/RawValueConversion.h"

#include "Common/ServerType.h"
#include "access/FileObject.h"
#include "access/PartialText.h"
#include "access/SQLEncoding.h"
#include "platform/NullValue.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The universal type of CLOB and LONG columns.
constexpr UniversalDbDataType kUDDTLargeText = 34;

// The fallback applies only when UDDT_FormatForType answers -1. Code 17 then becomes text (1) on
// Oracle, but data (0) on a server type outside the three named.
int conversionKind(UniversalDbDataType code, int32_t serverType)
{
    int kind = UDDT_FormatForType(code);
    if (kind == -1) {
        const bool textual =
            code == 17 || code == 18 || code == 21 || code == 22 || code == 23 || code == 24 || code == 25;
        const bool textServer = serverType == kServerTypePostgreSQL || serverType == kServerTypeOracle ||
                                serverType == kServerTypeSQLServer;
        kind = textual && textServer ? 1 : 0;
    }
    return kind;
}

// strnlen stops at the first NUL or at maxLength, so a field filled to its last byte is not read
// beyond its end.
QString boundedText(const char *bytes, size_t maxLength, uint64_t encoding)
{
    const size_t n = strnlen(bytes, maxLength);
    return stringFromCString(bytes, n, encoding);
}

} // namespace

QVariant ObjectFromRawDataWithUDDT(const char *bytes, uint64_t length, UniversalDbDataType code,
                                   uint64_t encoding, bool binaryAsText, int32_t unusedServerType,
                                   bool isUnsigned, bool noCopy, int32_t serverType)
{
    (void)unusedServerType;
    if (bytes == nullptr)
        return KNullValue();
    int kind = conversionKind(code, serverType);
    // Only kind 0 is lifted to text; numbers keep their kind under binaryAsText.
    if (binaryAsText && kind == 0)
        kind = 1;
    return FormatObjectFromRawDataWithUDDT(bytes, length, kind, code, encoding, isUnsigned, noCopy,
                                           serverType);
}

// Takes no binaryAsText, so a kind 0 value answers false here even where RawValueFormOf with that
// flag set says Text.
bool RawValueBecomesText(UniversalDbDataType code, int32_t serverType)
{
    const int kind = conversionKind(code, serverType);
    return kind == 1 || kind == 2 || kind == 4 || (kind == 3 && (code == 6 || code == 7 || code == 9));
}

RawValueForm RawValueFormOf(UniversalDbDataType code, bool binaryAsText, int32_t serverType)
{
    int kind = conversionKind(code, serverType);
    if (binaryAsText && kind == 0)
        kind = 1;
    // Large text falls through to Other, because its bytes may hold a partial form that has to be
    // unpacked first.
    if ((kind == 1 || kind == 2 || kind == 4) && code != kUDDTLargeText)
        return RawValueForm::Text;
    if (kind == 3 && (code == 6 || code == 7 || code == 9))
        return RawValueForm::Text;
    if (kind != 1 && kind != 2 && kind != 3 && kind != 4 && code != 43 && code != 44)
        return RawValueForm::Data;
    return RawValueForm::Other;
}

QVariant FormatObjectFromRawDataWithUDDT(const char *bytes, uint64_t length, int kind,
                                         UniversalDbDataType code, uint64_t encoding, bool isUnsigned,
                                         bool noCopy, int32_t serverType)
{
    if (kind == 1 || kind == 2 || kind == 4) {
        const char *beginning = nullptr;
        uint64_t beginningBytes = 0, wholeLength = 0;
        if (code == kUDDTLargeText &&
            PartialText::fromRawForm(bytes, length, &beginning, &beginningBytes, &wholeLength))
            return QVariant::fromValue(PartialText(stringFromCString(beginning, beginningBytes, encoding),
                                                   static_cast<int64_t>(wholeLength)));
        return stringFromCString(bytes, length, encoding);
    }
    if (kind == 3) {
        if (code == 6 || code == 7 || code == 9)
            return stringFromCString(bytes, length, encoding);
        // An empty number stays an empty string; parsing it would turn it into 0.
        if (length == 0)
            return QString("");
        // The driver's bytes need not end in a NUL: parse a terminated copy.
        const std::string text(bytes, static_cast<size_t>(length));
        // Parsing ends at the first character that does not fit: "12.5" with code 3 gives 12.
        if (code == 3)
            return isUnsigned ? QVariant(qulonglong(std::strtoul(text.c_str(), nullptr, 10)))
                              : QVariant(qlonglong(std::strtol(text.c_str(), nullptr, 10)));
        if (code == 4)
            return isUnsigned ? QVariant(qulonglong(std::strtoull(text.c_str(), nullptr, 10)))
                              : QVariant(qlonglong(std::strtoll(text.c_str(), nullptr, 10)));
        return isUnsigned ? QVariant(qulonglong(std::strtoul(text.c_str(), nullptr, 10)))
                          : QVariant(std::atoi(text.c_str()));
    }
    if (code == 44)
        return serverType == kServerTypeOracle ? QVariant(stringFromCString(bytes, length, encoding))
                                               : QVariant();
    if (code == 43) {
        if (serverType != kServerTypeOracle)
            return QVariant();
        FileObject file;
        // The driver writes 286 bytes: directory (NUL-terminated, up to 30 bytes), file name from byte 30,
        // and the exists flag in the last byte.
        if (length == 286) {
            // The name takes the 255 bytes 30 to 284, which leaves byte 285 for the flag. A value
            // of another length yields the FileObject as constructed.
            file.setDirectory(boundedText(bytes, 30, encoding));
            file.setFileName(boundedText(bytes + 30, 255, encoding));
            file.setStatus(bytes[285] == 0 ? 2 : 0);
        }
        return QVariant::fromValue(file);
    }
    // fromRawData keeps a pointer to the caller's bytes, so with noCopy they must stay alive and
    // unchanged while the array refers to them.
    if (noCopy)
        return QByteArray::fromRawData(bytes, static_cast<qsizetype>(length));
    return QByteArray(bytes, static_cast<qsizetype>(length));
}
