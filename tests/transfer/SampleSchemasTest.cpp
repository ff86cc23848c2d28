// The vendor's sample schemas (../shared/corpora/sample-schemas) run as published through the Execute
// SQL File window on the stand-in as it starts for the demo: each script's statements run, and the
// tables hold the rows their scripts insert. The sales-history script loads its big tables with the
// client's LOAD command, which the window skips and names.
#include "DumpFixtures.h"

#include <algorithm>

namespace {

using namespace dumptest;

// The shared corpora beside the checkout, or where KORVANE_CORPORA_DIR says.
QString corpora()
{
    const QString given = qEnvironmentVariable("KORVANE_CORPORA_DIR");
    return given.isEmpty() ? qEnvironmentVariable("KORVANE_SOURCE_DIR") + "/../shared/corpora" : given;
}

class SampleSchemas : public DemoDump
{
protected:
    // The customer-orders rows are some nine thousand statements.
    SampleSchemas() { runWaitMs = 900000; }
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = DemoDump::serverArgs();
        std::replace(args.begin(), args.end(), std::string("demo:demo"), std::string("demo:demo:dba"));
        args.insert(args.end(), {"--user", "hr:hr", "--user", "co:co", "--user", "sh:sh"});
        return args;
    }
    static QString script(const QString &name) { return corpora() + "/sample-schemas/" + name; }
    // The number of statements the log says went through, and its errors.
    static std::pair<int, QStringList> ranOf(const QString &log)
    {
        static const QRegularExpression through("went through (\\d+) queries");
        QStringList errors;
        for (const QString &line : log.split('\n'))
            if (line.startsWith("Error at query"))
                errors << line;
        return {through.match(log).captured(1).toInt(), errors};
    }
    int rowsOf(const QString &table)
    {
        std::unique_ptr<SQLResult> rows =
            server->sqlConnection()->queryString("SELECT COUNT(*) FROM " + table);
        const int count = rows ? rows->fetchRowAsArray().toList().value(0).toInt() : -1;
        if (rows)
            rows->fetchIsOver();
        return count;
    }
};

// A script and the errors its run answers.
// The error line of a LOAD line the run refuses.
QString Refused(const char *line)
{
    return QStringLiteral("client command not run: %1: it loads a file of rows into a table, which Execute "
                          "SQL File does not do")
        .arg(QLatin1String(line));
}

struct ScriptRun
{
    const char *file;
    QStringList errors;
};

TEST_F(SampleSchemas, RunAsPublishedWithTheirRows)
{
    if (!QFileInfo::exists(script("human_resources/hr_create.sql")))
        GTEST_SKIP() << "no corpora beside the checkout";
    const struct
    {
        const char *schema;
        std::vector<ScriptRun> files;
        std::vector<std::pair<const char *, int>> rows;
    } schemas[] = {
        {"HR",
         {ScriptRun{"human_resources/hr_create.sql", {}}, ScriptRun{"human_resources/hr_populate.sql", {}},
          ScriptRun{"human_resources/hr_code.sql", {}}},
         {{"HR.REGIONS", 5},
          {"HR.COUNTRIES", 25},
          {"HR.LOCATIONS", 23},
          {"HR.DEPARTMENTS", 27},
          {"HR.JOBS", 19},
          {"HR.EMPLOYEES", 107},
          {"HR.JOB_HISTORY", 10}}},
        {"CO",
         {ScriptRun{"customer_orders/co_create.sql", {}}, ScriptRun{"customer_orders/co_populate.sql", {}}},
         {{"CO.CUSTOMERS", 392},
          {"CO.STORES", 23},
          {"CO.PRODUCTS", 46},
          {"CO.ORDERS", 1950},
          {"CO.SHIPMENTS", 1892},
          {"CO.ORDER_ITEMS", 3914},
          {"CO.INVENTORY", 566}}},
        // Oracle Text is not there: its index type is missing, as on a server without it. The rows of
        // six tables come from CSV files through the client's LOAD command, which the run refuses.
        {"SH",
         {ScriptRun{"sales_history/sh_create.sql", {}},
          ScriptRun{"sales_history/sh_populate.sql",
                    {Refused("LOAD costs costs.csv"), Refused("LOAD customers customers.csv"),
                     Refused("LOAD promotions promotions.csv"), Refused("LOAD sales sales.csv"),
                     Refused("LOAD times times.csv"),
                     Refused("LOAD supplementary_demographics supplementary_demographics.csv"),
                     "ORA-29833: indextype does not exist"}}},
         {{"SH.COUNTRIES", 35}, {"SH.CHANNELS", 5}, {"SH.PRODUCTS", 72}}},
    };
    for (const auto &s : schemas) {
        SCOPED_TRACE(s.schema);
        for (const ScriptRun &run : s.files) {
            const char *file = run.file;
            const QStringList &expected = run.errors;
            SCOPED_TRACE(file);
            const QString log = executeInSchema(script(file), s.schema);
            const auto [ran, errors] = ranOf(log);
            EXPECT_GT(ran, 0) << log.toStdString();
            QStringList messages;
            for (const QString &error : errors)
                messages << error.section(": ", 1);
            EXPECT_EQ(messages, expected) << log.toStdString();
        }
        for (const auto &[table, count] : s.rows)
            EXPECT_EQ(rowsOf(table), count) << table;
    }
}

} // namespace

namespace {

// Each INVALID unit with the first error the server lists for it (not the "ignored" lines), one a line.
QString invalidUnits(SQLConnectionBase &connection)
{
    const auto rowsOf = [&](const QString &sql) {
        QList<QVariantList> list;
        std::unique_ptr<SQLResult> rows = connection.queryString(sql);
        for (QVariantList row; rows && !(row = rows->fetchRowAsArray().toList()).isEmpty();)
            list << row;
        return list;
    };
    QMap<QString, QString> firstErrors;
    for (
        const QVariantList &e : rowsOf(
            "SELECT TYPE, NAME, LINE, TEXT FROM USER_ERRORS WHERE TEXT NOT LIKE 'PL/SQL: % ignored' ORDER BY "
            "TYPE, NAME, SEQUENCE")) {
        const QString unit = e.value(0).toString() + " " + e.value(1).toString();
        if (!firstErrors.contains(unit))
            firstErrors[unit] = e.value(2).toString() + ": " + e.value(3).toString().section('\n', 0, 0);
    }
    QString out;
    for (const QVariantList &o :
         rowsOf("SELECT OBJECT_TYPE, OBJECT_NAME FROM USER_OBJECTS WHERE STATUS = 'INVALID' ORDER BY 1, 2")) {
        const QString unit = o.value(0).toString() + " " + o.value(1).toString();
        out += unit + " " + firstErrors.value(unit) + "\n";
    }
    return out;
}

// The library's install script with each file it calls written in its place, as the client runs it.
QString inlinedInstallScript(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString folder = QFileInfo(path).absolutePath();
    QString out;
    for (const QString &line : QString::fromUtf8(file.readAll()).split('\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith('@')) {
            const QString called = trimmed.mid(trimmed.startsWith("@@") ? 2 : 1).trimmed();
            out += inlinedInstallScript(folder + "/" + called) + "\n";
        } else {
            out += line + "\n";
        }
    }
    return out;
}

} // namespace

TEST_F(SampleSchemas, APlsqlLibraryCompilesInItsInstallOrder)
{
    const QString install = corpora() + "/plsql-alexandria/setup/install.sql";
    if (!QFileInfo::exists(install))
        GTEST_SKIP() << "no corpora beside the checkout";
    const QString path = folder + "/install-inlined.sql";
    QDir().mkpath(folder);
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(inlinedInstallScript(install).toUtf8());
    out.close();
    const QString log = executeInSchema(path, "DEMO");
    // The library's own units (the demo schema's are not counted): 107 in all.
    std::unique_ptr<SQLResult> rows = server->sqlConnection()->queryString(
        "SELECT COUNT(*), SUM(CASE WHEN STATUS = 'VALID' THEN 1 ELSE 0 END) FROM USER_OBJECTS WHERE OBJECT_TYPE "
        "IN ('PACKAGE', 'PACKAGE BODY', 'TYPE', 'TYPE BODY', 'PROCEDURE', 'FUNCTION') AND OBJECT_NAME NOT IN "
        "('EMP_PKG', 'ADDRESS_T', 'RAISE_SALARY', 'DEPT_HEADCOUNT')");
    const QVariantList counts = rows ? rows->fetchRowAsArray().toList() : QVariantList();
    if (rows)
        rows->fetchIsOver();
    ASSERT_EQ(counts.size(), 2) << log.toStdString();
    EXPECT_EQ(counts.at(0).toInt(), 107);
    // What the stand-in's PL/SQL compiles today; what a plain server lacks (APEX, OWA and OWA_UTIL,
    // Spatial) and DBMS_DATAPUMP keep the rest INVALID, each with its first error listed on a failure.
    EXPECT_GE(counts.at(1).toInt(), 87) << invalidUnits(*server->sqlConnection()).toStdString();
}
