#include "platform/VariantKinds.h"

#include <QRegularExpression>

qlonglong LeadingIntegerOfText(const QString &text, bool *ok)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch match = leading.match(text);
    bool converted = false;
    const qlonglong value = match.hasMatch() ? match.captured(1).toLongLong(&converted) : 0;
    if (ok)
        *ok = converted;
    return converted ? value : 0;
}
