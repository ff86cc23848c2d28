#include "query/ScriptEncoding.h"

#include "app/FileFunctions.h"
#include "platform/StringEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <cstdlib>
#include <optional>

namespace {

// Qt's own converters for the encodings it knows; iconv (by the encoding table's name) for the rest.
std::optional<QStringConverter::Encoding> QtEncoding(uint64_t encoding)
{
    switch (encoding) {
    case kEncodingUTF8:
        return QStringConverter::Utf8;
    case kStringEncodingISOLatin1:
        return QStringConverter::Latin1;
    case kEncodingUTF16:
        return QStringConverter::Utf16;
    case kEncodingUTF16BE:
        return QStringConverter::Utf16BE;
    case kEncodingUTF16LE:
        return QStringConverter::Utf16LE;
    case kEncodingUTF32:
        return QStringConverter::Utf32;
    case kEncodingUTF32BE:
        return QStringConverter::Utf32BE;
    case kEncodingUTF32LE:
        return QStringConverter::Utf32LE;
    default:
        return std::nullopt;
    }
}

// The bytes at the end of a UTF-8 block that begin a character the block does not finish; 0 when
// the block ends on a whole character or its end is no UTF-8 at all (the decoder then says so).
qsizetype Utf8CutTail(const QByteArray &bytes)
{
    const qsizetype n = bytes.size();
    for (qsizetype back = 1; back <= 4 && back <= n; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[n - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: its lead lies further back
        const qsizetype need = (byte & 0xE0) == 0xC0   ? 2
                               : (byte & 0xF0) == 0xE0 ? 3
                               : (byte & 0xF8) == 0xF0 ? 4
                                                       : 1;
        return back < need ? back : 0;
    }
    return 0;
}

} // namespace

bool IsUTF16Encoding(uint64_t encoding)
{
    return encoding == kEncodingUTF16 || encoding == kEncodingUTF16BE || encoding == kEncodingUTF16LE;
}

bool IsUTF32Encoding(uint64_t encoding)
{
    return encoding == kEncodingUTF32 || encoding == kEncodingUTF32BE || encoding == kEncodingUTF32LE;
}

bool IsUTFEncoding(uint64_t encoding)
{
    return encoding == kEncodingUTF8 || IsUTF16Encoding(encoding) || IsUTF32Encoding(encoding);
}

ByteRange DecodableRangeOfEncoding(const QByteArray &bytes, uint64_t encoding)
{
    const qsizetype n = bytes.size();
    // Whole code units; a trailing part of one waits for the next block.
    auto units = [&](qsizetype unit, const char *mark) {
        qsizetype length = n - n % unit;
        const bool hasMark = length >= unit && bytes.startsWith(QByteArray::fromRawData(mark, unit));
        return hasMark ? ByteRange{unit, length - unit} : ByteRange{0, length};
    };
    if (IsUTF16Encoding(encoding))
        return units(2, "\xFF\xFE");
    if (IsUTF32Encoding(encoding))
        return units(4, "\xFF\xFE\x00\x00");
    if (encoding == kEncodingUTF8)
        return {0, n - Utf8CutTail(bytes)};
    qsizetype length = n;
    while (length > 0 && static_cast<unsigned char>(bytes[length - 1]) >= 128)
        --length;
    return {0, length};
}

bool DecodeTextStrict(const char *bytes, qsizetype length, uint64_t encoding, QString *text)
{
    if (length == 0) {
        *text = QString("");
        return true;
    }
    const QByteArray in = QByteArray::fromRawData(bytes, length);
    if (std::optional<QStringConverter::Encoding> qt = QtEncoding(encoding)) {
        QStringDecoder decoder(*qt, QStringConverter::Flag::Stateless);
        QString s = decoder.decode(in);
        if (decoder.hasError())
            return false;
        *text = s;
        return true;
    }
    const StringEncodingInfo *info = FindStringEncoding(encoding);
    if (!info)
        return false;
    char *utf8 = EncodingConvertor(bytes, static_cast<size_t>(length), info->iconvName, "UTF-8");
    if (!utf8)
        return false;
    *text = QString::fromUtf8(utf8);
    std::free(utf8);
    return true;
}

bool EncodeTextStrict(const QString &text, uint64_t encoding, QByteArray *bytes)
{
    if (text.isEmpty()) {
        bytes->clear();
        return true;
    }
    if (encoding == kStringEncodingISOLatin1) {
        // Qt's Latin-1 encoder writes '?' for what it cannot hold instead of failing.
        for (QChar c : text)
            if (c.unicode() > 0xFF)
                return false;
        *bytes = text.toLatin1();
        return true;
    }
    if (std::optional<QStringConverter::Encoding> qt = QtEncoding(encoding)) {
        QStringEncoder encoder(*qt, QStringConverter::Flag::Stateless);
        QByteArray out = encoder.encode(text);
        if (encoder.hasError())
            return false;
        *bytes = out;
        return true;
    }
    const StringEncodingInfo *info = FindStringEncoding(encoding);
    if (!info)
        return false;
    const QByteArray utf8 = text.toUtf8();
    char *out =
        EncodingConvertor(utf8.constData(), static_cast<size_t>(utf8.size()), "UTF-8", info->iconvName);
    if (!out)
        return false;
    *bytes = QByteArray(out);
    std::free(out);
    return true;
}
