#pragma once

// The short time text under each activity line, and the line itself as the side panel shows it. The
// clock is the caller's: "now" is passed in.

#include <QDateTime>
#include <QString>
#include <QTextDocumentFragment>
#include <cstdint>

class QCXActivityItem;

class QCXActivityTime
{
public:
    // "just now", "a minute ago", "5 minutes ago", "today at 14:05", else the full date and time in
    // the local time zone.
    static QString getTimeDiff(int64_t timeStampMs, const QDateTime &now);
    // The part of a localised text beside its braced placeholder: the text before it when it ends
    // the text, the text after it when it starts the text, else nothing.
    static QString convertString(const QString &text);
    // The entry's rich line, a line break and its time text in small grey letters.
    static QTextDocumentFragment lineForItem(const QCXActivityItem &item, const QDateTime &now);
};
