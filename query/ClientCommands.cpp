#include "query/ClientCommands.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// A command word, and the words after it that make the line SQL after all (SET TRANSACTION, SET ROLE
// and SET CONSTRAINTS are the server's).
struct ClientCommand
{
    const char *word;
    QStringList sqlWhenFollowedBy;
};

const ClientCommand kClientCommands[] = {
    {"CONNECT", {}},
    {"DISCONNECT", {}},
    {"EXIT", {}},
    {"QUIT", {}},
    {"SPOOL", {}},
    {"PROMPT", {}},
    {"SET",
     {QStringLiteral("TRANSACTION"), QStringLiteral("ROLE"), QStringLiteral("CONSTRAINT"),
      QStringLiteral("CONSTRAINTS")}},
};

// Blanks, line comments and block comments at the head of a text.
qsizetype LengthOfLeadingComments(const QString &text)
{
    static const QRegularExpression comments(QStringLiteral("^(\\s+|--[^\\n]*|/\\*.*?\\*/)*"),
                                             QRegularExpression::DotMatchesEverythingOption);
    return comments.match(text).capturedLength();
}

} // namespace

QString ClientCommandOfLine(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1String("@@")))
        return QStringLiteral("@@");
    if (trimmed.startsWith(QLatin1Char('@')))
        return QStringLiteral("@");
    static const QRegularExpression words(QStringLiteral("[\\s;]+"));
    const QStringList parts = trimmed.split(words, Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QString();
    const QString first = parts.first().toUpper();
    for (const ClientCommand &command : kClientCommands) {
        if (first != QLatin1String(command.word))
            continue;
        if (parts.size() > 1 && command.sqlWhenFollowedBy.contains(parts.at(1).toUpper()))
            return QString();
        return first;
    }
    return QString();
}

ScriptPiece TakeScriptPiece(const QString &piece)
{
    ScriptPiece taken;
    QString rest = piece;
    for (;;) {
        const QString bare = rest.mid(LengthOfLeadingComments(rest));
        if (bare.isEmpty())
            return taken;
        const qsizetype end = bare.indexOf(QLatin1Char('\n'));
        const QString line = end < 0 ? bare : bare.left(end);
        if (ClientCommandOfLine(line).isEmpty())
            break;
        taken.clientCommands << line.trimmed();
        rest = end < 0 ? QString() : bare.mid(end + 1);
    }
    // The statement goes as written, its own leading comments included.
    taken.statement = rest.trimmed();
    return taken;
}
