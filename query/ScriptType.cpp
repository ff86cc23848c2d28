#include "query/ScriptType.h"

#include "query/KorvaneSplitter.h"
#include "query/TBasicParser.h"

#include <QStringList>
#include <array>

namespace {

constexpr std::array<const char *, 15> kStatementKeywords = {
    "SELECT",   "DELETE", "INSERT",  "REPLACE", "LOAD",   "UPDATE",   "SHOW", "EXPLAIN",
    "DESCRIBE", "DESC",   "ANALYZE", "CHECK",   "REPAIR", "OPTIMIZE", "CALL"};
constexpr std::array<const char *, 3> kScriptKeywords = {"SET", "CREATE", "DROP"};

template <size_t N> bool IsOneOf(const QString &word, const std::array<const char *, N> &list)
{
    for (const char *entry : list)
        if (word == QLatin1String(entry))
            return true;
    return false;
}

const QString kNone = QStringLiteral("NONE");
const QString kScript = QStringLiteral("SCRIPT");

} // namespace

QString GetScriptType(const QString &text, SQLConnection *connection)
{
    if (text.isEmpty())
        return kNone;
    KorvaneSplitter splitter(connection, text);
    const QStringList &statements = splitter.queries();
    if (statements.size() >= 2)
        return kScript;
    if (statements.isEmpty())
        return kNone;
    const QString &statement = statements.first();
    qsizetype end = 0;
    while (end < statement.size() && statement.at(end) != u' ' && statement.at(end) != u'\t' &&
           statement.at(end) != u'\n' && statement.at(end) != u'\r')
        ++end;
    const QString word = statement.left(end).toUpper();
    if (word.isEmpty())
        return kNone;
    if (IsOneOf(word, kStatementKeywords))
        return word;
    return IsOneOf(word, kScriptKeywords) ? kScript : kNone;
}

bool IsPlsqlBlock(const QString &statement)
{
    qsizetype i = 0;
    const qsizetype n = statement.size();
    for (;;) {
        while (i < n && statement.at(i).isSpace())
            ++i;
        if (statement.mid(i, 2) == u"--") {
            while (i < n && statement.at(i) != u'\n')
                ++i;
        } else if (statement.mid(i, 2) == u"/*") {
            const qsizetype end = statement.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (statement.mid(i, 2) == u"<<") {
            // A label naming the block.
            const qsizetype end = statement.indexOf(QStringLiteral(">>"), i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    qsizetype end = i;
    while (end < n && (statement.at(end).isLetterOrNumber() || statement.at(end) == u'_'))
        ++end;
    const QString word = statement.mid(i, end - i);
    return word.compare(QLatin1String("begin"), Qt::CaseInsensitive) == 0 ||
           word.compare(QLatin1String("declare"), Qt::CaseInsensitive) == 0;
}

QString GetScriptType_WC(const QString &text, SQLConnection *connection)
{
    TBasicParser_WC tokenizer(text, connection);
    tokenizer.HexDelim = QStringLiteral("0x");
    tokenizer.OneLineComment = {QStringLiteral("--"), QStringLiteral("#")};
    QString result = kNone;
    for (;;) {
        const TTokenProps *token = tokenizer.NextToken(false);
        while (!tokenizer.lastTokenIs(sqltoken::kWord) && token->TokenType != sqltoken::kEnd)
            token = tokenizer.NextToken(false);
        if (token->TokenType == sqltoken::kEnd)
            return result;
        const QString word = token->TokenStr.toUpper();
        const QString kind = word != u"CALL" && IsOneOf(word, kStatementKeywords) ? word : kNone;
        if (result != kNone)
            return kScript;
        result = IsOneOf(word, kScriptKeywords) ? kScript : kind;
        while (!tokenizer.lastTokenIs(sqltoken::kStatementEnd) && token->TokenType != sqltoken::kEnd)
            token = tokenizer.NextToken(false);
        if (token->TokenType == sqltoken::kEnd)
            return result;
    }
}

int checkp(const char *bytes, const QString &string)
{
    if (string.isEmpty())
        return 0;
    for (qsizetype i = 0; i < string.size(); ++i) {
        if (bytes[i] == 0 && string.at(i).unicode() != 0)
            return 0;
        if (static_cast<int>(static_cast<signed char>(bytes[i])) != static_cast<int>(string.at(i).unicode()))
            return 0;
    }
    return 1;
}
