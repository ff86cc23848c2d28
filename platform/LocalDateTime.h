#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QVariant>

// A local date and time kept as the fields written, for a bind to take as they are. A local QDateTime
// of the same date and time answers these same fields (even for a time a clock change skips, where it
// is invalid), but building one costs a zone conversion per value, more than reading the date's text.
struct LocalDateTime
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;

    // The local QDateTime of these fields, for a bind that needs the zone's offset.
    QDateTime toDateTime() const;
    // As a value: it converts to that QDateTime, and to its text, as a QDateTime value would.
    QVariant toVariant() const;

    bool operator==(const LocalDateTime &) const = default;
};
Q_DECLARE_METATYPE(LocalDateTime)
