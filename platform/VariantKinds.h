#pragma once

#include <QString>
#include <QVariant>

// Whether a value is a number as a fetched row or a settings file holds one (booleans included).
inline bool IsNumberValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// The integer a text begins with (blanks and a sign allowed), 0 when it begins with none; ok tells
// the two apart.
qlonglong LeadingIntegerOfText(const QString &text, bool *ok = nullptr);
