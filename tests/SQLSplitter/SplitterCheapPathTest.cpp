// Scripts that reach every rule of the cutters cut by the splitters' cheap path as by the cutters alone.
#include "tests/SQLSplitter/CheapPathCheck.h"
#include "tests/SQLSplitter/ScriptGenerator.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using splittest::expectSameCuts;

// Pieces that reach every rule of the cutters and the beginnings of their keywords.
const char *const kPieces[] = {
    "CREATE",
    "PROCEDURE",
    "FUNCTION",
    "TRIGGER",
    "PACKAGE",
    "BODY",
    "OR",
    "REPLACE",
    "BEGIN",
    "END",
    "IF",
    "THEN",
    "ELSE",
    "CASE",
    "LOOP",
    "REPEAT",
    "WHILE",
    "DECLARE",
    "SET",
    "RETURN",
    "SELECT",
    "INSERT",
    "UPDATE",
    "DELETE",
    "ALTER",
    "DROP",
    "IN",
    "WITH",
    "MERGE",
    "GOTO",
    "TRAN",
    "GO",
    "go 2",
    "lbl:",
    "en",
    "ca",
    "th",
    "lo",
    "repe",
    "wh",
    "de",
    "be",
    "cr",
    "beg",
    "x",
    "a1",
    "$1",
    "$$",
    "$t$",
    "@a",
    ":b",
    "#",
    "--",
    "-- ",
    "/*",
    "*/",
    "/",
    ".",
    ";",
    ";;",
    ",",
    "(",
    ")",
    "<",
    "=",
    ">",
    "<<l>>",
    "'",
    "''",
    "\"",
    "`",
    "[",
    "]",
    "\\",
    " ",
    "  ",
    "\t",
    "\n",
    "\r\n",
    "\r",
    "\f",
    "\nDELIMITER $$\n",
    "\nDELIMITER ;\n",
    "\nDELIMITER //\n",
    "\n/\n",
    "\n.\n",
    "\nGO\n",
    "REM",
    "PROMPT",
    "\xc3\xa4",
    "E'",
    "--x",
    "  DELIMITER\n",
    "\n\tDELIMITER x\n",
    " \t",
    "-- a\rb",
    "#\r",
    "'a\\'",
    "\"\\",
    "[a]]b]",
    "/*/",
    "``",
    "`a``b`",
    "\n  GO\n",
    "\ngo",
    "\nGOTO x",
    "\n GO 3 \n",
};

TEST(SplitterCheapPath, CutsAsTheCutterAlone)
{
    for (int dialect = 1; dialect <= 5; ++dialect)
        expectSameCuts(dialect, splittest::generateScript(dialect, 20000), "generated script");

    std::mt19937 random(20261217);
    std::uniform_int_distribution<size_t> piece(0, std::size(kPieces) - 1);
    std::uniform_int_distribution<int> length(1, 60);
    // Keywords the MySQL cutter finds inside longer words, each before a word it then tracks.
    for (const char *word : {"xDECLARE", "xSET", "xRETURN", "xBEGIN", "xIN", "xCREATE", "x<", "xEND", "(END",
                             "SET x='a'", "SET x=1,`a`"}) {
        for (const char *rest :
             {" IF a THEN SELECT 1; END IF; SELECT 2; END; SELECT 3;", " BEGIN SELECT 1; END; SELECT 2;"}) {
            const std::string tail = word + std::string(rest);
            expectSameCuts(1, "CREATE PROCEDURE p() BEGIN " + tail, tail);
            expectSameCuts(1, "CREATE PROCEDURE p() " + tail, tail);
            expectSameCuts(1, tail, tail);
        }
    }

    expectSameCuts(1,
                   "CREATE PROCEDURE p() BEGIN IF (SELECT COUNT(*) FROM t) > 0 THEN DELETE FROM t; END IF; "
                   "END; SELECT 1;",
                   "brackets around a body's query");

    // A semicolon inside a body ends what the block tracker last saw: a block word after END's
    // statement opens a block again.
    for (
        const char *text :
        {"CREATE PROCEDURE p() BEGIN BEGIN SELECT 1; END; IF a THEN SELECT 2; END IF; SELECT 3; END; SELECT 4;",
         "CREATE PROCEDURE p() BEGIN WHILE a DO SET x = 1; END WHILE; LOOP SELECT 1; END LOOP; END; SELECT 2;",
         "CREATE PROCEDURE p() BEGIN IF a THEN SELECT 1; END IF; CASE x WHEN 1 THEN SELECT 2; END CASE; END; "
         "SELECT 3;"})
        expectSameCuts(1, text, text);

    // Runs of white space the MySQL cheap path passes over: after a token that ends in a line end (a
    // comment, a DELIMITER command), where blanks may begin a DELIMITER command, and inside a body's
    // variable definition, which a byte before white space ends.
    for (const char *text :
         {"SELECT 1; -- c\n  DELIMITER $$\nSELECT 2$$ SELECT 3$$",
          "SELECT 1; # c\n \t DELIMITER $$\nSELECT 2$$ SELECT 3$$",
          "SELECT 1; -- c\n \f DELIMITER $$\nSELECT 2$$ SELECT 3$$",
          "SELECT 1; -- c\n\r\n DELIMITER $$\nSELECT 2$$ SELECT 3$$",
          "DELIMITER $$\n\t DELIMITER ;\nSELECT 2; SELECT 3;",
          "DELIMITER $$\n\n  DELIMITER ;\nSELECT 2; SELECT 3;",
          "SELECT 1;\n  \n\tDELIMITER $$\nSELECT 2$$ SELECT 3$$",
          "CREATE PROCEDURE p()\nBEGIN\n  SET @a = 1  \n\n  ,b = 2;\n  IF a THEN\n\n  SELECT 1;"
          "\n  END IF;\nEND;\nSELECT 2;",
          "CREATE PROCEDURE p() BEGIN DECLARE x  \t INT; SET x = 1 \r\n; END; SELECT 1;"})
        expectSameCuts(1, text, text);

    // A re-split from a statement that begins mid-line: the cutter takes the restart point for a line
    // start, where a DELIMITER command may begin.
    expectSameCuts(1, "DELIMITER $$\nSELECT 1$$DELIMITER $$\nSELECT 2$$ SELECT 3$$",
                   "restart at a DELIMITER word");

    // Quoted texts the SQL Server block tracking counts as words; PostgreSQL's empty quoted names.
    for (const char *text :
         {"CREATE 'x' PROCEDURE p AS SELECT 1; SELECT 2;", "BEGIN [x] TRAN; SELECT 1; END; SELECT 2;",
          "BEGIN \"x\" TRAN; SELECT 1; END; SELECT 2;", "SELECT \"\"\"; SELECT 2;",
          "SELECT \"\";\" SELECT 2;"})
        for (int dialect : {2, 5})
            expectSameCuts(dialect, text, text);

    // Half the scripts open a routine body first, where most of the MySQL cutter's rules apply.
    const char *const openers[] = {"", "CREATE PROCEDURE p()\nBEGIN\n",
                                   "CREATE PROCEDURE p() BEGIN DECLARE "};
    for (int round = 0; round < 500; ++round) {
        std::string text = openers[random() % 3];
        for (int n = length(random); n > 0; --n) {
            text += kPieces[piece(random)];
            if (random() % 3 == 0)
                text += ' ';
        }
        for (int dialect = 1; dialect <= 5; ++dialect)
            expectSameCuts(dialect, text, text);
    }
}

// The cheap paths look at the text in blocks of 64 bytes: each fragment at each place across the end of
// the first block, after a word or white space that fills the block up to it.
TEST(SplitterCheapPath, CutsAsTheCutterAloneAcrossBlocks)
{
    const char *const fragments[] = {
        "lbl: SELECT 1; SELECT 2;",
        "abc:def; SELECT 2;",
        "BEGIN SELECT 1; END; SELECT 2;",
        "BEGIN TRAN; SELECT 1; SELECT 2;",
        "IF a = 1 SELECT 1; ELSE SELECT 2;",
        "\nGO\nSELECT 1;",
        "\n  GO 2\nSELECT 1;",
        "\n\tgo\n",
        "'a;b' [c;d] \"e;f\" -- g;\n/* h; */ SELECT 1;",
        "GOTO x; SELECT 1;",
        "\nCREATE PROCEDURE p() BEGIN SET x = 1, y = 2; SELECT 1; END; SELECT 2;",
        "\nDELIMITER $$\nSELECT 1$$ SELECT 2$$\nDELIMITER ;\nSELECT 3;",
        "x  y; z\t\tw;",
    };
    for (const char *fragment : fragments)
        for (size_t fill = 48; fill < 72; ++fill)
            for (char filler : {'x', ' '}) {
                const std::string text =
                    "SELECT " + std::string(fill, filler) + " " + fragment + " SELECT 9;";
                for (int dialect = 1; dialect <= 5; ++dialect)
                    expectSameCuts(dialect, text, text);
            }
}

} // namespace
