#pragma once

// A one-character setting of an import (field delimiter, text qualifier, date, time and number
// separators) is one byte: the Latin-1 value of its character. The wizard's fields, a saved profile and
// a loaded one all convert through these two, so that a setting such as a no-break space as thousands
// separator loads as it was saved (its text is two bytes in the profile file). The CSV reader looks for
// the character in the file's own encoding.

#include <QString>

// 0 for an empty text or a first character outside Latin-1.
inline char OneCharSetting(const QString &text)
{
    return text.isEmpty() ? 0 : text.front().toLatin1();
}

// An empty text for 0.
inline QString OneCharText(char setting)
{
    return setting ? QString(QLatin1Char(setting)) : QString();
}
