/*
 * Builds string lists of words, chosen by language code. For an SQL code, dialectOf fetches that
 * dialect's tables, and the public methods copy one or more of them through listOf or append;
 * major keywords come from filtering a shared list instead. A code that is no SQL dialect gives no
 * tables, after which the two keyword methods try the editor's other languages and the rest return
 * an empty list.
 */
#include "model/format/Keywords.h"

#include "Common/ServerType.h"
#include "model/format/keywords/KeywordTables.h"

#include <algorithm>
#include <optional>

namespace {

// Language codes; the SQL ones are server types.
constexpr int kLanguageMySQL = kServerTypeMySQL;
constexpr int kLanguagePostgreSQL = kServerTypePostgreSQL;
constexpr int kLanguageOracle = kServerTypeOracle;
constexpr int kLanguageSQLite = kServerTypeSQLite;
constexpr int kLanguageSQLServer = kServerTypeSQLServer;
constexpr int kLanguageMariaDB = kServerTypeMariaDB;
constexpr int kLanguageHTML = 97;
constexpr int kLanguageJava = 98;
constexpr int kLanguageXML = 99;

// Statement keywords of every dialect before its own exclusions.
const char *const kCommonMajorKeywords[] = {
    "ALTER",  "AND",      "BEGIN",    "COMMIT", "CREATE", "DELETE", "DROP",
    "END",    "FROM",     "GROUP BY", "HAVING", "INSERT", "INTO",   "LIMIT",
    "OFFSET", "ORDER BY", "SELECT",   "SET",    "UPDATE", "VALUES", "WHERE",
};

// An empty result means the code is no SQL dialect, so callers must test it before reading a
// table. A new dialect needs a case here; the public methods then serve it unchanged.
std::optional<DialectWords> dialectOf(int languageCode)
{
    switch (languageCode) {
    case kLanguageMySQL:
    case kLanguageMariaDB:
        return mySQLWords();
    case kLanguagePostgreSQL:
        return postgreSQLWords();
    case kLanguageOracle:
        return oracleWords();
    case kLanguageSQLite:
        return sqliteWords();
    case kLanguageSQLServer:
        return sqlServerWords();
    default:
        return std::nullopt;
    }
}

void append(QStringList &list, WordList words)
{
    for (const char *word : words)
        list.append(QString::fromLatin1(word));
}

QStringList listOf(WordList words)
{
    QStringList list;
    list.reserve(qsizetype(words.size()));
    append(list, words);
    return list;
}

// A word added to the shared list appears in each dialect whose notMajor does not name it. The
// result keeps the shared list's order, so that list must stay ascending.
QStringList majorKeywordsOf(const DialectWords &dialect)
{
    QStringList list;
    for (const char *word : kCommonMajorKeywords) {
        const auto &excluded = dialect.notMajor;
        // qstrcmp compares characters; comparing pointers could miss equal words stored at
        // different addresses. The match is whole and case-sensitive.
        if (std::none_of(excluded.begin(), excluded.end(),
                         [word](const char *e) { return qstrcmp(e, word) == 0; }))
            list.append(QString::fromLatin1(word));
    }
    return list;
}

} // namespace

QStringList Keywords::highlightKeywordList(int languageCode)
{
    if (const auto dialect = dialectOf(languageCode)) {
        QStringList list = listOf(dialect->keywords);
        list += majorKeywordsOf(*dialect);
        // The parts are joined without removing duplicates, so a word found in two tables would
        // appear twice.
        append(list, dialect->highlightOnly);
        return list;
    }
    switch (languageCode) {
    case kLanguageJava:
        return listOf(javaWords());
    case kLanguageXML:
        return listOf(xmlWords());
    default:
        return {};
    }
}

QStringList Keywords::keywordList(int languageCode)
{
    if (const auto dialect = dialectOf(languageCode))
        return listOf(dialect->keywords);
    switch (languageCode) {
    case kLanguageHTML:
        return listOf(htmlWords());
    case kLanguageJava:
        return listOf(javaWords());
    case kLanguageXML:
        return listOf(xmlWords());
    default:
        return {};
    }
}

QStringList Keywords::majorKeywordList(int languageCode)
{
    const auto dialect = dialectOf(languageCode);
    return dialect ? majorKeywordsOf(*dialect) : QStringList();
}

QStringList Keywords::functionKeywordList(int languageCode)
{
    const auto dialect = dialectOf(languageCode);
    return dialect ? listOf(dialect->functions) : QStringList();
}

QStringList Keywords::aggregateKeywordList(int languageCode)
{
    const auto dialect = dialectOf(languageCode);
    return dialect ? listOf(dialect->aggregates) : QStringList();
}

QStringList Keywords::functionWithArugmentKeywordList(int languageCode)
{
    const auto dialect = dialectOf(languageCode);
    return dialect ? listOf(dialect->templates) : QStringList();
}
