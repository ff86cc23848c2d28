/*
 * Drives the preferences window through its widgets and checks what reaches the stored map, the
 * shared settings object, the updater and the bundle's property list. A test fills the stored map
 * first and builds the window afterwards, because the window shows the values it finds while it is
 * set up; the map is read again after Save or Close. User defaults, process variables, the
 * updater, the alert presenter and the privileged runner are shared by the whole process, so what
 * one test leaves there meets the next. The environment tests therefore reset most of it in a
 * fixture, whose runner applies the requested edits to a test property list.
 */
#include "app/ApplicationFolders.h"
#include "app/CloudServiceAddress.h"
#include "app/Preferences.h"
#include "app/SoftwareUpdater.h"
#include "mainwindow/ScreenshotIfAsked.h"
#include "platform/MainBundle.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "support/RunEventsUntil.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// A key that was not stored is simply absent from the map read back, which lets the tests tell a
// removed setting from an empty one with contains().
QVariantMap Stored()
{
    return GetUserDefaultValue(0, QStringLiteral("preferences")).toMap();
}

// The map is stored as one value, so a key left out of the argument is gone afterwards: Store({})
// drops whatever an earlier test saved. Values kept under other default keys, such as the last
// pane, are not touched.
void Store(const QVariantMap &preferences)
{
    SetUserDefaultValue(QStringLiteral("preferences"), preferences);
    SynchronizeUserDefault();
}

// Owns one preferences window together with the settings object it points to. The destructor body
// deletes the window before the members are destroyed, so the window does not outlive shared. A
// copy would delete the same window twice, so keep each instance in its own scope.
struct Window
{
    MySQLPreferences shared;
    Preferences *window = new Preferences;
    // The settings object is filled and attached before PrepareShow and createPreferencesWindow
    // run, so both already find it in place. A test that stores its own row count passes the same
    // number here, as with "200" and 200 below.
    explicit Window(qint64 rowsPerPage = 1000)
    {
        shared.rpp = rowsPerPage;
        window->mypreferences = &shared;
        window->PrepareShow();
        window->createPreferencesWindow();
        window->show();
    }
    ~Window() { delete window; }
    // The pane's toolbar button clicked, as the user chooses a pane.
    void showPane(const char *pane) const
    {
        auto *toolbar = window->findChild<QToolBar *>("PreferencesToolbar");
        // Without a toolbar the lookup yields null instead of dereferencing it, and the assertion
        // below then names the pane that was asked for.
        QAction *item = toolbar ? toolbar->findChild<QAction *>(QString::fromLatin1(pane)) : nullptr;
        // A failed ASSERT returns from this function alone: the failure is recorded, but the
        // calling test goes on with its next line. The macro also needs a function that returns
        // void.
        ASSERT_TRUE(item) << pane;
        // The click goes to the button the toolbar made for the action, not to the action itself,
        // so the path from the button to the pane switch is exercised too.
        QTest::mouseClick(toolbar->widgetForAction(item), Qt::LeftButton);
        ASSERT_EQ(window->currentPaneName(), QString::fromLatin1(pane));
    }
};

// The last pane is kept under its own default key. A known name there opens that pane; an unknown
// one falls back to "general".
TEST(PreferencesWindow, OpensOnTheLastPaneAndRemembersSwitches)
{
    Store({});
    SetUserDefaultValue(QStringLiteral("Preferences_Last_Pane_Defaults_Key"), QStringLiteral("grids"));
    {
        Window w;
        EXPECT_EQ(w.window->currentPaneName(), "grids");
        EXPECT_EQ(w.window->panes().size(), 7);
        EXPECT_TRUE(w.window->loadPrefsPaneNamed("tabs", true));
        // A refused name must leave the pane and the remembered key alone. After "tabs" is
        // accepted and "nosuchpane" refused, the key still reads "tabs" once the window is gone.
        EXPECT_FALSE(w.window->loadPrefsPaneNamed("nosuchpane", true));
        w.window->CloseButton();
    }
    EXPECT_EQ(GetUserDefaultValue(0, QStringLiteral("Preferences_Last_Pane_Defaults_Key")).toString(),
              "tabs");
    SetUserDefaultValue(QStringLiteral("Preferences_Last_Pane_Defaults_Key"), QStringLiteral("not a pane"));
    Window w;
    EXPECT_EQ(w.window->currentPaneName(), "general");
}

TEST(PreferencesWindow, ShowsStoredValuesAndSavesTheEdits)
{
    // The values have mixed types on purpose of the check: row count and encoding are strings, the
    // delay is a double and LogQueries a number, and the window has to read each as it stands.
    Store({{"fAutoCommit", false},
           {"rpp", "200"},
           {"encoding", "4"},
           {"AutosaveDelay", 30.0},
           {"QueryLogPath", "/tmp/q.log"},
           {"LogQueries", 1}});
    Window w(200);
    Preferences *p = w.window;
    // No delay in this test is -1, so finding it later shows that the callback has not run yet.
    double autosaveDelay = -1;
    int refreshes = 0;
    p->services.setAutosavingDelay = [&](double delay) { autosaveDelay = delay; };
    p->services.refreshVisibleObject = [&] { ++refreshes; };
    int fontNotifications = 0;
    QObject observer;
    // The callback counts into a local variable by reference while the default centre is shared,
    // so the token is kept to end the observation before the test returns.
    const quint64 token = NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("PreferencesObjectListFontDidChangeNotification"), &observer,
        [&](auto &&...) { ++fontNotifications; });
    // The box shows the opposite of the stored flag: fAutoCommit false gives a ticked box, and
    // unticking it below makes Save store true.
    EXPECT_TRUE(p->chkAutoCommit->isChecked());
    EXPECT_EQ(p->numberofrowtextfield->text(), "200");
    EXPECT_EQ(p->txtExecQueryLogPath->text(), "/tmp/q.log");
    EXPECT_TRUE(p->chkClearQueryLog->isEnabled());
    // Never stored: the box shows the object groups the tree shows, and Save keeps them.
    EXPECT_TRUE(p->chkShowTablesInConnectionsTree->isChecked());

    // Unticking query logging also unticks and disables clearing at launch.
    p->chkLogQueries->click();
    EXPECT_FALSE(p->chkClearQueryLog->isChecked());
    EXPECT_FALSE(p->chkClearQueryLog->isEnabled());
    // A negative row count is not kept. Save replaces "-5" with 1000, both as the string in the
    // stored map and as the number in the shared settings object, which held 200 until then.
    p->numberofrowtextfield->setText("-5");
    p->txtExecQueryLogPath->clear();
    // The entry is found by the delay it carries, not by its label or position, so rewording or
    // reordering the popup does not disturb the test.
    p->popupAutosaveDelay->setCurrentIndex(p->popupAutosaveDelay->findData(60.0));
    p->chkAutoCommit->setChecked(false);
    EXPECT_EQ(autosaveDelay, -1);
    p->SaveButton();

    const QVariantMap saved = Stored();
    EXPECT_EQ(saved.value("rpp").toString(), "1000");
    EXPECT_EQ(w.shared.rpp, 1000);
    // An emptied path removes its key instead of storing an empty string; "/tmp/q.log" was there
    // before.
    EXPECT_FALSE(saved.contains("QueryLogPath"));
    EXPECT_EQ(saved.value("LogQueries").toInt(), 0);
    EXPECT_EQ(saved.value("fAutoCommit"), QVariant(true));
    // The encoding was not edited, so Save has to write it back as it was read.
    EXPECT_EQ(saved.value("encoding").toString(), "4");
    EXPECT_EQ(saved.value("ShowTablesInConnectionsTree"), QVariant(true));
    EXPECT_EQ(saved.value("AutosaveDelay").toDouble(), 60.0);
    // The autosave controller hears of the new delay when the window closes, not before.
    EXPECT_EQ(autosaveDelay, 60.0);
    EXPECT_EQ(refreshes, 0);
    // No object-list font was stored before: the change is announced once.
    EXPECT_EQ(fontNotifications, 1);
    NotificationCenter::defaultCenter().removeObserver(token);
}

// A click on a pane's toolbar button gives the window that pane's height, and the user cannot resize it.
TEST(PreferencesWindow, TheWindowTakesTheSizeOfThePaneTheToolbarShows)
{
    Store({});
    Window w;
    auto *toolbar = w.window->findChild<QToolBar *>("PreferencesToolbar");
    auto *stack = w.window->findChild<QStackedWidget *>();
    ASSERT_TRUE(toolbar && stack);
    QMap<QString, int> heights;
    for (const QString pane : {"tabs", "grids", "general"}) {
        SCOPED_TRACE(pane.toStdString());
        QAction *item = toolbar->findChild<QAction *>(pane);
        ASSERT_TRUE(item);
        QTest::mouseClick(toolbar->widgetForAction(item), Qt::LeftButton);
        ASSERT_EQ(w.window->currentPaneName(), pane);
        QWidget *shown = stack->currentWidget();
        // The wanted height is asked of the pane after the switch, so the test holds no fixed
        // sizes and follows the layout of the pane.
        const int wanted = shown->sizeHint().height();
        // The stack may not have its final height when the click returns, so events run until it
        // matches. Comparing at once could catch the height of the previous pane.
        EXPECT_TRUE(RunEventsUntil([&] { return stack->height() == wanted; }, 5000))
            << stack->height() << " for a pane of " << wanted;
        // Equal minimum and maximum sizes are what keep the user from resizing the window. They
        // have to be moved together on each switch, or the window would stay at the old pane's
        // size.
        EXPECT_EQ(w.window->minimumSize(), w.window->maximumSize());
        EXPECT_EQ(w.window->size(), w.window->maximumSize());
        heights[pane] = w.window->height();
    }
    // The panes differ, and so does the window.
    EXPECT_NE(heights["tabs"], heights["grids"]);
    EXPECT_NE(heights["tabs"], heights["general"]);
}

// The stored mode picks the radio button, and each mode leaves one of the two check boxes enabled:
// with 2 it is the tab bar box, with 1 the box for opening tabs in the current window. Save writes
// the mode back inside the nested TabsPreferences map.
TEST(PreferencesWindow, TabOptionsSteerTheirCheckBoxes)
{
    Store({{"TabsPreferences", QVariantMap{{"DefaultOpenInNewTab", 2}}}});
    Window w;
    Preferences *p = w.window;
    EXPECT_TRUE(p->radNewWin->isChecked());
    EXPECT_FALSE(p->chkOpenTabInCurrentWin->isEnabled());
    EXPECT_TRUE(p->chkAlwaysShowTabBar->isEnabled());
    p->radTabbedWin->click();
    EXPECT_TRUE(p->chkOpenTabInCurrentWin->isEnabled());
    EXPECT_FALSE(p->chkAlwaysShowTabBar->isEnabled());
    // Starts at true so that false after Save proves the callback ran and was given false.
    bool tabBar = true;
    p->services.updateShowTabBarInAllTabControlView = [&](bool show) { tabBar = show; };
    p->SaveButton();
    EXPECT_EQ(Stored().value("TabsPreferences").toMap().value("DefaultOpenInNewTab").toInt(), 1);
    EXPECT_FALSE(tabBar);
}

TEST(PreferencesWindow, TheCloudServiceAddressIsStoredOnlyWhenItIsSafe)
{
    const struct
    {
        const char *typed;
        bool stored;
    } cases[] = {
        {"https://sync.example.com", true},
        {"http://127.0.0.1:8123", true},
        {"http://localhost:8123/base", true},
        {"http://example.invalid", false},
        {"not a url", false},
        {"https://", false},
        {"ftp://127.0.0.1/", false},
    };
    QStringList alerts;
    // Takes the place of the alert for the whole process: it notes the message and answers true,
    // so the test runs on without a user.
    Preferences::setAlertPresenter([&](const QString &, const QString &message, bool) {
        alerts << message;
        return true;
    });
    int changes = 0;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(kCloudServiceAddressDidChangeNotification, &observer,
                                                    [&](auto &&...) { ++changes; });
    for (const auto &c : cases) {
        // Each case starts from the same known address, so a refused one can be recognised by that
        // address still being stored, and an accepted one by its replacement.
        Store({{"CloudServiceAddress", "https://before.example.com"}});
        alerts.clear();
        changes = 0;
        Window w;
        EXPECT_EQ(w.window->txtCloudServiceAddress->text(), "https://before.example.com");
        // Leaves the general pane before saving. Without this the check below could pass by
        // chance: a refused address has to bring the window back to "general".
        w.window->loadPrefsPaneNamed("tabs", true);
        w.window->txtCloudServiceAddress->setText(c.typed);
        w.window->SaveButton();
        const QString stored = Stored().value("CloudServiceAddress").toString();
        EXPECT_EQ(stored, c.stored ? c.typed : "https://before.example.com") << c.typed;
        EXPECT_EQ(alerts.size(), c.stored ? 0 : 1) << c.typed;
        EXPECT_EQ(changes, c.stored ? 1 : 0) << c.typed;
        EXPECT_EQ(w.window->isVisible(), !c.stored) << c.typed << ": a refused address closed the window";
        if (!c.stored) {
            EXPECT_EQ(w.window->currentPaneName(), "general") << c.typed;
        }
    }
    {
        // Shows the general pane for a screenshot and closes it without saving; nothing is checked
        // here.
        Store({{"CloudServiceAddress", "http://127.0.0.1:8460"}});
        Window w;
        w.window->loadPrefsPaneNamed("general", true);
        SaveScreenshotIfAsked(w.window, QStringLiteral("preferences-general"));
        w.window->CloseButton();
    }
    // Emptied, the environment's address is used again.
    Store({{"CloudServiceAddress", "https://before.example.com"}});
    // The variable is set before the window opens, while an address is still stored. Once Save has
    // removed that key, the variable is what CloudServiceAddress() returns.
    qputenv("KORVANE_SYNC_SERVICE", "http://127.0.0.1:9");
    {
        Window w;
        w.window->txtCloudServiceAddress->clear();
        w.window->SaveButton();
    }
    EXPECT_FALSE(Stored().contains("CloudServiceAddress"));
    EXPECT_EQ(CloudServiceAddress(), "http://127.0.0.1:9");
    // With both the stored key and the variable gone, the address is empty. Unsetting it also
    // keeps the variable from reaching later tests.
    qunsetenv("KORVANE_SYNC_SERVICE");
    EXPECT_EQ(CloudServiceAddress(), "");
    // The presenter refers to the local list of alerts, so it has to be taken out before that list
    // is destroyed. No check above returns early, so this line is reached.
    Preferences::setAlertPresenter(nullptr);
}

// The update boxes act on the shared updater as soon as they are clicked, unlike the text fields,
// which wait for Save. Close therefore has to put the updater back as it was when the window
// opened.
TEST(PreferencesWindow, CloseUndoesTheUpdateSettingsAndStoresNothing)
{
    SoftwareUpdater &updater = SoftwareUpdater::sharedUpdater();
    // Both settings are put into a known state before the window is built, because that state is
    // what Close has to restore.
    updater.setAutomaticallyChecksForUpdates(false);
    updater.setSendsSystemProfile(false);
    Store({{"rpp", "300"}});
    Window w;
    w.window->chkAutomaticallyChecksForUpdates->click();
    EXPECT_TRUE(updater.automaticallyChecksForUpdates());
    // click() does nothing on a disabled button, and this box is enabled while automatic checks
    // are on, so the automatic box has to be clicked first.
    w.window->chkSendsSystemProfile->click();
    w.window->numberofrowtextfield->setText("5");
    w.window->CloseButton();
    EXPECT_FALSE(updater.automaticallyChecksForUpdates());
    EXPECT_FALSE(updater.sendsSystemProfile());
    EXPECT_EQ(Stored().value("rpp").toString(), "300");
}

// Escape does what Close does: the update settings changed at once go back, nothing is stored.
TEST(PreferencesWindow, EscapeUndoesTheUpdateSettingsAsCloseDoes)
{
    SoftwareUpdater &updater = SoftwareUpdater::sharedUpdater();
    updater.setAutomaticallyChecksForUpdates(false);
    updater.setSendsSystemProfile(false);
    Store({{"rpp", "300"}});
    Window w;
    // The window opens on whichever pane was remembered last, so the pane with the update box is
    // brought up before the mouse is used on it.
    w.showPane("general");
    QCheckBox *automatic = w.window->chkAutomaticallyChecksForUpdates;
    QTest::mouseClick(automatic, Qt::LeftButton);
    ASSERT_TRUE(updater.automaticallyChecksForUpdates());
    w.window->numberofrowtextfield->setText("5");
    automatic->setFocus();
    // The check box has no use for Escape, and Qt hands a key press that a widget ignores to its
    // parents, which is how it gets to the window.
    QTest::keyClick(automatic, Qt::Key_Escape);
    EXPECT_FALSE(w.window->isVisible());
    EXPECT_FALSE(updater.automaticallyChecksForUpdates());
    EXPECT_EQ(Stored().value("rpp").toString(), "300");
}

TEST(PreferencesWindow, ControlsSteerTheirNeighbours)
{
    Store({{"LogBatchJob", 0}, {"QueryLogPath", "/tmp/q.log"}, {"SQLPlusPath", "/usr/bin/sqlplus"}});
    Window w;
    Preferences *p = w.window;
    // The batch-job row follows its box; the box starts off, so the row is disabled.
    EXPECT_FALSE(p->txtCmdLineLogPath->isEnabled());
    p->chkLogBatchJob->click();
    EXPECT_TRUE(p->txtCmdLineLogPath->isEnabled());
    // The limit boxes enable their number fields.
    p->chknumberofrow->setChecked(false);
    EXPECT_FALSE(p->numberofrowtextfield->isEnabled());
    p->chknumberofrow->setChecked(true);
    EXPECT_TRUE(p->numberofrowtextfield->isEnabled());
    // Only the automatic-check box steers the system-profile box.
    p->chkAutomaticallyChecksForUpdates->setChecked(false);
    // The handler is called with an unrelated box as its argument while automatic checks are off;
    // the system-profile box has to stay disabled.
    p->autoupdateActionChanged(p->chkLogQueries);
    EXPECT_FALSE(p->chkSendsSystemProfile->isEnabled());
    p->chkAutomaticallyChecksForUpdates->setChecked(true);
    EXPECT_TRUE(p->chkSendsSystemProfile->isEnabled());
    p->chkAutomaticallyChecksForUpdates->setChecked(false);
    // Default Paths empties every path field, so Save removes their keys.
    p->DefaultPathsButton();
    p->SaveButton();
    // Both paths were stored at the start of the test, so their absence shows a removal and not
    // just a value that was never there.
    EXPECT_FALSE(Stored().contains("QueryLogPath"));
    EXPECT_FALSE(Stored().contains("SQLPlusPath"));
}

// Answers the next font panel with font as soon as it is shown.
void AnswerFontPanel(const QFont &font)
{
    // Has to be started before the button that opens the panel, because that call does not return
    // until the modal panel is answered; the timer fires inside the panel's own event loop. The
    // font is captured by value, as this function has returned by then.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, font] {
        // The cast gives null while no modal widget is up, or when it is not a font panel; that
        // tick does nothing and the next one tries again.
        if (auto *panel = qobject_cast<QFontDialog *>(QApplication::activeModalWidget())) {
            panel->setCurrentFont(font);
            panel->accept();
            // The timer is still emitting timeout here, so it is deleted later from the event loop
            // and not inside its own callback.
            poll->deleteLater();
        }
    });
    poll->start(10);
}

TEST(PreferencesWindow, FontPanelAnswersTheRowThatOpenedIt)
{
    Store({});
    Window w;
    Preferences *p = w.window;
    EXPECT_EQ(p->toolbarDefaultItemIdentifiers(), QStringList({"general", "tabs", "grids", "fontsandcolors",
                                                               "filepaths", "sqleditors", "environments"}));
    EXPECT_EQ(p->toolbarSelectableItemIdentifiers(), p->panes());
    // The editor row serves as the control: its text is compared again after each answer that is
    // not meant for it.
    const QString editorText = p->syntaxFontTextField->text();
    QFont big(QStringLiteral("Monospace"));
    big.setPointSizeF(40);
    // Before any Select click the panel's answer goes to no row.
    p->changeFont(big);
    EXPECT_EQ(p->syntaxFontTextField->text(), editorText);

    // The default button puts the grid row into a known state, and the fonts pane is then the
    // current one. The field height it gives is the base for the comparison below.
    p->syntaxGridFontDefaultButton();
    EXPECT_EQ(p->currentPaneName(), "fontsandcolors");
    const int defaultHeight = p->syntaxGridFontTextField->maximumHeight();
    EXPECT_GE(defaultHeight, 22);
    AnswerFontPanel(big);
    p->syntaxGridFontSelectButton();
    // The panel's 40 points reach the grid row: its field uses that font, its text ends in the
    // size with one decimal, and its height limit grows beyond the one for the default font.
    EXPECT_EQ(p->syntaxGridFontTextField->font().pointSizeF(), 40);
    EXPECT_TRUE(p->syntaxGridFontTextField->text().endsWith(" 40.0"));
    EXPECT_GT(p->syntaxGridFontTextField->maximumHeight(), defaultHeight);
    EXPECT_EQ(p->syntaxFontTextField->text(), editorText);
    p->SaveButton();
    // The font is read back from the stored map, so this covers both how Save writes it and how it
    // is decoded.
    EXPECT_EQ(Preferences::getSyntaxGridFont(Stored()).pointSizeF(), 40);
}

// The environment writer edits the bundle's Info.plist through the program's own --set-environment;
// here a runner stands in for the program and edits the test's own bundle file the same way.
class EnvironmentTest : public testing::Test
{
protected:
    // Gives each test a property list without LSEnvironment, fresh hooks, unset variables, no
    // schedule file and an empty stored map. If the ASSERT fails, the test body is skipped but
    // TearDown still runs.
    void SetUp() override
    {
        QDir().mkpath(QFileInfo(MainBundle::infoPlistPath()).path());
        ASSERT_TRUE(WritePlistFile(MainBundle::infoPlistPath(), QVariantMap{{"CFBundleName", "test"}}));
        // Expects the arguments "--set-environment", a name and a value, and returns 0 for
        // success. The run is recorded before anything else, so refused and ignored runs are
        // counted as well.
        Preferences::setPrivilegedRunner([this](const QString &program, const QStringList &arguments) {
            runs.append(QStringList{program} + arguments);
            // The touch is recorded but not carried out, and it returns before the failure
            // switches, so those apply to the environment writes.
            if (program == QLatin1String("/usr/bin/touch"))
                return 0;
            if (failAt == runs.size())
                return 7;
            if (ignoreWrites)
                return 0;
            // The file is read, changed in one variable and written back, so other entries such as
            // CFBundleName and variables from earlier runs survive.
            QVariant info;
            ReadPlistFile(MainBundle::infoPlistPath(), &info);
            QVariantMap map = info.toMap();
            QVariantMap environment = map.value("LSEnvironment").toMap();
            // An empty value means removal, which is how a variable is cleared from the bundle.
            if (arguments.value(2).isEmpty())
                environment.remove(arguments.value(1));
            else
                environment.insert(arguments.value(1), arguments.value(2));
            map.insert("LSEnvironment", environment);
            return WritePlistFile(MainBundle::infoPlistPath(), map) ? 0 : 1;
        });
        Preferences::setAlertPresenter([this](const QString &, const QString &message, bool) {
            alerts.append(message);
            return alertAnswer;
        });
        for (const char *name : {"ORACLE_HOME", "LD_LIBRARY_PATH", "TNS_ADMIN"})
            ::unsetenv(name);
        QFile::remove(KorvaneApplicationSupportFolder() + "/schedule.plist");
        Store({});
    }
    // Both hooks hold a pointer to this fixture object, which is destroyed after the test, so they
    // are cleared here. The client folder goes too, or the next test would find a bundle that
    // offers a client.
    void TearDown() override
    {
        Preferences::setPrivilegedRunner({});
        Preferences::setAlertPresenter({});
        QFile::remove(MainBundle::infoPlistPath());
        QDir(Preferences::BundledInstantClientPath()).removeRecursively();
    }
    // A bundle that carries a client library of its own.
    static void BundleAClient(const char *name = "libclntsh.so")
    {
        // Leaves an empty file: its name and presence are what the tests vary, and it is not a
        // library that could be loaded.
        ASSERT_TRUE(QDir().mkpath(Preferences::BundledInstantClientPath()));
        QFile library(Preferences::BundledInstantClientPath() + "/" + name);
        ASSERT_TRUE(library.open(QIODevice::WriteOnly));
    }
    // Reads the file anew on each call, so it shows what the runner has written so far. A file
    // without LSEnvironment gives an empty map.
    QVariantMap BundleEnvironment() const
    {
        QVariant info;
        ReadPlistFile(MainBundle::infoPlistPath(), &info);
        return info.toMap().value("LSEnvironment").toMap();
    }

    // One entry per run, the program first and its arguments after it, so mid(1) gives the
    // arguments alone.
    QList<QStringList> runs;
    QStringList alerts;
    // The number of the run that fails, counted from 1. With 2, the first write succeeds and the
    // second returns 7; 0 matches no run, since the list has at least one entry when it is
    // compared.
    int failAt = 0;
    // Makes the runner report success without changing the file, so a test can tell whether the
    // result is read back.
    bool ignoreWrites = false;
    // Read when the alert is raised, so a test can change it after SetUp; false stands for Cancel.
    bool alertAnswer = true;
};

// SaveEnv takes the home, the library folder and the TNS folder. The empty home removes
// ORACLE_HOME from the bundle and also from this process, where "/old" was set before.
TEST_F(EnvironmentTest, BundledClientIsWrittenIntoTheBundleAndTheProcess)
{
    ::setenv("ORACLE_HOME", "/old", 1);
    ASSERT_TRUE(Preferences::SaveEnv(QString(), Preferences::BundledInstantClientPath(), "/tns"));
    const QVariantMap environment = BundleEnvironment();
    EXPECT_FALSE(environment.contains("ORACLE_HOME"));
    EXPECT_TRUE(environment.value("LD_LIBRARY_PATH").toString().endsWith("Contents/OCI"));
    EXPECT_EQ(environment.value("TNS_ADMIN").toString(), "/tns");
    EXPECT_EQ(std::getenv("ORACLE_HOME"), nullptr);
    EXPECT_STREQ(std::getenv("TNS_ADMIN"), "/tns");
    // Three variables are written one by one, then the bundle itself is touched. The first run
    // carries an empty value for ORACLE_HOME, which the runner treats as a removal.
    ASSERT_EQ(runs.size(), 4);
    EXPECT_EQ(runs[0].mid(1), QStringList({"--set-environment", "ORACLE_HOME", ""}));
    EXPECT_EQ(runs[3], QStringList({"/usr/bin/touch", "-f", MainBundle::bundlePath()}));
}

TEST_F(EnvironmentTest, AFailedWriteStopsAndIsReported)
{
    failAt = 2;
    EXPECT_FALSE(Preferences::SaveEnv("/home", "/lib", "/tns"));
    // The second write is refused, so neither the third variable nor the touch is attempted, and
    // the single alert carries the exit code 7.
    EXPECT_EQ(runs.size(), 2);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].contains("7"));
    // The variable written before stays written.
    EXPECT_EQ(BundleEnvironment().value("ORACLE_HOME").toString(), "/home");

    // A run that answers 0 without writing is a failure too.
    runs.clear();
    failAt = 0;
    ignoreWrites = true;
    EXPECT_FALSE(Preferences::SaveEnv("/other", "/lib", "/tns"));
    // The file still says "/home" while "/other" was asked for, so SaveEnv stops after this one
    // run although the runner answered 0.
    EXPECT_EQ(runs.size(), 1);
}

TEST_F(EnvironmentTest, PaneRecordsOciOnlyAfterASuccessfulWrite)
{
    // The client has to be in the bundle before a window is built, otherwise its box is not
    // offered.
    BundleAClient();
    const QString schedule = KorvaneApplicationSupportFolder() + "/schedule.plist";
    {
        // Saving without touching the pane runs nothing.
        Window w;
        w.window->SaveButton();
        EXPECT_TRUE(runs.isEmpty());
        EXPECT_FALSE(Stored().contains("oci"));
        EXPECT_FALSE(QFile::exists(schedule));
    }
    ASSERT_TRUE(
        WritePlistFile(schedule, QVariantMap{{"Jobs", QVariantList{QVariantMap{{"name", "nightly"}}}}}));
    {
        Window w;
        w.window->EnvironmentAuthView->click();
        EXPECT_TRUE(w.window->chkUseBundledInstantClient->isEnabled());
        w.window->txtTNSAdmin->setText("/tns");
        // setText() does not emit textEdited as typing does, so the test marks the environment as
        // changed by hand.
        w.window->shouldSaveEnv = true;
        failAt = 1;
        w.window->SaveButton();
        EXPECT_FALSE(Stored().contains("oci"));
    }
    failAt = 0;
    runs.clear();
    Window w;
    // The pane starts locked and its controls are disabled until this click, and a click on a
    // disabled box would have no effect.
    w.window->EnvironmentAuthView->click();
    w.window->chkUseBundledInstantClient->click();
    EXPECT_EQ(w.window->txtDynamicLibrary->text(), Preferences::BundledInstantClientPath());
    // With the bundle's client the library folder is filled in and the home field is closed, which
    // is why the record below holds an empty ORACLE_HOME.
    EXPECT_FALSE(w.window->txtOracleHome->isEnabled());
    w.window->SaveButton();
    const QVariantMap oci = Stored().value("oci").toMap();
    EXPECT_EQ(oci.value("fUseBundledInstantClient"), QVariant(true));
    EXPECT_EQ(oci.value("ORACLE_HOME").toString(), "");
    QVariant written;
    ASSERT_TRUE(ReadPlistFile(schedule, &written));
    EXPECT_EQ(written.toMap().value("oci").toMap().value("LD_LIBRARY_PATH").toString(),
              Preferences::BundledInstantClientPath());
    // The environment is added to the schedule file beside what is there: the one job written
    // earlier has to survive.
    EXPECT_EQ(written.toMap().value("Jobs").toList().size(), 1);
}

// A refused write is told once and leaves the window open on the edits: closing would throw them away, and
// the next Save, once the bundle can be written, stores them.
TEST_F(EnvironmentTest, SaveAfterAFailedWriteKeepsTheWindowOpenOnTheEditsAndTriesAgain)
{
    const QString schedule = KorvaneApplicationSupportFolder() + "/schedule.plist";
    const QVariantMap jobs{{"Jobs", QVariantList{QVariantMap{{"name", "nightly"}}}}};
    ASSERT_TRUE(WritePlistFile(schedule, jobs));
    Window w;
    w.showPane("environments");
    QTest::mouseClick(w.window->EnvironmentAuthView, Qt::LeftButton);
    QTest::keyClicks(w.window->txtTNSAdmin, "/tns");
    // Moves to another pane before saving, so the check below shows that a failed write brings the
    // environment pane back to the front.
    w.showPane("general");
    auto *save = w.window->findChild<QPushButton *>("SaveButton");
    ASSERT_TRUE(save);

    failAt = 1;
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(alerts.size(), 1) << "the failure is told once";
    EXPECT_TRUE(w.window->isVisible()) << "the window stays open";
    EXPECT_EQ(w.window->currentPaneName(), "environments");
    EXPECT_EQ(w.window->txtTNSAdmin->text(), "/tns");
    EXPECT_TRUE(w.window->txtTNSAdmin->isEnabled()) << "still unlocked";
    EXPECT_FALSE(BundleEnvironment().contains("TNS_ADMIN"));
    EXPECT_FALSE(Stored().contains("oci"));
    QVariant untouched;
    ASSERT_TRUE(ReadPlistFile(schedule, &untouched));
    // The schedule file has to equal the map written at the start: neither it nor the stored
    // record changes before the bundle has been written.
    EXPECT_EQ(untouched.toMap(), jobs);

    failAt = 0;
    alerts.clear();
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_FALSE(w.window->isVisible()) << "written, Save closes the window";
    EXPECT_EQ(BundleEnvironment().value("TNS_ADMIN").toString(), "/tns");
    EXPECT_EQ(Stored().value("oci").toMap().value("TNS_ADMIN").toString(), "/tns");
    QVariant written;
    ASSERT_TRUE(ReadPlistFile(schedule, &written));
    EXPECT_EQ(written.toMap().value("oci").toMap().value("TNS_ADMIN").toString(), "/tns");
    EXPECT_EQ(written.toMap().value("Jobs"), jobs.value("Jobs"));
}

// A build whose bundle holds no client cannot offer it: ticked and saved, the library path would name a
// missing folder and the next open would fail to load the client.
TEST_F(EnvironmentTest, TheBundlesClientIsOfferedOnlyWhenTheBundleHoldsOne)
{
    // The folder alone is not enough, and neither is some other file in it. A version suffix after
    // libclntsh.so is accepted.
    const struct
    {
        const char *name;
        const char *library; // the file in the bundle's client folder, none when null
        bool offered;
    } cases[] = {
        {"no client folder", nullptr, false},
        {"a folder without the library", "readme.txt", false},
        {"the client library", "libclntsh.so", true},
        {"a versioned client library", "libclntsh.so.12.1", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file left by the case before, so each case starts without a client folder.
        // The property list does keep its content, which is why the cases that expect no library
        // path stand before those that write one.
        QDir(Preferences::BundledInstantClientPath()).removeRecursively();
        if (c.library)
            BundleAClient(c.library);
        runs.clear();
        Store({});
        for (const char *name : {"ORACLE_HOME", "LD_LIBRARY_PATH", "TNS_ADMIN"})
            ::unsetenv(name);
        Window w;
        w.showPane("environments");
        QTest::mouseClick(w.window->EnvironmentAuthView, Qt::LeftButton);
        QCheckBox *bundled = w.window->chkUseBundledInstantClient;
        EXPECT_EQ(bundled->isEnabled(), c.offered);
        EXPECT_EQ(bundled->toolTip().isEmpty(), c.offered) << "the box says why it cannot be chosen";
        // A disabled box ignores the click, so where no client is offered nothing is edited, and
        // Save writes no library path and records no bundled client.
        QTest::mouseClick(bundled, Qt::LeftButton);
        EXPECT_EQ(bundled->isChecked(), c.offered);
        QTest::mouseClick(w.window->findChild<QPushButton *>("SaveButton"), Qt::LeftButton);
        const bool written = BundleEnvironment().value("LD_LIBRARY_PATH").toString().endsWith("Contents/OCI");
        EXPECT_EQ(written, c.offered);
        EXPECT_EQ(Stored().value("oci").toMap().value("fUseBundledInstantClient").toBool(), c.offered);
    }
}

// An environment recorded with the bundle's client is not shown as chosen by a build that holds none.
TEST_F(EnvironmentTest, ARecordedBundleClientTheBuildLacksIsShownUnticked)
{
    // Both the stored record and the process variable point to the bundle's client, while SetUp
    // has put none there. The window has to go by what the bundle holds.
    Store({{"oci", QVariantMap{{"fUseBundledInstantClient", true}}}});
    ::setenv(Preferences::kLibraryPathVariable.toLocal8Bit().constData(),
             Preferences::BundledInstantClientPath().toLocal8Bit().constData(), 1);
    Window w;
    w.showPane("environments");
    QTest::mouseClick(w.window->EnvironmentAuthView, Qt::LeftButton);
    EXPECT_FALSE(w.window->chkUseBundledInstantClient->isChecked());
    EXPECT_TRUE(w.window->txtDynamicLibrary->isEnabled()) << "the library folder can be named";
}

TEST_F(EnvironmentTest, LockingWithEditsAsksAndCancelDropsThem)
{
    ::setenv("TNS_ADMIN", "/from-env", 1);
    // TNS_ADMIN is set before the window is built, because the field shows the process's value;
    // that is also the text it returns to when edits are dropped.
    Window w;
    // The button shows the lock its text asks to click, shut or open as the pane is.
    QToolButton *lock = w.window->EnvironmentAuthView;
    // The icon is drawn into an image so that the pixels are compared; two icon objects with the
    // same picture then count as equal.
    const auto picture = [lock] { return lock->icon().pixmap(24, 24).toImage(); };
    ASSERT_FALSE(lock->icon().isNull()) << "\"" << lock->text().toStdString() << "\" with no lock";
    EXPECT_NE(lock->toolButtonStyle(), Qt::ToolButtonTextOnly);
    const QImage shut = picture();
    SaveScreenshotIfAsked(lock, QStringLiteral("preferences-environment-lock"));
    lock->click();
    EXPECT_NE(picture(), shut) << "unlocked, the lock opens";
    lock->click();
    EXPECT_EQ(picture(), shut);
    w.window->EnvironmentAuthView->click();
    w.window->txtTNSAdmin->setText("/edited");
    w.window->shouldSaveEnv = true;
    alertAnswer = false;
    // The fourth click on the lock: open, shut, open, and now shut with edits pending. It asks
    // once, Cancel writes nothing, the field goes back from "/edited" to "/from-env", and the pane
    // is locked all the same.
    w.window->EnvironmentAuthView->click();
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_EQ(w.window->txtTNSAdmin->text(), "/from-env");
    EXPECT_FALSE(w.window->txtTNSAdmin->isEnabled());
}

TEST_F(EnvironmentTest, LaunchCheck)
{
    struct Case
    {
        const char *name;
        QVariantMap oci;
        std::map<std::string, std::string> environment;
        bool alert;
    };
    const QString bundled = Preferences::BundledInstantClientPath();
    // Compares a stored record with the process's variables. A record lacking some of its keys
    // raises no alert, and ORACLE_HOME does not count when the bundle's client is used. In the
    // last case "/h" was recorded but "/other" is set, so the user is asked.
    const Case cases[] = {
        {"incomplete record", {{"ORACLE_HOME", "/x"}}, {}, false},
        {"bundled client ignores ORACLE_HOME",
         {{"fUseBundledInstantClient", true},
          {"ORACLE_HOME", ""},
          {"LD_LIBRARY_PATH", bundled},
          {"TNS_ADMIN", "/t"}},
         {{"ORACLE_HOME", "/anything"}, {"LD_LIBRARY_PATH", bundled.toStdString()}, {"TNS_ADMIN", "/t"}},
         false},
        {"unset TNS_ADMIN equals an empty one",
         {{"fUseBundledInstantClient", false},
          {"ORACLE_HOME", "/h"},
          {"LD_LIBRARY_PATH", "/l"},
          {"TNS_ADMIN", ""}},
         {{"ORACLE_HOME", "/h"}, {"LD_LIBRARY_PATH", "/l"}},
         false},
        {"changed home",
         {{"fUseBundledInstantClient", false},
          {"ORACLE_HOME", "/h"},
          {"LD_LIBRARY_PATH", "/l"},
          {"TNS_ADMIN", ""}},
         {{"ORACLE_HOME", "/other"}, {"LD_LIBRARY_PATH", "/l"}},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        // A case sets just the variables it lists, so the ones from the case before have to go
        // first; the unset TNS_ADMIN case depends on it.
        for (const char *name : {"ORACLE_HOME", "LD_LIBRARY_PATH", "TNS_ADMIN"})
            ::unsetenv(name);
        for (const auto &[name, value] : c.environment)
            ::setenv(name.c_str(), value.c_str(), 1);
        Store({{"oci", c.oci}});
        alertAnswer = false;
        // False means the launch goes on: either nothing differs, or the user chose Cancel.
        EXPECT_FALSE(Preferences::CheckEnvironmentWhenLaunch());
        EXPECT_EQ(alerts.size(), c.alert ? 1 : 0);
        // Cancel forgets the record, so later launches stay silent.
        EXPECT_EQ(Stored().contains("oci"), !c.alert);
    }
    // OK writes the recorded environment again; the program then quits to take it up.
    Store({{"oci", cases[3].oci}});
    // The variables of the last case are still set, so its record differs from them again. With OK
    // the recorded "/h" goes into the bundle in place of "/other".
    alertAnswer = true;
    runs.clear();
    EXPECT_TRUE(Preferences::CheckEnvironmentWhenLaunch());
    EXPECT_EQ(BundleEnvironment().value("ORACLE_HOME").toString(), "/h");
}

} // namespace
