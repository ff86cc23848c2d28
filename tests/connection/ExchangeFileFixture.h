/*
 * Gives the connection tests a clean start, ready-made connections and a way to answer a modal
 * question. The fixture empties the process-wide server list and removes the settings file before
 * each test, then builds connections by laying a test's own keys over a set of defaults. Free
 * helpers read and write whole files and fetch what the settings store has on disk. The conflict
 * helper polls from a timer, because a modal dialog blocks the test's own code while it is open.
 */
#pragma once

// Saved connections made the way the settings store reads them back, an empty settings store, and
// the files of tests/data/connection.

#include "app/PlistManager.h"
#include "model/TAdmServer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

inline QString dataFile(const QString &name)
{
    // With the variable unset the path starts at "/tests", so the file is not found and readAll
    // gives empty bytes.
    return qEnvironmentVariable("KORVANE_SOURCE_DIR") + "/tests/data/connection/" + name;
}
inline QByteArray readAll(const QString &path)
{
    // A file that cannot be opened gives the same empty array as an empty file. A test that needs
    // to tell them apart must check that the file exists.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    // ASSERT leaves only this function, so a caller goes on after a failed open. The bytes reach
    // the disk when the QFile closes at the end of the scope.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}
// The local Oracle connections in the settings file as it is on disk.
inline QVariantMap stored()
{
    PlistManager::defaultManager().loadPlistSetting(true);
    return GetAllServersSettingsByServerTypeAndUUID(3, QString()).value("MyConnections").toMap();
}

// Under Xvfb with KORVANE_SCREENSHOT_DIR set, a picture of the window into that folder.
inline void keepScreenshot(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("KORVANE_SCREENSHOT_DIR");
    // Without the variable the window is not even shown, so a test must not count on this call to
    // show it.
    if (folder.isEmpty())
        return;
    window->show();
    QApplication::processEvents();
    QDir().mkpath(folder);
    EXPECT_TRUE(window->grab().save(QDir(folder).filePath(name)));
}

class ExchangeFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TAdmServer::servers().clear();
        // The file has to go before the reload, or the reload would bring the old settings back
        // into memory.
        QFile::remove(PlistManager::defaultManager().settingsFilePath());
        PlistManager::defaultManager().loadPlistSetting(true);
    }
    void TearDown() override { TAdmServer::servers().clear(); }

    // An Oracle connection from a saved dictionary; the keys given replace the basic defaults.
    static TAdmServerPtr connection(const QVariantMap &overrides)
    {
        // Inserting an existing key replaces its value and a new key is added: {"connectionname",
        // "tns"} takes the place of "basic", while "usetunnel" joins the eleven defaults.
        QVariantMap d{{"connectionname", "basic"},
                      {"host", "db1.example.com"},
                      {"port", "1521"},
                      {"username", "scott"},
                      {"connectionmode", 0},
                      {"defaultdatabase", "ORCL"},
                      {"servicename", "ORCL"},
                      {"instancetype", "SERVICE_NAME"},
                      {"savepassword", 0},
                      {"socketfile", ""},
                      {"timeout", 0}};
        for (auto it = overrides.begin(); it != overrides.end(); ++it)
            d.insert(it.key(), it.value());
        TAdmServerPtr s = TAdmServer::setServerAttributes(d, nullptr, 3);
        // ASSERT cannot be used in a function that returns a value, so after a failure here the
        // caller still receives the null pointer.
        EXPECT_TRUE(s);
        return s;
    }
    // The five kinds of connection the exchange file must carry.
    static TAdmServerList fixtureSet()
    {
        // Each connection has a name of its own, so a test can find one by name. The values in
        // tunnel_param and http_param go by position, so none can be left out without shifting the
        // rest.
        return {
            connection(
                {{"connectionname", "basic"}, {"savepassword", 1}, {"timeout", 240}, {"autoconnect", 1}}),
            connection({{"connectionname", "tns"},
                        {"connectionmode", 1},
                        {"servicename", "SALES_TNS"},
                        {"instancetype", "SID"},
                        {"authenticationrole", 1},
                        {"host", ""}}),
            connection({{"connectionname", "ssh password"},
                        {"usetunnel", 1},
                        {"tunnel_param", QVariantList{"bastion", 2222, "jump", "", 1, 0, "", 1}}}),
            connection({{"connectionname", "ssh key"},
                        {"usetunnel", 1},
                        {"useosauthentication", true},
                        {"tunnel_param",
                         QVariantList{"bastion", 22, "jump", "", 0, 1, "/home/u/.ssh/id_ed25519", 0}}}),
            connection({{"connectionname", "http"},
                        {"usehttptunnel", 1},
                        {"http_param", QVariantList{"https://tunnel.example.com/ntunnel.php", 1, "web", 1}},
                        {"http_param_adv", QVariantMap{{"encodebase64", 1}}}}),
            connection({{"connectionname", "advanced"},
                        {"useadvsetting", 1},
                        {"advdatabasenames", QStringList{"HR", "SALES"}},
                        {"advdatabaseaccounts",
                         QVariantMap{{"HR", QVariantMap{{"username", "hr"}, {"dbname", "HR"}}}}}}),
        };
    }
};

// Answers the conflict question each time it shows with the next of the answers, ticking the
// all-conflicts box where asked, and counts the questions.
class ConflictAnswers
{
public:
    struct Answer
    {
        // Also the object name by which the button is looked up, so it must match exactly.
        const char *button; // "replace", "skip" or "cancel"
        bool forAll = false;
    };
    // Create this before the call that opens the question. The timer then fires inside the
    // dialog's own event loop while that call is still waiting.
    explicit ConflictAnswers(QList<Answer> answers) : m_answers(std::move(answers))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            // Other modal windows are left alone. Once the answers are used up a further question
            // stays open, so give as many answers as questions are expected.
            auto *panel = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!panel || panel->objectName() != "connectionalreadyexist" || m_answers.isEmpty())
                return;
            // The answer is taken and the texts are noted before the click, because the click
            // closes the box. The check box must also be set by then, or the choice would come too
            // late.
            const Answer answer = m_answers.takeFirst();
            ++asked;
            texts << panel->text();
            places << panel->informativeText();
            panel->findChild<QCheckBox *>("dothisforallconflicts")->setChecked(answer.forAll);
            panel->findChild<QPushButton *>(answer.button)->click();
        });
        m_poll.start(10);
    }
    // The count and both lists grow together, so entry i of texts and of places belongs to the
    // same question.
    int asked = 0;
    QStringList texts, places;

private:
    // The timer is declared after the answers and so is destroyed before them.
    QList<Answer> m_answers;
    QTimer m_poll;
};
