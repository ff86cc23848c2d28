/*
 * Turns the stored fields into a QDateTime and registers the converters that a QVariant holding
 * them needs.
 */
#include "platform/LocalDateTime.h"

namespace {

bool registerConversions()
{
    QMetaType::registerConverter<LocalDateTime, QDateTime>(&LocalDateTime::toDateTime);
    QMetaType::registerConverter<LocalDateTime, QString>(
        [](const LocalDateTime &value) { return QVariant(value.toDateTime()).toString(); });
    return true;
}

} // namespace

QDateTime LocalDateTime::toDateTime() const
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

QVariant LocalDateTime::toVariant() const
{
    // The static's initialiser registers the converters once, before toVariant hands out its first
    // value.
    static const bool registered = registerConversions();
    (void)registered;
    return QVariant::fromValue(*this);
}
