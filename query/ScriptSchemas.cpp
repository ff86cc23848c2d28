#include "query/ScriptSchemas.h"

#include "query/TBasicParser.h"

#include <QSet>

namespace {

struct Token
{
    int8_t type;
    QString text;
};

QList<Token> TokensOf(const QString &statement, SQLConnection *connection)
{
    TBasicParser tokenizer(statement, connection);
    tokenizer.OneLineComment = {QStringLiteral("--")};
    QList<Token> tokens;
    for (;;) {
        const TTokenProps *token = tokenizer.NextToken(true);
        if (token->TokenType == sqltoken::kEnd)
            return tokens;
        if (token->TokenType == sqltoken::kLineComment || token->TokenType == sqltoken::kBlockComment)
            continue;
        tokens.append({token->TokenType, token->TokenStr});
    }
}

bool IsQuoted(const Token &token)
{
    return token.text.startsWith(QLatin1Char('"'));
}

bool IsKeyword(const Token &token, const char *word)
{
    return token.type == sqltoken::kWord && !IsQuoted(token) &&
           token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool IsDot(const QList<Token> &tokens, qsizetype at)
{
    return at < tokens.size() && tokens.at(at).text == QLatin1String(".");
}

// The parts of the dotted name that starts at `at`; empty when no name starts there.
QStringList NameAt(const QList<Token> &tokens, qsizetype at)
{
    QStringList parts;
    while (at < tokens.size() && tokens.at(at).type == sqltoken::kWord) {
        parts << tokens.at(at).text;
        if (!IsDot(tokens, at + 1))
            break;
        at += 2;
    }
    return parts;
}

// Words between a statement's first word and the name of what it changes.
const char *const kLeadingWords[] = {
    "OR",         "REPLACE", "EDITIONABLE", "NONEDITIONABLE", "EDITIONING", "FORCE",        "NOFORCE",
    "NO",         "GLOBAL",  "PRIVATE",     "TEMPORARY",      "SHARDED",    "DUPLICATED",   "IMMUTABLE",
    "BLOCKCHAIN", "UNIQUE",  "BITMAP",      "MULTIVALUE",     "PUBLIC",     "MATERIALIZED", "VIEW",
    "LOG",        "ON",      "TABLE",       "INDEX",          "SEQUENCE",   "SYNONYM",      "PROCEDURE",
    "FUNCTION",   "PACKAGE", "BODY",        "TRIGGER",        "TYPE",       "CLUSTER",      "IF",
    "NOT",        "EXISTS",  "FROM",        "INTO",           "ONLY",       "COLUMN",
};

bool IsLeadingWord(const Token &token)
{
    for (const char *word : kLeadingWords)
        if (IsKeyword(token, word))
            return true;
    return false;
}

// Index of the first token after `from` that is not a leading word.
qsizetype SkipLeadingWords(const QList<Token> &tokens, qsizetype from)
{
    // A word before a dot is a name, whatever it spells.
    while (from < tokens.size() && IsLeadingWord(tokens.at(from)) && !IsDot(tokens, from + 1))
        ++from;
    return from;
}

qsizetype IndexOfKeyword(const QList<Token> &tokens, const char *word, qsizetype from)
{
    for (qsizetype i = from; i < tokens.size(); ++i)
        if (IsKeyword(tokens.at(i), word))
            return i;
    return tokens.size();
}

// The schema part of the name at `at`; a column's name has it only with three parts.
void AddSchemaOfName(const QList<Token> &tokens, qsizetype at, int partsWithSchema, QStringList *schemas)
{
    const QStringList parts = NameAt(tokens, at);
    if (parts.size() >= partsWithSchema)
        schemas->append(DictionarySpelling(parts.first()));
}

} // namespace

QString DictionarySpelling(const QString &identifier)
{
    if (identifier.size() >= 2 && identifier.startsWith(QLatin1Char('"')) &&
        identifier.endsWith(QLatin1Char('"')))
        return identifier.mid(1, identifier.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return identifier.toUpper();
}

QStringList SchemasChangedByStatement(const QString &statement, SQLConnection *connection)
{
    const QList<Token> tokens = TokensOf(statement, connection);
    if (tokens.isEmpty())
        return {};
    QStringList schemas;
    const Token &head = tokens.first();
    if (IsKeyword(head, "CREATE") || IsKeyword(head, "ALTER") || IsKeyword(head, "DROP") ||
        IsKeyword(head, "TRUNCATE") || IsKeyword(head, "UPDATE") || IsKeyword(head, "DELETE") ||
        IsKeyword(head, "MERGE")) {
        if (IsKeyword(head, "ALTER") && tokens.size() > 4 && IsKeyword(tokens.at(1), "SESSION") &&
            IsKeyword(tokens.at(3), "CURRENT_SCHEMA")) {
            // What follows runs in that schema.
            const qsizetype value = tokens.at(4).text == QLatin1String("=") ? 5 : 4;
            AddSchemaOfName(tokens, value, 1, &schemas);
        } else {
            AddSchemaOfName(tokens, SkipLeadingWords(tokens, 1), 2, &schemas);
        }
        // An index, a trigger and a log change the table they are on as well.
        if (IsKeyword(head, "CREATE")) {
            const qsizetype kind = SkipLeadingWords(tokens, 1) - 1;
            if (kind > 0 && (IsKeyword(tokens.at(kind), "INDEX") || IsKeyword(tokens.at(kind), "TRIGGER")))
                AddSchemaOfName(tokens, IndexOfKeyword(tokens, "ON", kind + 1) + 1, 2, &schemas);
        }
    } else if (IsKeyword(head, "INSERT")) {
        // A multi-table insert fills every table after an INTO.
        for (qsizetype at = IndexOfKeyword(tokens, "INTO", 1); at < tokens.size();
             at = IndexOfKeyword(tokens, "INTO", at + 1))
            AddSchemaOfName(tokens, at + 1, 2, &schemas);
    } else if (IsKeyword(head, "COMMENT")) {
        const qsizetype kind = IndexOfKeyword(tokens, "ON", 1) + 1;
        const bool column = kind < tokens.size() && IsKeyword(tokens.at(kind), "COLUMN");
        AddSchemaOfName(tokens, SkipLeadingWords(tokens, kind), column ? 3 : 2, &schemas);
    } else if (IsKeyword(head, "GRANT") || IsKeyword(head, "REVOKE")) {
        AddSchemaOfName(tokens, IndexOfKeyword(tokens, "ON", 1) + 1, 2, &schemas);
    }
    schemas.removeDuplicates();
    return schemas;
}
