#pragma once

#include <QStringList>

// Word lists of the SQL dialects and of the code editor's other languages, by language code: the server
// type for SQL (1 MySQL, 2 PostgreSQL, 3 Oracle, 4 SQLite, 5 SQL Server, 6 MariaDB with the lists of 1),
// 97 HTML (keyword list only), 98 Java and 99 XML (highlight list equal to the keyword list). Every other
// code gives empty lists. Each call builds a new list the caller owns; no state, safe from any thread.
//
// The code editor colours with the highlight, function and aggregate lists and completes with the major
// keyword, template and keyword lists in that order (so their order is what the user sees); identifier
// quoting takes the highlight list as its reserved words, hence SQL words are upper case.
class Keywords
{
public:
    // Everything coloured as a keyword: keywords, major keywords and a few further words. Order immaterial.
    static QStringList highlightKeywordList(int languageCode);
    // Reserved and key words that are not major keywords; ascending.
    static QStringList keywordList(int languageCode);
    // Statement keywords completion offers first ("GROUP BY" and "ORDER BY" hold a blank); ascending.
    static QStringList majorKeywordList(int languageCode);
    // Built-in function names; ascending.
    static QStringList functionKeywordList(int languageCode);
    // Aggregate function names; ascending.
    static QStringList aggregateKeywordList(int languageCode);
    // Call templates such as "WEEK(date[,mode])", ascending by upper-case form; bare names for Oracle
    // functions called without parentheses.
    static QStringList functionWithArugmentKeywordList(int languageCode);
};
