// Any bytes through the program's property-list reader (PlistFromData, the settings' road): no crash,
// and a list it accepts is written in either form and read back, after which writing and reading
// again changes nothing.

#include "platform/PropertyList.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The value written in the form and read back; aborts when the reader refuses what was written.
QVariant WrittenAndRead(const QVariant &value, PlistFormat format, QByteArray *written)
{
    *written = PlistToData(value, format);
    QVariant back;
    if (written->isEmpty() || !PlistFromData(*written, &back))
        std::abort();
    return back;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QVariant value;
    if (!PlistFromData(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)),
                       &value))
        return 0;
    // Compared in the XML form: the binary writer may share equal objects differently from run to run.
    for (const PlistFormat format : {PlistFormat::Xml, PlistFormat::Binary}) {
        QByteArray written;
        const QVariant first = WrittenAndRead(value, format, &written);
        const QVariant second = WrittenAndRead(first, format, &written);
        const QVariant third = WrittenAndRead(second, format, &written);
        if (PlistToData(second) != PlistToData(third))
            std::abort();
    }
    return 0;
}
