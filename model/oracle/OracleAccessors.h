#pragma once

// The getters and setters of the field lists of the Oracle model classes. A list is an X-macro of
// (field, Setter) pairs; the class stores each value in m_<field>.

#define KORVANE_VALUE_ACCESSORS(Type, field, Setter)                                                         \
    Type field() const                                                                                       \
    {                                                                                                        \
        return m_##field;                                                                                    \
    }                                                                                                        \
    void set##Setter(const Type &value)                                                                      \
    {                                                                                                        \
        m_##field = value;                                                                                   \
    }
#define KORVANE_TEXT_ACCESSORS(field, Setter) KORVANE_VALUE_ACCESSORS(QString, field, Setter)
#define KORVANE_FLAG_ACCESSORS(field, Setter) KORVANE_VALUE_ACCESSORS(bool, field, Setter)
#define KORVANE_TEXT_FIELD(field, Setter) QString m_##field = QStringLiteral("");
#define KORVANE_FLAG_FIELD(field, Setter) bool m_##field = false;
