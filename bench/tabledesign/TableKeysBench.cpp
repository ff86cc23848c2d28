// The table designer's keys pages on the stand-in server: the referenced table list of a schema of
// 10,000 tables read for the foreign keys page, and the field-selection sheet opened and confirmed
// over an index on every column of a 1,000-column table. Prints the milliseconds of each step and
// the process's peak memory.

#include "BenchStandin.h"
#include "access/SQLConnectionBase.h"
#include "bench/support/BenchSize.h"
#include "designers/table/FieldSelectionController.h"
#include "designers/table/FieldSelectorCell.h"
#include "designers/table/TableDesign.h"
#include "designers/table/TableForeignKeysPage.h"
#include "designers/table/TableIndexesPage.h"
#include "model/TAdmSchema.h"
#include "model/TAdmTable.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmServer_oracle.h"
#include "standins/StandinServerProcess.h"
#include "support/RunEventsUntil.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>

namespace {

// KORVANE_BENCH_TABLES changes the number of tables of the schema.
const int kTables = qEnvironmentVariableIsSet("KORVANE_BENCH_TABLES")
                        ? qEnvironmentVariableIntValue("KORVANE_BENCH_TABLES")
                        : korvane::bench::BenchSize(10000, 50);
// The size of three things that have to agree: the columns of WIDE, the fields put in the index,
// and the rows expected in the sheet.
const int kColumns = korvane::bench::BenchSize(1000, 20);

// Pads to four digits, so 7 gives C0007 and 1000 gives C1000. Both the CREATE TABLE and the
// index's field list take their names from here, which keeps them matching.
QString columnName(int i)
{
    return QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'));
}

} // namespace

// Creates the tables, opens the designer on WIDE, times the reference list against a plain
// dictionary query, then times the field sheet on a new index. The exit code is 0 only when the
// listed tables, the sheet's rows and the index's columns all have the expected counts, so the
// timings of an incomplete list or sheet are not taken for a good run.
int main(int argc, char **argv)
{
    korvane::test::IsolateHome();
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const std::string data = korvane::test::TestHomePath() + "/table-keys-bench";
    std::filesystem::create_directories(data);
    korvane::test::StandinServerProcess process(data, {"--user", "bench:bench"});
    const std::shared_ptr<TAdmServer_oracle> server = LogInToBenchServer(process);
    if (!server)
        return 1;
    SQLConnectionBase *connection = server->sqlConnection().get();
    QElapsedTimer clock;
    clock.start();
    QStringList columns;
    for (int i = 1; i <= kColumns; ++i)
        columns << columnName(i) + QStringLiteral(" NUMBER");
    connection->queryString(QStringLiteral("CREATE TABLE WIDE (%1)").arg(columns.join(QStringLiteral(", "))));
    // Starts at 1 because WIDE is itself one of the kTables: with 10000 the loop adds T00001 to
    // T09999. The final comparison of the listed tables with kTables relies on this.
    for (int i = 1; i < kTables; ++i)
        connection->queryString(
            QStringLiteral("CREATE TABLE T%1 (ID NUMBER)").arg(i, 5, 10, QLatin1Char('0')));
    if (!connection->getLastErrorMessage().isEmpty()) {
        fprintf(stderr, "%s\n", qPrintable(connection->getLastErrorMessage()));
        return 1;
    }
    const qint64 created = clock.restart();
    server->GetSchemas(true);
    // The cast gives null both when BENCH is not found and when it is not a TAdmSchema. The test
    // below stops at that null before Activate or GetTables is called on it.
    auto schema = std::dynamic_pointer_cast<TAdmSchema>(server->FindDatabase("BENCH"));
    if (!schema || !schema->Activate() || !schema->GetTables()) {
        fprintf(stderr, "cannot list the tables\n");
        return 1;
    }
    const std::shared_ptr<TAdmTable> table = schema->FindTable("WIDE");
    // A table that was not found leaves the designer null, so this case ends in the same message
    // as a designer that fails to open.
    std::unique_ptr<TableDesign> designer(
        table ? TableDesign::GetTableDesignInstanceByContext(server->sqlConnection(), table) : nullptr);
    // Both pages are dereferenced further down without another test, so their presence is settled
    // here.
    if (!designer || !designer->PrepareShow() || !designer->foreignKeysPage() || !designer->indexesPage()) {
        fprintf(stderr, "the designer did not open\n");
        return 1;
    }
    designer->view()->resize(1100, 700);
    designer->view()->show();
    QApplication::processEvents();
    // Measured with the designer already open and painted, so growth beyond this figure comes from
    // the lists and the sheet, not from the window.
    const long before = PeakKilobytes();

    // The referenced tables of the schema, read afresh.
    ForeignKeyReferences &references = designer->foreignKeysPage()->references();
    // Called without a schema before the clock restarts, so the timed call for BENCH starts from
    // that state and this call's own cost stays out of the figure.
    references.RefreshAvailableReferenceTable(std::nullopt);
    clock.restart();
    references.RefreshAvailableReferenceTable(QStringLiteral("BENCH"));
    // The list comes as the designer's job.
    RunEventsUntil([&] { return !designer->isProcessing(); }, 120000);
    const qint64 listed = clock.restart();
    // Read only after the wait above, since the job fills the list while events run.
    const qsizetype tables = references.tableList().size();
    // The same names straight from the dictionary, for comparison.
    clock.restart();
    QVariantList straight;
    OracleDictionary::fetchRows(connection,
                                QStringLiteral("SELECT TABLE_NAME FROM SYS.ALL_TABLES WHERE OWNER = 'BENCH'"),
                                false, &straight);
    const qint64 queried = clock.restart();

    // The sheet over an index on every column.
    designer->AddIndex();
    TableIndexesPage *page = designer->indexesPage();
    // Closes any editor the grid still has open after AddIndex, before the index is changed
    // directly below.
    page->indexesgrid->endEditing();
    // The new index stands last in the list, so last() here and the row number size - 1 below mean
    // the same index.
    const TAdmIndexPtr index = designer->indexdefs().last();
    QStringList names;
    for (int i = 1; i <= kColumns; ++i)
        names << columnName(i);
    // A cast to a reference throws std::bad_cast if the index is of another class, so a wrong type
    // ends the run instead of passing as a null pointer.
    dynamic_cast<TAdmIndex_oracle &>(*index).setColumnsWithFieldNames(names);
    const int row = int(designer->indexdefs().size()) - 1;
    clock.restart();
    page->fieldsCell->doSelectFields(page->model->index(row, IndexesGridModel::Fields));
    QApplication::processEvents();
    // Fetched after the events have run. If no sheet opened, rows stays 0 and the click is
    // skipped, and the comparison with kColumns at the end then fails the run.
    FieldSelectionController *sheet = page->fieldsCell->pane();
    const qint64 opened = clock.restart();
    const int rows = sheet ? sheet->model()->rowCount() : 0;
    // The button is found by its object name. click() runs directly connected slots before it
    // returns, and the events processed next bring queued work into the time as well.
    if (sheet)
        sheet->findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
    QApplication::processEvents();
    const qint64 confirmed = clock.elapsed();

    printf("tables created: %d in %lld ms\n", kTables, static_cast<long long>(created));
    printf("reference_table_list_ms: %lld (%lld tables)\n", static_cast<long long>(listed),
           static_cast<long long>(tables));
    printf("dictionary_query_ms: %lld (%lld names straight from ALL_TABLES)\n",
           static_cast<long long>(queried), static_cast<long long>(straight.size()));
    printf("sheet_open_ms: %lld (%d rows)\n", static_cast<long long>(opened), rows);
    printf("sheet_ok_ms: %lld (%lld columns written)\n", static_cast<long long>(confirmed),
           static_cast<long long>(index->columns.size()));
    printf("peak memory: %ld KB (%ld KB before the lists were read)\n", PeakKilobytes(), before);
    designer->setModifiedFlag(false);
    return tables == kTables && rows == kColumns && index->columns.size() == kColumns ? 0 : 1;
}
