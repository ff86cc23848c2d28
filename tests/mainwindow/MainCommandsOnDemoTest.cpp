// The main window's commands as a user gives them, in the program as it starts on the demo connection
// as the demo set-up saves it (net service name KORVANE_DEMO, user demo, no saved password): the menu
// item triggered, the mouse on the real row.

#include "Common/ObjectTypeId.h"
#include "DemoProgramFixture.h"
#include "KorvaneMainResourcesLookups.h"
#include "mainwindow/AddressOpener.h"
#include "mainwindow/InformationPanes.h"
#include "mainwindow/KorvaneMainResources.h"
#include "query/window/OpenSQLWindow.h"
#include "support/KilledChild.h"
#include "support/RunEventsUntil.h"
#include "support/TypedKeys.h"
#include "support/WhenModal.h"
#include "tests/connection/ExchangeFileFixture.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/tabs/KRVWindowControllerTabViewItem.h"
#include "ui/tabs/KorvaneMainTabViewItem.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <unistd.h>

namespace {

class MainCommands : public DemoProgramWindow
{
protected:
    void openDemo()
    {
        PasswordPromptAnswer answer(QString("demo"));
        main->connectionTree()->setCurrentIndex(ChildNamed(main->connectionTreeModel(), {}, "KORVANE_DEMO"));
        main->OpenConnection(nullptr);
        ASSERT_TRUE(RunEventsUntil(
            [&] { return main->GetSelectedServer() && main->GetSelectedServer()->Active(); }, 60000))
            << "the connection to open";
    }
    // The demo connection open and selected, with a query tab on it whose text is edited.
    void openDemoWithAnEditedQuery()
    {
        ASSERT_NO_FATAL_FAILURE(openDemo());
        QApplication::setActiveWindow(main->window());
        main->NewQuery(nullptr);
        QueryView *query = nullptr;
        ASSERT_TRUE(RunEventsUntil(
            [&] {
                for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
                    if (auto *shown = qobject_cast<QueryView *>(item->identifier()))
                        query = shown;
                return query != nullptr;
            },
            20000));
        query->setSqlEdited(true);
    }
    QModelIndex listedRow(const QString &name) const { return ChildNamed(main->objectListModel(), {}, name); }
    // The demo's tables listed, the information pane shown by its button.
    void listDemoTablesWithThePane()
    {
        ASSERT_NO_FATAL_FAILURE(openDemo());
        QApplication::setActiveWindow(main->window());
        main->setSelectedType(kTypeIdTable);
        main->connectionTree()->setCurrentIndex(
            ChildNamed(main->connectionTreeModel(), treeRow("KORVANE_DEMO"), "DEMO"));
        main->didSelectConnectionTree();
        ASSERT_TRUE(RunEventsUntil([&] { return listedRow("EMP").isValid(); }, 20000)) << "the tables";
        auto *info = qobject_cast<QToolButton *>(main->mainTab()->bottomBarButtonWithKey("more info"));
        ASSERT_TRUE(info);
        QTest::mouseClick(info, Qt::LeftButton);
    }
    QModelIndex treeRow(const QString &name) const
    {
        return ChildNamed(main->connectionTreeModel(), {}, name);
    }
    static void clickRow(QAbstractItemView *view, const QModelIndex &row)
    {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center());
        QCoreApplication::processEvents();
    }
    // The menu of the window's own menu bar of that title, opened as a click on the bar opens it.
    QMenu *openBarMenu(const char *key) const
    {
        auto *window = qobject_cast<QMainWindow *>(main->window());
        for (QAction *entry : window ? window->menuBar()->actions() : QList<QAction *>())
            if (entry->menu() && entry->text() == Localized(key)) {
                window->menuBar()->setActiveAction(entry);
                if (RunEventsUntil([&] { return entry->menu()->isVisible(); }, 5000))
                    return entry->menu();
            }
        return nullptr;
    }
    static QAction *itemTitled(QMenu *menu, const QString &title)
    {
        for (QAction *item : menu ? menu->actions() : QList<QAction *>())
            if (item->text() == title)
                return item;
        return nullptr;
    }
    // The row's own menu, opened as a right click on the row opens it.
    static QMenu *openRowMenu(QAbstractItemView *view, const QModelIndex &row)
    {
        const QPoint at = view->visualRect(row).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(view->viewport(), &event);
        QMenu *menu = nullptr;
        RunEventsUntil([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); },
                       5000);
        return menu;
    }
    // Chooses the item titled so on the row's menu, with the mouse; false when the menu has no such item.
    static bool chooseOnRowMenu(QAbstractItemView *view, const QModelIndex &row, const QString &title)
    {
        QMenu *menu = openRowMenu(view, row);
        QAction *item = itemTitled(menu, title);
        if (!item || !item->isEnabled()) {
            if (menu)
                menu->hide();
            return false;
        }
        choose(menu, item);
        return true;
    }
    static QWidget *shownWindowOf(const char *className)
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->inherits(className) && top->isVisible())
                return top;
        return nullptr;
    }
    // Chooses the item with the mouse, as a release on it chooses it.
    static void choose(QMenu *menu, QAction *item)
    {
        const QPoint at = menu->actionGeometry(item).center();
        QTest::mouseMove(menu, at);
        QTest::mousePress(menu, Qt::LeftButton, {}, at);
        QTest::mouseRelease(menu, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
};

} // namespace

// A File menu closing hands the focus back to the tree, which clears the list's selection; the File
// menu of the listed kind is then made again while the one closing still runs its close.
TEST_F(MainCommands, AFileMenuItemChosenWhileTheTreeHasTheFocusKeepsTheMenuItCloses)
{
    openDemo();
    QApplication::setActiveWindow(main->window());
    ASSERT_TRUE(main->ListKind(kTypeIdTablespace, nullptr));
    ASSERT_TRUE(RunEventsUntil([&] { return listedRow("USERS").isValid(); }, 20000)) << "the tablespaces";
    clickRow(main->majoroutlineview(), listedRow("USERS"));
    clickRow(main->connectionTree(), treeRow("KORVANE_DEMO"));
    ASSERT_TRUE(main->connectionTree()->hasFocus());
    ASSERT_EQ(main->majoroutlineview()->selectionModel()->selectedRows().size(), 1);

    QMenu *file = openBarMenu("file");
    ASSERT_TRUE(file);
    QAction *refresh = itemTitled(file, Localized("refresh"));
    ASSERT_TRUE(refresh) << "the tablespace's File menu";
    QPointer<QMenu> chosenFrom = file;
    choose(file, refresh);
    EXPECT_FALSE(file->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The focus came back to the tree, which cleared the list's selection; the menu bar carries the
    // File menu made for that.
    EXPECT_TRUE(main->majoroutlineview()->selectionModel()->selectedRows().isEmpty());
    QMenu *now = openBarMenu("file");
    ASSERT_TRUE(now);
    EXPECT_NE(now, chosenFrom.data());
    now->hide();
}

// The connection's information window stands on its own, outside the tabs; closing the connection
// closes it too, and the connection closes.
TEST_F(MainCommands, CloseConnectionClosesItsInformationWindowAndTheConnection)
{
    openDemo();
    QApplication::setActiveWindow(main->window());
    const TAdmServerPtr server = main->GetSelectedServer();
    ASSERT_TRUE(
        chooseOnRowMenu(main->connectionTree(), treeRow("KORVANE_DEMO"), Localized("connectioninformation")));
    QPointer<QWidget> information;
    ASSERT_TRUE(RunEventsUntil([&] { return (information = shownWindowOf("ConnectionInfo")); }, 5000));

    ASSERT_TRUE(
        chooseOnRowMenu(main->connectionTree(), treeRow("KORVANE_DEMO"), Localized("closeconnection")));
    EXPECT_TRUE(RunEventsUntil([&] { return !server->Active(); }, 5000)) << "the connection still open";
    EXPECT_FALSE(server->sqlConnection()->isConnected());
    EXPECT_TRUE(!information || !information->isVisible());
    EXPECT_TRUE(server->allWindows().isEmpty());
    EXPECT_FALSE(main->connectionTree()->isExpanded(treeRow("KORVANE_DEMO")));
}

namespace {

// File > Import Connections of a file holding the demo connection (its name written as given) on
// another host, chosen in its panel; false when the panel did not open.
bool importDemoOfNewHost(MainWindowUnderTest &main, const QByteArray &written = "KORVANE_DEMO")
{
    QTemporaryDir dir;
    const QString path = dir.filePath("in.kcx");
    writeFile(path, "<Connections Ver=\"1.3\"><Connection ConnectionName=\"" + written +
                        "\" ConnType=\"ORACLE\" Host=\"new-host\"/></Connections>");
    return ImportThroughTheFileMenu(main.resources(), main.window(), path);
}

// Answers the questions an import asks when it closes an open connection (an edited query's, with the
// button of that title: Cancel keeps it open), once `answering` lets it, as a user reads a question
// before answering it; takes down the texts of the box that tells which connections stayed, and
// whether that box came before the question was answered.
class ClosingQuestionsAnswered
{
public:
    explicit ClosingQuestionsAnswered(const char *answer = "cancel", bool answerAtOnce = true)
        : answering(answerAtOnce)
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this, answer] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box && box->objectName() == "importkeptopenconnections") {
                told << box->informativeText();
                toldBeforeAnswered = toldBeforeAnswered || m_answered == 0;
                box->button(QMessageBox::Ok)->click();
            } else if (box && box->objectName() == "closeAlert" && answering) {
                asked << box->informativeText();
                ++m_answered;
                for (QAbstractButton *button : box->buttons())
                    if (button->text() == Localized(answer))
                        button->click();
            }
        });
        m_poll.start(10);
    }
    bool answering;
    QStringList told, asked;
    bool toldBeforeAnswered = false;

private:
    int m_answered = 0;
    QTimer m_poll;
};

QStringList TabsShowing(const char *className)
{
    QStringList labels;
    for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs()) {
        auto *windowItem = dynamic_cast<KRVWindowControllerTabViewItem *>(item);
        QObject *shown = windowItem ? windowItem->windowController() : item->identifier();
        if (shown && shown->inherits(className))
            labels << item->label();
    }
    return labels;
}

// The demo's table of that name opened in its data window, as a double click on its listed row opens it.
void OpenTableData(MainWindowUnderTest &main, const QString &table)
{
    main.setSelectedType(kTypeIdTable);
    const QModelIndex demo = ChildNamed(main.connectionTreeModel(), {}, "KORVANE_DEMO");
    main.connectionTree()->setCurrentIndex(ChildNamed(main.connectionTreeModel(), demo, "DEMO"));
    main.didSelectConnectionTree();
    const auto row = [&] { return ChildNamed(main.objectListModel(), {}, table); };
    ASSERT_TRUE(RunEventsUntil([&] { return row().isValid(); }, 20000)) << "the tables";
    ColorOutlineView *list = main.majoroutlineview();
    const QPoint at = list->visualRect(row()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(RunEventsUntil([] { return !TabsShowing("TableView").isEmpty(); }, 20000))
        << table.toStdString() << "'s data";
}

} // namespace

// Importing a connection of the name of an open one, and replacing it: the open one closes first as
// Close Connection closes it, its tabs with it, and its session ends.
TEST_F(MainCommands, ImportReplacingAnOpenConnectionClosesItAndItsTabsFirst)
{
    openDemo();
    QApplication::setActiveWindow(main->window());
    const TAdmServerPtr old = main->GetSelectedServer();
    ASSERT_NO_FATAL_FAILURE(OpenTableData(*main, "DEPT"));

    ConflictAnswers answers({{"replace"}});
    ASSERT_TRUE(importDemoOfNewHost(*main));
    EXPECT_EQ(answers.asked, 1);

    EXPECT_FALSE(old->hasOpenSession()) << "the replaced connection's session ends";
    EXPECT_TRUE(TabsShowing("TableView").isEmpty()) << TabsShowing("TableView").join(", ").toStdString();
    EXPECT_FALSE(TAdmServer::servers().contains(old));
    const TAdmServerPtr replacement = main->FindServer("KORVANE_DEMO", 3);
    ASSERT_TRUE(replacement);
    EXPECT_NE(replacement, old);
    EXPECT_EQ(replacement->sqlConnection()->address()->host(), "new-host");
}

// A tab of the open connection that asks (an edited query) and is told Cancel keeps the connection
// open: it is not replaced, its settings stay, and a box says which connection stayed.
TEST_F(MainCommands, ImportKeepsAnOpenConnectionWhoseTabStaysAndSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(openDemoWithAnEditedQuery());
    const TAdmServerPtr old = main->GetSelectedServer();

    ConflictAnswers answers({{"replace"}});
    ClosingQuestionsAnswered questions("cancel");
    ASSERT_TRUE(importDemoOfNewHost(*main));
    ASSERT_TRUE(RunEventsUntil([&] { return !questions.told.isEmpty(); }, 10000)) << "nothing says it stayed";
    RunEventsUntil([&] { return !questions.asked.isEmpty(); }, 5000);
    EXPECT_EQ(questions.asked.size(), 1) << "the edited query asks";
    EXPECT_EQ(questions.told, QStringList{"KORVANE_DEMO"});
    EXPECT_TRUE(old->hasOpenSession());
    EXPECT_EQ(main->FindServer("KORVANE_DEMO", 3), old);
    EXPECT_EQ(TAdmServer::servers().size(), 1);
    const QVariantMap settings = stored().value("KORVANE_DEMO").toMap();
    EXPECT_FALSE(settings.isEmpty());
    EXPECT_NE(settings.value(SavedConnectionKey::Host).toString(), "new-host");
    EXPECT_EQ(settings.value(SavedConnectionKey::NetServiceName).toString(), "KORVANE_DEMO");
}

namespace {

// The letter case a file writes the open demo connection's name in, and how the question of an edited
// query on it is answered when the import closes it (none: no query asks, it closes at once).
struct ImportOverOpenCase
{
    const char *label;
    const char *written;
    const char *answer;
    bool keptOpen() const { return answer && std::string(answer) == "cancel"; }
};

class ImportOverTheOpenDemo : public MainCommands, public ::testing::WithParamInterface<ImportOverOpenCase>
{
};

// The view settings of the connection of that name as the settings file on disk holds them.
QVariant ViewSettingsOnDisk(const QString &name)
{
    PlistManager::defaultManager().loadPlistSetting(true);
    return GetAllServersPreferencesSettingsByServerTypeAndUUID(3, QString())
        .value("MyConnections")
        .toMap()
        .value(name);
}

std::string Shown(const QVariant &value)
{
    return QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

// The user declines to close the open connection a file replaces: it stays in the window under its
// name, and the settings file keeps its entry and its view settings as they were, whatever the letter
// case the file writes the name in; the box saying so comes once the question is answered. One that
// closes, at once or once its question is answered Don't Save, is replaced by the file's, named as the
// file has it, and its view settings go with the name, in the settings file a restart reads.
TEST_P(ImportOverTheOpenDemo, DecliningToCloseKeepsTheConnectionWholeClosingReplacesIt)
{
    const ImportOverOpenCase &c = GetParam();
    const QString written = QString::fromLatin1(c.written);
    // Its DEPT window's column widths and record limit, as the window keeps them.
    SetServerPrefsUserDefaultValue(
        3, "KORVANE_DEMO", false, "", "", "", "", "DEMO", "DEPT", 1, QString(),
        QVariantMap{{"fieldwidth", QVariantMap{{"DNAME", 222}}}, {"limitrecord", "500"}});
    const QVariantMap entryBefore = stored().value("KORVANE_DEMO").toMap();
    const QVariant viewBefore = ViewSettingsOnDisk("KORVANE_DEMO");
    ASSERT_FALSE(entryBefore.isEmpty());
    ASSERT_NE(Shown(viewBefore).find("222"), std::string::npos) << Shown(viewBefore);
    if (c.answer) {
        ASSERT_NO_FATAL_FAILURE(openDemoWithAnEditedQuery());
    } else {
        ASSERT_NO_FATAL_FAILURE(openDemo());
        QApplication::setActiveWindow(main->window());
    }
    const TAdmServerPtr old = main->GetSelectedServer();

    ConflictAnswers replace({{"replace"}});
    ClosingQuestionsAnswered questions(c.answer ? c.answer : "cancel", false);
    ASSERT_TRUE(importDemoOfNewHost(*main, c.written));
    EXPECT_EQ(replace.asked, 1);
    // The user answers what the import left on the screen.
    questions.answering = true;
    if (c.answer) {
        ASSERT_TRUE(RunEventsUntil([&] { return !questions.asked.isEmpty(); }, 5000))
            << "the edited query asks";
    }
    if (c.keptOpen()) {
        ASSERT_TRUE(RunEventsUntil([&] { return !questions.told.isEmpty(); }, 10000))
            << "nothing says it stayed";
        EXPECT_FALSE(questions.toldBeforeAnswered) << "told it stayed before the user answered";
        EXPECT_EQ(questions.told, QStringList{"KORVANE_DEMO"});
        EXPECT_TRUE(old->hasOpenSession());
        EXPECT_EQ(TAdmServer::servers(), TAdmServerList{old});
        EXPECT_EQ(old->name(), "KORVANE_DEMO");
        EXPECT_TRUE(treeRow("KORVANE_DEMO").isValid());
        const QVariantMap onDisk = stored();
        EXPECT_EQ(onDisk.keys(), QStringList{"KORVANE_DEMO"});
        EXPECT_TRUE(onDisk.value("KORVANE_DEMO") == QVariant(entryBefore))
            << Shown(onDisk.value("KORVANE_DEMO")) << "\nwas " << Shown(entryBefore);
        const QVariant view = ViewSettingsOnDisk("KORVANE_DEMO");
        EXPECT_TRUE(view == viewBefore) << Shown(view) << "\nwas " << Shown(viewBefore);
        return;
    }
    // Once the question's answer closed it, the file's connection takes its place.
    EXPECT_TRUE(
        RunEventsUntil([&] { return !old->hasOpenSession() && !TAdmServer::servers().contains(old); }, 10000))
        << "the closed connection stays listed";
    EXPECT_TRUE(questions.told.isEmpty()) << questions.told.join(", ").toStdString();
    EXPECT_EQ(questions.asked.size(), c.answer ? 1 : 0);
    ASSERT_EQ(TAdmServer::servers().size(), 1);
    const TAdmServerPtr replacement = TAdmServer::servers().first();
    EXPECT_NE(replacement, old);
    EXPECT_EQ(replacement->name(), written);
    EXPECT_EQ(replacement->sqlConnection()->address()->host(), "new-host");
    EXPECT_TRUE(treeRow(written).isValid());
    const QVariantMap onDisk = stored();
    EXPECT_EQ(onDisk.keys(), QStringList{written});
    EXPECT_EQ(onDisk.value(written).toMap().value(SavedConnectionKey::Host).toString(), "new-host");

    // A restart reads the replacement and its DEPT window's settings under the name it now has.
    main.reset();
    TAdmServer::servers().clear();
    PlistManager::defaultManager().loadPlistSetting(true);
    main = started();
    ASSERT_TRUE(main->FindServer(written, 3));
    EXPECT_EQ(GetServerPrefsUserDefaultValue(3, written, false, "", "", "", "DEMO", "DEPT", 2, "limitrecord"),
              QVariant("500"));
    EXPECT_TRUE(ViewSettingsOnDisk(written) == viewBefore) << Shown(ViewSettingsOnDisk(written));
    if (written != "KORVANE_DEMO") {
        EXPECT_FALSE(ViewSettingsOnDisk("KORVANE_DEMO").isValid()) << "left under the replaced name";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportOverTheOpenDemo,
    ::testing::Values(ImportOverOpenCase{"SameCaseDeclined", "KORVANE_DEMO", "cancel"},
                      ImportOverOpenCase{"OtherCaseDeclined", "Korvane_Demo", "cancel"},
                      ImportOverOpenCase{"SameCaseNotSaved", "KORVANE_DEMO", "donotsave"},
                      ImportOverOpenCase{"OtherCaseNotSaved", "Korvane_Demo", "donotsave"},
                      ImportOverOpenCase{"SameCaseClosed", "KORVANE_DEMO", nullptr},
                      ImportOverOpenCase{"OtherCaseClosed", "Korvane_Demo", nullptr}),
    [](const ::testing::TestParamInfo<ImportOverOpenCase> &info) { return std::string(info.param.label); });

// The child's half of the test below: the open demo connection, with an edited query and its DEPT
// window's settings, replaced by an import that writes its name in another letter case; once the
// query's Save question is on the screen it says where its settings are and waits to be killed.
TEST_F(MainCommands, HeldCloseQuestionChild)
{
    if (qEnvironmentVariableIsEmpty("KORVANE_HELD_CLOSE_QUESTION_CHILD"))
        GTEST_SKIP()
            << "started by MainCommands.KilledAtTheQuestionOfAReplacedConnectionLeavesTheSettingsWhole";
    SetServerPrefsUserDefaultValue(
        3, "KORVANE_DEMO", false, "", "", "", "", "DEMO", "DEPT", 1, QString(),
        QVariantMap{{"fieldwidth", QVariantMap{{"DNAME", 222}}}, {"limitrecord", "500"}});
    ASSERT_NO_FATAL_FAILURE(openDemoWithAnEditedQuery());
    ConflictAnswers replace({{"replace"}});
    ASSERT_TRUE(importDemoOfNewHost(*main, "Korvane_Demo"));
    ASSERT_TRUE(RunEventsUntil(
        [] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            return box && box->objectName() == "closeAlert";
        },
        20000))
        << "the edited query asks";
    SayHeld(PlistManager::defaultManager().settingsFilePath());
    // Killed here; a child whose parent has gone without killing it ends.
    const pid_t parent = ::getppid();
    RunEventsUntil([parent] { return ::getppid() != parent; }, 120000);
}

// Killed (-9) while the Save question of the connection an import replaces is open, the program leaves
// a settings file whose connection and view settings agree: a restart lists the file's connection under
// its new name with the replaced one's DEPT window settings, and nothing stays under the old name.
TEST_F(MainCommands, KilledAtTheQuestionOfAReplacedConnectionLeavesTheSettingsWhole)
{
    const KilledChild child = KillOnceHeld(QStringLiteral("MainCommands.HeldCloseQuestionChild"),
                                           QStringLiteral("KORVANE_HELD_CLOSE_QUESTION_CHILD"));
    ASSERT_FALSE(child.settings.isEmpty()) << child.told;
    EXPECT_TRUE(child.killed);
    const QString home = child.home, settings = child.settings;
    const auto cleanUp = qScopeGuard([&] {
        if (home.contains("korvane-test-"))
            QDir(home).removeRecursively();
    });

    // A restart on what the child left.
    main.reset();
    TAdmServer::servers().clear();
    const QString mine = PlistManager::defaultManager().settingsFilePath();
    QFile::remove(mine);
    ASSERT_TRUE(QFile::copy(settings, mine));
    PlistManager::defaultManager().loadPlistSetting(true);
    main = started();
    QStringList listed;
    for (const TAdmServerPtr &server : std::as_const(TAdmServer::servers()))
        listed << server->name();
    ASSERT_EQ(listed, QStringList{"Korvane_Demo"}) << "the file's connection is stored already";
    EXPECT_EQ(stored().value("Korvane_Demo").toMap().value(SavedConnectionKey::Host).toString(), "new-host");
    EXPECT_EQ(
        GetServerPrefsUserDefaultValue(3, "Korvane_Demo", false, "", "", "", "DEMO", "DEPT", 2, "limitrecord")
            .toString(),
        "500")
        << Shown(ViewSettingsOnDisk("Korvane_Demo"));
    EXPECT_NE(Shown(ViewSettingsOnDisk("Korvane_Demo")).find("222"), std::string::npos);
    EXPECT_FALSE(ViewSettingsOnDisk("KORVANE_DEMO").isValid())
        << "left under the replaced name: " << Shown(ViewSettingsOnDisk("KORVANE_DEMO"));
}

// The view settings a replaced connection's windows write as they close, after its question was
// answered Don't Save, join those the import gave the new name: the closing EMP window's and the
// DEPT window's stored before both stay, under the name the file wrote.
TEST_F(MainCommands, WindowsClosingWithAReplacedConnectionKeepTheirSettingsWithTheMovedOnes)
{
    SetServerPrefsUserDefaultValue(
        3, "KORVANE_DEMO", false, "", "", "", "", "DEMO", "DEPT", 1, QString(),
        QVariantMap{{"fieldwidth", QVariantMap{{"DNAME", 222}}}, {"limitrecord", "500"}});
    ASSERT_NO_FATAL_FAILURE(openDemoWithAnEditedQuery());
    const TAdmServerPtr old = main->GetSelectedServer();
    ASSERT_NO_FATAL_FAILURE(OpenTableData(*main, "EMP"));
    ASSERT_EQ(Shown(ViewSettingsOnDisk("KORVANE_DEMO")).find("EMP"), std::string::npos) << "written on close";

    ConflictAnswers replace({{"replace"}});
    ClosingQuestionsAnswered questions("donotsave");
    ASSERT_TRUE(importDemoOfNewHost(*main, "Korvane_Demo"));
    ASSERT_TRUE(
        RunEventsUntil([&] { return !old->hasOpenSession() && !TAdmServer::servers().contains(old); }, 10000))
        << "the closed connection stays listed";
    EXPECT_EQ(questions.asked.size(), 1);
    const std::string view = Shown(ViewSettingsOnDisk("Korvane_Demo"));
    EXPECT_NE(view.find("222"), std::string::npos) << view;
    EXPECT_NE(view.find("\"EMP\""), std::string::npos) << view;
    EXPECT_FALSE(ViewSettingsOnDisk("KORVANE_DEMO").isValid()) << Shown(ViewSettingsOnDisk("KORVANE_DEMO"));
}

// The information pane's Columns page underlines the table's primary-key columns: EMPNO of EMP.
TEST_F(MainCommands, TheColumnsPageUnderlinesThePrimaryKey)
{
    ASSERT_NO_FATAL_FAILURE(listDemoTablesWithThePane());
    clickRow(main->majoroutlineview(), listedRow("EMP"));
    auto *segments = main->window()->findChild<QTabBar *>("informationSegmentedControl");
    ASSERT_TRUE(segments && segments->isVisible()) << "the information pane";
    int columnsPage = -1;
    for (int i = 0; i < segments->count(); ++i)
        if (segments->tabText(i) == Localized("columns"))
            columnsPage = i;
    ASSERT_GE(columnsPage, 0);
    QTest::mouseClick(segments, Qt::LeftButton, {}, segments->tabRect(columnsPage).center());
    auto *columns = main->window()->findChild<QTableView *>("columnsTableView");
    ASSERT_TRUE(columns);
    ASSERT_TRUE(RunEventsUntil([&] { return columns->model()->rowCount() == 8; }, 20000))
        << columns->model()->rowCount();
    QStringList underlined;
    for (int r = 0; r < columns->model()->rowCount(); ++r) {
        const QModelIndex name = columns->model()->index(r, 0);
        if (name.data(Qt::FontRole).value<QFont>().underline())
            underlined << name.data().toString();
    }
    EXPECT_EQ(underlined, QStringList{"EMPNO"});
}

// The demo's own objects fill the pane's dependency and tablespace pages: the view over EMP is listed
// under EMP's Used by, and EMP among the objects of its tablespace.
TEST_F(MainCommands, TheDemosViewUsesEmpAndUsersHoldsIt)
{
    ASSERT_NO_FATAL_FAILURE(listDemoTablesWithThePane());
    InformationView *pane = main->objectInformationView();
    auto *segments = main->window()->findChild<QTabBar *>("informationSegmentedControl");
    ASSERT_TRUE(segments && segments->isVisible()) << "the information pane";
    // The page's segment clicked; its rows as "name|owner|type" once they are read.
    const auto rowsOfPage = [&](InformationPage page) {
        QStringList rows;
        int at = -1;
        for (int i = 0; i < segments->count(); ++i)
            if (segments->tabText(i) == pane->pageLabel(page))
                at = i;
        if (at < 0)
            return QStringList{"<no page " + pane->pageLabel(page) + ">"};
        QTest::mouseClick(segments, Qt::LeftButton, {}, segments->tabRect(at).center());
        QAbstractItemModel *model = pane->pageView(page)->model();
        RunEventsUntil([&] { return !pane->isLoading() && model->rowCount() > 0; }, 20000);
        for (int r = 0; r < model->rowCount(); ++r)
            rows << QStringList({model->index(r, 0).data().toString(), model->index(r, 1).data().toString(),
                                 model->index(r, 2).data().toString()})
                        .join('|');
        return rows;
    };

    clickRow(main->majoroutlineview(), listedRow("EMP"));
    EXPECT_TRUE(rowsOfPage(InformationPage::UsedBy).contains("EMP_DETAILS|DEMO|VIEW"))
        << rowsOfPage(InformationPage::UsedBy).join(", ").toStdString();

    ASSERT_TRUE(main->PerformNamedAction("TablespaceButton:", nullptr));
    ASSERT_TRUE(RunEventsUntil([&] { return listedRow("USERS").isValid(); }, 20000)) << "the tablespaces";
    clickRow(main->majoroutlineview(), listedRow("USERS"));
    const QStringList objects = rowsOfPage(InformationPage::Objects);
    EXPECT_TRUE(objects.contains("EMP|DEMO|Table")) << objects.join(", ").toStdString();
}

// The panels of File > Import Connections and Export Connections open in the home folder, not in the
// folder the program was started from.
TEST_F(MainCommands, TheConnectionExchangePanelsOpenInTheHomeFolder)
{
    QTemporaryDir startedIn;
    const QString before = QDir::currentPath();
    QDir::setCurrent(startedIn.path());
    const QString home = QDir(qEnvironmentVariable("HOME")).canonicalPath();
    const auto item = [&](const char *name) -> QAction * {
        for (QAction *action : ResourcesFileMenu(main->resources())->actions())
            if (action->objectName() == name)
                return action;
        return nullptr;
    };
    ASSERT_TRUE(item("importconnectionsaction"));
    item("importconnectionsaction")->trigger();
    auto *importPanel = main->window()->findChild<QFileDialog *>("importopenpanel");
    ASSERT_TRUE(importPanel);
    EXPECT_EQ(importPanel->directory().canonicalPath(), home);
    importPanel->reject();

    // The export window runs modally: its OK opens the save panel over it.
    QString exportFolder;
    bool panelSeen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *window = QApplication::activeModalWidget();
        if (!window)
            return;
        if (auto *panel = qobject_cast<QFileDialog *>(window);
            panel && panel->objectName() == "exportsavepanel") {
            panelSeen = true;
            exportFolder = panel->directory().canonicalPath();
            panel->reject();
        } else if (window->objectName() == "ExportConnections") {
            window->findChild<QPushButton *>(panelSeen ? "close" : "selectall")->click();
            if (!panelSeen)
                window->findChild<QPushButton *>("btnOK")->click();
        }
    });
    poll.start(10);
    ASSERT_TRUE(item("exportconnectionsaction"));
    item("exportconnectionsaction")->trigger();
    poll.stop();
    QDir::setCurrent(before);
    EXPECT_TRUE(panelSeen);
    EXPECT_EQ(exportFolder, home);
}

// A ".sql" file handed to the program on the demo connection, which saves no password: the password
// typed in the question (which connects to list the schemas) opens the connection too, and the file's
// tab opens with its text. One password box in all.
TEST_F(MainCommands, AHandedFileAsksTheConnectionsPasswordOnce)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("handed.sql");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("select * from dual");
    }
    PasswordPromptAnswer password(QString("demo"));
    int step = 0, ticks = 0;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<OpenSQLWindow *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // A bounded wait: a dialog that never gets there is cancelled, and the steps below tell.
        if (++ticks > 3000) {
            dialog->CloseButton();
        } else if (step == 0) {
            step = 1;
            dialog->popConnection->setFocus();
            QTest::keyClick(dialog->popConnection, Qt::Key_Down);
        } else if (step == 1 && dialog->comboDatabase->count() > 0) {
            step = 2;
            QTest::keyClicks(dialog->comboDatabase->lineEdit(), "DEMO");
        } else if (step == 2 && dialog->OKButton->isEnabled()) {
            step = 3;
            QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
        }
    });
    user.start(20);
    main->openHandedFiles({path});
    user.stop();
    ASSERT_EQ(step, 3) << "the question was answered";
    EXPECT_EQ(password.asked, 1) << "the password boxes shown";
    TAdmServerPtr demo;
    for (const TAdmServerPtr &server : TAdmServer::servers())
        if (server->name() == "KORVANE_DEMO")
            demo = server;
    ASSERT_TRUE(demo);
    EXPECT_TRUE(demo->Active()) << "the connection opened";
    QueryView *tab = nullptr;
    for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
        if (auto *query = qobject_cast<QueryView *>(item->identifier()))
            tab = query;
    ASSERT_TRUE(tab) << "the file's tab";
    EXPECT_EQ(tab->sqlString(), "select * from dual");
}

namespace {

// Both connections the demo set-up saves, KORVANE_DEMO and KORVANE_DEMO_ADMIN, in the tree.
class TypeSelectOnDemo : public MainCommands
{
protected:
    void SetUp() override
    {
        DemoMainWindow::SetUp();
        SaveDemoConnection(QStringLiteral("KORVANE_DEMO_ADMIN"), QStringLiteral("demoadmin"));
        InstallHooksOnce();
        main = started();
        QApplication::setActiveWindow(main->window());
    }
    // Types into the focused view as the keyboard sends it ('_' after a Shift press), on a clock
    // that stands still: the keys are one run however slowly the machine delivers them.
    static void typeInto(ColorOutlineView *view, const QString &text)
    {
        view->setClock([] { return qint64(1'000'000); });
        view->setFocus();
        TypeAsTheKeyboardSends(view, text);
    }
    static QString selectedText(ColorOutlineView *view)
    {
        return view->indexForRow(view->selectedRow()).data().toString();
    }
};

} // namespace

// Typing a connection's name selects it in the tree, Shift for its underscores included.
TEST_F(TypeSelectOnDemo, TypingAConnectionsNameInTheTreeSelectsIt)
{
    ColorOutlineView *tree = main->connectionTree();
    typeInto(tree, "korvane_demo");
    EXPECT_EQ(selectedText(tree), "KORVANE_DEMO") << "the exact name before the longer one";
    typeInto(tree, "_admin");
    EXPECT_EQ(selectedText(tree), "KORVANE_DEMO_ADMIN");
    ASSERT_TRUE(main->GetSelectedServer());
    EXPECT_EQ(main->GetSelectedServer()->name(), "KORVANE_DEMO_ADMIN") << "the window follows the tree";
}

// The same in the object list: EMP_HISTORY after EMP.
TEST_F(TypeSelectOnDemo, TypingATablesNameInTheObjectListSelectsIt)
{
    runAsDemo({"CREATE TABLE EMP_HISTORY (EMPNO NUMBER(4))"});
    openDemo();
    main->setSelectedType(kTypeIdTable);
    main->connectionTree()->setCurrentIndex(
        ChildNamed(main->connectionTreeModel(), treeRow("KORVANE_DEMO"), "DEMO"));
    main->didSelectConnectionTree();
    ASSERT_TRUE(RunEventsUntil([&] { return listedRow("EMP_HISTORY").isValid(); }, 20000)) << "the tables";
    ColorOutlineView *list = main->majoroutlineview();
    typeInto(list, "emp");
    EXPECT_EQ(selectedText(list), "EMP");
    typeInto(list, "_history");
    EXPECT_EQ(selectedText(list), "EMP_HISTORY");
}

// The first double click on the current schema of a connection just opened lists its objects and
// shows its groups, as every later one does.
TEST_F(MainCommands, TheFirstDoubleClickOnTheCurrentSchemaOfAConnectionJustOpenedExpandsIt)
{
    QApplication::setActiveWindow(main->window());
    ColorOutlineView *tree = main->connectionTree();
    // As the window system delivers a double click: press, release, double click, release.
    const auto doubleClick = [&](const QModelIndex &row) {
        ASSERT_TRUE(row.isValid());
        tree->scrollTo(row);
        tree->doItemsLayout();
        const QPoint at = tree->visualRect(row).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        // The window's own events run between the two clicks, as they do for the user.
        QCoreApplication::processEvents();
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    };
    {
        PasswordPromptAnswer answer(QString("demo"));
        doubleClick(treeRow("KORVANE_DEMO"));
        ASSERT_TRUE(RunEventsUntil(
            [&] { return main->GetSelectedServer() && main->GetSelectedServer()->Active(); }, 60000));
    }
    const auto schema = [&] {
        return ChildNamed(main->connectionTreeModel(), treeRow("KORVANE_DEMO"), "DEMO");
    };
    ASSERT_TRUE(RunEventsUntil([&] { return schema().isValid(); }, 10000));
    ASSERT_FALSE(tree->isExpanded(schema()));
    doubleClick(schema());
    ASSERT_TRUE(RunEventsUntil([&] { return main->objectListModel()->rowCount() > 0; }, 20000))
        << "the schema's tables are listed";
    QCoreApplication::processEvents();
    EXPECT_TRUE(tree->isExpanded(schema())) << "the opened schema shows its groups";
    EXPECT_TRUE(ChildNamed(main->connectionTreeModel(), schema(), Localized("tables")).isValid());
}

// A sheet closed with Return gives the window under it the keys again: its shortcuts work at once, with
// the focus where it was, though no window manager makes that window active again.
TEST_F(MainCommands, ASheetClosedWithReturnGivesTheWindowItsShortcutsBack)
{
    const auto saved = AddressOpener();
    AddressOpener() = [](const QUrl &) { return false; };
    const auto restore = qScopeGuard([saved] { AddressOpener() = saved; });
    QAction *tables = nullptr, *views = nullptr;
    QMenu *viewMenu = MainMenuTitled(*main, "menuview");
    for (QAction *item : viewMenu ? viewMenu->actions() : QList<QAction *>()) {
        if (item->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_1))
            tables = item;
        if (item->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_2))
            views = item;
    }
    ASSERT_TRUE(tables && views) << "the View menu's Tables and Views items";
    int listedViews = 0;
    QObject::connect(views, &QAction::triggered, views, [&] { ++listedViews; });
    struct Row
    {
        const char *sheet;
        std::function<void()> show;
    } rows[] = {
        // A mistyped password: the connection's failure sheet, which does not block.
        {"connectionFailSheet",
         [this] {
             PasswordPromptAnswer answer(QString("wrong"));
             main->connectionTree()->setCurrentIndex(treeRow("KORVANE_DEMO"));
             main->OpenConnection(nullptr);
             ASSERT_EQ(answer.asked, 1);
         }},
        // Help > Check for Updates with nothing on the computer to open its page: a modal alert.
        {"addressNotOpened",
         [this] {
             QMenu *help = MainMenuTitled(*main, "help");
             QAction *check = itemTitled(help, Localized("checkforupdates"));
             ASSERT_TRUE(check);
             check->trigger();
         }},
    };
    // The tree on screen, as View > Show Connection Tree puts it.
    QAction *showTree = itemTitled(viewMenu, Localized("showconnection"));
    ASSERT_TRUE(showTree);
    for (int toggle = 0; toggle < 2 && !main->connectionTree()->isVisible(); ++toggle)
        showTree->trigger();
    ASSERT_TRUE(RunEventsUntil([&] { return main->connectionTree()->isVisible(); }, 5000));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.sheet);
        tables->trigger();
        ASSERT_FALSE(views->isChecked());
        QApplication::setActiveWindow(main->window());
        main->connectionTree()->setFocus();
        ASSERT_TRUE(
            RunEventsUntil([&] { return QApplication::focusWidget() == main->connectionTree(); }, 5000));
        bool closedByReturn = false;
        WhenModal(row.sheet, [&](QWidget *sheet) {
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus && sheet->isAncestorOf(focus) ? focus : sheet, Qt::Key_Return);
            closedByReturn = !sheet->isVisible();
        });
        ASSERT_NO_FATAL_FAILURE(row.show());
        ASSERT_TRUE(
            RunEventsUntil([&] { return closedByReturn && !QApplication::activeModalWidget(); }, 20000))
            << "the sheet shown and closed with Return";
        EXPECT_TRUE(RunEventsUntil([&] { return main->window()->isActiveWindow(); }, 5000))
            << "the window has the keys again";
        const int before = listedViews;
        EXPECT_EQ(QApplication::focusWidget(), main->connectionTree()) << "the focus is where it was";
        QTest::keyClick(main->window(), Qt::Key_2, Qt::ControlModifier);
        EXPECT_EQ(listedViews, before + 1) << "Ctrl+2 lists the views";
        EXPECT_TRUE(views->isChecked() && !tables->isChecked()) << "the views are listed";
    }
}

// No menu offers Open Schema without a schema selected (Other Schemas has no menu, the schema menu needs a
// schema row): the command, sent with the connection's row selected, asks the schema's name in the input
// box. A listed schema is selected and opened. Oracle's names keep their letter case, so "demo" is not
// DEMO: another name is added as a temporary schema, which has no row in the tree (it is neither the
// login's schema nor one of Other Schemas), so the connection's row stays selected. A cancelled box adds
// nothing.
TEST_F(MainCommands, OpenSchemaWithTheConnectionSelectedAsksTheSchemasName)
{
    ASSERT_NO_FATAL_FAILURE(openDemo());
    const TAdmServerPtr server = main->GetSelectedServer();
    struct Row
    {
        std::optional<QString> typed;
        qsizetype addedSchemas;
        bool selectsTheSchema; // else the connection's row stays selected
    } rows[] = {
        {QString("DEMO"), 0, true},
        {QString("demo"), 1, false},
        {QString("Scratch"), 1, false},
        {std::nullopt, 0, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.typed.value_or("(cancelled)").toStdString());
        main->connectionTree()->setCurrentIndex(treeRow("KORVANE_DEMO"));
        ASSERT_FALSE(main->GetSelectedDatabase());
        const qsizetype schemas = server->databases().size();
        PasswordPromptAnswer answer(row.typed, "getinfofield");
        main->resources()->performAction("OpenDatabase:", nullptr); // as a menu item sends it
        EXPECT_EQ(answer.asked, 1);
        EXPECT_EQ(answer.title, Localized("opendatabase"));
        EXPECT_EQ(answer.label, Localized("databasename") + " :");
        EXPECT_EQ(server->databases().size(), schemas + row.addedSchemas);
        if (row.typed) {
            const TAdmObjectSpacePtr schema = server->FindDatabase(*row.typed);
            ASSERT_TRUE(schema);
            EXPECT_EQ(schema->name(), *row.typed);
        }
        const QModelIndex current = main->connectionTree()->currentIndex();
        if (!row.selectsTheSchema) {
            EXPECT_EQ(current, treeRow("KORVANE_DEMO"));
            continue;
        }
        EXPECT_EQ(current.data().toString(), *row.typed);
        EXPECT_EQ(current.parent(), treeRow("KORVANE_DEMO"));
        EXPECT_EQ(main->GetSelectedDatabase(), server->FindDatabase(*row.typed));
        EXPECT_TRUE(main->GetSelectedDatabase()->Active()) << "the listed schema was opened";
    }
}

// The tree holds one selected row, the place the window shows; several objects are chosen in the object
// list, where the tables taken are those of one schema in row order.
TEST_F(TypeSelectOnDemo, TheTreeHoldsOneRowAndTheObjectListSeveral)
{
    ColorOutlineView *tree = main->connectionTree();
    clickRow(tree, treeRow("KORVANE_DEMO"));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      tree->visualRect(treeRow("KORVANE_DEMO_ADMIN")).center());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      tree->visualRect(treeRow("KORVANE_DEMO")).center());
    EXPECT_EQ(tree->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(selectedText(tree), "KORVANE_DEMO");

    ASSERT_NO_FATAL_FAILURE(listDemoTablesWithThePane());
    ColorOutlineView *list = main->majoroutlineview();
    clickRow(list, listedRow("EMP"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualRect(listedRow("DEPT")).center());
    QStringList names;
    for (const std::shared_ptr<TAdmTable> &table : main->GetSelectedTables())
        names << table->name();
    EXPECT_EQ(names, QStringList({"DEPT", "EMP"})) << "row order, not the order of the clicks";
}
