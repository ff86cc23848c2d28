/*
 * Decides from text alone whether a value typed for a variable has to be a number and whether it
 * is one. DeclaredAsNumber splits the source into tokens and looks for the name followed by a
 * numeric type; IsNumberValue tests the typed text by its form. Neither asks the server.
 */
#include "designers/debugger/DebuggerVariableType.h"

#include "Common/ServerType.h"
#include "model/format/OracleCodeTokens.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

bool isOneOf(const QString &token, std::initializer_list<const char *> words)
{
    for (const char *word : words)
        if (token.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isNumericType(const QString &token)
{
    return isOneOf(token, {"NUMBER",         "INTEGER",      "INT",          "SMALLINT",
                           "DECIMAL",        "DEC",          "NUMERIC",      "FLOAT",
                           "REAL",           "DOUBLE",       "PLS_INTEGER",  "BINARY_INTEGER",
                           "SIMPLE_INTEGER", "NATURAL",      "NATURALN",     "POSITIVE",
                           "POSITIVEN",      "SIGNTYPE",     "BINARY_FLOAT", "BINARY_DOUBLE",
                           "SIMPLE_FLOAT",   "SIMPLE_DOUBLE"});
}

} // namespace

bool DeclaredAsNumber(const QString &source, const QString &variable)
{
    QStringList tokens;
    VisitOracleCodeTokens(source.toUtf8(), kServerTypeOracle, [&](const QByteArray &token, size_t, size_t) {
        tokens << QString::fromUtf8(token);
        return true;
    });
    // In "V_SUM IN OUT NUMBER" the name is token 0, IN and OUT are skipped and NUMBER is token 3,
    // so the answer is true. An occurrence that is no numeric declaration only moves the search
    // on, and a name after "." is a member of something else.
    for (qsizetype at = 0; at < tokens.size(); ++at) {
        if (tokens[at].compare(variable, Qt::CaseInsensitive) != 0 || (at > 0 && tokens[at - 1] == u"."))
            continue;
        // name [CONSTANT] [IN] [OUT] [NOCOPY] type: a declaration, a parameter's included.
        qsizetype type = at + 1;
        while (type < tokens.size() && isOneOf(tokens[type], {"CONSTANT", "IN", "OUT", "NOCOPY"}))
            ++type;
        if (type >= tokens.size() || !isNumericType(tokens[type]))
            continue;
        // value() gives a null string past the end, so a type that is the last token still counts.
        const QString next = tokens.value(type + 1);
        // EMP.SAL%TYPE names a column, NUMBER%TYPE nothing the text tells.
        if (next != u"." && next != u"%")
            return true;
    }
    return false;
}

bool IsNumberValue(const QString &typed)
{
    // "-1.5e3", "5." and ".5" match; ".", "1e" and the empty text do not.
    static const QRegularExpression number(QRegularExpression::anchoredPattern(
        QStringLiteral("[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?")));
    const QString trimmed = typed.trimmed();
    return trimmed.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0 ||
           number.match(trimmed).hasMatch();
}
