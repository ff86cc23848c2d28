// Any bytes read as a "tnsnames.ora" text: no crash, every name kept is a plain word (no blank,
// parenthesis, "=", "," or "#"), an IFILE entry of a text without a file is skipped rather than
// followed, and the same bytes give the same names and skips again.

#include "connection/TNSNames.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const TNSNamesReading reading = ReadTNSNamesText(content);
    for (const QString &name : reading.names) {
        if (name.isEmpty() || name.compare(QLatin1String("IFILE"), Qt::CaseInsensitive) == 0)
            std::abort();
        for (const QChar c : name)
            if (c.isSpace() || c == u'(' || c == u')' || c == u'=' || c == u',' || c == u'#')
                std::abort();
    }
    for (const QString &line : reading.skipped)
        if (line.isEmpty())
            std::abort();
    const TNSNamesReading again = ReadTNSNamesText(content);
    if (again.names != reading.names || again.skipped != reading.skipped)
        std::abort();
    return 0;
}
