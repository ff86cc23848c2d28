#pragma once

#include <QString>

// The application-wide rows-per-page and default-encoding values.
class MySQLPreferences
{
public:
    QString encoding = QStringLiteral("5"); // decimal text of a text-encoding number
    qint64 rpp = 1000;                      // rows per page of data grids
};
