// The database link designer in the program on the stand-in: a new link with the current user saved
// and then read-only, a public link with a user and password masked on the preview and absent from
// the query log, a refused shared link staying editable, and an existing CURRENT_USER link opening
// with the box on and every control disabled. With KORVANE_SCREENSHOT_DIR set, pictures of the
// designer are saved there.
#include "DesignersOnDemo.h"
#include "designers/common/SQLPreview.h"
#include "support/DesignerJobs.h"

#include "app/QueryLogFile.h"
#include "designers/objects/DatabaseLinkDesign.h"
#include "model/oracle/TAdmDatabaseLink.h"
#include "ui/dialogs/KRVScrollableAlert.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include <cstdio>

namespace {

// Drives the database link designer through the main window: a command opens it, typed text and
// clicks fill it, and the SQL preview, object list and error box show the outcome. A link can be
// edited only until it is saved, so the tests share one check that the controls and both ways to
// save are off. Saving runs as a job, so results are read after WaitForDesignerJobs. The server
// arguments and the CU link set up here apply to each test.
class DatabaseLinkDesignerOnDemo : public DesignersOnDemo
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = DesignersOnDemo::serverArgs();
        // Only the second entry is replaced; the rest of the base list is kept, so that list must
        // have at least two entries.
        args[1] = "demo:demo:dba"; // public links need the rights
        return args;
    }
    QStringList beforeStart() const override
    {
        // The last test expects this host, and the current user box ticked, when it opens CU.
        return {"CREATE DATABASE LINK CU CONNECT TO CURRENT_USER USING 'somewhere'"};
    }
    // Gives null both when no designer is open and when there are several, so a test that asserts
    // the result also checks that exactly one tab opened.
    DatabaseLinkDesign *onlyDesigner()
    {
        const QList<DatabaseLinkDesign *> open = openTabs<DatabaseLinkDesign>();
        return open.size() == 1 ? open.first() : nullptr;
    }
    static void type(DatabaseLinkDesign *designer, QLineEdit *field, const QString &text)
    {
        // Selecting the first segment lets a test type again after looking at the preview.
        designer->tabViewSegmentedControl()->setCurrentIndex(0);
        // With the old text selected, the keystrokes replace it instead of adding to it.
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    static void expectReadOnly(DatabaseLinkDesign *designer)
    {
        // The casts give the braced list a single element type, which the range loop needs to
        // deduce it.
        for (QWidget *control : {static_cast<QWidget *>(designer->hostNameTextField()),
                                 static_cast<QWidget *>(designer->userNameTextField()),
                                 static_cast<QWidget *>(designer->passwordTextField()),
                                 static_cast<QWidget *>(designer->currentUserButton()),
                                 static_cast<QWidget *>(designer->sharedButton()),
                                 static_cast<QWidget *>(designer->authenticationUserNameTextField()),
                                 static_cast<QWidget *>(designer->authenticationPasswordTextField())})
            EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
        EXPECT_FALSE(designer->saveBtn()->isEnabled());
        // The action is looked up by object name, so renaming it would leave a null pointer here.
        EXPECT_FALSE(designer->fileMenu()->findChild<QAction *>("saveItem")->isEnabled());
    }
};

TEST_F(DatabaseLinkDesignerOnDemo, ACurrentUserLinkIsSavedAndThenReadOnly)
{
    EXPECT_TRUE(DesignerRegistry::shared().holds("DatabaseLinkDesign"));
    listKind(48);
    ASSERT_TRUE(main->PerformNamedAction("NewDatabaseLink:", nullptr));
    DatabaseLinkDesign *designer = onlyDesigner();
    ASSERT_TRUE(designer);
    EXPECT_EQ(designer->tabTitle(), Localized("untitled") + " @DEMO (KORVANE_DEMO)");
    EXPECT_EQ(designer->sqlPreview()->type(), 0);
    EXPECT_FALSE(designer->saveAsBtn()->isVisible());
    EXPECT_FALSE(designer->authenticationUserNameTextField()->isEnabled());
    // Typed first so that ticking the box has a name to clear: SCOTT becomes empty and the field
    // is locked.
    type(designer, designer->userNameTextField(), "SCOTT");
    designer->currentUserButton()->click();
    EXPECT_EQ(designer->userNameTextField()->text(), "");
    EXPECT_FALSE(designer->userNameTextField()->isEnabled());
    type(designer, designer->hostNameTextField(), "far");
    EXPECT_EQ(previewText(designer),
              "CREATE DATABASE LINK \"<databaselink_name>\" CONNECT TO CURRENT_USER USING 'far';");

    // Must exist before the click, because the name is asked for during the save.
    NameBoxAnswer answer(QString("L1"));
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    EXPECT_EQ(answer.asked, 1);
    EXPECT_EQ(answer.label, Localized("databaselinkname") + ":");
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    EXPECT_TRUE(listed().contains("L1"));
    EXPECT_EQ(designer->databaseLink()->name(), "L1");
    EXPECT_EQ(designer->tabTitle(), "L1 @DEMO (KORVANE_DEMO)");
    EXPECT_FALSE(designer->isModified());
    expectReadOnly(designer);
    EXPECT_EQ(previewText(designer), "");
    // Save on the saved link runs nothing.
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    // Called directly because a click on the disabled button does nothing; this reaches the save
    // code itself.
    designer->Save();
    EXPECT_FALSE(saveError());
}

TEST_F(DatabaseLinkDesignerOnDemo, APublicLinksPasswordIsMaskedAndNeverLogged)
{
    const QString logPath = QString::fromStdString(korvane::test::TestHomePath()) + "/QueryExec.log";
    // The log file and switch are globals, so their old values are kept and put back once the
    // saves are done.
    FILE *savedFile = g_hQueryLogFile;
    const bool savedSwitch = g_logQuery;
    // Mode "w" empties the file, so what is read at the end was written by this test.
    g_hQueryLogFile = std::fopen(logPath.toLocal8Bit().constData(), "w");
    g_logQuery = true;

    listServerKind(50);
    ASSERT_TRUE(main->PerformNamedAction("NewPublicDatabaseLink:", nullptr));
    DatabaseLinkDesign *designer = onlyDesigner();
    ASSERT_TRUE(designer);
    EXPECT_EQ(designer->tabTitle(), Localized("untitled") + " @PUBLIC (KORVANE_DEMO)");
    EXPECT_EQ(designer->passwordTextField()->echoMode(), QLineEdit::Password);
    type(designer, designer->userNameTextField(), "SCOTT");
    type(designer, designer->passwordTextField(), "tig3r");
    type(designer, designer->hostNameTextField(), "far");
    saveScreenshot(main->window(), "databaselink-new");
    // The mask is eight asterisks for a five-character password, so it does not give away the
    // length.
    EXPECT_EQ(previewText(designer),
              "CREATE PUBLIC DATABASE LINK \"<databaselink_name>\" CONNECT TO \"SCOTT\" "
              "IDENTIFIED BY ******** USING 'far';");
    saveScreenshot(main->window(), "databaselink-preview");

    // Shared with empty authentication fields: the server refuses it; the form stays editable.
    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    designer->sharedButton()->click();
    EXPECT_TRUE(designer->authenticationUserNameTextField()->isEnabled());
    {
        // The inner scope ends this answer before the second save sets up its own.
        NameBoxAnswer answer(QString("P1"));
        designer->saveBtn()->click();
        WaitForDesignerJobs();
    }
    ASSERT_TRUE(saveError());
    // ORA-01741 is Oracle's error for a zero-length identifier, here caused by the empty
    // authentication user name.
    EXPECT_TRUE(saveErrorText().contains("ORA-01741")) << saveErrorText().toStdString();
    EXPECT_FALSE(saveErrorText().contains("tig3r"));
    // Closed before the next save, so that the later saveError() check speaks for that save alone.
    dismissSaveError();
    EXPECT_TRUE(designer->isModified());
    EXPECT_TRUE(designer->hostNameTextField()->isEnabled());
    // The refused name is not kept on the link, so the second save needs the name P1 again.
    EXPECT_TRUE(designer->databaseLink()->name().isEmpty());

    type(designer, designer->authenticationUserNameTextField(), "AUTH");
    type(designer, designer->authenticationPasswordTextField(), "s3cr3t");
    {
        NameBoxAnswer answer(QString("P1"));
        designer->saveBtn()->click();
        WaitForDesignerJobs();
    }
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    EXPECT_TRUE(listed().contains("P1"));
    // A public link belongs to no schema, so it is looked up on the server object.
    EXPECT_TRUE(main->GetSelectedServer()->FindPublicDatabaseLink("P1"));
    expectReadOnly(designer);

    // Closing flushes buffered lines to disk, so it has to come before the log is read.
    std::fclose(g_hQueryLogFile);
    g_hQueryLogFile = savedFile;
    g_logQuery = savedSwitch;
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    // Shows that the statement did reach the log; without this, the two absence checks below would
    // also pass on an empty file.
    EXPECT_TRUE(logged.contains("CREATE SHARED PUBLIC DATABASE LINK \"P1\"")) << logged.toStdString();
    EXPECT_FALSE(logged.contains("tig3r"));
    EXPECT_FALSE(logged.contains("s3cr3t"));
}

TEST_F(DatabaseLinkDesignerOnDemo, AnExistingCurrentUserLinkOpensWithTheBoxOnAndEveryControlDisabled)
{
    listKind(48);
    selectListed("CU");
    ASSERT_TRUE(main->PerformNamedAction("DesignDatabaseLink:", nullptr));
    DatabaseLinkDesign *designer = onlyDesigner();
    ASSERT_TRUE(designer);
    EXPECT_TRUE(designer->currentUserButton()->isChecked());
    EXPECT_EQ(designer->hostNameTextField()->text(), "somewhere");
    EXPECT_EQ(designer->passwordTextField()->text(), "");
    // Filling the form from an existing link must not count as an edit.
    EXPECT_FALSE(designer->isModified());
    expectReadOnly(designer);
    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    saveScreenshot(main->window(), "databaselink-existing");
    // An existing link leaves nothing to create, so the preview is empty although the form is
    // filled.
    EXPECT_EQ(previewText(designer), "");
}

} // namespace
