// With the stand-in delaying every statement (300 ms; 20 ms in the smoke run), opens, pages, saves and
// closes a table grid, the table designer and the export wizard, while a 1 ms timer of the main thread
// and a thread of its own posting queued calls watch the event loop. Prints, per step, the longest
// stretch the GUI thread was busy or blocked (a tick late, or a queued call waiting) and the longest of
// all (aim: under 50 ms however slow the server).

#include "Common/ObjectTypeId.h"
#include "bench/support/BenchSize.h"
#include "bench/support/TableGrid.h"
#include "bench/tabledesign/BenchStandin.h"
#include "designers/table/FieldsGridModel.h"
#include "designers/table/TableDesign.h"
#include "designers/table/TableDesignRules.h"
#include "model/TAdmSchema.h"
#include "standins/StandinServerProcess.h"
#include "support/EventLoopProbe.h"
#include "support/TestHome.h"
#include "tests/grid/GridLookups.h"
#include "transfer/TAdmExportProfile.h"
#include "transfer/export/ExportRules.h"
#include "transfer/export/ExportWizardWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

namespace {

// At 300 ms a single statement waited for on the GUI thread already breaks the 50 ms aim; at 20 ms
// one alone would stay under it, so the smoke run mainly shows that the steps still end.
const uint32_t kDelayMs = korvane::bench::BenchSize(300u, 20u);
// 50 rows at 10 a page make five pages, so the grid's first page is full and there is a second one
// to turn to.
constexpr int kRows = 50;
constexpr int kRowsPerPage = 10;

constexpr int kTickMs = EventLoopProbe::kTickMs;

// Gathered over all steps: worst is the longest stretch in ms, and failed stays true once any step
// did not end or a check failed.
struct Figures
{
    qint64 worst = 0;
    bool failed = false;
};

// Runs one step: act, then the event loop until done holds (bounded), then a short settling; prints the
// step's longest stretch.
void Step(EventLoopProbe &watch, Figures &figures, const char *window, const char *step,
          const std::function<void()> &act, const std::function<bool()> &done)
{
    // A few ticks first: a stretch of the benchmark's own before the step (a stand-in started) is not
    // the step's.
    QElapsedTimer before;
    before.start();
    while (before.elapsed() < 4 * kTickMs)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, kTickMs);
    // The result is dropped on purpose: this take only closes the period before the step.
    watch.take();
    QElapsedTimer clock;
    clock.start();
    act();
    // done is asked before the first turn of the loop, so a step that finishes inside act goes
    // straight on. The two-minute bound covers only this loop; it cannot interrupt an act that
    // blocks.
    while (!done() && clock.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, kTickMs);
    // Asked once more instead of comparing the clock, so a step that finishes right at the bound
    // still counts as ended. The time is read before the settling and leaves its 100 ms out.
    const bool ended = done();
    const qint64 took = clock.elapsed();
    QElapsedTimer settling;
    settling.start();
    // Work the step left queued, such as repaints or deferred deletes, runs here and still counts
    // towards this step's stretch, not the next one's.
    while (settling.elapsed() < 100)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, kTickMs);
    const qint64 longest = watch.take();
    figures.worst = std::max(figures.worst, longest);
    figures.failed = figures.failed || !ended;
    printf("%-15s %-6s took %6lld ms, longest_stretch_ms: %lld%s\n", window, step,
           static_cast<long long>(took), static_cast<long long>(longest), ended ? "" : " (did not end)");
    // Flushed per step, so that a run that hangs or crashes later still shows the steps before it
    // when the output goes to a pipe.
    fflush(stdout);
}

// Writes the table all three windows work on; row 7, for example, becomes (7, 'n7'). The
// designer's open step waits for exactly these two columns, and both the grid and the designer
// edit the second one. False when the file could not be opened.
bool WriteSeed(const std::string &path)
{
    std::ofstream out(path);
    out << "CREATE TABLE T (ID NUMBER PRIMARY KEY, NAME VARCHAR2(20));\n";
    for (int r = 1; r <= kRows; ++r)
        out << "INSERT INTO T VALUES (" << r << ", 'n" << r << "');\n";
    return bool(out);
}

// Replaces the process's statement delay; 0 lifts it again.
void SlowEveryStatement(const korvane::test::StandinServerProcess &process, uint32_t milliseconds)
{
    standin::StatementDelay delay;
    delay.milliseconds = milliseconds;
    process.setFaults({}, delay);
}

// The grid gets a connection of its own. It is declared before owner and therefore outlives the
// grid and its executer, also when they are destroyed early in the close step.
void GridSteps(EventLoopProbe &watch, Figures &figures, const korvane::test::StandinServerProcess &process)
{
    SQLConnection connection(3, "127.0.0.1", "bench", "bench", process.port());
    connection.setServiceName("ORCL");
    auto owner = std::make_unique<TableGridHost>();
    SetUpTableGrid(*owner, connection, NonFlattenPath({"BENCH", "T"}), kRowsPerPage);
    SQLDatasetView *grid = owner->grid.get();
    // True when neither the executer nor the grid has work under way. That can also hold before an
    // action has started anything, so the steps below also ask for the result they expect: the row
    // count, the page number or the saved text.
    const auto idle = [&] {
        return !owner->executer->isGettingResult() && !GridBusy(grid) && !GridProcessing(grid);
    };
    Step(
        watch, figures, "grid", "open",
        [&] {
            owner->executer->GenQuerySql();
            owner->executer->OpenQueryThread();
        },
        [&] { return idle() && GridRowCount(grid) == kRowsPerPage; });
    Step(
        watch, figures, "grid", "page",
        [&] { QTest::mouseClick(owner->host.findChild<QToolButton *>("nextpage"), Qt::LeftButton); },
        [&] { return idle() && GridPage(grid) == 2; });
    Step(
        watch, figures, "grid", "save",
        [&] {
            const QModelIndex cell = GridModel(grid)->index(0, 1);
            GridTable(grid)->setFocus();
            GridTable(grid)->setCurrentIndex(cell);
            GridTable(grid)->edit(cell);
            // Without a line edit in the cell nothing is typed, the text never becomes "saved",
            // and the step runs to its bound and fails. Selecting all first makes the typing
            // replace the old name instead of adding to it.
            if (auto *editor = qobject_cast<QLineEdit *>(GridTable(grid)->indexWidget(cell))) {
                editor->selectAll();
                QTest::keyClicks(editor, "saved");
            }
            QTest::mouseClick(GridPostButton(grid), Qt::LeftButton);
        },
        [&] { return idle() && GridBrowsing(grid) && GridCellValue(grid, 1, 0).toString() == "saved"; });
    Step(
        watch, figures, "grid", "close",
        [&] {
            // Destroying the grid belongs to the timed act, so a wait for the server during
            // teardown would show up as a stretch. Nothing is left to wait for afterwards.
            owner->host.close();
            owner.reset();
        },
        [] { return true; });
}

// Kills and restarts the server midway, which is why process is not const here. Unless it returns
// early, it leaves the server running and slowed again, as ExportSteps works against the same one.
void DesignerSteps(EventLoopProbe &watch, Figures &figures, korvane::test::StandinServerProcess &process,
                   const std::shared_ptr<TAdmServer_oracle> &server, const std::shared_ptr<TAdmTable> &table)
{
    std::unique_ptr<TableDesign> designer;
    Step(
        watch, figures, "table designer", "open",
        [&] {
            designer.reset(TableDesign::GetTableDesignInstanceByContext(server->sqlConnection(), table));
            if (designer && designer->PrepareShow()) {
                designer->view()->resize(1100, 700);
                designer->view()->show();
            }
        },
        [&] { return designer && !designer->isProcessing() && designer->fielddefs().size() == 2; });
    // The steps below use designer unchecked, so they are skipped when it could not be made or its
    // two columns did not arrive.
    if (!designer || designer->fielddefs().size() != 2) {
        figures.failed = true;
        return;
    }
    Step(
        watch, figures, "table designer", "page",
        [&] {
            designer->selectPage(QString::fromLatin1(TABLE_FKEY_ID));
            designer->selectPage(QStringLiteral("preview"));
        },
        [&] { return !designer->isProcessing(); });
    Step(
        watch, figures, "table designer", "save",
        [&] {
            QAbstractItemModel *model = designer->fieldsModel();
            // Row 1 is NAME, created with length 20; changing it to 40 gives the Save something to
            // write.
            model->setData(model->index(1, FieldsGridModel::Length), QStringLiteral("40"), Qt::EditRole);
            QTest::mouseClick(designer->saveBtn(), Qt::LeftButton);
        },
        [&] { return !designer->isProcessing(); });
    // The server killed and started again: two Saves meet it gone (the session lost, then the connection
    // closed), each box closed as it comes; the Save after the restart opens the session again.
    const auto closeBoxes = [] {
        // Polled from done, so it runs only after the click has returned, and closes at most one
        // box per turn of the loop.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->done(0);
    };
    // Read before the kill, so that the new process can listen where the designer's connection
    // expects it.
    const int port = process.port();
    process.kill();
    for (int away = 0; away < 2; ++away) {
        QAbstractItemModel *model = designer->fieldsModel();
        // The lengths 41 and 42 differ from the saved 40 and from each other, so each Save meets a
        // fresh edit. It is made outside the step and not measured.
        model->setData(model->index(1, FieldsGridModel::Length), QString::number(41 + away), Qt::EditRole);
        Step(
            watch, figures, "table designer", "save (server gone)",
            [&] { QTest::mouseClick(designer->saveBtn(), Qt::LeftButton); },
            [&] {
                closeBoxes();
                return !designer->isProcessing();
            });
        // done is no longer asked during the settling, so a box that came up then is closed here,
        // before it can block the next click.
        closeBoxes();
    }
    if (!process.start(port)) {
        figures.failed = true;
        return;
    }
    // The earlier delay was given to the process that was killed, so the new one has to be told
    // again.
    SlowEveryStatement(process, kDelayMs);
    // Being idle would also hold after a Save that failed; the cleared modified flag is what tells
    // that this one went through.
    Step(
        watch, figures, "table designer", "save (after restart)",
        [&] { QTest::mouseClick(designer->saveBtn(), Qt::LeftButton); },
        [&] { return !designer->isProcessing() && !designer->isModified(); });
    Step(
        watch, figures, "table designer", "close",
        [&] {
            // Edits may be left over if the last Save did not succeed; with the flag cleared the
            // designer is destroyed as unmodified.
            designer->setModifiedFlag(false);
            designer.reset();
        },
        [] { return true; });
}

void ExportSteps(EventLoopProbe &watch, Figures &figures, const std::shared_ptr<TAdmServer_oracle> &server,
                 const std::shared_ptr<TAdmTable> &table, const QString &folder)
{
    ExportWizardWindow::Source source;
    source.table = table;
    source.schema = table->holder();
    source.server = server;
    auto profile = std::make_shared<TAdmExportProfile>();
    profile->setup(source.server, source.schema, kTypeIdTable);
    ExportWizardWindow *wizard = nullptr;
    const auto click = [&](const char *name) {
        if (auto *button = wizard->findChild<QPushButton *>(name))
            QTest::mouseClick(button, Qt::LeftButton);
    };
    Step(
        watch, figures, "export wizard", "open",
        [&] {
            wizard = new ExportWizardWindow(source, profile);
            // The wizard deletes itself once closed, so neither the pointer nor click may be used
            // after the close step.
            wizard->setAttribute(Qt::WA_DeleteOnClose);
            wizard->prepareShow();
            wizard->show();
        },
        [&] { return !wizard->isReadingColumns(); });
    Step(
        watch, figures, "export wizard", "page",
        [&] {
            wizard->findChild<QListWidget *>("exportTypes")->setCurrentRow(kExportCSV);
            click("exportContinue");
            wizard->findChild<QLineEdit *>("exportFolder")->setText(folder);
            click("exportContinue");
        },
        [&] {
            // Waits for the column reading as well as the tab, since the next step's clicks
            // continue from the columns page.
            return !wizard->isReadingColumns() && wizard->currentTab() == ExportWizardWindow::kTabColumns;
        });
    Step(
        watch, figures, "export wizard", "page",
        [&] {
            click("exportContinue");
            click("exportContinue");
        },
        [&] { return wizard->currentTab() == ExportWizardWindow::kTabRun; });
    // Not running is also true before the export starts, so the log must end with its closing rule
    // of 50 dashes and a blank line too.
    Step(
        watch, figures, "export wizard", "save", [&] { click("exportStart"); },
        [&] { return !wizard->isRunning() && wizard->logText().endsWith(QString(50, '-') + "\n\n"); });
    Step(
        watch, figures, "export wizard", "close", [&] { wizard->close(); }, [] { return true; });
    // The closing log line shows only that the run ended; the file, named after the table, shows
    // that it wrote something.
    if (!QFile::exists(folder + "/T.csv"))
        figures.failed = true;
}

} // namespace

int main(int argc, char **argv)
{
    korvane::test::IsolateHome();
    // Has to be set before QApplication is constructed, which picks its platform plugin then. A
    // platform already chosen in the environment is kept.
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const std::string data = korvane::test::TestHomePath() + "/slow-server-bench";
    std::filesystem::create_directories(data);
    if (!WriteSeed(data + "/seed.sql")) {
        fprintf(stderr, "cannot write the seed\n");
        return 1;
    }
    korvane::test::StandinServerProcess process(
        data, {"--user", "bench:bench", "--fault-control", "--seed", "bench=" + data + "/seed.sql"});
    const std::shared_ptr<TAdmServer_oracle> server = LogInToBenchServer(process);
    if (!server)
        return 1;
    const std::shared_ptr<TAdmTable> table = FindBenchTable(server, "T");
    if (!table)
        return 1;
    const QString folder = QString::fromStdString(data + "/export");
    std::filesystem::create_directories(folder.toStdString());

    // Set only after the login and the table lookup, so the preparation runs at full speed.
    SlowEveryStatement(process, kDelayMs);
    printf("every statement delayed %u ms\n", kDelayMs);
    Figures figures;
    {
        // The probe lives only in this block and is gone before the delay is lifted, while figures
        // outlives it for the summary.
        EventLoopProbe watch;
        GridSteps(watch, figures, process);
        DesignerSteps(watch, figures, process, server, table);
        ExportSteps(watch, figures, server, table, folder);
    }
    SlowEveryStatement(process, 0);
    printf("longest_stretch_ms: %lld (aim: under 50)\n", static_cast<long long>(figures.worst));
    // The exit code tells whether the steps worked, not whether the aim was met: a longest stretch
    // of 80 ms still returns 0.
    return figures.failed ? 1 : 0;
}
