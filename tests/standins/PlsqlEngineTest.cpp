// The PL/SQL engine on a fake host: an in-memory SQLite database for its SQL and a map of stored
// units, so that parsing, the compile checks and the interpreter are tested without a server.

#include "standins/server/plsql/Checker.h"
#include "standins/server/plsql/Interpreter.h"
#include "standins/server/plsql/Parser.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>

namespace {

class FakeHost : public plsql::Host
{
public:
    FakeHost() { sqlite3_open(":memory:", &m_db); }
    ~FakeHost() override { sqlite3_close(m_db); }

    void exec(const std::string &sql)
    {
        ASSERT_EQ(sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    // Stores a unit as CREATE would, compiled; answers its errors.
    std::vector<plsql::CompileError> create(const std::string &name, const std::string &type,
                                            const std::string &source)
    {
        plsql::StoredUnit &u = m_units[name + "/" + type];
        u = {"SCOTT", name, type, nullptr, false, std::to_string(++m_generation)};
        std::shared_ptr<plsql::Unit> unit;
        const std::vector<plsql::CompileError> errors = plsql::compileUnit(source, *this, &unit);
        u.unit = plsql::parseUnit(source).unit;
        u.valid = errors.empty();
        return errors;
    }

    plsql::SqlResult runSql(const std::string &sql, const std::vector<plsql::Value> &binds) override
    {
        m_sent.push_back(sql);
        plsql::SqlResult r;
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            r.error = {900, "ORA-00900: invalid SQL statement"};
            return r;
        }
        for (size_t i = 0; i < binds.size(); ++i) {
            const plsql::Value &v = binds[i];
            if (v.kind == plsql::Value::Number)
                sqlite3_bind_double(st, static_cast<int>(i + 1), v.number);
            else if (v.kind == plsql::Value::Text)
                sqlite3_bind_text(st, static_cast<int>(i + 1), v.text.c_str(), -1, SQLITE_TRANSIENT);
        }
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            r.columns.push_back(sqlite3_column_name(st, i));
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::vector<plsql::Value> row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const int type = sqlite3_column_type(st, i);
                row.push_back(type == SQLITE_NULL   ? plsql::Value{}
                              : type == SQLITE_TEXT ? plsql::Value::str(reinterpret_cast<const char *>(
                                                          sqlite3_column_text(st, i)))
                                                    : plsql::Value::num(sqlite3_column_double(st, i)));
            }
            r.rows.push_back(row);
        }
        if (rc != SQLITE_DONE)
            r.error = {1, "ORA-00001: unique constraint violated"};
        r.changed = sqlite3_changes(m_db);
        sqlite3_finalize(st);
        return r;
    }
    plsql::Failure transaction(const std::string &) override { return {}; }
    std::vector<std::string> tableColumns(const std::string &, const std::string &table) override
    {
        std::vector<std::string> names;
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(m_db, "SELECT name FROM pragma_table_info(?)", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW)
            names.push_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return names;
    }
    plsql::StoredUnit storedUnit(const std::string &, const std::string &name,
                                 const std::string &type) override
    {
        auto it = m_units.find(name + "/" + type);
        return it == m_units.end() ? plsql::StoredUnit{} : it->second;
    }
    std::vector<std::string> storedKinds(const std::string &, const std::string &name) override
    {
        std::vector<std::string> kinds;
        for (const auto &[key, u] : m_units)
            if (u.name == name)
                kinds.push_back(u.type);
        return kinds;
    }
    std::string currentSchema() override { return "SCOTT"; }
    bool interrupted() override { return ++m_steps > m_stepLimit; }
    bool sleep(double) override { return true; }
    plsql::OutputBuffer &output() override { return m_output; }

    plsql::OutputBuffer m_output;
    uint64_t m_steps = 0, m_stepLimit = UINT64_MAX;
    std::vector<std::string> m_sent; // the statements run, as the engine wrote them

private:
    sqlite3 *m_db = nullptr;
    std::map<std::string, plsql::StoredUnit> m_units;
    int m_generation = 0;
};

std::string run(FakeHost &host, plsql::SessionState &state, const std::string &block)
{
    host.m_output.enabled = true;
    host.m_output.clear();
    const plsql::BlockOutcome o = plsql::runBlock(host, state, block, {});
    std::string out;
    for (const std::string &line : host.m_output.lines)
        out += line + "\n";
    return o.error ? o.error.text : out;
}

} // namespace

// The first error of a unit's source: "line:column text".
std::string firstError(FakeHost &host, const std::string &source)
{
    const std::vector<plsql::CompileError> errors = plsql::compileUnit(source, host, nullptr);
    if (errors.empty())
        return "";
    const plsql::CompileError &e = errors.front();
    return std::to_string(e.line) + ":" + std::to_string(e.column) + " " +
           e.text.substr(0, e.text.find('\n'));
}

TEST(PlsqlEngine, ParsesUnitsStrictly)
{
    FakeHost host;
    const struct
    {
        const char *source, *error;
    } cases[] = {
        {"FUNCTION F RETURN NUMBER IS BEGIN RETURN 1; END;", ""},
        {"PROCEDURE P IS BEGIN NULL; END P;", ""},
        {"PACKAGE K AS X CONSTANT NUMBER := 1; PROCEDURE P; END;", ""},
        {"PROCEDURE P IS BEGIN END;",
         "1:22 PLS-00103: Encountered the symbol \"END\" when expecting one of the following:"},
        {"PROCEDURE P IS\nBEGIN\n  IF 1 = 1 THEN NULL; END;\nEND;",
         "3:26 PLS-00103: Encountered the symbol \";\" when expecting one of the following:"},
        {"PROCEDURE P IS BEGIN NULL; END; extra",
         "1:33 PLS-00103: Encountered the symbol \"EXTRA\" when expecting one of the following:"},
        {"PROCEDURE P IS BEGIN NULL;",
         "1:27 PLS-00103: Encountered the symbol \"end-of-file\" when expecting one of the following:"},
        {"PROCEDURE P IS X CONSTANT NUMBER; BEGIN NULL; END;",
         "1:33 PLS-00103: Encountered the symbol \";\" when expecting one of the following:"},
        {"PROCEDURE P IS BEGIN GOTO done; END;", "1:22 PL/SQL: Statement ignored"},
        {"PROCEDURE P IS BEGIN GOTO done; <<done>> NULL; END;", ""},
        {"PROCEDURE P IS BEGIN IF 1 = 1 THEN GOTO done; END IF; <<done>> NULL; END;", ""},
        {"PROCEDURE P IS BEGIN GOTO inner; IF 1 = 1 THEN <<inner>> NULL; END IF; END;",
         "1:22 PL/SQL: Statement ignored"},
        {"PROCEDURE P IS TYPE T IS TABLE OF NUMBER; TYPE V IS VARRAY(3) OF VARCHAR2(5); BEGIN NULL; END;",
         ""},
        {"PROCEDURE P IS TYPE V IS VARRAY OF NUMBER; BEGIN NULL; END;",
         "1:33 PLS-00103: Encountered the symbol \"OF\" when expecting one of the following:"},
        {"PROCEDURE P IS PRAGMA AUTONOMOUS_TRANSACTION; BEGIN NULL; END;", ""},
        {"PACKAGE K IS PRAGMA AUTONOMOUS_TRANSACTION; END;",
         "1:21 PLS-00710: Pragma AUTONOMOUS_TRANSACTION cannot be specified here"},
        {"FUNCTION F RETURN NUMBER PIPELINED IS BEGIN RETURN 1; END;",
         "1:19 PLS-00630: pipelined functions must have a supported collection return type"},
        {"FUNCTION F RETURN NUMBER IS BEGIN PIPE ROW (1); RETURN 1; END;", "1:35 PL/SQL: Statement ignored"},
        {"PROCEDURE P IS TYPE C IS REF CURSOR; BEGIN NULL; END;", ""},
        {"PROCEDURE P (C OUT SYS_REFCURSOR) IS BEGIN OPEN C FOR SELECT 1 FROM DUAL; END;", ""},
        {"PROCEDURE P IS TYPE T IS TABLE OF NUMBER INDEX BY PLS_INTEGER; A T; BEGIN SELECT 1 BULK COLLECT INTO A "
         "FROM DUAL; END;",
         ""},
        {"PROCEDURE P IS TYPE T IS TABLE OF NUMBER INDEX BY PLS_INTEGER; A T; BEGIN FORALL I IN 1 .. 2 "
         "DELETE FROM EMP WHERE EMPNO = A(I); END;",
         ""},
        {"PROCEDURE P IS BEGIN EXECUTE IMMEDIATE 'DROP TABLE EMP'; END;", ""},
        {"PROCEDURE P IS BEGIN EXECUTE IMMEDIATE 'CALL Q()'; END;",
         "1:22 PLS-00999: implementation restriction (may be temporary) "},
        {"PROCEDURE P IS V NUMBER; BEGIN SELECT 1 FROM DUAL; END;",
         "1:32 PLS-00428: an INTO clause is expected in this SELECT statement"},
        {"PROCEDURE P IS BEGIN X := 'unclosed; END;",
         "1:27 PLS-00103: Encountered the symbol \"end-of-file\" when expecting one of the following:"},
    };
    for (const auto &k : cases)
        EXPECT_EQ(firstError(host, k.source), k.error) << k.source;
}

TEST(PlsqlEngine, RunsBlocksOverItsHost)
{
    FakeHost host;
    plsql::SessionState state;
    host.exec("CREATE TABLE EMP (EMPNO NUMBER, ENAME TEXT, SAL NUMBER)");
    host.exec("INSERT INTO EMP VALUES (7782, 'CLARK', 2450)");
    ASSERT_TRUE(host.create("IS_RICH", "FUNCTION",
                            "FUNCTION IS_RICH (P_ID IN NUMBER) RETURN BOOLEAN IS\n  S NUMBER;\nBEGIN\n"
                            "  SELECT SAL INTO S FROM EMP WHERE EMPNO = P_ID;\n  RETURN S > 1000;\nEND;")
                    .empty());
    ASSERT_TRUE(host.create("TWICE", "FUNCTION",
                            "FUNCTION TWICE (N NUMBER, M NUMBER := 2) RETURN NUMBER IS "
                            "BEGIN RETURN N * M; END;")
                    .empty());
    const struct
    {
        const char *block, *answer;
    } cases[] = {
        {"BEGIN IF IS_RICH(7782) THEN DBMS_OUTPUT.PUT_LINE('rich'); END IF; END;", "rich\n"},
        {"BEGIN DBMS_OUTPUT.PUT_LINE(TWICE(4) || TWICE(M => 3, N => 1)); END;", "83\n"},
        {"DECLARE N NUMBER := 7; BEGIN N := N ** 2 - MOD(N, 4) / 3; DBMS_OUTPUT.PUT_LINE(N); END;", "48\n"},
        {"DECLARE N NUMBER := 0.5; C CHAR(3) := 'a'; BEGIN DBMS_OUTPUT.PUT_LINE(N || '[' || C || ']'); END;",
         ".5[a  ]\n"},
        {"DECLARE TYPE R IS RECORD (A NUMBER, B VARCHAR2(5) := 'x'); V R; W R; BEGIN V.A := 1; W := V; "
         "DBMS_OUTPUT.PUT_LINE(W.A || W.B); END;",
         "1x\n"},
        // A record takes only a record of its own shape.
        {"DECLARE TYPE R IS RECORD (A NUMBER); TYPE Q IS RECORD (B NUMBER); V R; W Q; BEGIN V := W; END;",
         "ORA-06550: line 1, column 83:\nPLS-00382: expression is of wrong type\nORA-06512: at line 1"},
        {"DECLARE I PLS_INTEGER := 2.6; BEGIN DBMS_OUTPUT.PUT_LINE(I); END;", "3\n"},
        // GET_LINES takes as many lines as asked, and says how many it took.
        {"DECLARE L DBMS_OUTPUT.CHARARR; N INTEGER := 2; BEGIN DBMS_OUTPUT.PUT_LINE('a'); "
         "DBMS_OUTPUT.PUT_LINE('b'); DBMS_OUTPUT.PUT_LINE('c'); DBMS_OUTPUT.GET_LINES(L, N); "
         "DBMS_OUTPUT.PUT_LINE(N || L(1) || L(2) || L.COUNT); N := 5; DBMS_OUTPUT.GET_LINES(L, N); "
         "DBMS_OUTPUT.PUT_LINE(N || L(1) || L(2)); END;",
         "2c2ab2\n"},
        {"DECLARE S VARCHAR2(5); BEGIN FOR I IN 1 .. 0 LOOP S := 'ran'; END LOOP; DBMS_OUTPUT.PUT_LINE(NVL(S, "
         "'none')); END;",
         "none\n"},
        {"BEGIN FOR I IN 1 .. 3 LOOP CONTINUE WHEN I = 2; DBMS_OUTPUT.PUT(I); END LOOP; DBMS_OUTPUT.NEW_LINE; END;",
         "13\n"},
        {"DECLARE E EXCEPTION; BEGIN BEGIN RAISE E; EXCEPTION WHEN E THEN RAISE; END; EXCEPTION WHEN E THEN "
         "DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;",
         "1 User-Defined Exception\n"},
        {"DECLARE X NUMBER; BEGIN X := TWICE('a'); END;",
         "ORA-06502: PL/SQL: numeric or value error: character to number conversion error\nORA-06512: at line 1"},
        // An alternative-quote text holds quotes as they are.
        {"BEGIN DBMS_OUTPUT.PUT_LINE(q'[it's]' || Q'{a 'b'}' || nq'!x!'); END;", "it'sa 'b'x\n"},
        // Statistics are kept by nobody: gathering them does nothing.
        {"BEGIN DBMS_STATS.GATHER_SCHEMA_STATS(ownname => 'SCOTT', cascade => TRUE); "
         "DBMS_OUTPUT.PUT_LINE('done'); END;",
         "done\n"},
        {"BEGIN DBMS_OUTPUT.PUT_LINE(TRUE); END;",
         "ORA-06550: line 1, column 7:\nPLS-00306: wrong number or types of arguments in call to 'PUT_LINE'\nORA-06512: at line 1"},
    };
    for (const auto &k : cases)
        EXPECT_EQ(run(host, state, k.block), k.answer) << k.block;
}

// The supplied packages' members the engine runs, the functions SQL's engine lacks, and collections
// reached through elements and fields.
TEST(PlsqlEngine, SuppliedPackagesAndNestedElementsRun)
{
    FakeHost host;
    plsql::SessionState state;
    const struct
    {
        const char *block, *answer;
    } cases[] = {
        {"DECLARE N NUMBER; S VARCHAR2(10); BEGIN N := DBMS_RANDOM.VALUE(5, 6); S := DBMS_RANDOM.STRING('U', 8); "
         "DBMS_OUTPUT.PUT_LINE(CASE WHEN N >= 5 AND N < 6 THEN 'in' END || LENGTH(S) || CASE WHEN S = UPPER(S) "
         "THEN 'upper' END); END;",
         "in8upper\n"},
        {"BEGIN DBMS_OUTPUT.PUT_LINE(RAWTOHEX(UTL_RAW.CAST_FROM_BINARY_INTEGER(258, UTL_RAW.LITTLE_ENDIAN)) || ' ' "
         "|| UTL_RAW.CAST_TO_BINARY_INTEGER(HEXTORAW('FFFFFFFE')) || ' ' || "
         "RAWTOHEX(UTL_RAW.BIT_XOR(HEXTORAW('0F0F'), HEXTORAW('FF'))) || ' ' || "
         "UTL_RAW.LENGTH(UTL_RAW.CAST_TO_RAW('abc')) || ' ' || RAWTOHEX(UTL_RAW.SUBSTR(HEXTORAW('A1B2C3'), -2))); "
         "END;",
         "02010000 -2 F00F 3 B2C3\n"},
        {"BEGIN DBMS_OUTPUT.PUT_LINE(UTL_RAW.CAST_TO_VARCHAR2(UTL_ENCODE.BASE64_ENCODE(UTL_RAW.CAST_TO_RAW('hello')))"
         " || ' ' || UTL_RAW.CAST_TO_VARCHAR2(UTL_ENCODE.BASE64_DECODE(UTL_RAW.CAST_TO_RAW('aGk=')))); END;",
         "aGVsbG8= hi\n"},
        {"DECLARE C CLOB; BEGIN DBMS_LOB.CREATETEMPORARY(C, TRUE); DBMS_LOB.APPEND(C, 'abc,def'); "
         "DBMS_LOB.WRITEAPPEND(C, 2, ',gxx'); DBMS_OUTPUT.PUT_LINE(DBMS_LOB.GETLENGTH(C) || ' ' || "
         "DBMS_LOB.INSTR(C, ',', 1, 2) || ' ' || DBMS_LOB.SUBSTR(C, 3, 5)); END;",
         "9 8 def\n"},
        {"DECLARE C CLOB := 'ab'; BEGIN DBMS_LOB.WRITEAPPEND(C, 5, 'xy'); END;",
         "ORA-21560: argument 2 is null, invalid, or out of range\nORA-06512: at line 1"},
        {"BEGIN DBMS_OUTPUT.PUT_LINE(HTF.ESCAPE_SC('<a href=\"x\">&</a>')); END;",
         "&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;\n"},
        {"BEGIN DBMS_OUTPUT.PUT_LINE(CASE WHEN ACOS(-1) BETWEEN 3.14159 AND 3.1416 THEN 'pi' END || ' ' || COS(0) "
         "|| ' ' || BITAND(12, 10) || ' ' || CASE WHEN SIN(NULL) IS NULL THEN 'null' END); END;",
         "pi 1 8 null\n"},
        {"BEGIN DBMS_OUTPUT.PUT_LINE(RAWTOHEX(DBMS_CRYPTO.HASH(UTL_RAW.CAST_TO_RAW('abc'), DBMS_CRYPTO.HASH_MD5))); "
         "DBMS_OUTPUT.PUT_LINE(RAWTOHEX(DBMS_CRYPTO.HASH(UTL_I18N.STRING_TO_RAW('abc', 'AL32UTF8'), 3))); "
         "DBMS_OUTPUT.PUT_LINE(RAWTOHEX(DBMS_CRYPTO.HASH(UTL_RAW.CAST_TO_RAW('abc'), DBMS_CRYPTO.HASH_SH256))); "
         "DBMS_OUTPUT.PUT_LINE(RAWTOHEX(DBMS_CRYPTO.MAC(UTL_RAW.CAST_TO_RAW('The quick brown fox jumps over the "
         "lazy dog'), DBMS_CRYPTO.HMAC_SH1, UTL_RAW.CAST_TO_RAW('key')))); END;",
         "900150983CD24FB0D6963F7D28E17F72\nA9993E364706816ABA3E25717850C26C9CD0D89D\n"
         "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD\nDE7C9B85B8B78AA6BC8A7A36F70A90701C9DB4D9\n"},
        // AES as a function and as a procedure: the padded block, and the text back.
        {"DECLARE K RAW(32) := UTL_RAW.CAST_TO_RAW('0123456789abcdef0123456789abcdef'); E RAW(100); B BLOB; "
         "T PLS_INTEGER := DBMS_CRYPTO.ENCRYPT_AES256 + DBMS_CRYPTO.CHAIN_CBC + DBMS_CRYPTO.PAD_PKCS5; BEGIN "
         "E := DBMS_CRYPTO.ENCRYPT(UTL_RAW.CAST_TO_RAW('secret'), T, K); DBMS_CRYPTO.ENCRYPT(B, "
         "UTL_RAW.CAST_TO_RAW('secret'), T, K); DBMS_OUTPUT.PUT_LINE(UTL_RAW.LENGTH(E) || ' ' || "
         "UTL_RAW.CAST_TO_VARCHAR2(DBMS_CRYPTO.DECRYPT(E, T, K)) || ' ' || CASE WHEN B = E THEN 'same' END); END;",
         "16 secret same\n"},
        {"DECLARE E RAW(100); BEGIN E := DBMS_CRYPTO.ENCRYPT(UTL_RAW.CAST_TO_RAW('x'), 8 + 256 + 4096, "
         "UTL_RAW.CAST_TO_RAW('short')); END;",
         "ORA-28234: key length too short\nORA-06512: at line 1"},
        // LENGTH converts a RAW to its hex digits first, as a text of it would read.
        {"DECLARE R RAW(4) := HEXTORAW('0AFF'); TYPE T IS RECORD (B RAW(8)); X T; BEGIN "
         "X.B := UTL_RAW.CAST_TO_RAW('abc'); DBMS_OUTPUT.PUT_LINE(LENGTH(R) || ' ' || LENGTH(HEXTORAW('ABC')) || ' ' "
         "|| LENGTH(X.B) || ' ' || UTL_RAW.LENGTH(R) || ' ' || LENGTH('abc') || ' ' || LENGTH(SYS_GUID())); END;",
         "4 4 6 2 3 32\n"},
        {"DECLARE N NUMBER; BEGIN N := ACOS(2); END;",
         "ORA-01428: argument '2' is out of range\nORA-06512: at line 1"},
        {"DECLARE TYPE T IS TABLE OF NUMBER INDEX BY PLS_INTEGER; TYPE R IS RECORD (TAB T); TYPE RS IS TABLE OF R "
         "INDEX BY PLS_INTEGER; X RS; TYPE M IS TABLE OF T INDEX BY PLS_INTEGER; G M; BEGIN X(1).TAB(4) := 7; "
         "X(1).TAB(2) := 5; G(3)(9) := 1; DBMS_OUTPUT.PUT_LINE(X(1).TAB.COUNT() || X(1).TAB(4) || X(1).TAB.FIRST "
         "|| G(3)(9) || G(3).COUNT); X(1).TAB.DELETE(2); DBMS_OUTPUT.PUT_LINE(X(1).TAB.COUNT); END;",
         "27211\n1\n"},
    };
    for (const auto &k : cases)
        EXPECT_EQ(run(host, state, k.block), k.answer) << k.block;
    // A member the stand-in does not supply is not declared: the unit calling it does not compile.
    const std::vector<plsql::CompileError> errors =
        plsql::compileUnit("PROCEDURE P IS BEGIN DBMS_LOB.LOADCLOBFROMFILE(1, 2, 3); END;", host, nullptr);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1].text, "PLS-00302: component 'LOADCLOBFROMFILE' must be declared");
}

// A loop runs its statements again and again: each turn binds that turn's values, a column still
// wins over a variable of its name, and the text the host is sent stays the same.
TEST(PlsqlEngine, StatementsRunAgainTakeEachTurnsValues)
{
    FakeHost host;
    plsql::SessionState state;
    host.exec("CREATE TABLE T (ID NUMBER, V NUMBER)");
    EXPECT_EQ(
        run(host, state,
            "DECLARE K NUMBER := 10; V NUMBER := 100; BEGIN FOR I IN 1 .. 3 LOOP "
            "INSERT INTO T VALUES (I, K * I); K := K + 1; END LOOP; "
            "FOR R IN (SELECT ID FROM T) LOOP UPDATE T SET V = V + R.ID WHERE ID = R.ID; END LOOP; "
            "FOR R IN (SELECT ID, V FROM T ORDER BY ID) LOOP DBMS_OUTPUT.PUT(R.ID || '=' || R.V || ' '); "
            "END LOOP; DBMS_OUTPUT.NEW_LINE; END;"),
        "1=11 2=24 3=39 \n");
    const std::vector<std::string> sent(host.m_sent.begin(), host.m_sent.begin() + 7);
    EXPECT_EQ(sent, (std::vector<std::string>{
                        "INSERT INTO T VALUES (:1, :2 * :3)", "INSERT INTO T VALUES (:1, :2 * :3)",
                        "INSERT INTO T VALUES (:1, :2 * :3)", "SELECT ID FROM T",
                        "UPDATE T SET V = V + :1 WHERE ID = :2", "UPDATE T SET V = V + :1 WHERE ID = :2",
                        "UPDATE T SET V = V + :1 WHERE ID = :2"}));
}

// Every statement and loop turn asks the host whether to stop.
TEST(PlsqlEngine, AnEndlessLoopStopsWhenTheHostSaysSo)
{
    FakeHost host;
    plsql::SessionState state;
    host.m_stepLimit = 10000;
    EXPECT_EQ(run(host, state, "BEGIN WHILE TRUE LOOP NULL; END LOOP; END;"),
              "ORA-01013: user requested cancel of current operation\nORA-06512: at line 1");
}

// Text nested deeper than the engine walks safely, by parentheses, operators or blocks, is refused
// with PLS-00123 at compile time instead of exhausting the stack; a deep but allowed tree runs.
TEST(PlsqlEngine, DeeplyNestedTextIsRefusedNotACrash)
{
    FakeHost host;
    plsql::SessionState state;
    const auto repeat = [](const std::string &s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    };
    const struct
    {
        const char *name;
        std::string block, answer;
    } cases[] = {
        {"parentheses",
         "DECLARE N NUMBER; BEGIN N := " + repeat("(", 50000) + "1" + repeat(")", 50000) + "; END;",
         "PLS-00123: program too large (Diana nodes)"},
        {"a chain of operators", "DECLARE N NUMBER; BEGIN N := 0" + repeat(" + 1", 100000) + "; END;",
         "PLS-00123: program too large (Diana nodes)"},
        {"signs", "DECLARE N NUMBER; BEGIN N := " + repeat("- ", 100000) + "1; END;",
         "PLS-00123: program too large (Diana nodes)"},
        {"blocks", "BEGIN " + repeat("BEGIN ", 50000) + "NULL; " + repeat("END; ", 50000) + "END;",
         "PLS-00123: program too large (Diana nodes)"},
        {"IF statements",
         "BEGIN " + repeat("IF TRUE THEN ", 50000) + "NULL; " + repeat("END IF; ", 50000) + "END;",
         "PLS-00123: program too large (Diana nodes)"},
        {"an allowed depth",
         "DECLARE N NUMBER; BEGIN N := 0" + repeat(" + 1", 200) + "; DBMS_OUTPUT.PUT_LINE(N); END;", "200\n"},
    };
    for (const auto &k : cases) {
        const std::string answer = run(host, state, k.block);
        if (k.answer.rfind("PLS-", 0) == 0) {
            EXPECT_EQ(answer.substr(0, 26), "ORA-06550: line 1, column ") << k.name;
            EXPECT_EQ(answer.substr(answer.find('\n') + 1), k.answer) << k.name;
        } else {
            EXPECT_EQ(answer, k.answer) << k.name;
        }
    }
}
