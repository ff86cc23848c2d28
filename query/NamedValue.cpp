#include "query/NamedValue.h"

QString NamedValue::stringValue() const
{
    const QString *text = std::get_if<QString>(&m_values);
    return text ? *text : QString();
}

const NamedValueList &NamedValue::children() const
{
    static const NamedValueList none;
    const NamedValueList *list = std::get_if<NamedValueList>(&m_values);
    return list ? *list : none;
}
