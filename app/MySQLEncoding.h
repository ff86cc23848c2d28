#pragma once

#include "platform/StringEncoding.h"

#include <QString>

// One entry of the encoding list: the name shown in encoding pop-ups and its encoding number.
class MySQLEncoding
{
public:
    QString name;
    StringEncoding encoding = 0;
};
