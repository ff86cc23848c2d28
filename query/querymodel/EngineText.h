#pragma once

// The query analyser's texts are UTF-8 and may be missing.

#include <QString>

inline QString textOf(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}
