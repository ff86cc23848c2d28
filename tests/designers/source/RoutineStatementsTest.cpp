// What the routine designer sends, on the program's connection to the stand-in, with what the server
// answers: the CREATE text compiled with errors (ORA-24344 information), the error query in its two
// forms (ATTRIBUTE from 10.0), the source read, the argument read, and the run blocks built from
// those arguments with DBMS output enabled around them.

#include "designers/source/SourceDesignRules.h"
#include "model/OracleStandinFixture.h"
#include "model/oracle/TAdmOracleSource.h"

namespace {

class RoutineStatements : public OracleServerOnStandin
{
protected:
    SQLConnectionBase *connect(const char *banner)
    {
        m_server = open(banner);
        if (!m_server || !m_server->Activate())
            return nullptr;
        return m_server->sqlConnection().get();
    }
    static QStringList rows(SQLConnectionBase *c, const QString &sql)
    {
        std::unique_ptr<SQLResult> result = c->queryString(sql);
        if (!c->getLastErrorMessage().isEmpty())
            return {"error " + c->getLastErrorMessage()};
        QStringList out;
        for (QVariant row = result ? result->fetchRowAsArray() : QVariant(); row.isValid();
             row = result->fetchRowAsArray()) {
            QStringList cells;
            for (const QVariant &cell : row.toList())
                cells << (cell.isNull() ? QString("<null>") : cell.toString());
            out << cells.join('|');
        }
        if (result)
            result->fetchIsOver();
        return out;
    }
    // The block of the routine built from its dictionary arguments, run as Execute runs it.
    static QString run(SQLConnectionBase *c, const QString &name, const QString &kind,
                       const QStringList &values)
    {
        QList<QVariantList> argumentRows;
        std::unique_ptr<SQLResult> result = c->queryString(RoutineArgumentQuery("SCOTT", name, c));
        for (QVariant row = result ? result->fetchRowAsArray() : QVariant(); row.isValid();
             row = result->fetchRowAsArray())
            argumentRows << row.toList();
        if (result)
            result->fetchIsOver();
        const QString block =
            RoutineRunBlock("SCOTT", name, kind, RoutineArgumentsOfRows(argumentRows), values, c);
        c->enableDBMSOutput();
        c->queryString(block);
        const QString error = c->getLastErrorMessage();
        const QString text = error.isEmpty() ? c->getDBMSOutput() : error;
        c->disableDBMSOutput();
        return text;
    }
    std::shared_ptr<TAdmServer_oracle> m_server;
};

TEST_F(RoutineStatements, ASaveWithErrorsIsInformationAndTheErrorQueryAnswersInBothForms)
{
    for (const char *banner : {kBanner92, kBanner112}) {
        SCOPED_TRACE(banner);
        SQLConnectionBase *c = connect(banner);
        ASSERT_TRUE(c);
        const int version = c->version;
        c->queryString("CREATE OR REPLACE\nPROCEDURE BROKEN (P IN NUMBER) IS\nBEGIN\n  P := ;\nEND;");
        EXPECT_EQ(c->getLastErrorMessage(), "");
        EXPECT_TRUE(c->getLastWarningMessage().contains("ORA-24344"))
            << c->getLastWarningMessage().toStdString();
        const QStringList errors = rows(c, CompilationErrorQuery("SCOTT", "BROKEN", "PROCEDURE", version, c));
        ASSERT_FALSE(errors.isEmpty());
        EXPECT_TRUE(errors.first().startsWith("3|")) << errors.first().toStdString();
        EXPECT_EQ(errors.first().count('|'), version >= kFirstVersionWithErrorAttribute ? 3 : 2)
            << errors.first().toStdString();
        if (version >= kFirstVersionWithErrorAttribute) {
            EXPECT_TRUE(errors.first().endsWith("|ERROR")) << errors.first().toStdString();
        }
        EXPECT_EQ(
            rows(c, "SELECT STATUS FROM SYS.ALL_OBJECTS WHERE OWNER = 'SCOTT' AND OBJECT_NAME = 'BROKEN'"),
            QStringList{"INVALID"});

        // Mended: no information, no rows, VALID; the source reads back line by line.
        c->queryString("CREATE OR REPLACE\nPROCEDURE BROKEN (P IN NUMBER) IS\nBEGIN\n  NULL;\nEND;");
        EXPECT_EQ(c->getLastErrorMessage(), "");
        EXPECT_EQ(c->getLastWarningMessage(), "");
        EXPECT_EQ(rows(c, CompilationErrorQuery("SCOTT", "BROKEN", "PROCEDURE", version, c)), QStringList());
        EXPECT_EQ(rows(c, TAdmOracleSource::sourceQuery("SCOTT", "BROKEN", "PROCEDURE", c)).join(""),
                  "PROCEDURE BROKEN (P IN NUMBER) IS\nBEGIN\n  NULL;\nEND;");
        m_server->Close();
    }
}

TEST_F(RoutineStatements, TheArgumentReadAndTheRunBlocksOfEachKindOfRoutine)
{
    SQLConnectionBase *c = connect(kBanner112);
    ASSERT_TRUE(c);
    for (
        const char *unit : {
            "CREATE OR REPLACE PROCEDURE SAY_HELLO IS BEGIN DBMS_OUTPUT.PUT_LINE('hello'); END;",
            "CREATE OR REPLACE FUNCTION IS_BIG (P_N IN NUMBER) RETURN BOOLEAN IS BEGIN RETURN P_N > 10; END;",
            "CREATE OR REPLACE PROCEDURE TWICE (P_N IN OUT NUMBER, P_TEXT OUT VARCHAR2) IS BEGIN "
            "P_N := P_N * 2; P_TEXT := 'n=' || P_N; END;",
            "CREATE OR REPLACE TYPE POINT_T AS OBJECT (X NUMBER, Y NUMBER)",
            "CREATE OR REPLACE PROCEDURE SHOW_POINT (P_AT IN POINT_T) IS BEGIN "
            "DBMS_OUTPUT.PUT_LINE('sum=' || (P_AT.X + P_AT.Y)); END;",
        }) {
        c->queryString(unit);
        ASSERT_EQ(c->getLastErrorMessage(), "") << unit;
    }
    // The dictionary's rows, the placeholder of a routine without parameters included.
    const struct
    {
        const char *name;
        QStringList rows;
    } reads[] = {
        {"SAY_HELLO", {"<null>|IN|<null>|<null>|<null>|1"}},
        {"IS_BIG", {"<null>|OUT|PL/SQL BOOLEAN|<null>|<null>|0", "P_N|IN|NUMBER|<null>|<null>|1"}},
        {"TWICE", {"P_N|IN/OUT|NUMBER|<null>|<null>|1", "P_TEXT|OUT|VARCHAR2|<null>|<null>|2"}},
        {"SHOW_POINT", {"P_AT|IN|OBJECT|SCOTT|POINT_T|1"}},
    };
    for (const auto &read : reads) {
        SCOPED_TRACE(read.name);
        EXPECT_EQ(rows(c, RoutineArgumentQuery("SCOTT", read.name, c)), read.rows);
    }
    const struct
    {
        const char *name, *kind;
        QStringList values;
        const char *shown; // the output, or the start of the error
    } runs[] = {
        {"SAY_HELLO", "PROCEDURE", {}, "hello\n"},
        {"IS_BIG", "FUNCTION", {"11"}, "Returned value = TRUE\n"},
        {"IS_BIG", "FUNCTION", {"3"}, "Returned value = FALSE\n"},
        {"TWICE", "PROCEDURE", {"21"}, "P_N = 42\nP_TEXT = n=42\n"},
        {"TWICE", "PROCEDURE", {"'); DROP TABLE X; --"}, "ORA-06502"},
        {"SHOW_POINT", "PROCEDURE", {"SCOTT.POINT_T(1, 2)"}, "sum=3\n"},
        {"SHOW_POINT", "PROCEDURE", {"POINT_T(1)"}, "ORA-06550"},
    };
    for (const auto &r : runs) {
        SCOPED_TRACE(std::string(r.name) + " " + r.values.join(',').toStdString());
        const QString shown = run(c, r.name, r.kind, r.values);
        EXPECT_TRUE(shown.startsWith(r.shown)) << shown.toStdString();
    }
    EXPECT_TRUE(run(c, "SHOW_POINT", "PROCEDURE", {"POINT_T(1)"}).contains("PLS-00306"));
}

} // namespace
