/*
 * Splits a script piece into lines for the client and text for the server. TakeScriptPiece skips
 * leading comments, asks ClientCommandOfLine about the next line, and repeats until a line is
 * neither a command nor a script call. BlockOfExecuteLine stands apart from that loop and turns
 * one line into a PL/SQL block.
 */
#include "query/ClientCommands.h"

#include <QRegularExpression>

namespace {

// Blanks, line comments and block comments at the head of a text.
qsizetype LengthOfLeadingComments(const QString &text)
{
    // The dot has to match line feeds so that a block comment may span lines. An unclosed block
    // comment does not match and stays in the text.
    static const QRegularExpression comments(QStringLiteral("^(\\s+|--[^\\n]*|/\\*.*?\\*/)*"),
                                             QRegularExpression::DotMatchesEverythingOption);
    return comments.match(text).capturedLength();
}

QStringList WordsOfLine(const QString &trimmed)
{
    // Semicolons separate words too, so "quit;" yields the single word "quit".
    static const QRegularExpression words(QStringLiteral("[\\s;]+"));
    return trimmed.split(words, Qt::SkipEmptyParts);
}

} // namespace

const oracleclient::Command *ClientCommandOfLine(const QString &line, bool *scriptCall)
{
    const QString trimmed = line.trimmed();
    *scriptCall = trimmed.startsWith(QLatin1Char('@'));
    // Null is returned here as well, so a caller must look at *scriptCall before taking null for
    // SQL.
    if (*scriptCall)
        return nullptr;
    const QStringList parts = WordsOfLine(trimmed);
    if (parts.isEmpty())
        return nullptr;
    const oracleclient::Command *command = oracleclient::atHead(parts.first().toStdString());
    if (!command)
        return nullptr;
    // Some command words also begin SQL, and the second word decides; a word standing alone stays
    // a command.
    if (parts.size() > 1 && oracleclient::isSQLWith(*command, parts.at(1).toStdString()))
        return nullptr;
    return command;
}

QString BlockOfExecuteLine(const QString &line)
{
    QString call = line.trimmed();
    // The line must hold at least one word, since the first is taken unchecked. "EXEC p(1);"
    // becomes "BEGIN p(1); END;".
    call = call.mid(WordsOfLine(call).first().size()).trimmed();
    while (call.endsWith(QLatin1Char(';')))
        call.chop(1);
    return QStringLiteral("BEGIN %1; END;").arg(call.trimmed());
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
        bool scriptCall = false;
        const oracleclient::Command *command = ClientCommandOfLine(line, &scriptCall);
        if (!command && !scriptCall)
            break;
        // Set up as a refused script call; a table command overwrites the action and reason below.
        ClientCommandLine taking{line.trimmed(), oracleclient::Action::Refuse,
                                 QString::fromLatin1(oracleclient::kScriptCallReason)};
        if (command) {
            taking.action = command->action;
            taking.reason = command->reason ? QString::fromLatin1(command->reason) : QString();
        }
        taken.clientCommands << taking;
        // Without a line feed nothing is left, and the next round returns with an empty statement.
        rest = end < 0 ? QString() : bare.mid(end + 1);
    }
    // The statement goes as written, its own leading comments included.
    taken.statement = rest.trimmed();
    return taken;
}
