// The demo schema dumped as the program dumps it: every statement of a file names the schema or none
// does, and the objects the dump leaves out are named. A file without schema names, run by the
// Execute SQL File window in another schema of the same server, gives that schema every object the
// dump writes, row by row, again when run onto the filled schema; the source ends as it began.
#include "DumpFixtures.h"

#include <algorithm>

namespace {

using namespace dumptest;

class DumpRoundTrip : public DemoDump
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        // The demo login runs the file in schemas of other users: their rows take its ANY privileges.
        std::vector<std::string> args = DemoDump::serverArgs();
        std::replace(args.begin(), args.end(), std::string("demo:demo"), std::string("demo:demo:dba"));
        args.insert(args.end(), {"--user", "plain:plain", "--user", "named:named"});
        return args;
    }
    // The demo's tables, each with the order its rows compare in.
    static QStringList tables()
    {
        return {"DEPT ORDER BY DEPTNO", "EMP ORDER BY EMPNO", "T_EMPTY ORDER BY A"};
    }
    // One line per query: its rows, or the server's error (a table the schema lacks). Read by the
    // owner's own login, which sees its routines' code.
    std::string image(const QString &owner)
    {
        TAdmServerPtr reader = TAdmServer::GetInstanceByServerType(3);
        reader->sqlConnection()->setAddressNoCopy(address(owner.toLower(), owner.toLower()));
        EXPECT_TRUE(reader->Activate()) << owner.toStdString();
        SQLConnectionBase &on = *reader->sqlConnection();
        // A table dropped and made again leaves what uses it INVALID until it is used, as on a server:
        // each is compiled first; one that still fails stays INVALID.
        QStringList invalid;
        std::unique_ptr<SQLResult> stale = on.queryString(
            "SELECT OBJECT_TYPE || ' \"' || OBJECT_NAME || '\"' FROM USER_OBJECTS WHERE STATUS = "
            "'INVALID' AND OBJECT_TYPE IN ('VIEW', 'FUNCTION', 'PROCEDURE', 'TRIGGER')");
        for (QVariant row = stale ? stale->fetchRowAsArray() : QVariant(); row.isValid();
             row = stale->fetchRowAsArray())
            invalid << row.toStringList().join("");
        if (stale)
            stale->fetchIsOver();
        for (const QString &object : invalid)
            on.queryString("ALTER " + object + " COMPILE");
        QStringList queries = imageQueries(owner, tables());
        // The function at work on the schema's own rows.
        queries
            << QString("SELECT \"%1\".DEPT_HEADCOUNT(10), \"%1\".DEPT_HEADCOUNT(30) FROM DUAL").arg(owner);
        QStringList lines;
        for (qsizetype i = 0; i < queries.size(); ++i) {
            QStringList rows;
            std::unique_ptr<SQLResult> result = on.queryString(queries.at(i));
            for (QVariant row = result ? result->fetchRowAsArray() : QVariant(); row.isValid();
                 row = result->fetchRowAsArray())
                rows << row.toStringList().join('|');
            if (result)
                result->fetchIsOver();
            lines << QString("%1: %2%3").arg(i).arg(on.getLastErrorMessage(), rows.join("; "));
        }
        reader->Close();
        return lines.join('\n').toStdString();
    }
    // The message the finished dump shows, closed.
    static QString leftOutMessage()
    {
        QString text;
        WaitUntil([&] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(widget);
                    box && box->isVisible() && box->objectName() == "dumpLeftOut") {
                    text = box->text() + "\n" + box->informativeText();
                    screenshot("dump-left-out", box);
                    box->close();
                    return true;
                }
            return false;
        });
        return text;
    }
};

TEST_F(DumpRoundTrip, TheFileRestoresIntoTheSchemaItRunsInAndNeverTouchesTheSource)
{
    for (const QString &statement : demoDetails())
        run(statement);
    const std::string source = image("DEMO");
    const struct
    {
        const char *name;
        bool schemaNames;
        const char *naming; // the header's line
        const char *target; // an empty schema of another name the file runs in
        bool restored;      // the target ends with the source's objects; else as it was
    } cases[] = {
        {"without schema names", false,
         " Schema In Statements  : none (the objects are made in the schema the script runs in)\n", "PLAIN",
         true},
        {"with schema names", true, " Schema In Statements  : DEMO\n", "NAMED", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetDumpSQLSettingsByServerType(
            GetServerTypeForCurrentApp(),
            QVariantMap{{"databaseoptions", QVariantMap{{"toIncludeSchemaName", c.schemaNames}}}});
        const QString path = folder + "/" + c.name + ".sql";
        ASSERT_TRUE(schema->DumpToFile(path, true));
        ASSERT_TRUE(WaitUntil([&] { return QFileInfo(path).size() > 0 && !DumpProgressWindow(); }));
        const QString file = readFile(path);
        EXPECT_TRUE(file.contains(c.naming)) << file.toStdString();
        // Every statement names the schema, or none does.
        for (const QString &line : file.split('\n')) {
            static const QRegularExpression statement("^(DROP|CREATE|ALTER|INSERT|COMMENT) ");
            if (line.contains(statement) && line != "CREATE OR REPLACE") {
                EXPECT_EQ(line.contains("DEMO"), c.schemaNames) << line.toStdString();
            }
        }
        // The dump names what a restore from it lacks.
        const QString message = leftOutMessage();
        for (const char *object : {"PACKAGE \"EMP_PKG\"", "PACKAGE BODY \"EMP_PKG\"", "TYPE \"ADDRESS_T\"",
                                   "TYPE BODY \"ADDRESS_T\""})
            EXPECT_TRUE(message.contains(object)) << object << "\n" << message.toStdString();

        // The source's objects dropped by a file with schema names are made again by it, alike.
        const std::string empty = image(c.target);
        const std::string expected = c.restored ? source : empty;
        // A file with schema names changes the source by name: the window asks first, and it runs as it is.
        const QString log = executeInSchema(path, c.target, c.schemaNames);
        // The drops before the creates find nothing in an empty schema; every other statement runs.
        for (const QString &line : log.split('\n')) {
            if (!line.startsWith("Error at query"))
                continue;
            EXPECT_TRUE(!c.schemaNames && (line.contains("ORA-00942") || line.contains("ORA-02289")))
                << line.toStdString();
        }
        EXPECT_EQ(image("DEMO"), source) << log.toStdString();
        EXPECT_EQ(image(c.target), expected) << log.toStdString();
        // Run again onto the filled schema: its tables are dropped and made again alike.
        const QString again = executeInSchema(path, c.target, c.schemaNames);
        EXPECT_FALSE(again.contains("Error at query")) << again.toStdString();
        EXPECT_EQ(image("DEMO"), source) << again.toStdString();
        EXPECT_EQ(image(c.target), expected) << again.toStdString();
    }
    EXPECT_NE(image("NAMED"), source);
}

// A chosen table's DROP TABLE ... CASCADE CONSTRAINTS also removes the keys of other schemas' tables to
// it: a file with schema names makes them again at its end, run back into the dumped schema by the
// Execute SQL File window; a file without names the log and the file name each as not made again.
TEST_F(DumpRoundTrip, KeysOfOtherSchemasToAChosenTableStayOrAreNamed)
{
    run("GRANT REFERENCES ON DEPT TO SCOTT");
    {
        TAdmServerPtr scott = TAdmServer::GetInstanceByServerType(3);
        scott->sqlConnection()->setAddressNoCopy(address("scott", "tiger"));
        ASSERT_TRUE(scott->Activate());
        // A key to another schema's table, made off.
        scott->sqlConnection()->queryString(
            "CREATE TABLE C_DEPT (ID NUMBER, DEPTNO NUMBER(2), CONSTRAINT FK_C_DEPT FOREIGN KEY (DEPTNO) "
            "REFERENCES DEMO.DEPT (DEPTNO) DISABLE)");
        ASSERT_EQ(scott->sqlConnection()->getLastErrorMessage(), "");
        scott->Close();
    }
    const auto keyOfScott = [&] {
        return rows(
            "SELECT C.CONSTRAINT_NAME, P.OWNER, P.TABLE_NAME FROM ALL_CONSTRAINTS C, ALL_CONSTRAINTS P "
            "WHERE C.OWNER = 'SCOTT' AND C.TABLE_NAME = 'C_DEPT' AND C.CONSTRAINT_TYPE = 'R' AND "
            "P.OWNER = C.R_OWNER AND P.CONSTRAINT_NAME = C.R_CONSTRAINT_NAME");
    };
    const QList<QVariantList> before{{"FK_C_DEPT", "DEMO", "DEPT"}};
    ASSERT_EQ(keyOfScott(), before);
    const QString made = "ALTER TABLE \"SCOTT\".\"C_DEPT\" ADD CONSTRAINT \"FK_C_DEPT\" FOREIGN KEY "
                         "(\"DEPTNO\") REFERENCES \"DEMO\".\"DEPT\" (\"DEPTNO\")";
    const QString notMade = "Not made again: FOREIGN KEY \"SCOTT\".\"C_DEPT\".\"FK_C_DEPT\", the file's DROP "
                            "TABLE ... CASCADE CONSTRAINTS removes it when the file runs in schema \"DEMO\"";
    const struct
    {
        const char *name;
        bool schemaNames;
        bool kept; // the key is there again after the file ran in the dumped schema
    } cases[] = {{"with schema names", true, true}, {"without schema names", false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TAdmObjectSpace::SetDumpIncludesSchemaName(true, c.schemaNames);
        const QString path = folder + "/" + c.name + ".sql";
        ASSERT_TRUE(schema->DumpTables({table("DEPT")}, path, true));
        const QString message = c.schemaNames ? QString() : leftOutMessage();
        ASSERT_TRUE(WaitUntil([&] { return QFileInfo(path).size() > 0 && !DumpProgressWindow(); }));
        const QString file = readFile(path);
        EXPECT_EQ(file.contains(made), c.schemaNames) << file.toStdString();
        // DEPT made again has lost its grants: the key needs SCOTT's REFERENCES on it again.
        EXPECT_EQ(file.contains("GRANT REFERENCES ON \"DEMO\".\"DEPT\" TO \"SCOTT\""), c.schemaNames)
            << file.toStdString();
        EXPECT_EQ(file.contains(notMade), !c.schemaNames) << file.toStdString();
        EXPECT_EQ(message.contains("FOREIGN KEY \"SCOTT\".\"C_DEPT\".\"FK_C_DEPT\""), !c.schemaNames)
            << message.toStdString();

        // The file with schema names changes SCOTT's table by name: the window asks first.
        const QString log = executeInSchema(path, "DEMO", c.schemaNames);
        EXPECT_FALSE(log.contains("Error at query")) << log.toStdString();
        EXPECT_TRUE(log.contains("execution finished")) << log.toStdString();
        EXPECT_EQ(keyOfScott(), c.kept ? before : QList<QVariantList>()) << file.toStdString();
        EXPECT_EQ(rows("SELECT COUNT(*) FROM DEMO.DEPT"), QList<QVariantList>({{4}}));
    }
}

// The dump's run names in its log each object it leaves out, with the reason.
TEST_F(DumpRoundTrip, TheLogNamesEachObjectLeftOut)
{
    QVariantMap objects, options;
    TAdmDataTransferProfilePtr profile = schema->ProfileForDumpToFileWithObjects(&objects, &options);
    const QString path = folder + "/logged.sql";
    profile->setToFile(true);
    profile->setToFilePath(path);
    profile->setCreateTable(true);
    DTTransfer engine(profile, server->sqlConnection(), nullptr, true);
    const bool succeeded = RunEngine(engine);
    const QString log = engine.logLines().join("");
    EXPECT_TRUE(succeeded) << log.toStdString();
    EXPECT_EQ(engine.logLines().value(engine.logLines().size() - 1),
              "[Msg] [Dtf] Finished: the dump is written to " + path + "\n")
        << "the run's last line says it is done";
    EXPECT_EQ(engine.leftOutObjects(), QStringList({"TYPE \"ADDRESS_T\"", "TYPE BODY \"ADDRESS_T\"",
                                                    "PACKAGE \"EMP_PKG\"", "PACKAGE BODY \"EMP_PKG\""}));
    for (const QString &object : engine.leftOutObjects())
        EXPECT_TRUE(
            log.contains("[Msg] [Dtf] Left out " + object +
                         ": a transfer writes tables, views, procedures, functions and sequences only\n"))
            << log.toStdString();
}

} // namespace
