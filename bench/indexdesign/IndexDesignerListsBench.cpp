// Opens the index designer's catalog lists as it does when it opens on a schema of 10,000 tables:
// the schemas, the schema's tables and the 1,000 columns of one table, read with the designer's own
// statements and list reader on the stand-in server. Prints the time of each list and the peak memory the
// lists added.

#include "access/SQLConnection.h"
#include "bench/support/BenchSize.h"
#include "bench/support/SeededStandin.h"
#include "designers/objects/IndexDesignRules.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <string>

namespace {

const int kTables = korvane::bench::BenchSize(10000, 50);
const int kColumns = korvane::bench::BenchSize(1000, 20);

// Writes the schema straight into an SQLite file: kTables small tables and one named WIDE with
// kColumns columns.
bool buildSchemaFile(const std::string &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        return false;
    // The journal mode is set before BEGIN because SQLite cannot switch to WAL inside a
    // transaction. A single transaction spares a commit for each of the thousands of tables.
    std::string sql = "PRAGMA journal_mode=WAL; BEGIN;";
    for (int t = 1; t <= kTables; ++t)
        sql += "CREATE TABLE T" + std::to_string(t) + " (ID NUMBER, NAME VARCHAR2(40));";
    sql += "CREATE TABLE WIDE (";
    for (int c = 1; c <= kColumns; ++c)
        sql += (c > 1 ? ", C" : "C") + std::to_string(c) + " NUMBER";
    sql += "); COMMIT;";
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// A high-water mark that never falls, so a difference of two readings shows only growth beyond the
// earlier peak, not memory in use.
long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char **argv)
{
    korvane::test::IsolateHome();
    // Must come before QApplication, which picks its platform plugin when constructed; a value set
    // by the user is kept.
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const std::string data = korvane::test::TestHomePath() + "/index-designer-bench";
    const auto server = StartSchemaFileBenchStandin(data, "schema", buildSchemaFile);
    if (!server)
        return 1;
    auto connection = std::make_shared<SQLConnection>(3, "127.0.0.1", "bench", "bench", server->port());
    connection->setServiceName("ORCL");
    if (!connection->connect()) {
        fprintf(stderr, "cannot connect\n");
        return 1;
    }
    // Read after connecting, so that the memory of the connection is not charged to the lists.
    const long before = peakKilobytes();
    QElapsedTimer clock;
    clock.start();
    const QStringList schemas = OracleDictionary::firstColumnTexts(*connection, IndexSchemaListStatement());
    // restart returns the time so far and starts again from zero, so each figure covers one list:
    // building its statement, running it and collecting the texts.
    const qint64 schemaMs = clock.restart();
    const QStringList tables =
        OracleDictionary::firstColumnTexts(*connection, IndexTableListStatement("BENCH", connection.get()));
    const qint64 tableMs = clock.restart();
    const QStringList columns = OracleDictionary::firstColumnTexts(
        *connection, IndexColumnListStatement("BENCH", "WIDE", connection.get()));
    const qint64 columnMs = clock.elapsed();
    printf("schemas: %lld in %lld ms\n", static_cast<long long>(schemas.size()),
           static_cast<long long>(schemaMs));
    printf("tables: %lld in %lld ms\n", static_cast<long long>(tables.size()),
           static_cast<long long>(tableMs));
    printf("columns: %lld in %lld ms\n", static_cast<long long>(columns.size()),
           static_cast<long long>(columnMs));
    // All three lists are still held here, so the growth covers them together.
    printf("peak_memory_added_kb: %ld\n", peakKilobytes() - before);
    // The extra table is WIDE: 10,000 small tables must give 10,001 names. A wrong count of tables
    // or columns makes the exit status 1; the number of schemas is printed but not checked.
    return tables.size() == kTables + 1 && columns.size() == kColumns ? 0 : 1;
}
