#pragma once

// The script type of a text, before it runs: "NONE" (nothing to run, or one statement of no listed
// kind), "SCRIPT" (several statements, or one whose first word is SET, CREATE or DROP), or the upper-case
// first keyword of a single statement of a listed kind ("SELECT", "DELETE", ...).

#include <QString>

class SQLConnection;

// By the statements of the splitter wrapper; the first word is cut at blanks only.
QString GetScriptType(const QString &text, SQLConnection *connection);
inline QString analyzeScriptType(const QString &text, SQLConnection *connection)
{
    return GetScriptType(text, connection);
}
// By the tokens of the wide tokenizer (CALL is not recognised; leading non-words are passed over).
QString GetScriptType_WC(const QString &text, SQLConnection *connection);

// Whether a statement is an anonymous PL/SQL block: its first word, after blanks, comments and labels, is
// BEGIN or DECLARE.
bool IsPlsqlBlock(const QString &statement);

// 1 when the string is not empty and the bytes begin with its characters, else 0.
int checkp(const char *bytes, const QString &string);
