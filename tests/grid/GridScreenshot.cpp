// A table grid of the demo schema's EMP in a plain host window, saved as a picture once it has
// loaded (the table data window that hosts grids in the program is not built yet); "form" shows the
// selected row in the form view:
//   eval "$(standins/start-demo.sh build)"; xvfb-run -a build/tests/grid/grid_screenshot FILE.png [form]

#include "TableGridHost.h"
#include "grid/SQLDatasetView.h"
#include "support/RunEventsUntil.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2 && !(argc == 3 && QByteArray(argv[2]) == "form")) {
        fprintf(stderr, "usage: %s FILE.png [form]\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    SQLConnection connection(3);
    connection.setMode(1);
    connection.setServiceName(QStringLiteral("KORVANE_DEMO"));
    connection.address()->setLogin(QStringLiteral("demo"));
    connection.setPassword(QStringLiteral("demo"));

    TableGridHost owner;
    owner.host.setWindowTitle(QStringLiteral("EMP"));
    owner.open(&connection, QStringLiteral("DEMO"), QStringLiteral("EMP"), 1, 1000);
    owner.host.resize(900, 360);
    owner.host.show();
    owner.executer->GenQuerySql();
    owner.executer->OpenQueryThread();
    RunEventsUntil([&] { return !owner.executer->isGettingResult() && owner.grid->state() != kGridBusy; },
                   20000);
    if (argc == 3)
        owner.grid->form().SwitchToFormViewWithAnimation(false);
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!owner.executer->lastErrorMessage().isEmpty())
        fprintf(stderr, "%s\n", owner.executer->lastErrorMessage().toLocal8Bit().constData());
    return owner.host.grab().save(QString::fromLocal8Bit(argv[1])) && owner.grid->numberOfRows() > 0 ? 0 : 1;
}
