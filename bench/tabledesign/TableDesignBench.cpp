// Opens a table of 1,000 columns in the table designer over the stand-in server, widens one field
// and builds the preview of the ALTER script, printing the milliseconds each step takes and the
// process's peak memory.

#include "BenchStandin.h"
#include "access/SQLConnectionBase.h"
#include "bench/support/BenchSize.h"
#include "designers/common/SQLPreview.h"
#include "designers/table/FieldsGridModel.h"
#include "designers/table/TableDesign.h"
#include "model/TAdmSchema.h"
#include "model/TAdmTable.h"
#include "model/oracle/TAdmServer_oracle.h"
#include "standins/StandinServerProcess.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>

namespace {

const int kColumns = korvane::bench::BenchSize(1000, 20);

// Odd columns are numbers and even ones text, padded to four digits: C0001 NUMBER(10), C0002
// VARCHAR2(20). With an even count such as 1000 the last column is C1000 VARCHAR2(20), which has a
// length for main to widen.
QString wideTable()
{
    QStringList columns;
    for (int i = 1; i <= kColumns; ++i)
        columns << (i % 2 ? QStringLiteral("C%1 NUMBER(10)") : QStringLiteral("C%1 VARCHAR2(20)"))
                       .arg(i, 4, 10, QLatin1Char('0'));
    return QStringLiteral("CREATE TABLE WIDE (%1)").arg(columns.join(QStringLiteral(", ")));
}

} // namespace

int main(int argc, char **argv)
{
    korvane::test::IsolateHome();
    // A platform already chosen in the environment is kept. This has to come before QApplication,
    // which picks its platform plugin while it is constructed.
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const std::string data = korvane::test::TestHomePath() + "/table-design-bench";
    std::filesystem::create_directories(data);
    korvane::test::StandinServerProcess process(data, {"--user", "bench:bench"});
    const std::shared_ptr<TAdmServer_oracle> server = LogInToBenchServer(process);
    if (!server)
        return 1;
    SQLConnectionBase *connection = server->sqlConnection().get();
    connection->queryString(wideTable());
    if (!connection->getLastErrorMessage().isEmpty()) {
        fprintf(stderr, "%s\n", qPrintable(connection->getLastErrorMessage()));
        return 1;
    }
    const std::shared_ptr<TAdmTable> table = FindBenchTable(server, "WIDE");
    if (!table)
        return 1;
    const long before = PeakKilobytes();

    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<TableDesign> designer(
        TableDesign::GetTableDesignInstanceByContext(server->sqlConnection(), table));
    if (!designer || !designer->PrepareShow()) {
        fprintf(stderr, "the designer did not open\n");
        return 1;
    }
    designer->view()->resize(1100, 700);
    designer->view()->show();
    // Showing the view only queues layout and paint events, so they are run here to count towards
    // the opening time.
    QApplication::processEvents();
    const qint64 opened = clock.restart();

    QAbstractItemModel *model = designer->fieldsModel();
    // Model rows start at 0, so with 1000 columns this is row 999, column C1000, whose length goes
    // from 20 to 40.
    model->setData(model->index(kColumns - 1, FieldsGridModel::Length), QStringLiteral("40"), Qt::EditRole);
    QApplication::processEvents();
    const qint64 edited = clock.restart();

    designer->selectPage(QStringLiteral("preview"));
    QApplication::processEvents();
    const QString preview = JoinPreviewStatements(designer->previewStatements(false), 3);
    const qint64 previewed = clock.elapsed();

    printf("fields: %lld of %d\n", static_cast<long long>(designer->fielddefs().size()), kColumns);
    printf("open_ms: %lld\n", static_cast<long long>(opened));
    printf("edit_one_field_ms: %lld\n", static_cast<long long>(edited));
    printf("preview_ms: %lld\n", static_cast<long long>(previewed));
    printf("preview: %s\n", qPrintable(preview));
    printf("peak memory: %ld KB (%ld KB before the designer opened)\n", PeakKilobytes(), before);
    // The edit is never saved, so the modified mark is cleared before the designer is destroyed on
    // return.
    designer->setModifiedFlag(false);
    return designer->fielddefs().size() == kColumns && preview.contains(QStringLiteral("MODIFY")) ? 0 : 1;
}
