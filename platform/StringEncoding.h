#pragma once

#include <QList>
#include <QString>
#include <cstdint>

// Text encodings by the platform's unsigned 64-bit encoding numbers (4 UTF-8, 5 ISO Latin 1,
// 10 UTF-16, ...), with their IANA character-set names and the names iconv knows them by.
using StringEncoding = quint64;

// The platform's built-in encoding numbers; the others are its Core Foundation numbers with the top
// bit of the lower 32 set (kStringEncodingCoreFoundationBit).
inline constexpr StringEncoding kStringEncodingASCII = 1;
inline constexpr StringEncoding kStringEncodingNextStep = 2;
inline constexpr StringEncoding kStringEncodingJapaneseEUC = 3;
inline constexpr StringEncoding kStringEncodingUTF8 = 4;
inline constexpr StringEncoding kStringEncodingISOLatin1 = 5;
inline constexpr StringEncoding kStringEncodingNonLossyASCII = 7;
inline constexpr StringEncoding kStringEncodingShiftJIS = 8;
inline constexpr StringEncoding kStringEncodingISOLatin2 = 9;
inline constexpr StringEncoding kStringEncodingUTF16 = 10;
inline constexpr StringEncoding kStringEncodingWindowsCP1251 = 11;
inline constexpr StringEncoding kStringEncodingWindowsCP1252 = 12;
inline constexpr StringEncoding kStringEncodingWindowsCP1253 = 13;
inline constexpr StringEncoding kStringEncodingWindowsCP1254 = 14;
inline constexpr StringEncoding kStringEncodingWindowsCP1250 = 15;
inline constexpr StringEncoding kStringEncodingISO2022JP = 21;
inline constexpr StringEncoding kStringEncodingMacRoman = 30;
inline constexpr StringEncoding kStringEncodingCoreFoundationBit = 0x80000000ull;

struct StringEncodingInfo
{
    StringEncoding encoding;
    const char *ianaName;      // may be empty
    const char *localizedName; // shown when there is no IANA name
    const char *iconvName;
};

// The encodings this system can convert (iconv opens them), in the platform's order.
const QList<StringEncodingInfo> &AvailableStringEncodings();

// The entry of an encoding number, or nullptr for a number this table does not hold.
const StringEncodingInfo *FindStringEncoding(StringEncoding encoding);

// The Windows code page of an encoding, by ICU's Windows names of its character set ("windows-1252"
// gives 1252); 0 when there is none.
uint32_t WindowsCodepageOfStringEncoding(StringEncoding encoding);
// The first encoding of the table whose Windows code page is the given one; 0 when none is.
StringEncoding StringEncodingOfWindowsCodepage(uint32_t codepage);
// The text on one line: line breaks, tabs and other control characters (and the Unicode line and
// paragraph separators) as escapes (\n, \r, \t, \uXXXX), for names written into logs and comments.
QString EscapedControlCharacters(const QString &text);
