#pragma once

// The text-encoding rules of script splitting and of the Execute SQL File window: which encodings are
// Unicode, how much of a block of bytes decodes without cutting a character, and conversions that fail
// instead of guessing (the connection's own conversions fall back to Latin-1 or '?').

#include <QByteArray>
#include <QString>
#include <cstdint>

inline constexpr uint64_t kEncodingUTF8 = 4;
inline constexpr uint64_t kEncodingUTF16 = 10; // with a byte-order mark
inline constexpr uint64_t kEncodingUTF32 = 0x8C000100;
inline constexpr uint64_t kEncodingUTF16BE = 0x90000100;
inline constexpr uint64_t kEncodingUTF16LE = 0x94000100;
inline constexpr uint64_t kEncodingUTF32BE = 0x98000100;
inline constexpr uint64_t kEncodingUTF32LE = 0x9C000100;

// The seven Unicode encodings.
bool IsUTFEncoding(uint64_t encoding);
bool IsUTF16Encoding(uint64_t encoding);
bool IsUTF32Encoding(uint64_t encoding);

struct ByteRange
{
    qsizetype location = 0;
    qsizetype length = 0;
    bool operator==(const ByteRange &) const = default;
};

// The bytes that decode without cutting a character: UTF-16 and UTF-32 in whole units (the
// little-endian byte-order mark left out), UTF-8 up to its last whole character, any other encoding
// up to its last byte below 128 (none when it has no such byte).
ByteRange DecodableRangeOfEncoding(const QByteArray &bytes, uint64_t encoding);

// Conversions that answer false on bytes that do not decode or text the encoding cannot hold.
bool DecodeTextStrict(const char *bytes, qsizetype length, uint64_t encoding, QString *text);
bool EncodeTextStrict(const QString &text, uint64_t encoding, QByteArray *bytes);
