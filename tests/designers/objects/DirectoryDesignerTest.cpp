// The directory designer in the program on the stand-in: New Directory saved under a name, a
// changed path re-creating it under the same name with the list reloaded, a quote in the path,
// a path typed back saving nothing, and Save As refusing another directory's name before anything
// runs, also a directory made after the list was read; on a bad day the name check that cannot be
// read saves nothing. With KORVANE_SCREENSHOT_DIR set, pictures of the designer are saved there.
#include "DesignersOnDemo.h"
#include "support/DesignerJobs.h"

#include "designers/objects/DirectoryDesign.h"
#include "model/oracle/TAdmDirectory.h"
#include "ui/dialogs/KRVScrollableAlert.h"

#include <QLineEdit>
#include <QToolButton>

namespace {

class DirectoryDesignerOnDemo : public DesignersOnDemo
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = DesignersOnDemo::serverArgs();
        args[1] = "demo:demo:dba"; // directories need the rights
        return args;
    }
    QStringList beforeStart() const override { return {"CREATE OR REPLACE DIRECTORY E AS '/e'"}; }
    static void type(DirectoryDesign *designer, const QString &text)
    {
        designer->tabViewSegmentedControl()->setCurrentIndex(0);
        designer->txtPathName()->selectAll();
        QTest::keyClick(designer->txtPathName(), Qt::Key_Backspace);
        QTest::keyClicks(designer->txtPathName(), text);
    }
    static void cancel(QMessageBox *sheet)
    {
        for (QAbstractButton *button : sheet->buttons())
            if (button->text() == Localized("cancel"))
                QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    QString storedPath(const QString &name) const
    {
        auto result = main->GetSelectedServer()->sqlConnection()->queryString(
            "SELECT DIRECTORY_PATH FROM SYS.ALL_DIRECTORIES WHERE DIRECTORY_NAME = '" + name + "'");
        const QVariantList row = result ? result->fetchRowAsArray().toList() : QVariantList();
        return row.isEmpty() ? QString() : row.first().toString();
    }
};

TEST_F(DirectoryDesignerOnDemo, ANewDirectoryIsSavedRepointedAndNeverReplacedBySaveAs)
{
    EXPECT_TRUE(DesignerRegistry::shared().holds("DirectoryDesign"));
    listServerKind(64);
    ASSERT_TRUE(main->PerformNamedAction("NewDirectory:", nullptr));
    ASSERT_EQ(openTabs<DirectoryDesign>().size(), 1);
    DirectoryDesign *designer = openTabs<DirectoryDesign>().first();
    EXPECT_EQ(designer->tabTitle(), Localized("untitled") + " @ (KORVANE_DEMO)");
    type(designer, "/data/in");
    EXPECT_EQ(previewText(designer), "CREATE OR REPLACE DIRECTORY \"<directory_name>\" AS '/data/in';");

    {
        NameBoxAnswer answer(QString("D"));
        designer->saveBtn()->click();
        WaitForDesignerJobs();
        EXPECT_EQ(answer.asked, 1);
        EXPECT_EQ(answer.label, Localized("directoryname") + ":");
    }
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_EQ(storedPath("D"), "/data/in");
    EXPECT_TRUE(listed().contains("D"));
    ASSERT_TRUE(designer->directory());
    EXPECT_EQ(designer->directory(), main->GetSelectedServer()->FindDirectory("D"));
    EXPECT_EQ(designer->tabTitle(), "D @ (KORVANE_DEMO)");
    EXPECT_FALSE(designer->isModified());
    EXPECT_EQ(previewText(designer), "");

    // A new path re-creates it under the same name; a quote in it is doubled.
    type(designer, "/data/it's");
    saveScreenshot(main->window(), "directory-design");
    EXPECT_EQ(designer->getChangeStatus(), 2);
    EXPECT_EQ(previewText(designer), "CREATE OR REPLACE DIRECTORY \"D\" AS '/data/it''s';");
    saveScreenshot(main->window(), "directory-preview");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_EQ(storedPath("D"), "/data/it's");
    EXPECT_EQ(designer->directory()->pathName(), "/data/it's");
    EXPECT_FALSE(designer->isModified());

    // Typed back: edited, yet Save runs nothing and clears the mark.
    type(designer, "/x");
    type(designer, "/data/it's");
    EXPECT_TRUE(designer->isModified());
    EXPECT_EQ(designer->getChangeStatus(), 0);
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    EXPECT_FALSE(designer->isModified());

    // Save As under another directory's name is refused before anything runs.
    type(designer, "/over");
    {
        NameBoxAnswer answer(QString("E"));
        designer->saveAsBtn()->click();
        WaitForDesignerJobs();
        EXPECT_EQ(answer.asked, 1);
    }
    auto *refused = main->window()->findChild<QMessageBox *>("directoryNameInvalidAlert");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->informativeText(), Localized("directorynameinvalid"));
    EXPECT_EQ(storedPath("E"), "/e");
    EXPECT_EQ(storedPath("D"), "/data/it's");
    // Cancel ends it; the edit stays.
    cancel(refused);
    EXPECT_TRUE(designer->isModified());
    EXPECT_EQ(designer->txtPathName()->text(), "/over");
}

// A directory made after the list was read (in another session) is not in the list; the name check
// asks the server, so Save under its name replaces nothing.
TEST_F(DirectoryDesignerOnDemo, SaveRefusesTheNameOfADirectoryMadeAfterTheListWasRead)
{
    listServerKind(64);
    ASSERT_TRUE(main->PerformNamedAction("NewDirectory:", nullptr));
    ASSERT_EQ(openTabs<DirectoryDesign>().size(), 1);
    DirectoryDesign *designer = openTabs<DirectoryDesign>().first();
    runAsDemo({"CREATE DIRECTORY DY AS '/dy'"});
    ASSERT_EQ(storedPath("DY"), "/dy");
    ASSERT_FALSE(main->GetSelectedServer()->FindDirectory("DY")) << "the list does not know it";
    type(designer, "/new");
    {
        NameBoxAnswer answer(QString("DY"));
        QTest::mouseClick(designer->saveBtn(), Qt::LeftButton);
        WaitForDesignerJobs();
        EXPECT_EQ(answer.asked, 1);
    }
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    auto *refused = main->window()->findChild<QMessageBox *>("directoryNameInvalidAlert");
    ASSERT_TRUE(refused) << "the name is refused";
    EXPECT_EQ(refused->informativeText(), Localized("directorynameinvalid"));
    EXPECT_EQ(storedPath("DY"), "/dy");
    cancel(refused);
    EXPECT_TRUE(designer->isModified());
    EXPECT_TRUE(designer->directory()->name().isEmpty());

    // A free name still saves.
    {
        NameBoxAnswer answer(QString("DZ"));
        QTest::mouseClick(designer->saveBtn(), Qt::LeftButton);
        WaitForDesignerJobs();
    }
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_EQ(storedPath("DZ"), "/new");
    EXPECT_EQ(designer->tabTitle(), "DZ @ (KORVANE_DEMO)");
}

} // namespace

namespace {

class DirectoryDesignerOnBadDay : public DirectoryDesignerOnDemo
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = DirectoryDesignerOnDemo::serverArgs();
        args.push_back("--fault-control");
        return args;
    }
    void TearDown() override
    {
        server->setFaults({});
        DirectoryDesignerOnDemo::TearDown();
    }
};

// The server cannot answer whether the name is taken: the refusal is told and nothing is created.
TEST_F(DirectoryDesignerOnBadDay, ANameCheckThatCannotBeReadSavesNothing)
{
    listServerKind(64);
    ASSERT_TRUE(main->PerformNamedAction("NewDirectory:", nullptr));
    DirectoryDesign *designer = openTabs<DirectoryDesign>().first();
    type(designer, "/new");
    standin::FaultSwitches cut;
    cut.dropAfterFetches = 0;
    cut.fetchText = "DIRECTORY_NAME = 'DQ'";
    cut.fetchFailCode = 1555;
    ASSERT_EQ(server->setFaults(cut), 0);
    {
        NameBoxAnswer answer(QString("DQ"));
        QTest::mouseClick(designer->saveBtn(), Qt::LeftButton);
        WaitForDesignerJobs();
    }
    EXPECT_GT(server->setFaults({}), 0) << "the check's read failed";
    ASSERT_TRUE(saveError()) << "the failed check is told";
    EXPECT_TRUE(saveError()->informativeText().contains("ORA-01555"))
        << saveError()->informativeText().toStdString();
    EXPECT_EQ(storedPath("DQ"), "");
    EXPECT_TRUE(designer->isModified());
}

} // namespace
