#include "query/window/AutosaveRecoveryReading.h"

#include <QStringDecoder>

QMap<QString, QVariantMap> AutosaveEntriesOf(const QVariant &stored)
{
    QMap<QString, QVariantMap> entries;
    const QVariantMap map = stored.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        entries.insert(it.key(), it.value().toMap());
    return entries;
}

std::optional<QString> AutosaveRecoveryText(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}
