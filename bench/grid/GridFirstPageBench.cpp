// Opens a table of 1,000,000 rows of 8 columns in a table grid over the stand-in server, as the table
// data window does (no record limit), and prints how many milliseconds after the first rows arrive
// from the query the grid's table view paints them, how long the whole load takes, and the memory the
// loaded grid holds (resident growth) against the bytes of the same rows as CSV (the sqlite3 shell's),
// beside the least the held rows take in the row buffer's layout.

#include "grid/SQLDatasetView.h"
#include "grid/TableGridHost.h"

#include "access/tabu_table.h"
#include "grid/SQLDataset.h"

#include "bench/support/BenchSize.h"
#include "bench/support/BigTableFile.h"
#include "bench/support/SeededStandin.h"
#include "bench/support/TableGrid.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <unistd.h>

#include <cstdio>

namespace {

const int kRows = korvane::bench::BenchSize(1000000, 1000);

bool buildSchemaFile(const std::string &path)
{
    return BuildBigTableFile(path, kRows, "a note for row ");
}

long long residentBytes()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<long long>(resident) * sysconf(_SC_PAGESIZE);
}

// The bytes of the table as the sqlite3 shell writes it as CSV (0 when the shell cannot run).
long long csvBytes(const std::string &database)
{
    const std::string command = "sqlite3 -csv '" + database + "' 'SELECT * FROM BIG' | wc -c";
    long long bytes = 0;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        if (std::fscanf(pipe, "%lld", &bytes) != 1)
            bytes = 0;
        pclose(pipe);
    }
    return bytes;
}

// The bytes the rows need at the least in the row buffer's fixed layout, before any allocator's share:
// each row's record in its page, its value pointers and lengths, and its values with their terminators.
long long rowLayoutBytes(const tabu_table &table)
{
    long long bytes = 0;
    for (uint64_t r = 0; r < table.row_count; ++r) {
        const tabu_row *row = tabu_table_row(&table, r);
        bytes += static_cast<long long>(sizeof(tabu_row) +
                                        table.column_count * (sizeof(char *) + sizeof(uint64_t)));
        for (uint32_t c = 0; c < table.column_count; ++c)
            if (row->values[c])
                bytes += static_cast<long long>(row->lengths[c] + 1);
    }
    return bytes;
}

// Notes when the first rows arrive and when the table view first paints rows.
class BenchOwner : public TableGridHost, public QObject
{
public:
    void setupSQLDatasetView() override
    {
        if (firstRows < 0)
            firstRows = clock.elapsed();
        TableGridHost::setupSQLDatasetView();
        grid->tableModel()->reloadData();
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && firstRows >= 0 && firstPaint < 0 &&
            grid->tableModel()->rowCount() > 0)
            firstPaint = clock.elapsed();
        return QObject::eventFilter(watched, event);
    }

    QElapsedTimer clock;
    qint64 firstRows = -1, firstPaint = -1;
};

} // namespace

int main(int argc, char **argv)
{
    korvane::test::IsolateHome();
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const std::string data = korvane::test::TestHomePath() + "/grid-bench";
    const auto server = StartSchemaFileBenchStandin(data, "table", buildSchemaFile);
    if (!server)
        return 1;
    SQLConnection connection(3, "127.0.0.1", "bench", "bench", server->port());
    connection.setServiceName("ORCL");

    BenchOwner owner;
    SetUpTableGrid(owner, connection, NonFlattenPath({"BENCH", "BIG"}), -1);
    owner.grid->dbgrid()->viewport()->installEventFilter(&owner);
    owner.executer->GenQuerySql();
    QApplication::processEvents();
    const long long residentBefore = residentBytes();
    owner.clock.start();
    owner.executer->OpenQueryThread();
    while (owner.executer->isGettingResult() || owner.grid->state() == kGridBusy)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    const qint64 total = owner.clock.elapsed();
    printf("rows: %lld of %d\n", static_cast<long long>(owner.grid->numberOfRows()), kRows);
    printf("first_rows_ms: %lld\n", static_cast<long long>(owner.firstRows));
    printf("first_page_painted_after_first_rows_ms: %lld\n",
           static_cast<long long>(owner.firstPaint - owner.firstRows));
    printf("whole_load_ms: %lld\n", static_cast<long long>(total));
    const long long held = residentBytes() - residentBefore, csv = csvBytes(data + "/BENCH.db");
    printf("grid_resident_growth_bytes: %lld; csv_bytes: %lld; ratio to csv: %.2f\n", held, csv,
           csv > 0 ? double(held) / double(csv) : 0.0);
    // The grid holds the table's columns and the ROWID that edits find their row by.
    const tabu_table &table = *owner.grid->dataset()->gridData();
    const long long layout = rowLayoutBytes(table);
    printf("columns_held: %u\n", table.column_count);
    printf(
        "row_layout_bytes: %lld; ratio to csv: %.2f (the least the rows take in the row buffer's layout)\n",
        layout, csv > 0 ? double(layout) / double(csv) : 0.0);
    printf("ratio grid/row layout: %.3f (aim: at most 1.15)\n",
           layout > 0 ? double(held) / double(layout) : 0.0);
    return owner.grid->numberOfRows() == kRows ? 0 : 1;
}
