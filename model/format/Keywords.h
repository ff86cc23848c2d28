#pragma once

#include <QStringList>

// Word lists of the SQL dialects. Only the highlight lists the identifier formatter needs for its
// reserved-word sets are here: 1 and 6 MySQL, 2 PostgreSQL, 3 Oracle, 4 SQLite, 5 SQL Server.
class Keywords
{
public:
    // Upper-case words; an empty list for other codes.
    static QStringList highlightKeywordList(int languageCode);
};
