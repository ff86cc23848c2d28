// Pictures of the Execute SQL File window (before and after running a file) and of the server console
// on the demo schema:
//   eval "$(standins/start-demo.sh build)"; xvfb-run -a build/tests/query/sqltext_screenshots DIR

#include "access/DBSocketAddress.h"
#include "access/SQLConnection.h"
#include "model/TAdmServer.h"
#include "query/ExecuteBatch.h"
#include "query/ServerConsole.h"
#include "support/RunEventsUntil.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

// Pumps events until done holds or the limit of 20000 runs out, then gives ten more rounds so that
// repaints and queued signals triggered by the last change reach the widgets before a picture is
// taken.
void Spin(const std::function<bool()> &done)
{
    RunEventsUntil(done, 20000);
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int main(int argc, char **argv)
{
    // Exit code 2 means wrong usage, while 1 at the end means that a picture could not be saved.
    if (argc != 2) {
        fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    TAdmServerPtr server = TAdmServer::GetInstanceByServerType(3);
    server->setName(QStringLiteral("KORVANE_DEMO"));
    auto *connection = dynamic_cast<SQLConnection *>(server->sqlConnection().get());
    connection->setMode(1);
    connection->setServiceName(QStringLiteral("KORVANE_DEMO"));
    connection->address()->setLogin(QStringLiteral("demo"));
    connection->setPassword(QStringLiteral("demo"));

    // The directory goes away when this object does, so it has to live until the batch run has
    // read the script.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo-script.sql"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // BONUS is created and dropped by the script itself. The slash on its own line ends the PL/SQL
    // block, whose inner semicolons do not.
    file.write("CREATE TABLE BONUS (ENAME VARCHAR2(10), AMOUNT NUMBER);\n"
               "INSERT INTO BONUS SELECT ENAME, SAL / 10 FROM EMP;\n"
               "SELECT * FROM SALGRADE_MISSING;\n"
               "UPDATE BONUS SET AMOUNT = AMOUNT + 1;\n"
               "BEGIN NULL; END;\n/\n"
               "DROP TABLE BONUS;\n");
    // Closing flushes the buffered text, because the batch window opens the file by its path.
    file.close();

    auto *batch = new ExecuteBatch;
    batch->setServer(server, QStringLiteral("DEMO"), QString());
    batch->setBatchFile(path);
    batch->PrepareShow();
    batch->show();
    // This condition never holds, so the wait runs to its full limit.
    Spin([] { return false; });
    bool ok = batch->grab().save(out.filePath(QStringLiteral("execute-sql-file-idle.png")));
    batch->cmdStart->click();
    Spin([&] { return !batch->isWorkerRunning(); });
    // The save stands before ok, so this picture is written even when the first one failed.
    ok = batch->grab().save(out.filePath(QStringLiteral("execute-sql-file-run.png"))) && ok;
    batch->close();

    auto *console = new ServerConsole;
    console->setConnectionSettingsFrom(connection);
    console->connection()->setDefaultSchema(QStringLiteral("DEMO"));
    console->PrepareShow();
    console->show();
    for (const char *line : {"select EMPNO, ENAME, JOB, SAL", "from EMP where ROWNUM <= 4;",
                             "select DNAME, LOC from DEPT where DEPTNO = 10\\G", "select * from NOPE;"}) {
        QTest::keyClicks(console->screen, QString::fromLatin1(line));
        QTest::keyClick(console->screen, Qt::Key_Return);
        // Waiting after each Return keeps the next line from being typed into a running query. The
        // first line has no terminator, so its statement goes on in the second.
        Spin([&] { return !console->isRunning(); });
    }
    ok = console->grab().save(out.filePath(QStringLiteral("server-console.png"))) && ok;
    console->close();
    return ok ? 0 : 1;
}
