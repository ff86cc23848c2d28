#include "model/oracle/CatalogNumbers.h"

#include <QRegularExpression>

int64_t CatalogLeadingInteger(const QString &text, int64_t unchanged)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    static const QRegularExpression leading(QStringLiteral("^[+-]?\\d+"));
    const QRegularExpressionMatch m = leading.match(trimmed);
    return m.hasMatch() ? m.captured(0).toLongLong() : unchanged;
}
