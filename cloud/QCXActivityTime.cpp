/*
 * Turns an activity's millisecond timestamp into a short local-time text and sets it in small grey
 * type under the activity's rich line. lineForItem builds the pair in a scratch document and asks
 * getTimeDiff for the text, which in turn uses convertString to strip the placeholder from
 * localised strings. Nothing is stored between calls, and the current time comes in as an
 * argument.
 */
#include "cloud/QCXActivityTime.h"

#include "cloud/QCXActivityItem.h"
#include "platform/Localized.h"

#include <QColor>
#include <QFontDatabase>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

QString QCXActivityTime::convertString(const QString &text)
{
    const qsizetype open = text.indexOf(QLatin1Char('{'));
    const qsizetype close = text.indexOf(QLatin1Char('}'));
    // A placeholder that ends the text is tried first: "today at {0}" gives "today at ", while
    // "{0} minutes ago" falls through to the last line and gives " minutes ago".
    if (close >= 0 && close == text.size() - 1)
        return text.left(open < 0 ? 0 : open);
    if (open != 0)
        return QString();
    return close < 0 ? QString() : text.mid(close + 1);
}

QString QCXActivityTime::getTimeDiff(int64_t timeStampMs, const QDateTime &now)
{
    const QDateTime date = QDateTime::fromSecsSinceEpoch(timeStampMs / 1000).toLocalTime();
    const QDateTime today = now.toLocalTime();
    // At least a day of calendar difference either way, or another calendar day: the full date. The
    // calendar year, not the week-based one ("YYYY"), which would date 30 December 2024 in 2025.
    const bool dayOrMore = date.addDays(1) <= today || date.addDays(-1) >= today;
    if (dayOrMore || date.date() != today.date())
        return date.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // Negative for a time later today; hours and minutes are then zero or below, so it reads as
    // just now.
    const int64_t seconds = date.secsTo(today);
    const int64_t hours = seconds / 3600;
    const int64_t minutes = (seconds % 3600) / 60;
    if (hours >= 1)
        return convertString(Localized(QStringLiteral("todayattime"))) +
               date.toString(QStringLiteral("HH:mm"));
    if (minutes < 1)
        return Localized(QStringLiteral("justnow"));
    if (minutes < 2)
        return Localized(QStringLiteral("aminuteago"));
    return QString::number(minutes) + convertString(Localized(QStringLiteral("nminuteago")));
}

QTextDocumentFragment QCXActivityTime::lineForItem(const QCXActivityItem &item, const QDateTime &now)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertFragment(item.getFullAttributeTemplate());
    QTextBlockFormat spaced;
    spaced.setTopMargin(5);
    QTextCharFormat small;
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(10);
    small.setFont(font);
    small.setForeground(QColor(Qt::gray));
    cursor.insertBlock(spaced, small);
    cursor.insertText(getTimeDiff(item.timeStamp(), now), small);
    // The fragment copies the content, so it outlives the local document.
    return QTextDocumentFragment(&document);
}
