// Dump SQL File of the demo schema as the user starts it (the schema's menu item, the save panel
// answered) on a bad day: the server refuses the dump's logon (its fault switch), the Stop button of
// the progress window mid-rows, the server gone, a read of a table's columns cut (its fault switch on the
// dump's own statement). Nothing is left at a new file's name, and a previous
// file at that name stays byte for byte as it was; a failure's alert names the dump and the file.
// With KORVANE_SCREENSHOT_DIR set, a picture of the alert is saved there.

#include "Common/ObjectTypeId.h"
#include "DemoProgramFixture.h"
#include "DumpThroughMenu.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/KorvaneMainResources.h"
#include "platform/Localized.h"
#include "support/RunEventsUntil.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>

namespace {

class DumpFileBadDay : public DemoProgramWindow
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = DemoMainWindow::serverArgs();
        args.push_back("--fault-control");
        return args;
    }
    // The schema menu's Dump SQL File, structure and data, into the path; the alerts it showed.
    QStringList dumpSchemaTo(const QString &path, bool stopMidway, QString *panelFolder = nullptr)
    {
        DumpThroughMenu dump;
        dump.stopMidway = stopMidway;
        dump.seen = [this](QMessageBox *box) { saveScreenshot(box, "dump-failed-alert"); };
        dump.run(*main, path);
        if (panelFolder)
            *panelFolder = dump.panelFolder;
        return dump.alerts;
    }
};

// The save panel makes the file empty before the dump starts (its bookmark needs a file): a dump that
// writes nothing removes it again, so a server down at the start or a Stop leaves no 0-byte file.
TEST_F(DumpFileBadDay, NothingIsLeftAtANewNameAndAPreviousFileStaysAsItWas)
{
    // Rows enough for a Stop to land among them.
    QStringList rows{"CREATE TABLE T_MANY (ID NUMBER, NAME VARCHAR2(20))"};
    for (int i = 0; i < 300; ++i)
        rows << QString("INSERT INTO T_MANY (ID, NAME) VALUES (%1, 'row %1')").arg(i);
    runAsDemo(rows << "COMMIT");
    SelectDemoSchema(main.get());
    const QString folder = QString::fromStdString(korvane::test::TestHomePath()) + "/dumps";
    QDir().mkpath(folder);
    const QByteArray previous = "-- the dump of last week\nCREATE TABLE KEPT (ID NUMBER);\n";

    enum Way { Written, RefusedLogon, Stop, ServerGone, ColumnsCut };
    const struct
    {
        const char *name;
        Way way;
        bool previousFile;
    } cases[] = {
        {"written", Written, false},
        {"logon refused, new name", RefusedLogon, false},
        {"logon refused, previous file", RefusedLogon, true},
        {"stopped, new name", Stop, false},
        {"stopped, previous file", Stop, true},
        {"columns read cut, new name", ColumnsCut, false},
        {"columns read cut, previous file", ColumnsCut, true},
        {"server gone, new name", ServerGone, false},
        {"server gone, previous file", ServerGone, true},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder + QString("/demo-%1.sql").arg(++n);
        if (c.previousFile) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(previous);
        }
        if (c.way == RefusedLogon) {
            standin::FaultSwitches refuse;
            refuse.refuseConnect = 1; // the dump's own logon
            ASSERT_EQ(server->setFaults(refuse), 0);
        } else if (c.way == ServerGone && server->pid() > 0) {
            server->kill();
        } else if (c.way == ColumnsCut) {
            standin::FaultSwitches cut;
            cut.dropAfterFetches = 0;
            cut.fetchText = "\"ALL_TAB_COLUMNS\" C";
            cut.fetchFailCode = 1555;
            ASSERT_EQ(server->setFaults(cut), 0);
        }
        const QStringList alerts = dumpSchemaTo(path, c.way == Stop);
        if (c.way == RefusedLogon || c.way == ColumnsCut) {
            EXPECT_GT(server->setFaults({}), 0) << "the fault struck";
        }
        const QString fate = c.previousFile ? LocalizedWithArguments("dumpfilekept", {path})
                                            : LocalizedWithArguments("dumpnofile", {path});
        if (c.way == Written) {
            // The connection went through the net service name: the header names it.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_TRUE(
                file.readAll().contains(" Source Host           : KORVANE_DEMO (net service name)\n"));
            continue;
        }
        if (c.way == Stop) {
            EXPECT_EQ(alerts, QStringList()) << "a stop asked for is no failure";
        } else {
            ASSERT_EQ(alerts.size(), 1);
            EXPECT_TRUE(alerts.first().startsWith(
                LocalizedWithArguments("dumpfailed", {c.way == ColumnsCut ? "table DEPT" : "schema DEMO"}) +
                "|"))
                << alerts.first().toStdString();
            EXPECT_TRUE(alerts.first().endsWith("\n\n" + fate)) << alerts.first().toStdString();
            // The first table is named with the server's error, never left out as one that cannot be
            // written.
            const QRegularExpression says(c.way == ColumnsCut
                                              ? "Get definition of table DEPT:\nORA-01555"
                                              : "Failed to connect to server \"KORVANE_DEMO\": ORA-");
            EXPECT_TRUE(alerts.first().contains(says)) << alerts.first().toStdString();
        }
        if (c.previousFile) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), previous);
        } else {
            EXPECT_FALSE(QFileInfo::exists(path)) << "the save panel's empty file went with the dump";
        }
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 5) << "nothing half-written stays";
}

// The save panel opens where the last dump went, as long as that folder is there; else in the home.
TEST_F(DumpFileBadDay, TheSavePanelOpensInTheFolderOfTheLastDump)
{
    SelectDemoSchema(main.get());
    const QString home = QDir(QString::fromStdString(korvane::test::TestHomePath())).absolutePath();
    const QString first = home + "/dumps/first", second = home + "/dumps/second";
    QDir().mkpath(first);
    QDir().mkpath(second);
    const struct
    {
        const char *name;
        QString into, opensIn;
        bool removeFolderAfter;
    } runs[] = {
        {"first dump (where an earlier test's went)", first + "/demo.sql", QString(), false},
        {"after a dump into the first folder", second + "/demo.sql", first, true},
        {"after a dump into the second folder, since removed", first + "/again.sql", home, false},
    };
    for (const auto &run : runs) {
        SCOPED_TRACE(run.name);
        QString opened;
        EXPECT_EQ(dumpSchemaTo(run.into, false, &opened), QStringList());
        if (!run.opensIn.isEmpty()) {
            EXPECT_EQ(opened.toStdString(), run.opensIn.toStdString());
        }
        EXPECT_TRUE(QFileInfo::exists(run.into));
        if (run.removeFolderAfter)
            QDir(second).removeRecursively();
    }
}

} // namespace
