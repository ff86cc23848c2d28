/*
 * Runs the connection import of a live main window on small XML files in temporary directories,
 * then compares three places that have to agree: the in-memory list TAdmServer::servers(), the
 * stored settings and the report box on the window. An import starts either from the File menu or
 * by a direct call to importConnectionsFromFile, which returns the number imported. The server
 * list and PlistManager's settings are shared by the whole process, so loops that need a clean
 * start reset both between cases. Saved connections come before started(), and ConflictAnswers is
 * set up before an import that may ask about a clash. The later tests also cover the export
 * window's ticks and the tree order after a restart.
 */
#include "ExchangeFileFixture.h"
#include "KorvaneMainResourcesLookups.h"
#include "app/ApplicationFolders.h"
#include "connection/Connection.h"
#include "connection/ConnectionDialogs.h"
#include "connection/ExportConnections.h"
#include "mainwindow/MainWindowFixture.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmProject.h"
#include "platform/Localized.h"
#include "support/FileInPlaceOfFolder.h"
#include "support/RunEventsUntil.h"
#include "ui/controls/ColorOutlineView.h"

#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Searches by object name and not by the visible text, so a change of label does not matter here.
// Gives null when the File menu has no such item, hence the assertions before anything is
// triggered.
QAction *fileMenuItem(MainWindowUnderTest &main, const QString &name)
{
    for (QAction *action : ResourcesFileMenu(main.resources())->actions())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

// The result does not say how many connections came in: the test with the unwritable settings file
// gets true here and still reads a report of 0 imported.
bool importThroughTheMenu(MainWindowUnderTest &main, const QString &path)
{
    return ImportThroughTheFileMenu(main.resources(), main.window(), path);
}

} // namespace

// Gives each test settings that start from a missing file, so that only what the test itself saves
// or imports can be found in them.
class ImportConnections : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        // The removal has to come before the reload: reloading first would bring back whatever an
        // earlier test had left in the file.
        QFile::remove(PlistManager::defaultManager().settingsFilePath());
        PlistManager::defaultManager().loadPlistSetting(true);
        InstallConnectionDialogs();
    }
};

// "Demo" in the window and "demo" in the file count as the same connection, and a replacement
// takes over the file's spelling. Of three names in play one clashes, so three connections remain:
// demo, fresh and kept.
TEST_F(ImportConnections, TheFileMenuImportsAndReplacesLocalConnections)
{
    saveConnection("Demo", "scott");
    saveConnection("kept", "scott");
    auto main = started();
    ASSERT_TRUE(fileMenuItem(*main, "exportconnectionsaction"));
    QAction *import = fileMenuItem(*main, "importconnectionsaction");
    ASSERT_TRUE(import);
    // Taken before the import, so that a higher order afterwards shows the replaced connection was
    // given a new place behind all the old ones and did not keep its own.
    const qint64 largest = main->largestServerOrder();

    QTemporaryDir dir;
    const QString path = dir.filePath("in.kcx");
    writeFile(path, "<Connections Ver=\"1.3\">"
                    "<Connection ConnectionName=\"demo\" ConnType=\"ORACLE\" Host=\"new-host\"/>"
                    "<Connection ConnectionName=\"fresh\" ConnType=\"ORACLE\" Host=\"h2\"/>"
                    "</Connections>");
    // The menu item opens the panel as a sheet; choosing the file imports it.
    ConflictAnswers answers({{"replace"}});
    import->trigger();
    // The trigger has already returned while the panel is still open, so the panel can be looked
    // up by name among the window's children and filled in from here.
    auto *panel = main->window()->findChild<QFileDialog *>("importopenpanel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->fileMode(), QFileDialog::ExistingFile);
    panel->selectFile(path);
    // QFileDialog declares accept() protected while QDialog has it as a public slot. The cast gets
    // past that, and as the function is virtual, QFileDialog's own version still runs.
    static_cast<QDialog *>(panel)->accept();
    // Only "demo" clashes; "fresh" is new and must be taken without a question.
    EXPECT_EQ(answers.asked, 1);

    QStringList names;
    for (const TAdmServerPtr &s : TAdmServer::servers())
        names << s->name();
    names.sort();
    EXPECT_EQ(names, (QStringList{"demo", "fresh", "kept"}));
    const TAdmServerPtr replaced = main->FindServer("demo", 3);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->sqlConnection()->address()->host(), "new-host");
    EXPECT_GT(replaced->order, largest);
    // Two connections from one import must not share an order, or their places relative to each
    // other would be undefined.
    EXPECT_NE(main->FindServer("fresh", 3)->order, replaced->order);
    const QVariantMap settings = stored();
    // The settings are keyed by the exact name. If the old spelling stayed behind, the next start
    // would find both "Demo" and "demo".
    EXPECT_FALSE(settings.contains("Demo"));
    EXPECT_TRUE(settings.contains("demo") && settings.contains("fresh") && settings.contains("kept"));
    // An unreadable file changes nothing.
    EXPECT_EQ(main->importConnectionsFromFile(dir.filePath("missing.kcx"), false), 0);
    EXPECT_EQ(TAdmServer::servers().size(), 3);
}

namespace {

// A closed box can remain a child of the window until it is deleted, so the first match by name
// could be an old report. Only a visible one counts, and null means that no report is showing.
QMessageBox *ImportReport(MainWindowUnderTest &main)
{
    for (QMessageBox *box : main.window()->findChildren<QMessageBox *>("importconnectionsreport"))
        if (box->isVisible())
            return box;
    return nullptr;
}

// A file that cannot be opened reads as empty bytes, so a comparison of two results needs the file
// to be reachable both times.
QByteArray SettingsFileBytes()
{
    QFile file(PlistManager::defaultManager().settingsFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sorted by QString's own comparison, which puts capitals before small letters: "Demo", "Shared",
// "shared". Duplicates are kept, so a connection listed twice shows up as a difference.
QStringList Names()
{
    QStringList names;
    for (const TAdmServerPtr &s : TAdmServer::servers())
        names << s->name();
    names.sort();
    return names;
}

} // namespace

// A file that gives no connection, or fewer than it holds, says why: which file, which line.
TEST_F(ImportConnections, AFileThatImportsNothingSaysWhyWithItsLine)
{
    auto main = started();
    QTemporaryDir dir;
    // The text an external entity would pull in if the parser followed it. No case may show it in
    // the report.
    writeFile(dir.filePath("secret.txt"), "TOPSECRET");
    const struct
    {
        const char *what;
        QByteArray text;
        const char *told; // in the report's details
    } cases[] = {
        {"malformed", "<Connections Ver=\"1.3\">\n<Connection ConnectionName=\"a\" ConnType=\"ORACLE\">\n",
         "in.kcx, line 3: "},
        {"external entity in an attribute",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE Connections [<!ENTITY leak SYSTEM \"file://" +
             QFile::encodeName(dir.filePath("secret.txt")) +
             "\">]>\n<Connections Ver=\"1.3\"><Connection ConnectionName=\"a&leak;\" ConnType=\"ORACLE\"/>"
             "</Connections>",
         "in.kcx, line 3: "},
        {"wrong root", "<Servers>\n<Connection ConnectionName=\"a\" ConnType=\"ORACLE\"/></Servers>",
         "in.kcx, line 1: the document is <Servers>, not <Connections>."},
        {"only other kinds",
         "<Connections>\n<Connection ConnectionName=\"m\" ConnType=\"MYSQL\"/></Connections>",
         "in.kcx, line 2: \"m\" is a connection of another kind (MYSQL)"},
        {"empty", "", "in.kcx"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath("in.kcx");
        writeFile(path, c.text);
        EXPECT_EQ(main->importConnectionsFromFile(path, false), 0);
        QMessageBox *report = ImportReport(*main);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->text(), "0 connections were imported.");
        EXPECT_TRUE(report->informativeText().contains(c.told)) << report->informativeText().toStdString();
        EXPECT_FALSE(report->informativeText().contains("TOPSECRET"));
        // The report has to be gone before the next case, or ImportReport could return this one
        // and the next case would be judged by the wrong text.
        report->close();
        QApplication::processEvents();
    }
    // Checked once after all cases, as nothing in the loop clears the list: a connection let in by
    // any of them would still be here.
    EXPECT_TRUE(TAdmServer::servers().isEmpty());
    // A file that gives all it holds says nothing.
    const QString good = dir.filePath("good.kcx");
    writeFile(good, "<Connections><Connection ConnectionName=\"fine\" ConnType=\"ORACLE\"/></Connections>");
    EXPECT_EQ(main->importConnectionsFromFile(good, false), 1);
    EXPECT_FALSE(ImportReport(*main));
}

// A settings file that cannot be written imports nothing and says so: the tree keeps what the file
// holds, so a restart loses nothing the window showed, and the view settings of a connection the file
// names in another letter case stay with it.
TEST_F(ImportConnections, ASettingsFileThatCannotBeWrittenImportsNothing)
{
    saveConnection("kept", "scott");
    // Stores a view setting under the spelling "kept". The file below says "Kept", so an import
    // that carried the setting over to the new spelling before it failed to save would be noticed.
    SetServerPrefsUserDefaultValue(3, "kept", false, "", "", "", "", "SCOTT", "DEPT", 1, QString(),
                                   QVariantMap{{"limitrecord", "500"}});
    auto main = started();
    // Read after the window has started, so anything written during the start is already part of
    // the comparison.
    const QByteArray before = SettingsFileBytes();
    QTemporaryDir dir;
    const QString path = dir.filePath("in.kcx");
    writeFile(path, "<Connections Ver=\"1.3\">"
                    "<Connection ConnectionName=\"Kept\" ConnType=\"ORACLE\" Host=\"new-host\"/>"
                    "<Connection ConnectionName=\"fresh\" ConnType=\"ORACLE\" Host=\"h2\"/>"
                    "</Connections>");
    // With a plain file standing where the folder belongs, no path below it can be opened. This
    // has to come after the window's start and the reading above, which need the folder.
    FileInPlaceOfFolder unwritable(CompanyApplicationSupportFolder());
    ASSERT_TRUE(unwritable.ok());
    // The clash between "Kept" and "kept" is answered with a replacement, so the failure to save
    // comes after the user has agreed and must still leave the old connection in place.
    ConflictAnswers answers({{"replace"}});
    ASSERT_TRUE(importThroughTheMenu(*main, path));

    QMessageBox *report = ImportReport(*main);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->text(), "0 connections were imported.");
    EXPECT_TRUE(report->informativeText().contains(
        LocalizedFormat("importnotsaved", PlistManager::defaultManager().settingsFilePath())))
        << report->informativeText().toStdString();
    // Neither half of the import may show: "fresh" is not added, and "kept" keeps its spelling
    // and, as checked next, its host.
    EXPECT_EQ(Names(), QStringList{"kept"});
    EXPECT_NE(main->FindServer("kept", 3)->sqlConnection()->address()->host(), "new-host");
    // Looks up the row limit by exact name, which makes it possible to tell "kept" from "Kept".
    const auto limit = [](const char *name) {
        return GetServerPrefsUserDefaultValue(3, name, false, "", "", "", "SCOTT", "DEPT", 2, "limitrecord");
    };
    EXPECT_EQ(limit("kept").toString(), "500");
    EXPECT_FALSE(limit("Kept").isValid());
    // The folder must be back before the bytes are read, since the settings file cannot be reached
    // while it is replaced.
    ASSERT_TRUE(unwritable.restore());
    EXPECT_EQ(SettingsFileBytes(), before);
}

// Names within one file clash as they do with the window's: "prod" after "Prod" is asked about.
TEST_F(ImportConnections, NamesClashWithinTheFileToo)
{
    auto main = started();
    QTemporaryDir dir;
    const QString path = dir.filePath("clash.kcx");
    writeFile(path, "<Connections Ver=\"1.3\">"
                    "<Connection ConnectionName=\"Prod\" ConnType=\"ORACLE\" Host=\"first\"/>"
                    "<Connection ConnectionName=\"prod\" ConnType=\"ORACLE\" Host=\"second\"/>"
                    "<Connection ConnectionName=\"Prod\" ConnType=\"ORACLE\" Host=\"third\"/>"
                    "</Connections>");
    // Each entry is compared with what the earlier answers left behind. Replacing twice goes from
    // Prod/first to prod/second to Prod/third. Skipping twice keeps Prod/first. Replacing and then
    // skipping stops at prod/second. The second and third entries clash whatever was answered
    // before, so there are two questions in each case.
    const struct
    {
        const char *what;
        QList<ConflictAnswers::Answer> answers;
        int asked;
        const char *name, *host;
    } cases[] = {
        {"replace each", {{"replace"}, {"replace"}}, 2, "Prod", "third"},
        {"skip each", {{"skip"}, {"skip"}}, 2, "Prod", "first"},
        {"replace the first clash, skip the second", {{"replace"}, {"skip"}}, 2, "prod", "second"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The list, the file and the loaded settings all have to be emptied. A connection left by
        // the previous case would clash with the first entry too and raise a third question.
        TAdmServer::servers().clear();
        QFile::remove(PlistManager::defaultManager().settingsFilePath());
        PlistManager::defaultManager().loadPlistSetting(true);
        ConflictAnswers answers(c.answers);
        main->importConnectionsFromFile(path, false);
        EXPECT_EQ(answers.asked, c.asked);
        EXPECT_EQ(Names(), QStringList{c.name});
        const QVariantMap settings = stored();
        // A single key proves that a replacement also removes the entry stored under the earlier
        // spelling, not just the one in memory.
        EXPECT_EQ(settings.keys(), QStringList{c.name});
        EXPECT_EQ(settings.value(c.name).toMap().value("host"), c.host);
    }
}

// With nothing of the cloud selected the imported connections land in My Connections, and their names
// clash there, whatever project the file names: the question says the local connection is replaced,
// and a name only a project holds is taken without one.
TEST_F(ImportConnections, TheClashIsWithTheConnectionWhereTheImportLands)
{
    saveConnection("Demo", "scott");
    auto main = started();
    const TAdmProjectPtr project = TAdmProject::initWithAdmObject();
    project->setQcxProjectUUID("p-team");
    project->setName("Team");
    // The project has to be in the process-wide list for the file's ProjectUUID "p-team" to refer
    // to something the window knows.
    TAdmProject::projects() << project;
    // A project's connection of the window, as the cloud sync leaves it.
    const TAdmServerPtr shared = TAdmServer::GetInstanceByServerType(3);
    shared->setName("Shared");
    shared->setQcxSyncTmp(true);
    shared->setQcxProjectUUIDTmp("p-team");
    // The sync flag and the project id are set as temporary values first and taken over here, so
    // the commit has to follow both setters.
    shared->qcxCommitTmp();
    TAdmServer::servers() << shared;

    QTemporaryDir dir;
    // The cases build on each other, as nothing is reset between them. The first two are skipped
    // and leave "Demo" alone, so only the third adds a connection. Its name differs from the
    // project's "Shared" just in letter case, yet it raises no question because no local
    // connection has that name.
    const struct
    {
        const char *what, *element;
        int asked;
    } cases[] = {
        {"written locally", "<Connection ConnectionName=\"demo\" ConnType=\"ORACLE\"/>", 1},
        {"written in the project, taken locally",
         "<Connection ConnectionName=\"demo\" ConnType=\"ORACLE\" ProjectUUID=\"p-team\"/>", 1},
        {"written in the project, free locally",
         "<Connection ConnectionName=\"shared\" ConnType=\"ORACLE\" ProjectUUID=\"p-team\"/>", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath("in.kcx");
        writeFile(path, QByteArray("<Connections Ver=\"1.3\">") + c.element + "</Connections>");
        // An answer is ready even where none is expected, so a wrong question shows up as a count
        // of 1 instead of leaving a dialog open.
        ConflictAnswers answers({{"skip"}});
        ASSERT_TRUE(importThroughTheMenu(*main, path));
        ASSERT_EQ(answers.asked, c.asked);
        if (c.asked) {
            EXPECT_EQ(answers.places.value(0), Localized("replaceslocalconnection"));
            EXPECT_TRUE(answers.places.value(0).contains(Localized("myconnections")));
        }
    }
    // The project's "Shared" and the imported "shared" stand side by side: a clash is judged
    // within one place, not across the whole list.
    EXPECT_EQ(Names(), (QStringList{"Demo", "Shared", "shared"}));
    EXPECT_TRUE(stored().contains("shared"));
    EXPECT_TRUE(TAdmServer::servers().contains(shared) && shared->qcxSync())
        << "the project's connection stays as it was";
    // Both lists outlive the test, so what was added by hand is taken out again.
    TAdmServer::servers().removeAll(shared);
    TAdmProject::projects().removeAll(project);
}

// Names the connection dialog refuses are refused on import, hidden controls are taken out, and
// the message counts both.
TEST_F(ImportConnections, NamesAreRefusedOrCleanedAsTheDialogWould)
{
    auto main = started();
    QTemporaryDir dir;
    const QString path = dir.filePath("names.kcx");
    QByteArray text = "<Connections Ver=\"1.3\">";
    // Nine names, of which five are refused: the two with slashes, the two made of dots and the
    // empty one. The other four become "xy", "evil", "spaced" and "fine". The line feed is written
    // as a character reference because an XML parser turns a raw one in an attribute into a space.
    // U+202E is an invisible mark that reverses the direction of the text after it.
    for (const char *name : {"a/b", "a\\b", ".", "..", "", "x&#10;y", "&#x202E;evil", "  spaced  ", "fine"})
        text += QByteArray("<Connection ConnectionName=\"") + name + "\" ConnType=\"ORACLE\"/>";
    writeFile(path, text + "</Connections>");
    EXPECT_EQ(main->importConnectionsFromFile(path, false), 4);
    EXPECT_EQ(Names(), (QStringList{"evil", "fine", "spaced", "xy"}));
    EXPECT_EQ(stored().keys(), (QStringList{"evil", "fine", "spaced", "xy"}));
    QMessageBox *report = ImportReport(*main);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->text(), "4 connections were imported.");
    const QString details = report->informativeText();
    EXPECT_TRUE(details.contains("5 connection names were refused")) << details.toStdString();
    EXPECT_TRUE(details.contains("3 connection names were taken without their control characters"))
        << details.toStdString();
    EXPECT_TRUE(details.contains("names.kcx, line 1: the name \"a/b\" cannot be a connection name"))
        << details.toStdString();
}

// An exchange file carries the save-password flag but never the password: the imported connection
// has none stored and asks for it when opened from the tree, instead of trying an empty one.
TEST_F(ImportConnections, AnImportedConnectionWithoutItsPasswordAsksForIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("shared.kcx");
    // Points at the fixture's own server through its current port, so the connection can really be
    // opened once the right password is typed.
    writeFile(path, "<Connections Ver=\"1.3\"><Connection ConnectionName=\"shared\" ConnType=\"ORACLE\" "
                    "OraConnType=\"BASIC\" Host=\"127.0.0.1\" Port=\"" +
                        QByteArray::number(server->port()) +
                        "\" Database=\"ORCL\" OraServiceNameType=\"SERVICENAME\" UserName=\"scott\" "
                        "Password=\"\" SavePassword=\"true\"/></Connections>");
    // An empty optional stands for cancelling the prompt, which is different from typing an empty
    // password.
    const struct
    {
        const char *what;
        std::optional<QString> answer;
        bool opens;
    } cases[] = {
        {"the password typed", QString("tiger"), true},
        {"the prompt cancelled", std::nullopt, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts a new window with nothing saved, so "shared" is imported without a
        // clash and without a password left from the case before.
        TAdmServer::servers().clear();
        QFile::remove(PlistManager::defaultManager().settingsFilePath());
        PlistManager::defaultManager().loadPlistSetting(true);
        auto main = started();
        QAction *import = fileMenuItem(*main, "importconnectionsaction");
        ASSERT_TRUE(import);
        import->trigger();
        auto *panel = main->window()->findChild<QFileDialog *>("importopenpanel");
        ASSERT_TRUE(panel);
        panel->selectFile(path);
        static_cast<QDialog *>(panel)->accept();
        const TAdmServerPtr imported = main->FindServer("shared", 3);
        ASSERT_TRUE(imported);
        // The flag must survive the import even though no password came with it; the two together
        // are the situation this test is about.
        ASSERT_TRUE(imported->savepassword);

        // Has to exist before the clicks, since the prompt may appear as soon as events are
        // handled.
        PasswordPromptAnswer prompt(c.answer);
        ConnectionOutlineView *tree = main->connectionTree();
        const QModelIndex row = ChildNamed(main->connectionTreeModel(), {}, "shared");
        ASSERT_TRUE(row.isValid());
        tree->setCurrentIndex(row);
        const QPoint at = tree->visualRect(row).center();
        // A full double-click as the tree would see it: a first click that lands on the row, the
        // double-click itself and the final release.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
        // Opening goes on while events run, so the test keeps them running until the prompt has
        // been asked or the time is up. The exact count after it rules out a second prompt.
        EXPECT_TRUE(RunEventsUntil([&] { return prompt.asked > 0; }, 10000));
        EXPECT_EQ(prompt.asked, 1);
        if (c.opens)
            EXPECT_TRUE(RunEventsUntil([&] { return imported->Active(); }, 30000))
                << imported->sqlConnection()->getLastErrorMessage().toStdString();
        else
            EXPECT_FALSE(imported->Active());
        // ORA-01017 is Oracle's answer to a wrong user name or password. Seeing it would mean that
        // a login was tried with an empty password before or instead of asking.
        EXPECT_FALSE(imported->sqlConnection()->getLastErrorMessage().contains("ORA-01017"));
        imported->Close();
    }
}

// The connections are saved out of alphabetical order, so the expected rows also show that the
// export list is sorted by name. The selection is made before the window is built, and the ticks
// are read right after that.
TEST_F(ImportConnections, ExportWindowTicksTheSelectedConnection)
{
    for (const char *name : {"b-second", "a-first", "selected"})
        saveConnection(name, "scott");
    auto main = started();
    main->selectServerWithName("selected", QString());
    ASSERT_TRUE(main->GetSelectedServer());
    ExportConnections window(&main->services(), main->window());
    QStringList rows;
    for (int r = 0; r < window.outlineModel()->rowCount(); ++r) {
        const QModelIndex index = window.outlineModel()->index(r, 0);
        // The tick is kept under Qt::UserRole and read as a number, so a row becomes "selected=1"
        // when ticked and "a-first=0" when not.
        rows << index.data().toString() + "=" + QString::number(index.data(Qt::UserRole).toInt());
    }
    EXPECT_EQ(rows, (QStringList{"a-first=0", "b-second=0", "selected=1"}));
}

namespace {

// Top-level rows from top to bottom, left unsorted on purpose, unlike Names(): here the order is
// what is being tested.
QStringList TreeRows(MainWindowUnderTest &main)
{
    QStringList rows;
    QAbstractItemModel *tree = main.connectionTreeModel();
    for (int r = 0; r < tree->rowCount(); ++r)
        rows << tree->index(r, 0).data().toString();
    return rows;
}

} // namespace

// The order each connection is given, made in the dialog or imported, is stored with it: after a
// restart the tree lists the connections as before.
TEST_F(ImportConnections, TheTreeOrderOutlivesARestart)
{
    saveConnection("kept", "scott");
    auto main = started();
    // Queued before the action is triggered, because trigger() does not return while the modal
    // dialog is open. The dialog's own event loop runs this function, and the click on the save
    // button at its end lets trigger() return.
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<Connection *>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        d->connectionnamefield->setText("zz-made");
        d->hostfield->setText("127.0.0.1");
        d->usernamefield->setText("scott");
        QTest::mouseClick(d->savebutton, Qt::LeftButton);
    });
    main->window()->findChild<QAction *>("newconnectionaction")->trigger();
    ASSERT_TRUE(main->FindServer("zz-made", 3));
    // The order in the settings must equal the one in memory right after saving, since the next
    // start has only the settings to go by.
    EXPECT_EQ(stored().value("zz-made").toMap().value("order").toLongLong(),
              main->FindServer("zz-made", 3)->order);
    QTemporaryDir dir;
    const QString path = dir.filePath("in.kcx");
    writeFile(path, "<Connections Ver=\"1.3\">"
                    "<Connection ConnectionName=\"mid\" ConnType=\"ORACLE\" Host=\"h1\"/>"
                    "<Connection ConnectionName=\"alpha\" ConnType=\"ORACLE\" Host=\"h2\"/>"
                    "</Connections>");
    ASSERT_TRUE(importThroughTheMenu(*main, path));
    const QStringList before = TreeRows(*main);
    // New connections go to the end, and imported ones keep the order of the file. Sorted by name
    // the list would be alpha, kept, mid, zz-made, so a tree that ignored the stored order would
    // fail here.
    ASSERT_EQ(before, (QStringList{"kept", "zz-made", "mid", "alpha"}));
    const QVariantMap settings = stored();
    for (const QString &name : before)
        EXPECT_EQ(settings.value(name).toMap().value("order").toLongLong(), main->FindServer(name, 3)->order)
            << name.toStdString();

    // Plays a restart within one process: the window is destroyed, the list emptied and the
    // settings read again from the file. Without clearing the list, the second window could show
    // the right order from memory alone.
    main->window()->close();
    main.reset();
    TAdmServer::servers().clear();
    PlistManager::defaultManager().loadPlistSetting(true);
    auto again = started();
    EXPECT_EQ(TreeRows(*again), before);
}

// The report counts in words that fit the number, and files each left-out entry under its own heading.
TEST_F(ImportConnections, TheReportFilesEachLeftOutEntryUnderItsHeading)
{
    auto main = started();
    QTemporaryDir dir;
    const QString path = dir.filePath("mixed.kcx");
    writeFile(path, "<Connections Ver=\"1.3\">\n"
                    "<Connection ConnectionName=\"good\" ConnType=\"ORACLE\"/>\n"
                    "<Connection ConnectionName=\"a/b\" ConnType=\"ORACLE\"/>\n"
                    "<Connection ConnectionName=\"my\" ConnType=\"MYSQL\"/>\n"
                    "</Connections>");
    ASSERT_TRUE(importThroughTheMenu(*main, path));
    QMessageBox *report = ImportReport(*main);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->text(), Localized("importedoneconnection"));
    // The whole text is compared line by line, which fixes the order of the groups too: refused
    // names come before other kinds. With one entry in each group, both headings take their
    // singular form.
    EXPECT_EQ(report->informativeText().split('\n'),
              (QStringList{Localized("importrefusedonename"),
                           "mixed.kcx, line 3: the name \"a/b\" cannot be a connection name",
                           Localized("importotherkindone"),
                           "mixed.kcx, line 4: \"my\" is a connection of another kind (MYSQL)"}));
    // The comparison by key above would pass with any wording, so the English sentence is checked
    // literally as well.
    EXPECT_EQ(report->text().toStdString(), "1 connection was imported.");
}
