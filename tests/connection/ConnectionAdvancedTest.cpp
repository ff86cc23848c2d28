// The connection dialog's advanced databases list against the stand-in, and the expired-password
// question with the password change at connect time.

#include "ConnectionDialogFixture.h"
#include "app/ApplicationFolders.h"
#include "connection/ExpiredPassword.h"
#include "platform/Localized.h"
#include "support/FileInPlaceOfFolder.h"
#include "support/RunEventsUntil.h"
#include "support/SlowServer.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <thread>

namespace {

// Opens saved connections with the advanced option off, so that each test turns it on itself and
// sees the list being filled.
class AdvancedDialog : public ConnectionDialog
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        // Each user is given as name and password, and the list shows the names in capitals. S2
        // and S10 are there for the order of digit runs; S10 is also a saved name in most tests,
        // which shows whether a user is listed twice.
        return {"--user", "scott:tiger", "--user", "s2:x", "--user", "s10:x", "--user", "alpha:x"};
    }
    // The rows as the table shows them: name, and a mark when checked.
    static QStringList shown(Connection &d)
    {
        QStringList rows;
        AdvDatabaseTableModel *model = d.advDatabaseModel();
        for (int r = 0; r < model->rowCount(); ++r)
            rows << model->index(r, 1).data().toString() +
                        (model->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked ? "*" : "");
        return rows;
    }
    // Waits until the server's part of the list came (or was left out).
    static bool listed(Connection &d)
    {
        // The list arrives through the event loop, so the wait has to run events. It gives false
        // after 30 seconds, which the callers assert on.
        return RunEventsUntil([&] { return !d.isListingAdvDatabases(); }, 30000);
    }
    std::unique_ptr<Connection> openSaved(const QStringList &names, const QVariantMap &accounts)
    {
        auto s = TAdmServer::GetInstanceByServerType(3);
        // Off at first: the click on useadvsettingbutton in the tests is what starts the listing.
        s->useadvsetting = false;
        s->advdatabasenames = names;
        s->advdatabaseaccounts = accounts;
        auto d = open(s, false);
        fillBasic(*d);
        return d;
    }
};

QByteArray blobOf(const QByteArray &password)
{
    QByteArray blob;
    // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT. If storing
    // fails, the test is marked as failed and goes on with whatever the blob holds.
    EXPECT_EQ(StorePassword("korvane", "advdatabases", &blob, password.constData(),
                            static_cast<uint32_t>(password.size())),
              0);
    return blob;
}

TEST_F(AdvancedDialog, TheListHoldsTheSavedNamesThenTheServersUsers)
{
    const QVariantMap accounts{
        {"S10", QVariantMap{{"username", "reader"}, {"passkey", blobOf("s10-secret")}}}};
    // GONE is saved but is no user of the server, while S10 is both. The first must stay in the
    // list and the second must appear once.
    auto d = openSaved({"S10", "GONE"}, accounts);
    // Checks the model's own consistency at each change it signals. In Warning mode it logs a
    // problem and does not fail the test.
    QAbstractItemModelTester tester(d->advDatabaseModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_TRUE(shown(*d).isEmpty()) << "the option is off";
    d->useadvsettingbutton->click();
    ASSERT_TRUE(listed(*d));
    // Checked rows come first, then the unchecked ones, each part sorted by name. S10 keeps the
    // check of its saved row although the server lists it as well.
    EXPECT_EQ(shown(*d), (QStringList{"GONE*", "S10*", "ALPHA", "S2", "SCOTT"}));
    EXPECT_TRUE(d->adddbbutton->isEnabled());

    // A check box moves its row at the next reload, not while clicked.
    const QModelIndex s2 = d->advDatabaseModel()->index(3, 0);
    ASSERT_TRUE(d->advDatabaseModel()->setData(s2, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(shown(*d), (QStringList{"GONE*", "S10*", "ALPHA", "S2*", "SCOTT"}));
    // Coming back to the advanced tab reloads the list. It is done twice without waiting in
    // between, so a second listing has the chance to add users again or to lose the new check on
    // S2.
    d->tabview->setCurrentWidget(d->generaltabitem);
    d->tabview->setCurrentWidget(d->advancedtabitem);
    d->tabview->setCurrentWidget(d->generaltabitem);
    d->tabview->setCurrentWidget(d->advancedtabitem);
    ASSERT_TRUE(listed(*d));
    EXPECT_EQ(shown(*d), (QStringList{"GONE*", "S2*", "S10*", "ALPHA", "SCOTT"}))
        << "Finder order, no doubles";

    // The selected row's account fills the fields; typing goes into the row.
    d->databasetableview->selectRow(2);
    EXPECT_EQ(d->txtAdvDbUsername->text(), "reader");
    EXPECT_EQ(d->_txtAdvDbPassword->text(), "s10-secret");
    // Typed as key presses, which raise textEdited as a user's typing does; setText would not.
    QTest::keyClicks(d->_txtAdvDbPassword, "!");
    // With no row selected there is no account to edit, so the fields are disabled.
    d->databasetableview->clearSelection();
    EXPECT_FALSE(d->txtAdvDbUsername->isEnabled());

    // Turning the option off shows nothing but keeps the rows.
    d->useadvsettingbutton->click();
    EXPECT_TRUE(shown(*d).isEmpty());
    d->useadvsettingbutton->click();
    ASSERT_TRUE(listed(*d));
    EXPECT_EQ(shown(*d).size(), 5);

    // Saved: the checked names and the account with its password blob.
    d->connectionnamefield->setText("advanced");
    d->savebutton->click();
    ASSERT_EQ(d->userAction(), 1);
    const QVariantMap entry = stored().value("advanced").toMap();
    // The names are saved in the order of the list, with S2 checked above now among them; the
    // unchecked ALPHA and SCOTT are left out.
    EXPECT_EQ(entry.value("advdatabasenames").toStringList(), (QStringList{"GONE", "S2", "S10"}));
    const QVariantMap account = entry.value("advdatabaseaccounts").toMap().value("S10").toMap();
    EXPECT_EQ(account.value("username"), "reader");
    QString password;
    // Decrypts the stored account again: the "!" typed into the field must have reached the row
    // and then a new blob.
    Connection::ExtractPassword(&password, account);
    EXPECT_EQ(password, "s10-secret!");
}

TEST_F(AdvancedDialog, AddingRemovingAndAnUnreachableServer)
{
    auto d = openSaved({"S10"}, {});
    d->portfield->setText("1"); // nothing listens there
    d->useadvsettingbutton->click();
    // A failed listing must end too; otherwise this wait would run out. The saved name is then all
    // that remains.
    ASSERT_TRUE(listed(*d));
    EXPECT_EQ(shown(*d), QStringList{"S10*"});
    for (QMessageBox *box : d->findChildren<QMessageBox *>())
        EXPECT_FALSE(box->isVisible()) << "no alert for an unreachable server";

    // Each case starts from the rows the one before it left. Cancel and an empty name add nothing,
    // NEW comes in checked and sorts before S10, and adding S10 again changes nothing.
    const struct
    {
        std::optional<QString> answer;
        QStringList rows;
    } adds[] = {{std::nullopt, {"S10*"}},
                {QString(""), {"S10*"}},
                {QString("NEW"), {"NEW*", "S10*"}},
                {QString("S10"), {"NEW*", "S10*"}}};
    for (const auto &c : adds) {
        // The click on adddbbutton does not return until the name box is closed, so the answer has
        // to come from a timer started beforehand, which runs in the box's own event loop. The
        // dialog owns the timer.
        auto *timer = new QTimer(d.get());
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, answer = c.answer] {
            QWidget *modal = QApplication::activeModalWidget();
            auto *field = modal ? modal->findChild<QLineEdit *>("getinfofield") : nullptr;
            // The box is not open yet; the next tick looks again.
            if (!field)
                return;
            // Stopped before the button is pressed, so that this timer cannot answer the box of
            // the next case.
            timer->stop();
            if (answer)
                field->setText(*answer);
            modal->findChild<QPushButton *>(answer ? "GetInfoOKButton" : "GetInfoCancelButton")->click();
        });
        timer->start();
        d->adddbbutton->click();
        EXPECT_EQ(shown(*d), c.rows) << (c.answer ? c.answer->toStdString() : "cancelled");
    }
    d->removedbbutton->click();
    EXPECT_EQ(shown(*d).size(), 2) << "nothing selected, nothing removed";
    // Row 0 is NEW, added above.
    d->databasetableview->selectRow(0);
    d->removedbbutton->click();
    EXPECT_EQ(shown(*d), QStringList{"S10*"});
}

TEST_F(AdvancedDialog, TheAdvancedTabAsAUserSeesIt)
{
    auto d = openSaved({"S10"}, {{"S10", QVariantMap{{"username", "reader"}, {"passkey", blobOf("x")}}}});
    d->setWindowTitle(Localized("editconnection") + " - Oracle");
    d->connectionnamefield->setText("Sales");
    d->show();
    // The sizes and the visibility checked below mean something once the window is really on the
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    d->tabview->setCurrentWidget(d->advancedtabitem);
    d->useadvsettingbutton->click();
    ASSERT_TRUE(listed(*d));
    d->databasetableview->selectRow(0);
    ASSERT_TRUE(d->databasetableview->isVisible());
    // The list says what it lists: its header names the column of databases.
    QHeaderView *header = d->databasetableview->horizontalHeader();
    EXPECT_TRUE(header->isVisible());
    // A header lower than its font would cut off the text.
    EXPECT_GE(header->height(), header->fontMetrics().height());
    EXPECT_EQ(header->model()->headerData(1, Qt::Horizontal).toString(), Localized("database"));
    // The table's right edge, converted to the dialog's coordinates, must not pass the dialog's
    // own width.
    EXPECT_LE(d->databasetableview->mapTo(d.get(), QPoint(d->databasetableview->width(), 0)).x(), d->width());
    screenshot("connection-advanced.png");
    d->close();
}

TEST(AdvDatabasePassword, ReadsThePasskeyOrAnswersEmpty)
{
    // Comes before the table below, whose initialisers already store passwords through blobOf.
    InstallPasswordManage();
    // A password of 129 characters is one more than the 128 that fit, and it must come back empty,
    // not cut short. Seventeen arbitrary bytes are no blob and give empty as well, as does an
    // entry with no passkey.
    const struct
    {
        const char *name;
        QVariantMap entry;
        QString password;
    } cases[] = {
        {"a blob", {{"passkey", blobOf("pässwörd")}}, "pässwörd"},
        {"a blob longer than the buffer", {{"passkey", blobOf(QByteArray(129, 'x'))}}, ""},
        {"a damaged blob", {{"passkey", QByteArray(17, 'x')}}, ""},
        {"no blob and no keychain item", {}, ""},
    };
    for (const auto &c : cases) {
        // Starts with a text, so that a case which leaves the argument alone is told apart from
        // one that sets it to empty.
        QString password = "untouched";
        Connection::ExtractPassword(&password, c.entry);
        EXPECT_EQ(password, c.password) << c.name;
    }
}

// The expired-password question, answered from a timer while the connect waits.
class ExpiredPasswordDialog : public ConnectionDialog
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        // The second user's password, "secret", is right but marked as expired, so a connect with
        // it leads to the question for a new one.
        return {"--user", "scott:tiger", "--user", "old:secret:expired"};
    }
    void SetUp() override
    {
        ConnectionDialog::SetUp();
        InstallExpiredPasswordServices();
    }
    void TearDown() override
    {
        // Taken out before the base class tears down the rest, the reverse of the order in SetUp.
        SetOracleSessionServices({});
        ConnectionDialog::TearDown();
    }
    // What is entered in the window for one question; with cancel set, the three texts are not
    // used.
    struct Answer
    {
        QString oldPassword, newPassword, confirmation;
        bool cancel = false;
    };
    // Connects the saved connection on a worker, answering each question in turn; the alerts seen
    // in between are collected.
    bool connectAnswering(const TAdmServerPtr &s, QList<Answer> answers, QStringList *alerts)
    {
        QTimer timer;
        timer.setInterval(20);
        // Runs on the main thread, also inside the event loop of an open modal window, and handles
        // one window per tick: an alert is noted and closed, a password window gets the next
        // answer.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            // Alerts are looked for first, as an alert raised by the password window lies over it
            // and is then the active modal one.
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                *alerts << box->objectName();
                told << box->informativeText();
                box->close();
                return;
            }
            auto *window = qobject_cast<ExpiredPassword *>(modal);
            if (!window || answers.isEmpty())
                return;
            // Each OK or Cancel uses up one answer, so a window that refuses its entry gets the
            // next answer in the list.
            const Answer a = answers.takeFirst();
            if (a.cancel) {
                window->btnCancel->click();
                return;
            }
            // All three fields are set each time, also to empty, so nothing remains from a refused
            // entry.
            window->txtOldPassword->setText(a.oldPassword);
            window->txtNewPassword->setText(a.newPassword);
            window->txtConfirmPassword->setText(a.confirmation);
            QTest::mouseClick(window->btnOk, Qt::LeftButton);
        });
        timer.start();
        std::atomic<bool> done{false};
        bool connected = false;
        // The connect waits until the question is answered, and the question is shown by the main
        // thread. Run on the main thread, it would keep the timer and the windows from working.
        std::thread worker([&] {
            connected = s->sqlConnection()->connect(true);
            done = true;
        });
        EXPECT_TRUE(RunEventsUntil([&] { return done.load(); }, 60000)) << "the connect on the worker thread";
        // Joined before connected is read and before the locals which the thread uses by reference
        // go away.
        worker.join();
        return connected;
    }
    // The alerts' texts, in turn.
    QStringList told;
    TAdmServerPtr savedExpired(const QString &name, bool savePassword)
    {
        auto d = openNew();
        fillBasic(*d, "secret");
        d->usernamefield->setText("old");
        d->connectionnamefield->setText(name);
        // Decides whether the settings file holds the password, and so whether a changed one has
        // to be written back to it.
        d->savepasswordbutton->setChecked(savePassword);
        d->savebutton->click();
        EXPECT_EQ(d->userAction(), 1);
        // The server object is shared, so it outlives the dialog, which closes with this function.
        return d->server;
    }
};

TEST_F(ExpiredPasswordDialog, ANewPasswordIsAskedChangedAndStored)
{
    TAdmServerPtr s = savedExpired("expiring", true);
    QStringList alerts;
    // Six answers to one window: five are refused (a mistyped confirmation, an empty old password,
    // an empty new one, both empty, then 129 characters) and the sixth is accepted. The connect
    // goes on only after that one.
    const bool connected = connectAnswering(s,
                                            {{"secret", "fresh", "mistyped"},
                                             {"", "fresh", "fresh"},
                                             {"secret", "", ""},
                                             {"", "", ""},
                                             {"secret", QString(129, 'p'), QString(129, 'p')},
                                             {"secret", "fresh", "fresh"}},
                                            &alerts);
    ASSERT_TRUE(connected) << s->sqlConnection()->getLastErrorMessage().toStdString();
    // One alert for each refused answer, in order. The texts at positions 1 to 3 belong to the
    // three empty cases, which share one alert name and differ only in wording.
    EXPECT_EQ(alerts, (QStringList{"passwordnotmatch", "passwordempty", "passwordempty", "passwordempty",
                                   "passwordtoolong"}))
        << "the window stays until it is right";
    // Each empty field is named as the one left empty.
    EXPECT_EQ(told.mid(1, 3),
              (QStringList{"The old password may not be empty.", "The new password may not be empty.",
                           "The old and the new password may not be empty."}));
    // The open connection must carry the new password as well, or its next connect would use the
    // old one.
    EXPECT_EQ(s->sqlConnection()->address()->password(), "fresh");
    QString password;
    // The key for decrypting is "korvane" followed by the connection's name, here "expiring",
    // together with the user name.
    ASSERT_TRUE(DecryptSavedPassword("korvaneexpiring", "old",
                                     stored().value("expiring").toMap().value("key").toByteArray(), 128,
                                     &password));
    EXPECT_EQ(password, "fresh");
    // The new password is stored encrypted and must not appear in the file as plain text.
    EXPECT_FALSE(settingsFile().contains("fresh"));
}

// The server took the new password but the settings file cannot be written: the user is told, as the
// file still holds the old one.
TEST_F(ExpiredPasswordDialog, ANewPasswordTheFileCannotKeepIsTold)
{
    TAdmServerPtr s = savedExpired("unkept", true);
    const QByteArray before = settingsFile();
    // Puts a file where the settings folder belongs, so that writing the settings fails while the
    // server still accepts the change.
    FileInPlaceOfFolder unwritable(CompanyApplicationSupportFolder());
    ASSERT_TRUE(unwritable.ok());
    QStringList alerts;
    const bool connected = connectAnswering(s, {{"secret", "fresh", "fresh"}}, &alerts);
    // The warning opens as the connect ends, so the connect's watcher may stop before its next look.
    ASSERT_TRUE(RunEventsUntil(
        [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                alerts << box->objectName();
                box->close();
            }
            // Both this check and the timer in connectAnswering add to the same list, so the
            // warning is found whichever of them closed it.
            return alerts.contains("newpasswordnotsaved");
        },
        10000))
        << alerts.join(",").toStdString();
    // Put back before the settings file is read again for the comparison below.
    ASSERT_TRUE(unwritable.restore());
    EXPECT_TRUE(connected) << s->sqlConnection()->getLastErrorMessage().toStdString();
    EXPECT_EQ(s->sqlConnection()->address()->password(), "fresh");
    EXPECT_EQ(settingsFile(), before);
}

TEST_F(ExpiredPasswordDialog, WithoutASavedPasswordTheFileStaysAsItWas)
{
    TAdmServerPtr s = savedExpired("unsaved", false);
    // The file holds no password for this connection, so it is set in memory for the connect to
    // use.
    s->sqlConnection()->address()->setPassword("secret");
    const QByteArray before = settingsFile();
    QStringList alerts;
    ASSERT_TRUE(connectAnswering(s, {{"secret", "fresh", "fresh"}}, &alerts));
    EXPECT_EQ(s->sqlConnection()->address()->password(), "fresh");
    EXPECT_EQ(settingsFile(), before);
}

TEST_F(ExpiredPasswordDialog, CancelOrAWrongOldPasswordFailsTheConnect)
{
    TAdmServerPtr s = savedExpired("refused", true);
    const QByteArray before = settingsFile();
    // Cancel leaves the server's first answer standing, ORA-28001 (the password has expired). A
    // wrong old password gives ORA-01017 (invalid user name or password).
    const struct
    {
        const char *name;
        Answer answer;
        const char *error;
    } cases[] = {
        {"cancelled", {"", "", "", true}, "ORA-28001"},
        {"wrong old password", {"guess", "fresh", "fresh"}, "ORA-01017"},
    };
    for (const auto &c : cases) {
        QStringList alerts;
        EXPECT_FALSE(connectAnswering(s, {c.answer}, &alerts)) << c.name;
        EXPECT_TRUE(s->sqlConnection()->getLastErrorMessage().contains(c.error))
            << c.name << ": " << s->sqlConnection()->getLastErrorMessage().toStdString();
        // Besides being the result checked, this is what the next case needs: both use the same
        // connection and start from the expired "secret".
        EXPECT_EQ(s->sqlConnection()->address()->password(), "secret") << c.name;
        EXPECT_EQ(settingsFile(), before) << c.name;
    }
}

TEST_F(ExpiredPasswordDialog, TheWindowAsAUserSeesIt)
{
    bool shown = false;
    // Set up before GetNewPassword, which does not return until the window is closed. An ASSERT in
    // here leaves just this function, so the values it sets are checked again afterwards.
    QTimer::singleShot(50, [&] {
        auto *window = qobject_cast<ExpiredPassword *>(QApplication::activeModalWidget());
        ASSERT_TRUE(window);
        shown = window->txtOldPassword->isVisible() && window->txtConfirmPassword->isVisible();
        // A valid entry is filled in before Cancel, so the test shows that even a good one is
        // thrown away.
        window->txtOldPassword->setText("secret");
        window->txtNewPassword->setText("fresh");
        window->txtConfirmPassword->setText("fresh");
        screenshot("expired-password.png");
        window->btnCancel->click();
    });
    QString newPassword = "untouched", oldPassword = "untouched";
    EXPECT_FALSE(ExpiredPassword::GetNewPassword(&newPassword, &oldPassword));
    EXPECT_TRUE(shown);
    EXPECT_EQ(newPassword, "untouched") << "Cancel leaves the places alone";
    EXPECT_EQ(oldPassword, "untouched");
}

TEST_F(ExpiredPasswordDialog, TheWindowWithoutTheOldPassword)
{
    QString newPassword = "untouched";
    bool hidden = false;
    QTimer::singleShot(50, [&] {
        auto *window = qobject_cast<ExpiredPassword *>(QApplication::activeModalWidget());
        ASSERT_TRUE(window);
        hidden = window->txtOldPassword->isHidden() && window->lblOldPassword->isHidden();
        window->btnOk->click(); // both new fields empty: accepted without the old row
    });
    // Two empty fields are accepted here, unlike in the window that also asks for the old
    // password, and the empty text replaces "untouched".
    EXPECT_TRUE(ExpiredPassword::GetNewPasswordForMySQL(&newPassword));
    EXPECT_TRUE(hidden);
    EXPECT_EQ(newPassword, "");
}

using SlowServerDialog = OnSlowServer<AdvancedDialog>;

// Test talks to the server on the connection's worker: the dialog keeps painting while a slow server
// answers.
TEST_F(SlowServerDialog, TestKeepsTheDialogAnswering)
{
    auto d = openSaved({}, {});
    d->show();
    ASSERT_GE(SlowStatements(*server, "", 400), 0);
    bool pressing = true;
    // Counts turns of the event loop while pressing is true. It is set to false right after the
    // click returns, so turns made later, while waiting for the alert, do not count.
    LoopTurnsWhile turns([&] { return pressing; });
    d->testconnectionbutton->click();
    pressing = false;
    EXPECT_TRUE(alert(d.get(), "connectionsuc"));
    EXPECT_GT(turns.turns(), 0) << "the event loop stood still while the server worked";
    if (QMessageBox *box = alert(d.get(), "connectionsuc"))
        box->close();
}

// Turning the advanced list on answers at once with the saved names; the server's users join the
// table when its answer comes. A list cut part-way adds none of them, and a dialog closed meanwhile
// takes no answer.
TEST_F(SlowServerDialog, TheAdvancedListTakesTheServersUsersWhenTheyCome)
{
    // In the second case the connection is cut during the fetch of the user list, and the table
    // must keep to the saved name instead of showing some of the users.
    const struct
    {
        const char *what;
        standin::FaultSwitches faults;
        QStringList rows;
    } cases[] = {
        {"answered", {}, {"S10*", "ALPHA", "S2", "SCOTT"}},
        {"cut after the first fetch",
         [] {
             standin::FaultSwitches cut(0, 0, 0);
             // Limits the cut to statements on ALL_USERS, so connecting and other statements are
             // not hit.
             cut.fetchText = "ALL_USERS";
             return cut;
         }(),
         {"S10*"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto d = openSaved({"S10"}, {});
        d->show();
        // The delay of 400 on the same statement leaves time to see the table before the answer
        // comes.
        ASSERT_GE(server->setFaults(c.faults, {400, "ALL_USERS"}), 0);
        d->useadvsettingbutton->click();
        EXPECT_EQ(shown(*d), QStringList{"S10*"}) << "the saved names, before the server answered";
        EXPECT_TRUE(d->isListingAdvDatabases());
        ASSERT_TRUE(listed(*d));
        EXPECT_EQ(shown(*d), c.rows);
        // Zero is a real setting here, hence >= 0. Resetting the faults also returns how many
        // struck: at least one is needed to show that the short list came from the cut and not
        // from something else.
        if (c.faults.dropAfterFetches >= 0) {
            EXPECT_GE(server->setFaults({}), 1) << "the cut struck";
        }
        for (QMessageBox *box : d->findChildren<QMessageBox *>())
            EXPECT_FALSE(box->isVisible()) << "nothing is shown";
    }

    auto closed = openSaved({"S10"}, {});
    ASSERT_GE(SlowStatements(*server, "ALL_USERS", 400), 0);
    closed->useadvsettingbutton->click();
    // Makes sure the listing is still under way, since closing the dialog after it had ended would
    // test nothing.
    ASSERT_TRUE(closed->isListingAdvDatabases());
    // Destroys the dialog while its listing runs; the answer must not reach the deleted object.
    closed.reset();
    ASSERT_GE(SlowStatements(*server, "", 0), 0);
    QTest::qWait(50); // the dropped listing's late answer comes to no dialog
}

} // namespace
