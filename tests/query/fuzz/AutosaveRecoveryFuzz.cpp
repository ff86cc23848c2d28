// Any bytes as the user-defaults file the recovery at start reads, and as a recovery file: no crash;
// the entries of the "autosave" value keep the stored paths; a recovery file's text is its bytes
// exactly (a leading byte order mark aside), and bytes that are not UTF-8 give no text.

#include "platform/PropertyList.h"
#include "query/window/AutosaveRecoveryReading.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QVariant defaults;
    if (PlistFromData(bytes, &defaults)) {
        const QVariant stored = defaults.toMap().value(QStringLiteral("autosave"));
        const QMap<QString, QVariantMap> entries = AutosaveEntriesOf(stored);
        if (entries.keys() != stored.toMap().keys())
            std::abort();
    }

    if (const std::optional<QString> text = AutosaveRecoveryText(bytes)) {
        const QByteArray bom("\xEF\xBB\xBF");
        const QByteArray again = text->toUtf8();
        if (again != bytes && bom + again != bytes)
            std::abort();
    } else if (QString::fromUtf8(bytes).toUtf8() == bytes) {
        std::abort(); // valid UTF-8 refused
    }
    return 0;
}
