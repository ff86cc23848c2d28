// Scripts and the statements each dialect's splitter cuts them into.
#include "tests/SQLSplitter/SplitTestSupport.h"

#include <gtest/gtest.h>

using splittest::AllOnes;
using splittest::Range;

namespace {

// These codes go straight to splittest::split and splittest::make, so their numbers must agree
// with the ones used there. CheapPathCheck.h numbers the dialects the same way, except that there
// MSSQL is whatever falls to the default branch.
constexpr int MySQL = 1, PostgreSQL = 2, Oracle = 3, SQLite = 4, MSSQL = 5;

// One script and what must come out of it. As a rule the expected texts leave out the delimiter
// but keep the blanks and line feeds around it, because a statement starts right behind the
// delimiter before it: SELECT 1; SELECT 2 gives SELECT 1, and then SELECT 2 with its leading
// space.
struct TextCase
{
    int dialect;
    // Becomes the last part of the test's name, so GoogleTest needs it unique within its table and
    // made of letters, digits and underscores. The same name may stand in two tables, as
    // two_semicolons does for MySQL and SQLite, since the instantiation prefix tells them apart.
    const char *name;
    // The splitter gets the bytes left after C++ has read the escapes: two backslashes and a quote
    // in a row are one backslash and a quote in the script, and the end line of the COPY rows is
    // one backslash and a full stop.
    std::string text;
    // In script order. An empty list means no statement at all, as for the empty text, while an
    // empty string is a statement of no length: ;; gives two of them in Oracle. Text left behind
    // the last delimiter is a statement too, even a single line feed, but a script that ends
    // exactly on its delimiter adds nothing more.
    std::vector<std::string> statements;
};

// GoogleTest prints a parameter through this operator, found because it stands in the type's own
// namespace. Without it a failing case would be listed as a dump of the object's bytes in place of
// its name.
std::ostream &operator<<(std::ostream &os, const TextCase &c)
{
    return os << c.name;
}

// Holds no state of its own; it only gives the test body access to the current row, so the cases
// can run alone or in another order.
class DialectSplit : public testing::TestWithParam<TextCase>
{
};

// Runs once for each row of the five tables below. The dialect travels in the row, so one body
// serves all the splitters.
TEST_P(DialectSplit, CutsTheScriptIntoTheseStatements)
{
    const TextCase &c = GetParam();
    // The comparison covers number, order and every byte of the statements, so one lost line feed
    // fails the row. The script is added to the message because the printed parameter shows only
    // the name.
    EXPECT_EQ(splittest::split(c.dialect, c.text), c.statements) << c.text;
}

// Oracle has two ways to end a statement. Plain SQL ends at a semicolon. A PL/SQL block, stored
// unit or Java source keeps its semicolons and runs to a line holding just a slash or a full stop,
// or to the end of the text. Blanks may follow that sign but not precede it, and the sign and its
// blanks belong to no statement: where the line is a slash, a space and a tab, the block ends with
// the line feed before the slash, and the next statement starts with the line feed after the tab.
// A lone carriage return starts no line.
const TextCase kOracle[] = {
    {Oracle,
     "two_selects",
     "SELECT 1 FROM dual;\nSELECT 2 FROM dual;\n",
     {"SELECT 1 FROM dual", "\nSELECT 2 FROM dual", "\n"}},
    {Oracle, "anonymous_block_to_slash", "BEGIN\n  NULL;\nEND;\n/\n", {"BEGIN\n  NULL;\nEND;\n", "\n"}},
    {Oracle,
     "procedure_without_slash_runs_to_end",
     "CREATE OR REPLACE PROCEDURE p IS\nBEGIN\n  NULL;\nEND;\nSELECT 1 FROM dual;",
     {"CREATE OR REPLACE PROCEDURE p IS\nBEGIN\n  NULL;\nEND;\nSELECT 1 FROM dual;"}},
    {Oracle,
     "package_body_to_slash",
     "CREATE OR REPLACE PACKAGE BODY p AS\n  PROCEDURE x IS BEGIN NULL; END;\nEND;\n/\nSELECT 1 FROM dual;",
     {"CREATE OR REPLACE PACKAGE BODY p AS\n  PROCEDURE x IS BEGIN NULL; END;\nEND;\n",
      "\nSELECT 1 FROM dual"}},
    {Oracle,
     "create_trigger_to_slash",
     "create trigger t before insert on x begin null; end;\n/\n",
     {"create trigger t before insert on x begin null; end;\n", "\n"}},
    {Oracle,
     "declare_block",
     "DECLARE\n  n NUMBER;\nBEGIN\n  n := 1;\nEND;\n/",
     {"DECLARE\n  n NUMBER;\nBEGIN\n  n := 1;\nEND;\n"}},
    {Oracle,
     "view_is_plain_sql",
     "CREATE OR REPLACE VIEW v AS SELECT 1 x FROM dual; SELECT 2 FROM dual;",
     {"CREATE OR REPLACE VIEW v AS SELECT 1 x FROM dual", " SELECT 2 FROM dual"}},
    // The edition words the server's DDL writes before the kind leave the unit whole.
    {Oracle,
     "editionable_procedure_to_slash",
     "CREATE OR REPLACE EDITIONABLE PROCEDURE p AS BEGIN NULL; END;\n/\nSELECT 1 FROM dual;",
     {"CREATE OR REPLACE EDITIONABLE PROCEDURE p AS BEGIN NULL; END;\n", "\nSELECT 1 FROM dual"}},
    {Oracle,
     "editionable_function_without_or_replace",
     "create editionable function f return number is begin return 1; end;\n/\n",
     {"create editionable function f return number is begin return 1; end;\n", "\n"}},
    {Oracle,
     "noneditionable_trigger_to_slash",
     "CREATE OR REPLACE NONEDITIONABLE TRIGGER t BEFORE INSERT ON x BEGIN NULL; END;\n/\n",
     {"CREATE OR REPLACE NONEDITIONABLE TRIGGER t BEFORE INSERT ON x BEGIN NULL; END;\n", "\n"}},
    {Oracle,
     "editionable_package_body_to_slash",
     "CREATE OR REPLACE EDITIONABLE PACKAGE BODY p AS\n  PROCEDURE x IS BEGIN NULL; END;\nEND;\n/\n",
     {"CREATE OR REPLACE EDITIONABLE PACKAGE BODY p AS\n  PROCEDURE x IS BEGIN NULL; END;\nEND;\n", "\n"}},
    {Oracle,
     "editionable_type_body_to_slash",
     "CREATE NONEDITIONABLE TYPE BODY t AS MEMBER FUNCTION f RETURN NUMBER IS BEGIN RETURN 1; END; END;\n/",
     {"CREATE NONEDITIONABLE TYPE BODY t AS MEMBER FUNCTION f RETURN NUMBER IS BEGIN RETURN 1; END; END;\n"}},
    {Oracle,
     "editioning_view_is_plain_sql",
     "CREATE OR REPLACE EDITIONING VIEW v AS SELECT 1 x FROM dual; SELECT 2 FROM dual;",
     {"CREATE OR REPLACE EDITIONING VIEW v AS SELECT 1 x FROM dual", " SELECT 2 FROM dual"}},
    {Oracle,
     "editionable_synonym_is_plain_sql",
     "CREATE OR REPLACE EDITIONABLE SYNONYM s FOR t; SELECT 1 FROM dual;",
     {"CREATE OR REPLACE EDITIONABLE SYNONYM s FOR t", " SELECT 1 FROM dual"}},
    {Oracle,
     "edition_word_after_the_kind_is_no_unit",
     "CREATE OR REPLACE VIEW editionable AS SELECT 1 x FROM dual; SELECT 2 FROM dual;",
     {"CREATE OR REPLACE VIEW editionable AS SELECT 1 x FROM dual", " SELECT 2 FROM dual"}},
    {Oracle,
     "slash_after_semicolon_gives_line_end_statement",
     "SELECT 1 FROM dual;\n/\n",
     {"SELECT 1 FROM dual", "\n", "\n"}},
    {Oracle,
     "full_stop_line_ends_block",
     "BEGIN NULL; END;\n.\nSELECT 1 FROM dual;",
     {"BEGIN NULL; END;\n", "\nSELECT 1 FROM dual"}},
    {Oracle,
     "slash_with_blanks_after_ends_block",
     "BEGIN NULL; END;\n/ \t\nSELECT 1;",
     {"BEGIN NULL; END;\n", "\nSELECT 1"}},
    {Oracle,
     "slash_blanks_crlf_line",
     "BEGIN NULL; END;\r\n/  \r\nSELECT 1;",
     {"BEGIN NULL; END;\r\n", "\r\nSELECT 1"}},
    {Oracle, "slash_blanks_ending_the_text", "BEGIN NULL; END;\n/ \t", {"BEGIN NULL; END;\n"}},
    {Oracle,
     "full_stop_with_blank_after_ends_block",
     "BEGIN NULL; END;\n. \nSELECT 1;",
     {"BEGIN NULL; END;\n", "\nSELECT 1"}},
    {Oracle,
     "slash_blank_then_text_is_ordinary",
     "BEGIN NULL; END;\n/ x\nSELECT 1;",
     {"BEGIN NULL; END;\n/ x\nSELECT 1;"}},
    {Oracle,
     "slash_with_blank_before_is_ordinary",
     "BEGIN NULL; END;\n /\nSELECT 1;",
     {"BEGIN NULL; END;\n /\nSELECT 1;"}},
    {Oracle,
     "slash_crlf_line",
     "BEGIN NULL; END;\r\n/\r\nSELECT 1;",
     {"BEGIN NULL; END;\r\n", "\r\nSELECT 1"}},
    {Oracle, "slash_ending_the_text", "BEGIN NULL; END;\n/", {"BEGIN NULL; END;\n"}},
    {Oracle, "lone_cr_is_no_line_start", "BEGIN NULL; END;\r/\rX", {"BEGIN NULL; END;\r/\rX"}},
    {Oracle, "slash_star_is_a_comment", "SELECT 1 /* ; */ FROM dual;", {"SELECT 1 /* ; */ FROM dual"}},
    {Oracle, "two_semicolons_give_empty_statements", ";;", {"", ""}},
    {Oracle, "empty_text", "", {}},
    {Oracle, "slash_at_the_start_of_the_text", "/\nSELECT 1 FROM dual;", {"", "\nSELECT 1 FROM dual"}},
    {Oracle, "blanks_only", "   ", {"   "}},
    {Oracle,
     "label_turns_plsql_mode_on",
     "<<outer>>\nDECLARE\n  n NUMBER;\nBEGIN NULL; END;\n/\n",
     {"<<outer>>\nDECLARE\n  n NUMBER;\nBEGIN NULL; END;\n", "\n"}},
    {Oracle,
     "empty_label_is_not_a_label",
     "SELECT 1 <<>> 2 FROM dual; SELECT 2;",
     {"SELECT 1 <<>> 2 FROM dual", " SELECT 2"}},
    {Oracle,
     "unclosed_quote_takes_the_rest",
     "SELECT 'a; SELECT 2; SELECT 3;",
     {"SELECT 'a; SELECT 2; SELECT 3;"}},
    {Oracle,
     "doubled_quote_in_string",
     "SELECT 'it''s; here' FROM dual; SELECT 2;",
     {"SELECT 'it''s; here' FROM dual", " SELECT 2"}},
    {Oracle, "quoted_identifier", "SELECT \"a;b\" FROM t; SELECT 2;", {"SELECT \"a;b\" FROM t", " SELECT 2"}},
    {Oracle, "quote_as_last_character", "SELECT 1;'", {"SELECT 1", "'"}},
    {Oracle,
     "line_comment_keeps_line_start",
     "BEGIN NULL; END; -- done\n/\n",
     {"BEGIN NULL; END; -- done\n", "\n"}},
    {Oracle,
     "words_in_comments_and_strings_are_not_watched",
     "SELECT 'BEGIN' FROM dual; /* DECLARE */ SELECT \"BEGIN\" FROM t; -- begin\nSELECT 3;",
     {"SELECT 'BEGIN' FROM dual", " /* DECLARE */ SELECT \"BEGIN\" FROM t", " -- begin\nSELECT 3"}},
    {Oracle,
     "bind_variable_named_begin",
     "SELECT :begin FROM dual; SELECT 2;",
     {"SELECT :begin FROM dual", " SELECT 2"}},
    {Oracle,
     "utf8_text",
     "SELECT 'ä;ö' AS ü FROM dual; SELECT 2;",
     {"SELECT 'ä;ö' AS ü FROM dual", " SELECT 2"}},
    // Mended: Oracle strings have no backslash escape.
    {Oracle,
     "backslash_before_closing_quote",
     "SELECT 'C:\\' FROM dual; SELECT 2 FROM dual;",
     {"SELECT 'C:\\' FROM dual", " SELECT 2 FROM dual"}},
    // Mended: a Java source is one statement, its Java semicolons inside it.
    {Oracle,
     "java_source_to_slash",
     "CREATE OR REPLACE AND COMPILE JAVA SOURCE NAMED \"Hello\" AS\npublic class Hello {\n"
     "  public static String hi() { return \"hi\"; }\n}\n/\nSELECT 1 FROM dual;",
     {"CREATE OR REPLACE AND COMPILE JAVA SOURCE NAMED \"Hello\" AS\npublic class Hello {\n"
      "  public static String hi() { return \"hi\"; }\n}\n",
      "\nSELECT 1 FROM dual"}},
    {Oracle,
     "java_source_to_the_end",
     "create and resolve noforce java source named a as class A { int x; int y; }",
     {"create and resolve noforce java source named a as class A { int x; int y; }"}},
    {Oracle,
     "noforce_java_source_to_slash",
     "CREATE NOFORCE JAVA SOURCE NAMED a AS class A { int x; }\n/\nSELECT 1 FROM dual;",
     {"CREATE NOFORCE JAVA SOURCE NAMED a AS class A { int x; }\n", "\nSELECT 1 FROM dual"}},
    {Oracle,
     "java_source_with_rights_and_resolver_to_slash",
     "CREATE OR REPLACE JAVA SOURCE NAMED s.a AUTHID CURRENT_USER RESOLVER ((* s)(* public)) AS\n"
     "class A { int x; }\n/\nSELECT 1 FROM dual;",
     {"CREATE OR REPLACE JAVA SOURCE NAMED s.a AUTHID CURRENT_USER RESOLVER ((* s)(* public)) AS\n"
      "class A { int x; }\n",
      "\nSELECT 1 FROM dual"}},
    {Oracle,
     "java_source_from_a_file_is_plain_sql",
     "CREATE JAVA SOURCE NAMED a USING BFILE (d, 'A.java'); SELECT 1 FROM dual;",
     {"CREATE JAVA SOURCE NAMED a USING BFILE (d, 'A.java')", " SELECT 1 FROM dual"}},
    {Oracle,
     "java_class_is_plain_sql",
     "CREATE OR REPLACE JAVA CLASS USING BFILE (d, 'A.class'); SELECT 1 FROM dual;",
     {"CREATE OR REPLACE JAVA CLASS USING BFILE (d, 'A.class')", " SELECT 1 FROM dual"}},
    {Oracle,
     "java_words_after_the_kind_are_no_unit",
     "CREATE TABLE java (source NUMBER); CREATE INDEX compile ON java (source); SELECT 1 FROM dual;",
     {"CREATE TABLE java (source NUMBER)", " CREATE INDEX compile ON java (source)", " SELECT 1 FROM dual"}},
    // Mended: CREATE, DECLARE and BEGIN count only as a statement's first word.
    {Oracle,
     "column_named_begin",
     "SELECT begin FROM t; SELECT 2 FROM dual;",
     {"SELECT begin FROM t", " SELECT 2 FROM dual"}},
    {Oracle,
     "unit_after_client_commands",
     "REM create it\nSET ECHO ON\nCREATE PROCEDURE p IS BEGIN NULL; END;\n/\n",
     {"REM create it\nSET ECHO ON\nCREATE PROCEDURE p IS BEGIN NULL; END;\n", "\n"}},
    {Oracle,
     "column_named_begin_at_a_line_start",
     "SELECT a,\nbegin\nFROM t;\nSELECT 2 FROM dual;",
     {"SELECT a,\nbegin\nFROM t", "\nSELECT 2 FROM dual"}},
    {Oracle,
     "inline_function_on_one_line_to_slash",
     "WITH FUNCTION f RETURN NUMBER IS BEGIN RETURN 1; END;\nSELECT f FROM dual;\n/\nSELECT 2 FROM dual;",
     {"WITH FUNCTION f RETURN NUMBER IS BEGIN RETURN 1; END;\nSELECT f FROM dual;\n",
      "\nSELECT 2 FROM dual"}},
    {Oracle,
     "with_query_is_plain_sql",
     "WITH x AS (SELECT 1 a FROM dual) SELECT a FROM x; SELECT 2 FROM dual;",
     {"WITH x AS (SELECT 1 a FROM dual) SELECT a FROM x", " SELECT 2 FROM dual"}},
    {Oracle,
     "block_after_script_call_and_prompt",
     "@setup.sql\nPROMPT begin the load\nDECLARE n NUMBER; BEGIN n := 1; END;\n/\n",
     {"@setup.sql\nPROMPT begin the load\nDECLARE n NUMBER; BEGIN n := 1; END;\n", "\n"}},
    {Oracle,
     "grant_create_procedure",
     "GRANT CREATE PROCEDURE TO scott;\nSELECT 1 FROM dual;",
     {"GRANT CREATE PROCEDURE TO scott", "\nSELECT 1 FROM dual"}},
};

// A dollar-quoted string hides semicolons until the same tag returns, byte for byte: a $body$
// string may hold $$;$$, and $Body$ is not closed by $body$. A string left open takes the rest of
// the text, its last semicolon included. COPY ... FROM stdin is followed by data that forms one
// statement up to and including its \. line, so the a;b in a data line is not cut. That holds only
// when the end line exists: without it the same a;b is cut at its semicolon like any other text.
const TextCase kPostgreSQL[] = {
    {PostgreSQL, "two_selects_without_final_semicolon", "SELECT 1; SELECT 2", {"SELECT 1", " SELECT 2"}},
    {PostgreSQL, "final_line_feed_is_a_statement", "SELECT 1;\n", {"SELECT 1", "\n"}},
    {PostgreSQL, "two_semicolons", "SELECT 1;;", {"SELECT 1", ""}},
    {PostgreSQL,
     "copy_data_up_to_its_end_line",
     "COPY t (a, b) FROM stdin;\n1\ta;b\n2\t\\N\n\\.\nSELECT 2;",
     {"COPY t (a, b) FROM stdin", "\n1\ta;b\n2\t\\N\n\\.", "\nSELECT 2"}},
    {PostgreSQL,
     "copy_data_with_crlf_lines",
     "copy t from STDIN with (format text);\r\nx;y\r\n\\.\r\nSELECT 2",
     {"copy t from STDIN with (format text)", "\r\nx;y\r\n\\.", "\r\nSELECT 2"}},
    {PostgreSQL,
     "copy_without_data_lines_cuts_as_before",
     "COPY t FROM STDIN;\na;b\nc;",
     {"COPY t FROM STDIN", "\na", "b\nc"}},
    {PostgreSQL,
     "copy_to_stdout_and_from_a_file_have_no_data",
     "COPY t TO stdout; SELECT 1; COPY t FROM '/f'; SELECT 2;",
     {"COPY t TO stdout", " SELECT 1", " COPY t FROM '/f'", " SELECT 2"}},
    {PostgreSQL,
     "dollar_quoted_body",
     "CREATE FUNCTION f() RETURNS int AS $$\nBEGIN\n  RETURN 1;\nEND;\n$$ LANGUAGE plpgsql;\nSELECT f();",
     {"CREATE FUNCTION f() RETURNS int AS $$\nBEGIN\n  RETURN 1;\nEND;\n$$ LANGUAGE plpgsql",
      "\nSELECT f()"}},
    {PostgreSQL,
     "named_tag_holds_other_tags",
     "CREATE FUNCTION f() AS $body$ SELECT $$;$$; SELECT $x$;$x$; $body$ LANGUAGE sql; SELECT 2;",
     {"CREATE FUNCTION f() AS $body$ SELECT $$;$$; SELECT $x$;$x$; $body$ LANGUAGE sql", " SELECT 2"}},
    {PostgreSQL,
     "tag_case_differs_unterminated",
     "SELECT $Body$ a; $body$; SELECT 2;",
     {"SELECT $Body$ a; $body$; SELECT 2;"}},
    {PostgreSQL,
     "unterminated_dollar_string",
     "SELECT $$ a; SELECT 2; SELECT 3;",
     {"SELECT $$ a; SELECT 2; SELECT 3;"}},
    {PostgreSQL,
     "string_with_backslash_quote",
     "SELECT 'a\\';b'; SELECT 2;",
     {"SELECT 'a\\';b'", " SELECT 2"}},
    {PostgreSQL, "string_with_doubled_quote", "SELECT 'a'';b'; SELECT 2;", {"SELECT 'a'';b'", " SELECT 2"}},
    {PostgreSQL, "quote_last_character", "SELECT 1;'", {"SELECT 1", "'"}},
    {PostgreSQL, "empty_quoted_identifier", "SELECT \"\"; SELECT 2;", {"SELECT \"\"", " SELECT 2"}},
    {PostgreSQL,
     "quoted_identifier",
     "SELECT \"a;b\" FROM t; SELECT 2;",
     {"SELECT \"a;b\" FROM t", " SELECT 2"}},
    {PostgreSQL,
     "block_comment_does_not_nest",
     "SELECT /* /* ; */ 1; SELECT 2;",
     {"SELECT /* /* ; */ 1", " SELECT 2"}},
    {PostgreSQL, "line_comment", "SELECT 1 -- ;\n; SELECT 2;", {"SELECT 1 -- ;\n", " SELECT 2"}},
    {PostgreSQL, "lone_dollar_is_ordinary", "SELECT $ ; SELECT 2;", {"SELECT $ ", " SELECT 2"}},
    {PostgreSQL, "tag_inside_a_name", "SELECT a$b$c; x $b$; SELECT 2;", {"SELECT a$b$c; x $b$", " SELECT 2"}},
    // Mended: a positional parameter opens no dollar-quoted string.
    {PostgreSQL,
     "positional_parameter_before_semicolon",
     "PREPARE p AS SELECT $1;\nEXECUTE p(1);",
     {"PREPARE p AS SELECT $1", "\nEXECUTE p(1)"}},
    {PostgreSQL,
     "positional_parameter_space_semicolon",
     "SELECT $1 ; SELECT 2;",
     {"SELECT $1 ", " SELECT 2"}},
    {PostgreSQL, "dollar_name_without_closing_dollar", "SELECT $ab; SELECT 2;", {"SELECT $ab", " SELECT 2"}},
};

// A routine's BEGIN opens a body whose semicolons do not cut until the matching END, and an inner
// IF, CASE, WHILE, REPEAT or LOOP statement has to meet its own END first. The IF() function and a
// CASE expression must leave that nesting as it was, or the body would end too early or too late.
// DELIMITER is a command only at the start of a line, blanks aside. Its line belongs to no
// statement and the next one starts after the line feed, so SELECT 3 has none in front. Behind
// SELECT 1; on the same line it is ordinary text.
const TextCase kMySQL[] = {
    {MySQL,
     "procedure_body_with_begin",
     "CREATE PROCEDURE p()\nBEGIN\n  SELECT 1;\nEND;\nSELECT 2;",
     {"CREATE PROCEDURE p()\nBEGIN\n  SELECT 1;\nEND", "\nSELECT 2"}},
    {MySQL,
     "create_table_ends_at_semicolon",
     "CREATE TABLE t (a INT); SELECT 1;",
     {"CREATE TABLE t (a INT)", " SELECT 1"}},
    {MySQL,
     "procedure_without_begin",
     "CREATE PROCEDURE p() SELECT 1; SELECT 2;",
     {"CREATE PROCEDURE p() SELECT 1", " SELECT 2"}},
    {MySQL,
     "nested_blocks",
     "CREATE PROCEDURE p(IN a INT)\nBEGIN\n"
     "  IF a > 1 THEN\n    SELECT 1;\n  ELSE\n    SELECT 2;\n  END IF;\n"
     "  CASE a WHEN 1 THEN SELECT 3; ELSE SELECT 4; END CASE;\n"
     "  WHILE a > 0 DO\n    SET a = a - 1;\n  END WHILE;\n"
     "  REPEAT\n    SET a = a + 1;\n  UNTIL a > 3 END REPEAT;\n"
     "  lbl: LOOP\n    LEAVE lbl;\n  END LOOP lbl;\n"
     "END;\nSELECT 5;",
     {"CREATE PROCEDURE p(IN a INT)\nBEGIN\n"
      "  IF a > 1 THEN\n    SELECT 1;\n  ELSE\n    SELECT 2;\n  END IF;\n"
      "  CASE a WHEN 1 THEN SELECT 3; ELSE SELECT 4; END CASE;\n"
      "  WHILE a > 0 DO\n    SET a = a - 1;\n  END WHILE;\n"
      "  REPEAT\n    SET a = a + 1;\n  UNTIL a > 3 END REPEAT;\n"
      "  lbl: LOOP\n    LEAVE lbl;\n  END LOOP lbl;\n"
      "END",
      "\nSELECT 5"}},
    {MySQL,
     "if_function_and_case_expression_open_no_block",
     "CREATE FUNCTION f(a INT) RETURNS INT\nBEGIN\n  DECLARE b INT;\n  SET b = IF(a > 1, 2, 3);\n"
     "  SELECT CASE WHEN a = 1 THEN 1 ELSE 2 END INTO b;\n  RETURN b;\nEND;\nSELECT 1;",
     {"CREATE FUNCTION f(a INT) RETURNS INT\nBEGIN\n  DECLARE b INT;\n  SET b = IF(a > 1, 2, 3);\n"
      "  SELECT CASE WHEN a = 1 THEN 1 ELSE 2 END INTO b;\n  RETURN b;\nEND",
      "\nSELECT 1"}},
    {MySQL,
     "if_with_subquery_condition",
     "CREATE PROCEDURE p()\nBEGIN\n  IF (SELECT COUNT(*) FROM t) > 0 THEN\n    DELETE FROM t;\n  END "
     "IF;\nEND;\nSELECT 1;",
     {"CREATE PROCEDURE p()\nBEGIN\n  IF (SELECT COUNT(*) FROM t) > 0 THEN\n    DELETE FROM t;\n  END "
      "IF;\nEND",
      "\nSELECT 1"}},
    {MySQL,
     "delimiter_command_with_procedure",
     "DELIMITER $$\nCREATE PROCEDURE p()\nBEGIN\n  SELECT 1;\n  SELECT 2;\nEND$$\nDELIMITER ;\nSELECT 3;",
     {"CREATE PROCEDURE p()\nBEGIN\n  SELECT 1;\n  SELECT 2;\nEND", "SELECT 3"}},
    {MySQL, "indented_delimiter_command", "  \tDELIMITER //\nSELECT 1//SELECT 2//", {"SELECT 1", "SELECT 2"}},
    {MySQL,
     "delimiter_after_other_text_defines_nothing",
     "SELECT 1; DELIMITER $$\nSELECT 2$$",
     {"SELECT 1", " DELIMITER $$\nSELECT 2$$"}},
    {MySQL, "delimiter_word_directly_followed_by_text", "DELIMITER//\nSELECT 1//", {"SELECT 1"}},
    {MySQL, "longer_word_defines_its_tail", "DELIMITERS x\nselect 1S select 2", {"select 1", " select 2"}},
    {MySQL, "delimiter_line_with_crlf", "DELIMITER $$\r\nSELECT 1$$", {"SELECT 1"}},
    {MySQL, "utf8_delimiter", "DELIMITER §\nSELECT 1§SELECT 2§", {"SELECT 1", "SELECT 2"}},
    {MySQL, "unterminated_text_before_delimiter_command", "SELECT 1\nDELIMITER $$\nSELECT 2$$", {"SELECT 2"}},
    {MySQL, "delimiter_without_text_defines_nothing", "DELIMITER\nSELECT 1;", {"DELIMITER\nSELECT 1"}},
    {MySQL,
     "hyphens_then_line_feed_are_no_comment",
     "SELECT 1 --\n; SELECT 2;",
     {"SELECT 1 --\n", " SELECT 2"}},
    {MySQL,
     "hyphens_then_space_are_a_comment",
     "SELECT 1 -- ;\n; SELECT 2;",
     {"SELECT 1 -- ;\n", " SELECT 2"}},
    {MySQL, "hash_comment", "SELECT 1 # ;\n; SELECT 2;", {"SELECT 1 # ;\n", " SELECT 2"}},
    {MySQL,
     "backslash_escape_in_string",
     "SELECT 'a\\';b', \"c\\\";d\"; SELECT 2;",
     {"SELECT 'a\\';b', \"c\\\";d\"", " SELECT 2"}},
    {MySQL, "backquoted_name", "SELECT `a;b` FROM t; SELECT 2;", {"SELECT `a;b` FROM t", " SELECT 2"}},
    {MySQL,
     "begin_semicolon_is_no_block",
     "CREATE PROCEDURE p() BEGIN; SELECT 1;",
     {"CREATE PROCEDURE p() BEGIN", " SELECT 1"}},
    {MySQL,
     "begin_work_outside_routine",
     "BEGIN WORK; SELECT 1; COMMIT;",
     {"BEGIN WORK", " SELECT 1", " COMMIT"}},
    {MySQL, "two_semicolons", ";;", {"", ""}},
    {MySQL,
     "keyword_prefixes_inside_a_body",
     "CREATE PROCEDURE p()\nBEGIN\n  SELECT a FROM t WHERE b = 1;\n  CALL q();\n  SET @ending = 1;\n"
     "  IF a THEN SELECT 1; ELSEIF b THEN SELECT 2; END IF;\nEND;\nSELECT 9;",
     {"CREATE PROCEDURE p()\nBEGIN\n  SELECT a FROM t WHERE b = 1;\n  CALL q();\n  SET @ending = 1;\n"
      "  IF a THEN SELECT 1; ELSEIF b THEN SELECT 2; END IF;\nEND",
      "\nSELECT 9"}},
    // The cutter looks at whole keywords: a short word before a body's semicolon ends its statement.
    {MySQL,
     "two_letter_word_before_semicolon_in_body",
     "CREATE PROCEDURE p()\nBEGIN\n  SELECT a FROM en;\nEND;\nSELECT 9;",
     {"CREATE PROCEDURE p()\nBEGIN\n  SELECT a FROM en;\nEND", "\nSELECT 9"}},
    {MySQL,
     "short_word_before_semicolon_on_one_line",
     "CREATE PROCEDURE p() BEGIN SELECT a FROM en; END; SELECT 2;",
     {"CREATE PROCEDURE p() BEGIN SELECT a FROM en; END", " SELECT 2"}},
    {MySQL,
     "keyword_beginning_before_closing_bracket_in_body",
     "CREATE PROCEDURE p() BEGIN IF (SELECT en) THEN SELECT 1; END IF; END; SELECT 2;",
     {"CREATE PROCEDURE p() BEGIN IF (SELECT en) THEN SELECT 1; END IF; END", " SELECT 2"}},
    {MySQL,
     "create_view_with_begin_named_column",
     "CREATE VIEW v AS SELECT 1 AS `begin`; SELECT 2;",
     {"CREATE VIEW v AS SELECT 1 AS `begin`", " SELECT 2"}},
};

// GO cuts when it has a line to itself, in capitals or small letters. Blanks before it and a count
// behind it go with the delimiter and appear in no statement, but GO3, GO; and GO with a comment
// are ordinary words. CREATE PROCEDURE and a label make the text run to the next GO with its
// semicolons inside. MERGE keeps the semicolon that ends it, a terminator T-SQL requires, where a
// plain SELECT stops one character before its own. Quotes, square brackets and comments hide both
// kinds of delimiter.
const TextCase kMSSQL[] = {
    {MSSQL, "go_lines", "SELECT 1\nGO\nSELECT 2\nGO", {"SELECT 1\n", "\nSELECT 2\n"}},
    {MSSQL, "go_at_the_start_of_the_text", "GO\nSELECT 1", {"", "\nSELECT 1"}},
    {MSSQL, "go_lower_case", "SELECT 1\ngo\nSELECT 2", {"SELECT 1\n", "\nSELECT 2"}},
    {MSSQL, "go_with_leading_blanks", "SELECT 1\n  GO\nSELECT 2", {"SELECT 1\n", "\nSELECT 2"}},
    {MSSQL, "go_with_count", "SELECT 1\nGO 3\nSELECT 2", {"SELECT 1\n", "\nSELECT 2"}},
    {MSSQL, "go_crlf", "SELECT 1\r\nGO\r\nSELECT 2", {"SELECT 1\r\n", "\r\nSELECT 2"}},
    {MSSQL,
     "go_with_comment_is_a_word",
     "SELECT 1\nGO -- done\nSELECT 2",
     {"SELECT 1\nGO -- done\nSELECT 2"}},
    {MSSQL, "go_semicolon_is_a_word", "SELECT 1\nGO;\nSELECT 2", {"SELECT 1\nGO", "\nSELECT 2"}},
    {MSSQL, "go3_is_a_word", "SELECT 1\nGO3\nSELECT 2", {"SELECT 1\nGO3\nSELECT 2"}},
    {MSSQL, "if_else", "IF x = 1 SELECT 1; ELSE SELECT 2;", {"IF x = 1 SELECT 1; ELSE SELECT 2"}},
    {MSSQL, "semicolon_closing_outer_if", "IF x = 1 SELECT 1; SELECT 2;", {"IF x = 1 SELECT 1; SELECT 2"}},
    {MSSQL,
     "semicolon_closing_nested_if",
     "IF x = 1 IF y = 1 SELECT 1; SELECT 2;",
     {"IF x = 1 IF y = 1 SELECT 1", " SELECT 2"}},
    {MSSQL,
     "begin_end_block",
     "BEGIN\n  SELECT 1;\n  SELECT 2;\nEND;\nSELECT 3;",
     {"BEGIN\n  SELECT 1;\n  SELECT 2;\nEND", "\nSELECT 3"}},
    {MSSQL,
     "case_end_closes_begin",
     "BEGIN SELECT CASE WHEN a = 1 THEN 2 END; END",
     {"BEGIN SELECT CASE WHEN a = 1 THEN 2 END", " END"}},
    {MSSQL,
     "procedure_runs_to_go",
     "CREATE PROCEDURE p AS SELECT 1; SELECT 2;\nGO\nSELECT 3;",
     {"CREATE PROCEDURE p AS SELECT 1; SELECT 2;\n", "\nSELECT 3"}},
    {MSSQL,
     "label_runs_to_go",
     "retry: SELECT 1; GOTO retry;\nGO\n",
     {"retry: SELECT 1; GOTO retry;\n", "\n"}},
    {MSSQL,
     "schema_scope_is_a_label_word",
     "GRANT SELECT ON SCHEMA::dbo TO u; SELECT 1;",
     {"GRANT SELECT ON SCHEMA::dbo TO u; SELECT 1;"}},
    {MSSQL,
     "merge_keeps_its_semicolon",
     "MERGE INTO t USING s ON t.a = s.a WHEN MATCHED THEN DELETE; SELECT 1;",
     {"MERGE INTO t USING s ON t.a = s.a WHEN MATCHED THEN DELETE;", " SELECT 1"}},
    {MSSQL,
     "merge_before_go",
     "MERGE t USING s ON 1 = 1 WHEN MATCHED THEN DELETE\nGO\n",
     {"MERGE t USING s ON 1 = 1 WHEN MATCHED THEN DELETE\n", "\n"}},
    {MSSQL,
     "merge_at_end_of_text",
     "SELECT 1; MERGE t USING s ON 1 = 1 WHEN MATCHED THEN DELETE",
     {"SELECT 1", " MERGE t USING s ON 1 = 1 WHEN MATCHED THEN DELETE"}},
    {MSSQL,
     "delimiters_inside_quotes_and_comments",
     "SELECT ';', [a;b], \"c;d\" -- ;\n/* ;\nGO\n */ FROM t; SELECT 2;",
     {"SELECT ';', [a;b], \"c;d\" -- ;\n/* ;\nGO\n */ FROM t", " SELECT 2"}},
    // Mended: BEGIN TRANSACTION opens no block.
    {MSSQL,
     "begin_transaction",
     "BEGIN TRANSACTION; UPDATE t SET a = 1; COMMIT;",
     {"BEGIN TRANSACTION", " UPDATE t SET a = 1", " COMMIT"}},
    {MSSQL,
     "begin_tran_inside_block",
     "BEGIN BEGIN TRAN; SELECT 1; END; SELECT 2;",
     {"BEGIN BEGIN TRAN; SELECT 1; END", " SELECT 2"}},
    {MSSQL,
     "begin_distributed_transaction",
     "BEGIN DISTRIBUTED TRANSACTION; UPDATE t SET a = 1; COMMIT;",
     {"BEGIN DISTRIBUTED TRANSACTION", " UPDATE t SET a = 1", " COMMIT"}},
    {MSSQL,
     "begin_dialog_and_conversation_timer",
     "BEGIN DIALOG CONVERSATION @h FROM SERVICE a TO SERVICE 'b'; BEGIN CONVERSATION TIMER (@h) TIMEOUT = 60; "
     "SELECT 1;",
     {"BEGIN DIALOG CONVERSATION @h FROM SERVICE a TO SERVICE 'b'",
      " BEGIN CONVERSATION TIMER (@h) TIMEOUT = 60", " SELECT 1"}},
    // A lone carriage return ends a line comment: the delimiters after it still cut, and the word after it
    // stays in its statement; a GO after it stands at no line start.
    {MSSQL, "bare_cr_ends_a_hyphen_comment", "SELECT 1 -- a\r; SELECT 2;", {"SELECT 1 -- a\r", " SELECT 2"}},
    {MSSQL, "bare_cr_then_two_semicolons", "-- a\r;;", {"-- a\r", ""}},
    {MSSQL,
     "bare_cr_keeps_the_word_after_it",
     "SELECT 1 -- a\rb; SELECT 2;",
     {"SELECT 1 -- a\rb", " SELECT 2"}},
    {MSSQL, "bare_cr_then_go_is_a_word", "SELECT 1 -- a\rGO\nSELECT 2", {"SELECT 1 -- a\rGO\nSELECT 2"}},
    {MSSQL,
     "crlf_ends_a_hyphen_comment",
     "SELECT 1 -- a;\r\nGO\nSELECT 2",
     {"SELECT 1 -- a;\r\n", "\nSELECT 2"}},
};

// The semicolons inside a trigger's BEGIN ... END do not cut, whereas BEGIN as a statement of its
// own starts a transaction and ends at its semicolon. In the row with CASE WHEN a THEN 1 END; END;
// the first END belongs to the CASE, so the semicolon after it is still inside the body; the
// second END closes the trigger and the semicolon behind it cuts. Quoted names and strings hide
// semicolons, and an unterminated string takes the rest of the text with its last semicolon.
const TextCase kSQLite[] = {
    {SQLite,
     "trigger_body",
     "CREATE TRIGGER tr AFTER INSERT ON t BEGIN UPDATE u SET n = n + 1; DELETE FROM v; END; SELECT 1;",
     {"CREATE TRIGGER tr AFTER INSERT ON t BEGIN UPDATE u SET n = n + 1; DELETE FROM v; END", " SELECT 1"}},
    {SQLite,
     "temp_trigger_with_when",
     "CREATE TEMP TRIGGER tr BEFORE DELETE ON t FOR EACH ROW WHEN old.a > 1 BEGIN SELECT 1; END;\nSELECT 2;",
     {"CREATE TEMP TRIGGER tr BEFORE DELETE ON t FOR EACH ROW WHEN old.a > 1 BEGIN SELECT 1; END",
      "\nSELECT 2"}},
    {SQLite,
     "case_end_inside_update_keeps_body_open",
     "CREATE TRIGGER tr AFTER INSERT ON t BEGIN UPDATE u SET n = CASE WHEN a THEN 1 END; END; SELECT 1;",
     {"CREATE TRIGGER tr AFTER INSERT ON t BEGIN UPDATE u SET n = CASE WHEN a THEN 1 END; END", " SELECT 1"}},
    {SQLite,
     "case_end_in_replace_closes_early",
     "CREATE TRIGGER tr AFTER INSERT ON t BEGIN REPLACE INTO u VALUES (CASE WHEN 1 THEN 2 END); END; SELECT "
     "1;",
     {"CREATE TRIGGER tr AFTER INSERT ON t BEGIN REPLACE INTO u VALUES (CASE WHEN 1 THEN 2 END)", " END",
      " SELECT 1"}},
    {SQLite,
     "begin_transaction_is_plain",
     "BEGIN TRANSACTION; SELECT 1; BEGIN; COMMIT;",
     {"BEGIN TRANSACTION", " SELECT 1", " BEGIN", " COMMIT"}},
    {SQLite,
     "hyphens_without_blank_are_no_comment",
     "SELECT 1 --x;\nSELECT 2;",
     {"SELECT 1 --x", "\nSELECT 2"}},
    {SQLite, "hyphen_comment", "SELECT 1 -- x;\n; SELECT 2;", {"SELECT 1 -- x;\n", " SELECT 2"}},
    {SQLite, "hash_comment", "SELECT 1 # x;\n; SELECT 2;", {"SELECT 1 # x;\n", " SELECT 2"}},
    // A lone carriage return ends a line comment: the delimiter after it still cuts.
    {SQLite,
     "bare_cr_ends_a_hyphen_comment",
     "SELECT 1 -- a\rb; SELECT 2;",
     {"SELECT 1 -- a\rb", " SELECT 2"}},
    {SQLite, "bare_cr_ends_a_hash_comment", "SELECT 1 # a\rb; SELECT 2;", {"SELECT 1 # a\rb", " SELECT 2"}},
    {SQLite,
     "quoted_names_and_strings",
     "SELECT `a;b`, \"c;d\", 'e;f'; SELECT 2;",
     {"SELECT `a;b`, \"c;d\", 'e;f'", " SELECT 2"}},
    {SQLite, "square_brackets_are_ordinary", "SELECT [a;b] FROM t;", {"SELECT [a", "b] FROM t"}},
    {SQLite, "two_semicolons", "SELECT 1;;", {"SELECT 1", ""}},
    {SQLite, "unterminated_string", "SELECT 'a; SELECT 2;", {"SELECT 'a; SELECT 2;"}},
};

// Each row becomes a test of its own, named for example
// Oracle/DialectSplit.CutsTheScriptIntoTheseStatements/two_selects. A new row needs nothing else,
// but a new table runs no test until it has an instantiation like this one.
INSTANTIATE_TEST_SUITE_P(Oracle, DialectSplit, testing::ValuesIn(kOracle),
                         [](const auto &i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(PostgreSQL, DialectSplit, testing::ValuesIn(kPostgreSQL),
                         [](const auto &i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(MySQL, DialectSplit, testing::ValuesIn(kMySQL),
                         [](const auto &i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(MSSQL, DialectSplit, testing::ValuesIn(kMSSQL),
                         [](const auto &i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(SQLite, DialectSplit, testing::ValuesIn(kSQLite),
                         [](const auto &i) { return std::string(i.param.name); });

// Cases whose exact offsets matter (empty statements, lengths the callers compute).
struct OffsetCase
{
    int dialect;
    const char *name;
    std::string text;
    // Offsets of the first and the last byte, both inclusive, so a length is end - start + 1. An
    // empty statement ends one before it starts: at offset 1 it is {1, 0}. At offset 0 that end
    // wraps round in unsigned arithmetic, which is why it is written AllOnes; adding 1 wraps it
    // back to a length of 0. Testing for end < start would therefore miss an empty statement at
    // the very beginning.
    std::vector<Range> ranges;
};

// Checks what the text rows cannot tell: two empty statements at different places are equal as
// strings but not as ranges. The offsets count from the start of the script, not from the end of
// the statement before.
TEST(DialectSplitOffsets, RangesAreByteOffsetsIntoTheWholeText)
{
    // In the Oracle block row the block covers 0 to 18, the last byte being its line feed; the
    // slash at 19 lies in no range, and the next statement starts at 20 with the line feed behind
    // it. GO takes up 9 and 10 in the same way. MERGE ends at 58, on its semicolon, so the next
    // range starts at 59 without a gap, while the trigger ends at 83 and leaves out its semicolon
    // at 84. In a;;b the empty statement starts at 2, where the second semicolon stands, and so
    // ends at 1.
    const OffsetCase cases[] = {
        {Oracle, "one_select", "SELECT 1 FROM dual;", {{0, 17}}},
        {Oracle, "block_then_select", "BEGIN\n  NULL;\nEND;\n/\nSELECT 1 FROM dual;", {{0, 18}, {20, 38}}},
        {Oracle, "two_semicolons", ";;", {{0, AllOnes}, {1, 0}}},
        {MSSQL, "go_lines", "SELECT 1\nGO\nSELECT 2\nGO", {{0, 8}, {11, 20}}},
        {MSSQL,
         "merge",
         "MERGE INTO t USING s ON t.a = s.a WHEN MATCHED THEN DELETE; SELECT 1;",
         {{0, 58}, {59, 67}}},
        {SQLite,
         "trigger",
         "CREATE TRIGGER tr AFTER INSERT ON t BEGIN UPDATE u SET n = n + 1; DELETE FROM v; END; SELECT 1;",
         {{0, 83}, {85, 93}}},
        {SQLite, "dash_x", "SELECT 1 --x;\nSELECT 2;", {{0, 11}, {13, 21}}},
        {PostgreSQL, "empty_between", "a;;b", {{0, 0}, {2, 1}, {3, 3}}},
        {MySQL, "starts_with_delimiter", ";x", {{0, AllOnes}, {1, 1}}},
    };
    for (const OffsetCase &c : cases) {
        // A new splitter for each row, so that nothing one script leaves behind, such as an open
        // dollar tag, can reach the next.
        splittest::SplitterPtr s = splittest::make(c.dialect);
        // The length is handed over with the pointer, so the end of the text comes from its size
        // and not from a terminator.
        ksplitter_split_statements(s.get(), c.text.data(), c.text.size());
        // All rows share this one test, so the name has to be in the message; EXPECT lets the
        // remaining rows run after a failure.
        EXPECT_EQ(splittest::ranges(s.get()), c.ranges) << c.name;
    }
}

// Each beginning of a body keyword, as the last word of a body's SELECT.
TEST(MySQLSplitter, KeywordBeginningBeforeABodySemicolonEndsItsStatement)
{
    // The words are keywords with one or more letters missing at the end, for instance en for END,
    // cas for CASE, the for THEN, loo for LOOP, repea for REPEAT and whil for WHILE.
    for (const char *word :
         {"en", "ca", "cas", "th", "the", "lo", "loo", "repe", "repea", "wh", "whil", "de"}) {
        // For en this gives CREATE PROCEDURE p() BEGIN SELECT en; END. The first semicolon stands
        // inside the body and must not cut, and the END right behind it must still close the body.
        const std::string body = std::string("CREATE PROCEDURE p() BEGIN SELECT ") + word + "; END";
        // Mistakes in both directions show up here. If en counted as END, the first cut would come
        // right after SELECT en; if cas counted as an opening CASE, the END would close only that
        // and SELECT 2 would be joined to the routine.
        EXPECT_EQ(splittest::split(MySQL, body + "; SELECT 2;"),
                  (std::vector<std::string>{body, " SELECT 2"}))
            << word;
    }
}

} // namespace

#include "SQLSplitter/KSplitterPostgreSQL.h"

namespace {

// The tag is state of the splitter object, so one splitter takes all three scripts and the order
// of the calls matters. The tag is null before the first split and after a script whose string
// closes, and it holds the opening tag after a split that ends inside a dollar-quoted string.
TEST(PostgreSQLSplitter, DollarTagOutlivesAnUnterminatedString)
{
    KSplitterPostgreSQL s;
    // No open string is reported as null, not as an empty tag.
    EXPECT_EQ(s.getDollarTag(), nullptr);
    // The second $a$ closes the string, so no tag is left when the semicolon is reached.
    const std::string closed = "SELECT $a$ x $a$;";
    s.splitStatements(closed.data(), closed.size());
    EXPECT_EQ(s.getDollarTag(), nullptr);
    // SELECT 1 ends at its semicolon; then $body$ opens and nothing closes it, so the last
    // semicolon is part of the string and the text ends inside it.
    const std::string open = "SELECT 1; SELECT $body$ never closed;";
    s.splitStatements(open.data(), open.size());
    // Ends the test on null, since the next check needs a tag to compare.
    ASSERT_NE(s.getDollarTag(), nullptr);
    // The tag keeps both dollar signs: these are the exact bytes that would have to close the
    // string.
    EXPECT_STREQ(s.getDollarTag(), "$body$");
    // A later string replaces it.
    const std::string next = "SELECT $$ a $$;";
    // This split has to start outside a string although $body$ is left over from the previous
    // script; if it went on looking for $body$, the tag would still be set afterwards.
    s.splitStatements(next.data(), next.size());
    // Null again, because the second $$ closed the string that the first one opened.
    EXPECT_EQ(s.getDollarTag(), nullptr);
}

} // namespace
