#pragma once

#include <QVariant>

// The null placeholder (SQL NULL as an object): a QVariant holding nullptr. An invalid QVariant is
// "no object" (nil), which is a different answer.
inline QVariant KNullValue()
{
    return QVariant::fromValue(nullptr);
}
inline bool IsNullValue(const QVariant &value)
{
    return value.metaType().id() == QMetaType::Nullptr;
}
