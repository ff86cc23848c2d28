#pragma once

// A date, time, timestamp or interval value as the server wrote it, rewritten in the date order,
// delimiters and decimal symbol chosen for an export (servers other than Oracle and SQL Server).

#include "grid/ExportWizard.h"

#include <QString>

QString intToStringWithZero(int n);

class ExportTime
{
public:
    ExportTime(const QString &text, const ExportOptions &options, int fieldType, int dbType, int dbVersion);

    QString description() const;

    int year() const { return m_year; }
    int month() const { return m_month; }
    int day() const { return m_day; }
    int hour() const { return m_hour; }
    int minute() const { return m_minute; }
    int second() const { return m_second; }
    const QString &millisecond() const { return m_millisecond; }
    const QString &timeZone() const { return m_timeZone; }

private:
    void parse(const QString &text);

    int m_year = 0, m_month = 0, m_day = 0, m_hour = 0, m_minute = 0, m_second = 0;
    QString m_millisecond;
    QString m_timeZone;
    char m_dateDelimiter;
    char m_timeDelimiter;
    char m_decimalSymbol;
    std::string m_dateOrder;
    int m_fieldType;
    int m_dbType;
    int m_dbVersion;
};
