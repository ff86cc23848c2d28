#pragma once

// A main window controller started against the stand-in server, with saved connections written
// through the model as the connection dialogs write them. started() answers the window through
// MainWindowUnderTest; the controller's own tests ask for started<KorvaneMain>() and include its header.

#include "Common/ServerType.h"
#include "MainWindowLookups.h"
#include "MainWindowUnderTest.h"
#include "OracleTestSupport.h"
#include "ScreenshotIfAsked.h"
#include "access/SQLConnectionBase.h"
#include "app/ApplicationFolders.h"
#include "app/CloudCenter.h"
#include "app/PlistManager.h"
#include "model/SafePath.h"
#include "model/SavedConnectionKeys.h"
#include "model/TAdmQuery.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "support/PostedCalls.h"
#include "support/RunEventsUntil.h"
#include "support/TestHome.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/tabs/KorvaneMainTabViewItem.h"
#include "ui/tabs/TabControlView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <optional>

// A signed-in cloud centre that records the queries whose cloud information is asked for.
class CloudInformationRecorder : public CloudCenter
{
public:
    bool isLogin() const override { return true; }
    QString uuid() const override { return "U-1"; }
    QString korvaneID() const override { return "ada@example.com"; }
    void fetchQueryCloudInformation(const std::shared_ptr<TAdmQuery> &query) override
    {
        asked << query->name();
    }
    QStringList asked;
};

// A double click on the row as the window system delivers it (press, release, double click, release),
// the row scrolled into view first.
inline void DoubleClickRow(QAbstractItemView *view, const QModelIndex &row)
{
    view->scrollTo(row);
    view->doItemsLayout();
    const QPoint at = view->visualRect(row).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
}

// Answers the password box of the connections whenever it shows: the text, or cancel for none.
// With the field "getinfofield" it answers the common input box instead (a name prompt).
class PasswordPromptAnswer
{
public:
    explicit PasswordPromptAnswer(std::optional<QString> password, const char *fieldName = "getpasswordfield")
        : m_password(std::move(password))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this, fieldName] {
            QWidget *w = QApplication::activeModalWidget();
            auto *field = w ? w->findChild<QLineEdit *>(fieldName) : nullptr;
            if (!field || field->isHidden())
                return;
            ++asked;
            title = w->windowTitle();
            if (auto *label = w->findChild<QLabel *>("getinfolabel"))
                this->label = label->text();
            if (m_password)
                field->setText(*m_password);
            w->findChild<QPushButton *>(m_password ? "GetInfoOKButton" : "GetInfoCancelButton")->click();
        });
        m_poll.start(10);
    }
    void stop() { m_poll.stop(); }
    int asked = 0;
    QString label;
    QString title;

private:
    std::optional<QString> m_password;
    QTimer m_poll;
};

// With KORVANE_SCREENSHOT_DIR set, saves a picture of the window there as <name>.png.
inline void saveScreenshot(QWidget *window, const char *name)
{
    SaveScreenshotIfAsked(window, QString::fromUtf8(name));
}

// The menu of the main window's menu bar titled by the localized key (null when none is).
template <class Main> QMenu *MainMenuTitled(Main &main, const char *key)
{
    return MenuOfBarTitled(main.mainMenuBar(), key);
}

// The tests of one program share its settings file: what one saves, the next one would start
// with. Wipes the saved connections, their view settings and the deleted cloud ones.
// The grids' column layouts a test before this one left in the defaults (resized or moved columns are
// kept per grid name): each test starts with the layouts of a first run.
inline void forgetStoredColumnLayouts()
{
    UserDefaults &defaults = UserDefaults::standard();
    const QVariantMap stored = defaults.dictionary();
    for (auto it = stored.begin(); it != stored.end(); ++it)
        if (it.key().startsWith(QLatin1String("NSTableView Columns ")))
            defaults.removeValue(it.key());
}

inline void forgetStoredConnections()
{
    const QString entry = PreferenceKeyNameByServerType(kServerTypeOracle);
    QVariantMap &settings = LoadSettings();
    if (settings.value(entry).typeId() == QMetaType::QVariantMap) {
        QVariantMap typeEntry = settings.value(entry).toMap();
        for (const char *key : {"servers", "serverspreferences", "cloudprojectservers",
                                "cloudprojectserverspreferences", "deletedprojectservers"})
            typeEntry.remove(QString::fromLatin1(key));
        settings.insert(entry, typeEntry);
    }
    SynchronizeSettings();
}

// Answers every confirmation box of the name with the button of the key ("ok" unless told) and
// closes any other modal box, recording the confirmations' texts and the other boxes' informative
// texts (the server's messages).
class ConfirmationAnswer
{
public:
    explicit ConfirmationAnswer(const QString &confirmationName, const char *buttonKey = "ok")
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this, confirmationName, buttonKey] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (box->objectName() != confirmationName) {
                alerts << box->informativeText();
                box->done(0);
                return;
            }
            confirmations << box->text();
            for (QAbstractButton *button : box->buttons())
                if (button->text() == Localized(buttonKey))
                    button->click();
        });
        m_poll.start(10);
    }
    QStringList confirmations;
    QStringList alerts;

private:
    QTimer m_poll;
};

// The sheets of the name shown now, as "text|informative text", each closed once read; when some are
// expected, waits (bounded) until that many are shown. A sheet does not block its caller: a test waits
// for it instead.
// Answers the model's question before a move of queries with OK whenever it shows, counting the times.
class MoveQuestionAnswer
{
public:
    MoveQuestionAnswer()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box->informativeText() != Localized("rusuremovequery"))
                return;
            ++asked;
            for (QAbstractButton *button : box->buttons())
                if (button->text() == Localized("ok"))
                    button->click();
        });
        m_poll.start(10);
    }
    void stop() { m_poll.stop(); }
    int asked = 0;

private:
    QTimer m_poll;
};

inline QStringList TakeShownSheets(const QString &name, int expected = 0)
{
    const auto shown = [&name] {
        QList<QMessageBox *> boxes;
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(widget);
                box && box->objectName() == name && box->isVisible())
                boxes << box;
        return boxes;
    };
    if (expected > 0)
        RunEventsUntil([&] { return shown().size() >= expected; }, 10000);
    QStringList texts;
    for (QMessageBox *box : shown()) {
        texts << box->text() + u'|' + box->informativeText();
        box->done(0);
    }
    return texts;
}

class MainWindow : public OracleStandinTest
{
protected:
    void SetUp() override
    {
        OracleStandinTest::SetUp();
        TAdmServer::servers().clear();
        TAdmServer::serversRemained().clear();
        forgetStoredConnections();
        forgetStoredColumnLayouts();
    }
    void TearDown() override
    {
        for (const TAdmServerPtr &s : TAdmServer::servers())
            s->Close();
        TAdmServer::servers().clear();
        TAdmServer::serversRemained().clear();
        forgetStoredConnections();
    }
    // Runs the statements as scott on a connection of their own, before any window is up.
    void runAsScott(const QStringList &statements) { runAs("scott", "tiger", statements); }
    void runAs(const QString &login, const QString &password, const QStringList &statements)
    {
        auto s = TAdmServer::GetInstanceByServerType(3);
        s->sqlConnection()->setAddressNoCopy(address(login, password));
        ASSERT_TRUE(s->Activate());
        for (const QString &statement : statements) {
            s->sqlConnection()->queryString(statement);
            ASSERT_EQ(s->sqlConnection()->getLastErrorMessage(), "") << statement.toStdString();
        }
        s->Close();
    }
    // Statements of a login whose password is its name (demo, a schema of a test's own), likewise.
    void runAs(const char *login, const QStringList &statements)
    {
        auto s = TAdmServer::GetInstanceByServerType(3);
        s->sqlConnection()->setAddressNoCopy(address(login, login));
        ASSERT_TRUE(s->Activate());
        for (const QString &statement : statements) {
            s->sqlConnection()->queryString(statement);
            ASSERT_EQ(s->sqlConnection()->getLastErrorMessage(), "") << statement.toStdString();
        }
        s->Close();
    }
    void runAsDemo(const QStringList &statements) { runAs("demo", statements); }
    // Saves a connection to the stand-in through the model, as the connection dialogs do.
    void saveConnection(const QString &name, const QString &login, const QVariantMap &more = {})
    {
        QVariantMap settings{{"connectionname", name}, {"username", login},
                             {"host", "127.0.0.1"},    {"port", QString::number(server->port())},
                             {"connectionmode", 0},    {"defaultdatabase", "ORCL"},
                             {"savepassword", 0}};
        settings.insert(more);
        auto s = TAdmServer::CreateServerFromServerDictionary(settings, 3);
        ASSERT_TRUE(s);
        TAdmServer::servers() << s;
        TAdmServer::saveOneServerToPlist(s.get());
        TAdmServer::servers().clear();
    }
    // Opens the first saved connection from its tree row, answering scott's password.
    template <class Main> TAdmServerPtr openFirstConnection(Main &main)
    {
        const TAdmServerPtr first = TAdmServer::servers().value(0);
        if (!first)
            return nullptr;
        PasswordPromptAnswer answer(QString("tiger"));
        main.connectionTree()->setCurrentIndex(main.connectionTreeModel()->index(0, 0));
        main.OpenConnection(first.get());
        RunPostedCalls(); // the opening's queued updates
        return first;
    }
    // The selected connection, expected open (the server's message when it is not).
    template <class Main> static TAdmServerPtr selectedOpenServer(const Main &main)
    {
        const TAdmServerPtr server = main.GetSelectedServer();
        EXPECT_TRUE(server && server->Active())
            << (server ? server->sqlConnection()->getLastErrorMessage().toStdString() : "no selection");
        return server;
    }
    template <class Main = MainWindowUnderTest> std::unique_ptr<Main> started()
    {
        auto main = std::make_unique<Main>();
        main->awakeFromNib();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main->window()));
        return main;
    }
};

// Saves the demo connection as the demo set-up (standins/demo/AddDemoConnection.cpp) does: net service
// name KORVANE_DEMO, user demo, no saved password, the save folder a new connection gets.
inline void SaveDemoConnection(const QString &name = QStringLiteral("KORVANE_DEMO"),
                               const QString &user = QStringLiteral("demo"))
{
    const QVariantMap settings{
        {SavedConnectionKey::Name, name},
        {SavedConnectionKey::UserName, user},
        {SavedConnectionKey::ConnectionMode, 1},
        {SavedConnectionKey::ServiceName, "KORVANE_DEMO"},
        {SavedConnectionKey::SavePassword, 0},
        {SavedConnectionKey::SavePath,
         SafeChildPath(KorvaneApplicationSupportFolderByServerType(kServerTypeOracle), name)},
    };
    auto saved = TAdmServer::CreateServerFromServerDictionary(settings, kServerTypeOracle);
    ASSERT_TRUE(saved);
    TAdmServer::servers() << saved;
    TAdmServer::saveOneServerToPlist(saved.get());
    TAdmServer::servers().clear();
}

// The demo connection's net service name KORVANE_DEMO, resolved to the stand-in given (a tnsnames.ora
// of the test's home, as the demo set-up writes one).
template <class Server> void NameTheDemoServiceAfter(const Server &standin)
{
    const QString tns = QString::fromStdString(korvane::test::TestHomePath()) + "/tns";
    QDir().mkpath(tns);
    QFile names(tns + "/tnsnames.ora");
    ASSERT_TRUE(names.open(QIODevice::WriteOnly));
    names.write("KORVANE_DEMO = " + QByteArray::fromStdString(standin.descriptor()) + "\n");
    names.close();
    qputenv("TNS_ADMIN", tns.toLocal8Bit());
}

// The stand-in holds the demo schema as standins/start-demo.sh seeds it (its units and statistics
// included), and the demo connection is saved as the demo set-up saves it:
// net service name KORVANE_DEMO, user demo, no saved password.
// The stand-in as the demo set-up starts it: the demo user and its seeded schema.
inline std::vector<std::string> DemoServerArgs()
{
    const std::string demo = qEnvironmentVariable("KORVANE_SOURCE_DIR").toStdString() + "/standins/demo/";
    return {"--user",
            "demo:demo",
            "--seed",
            "demo=" + demo + "demo.sql",
            "--seed-statements",
            "demo=" + demo + "demo-plsql.sql"};
}

class DemoMainWindow : public MainWindow
{
protected:
    std::vector<std::string> serverArgs() const override { return DemoServerArgs(); }
    void SetUp() override
    {
        MainWindow::SetUp();
        NameTheDemoServiceAfter(*server);
        SaveDemoConnection();
    }
    // Opens the demo connection (answering the password prompt) and selects its schema row, with the
    // object list on the kind given (0: the kind it shows).
    template <class Main> static void SelectDemoSchema(Main *main, int listedType = 0)
    {
        PasswordPromptAnswer answer(QString("demo"));
        auto *tree = main->connectionTreeModel();
        main->connectionTree()->setCurrentIndex(ChildNamed(tree, {}, "KORVANE_DEMO"));
        main->OpenConnection(nullptr);
        RunEventsUntil([&] { return main->GetSelectedServer() && main->GetSelectedServer()->Active(); },
                       20000);
        ASSERT_TRUE(main->GetSelectedServer() && main->GetSelectedServer()->Active());

        if (listedType)
            main->setSelectedType(listedType);
        const QModelIndex row = ChildNamed(tree, ChildNamed(tree, {}, "KORVANE_DEMO"), "DEMO");
        ASSERT_TRUE(row.isValid());
        main->connectionTree()->setCurrentIndex(row);
        main->didSelectConnectionTree();
        QCoreApplication::processEvents();
    }
};
