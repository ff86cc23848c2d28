#pragma once

// What the tests of the transfer tabs in the started program share: the program with its whole
// install list on the demo connection, a second stand-in user to copy or compare into, and the tabs
// of one kind opened from a menu as a click opens them.

#include "MainWindowFixture.h"
#include "platform/Localized.h"
#include "support/TestHome.h"
#include "tests/transfer/InProgramSupport.h"
#include "transfer/SchemaBox.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <string>

// The stand-in also holds the user targetUser (its password its name) and, as the demo set-up has it,
// the administrator demoadmin (the DBA role); with a connection name, a connection of targetUser is
// saved under it before the program starts.
template <class Window> class TransferTabInProgram : public DemoMainWindow
{
protected:
    explicit TransferTabInProgram(std::string targetUser, QString targetConnection = QString())
        : m_targetUser(std::move(targetUser)), m_targetConnection(std::move(targetConnection))
    {
    }
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = DemoMainWindow::serverArgs();
        args.insert(args.end(),
                    {"--user", m_targetUser + ":" + m_targetUser, "--user", "demoadmin:demoadmin:dba"});
        return args;
    }
    // Statements of the administrator on a connection of their own, beside the program's.
    void runAsAdmin(const QStringList &statements)
    {
        auto s = TAdmServer::GetInstanceByServerType(3);
        s->sqlConnection()->setAddressNoCopy(address("demoadmin", "demoadmin"));
        ASSERT_TRUE(s->Activate());
        for (const QString &statement : statements) {
            s->sqlConnection()->queryString(statement);
            ASSERT_EQ(s->sqlConnection()->getLastErrorMessage(), "") << statement.toStdString();
        }
        s->Close();
    }
    // The schemas the box of that name lists once its list arrived.
    static QStringList schemasListedIn(Window *window, const char *name)
    {
        auto *schemas = window->view()->template findChild<SchemaBox *>(name);
        EXPECT_TRUE(schemas) << name;
        if (!schemas)
            return {};
        EXPECT_TRUE(WaitFor([schemas] { return !schemas->isListing(); }));
        QStringList listed;
        for (int i = 0; i < schemas->count(); ++i)
            listed << schemas->itemText(i);
        return listed;
    }
    void SetUp() override
    {
        DemoMainWindow::SetUp();
        InstallHooksOnce();
        if (!m_targetConnection.isEmpty())
            saveConnection(m_targetConnection, QString::fromStdString(m_targetUser));
        saveMoreConnections();
        main = started();
    }
    // Further connections the tree lists from its start.
    virtual void saveMoreConnections() {}
    void TearDown() override
    {
        // A copy still running on its own thread is stopped before its tab goes.
        if constexpr (requires(Window * window) {
                          window->StopButton();
                          window->isRunning();
                      }) {
            for (Window *window : windows()) {
                window->StopButton();
                WaitFor([window] { return !window->isRunning(); });
            }
        }
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (item->tabView() && item->identifier() != main->controllerObject())
                item->tabView()->tabControl()->closeTab(item);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main.reset();
        DemoMainWindow::TearDown();
    }
    static QList<Window *> windows()
    {
        QList<Window *> found;
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (auto *window = qobject_cast<Window *>(item->identifier()))
                found << window;
        return found;
    }
    static KRVTabViewItem *tabOf(Window *window)
    {
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (item->identifier() == window)
                return item;
        return nullptr;
    }
    QMenu *schemaRowMenu()
    {
        return main->connectionTree()->colorDelegate().menuForRow(
            main->connectionTree(),
            main->connectionTree()->rowForIndex(main->connectionTree()->currentIndex()));
    }
    // Triggers the menu's item of the tag as a click does, after the validation the menu's opening
    // runs, expecting it enabled and titled as told; answers the tab it opened.
    Window *openTabFrom(QMenu *menu, int tag, const QString &title)
    {
        QAction *item = ItemWithTag(menu, tag);
        EXPECT_TRUE(item);
        if (!item)
            return nullptr;
        emit menu->aboutToShow();
        EXPECT_TRUE(item->isEnabled());
        EXPECT_EQ(item->text(), title);
        const qsizetype before = windows().size();
        item->trigger();
        QCoreApplication::processEvents();
        return windows().size() > before ? windows().last() : nullptr;
    }
    // Closing the tab while its run goes on asks first, in the alert of the name with the text of the
    // key: No keeps the tab and its run, Yes closes it and its window goes. betweenAnswers runs after
    // the No.
    void closeWhileRunning(Window *window, const QString &alertName, const char *textKey,
                           const std::function<void()> &betweenAnswers = {})
    {
        KRVTabViewItem *item = tabOf(window);
        ASSERT_TRUE(item);
        const auto answerClose = [alertName, textKey](QMessageBox::StandardButton button) {
            QTimer::singleShot(0, [alertName, textKey, button] {
                QMessageBox *alert = nullptr;
                for (QWidget *widget : QApplication::allWidgets())
                    if (auto *box = qobject_cast<QMessageBox *>(widget);
                        box && box->objectName() == alertName && box->isVisible())
                        alert = box;
                ASSERT_TRUE(alert) << "closing a running tab asks first";
                EXPECT_EQ(alert->text(), Localized(textKey));
                alert->button(button)->click();
            });
        };
        item->tabView()->tabControl()->closeTab(item);
        answerClose(QMessageBox::No);
        QTest::qWait(100); // No keeps the tab: a close would come within it
        ASSERT_EQ(windows().size(), 1) << "No keeps the tab";
        EXPECT_TRUE(window->isRunning());

        if (betweenAnswers)
            betweenAnswers();
        QPointer<QObject> alive(window);
        item->tabView()->tabControl()->closeTab(item);
        answerClose(QMessageBox::Yes);
        ASSERT_TRUE(WaitFor([&] { return windows().isEmpty(); }, 10000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(alive) << "the closed tab's window is gone";
    }
    // Types into the field of that name: a text field or a schema box.
    static void set(Window *window, const char *name, const QString &text)
    {
        if (auto *box = window->view()->template findChild<QComboBox *>(name))
            box->setCurrentText(text);
        else
            window->view()->template findChild<QLineEdit *>(name)->setText(text);
    }
    static QString logOf(Window *window)
    {
        return window->view()->template findChild<QPlainTextEdit *>("log")->toPlainText();
    }
    QString folder() const { return QString::fromStdString(korvane::test::TestHomePath()); }

    std::unique_ptr<MainWindowUnderTest> main;

private:
    std::string m_targetUser;
    QString m_targetConnection;
};
