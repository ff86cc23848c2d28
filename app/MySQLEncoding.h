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

// The list of all encodings' order: names collated (finderCompare), -1, 0 or 1.
int SortEncoding(const MySQLEncoding &a, const MySQLEncoding &b);
