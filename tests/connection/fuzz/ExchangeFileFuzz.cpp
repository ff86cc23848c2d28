// Any bytes read as a connection exchange file: no crash; either a failure and no connections, or
// connections each with its line in the file; the same bytes read the same again.

#include "connection/ExchangeFileReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const ExchangeFileReading reading = ReadExchangeFile(bytes, QStringLiteral("fuzz.kcx"));
    if (!reading.failure.isEmpty() && (!reading.connections.isEmpty() || !reading.root.all().isEmpty()))
        std::abort();
    for (const ExchangeConnectionElement &element : reading.connections)
        if (element.line <= 0)
            std::abort();
    const ExchangeFileReading again = ReadExchangeFile(bytes, QStringLiteral("fuzz.kcx"));
    if (again.failure != reading.failure || again.connections.size() != reading.connections.size())
        std::abort();
    for (qsizetype i = 0; i < reading.connections.size(); ++i)
        if (again.connections[i].attributes.all() != reading.connections[i].attributes.all() ||
            again.connections[i].advances.size() != reading.connections[i].advances.size())
            std::abort();
    return 0;
}
