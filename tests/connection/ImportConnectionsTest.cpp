#include "ExchangeFileFixture.h"
#include "connection/ConnectionDialogs.h"
#include "connection/ExportConnections.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/MainWindowFixture.h"

#include <QFileDialog>
#include <QMenu>
#include <QTemporaryDir>

namespace {

QAction *fileMenuItem(KorvaneMain &main, const QString &name)
{
    for (QAction *action : main.resources()->fileMenu()->actions())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

} // namespace

class ImportConnections : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        QFile::remove(PlistManager::defaultManager().settingsFilePath());
        PlistManager::defaultManager().loadPlistSetting(true);
        InstallConnectionDialogs();
    }
};

TEST_F(ImportConnections, TheFileMenuImportsAndReplacesLocalConnections)
{
    saveConnection("Demo", "scott");
    saveConnection("kept", "scott");
    auto main = started();
    ASSERT_TRUE(fileMenuItem(*main, "exportconnectionsaction"));
    QAction *import = fileMenuItem(*main, "importconnectionsaction");
    ASSERT_TRUE(import);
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
    auto *panel = main->mainWindow()->findChild<QFileDialog *>("importopenpanel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->fileMode(), QFileDialog::ExistingFile);
    panel->selectFile(path);
    static_cast<QDialog *>(panel)->accept();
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
    EXPECT_NE(main->FindServer("fresh", 3)->order, replaced->order);
    const QVariantMap settings = stored();
    EXPECT_FALSE(settings.contains("Demo"));
    EXPECT_TRUE(settings.contains("demo") && settings.contains("fresh") && settings.contains("kept"));
    // An unreadable file changes nothing.
    EXPECT_EQ(main->importConnectionsFromFile(dir.filePath("missing.kcx"), false), 0);
    EXPECT_EQ(TAdmServer::servers().size(), 3);
}

TEST_F(ImportConnections, ExportWindowTicksTheSelectedConnection)
{
    for (const char *name : {"b-second", "a-first", "selected"})
        saveConnection(name, "scott");
    auto main = started();
    main->selectServerWithName("selected", QString());
    ASSERT_TRUE(main->GetSelectedServer());
    ExportConnections window(main.get(), main->mainWindow());
    QStringList rows;
    for (int r = 0; r < window.outlineModel()->rowCount(); ++r) {
        const QModelIndex index = window.outlineModel()->index(r, 0);
        rows << index.data().toString() + "=" + QString::number(index.data(Qt::UserRole).toInt());
    }
    EXPECT_EQ(rows, (QStringList{"a-first=0", "b-second=0", "selected=1"}));
}
