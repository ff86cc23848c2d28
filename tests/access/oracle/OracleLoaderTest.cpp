#include "access/oracle/OracleLibrary.h"
#include "access/oracle/OracleLibraryErrorWindow.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "standins/StandinServerProcess.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <QEventLoop>
#include <atomic>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Answers the detail text of the failure window shown while `load` runs, and closes it (with the
// Environments button when asked). An empty text: no window was shown.
QString failureWindowDuring(const std::function<bool()> &load, bool *loaded, bool pressEnvironments = false)
{
    QString detail;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *w = qobject_cast<OracleLibraryErrorWindow *>(QApplication::activeModalWidget())) {
            detail = w->errorTextView->toPlainText();
            (pressEnvironments ? w->environmentsButton : w->errorOKButton)->click();
        }
    });
    poll.start(20);
    *loaded = load();
    return detail;
}

std::string freshFolder(const char *name)
{
    std::string dir = korvane::test::TestHomePath() + "/" + name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

} // namespace

TEST(OracleLoader, CandidateOrder)
{
    const QStringList bare{"libclntsh.so", "libclntsh.so.12.1", "libclntsh.so.11.1"};
    const struct
    {
        const char *home;
        QStringList candidates;
    } cases[] = {
        {"/opt/oracle", QStringList{"/opt/oracle/lib/libclntsh.so", "/opt/oracle/libclntsh.so",
                                    "/opt/oracle/libclntsh.so.12.1", "/opt/oracle/libclntsh.so.11.1"} +
                            bare},
        {"/opt/oracle/", QStringList{"/opt/oracle/lib/libclntsh.so", "/opt/oracle/libclntsh.so",
                                     "/opt/oracle/libclntsh.so.12.1", "/opt/oracle/libclntsh.so.11.1"} +
                             bare},
        {nullptr, bare},
        {"", bare}, // ORACLE_HOME= in the shell is no home, never the file-system root
    };
    for (const auto &c : cases)
        EXPECT_EQ(OracleLibraryCandidates(c.home), c.candidates) << (c.home ? c.home : "(unset)");
    EXPECT_STREQ(OracleDateTimeFormat(1), "YYYY-MM-DD HH24:MI:SS");
    EXPECT_STREQ(OracleDateTimeFormat(2), "YYYY-MM-DD HH24:MI:SS.FF");
    EXPECT_STREQ(OracleDateTimeFormat(3), "YYYY-MM-DD HH24:MI:SS.FF TZR");
    EXPECT_EQ(OracleDateTimeFormat(0), nullptr);
    EXPECT_EQ(OracleDateTimeFormat(4), nullptr);
    EXPECT_EQ(OracleCharsetIDFromStringEncoding(5), 873);
}

TEST(OracleLoader, WrongHomeShowsEveryLoaderMessage)
{
    std::string home = freshFolder("empty-home");
    setenv("ORACLE_HOME", home.c_str(), 1);
    bool loaded = true;
    QString detail = failureWindowDuring(LoadOracleLibrary, &loaded);
    EXPECT_FALSE(loaded);
    QStringList lines = detail.split('\n', Qt::SkipEmptyParts);
    const QStringList candidates = OracleLibraryCandidates(home.c_str());
    ASSERT_EQ(lines.size(), candidates.size()) << detail.toStdString();
    for (int i = 0; i < candidates.size(); ++i)
        EXPECT_TRUE(lines[i].contains(candidates[i])) << lines[i].toStdString();
    EXPECT_EQ(OracleLibraryRetainCount(), 0);

    // The Environments button closes the window and opens the Preferences on that pane.
    UserDefaults::standard().removeValue("Preferences_Last_Pane_Defaults_Key");
    failureWindowDuring(LoadOracleLibrary, &loaded, true);
    EXPECT_EQ(UserDefaults::standard().value("Preferences_Last_Pane_Defaults_Key").toString(),
              Localized("environments"));
}

TEST(OracleLoader, FailureWindowFromAWorkerThread)
{
    std::string home = freshFolder("empty-home-thread");
    setenv("ORACLE_HOME", home.c_str(), 1);
    bool loaded = true;
    QString detail = failureWindowDuring(
        [] {
            bool result = true;
            std::thread worker([&] { result = LoadOracleLibrary(); });
            // The window runs on this (main) thread while the worker waits for it.
            while (!worker.joinable())
                ;
            QEventLoop loop;
            QTimer finished;
            std::atomic<bool> done{false};
            std::thread waiter([&] {
                worker.join();
                done = true;
            });
            QObject::connect(&finished, &QTimer::timeout, [&] {
                if (done)
                    loop.quit();
            });
            finished.start(10);
            loop.exec();
            waiter.join();
            return result;
        },
        &loaded);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(detail.split('\n', Qt::SkipEmptyParts).size(), OracleLibraryCandidates(home.c_str()).size());
}

// The tests that load the library come last: a library the loader once mapped may stay mapped, and a
// bare name then finds it.
// A library that opens but lacks entry points the program calls is refused at load, naming what it lacks,
// instead of crashing at the first call through an empty slot; the entry points callers test for null
// (the stand-in's legacy build lacks them) may be missing.
TEST(OracleLoader, LibraryLackingEntryPointsIsNamedAtLoad)
{
    struct Row
    {
        std::string home;
        bool loads;
    } rows[] = {
        {PARTIAL_ORACLE_HOME, false},
        {korvane::test::StandinServerProcess::legacyOracleHome(), true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.home);
        setenv("ORACLE_HOME", row.home.c_str(), 1);
        bool loaded = !row.loads;
        const QString detail = failureWindowDuring(LoadOracleLibrary, &loaded);
        EXPECT_EQ(loaded, row.loads);
        if (row.loads) {
            EXPECT_EQ(detail, "");
            EXPECT_EQ(KrvOCIPing, nullptr);
            EXPECT_EQ(UnloadOracleLibrary(), 0);
            continue;
        }
        EXPECT_TRUE(detail.contains(QString::fromStdString(row.home) +
                                    "/lib/libclntsh.so: missing entry points OCIHandleAlloc, "))
            << detail.toStdString();
        EXPECT_TRUE(detail.contains("XmlSaveDom")) << detail.toStdString();
        for (const char *present : {"OCIEnvNlsCreate,", "OCIPing", "OCIClientVersion"})
            EXPECT_FALSE(detail.contains(present)) << present;
        EXPECT_FALSE(IsOracleLibraryLoaded());
        EXPECT_EQ(OracleLibraryRetainCount(), 0);
        EXPECT_EQ(KrvOCIEnvNlsCreate, nullptr);
    }
}

TEST(OracleLoader, RenamedLibraryFiles)
{
    const fs::path library =
        fs::path(korvane::test::StandinServerProcess::oracleHome()) / "lib" / "libclntsh.so";
    // Each row: the one file the home holds; every row must load it and show nothing.
    const char *rows[] = {"lib/libclntsh.so", "libclntsh.so", "libclntsh.so.12.1", "libclntsh.so.11.1"};
    for (const char *file : rows) {
        SCOPED_TRACE(file);
        std::string home = freshFolder("home-one-file");
        fs::create_directories(fs::path(home) / "lib");
        fs::copy_file(library, fs::path(home) / file);
        setenv("ORACLE_HOME", home.c_str(), 1);
        bool loaded = false;
        EXPECT_EQ(failureWindowDuring(LoadOracleLibrary, &loaded), "");
        EXPECT_TRUE(loaded);
        EXPECT_NE(KrvOCIEnvNlsCreate, nullptr);
        EXPECT_NE(KrvXmlSaveDom, nullptr);
        EXPECT_EQ(UnloadOracleLibrary(), 0);
        EXPECT_FALSE(IsOracleLibraryLoaded());
    }
}

TEST(OracleLoader, ReferenceCounted)
{
    setenv("ORACLE_HOME", korvane::test::StandinServerProcess::oracleHome().c_str(), 1);
    ASSERT_TRUE(LoadOracleLibrary());
    ASSERT_TRUE(LoadOracleLibrary());
    EXPECT_EQ(OracleLibraryRetainCount(), 2);
    EXPECT_EQ(UnloadOracleLibrary(), 1);
    EXPECT_TRUE(IsOracleLibraryLoaded());
    EXPECT_EQ(UnloadOracleLibrary(), 0);
    EXPECT_FALSE(IsOracleLibraryLoaded());
    EXPECT_EQ(KrvOCIEnvNlsCreate, nullptr);
}
