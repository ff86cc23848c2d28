/*
 * Builds a script of a wanted size by copying one dialect's block over and over, writing the
 * number of the copy in place of the at signs. scriptBlock chooses the block by dialect number and
 * generateScript expands it, so t@ becomes t0 in the first copy and t1 in the second.
 */
#pragma once

// Large scripts for the timing test and the benchmark: a block of typical statements of the dialect
// (strings, comments, bodies, its own separators), repeated with numbered names up to a size.

#include <string>

namespace splittest {

inline const char *scriptBlock(int dialect)
{
    switch (dialect) {
    case 1:
        return "SELECT a, 'x;y' FROM t@ WHERE b = 1; -- note\nINSERT INTO t VALUES (1, \"q;\");\n"
               "DELIMITER $$\nCREATE PROCEDURE p@()\nBEGIN\n  IF a > 1 THEN SELECT 1; END "
               "IF;\nEND$$\nDELIMITER ;\n"
               "CREATE PROCEDURE q@()\nBEGIN\n  SET @a = 1;\n  WHILE @a < 3 DO SET @a = @a + 1; END "
               "WHILE;\nEND;\n";
    case 2:
        return "SELECT a, 'x;y' FROM t@ WHERE b = 1; -- note\n"
               "CREATE FUNCTION f@() RETURNS int AS $$ BEGIN RETURN 1; END; $$ LANGUAGE plpgsql;\n"
               "INSERT INTO t VALUES (1, E'a\\';b'); /* c; */\n";
    case 3:
        return "SELECT a, 'x;y' FROM t@ WHERE b = 1; -- note\nBEGIN\n  UPDATE t SET a = 1;\nEND;\n/\n"
               "CREATE OR REPLACE PROCEDURE p@ IS\nBEGIN\n  NULL;\nEND;\n/\nINSERT INTO t VALUES (1, 'q');\n";
    case 4:
        return "SELECT a, 'x;y' FROM t@; -- note\n"
               "CREATE TRIGGER tr@ AFTER INSERT ON t BEGIN UPDATE u SET n = n + 1; END;\nINSERT INTO t "
               "VALUES (\"a;\");\n";
    // Any number other than 1 to 4 lands here, so an unknown dialect still yields a script.
    default:
        return "SELECT a, 'x;y' FROM t@; -- note\nIF @a = 1 SELECT 1; ELSE SELECT 2;\nGO\n"
               "BEGIN\n  SELECT [b;c] FROM t;\nEND;\nMERGE t USING s ON 1 = 1 WHEN MATCHED THEN DELETE;\n";
    }
}

inline std::string generateScript(int dialect, size_t bytes)
{
    const std::string block = scriptBlock(dialect);
    std::string out;
    // The last copy starts below the wanted size and may run past it; the second block length
    // leaves room for the digits.
    out.reserve(bytes + block.size() * 2);
    // Size is tested only between copies, so the text ends with a whole block; 0 bytes gives an
    // empty string.
    for (unsigned long n = 0; out.size() < bytes; ++n) {
        const std::string id = std::to_string(n);
        for (char c : block) {
            if (c == '@')
                out += id;
            else
                out += c;
        }
    }
    return out;
}

} // namespace splittest
