// Copies and pastes 10,000 field rows in the table designer over the stand-in server: a text of
// 10,000 lines pasted into the fields grid, those rows copied as text and as private data, and the
// private data pasted into a second designer. Prints the milliseconds of each step, the sizes of
// both forms and the process's peak memory.

#include "BenchStandin.h"
#include "access/SQLConnectionBase.h"
#include "bench/support/BenchSize.h"
#include "designers/table/TableDesign.h"
#include "designers/table/TableDesignClipboard.h"
#include "model/TAdmSchema.h"
#include "model/TAdmTable.h"
#include "model/oracle/TAdmServer_oracle.h"
#include "standins/StandinServerProcess.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>

namespace {

// Set before main runs, so the smoke variable must already be in the environment when the process
// starts.
const int kRows = korvane::bench::BenchSize(10000, 100);

// Gives null when the designer cannot be made or prepared. Events are processed once after
// showing, so that work already queued by opening does not fall into the timed steps.
std::unique_ptr<TableDesign> openDesigner(const std::shared_ptr<TAdmServer_oracle> &server,
                                          const std::shared_ptr<TAdmTable> &table)
{
    std::unique_ptr<TableDesign> designer(
        TableDesign::GetTableDesignInstanceByContext(server->sqlConnection(), table));
    if (!designer || !designer->PrepareShow())
        return nullptr;
    designer->view()->resize(1100, 700);
    designer->view()->show();
    designer->selectPage(QStringLiteral("1"));
    QApplication::processEvents();
    return designer;
}

} // namespace

int main(int argc, char **argv)
{
    korvane::test::IsolateHome();
    // The platform is chosen when QApplication is constructed, so this has to come first; a value
    // set by the caller wins.
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const std::string data = korvane::test::TestHomePath() + "/table-clipboard-bench";
    std::filesystem::create_directories(data);
    korvane::test::StandinServerProcess process(data, {"--user", "bench:bench"});
    const std::shared_ptr<TAdmServer_oracle> server = LogInToBenchServer(process);
    if (!server)
        return 1;
    SQLConnectionBase *connection = server->sqlConnection().get();
    // The single column matters to the final check: each designer opens with one field of its own.
    connection->queryString(QStringLiteral("CREATE TABLE PASTE (ID NUMBER)"));
    if (!connection->getLastErrorMessage().isEmpty()) {
        fprintf(stderr, "%s\n", qPrintable(connection->getLastErrorMessage()));
        return 1;
    }
    const std::shared_ptr<TAdmTable> table = FindBenchTable(server, "PASTE");
    if (!table)
        return 1;
    // The peak is a high-water mark that never falls, so it is sampled before the designers open
    // to show how much they and the steps add.
    const long before = PeakKilobytes();
    std::unique_ptr<TableDesign> first = openDesigner(server, table);
    std::unique_ptr<TableDesign> second = openDesigner(server, table);
    if (!first || !second) {
        fprintf(stderr, "the designer did not open\n");
        return 1;
    }
    // Each line has ten tab-separated cells. The number is padded to five digits, so the names run
    // from C00000 to C09999 at full size and none repeats.
    QStringList lines;
    for (int i = 0; i < kRows; ++i)
        lines
            << QStringLiteral("0\tC%1\tVARCHAR2\t20\t0\t1\tx\t0\tnote\tBYTE").arg(i, 5, 10, QLatin1Char('0'));
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(lines.join(QLatin1Char('\n')));

    QElapsedTimer clock;
    // restart returns the time since the last start and begins again, so each step is timed from
    // the end of the one before. The copy figure therefore includes selectAll.
    clock.start();
    first->paste();
    const qint64 pastedText = clock.restart();
    first->fieldsgrid()->selectAll();
    first->copy();
    const qint64 copied = clock.restart();
    // The clipboard owns this object, so it is read before anything else can replace the contents,
    // and it may be null.
    const QMimeData *copiedData = clipboard->mimeData();
    const qsizetype textSize = copiedData ? copiedData->text().size() : 0;
    const qsizetype privateSize =
        copiedData ? copiedData->data(QString::fromLatin1(kTableDesignFieldCopyType)).size() : 0;
    // Restarted so that reading out the two sizes is not charged to the second paste.
    clock.restart();
    second->paste();
    const qint64 pastedPrivate = clock.elapsed();

    printf("rows: %d; first designer %lld fields, second %lld\n", kRows,
           static_cast<long long>(first->fielddefs().size()),
           static_cast<long long>(second->fielddefs().size()));
    printf("paste_text_ms: %lld\n", static_cast<long long>(pastedText));
    printf("copy_text_and_private_ms: %lld (text %lld chars, private %lld bytes)\n",
           static_cast<long long>(copied), static_cast<long long>(textSize),
           static_cast<long long>(privateSize));
    printf("paste_private_ms: %lld\n", static_cast<long long>(pastedPrivate));
    printf("peak memory: %ld KB (%ld KB before the designers opened)\n", PeakKilobytes(), before);
    // The first designer holds its own ID field plus the pasted rows, 10001 at full size. All of
    // those are copied, ID included, and join the second designer's own field, giving 10002. A
    // paste that drops rows thus fails the run through the exit status.
    const bool ok = first->fielddefs().size() == kRows + 1 && second->fielddefs().size() == kRows + 2;
    // Clears the changed state the pastes leave, so neither designer is destroyed while marked as
    // having unsaved edits.
    first->setModifiedFlag(false);
    second->setModifiedFlag(false);
    return ok ? 0 : 1;
}
