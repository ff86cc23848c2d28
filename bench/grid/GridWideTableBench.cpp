// Opens a table of 1,000 columns in a table grid over the stand-in server, as the table data window
// does, while a timer on the main thread ticks every millisecond and a thread of its own posts queued calls:
// prints the whole load's time, the longest stall of the event loop and the longest wait of a queued
// call, and each as a share of the load (aim: a stall at most a tenth of the load; the test of the
// window checks what a count can show, that the load does not wait for the server on the main thread).

#include "bench/support/BenchSize.h"
#include "bench/support/SeededStandin.h"
#include "bench/support/TableGrid.h"
#include "grid/SQLDatasetView.h"
#include "support/EventLoopProbe.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

const int kColumns = korvane::bench::BenchSize(1000, 50);

bool WriteSeed(const std::string &path)
{
    std::ofstream out(path);
    out << "CREATE TABLE WIDE (";
    for (int c = 1; c <= kColumns; ++c)
        out << (c > 1 ? ", " : "") << "C" << c << " NUMBER";
    out << ");\n";
    for (int r = 1; r <= 3; ++r)
        out << "INSERT INTO WIDE (C1, C" << kColumns << ") VALUES (" << r << ", " << r << ");\n";
    return bool(out);
}

} // namespace

int main(int argc, char **argv)
{
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const auto server = StartSeededBenchStandin("grid-wide-bench", WriteSeed);
    if (!server)
        return 1;
    SQLConnection connection(3, "127.0.0.1", "bench", "bench", server->port());
    connection.setServiceName("ORCL");

    TableGridHost owner;
    SetUpTableGrid(owner, connection, NonFlattenPath({"BENCH", "WIDE"}));
    owner.executer->GenQuerySql();
    QApplication::processEvents();

    QElapsedTimer load;
    load.start();
    EventLoopProbe probe;
    owner.executer->OpenQueryThread();
    while (owner.executer->isGettingResult() || owner.grid->state() == kGridBusy)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    // The grid lays out and paints its columns after the load.
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    const qint64 total = load.elapsed();
    probe.stop();
    const qint64 longestStall = probe.longestGap();
    const qint64 longestWait = probe.longestAnswer();
    const int columns = owner.grid->tableModel()->columnCount();
    printf("columns: %d of %d\n", columns, kColumns);
    printf("whole_load_ms: %lld\n", static_cast<long long>(total));
    printf("longest_stall_ms: %lld; share of the load: %.3f (aim: at most 0.1)\n",
           static_cast<long long>(longestStall), total > 0 ? double(longestStall) / double(total) : 0.0);
    printf("longest_queued_wait_ms: %lld; share of the load: %.3f\n", static_cast<long long>(longestWait),
           total > 0 ? double(longestWait) / double(total) : 0.0);
    return columns == kColumns ? 0 : 1;
}
