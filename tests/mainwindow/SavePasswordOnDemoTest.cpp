// Save on the once-only save-password question, in the whole program (its own password store) on the
// demo connection, on the days the store does not seal the typed password: the connection opens, the
// user is told once, nothing on disk claims a saved password, and the next run asks for it again.

#include "Common/ServerType.h"
#include "DemoProgramFixture.h"
#include "app/ApplicationFolders.h"
#include "app/PlistManager.h"
#include "model/SavedConnectionKeys.h"
#include "model/SavedPasswordStore.h"
#include "platform/Localized.h"
#include "support/FileInPlaceOfFolder.h"
#include "support/RunEventsUntil.h"
#include "support/WhenModal.h"
#include "ui/controls/ColorOutlineView.h"

#include <QFile>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTest>

namespace {

// The program's store with its fault switch: while refusing, every new password is refused as a
// locked store refuses it; blobs are read as the program's store reads them.
class SwitchableStore : public SavedPasswordStore
{
public:
    explicit SwitchableStore(std::shared_ptr<SavedPasswordStore> real) : m_real(std::move(real)) {}
    int StorePassword(const QString &service, const QString &account, QByteArray *outBlob,
                      const QByteArray &password) override
    {
        if (refusing) {
            ++refused;
            return -25308;
        }
        return m_real->StorePassword(service, account, outBlob, password);
    }
    int RetrievePassword(const QString &service, const QString &account, const QByteArray &blob,
                         QByteArray *outPassword, int bufferSize) override
    {
        return m_real->RetrievePassword(service, account, blob, outPassword, bufferSize);
    }
    std::shared_ptr<SavedPasswordStore> real() const { return m_real; }
    bool refusing = false;
    int refused = 0;

private:
    std::shared_ptr<SavedPasswordStore> m_real;
};

class SavePasswordOnDemo : public DemoProgramWindow
{
protected:
    // An administrator sets the demo user's password for each case.
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = DemoProgramWindow::serverArgs();
        args.insert(args.end(), {"--user", "admin:admin:dba"});
        return args;
    }
    void freshWindow()
    {
        main.reset();
        for (const TAdmServerPtr &s : TAdmServer::servers())
            s->Close();
        TAdmServer::servers().clear();
    }
    void setDemoPassword(const QString &password)
    {
        runAs("admin", "admin", {QString("ALTER USER DEMO IDENTIFIED BY \"%1\"").arg(password)});
    }
    // The demo connection as the settings file holds it now (read again from disk).
    static QVariantMap storedOnDisk()
    {
        PlistManager::defaultManager().loadPlistSetting(true);
        return GetAllServersSettingsByServerTypeAndUUID(kServerTypeOracle, QString())
            .value("MyConnections")
            .toMap()
            .value("KORVANE_DEMO")
            .toMap();
    }
    QModelIndex demoRow() const { return ChildNamed(main->connectionTreeModel(), {}, "KORVANE_DEMO"); }
    QMessageBox *question() const { return main->window()->findChild<QMessageBox *>("savePasswordSheet"); }
    // Double-clicks the demo row; answers once the connection is open (the question, when it comes,
    // answered with Save).
    bool openByDoubleClick()
    {
        DoubleClickRow(main->connectionTree(), demoRow());
        const auto open = [&] { return main->GetSelectedServer() && main->GetSelectedServer()->Active(); };
        if (!RunEventsUntil([&] { return open() || (question() && question()->isVisible()); }, 20000))
            return false;
        if (question() && question()->isVisible()) {
            QAbstractButton *save = nullptr;
            for (QAbstractButton *button : question()->buttons())
                if (button->text() == Localized("save"))
                    save = button;
            if (!save)
                return false;
            QTest::mouseClick(save, Qt::LeftButton);
        }
        return RunEventsUntil([&] { return open() && !main->GetSelectedServer()->shouldasksavepassword; },
                              20000);
    }
};

} // namespace

// The store refuses the password, or the password is longer than the buffer it would be restored into:
// the flags stay off, the user is told once why, the file holds no password and says none is saved, and
// a fresh window asks for the password again (and opens with it). A password the store seals is saved
// and not asked for again.
TEST_F(SavePasswordOnDemo, TheSaveFlagsFollowWhatTheStoreSealed)
{
    const QString tooLong(129, 'p');
    const struct Row
    {
        const char *name;
        bool refusing;
        QString password;
        bool saved;
        const char *toldContains; // null: nothing told
    } rows[] = {
        {"the store refuses", true, "demo", false, "refused"},
        {"too long for its buffer", false, tooLong, false, "128"},
        {"sealed", false, "demo", true, nullptr},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh window over the demo connection as the cloud client adds it (asked once), the
        // demo user's password the row's.
        freshWindow();
        SaveDemoConnection();
        setDemoPassword(row.password);
        const auto store = std::make_shared<SwitchableStore>(InstallSavedPasswordStore(nullptr));
        InstallSavedPasswordStore(store);
        const auto restore = qScopeGuard([&] { InstallSavedPasswordStore(store->real()); });
        main = started();
        ASSERT_TRUE(demoRow().isValid());
        main->connectionTree()->setCurrentIndex(demoRow());
        main->GetSelectedServer()->shouldasksavepassword = true;
        store->refusing = row.refusing;

        QStringList told;
        const auto tell = [&] {
            WhenModal("passwordsNotSaved", [&](QWidget *modal) {
                auto *box = qobject_cast<QMessageBox *>(modal);
                told << box->text();
                box->accept();
            });
        };
        tell();
        {
            PasswordPromptAnswer answer(row.password);
            ASSERT_TRUE(openByDoubleClick()) << "the connection opens";
            EXPECT_EQ(answer.asked, 1);
        }
        if (row.refusing) {
            EXPECT_GT(store->refused, 0) << "the fault struck";
        }
        EXPECT_EQ(main->GetSelectedServer()->savepassword, row.saved);
        if (row.toldContains) {
            EXPECT_EQ(told.size(), 1) << "told once";
            const QString text = told.value(0);
            EXPECT_TRUE(text.contains(row.toldContains)) << text.toStdString();
            EXPECT_FALSE(text.contains(row.password)) << "the password never shows";
        } else {
            EXPECT_TRUE(told.isEmpty());
        }
        const QVariantMap stored = storedOnDisk();
        ASSERT_FALSE(stored.isEmpty());
        EXPECT_EQ(stored.value(SavedConnectionKey::SavePassword).toInt(), row.saved ? 1 : 0);
        EXPECT_EQ(stored.value(SavedConnectionKey::Password).toByteArray().isEmpty(), !row.saved);

        // The next run: the tree read from the file again; the password is asked for unless saved.
        store->refusing = false;
        freshWindow();
        main = started();
        ASSERT_TRUE(demoRow().isValid());
        main->connectionTree()->setCurrentIndex(demoRow());
        PasswordPromptAnswer answer(row.password);
        ASSERT_TRUE(openByDoubleClick()) << "the connection opens again";
        EXPECT_EQ(answer.asked, row.saved ? 0 : 1);
        QCoreApplication::processEvents();
        EXPECT_EQ(told.size(), row.toldContains ? 1 : 0) << "nothing more told";
    }
    setDemoPassword("demo");
}

// Save on the question while the settings file cannot be written: the connection opens, the user is
// told once that it was not saved, its flags are off again as the file still has them, and a later
// write that succeeds saves no password the user was told is not saved.
TEST_F(SavePasswordOnDemo, ASaveTheSettingsFileCannotTakeLeavesThePasswordUnsaved)
{
    freshWindow();
    SaveDemoConnection();
    main = started();
    ASSERT_TRUE(demoRow().isValid());
    main->connectionTree()->setCurrentIndex(demoRow());
    main->GetSelectedServer()->shouldasksavepassword = true;
    const QString file = PlistManager::defaultManager().settingsFilePath();
    const auto bytes = [&file] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    ASSERT_FALSE(before.isEmpty());

    QStringList told;
    WhenModal("settingsnotwritten", [&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        told << box->text();
        box->accept();
    });
    FileInPlaceOfFolder unwritable(CompanyApplicationSupportFolder());
    ASSERT_TRUE(unwritable.ok());
    {
        PasswordPromptAnswer answer("demo");
        ASSERT_TRUE(openByDoubleClick()) << "the connection opens";
    }
    EXPECT_TRUE(RunEventsUntil([&] { return !told.isEmpty(); }, 20000)) << "the failed write is told";
    EXPECT_TRUE(told.value(0).contains(file)) << told.value(0).toStdString();
    const TAdmServerPtr demo = main->GetSelectedServer();
    EXPECT_FALSE(demo->savepassword) << "the flag is off again";
    EXPECT_FALSE(demo->shouldasksavepassword) << "asked once";
    ASSERT_TRUE(unwritable.restore());
    EXPECT_EQ(bytes(), before) << "the file as it was";

    ASSERT_TRUE(TAdmServer::saveAllServersToPlist());
    const QVariantMap stored = storedOnDisk();
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(stored.value(SavedConnectionKey::SavePassword).toInt(), 0);
    EXPECT_TRUE(stored.value(SavedConnectionKey::Password).toByteArray().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(told.size(), 1) << "told once";
}
