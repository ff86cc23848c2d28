/*
 * Turns a message number and its arguments into two wordings, one printed to standard output and
 * one appended to an optional text view. LogOldProfileMessage looks both up in a fixed table,
 * fills in the arguments and writes the console line first; AppendOldProfileViewLine skips the
 * table and the console.
 */
#include "transfer/import/OldProfileLog.h"

#include <QTextCursor>
#include <QTextEdit>
#include <cstdio>

namespace {

struct OldProfileMessageText
{
    const char *console; // arguments as %s
    const char *view;    // arguments as %@
    bool error;
};

// Indexed by the OldProfileMessage value, so the rows have to stay in the order of that enum:
// kOldProfileWrongExtension is 3 and picks the fourth row.
const OldProfileMessageText kOldProfileTexts[] = {
    {"ConvertOldProfile :: import profile conversion starts (path = `%s')\n", "log: profile path `%@'\n",
     false},
    {"ConvertOldProfile :: old profile is renamed to `%s'\n", "log: old profile is renamed to `%@'\n", false},
    {"ConvertOldProfile :: new profile is created to `%s'\n", "log: new profile is saved to `%@'\n", false},
    {"ConvertOldProfile :: profile with wrong extension\n", "error: profile with wrong extension\n", true},
    {"ConvertOldProfile :: profile does not exist\n", "error: profile does not exist\n", true},
    {"ConvertOldProfile :: unarchive failed\n", "error: unarchive failed\n", true},
    {"loadOldProfile :: source file %s' does not exist\n", "error: source file `%@' does not exist\n", true},
    {"loadOldProfile :: source file `%s' analysis failed\n", "error: source file `%@' anlysis failed\n",
     true},
    {"loadOldProfile :: number of source fields in source file `%s' does not match with that in profile\n",
     "error: number of source fields in source file `%@' does not match with that in profile\n", true},
    {"loadOldProfile :: number of target fields in source file `%s' does not match with that in profile\n",
     "error: number of target fields in source file `%@' does not match with that in profile\n", true},
    {"loadOldProfile :: fail to find target field `%s' in table `%s'\n",
     "error: fail to find target field `%@' in table `%@'\n", true},
    {"ConvertOldProfile :: old profile cannot be renamed to `%s': %s\n",
     "error: old profile cannot be renamed to `%@': %@\n", true},
    {"ConvertOldProfile :: new profile cannot be saved: %s\n", "error: new profile cannot be saved: %@\n",
     true},
};

// The markers replaced by the arguments one after another; an argument is never read as a format.
QString FillInOldProfileText(const char *text, const char *marker, const QStringList &arguments)
{
    QString out = QString::fromLatin1(text);
    qsizetype from = 0;
    for (const QString &argument : arguments) {
        const qsizetype at = out.indexOf(QLatin1String(marker), from);
        // Surplus arguments are dropped, while a marker without an argument stays in the text.
        if (at < 0)
            break;
        // Both markers in use, %s and %@, are two characters long.
        out.replace(at, 2, argument);
        // The search goes on behind the inserted text, so a path containing %s does not take the
        // next argument.
        from = at + argument.size();
    }
    return out;
}

void AppendToOldProfileView(QTextEdit *view, const QString &line, bool error)
{
    if (!view)
        return;
    // A cursor of its own puts the line at the end wherever the view's cursor stands.
    QTextCursor cursor(view->document());
    cursor.movePosition(QTextCursor::End);
    // A fresh format for each line keeps the red of an earlier error from carrying over.
    QTextCharFormat format;
    if (error)
        format.setForeground(Qt::red);
    cursor.insertText(line, format);
}

} // namespace

void LogOldProfileMessage(QTextEdit *view, OldProfileMessage message, const QStringList &arguments)
{
    const OldProfileMessageText &text = kOldProfileTexts[message];
    // Written with fputs, so a percent sign in a path is printed as it is.
    std::fputs(FillInOldProfileText(text.console, "%s", arguments).toLocal8Bit().constData(), stdout);
    // Flushed at once, since standard output is usually buffered when it goes to a file or pipe.
    std::fflush(stdout);
    AppendToOldProfileView(view, FillInOldProfileText(text.view, "%@", arguments), text.error);
}

void AppendOldProfileViewLine(QTextEdit *view, const QString &line)
{
    AppendToOldProfileView(view, line, false);
}
