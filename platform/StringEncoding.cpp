/*
 * Maps encoding numbers to their names and Windows code pages, and turns control characters into
 * visible escapes. One constant table feeds the lookups: the available list is that table filtered
 * by what iconv can open, while the search by number covers every row, convertible or not. Code
 * pages are worked out from ICU's names at each call, after a small side table has been consulted.
 * The reverse lookup runs the forward one over the rows, so table order decides between encodings
 * that share a code page.
 */
#include "platform/StringEncoding.h"

#include <QByteArray>
#include <cstring>
#include <iconv.h>
#include <unicode/ucnv.h>

namespace {

// Numbers of the platform's encoding constants; the ones above 0x80000000 are the platform's
// conversions of its code-page encodings (0x80000000 | code-page encoding).
const StringEncodingInfo kEncodings[] = {
    {kStringEncodingASCII, "us-ascii", "Western (ASCII)", "ASCII"},
    {kStringEncodingJapaneseEUC, "euc-jp", "Japanese (EUC)", "EUC-JP"},
    {kStringEncodingUTF8, "utf-8", "Unicode (UTF-8)", "UTF-8"},
    {kStringEncodingISOLatin1, "iso-8859-1", "Western (ISO Latin 1)", "ISO-8859-1"},
    {kStringEncodingShiftJIS, "shift_jis", "Japanese (Shift JIS)", "SHIFT_JIS"},
    {kStringEncodingISOLatin2, "iso-8859-2", "Central European (ISO Latin 2)", "ISO-8859-2"},
    {kStringEncodingUTF16, "utf-16", "Unicode (UTF-16)", "UTF-16"},
    {kStringEncodingWindowsCP1251, "windows-1251", "Cyrillic (Windows)", "CP1251"},
    {kStringEncodingWindowsCP1252, "windows-1252", "Western (Windows Latin 1)", "CP1252"},
    {kStringEncodingWindowsCP1253, "windows-1253", "Greek (Windows)", "CP1253"},
    {kStringEncodingWindowsCP1254, "windows-1254", "Turkish (Windows Latin 5)", "CP1254"},
    {kStringEncodingWindowsCP1250, "windows-1250", "Central European (Windows Latin 2)", "CP1250"},
    {kStringEncodingISO2022JP, "iso-2022-jp", "Japanese (ISO 2022-JP)", "ISO-2022-JP"},
    {kStringEncodingMacRoman, "macintosh", "Western (Mac OS Roman)", "MACINTOSH"},
    {0x90000100, "utf-16be", "Unicode (UTF-16BE)", "UTF-16BE"},
    {0x94000100, "utf-16le", "Unicode (UTF-16LE)", "UTF-16LE"},
    {0x8c000100, "utf-32", "Unicode (UTF-32)", "UTF-32"},
    {0x98000100, "utf-32be", "Unicode (UTF-32BE)", "UTF-32BE"},
    {0x9c000100, "utf-32le", "Unicode (UTF-32LE)", "UTF-32LE"},
    {0x80000203, "iso-8859-3", "Western (ISO Latin 3)", "ISO-8859-3"},
    {0x80000204, "iso-8859-4", "Central European (ISO Latin 4)", "ISO-8859-4"},
    {0x80000205, "iso-8859-5", "Cyrillic (ISO 8859-5)", "ISO-8859-5"},
    {0x80000206, "iso-8859-6", "Arabic (ISO 8859-6)", "ISO-8859-6"},
    {0x80000207, "iso-8859-7", "Greek (ISO 8859-7)", "ISO-8859-7"},
    {0x80000208, "iso-8859-8", "Hebrew (ISO 8859-8)", "ISO-8859-8"},
    {0x80000209, "iso-8859-9", "Turkish (ISO Latin 5)", "ISO-8859-9"},
    {0x8000020A, "iso-8859-10", "Nordic (ISO Latin 6)", "ISO-8859-10"},
    {0x8000020B, "iso-8859-11", "Thai (ISO 8859-11)", "ISO-8859-11"},
    {0x8000020D, "iso-8859-13", "Baltic (ISO Latin 7)", "ISO-8859-13"},
    {0x8000020E, "iso-8859-14", "Celtic (ISO Latin 8)", "ISO-8859-14"},
    {0x8000020F, "iso-8859-15", "Western (ISO Latin 9)", "ISO-8859-15"},
    {0x80000210, "iso-8859-16", "Romanian (ISO Latin 10)", "ISO-8859-16"},
    {0x80000400, "cp437", "Latin-US (DOS)", "CP437"},
    {0x8000041D, "windows-874", "Thai (Windows, DOS)", "CP874"},
    {0x80000421, "gbk", "Chinese (GBK)", "GBK"},
    {0x80000422, "cp949", "Korean (Windows, DOS)", "CP949"},
    {0x80000423, "cp950", "Traditional Chinese (Windows, DOS)", "CP950"},
    {0x80000505, "windows-1255", "Hebrew (Windows)", "CP1255"},
    {0x80000506, "windows-1256", "Arabic (Windows)", "CP1256"},
    {0x80000507, "windows-1257", "Baltic (Windows)", "CP1257"},
    {0x80000508, "windows-1258", "Vietnamese (Windows)", "CP1258"},
    {0x80000632, "gb18030", "Chinese (GB 18030)", "GB18030"},
    {0x80000830, "iso-2022-cn", "Chinese (ISO 2022-CN)", "ISO-2022-CN"},
    {0x80000840, "iso-2022-kr", "Korean (ISO 2022-KR)", "ISO-2022-KR"},
    {0x80000930, "gb2312", "Simplified Chinese (GB 2312)", "EUC-CN"},
    {0x80000931, "euc-tw", "Traditional Chinese (EUC)", "EUC-TW"},
    {0x80000940, "euc-kr", "Korean (EUC)", "EUC-KR"},
    {0x80000A02, "koi8-r", "Cyrillic (KOI8-R)", "KOI8-R"},
    {0x80000A03, "big5", "Traditional Chinese (Big 5)", "BIG5"},
    {0x80000A06, "big5-hkscs", "Traditional Chinese (Big 5 HKSCS)", "BIG5-HKSCS"},
    {0x80000A08, "koi8-u", "Ukrainian (KOI8-U)", "KOI8-U"},
};

// ICU converts these two without a table and so knows no Windows name for them.
struct KnownCodepage
{
    StringEncoding encoding;
    uint32_t codepage;
};
constexpr KnownCodepage kAlgorithmicCodepages[] = {{kStringEncodingISOLatin1, 28591},
                                                   {kStringEncodingUTF16, 1200}};

// "windows-1252" and "cp437" name their code page; anything else names none (0).
uint32_t codepageInName(const char *name)
{
    const QByteArray text(name);
    for (const char *prefix : {"windows-", "cp"}) {
        // The match is case-sensitive, and the first prefix that fits settles the answer.
        if (!text.startsWith(prefix))
            continue;
        bool ok = false;
        const uint32_t number = text.mid(static_cast<qsizetype>(std::strlen(prefix))).toUInt(&ok);
        // The whole rest must be a number: "windows-1252" leaves "1252" and gives 1252, but
        // "windows-936-2000" gives 0, not 936.
        return ok ? number : 0;
    }
    return 0;
}

bool IconvKnows(const char *name)
{
    // Only the direction from the named encoding to UTF-8 is tried, and nothing is converted. An
    // opened descriptor has to be closed again, or each probe would leak one.
    iconv_t cd = iconv_open("UTF-8", name);
    if (cd == iconv_t(-1))
        return false;
    iconv_close(cd);
    return true;
}

} // namespace

const QList<StringEncodingInfo> &AvailableStringEncodings()
{
    // Built once, on the first call, even when several threads arrive together; later calls return
    // the same list, so the reference stays good until the program ends. Rows that iconv cannot
    // open are dropped and the others keep their table order.
    static const QList<StringEncodingInfo> list = [] {
        QList<StringEncodingInfo> result;
        for (const StringEncodingInfo &info : kEncodings) {
            if (IconvKnows(info.iconvName))
                result.append(info);
        }
        return result;
    }();
    return list;
}

const StringEncodingInfo *FindStringEncoding(StringEncoding encoding)
{
    // The result points into the constant table, so the caller must not free it. A row is found
    // here even when AvailableStringEncodings() leaves it out.
    for (const StringEncodingInfo &info : kEncodings) {
        if (info.encoding == encoding)
            return &info;
    }
    return nullptr;
}

uint32_t WindowsCodepageOfStringEncoding(StringEncoding encoding)
{
    // Asked before ICU: UTF-16 answers 1200 and ISO Latin 1 answers 28591 without reaching the
    // name lookup.
    for (const KnownCodepage &row : kAlgorithmicCodepages)
        if (row.encoding == encoding)
            return row.codepage;
    const StringEncodingInfo *info = FindStringEncoding(encoding);
    if (!info || !*info->ianaName)
        return 0;
    // ICU functions return at once when handed an error code that already reports a failure, so it
    // must start at zero. A null name means ICU has no Windows name for this character set.
    UErrorCode error = U_ZERO_ERROR;
    if (const char *windowsName = ucnv_getStandardName(info->ianaName, "WINDOWS", &error);
        U_SUCCESS(error) && windowsName)
        if (const uint32_t codepage = codepageInName(windowsName))
            return codepage;
    // Reached when ICU gave no usable Windows name; the IANA name may still carry the number, as
    // "cp437" gives 437. A name with neither prefix, such as "big5", ends at 0 here.
    return codepageInName(info->ianaName);
}

StringEncoding StringEncodingOfWindowsCodepage(uint32_t codepage)
{
    // 0 is also what the forward lookup answers for an encoding without a code page; without this
    // check, asking for 0 could return the first such row as if it matched.
    if (codepage == 0)
        return 0;
    // Each row goes through the forward lookup, so both directions agree. For 1200 the UTF-16 row,
    // number 10, answers before the later UTF-16BE and UTF-16LE rows are looked at.
    for (const StringEncodingInfo &info : kEncodings)
        if (WindowsCodepageOfStringEncoding(info.encoding) == codepage)
            return info.encoding;
    return 0;
}

QString EscapedControlCharacters(const QString &text)
{
    QString line;
    // Room for a text without escapes; each escape takes two or six characters, so the line may
    // still grow.
    line.reserve(text.size());
    for (const QChar c : text) {
        // Works on UTF-16 units. Both halves of a surrogate pair lie outside the escaped ranges,
        // so characters beyond U+FFFF pass through whole.
        const char16_t u = c.unicode();
        if (u == u'\n')
            line += QLatin1String("\\n");
        else if (u == u'\r')
            line += QLatin1String("\\r");
        else if (u == u'\t')
            line += QLatin1String("\\t");
        else if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029)
            line += QStringLiteral("\\u%1").arg(unsigned(u), 4, 16, QLatin1Char('0'));
        else
            line += c;
    }
    return line;
}
