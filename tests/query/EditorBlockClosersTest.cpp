// What closes the blocks an Oracle statement being typed leaves open.

#include "query/editor/OpenBlockClosers.h"

#include <gtest/gtest.h>

namespace {

TEST(OpenBlockClosers, EachOpenBlockIsClosedInnermostFirst)
{
    // Each closer begins with a line feed, and the innermost comes first. An IF in a LOOP in a
    // BEGIN gives END IF, END LOOP, END. A CASE statement ends with END CASE and a semicolon, a
    // CASE expression with a bare END. Declarations without a body get a whole BEGIN NULL; END;
    // while a package specification gets only END. A semicolon drops the parentheses left open
    // before it, so "f(a; v := (" needs one closing parenthesis, not two.
    const struct
    {
        const char *statement;
        const char *closers;
    } rows[] = {
        {"SELECT * FROM emp e WHERE e.", ""},
        {"SELECT * FROM dept d WHERE d.deptno IN (SELECT x.deptno FROM emp x WHERE x.", "\n)"},
        {"SELECT * FROM t WHERE a IN (SELECT b FROM u WHERE c > (SELECT MAX(", "\n)\n)\n)"},
        {"SELECT (CASE WHEN a > (1 THEN", "\n)\nEND\n)"},
        {"BEGIN FOR r IN (SELECT a FROM t WHERE t.", "\n)\nEND;"},
        {"BEGIN x := f(a; v := (", "\n)\nEND;"},
        {"BEGIN x := (CASE WHEN a THEN 1 END) + (", "\n)\nEND;"},
        {"DECLARE v NUMBER; BEGIN NULL; END;", ""},
        {"DECLARE v NUMBER; c NUMBER := ", "\nBEGIN NULL; END;"},
        {"DECLARE v NUMBER; BEGIN SELECT 1 INTO v FROM emp x WHERE x.", "\nEND;"},
        {"BEGIN FOR r IN (SELECT a FROM t) LOOP IF r.a > 0 THEN v := r.", "\nEND IF;\nEND LOOP;\nEND;"},
        {"BEGIN IF a THEN NULL; END IF; LOOP NULL; END LOOP; v := ", "\nEND;"},
        {"BEGIN CASE v WHEN 1 THEN x := ", "\nEND CASE;\nEND;"},
        {"BEGIN x := CASE WHEN a THEN ", "\nEND\nEND;"},
        {"CREATE OR REPLACE PROCEDURE p(a NUMBER) IS v NUMBER; BEGIN v := ", "\nEND;"},
        {"CREATE FUNCTION f RETURN NUMBER AS v NUMBER;", "\nBEGIN NULL; END;"},
        {"CREATE PACKAGE BODY k AS PROCEDURE p IS BEGIN NULL; END; PROCEDURE q IS BEGIN ", "\nEND;\nEND;"},
        {"CREATE PACKAGE k AS PROCEDURE p; FUNCTION f RETURN NUMBER;", "\nEND;"},
        // A trigger's body: its IS NULL is no declaration.
        {"CREATE TRIGGER t BEFORE INSERT ON emp FOR EACH ROW BEGIN IF :new.a IS NULL THEN ",
         "\nEND IF;\nEND;"},
        // Words inside strings and comments open nothing.
        {"BEGIN v := 'IF LOOP'; -- BEGIN\n/* CASE */ v := ", "\nEND;"},
    };
    // Compares the exact text, line feeds included. A failing row doesn't stop the others, and the
    // statement in the message tells which one failed.
    for (const auto &row : rows)
        EXPECT_EQ(ClosersOfOpenBlocks(row.statement), row.closers) << row.statement;
}

} // namespace
