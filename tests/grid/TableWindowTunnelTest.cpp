// The table data window on a saved connection through the HTTP tunnel, which sends statement texts
// only: edits and new rows reach the server with their values, and a tunnel that dies during a save is
// told, with nothing reported saved.

#include "TableWindowFixture.h"

#include <QProcess>
#include <csignal>
#include <sys/prctl.h>

namespace {

class TunnelTableWindow : public TableWindow
{
protected:
    void SetUp() override
    {
        // The peer goes with the test process, however it ends.
        peer.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        peer.start(QStringLiteral(HTTPTUNNEL_PEER_PROGRAM), {});
        ASSERT_TRUE(peer.waitForStarted(5000));
        ASSERT_TRUE(peer.waitForReadyRead(5000));
        const QByteArray line = peer.readLine().trimmed();
        ASSERT_TRUE(line.startsWith("LISTENING ")) << line.toStdString();
        url = QStringLiteral("http://127.0.0.1:%1/tunnel").arg(line.mid(10).toInt());
        TableWindow::SetUp();
        // A request the dead peer never answers ends soon.
        SetUserDefaultValue("HTTPTunnelRequestTimeout", 3);
    }
    void TearDown() override
    {
        TableWindow::TearDown();
        peer.kill();
        peer.waitForFinished(3000);
    }
    QVariantMap connectionSettings() const override
    {
        return {{"usehttptunnel", 1}, {"http_param", QVariantList{url, 0, "", 0}}};
    }
    QStringList moreTables() const override
    {
        return {
            "CREATE TABLE PEOPLE (ID NUMBER(4) PRIMARY KEY, NAME VARCHAR2(20), BORN DATE, NOTE CLOB)",
            "INSERT INTO PEOPLE VALUES (1, 'ANN', TO_DATE('2001-02-03 04:05:06', 'YYYY-MM-DD HH24:MI:SS'), "
            "'first')"};
    }
    // The row of that ID as the grid shows it after Refresh, or -1.
    static int rowAfterRefresh(TableView *window, const QString &id)
    {
        if (!choose(window, "ReloadDataButton:"))
            return -1;
        waitForLoad(window);
        SQLDatasetView *grid = window->datasetView();
        const int idColumn = columnNamed(grid, "ID");
        for (int r = 0; r < grid->numberOfRows(); ++r)
            if (grid->tableModel()->index(r, idColumn).data().toString() == id)
                return r;
        return -1;
    }
    // A column of PEOPLE as scott reads it on a session of his own, straight from the server.
    QString onServer(const char *column, int id) const
    {
        return queryAsScott(
            QStringLiteral("SELECT NVL(%1, '<null>') FROM PEOPLE WHERE ID = %2").arg(column).arg(id));
    }
    static const char *bornText() { return "TO_CHAR(BORN, 'YYYY-MM-DD HH24:MI:SS')"; }

    QProcess peer;
    QString url;
};

} // namespace

// A changed cell, saved from the menu, is what the server holds: a quote stays a quote, Set NULL
// stores NULL and a date is read in the grid's own format.
TEST_F(TunnelTableWindow, AnEditedCellReachesTheServerWithItsValue)
{
    const struct
    {
        const char *what;
        const char *column;
        const char *typed; // none: Set NULL
        const char *serverColumn;
        const char *onServer;
    } cases[] = {
        {"a text", "NAME", "ZED", "NAME", "ZED"},
        {"a quote", "NAME", "O'HARA", "NAME", "O'HARA"},
        {"text that reads as SQL", "NAME", "x', NAME = 'y", "NAME", "x', NAME = 'y"},
        {"NULL", "NAME", nullptr, "NAME", "<null>"},
        {"a date", "BORN", "2024-05-06 07:08:09", bornText(), "2024-05-06 07:08:09"},
    };
    ConfirmationAnswer boxes("none");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        runAsScott({"UPDATE PEOPLE SET NAME = 'ANN' WHERE ID = 1"});
        TableView *window = openByDoubleClick("PEOPLE");
        ASSERT_NE(window, nullptr);
        SQLDatasetView *grid = window->datasetView();
        ASSERT_EQ(window->sqlExecuter()->lastErrorMessage(), "");
        ASSERT_GE(grid->numberOfRows(), 1);
        const int column = columnNamed(grid, c.column);
        ASSERT_GE(column, 0);
        if (c.typed) {
            ASSERT_TRUE(typeIntoCell(grid, 0, column, c.typed));
        } else {
            ASSERT_TRUE(typeIntoCell(grid, 0, column, "SOON NULL"));
            ASSERT_TRUE(choose(window, "SetNULL:"));
        }
        ASSERT_TRUE(saveFromTheMenu(window)) << boxes.alerts.join(" | ").toStdString();
        EXPECT_EQ(boxes.alerts.join(" | "), "");
        EXPECT_EQ(onServer(c.serverColumn, 1), c.onServer);
        boxes.alerts.clear();
        closeWindow(window);
    }
}

// A row added in the grid and saved is on the server and still in the grid after Refresh.
TEST_F(TunnelTableWindow, AnAddedRowIsThereAfterRefresh)
{
    ConfirmationAnswer boxes("none");
    TableView *window = openByDoubleClick("PEOPLE");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    ASSERT_TRUE(choose(window, "AddRowButton:"));
    const int row = static_cast<int>(grid->numberOfRows()) - 1;
    ASSERT_TRUE(typeIntoCell(grid, row, columnNamed(grid, "ID"), "7"));
    ASSERT_TRUE(typeIntoCell(grid, row, columnNamed(grid, "NAME"), "D'ARCY"));
    ASSERT_TRUE(typeIntoCell(grid, row, columnNamed(grid, "BORN"), "1999-12-31 23:59:58"));
    ASSERT_TRUE(saveFromTheMenu(window)) << boxes.alerts.join(" | ").toStdString();
    EXPECT_EQ(boxes.alerts.join(" | "), "");
    EXPECT_EQ(onServer("NAME", 7), "D'ARCY");
    EXPECT_EQ(onServer(bornText(), 7), "1999-12-31 23:59:58");
    const int shown = rowAfterRefresh(window, "7");
    ASSERT_GE(shown, 0) << "the new row after Refresh";
    EXPECT_EQ(grid->tableModel()->index(shown, columnNamed(grid, "NAME")).data().toString(), "D'ARCY");
}

// A large object cannot be written into a statement: its save is refused with the reason told, the
// grid keeps the edit and the server the old value.
TEST_F(TunnelTableWindow, ALargeObjectIsRefusedWithTheReasonTold)
{
    ConfirmationAnswer boxes("none");
    TableView *window = openByDoubleClick("PEOPLE");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    ASSERT_TRUE(typeIntoCell(grid, 0, columnNamed(grid, "NOTE"), "second"));
    ASSERT_TRUE(choose(window, "ApplyButton:"));
    RunEventsUntil([&] { return !grid->isThreadRunning() && grid->state() != kGridBusy; }, 10000);
    ASSERT_TRUE(RunEventsUntil([&] { return !boxes.alerts.isEmpty(); }, 5000)) << "the refusal told";
    EXPECT_TRUE(boxes.alerts.join(" | ").contains("ORA-01008")) << boxes.alerts.join(" | ").toStdString();
    EXPECT_NE(grid->state(), kGridBrowse) << "nothing reported saved";
    EXPECT_EQ(onServer("NOTE", 1), "first");
}

// The bad day: the tunnel dies while a save waits for its answer. The failure is told in the grid's
// error box, the grid keeps the edit, and the server holds the old value.
TEST_F(TunnelTableWindow, ATunnelKilledDuringTheSaveIsToldAndNothingIsSaved)
{
    const struct
    {
        const char *what;
        bool insert;
    } cases[] = {{"an edit", false}, {"a new row", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ConfirmationAnswer boxes("none");
        TableView *window = openByDoubleClick("PEOPLE");
        ASSERT_NE(window, nullptr);
        SQLDatasetView *grid = window->datasetView();
        int row = 0;
        if (c.insert) {
            ASSERT_TRUE(choose(window, "AddRowButton:"));
            row = static_cast<int>(grid->numberOfRows()) - 1;
            ASSERT_TRUE(typeIntoCell(grid, row, columnNamed(grid, "ID"), "8"));
        }
        ASSERT_TRUE(typeIntoCell(grid, row, columnNamed(grid, "NAME"), "LOST"));
        // The peer takes the save's request and never answers it; it dies while the save waits.
        ::kill(pid_t(peer.processId()), SIGSTOP);
        ASSERT_TRUE(choose(window, "ApplyButton:"));
        ASSERT_TRUE(RunEventsUntil([&] { return grid->isThreadRunning(); }, 5000)) << "the save runs";
        peer.kill();
        peer.waitForFinished(3000);
        RunEventsUntil([&] { return !grid->isThreadRunning() && grid->state() != kGridBusy; }, 20000);
        ASSERT_TRUE(RunEventsUntil([&] { return !boxes.alerts.isEmpty(); }, 5000)) << "the failure told";
        EXPECT_TRUE(boxes.alerts.join(" | ").contains("HTTP tunnel"))
            << boxes.alerts.join(" | ").toStdString();
        EXPECT_NE(grid->state(), kGridBrowse) << "nothing reported saved";
        EXPECT_EQ(onServer("NAME", c.insert ? 8 : 1), c.insert ? "" : "ANN");
        ASSERT_TRUE(choose(window, "CancelButton:"));
        closeWindow(window);
        // A new peer on the same port for the next case.
        peer.start(QStringLiteral(HTTPTUNNEL_PEER_PROGRAM),
                   {"--port", url.section(':', 2).section('/', 0, 0)});
        ASSERT_TRUE(peer.waitForStarted(5000));
        ASSERT_TRUE(peer.waitForReadyRead(5000));
        peer.readLine();
    }
}
