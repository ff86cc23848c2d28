#pragma once

// The code editor's SQL formatter (its message 10012): beautify and minify over UTF-8 text. Plain C++.
//
// Rules. The text is scanned into tokens (EditorSQLScanner); strings, quoted names and comments are
// copied byte for byte, every blank between tokens is dropped and written anew, so beautifying a
// beautified text gives it back unchanged.
// Beautify:
// - A clause phrase (SELECT, FROM, WHERE, GROUP BY, HAVING, ORDER BY, UNION [ALL], INTERSECT, MINUS,
//   EXCEPT, INSERT INTO, VALUES, UPDATE, SET, DELETE FROM, LIMIT, [LEFT|RIGHT|FULL [OUTER]|INNER|CROSS]
//   JOIN) starts a line at the current level; what follows it goes on the next line one level deeper.
// - A comma ends the line (the next item stays at the same level); AND and OR start a line, except
//   the AND of BETWEEN ... AND.
// - A parenthesised group whose one-line form is at most the short brace length and holds no clause
//   phrase stays on one line; any other group opens a level: "(" ends the line, its content is one
//   level deeper and ")" starts a line at the outer level.
// - ";" ends the line and the statement (levels start again at 0); a line comment ends its line.
// - One blank separates tokens, none before , ; ) . nor after ( . and none before the "(" of a
//   function call (a word that is not a keyword).
// - A level is a tab character each with tabs on, else tab size blanks (0 gives no indentation).
// - Upper case on: every word of the keyword set is written in upper case, but for a qualifier and the
//   member after its dot; other words as they are.
// - PL/SQL: DECLARE (or the IS/AS of a program unit), BEGIN, EXCEPTION and END stand at the block's level,
//   its statements one deeper; IF/ELSIF/ELSE and LOOP likewise; each WHEN of an exception section or a
//   CASE statement one deeper, its statements under it. THEN, LOOP, BEGIN and the rest end their line;
//   END IF, END LOOP, END name stay on END's line. A CASE inside a statement is an expression.
// - One blank line the author left before a statement stays; a line comment after code keeps its line;
//   a lone "/" after a block keeps its own line.
// - Beautify never changes the tokens: gaps that carry meaning keep the original (an attribute
//   "x%TYPE", "emp@link", ":bind", two operators in a row, a dot beside a number, a "<<label>>"), and a
//   result that would scan as other tokens gives the text back unchanged.
// Minify: the tokens joined on one line, with one blank only where two words, numbers, strings or
// quoted names, or two operators, or a block comment meet; a line comment keeps its line end.

#include "query/editor/EditorSQLScanner.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

// The request record of message 10012 (16 bytes, by address).
struct KorvaneFormatRequest
{
    uint8_t useTabCharacter = 1;
    uint8_t upperCaseKeywords = 1;
    uint8_t unused1[2] = {0, 0};
    int32_t tabSize = 4;
    int32_t shortBraceLength = 30;
    uint8_t minify = 0;
    uint8_t unused2[3] = {0, 0, 0};
};
static_assert(sizeof(KorvaneFormatRequest) == 16, "the format request is a 16-byte record");

std::string BeautifySQL(std::string_view text, const KorvaneFormatRequest &request,
                        const editorsql::Dialect &dialect,
                        const std::unordered_set<std::string> &lowerKeywords);
std::string MinifySQL(std::string_view text, const editorsql::Dialect &dialect);
