/*
 * Turns number and server-file values into cell text, and typed text back into values. For
 * numbers, formattedNumber does the work in both directions; its null result means the text is no
 * number, which display answers with the text unchanged and input with an error. File cells are
 * display only.
 */
#include "grid/GridFormatters.h"

#include "access/FileObject.h"
#include "platform/NullValue.h"

#include <QRegularExpression>

const QString kGridNullMark = QStringLiteral("[Null]");

namespace {

constexpr int kMaxFractionDigits = 60;

} // namespace

const CustomNumberFormatter &CustomNumberFormatter::shared()
{
    static const CustomNumberFormatter formatter;
    return formatter;
}

QString CustomNumberFormatter::formattedNumber(const QString &text)
{
    static const QRegularExpression plain(QStringLiteral("^\\s*([+-]?)(\\d*)(?:\\.(\\d*))?\\s*$"));
    const QRegularExpressionMatch m = plain.match(text);
    // The pattern also matches an empty text, a lone sign or a lone point, so at least one digit
    // is required.
    if (m.hasMatch() && (!m.captured(2).isEmpty() || !m.captured(3).isEmpty())) {
        // Decimal text is rewritten digit by digit, so no binary rounding creeps in.
        QString whole = m.captured(2);
        while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
            whole.remove(0, 1);
        if (whole.isEmpty())
            whole = QStringLiteral("0");
        // Digits past the limit are cut, not rounded, and before the trimming, so zeros the cut
        // lays bare go too.
        QString fraction = m.captured(3).left(kMaxFractionDigits);
        while (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
        const bool zero = whole == QLatin1String("0") && fraction.isEmpty();
        // A plus is dropped, and so is the minus of a zero: -007.250 gives -7.25, but -0.00 gives
        // 0.
        const QString sign = m.captured(1) == QLatin1String("-") && !zero ? QStringLiteral("-") : QString();
        return sign + whole + (fraction.isEmpty() ? QString() : QStringLiteral(".") + fraction);
    }
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return QString();
    // Exponent text such as 1e3 is written out with 17 decimals and passed through again; that
    // form matches the pattern, so the call nests only once.
    return formattedNumber(QString::number(number, 'f', 17));
}

QString CustomNumberFormatter::stringForObjectValue(const QVariant &value) const
{
    if (IsNullValue(value))
        return kGridNullMark;
    const QString text = value.toString();
    if (text.isEmpty() || text == kGridNullMark)
        return text;
    const QString number = formattedNumber(text);
    return number.isNull() ? text : number;
}

bool CustomNumberFormatter::getObjectValue(const QString &text, QVariant *value,
                                           QString *errorDescription) const
{
    if (text.isEmpty()) {
        *value = QString("");
        return true;
    }
    if (text == kGridNullMark) {
        *value = KNullValue();
        return true;
    }
    // The result is kept as text, not as a double, so long numbers keep their digits. On failure
    // *value stays untouched.
    const QString number = formattedNumber(text);
    if (number.isNull()) {
        if (errorDescription)
            *errorDescription = QStringLiteral("Invalid number");
        return false;
    }
    *value = number;
    return true;
}

QString FileObjectFormatter::stringForObjectValue(const QVariant &value) const
{
    // canConvert alone would also accept a type with a registered conversion; the second test asks
    // for a FileObject itself.
    if (value.canConvert<FileObject>() && value.userType() == qMetaTypeId<FileObject>()) {
        const FileObject file = value.value<FileObject>();
        // A new row's cell holds no file yet: it reads as NULL, as a NULL read from the server does.
        if (file.directory().isEmpty() && file.fileName().isEmpty())
            return kGridNullMark;
        return QStringLiteral("[BFILE] (%1, %2)%3")
            .arg(file.directory(), file.fileName(),
                 file.status() == 2 ? QStringLiteral(" (NOT EXISTS)") : QString());
    }
    if (value.userType() == QMetaType::QString && value.toString() == kGridNullMark)
        return kGridNullMark;
    return QString();
}

bool FileObjectFormatter::getObjectValue(const QString &, QVariant *, QString *errorDescription) const
{
    if (errorDescription)
        *errorDescription = QStringLiteral("[Not supported]");
    return false;
}
