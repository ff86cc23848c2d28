#include "platform/GuiGuard.h"
#include "support/HangReport.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>

namespace {

// A modal window nobody answers holds the test in its event loop for ever: each test's modal windows
// are watched, one left unanswered for two minutes fails the test that waits and is closed, and any
// a test leaves open is closed before the next test starts.
class UnansweredModals : public testing::EmptyTestEventListener
{
public:
    UnansweredModals()
    {
        m_watch.setInterval(1000);
        QObject::connect(&m_watch, &QTimer::timeout, [this] { look(); });
    }
    void OnTestStart(const testing::TestInfo &) override { m_watch.start(); }
    void OnTestEnd(const testing::TestInfo &test) override
    {
        m_watch.stop();
        for (int left = 0; left < 20 && QApplication::activeModalWidget(); ++left) {
            QWidget *modal = QApplication::activeModalWidget();
            std::cerr << test.test_suite_name() << "." << test.name()
                      << " left a modal window open: " << describe(modal) << "; closed\n";
            close(modal);
        }
        m_seen.clear();
        m_ticks = 0;
    }

private:
    static constexpr int kUnansweredTicks = 120;

    void look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal != m_seen) {
            m_seen = modal;
            m_ticks = 0;
            return;
        }
        if (!modal || ++m_ticks < kUnansweredTicks)
            return;
        ADD_FAILURE() << "a modal window stayed unanswered for " << kUnansweredTicks
                      << " s: " << describe(modal) << "; closed";
        close(modal);
        m_seen.clear();
        m_ticks = 0;
    }
    static std::string describe(QWidget *modal)
    {
        QString text = "\"" + modal->windowTitle() + "\"";
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            text += " saying \"" + box->text() + " " + box->informativeText() + "\"";
        return text.toStdString();
    }
    static void close(QWidget *modal)
    {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        QCoreApplication::processEvents();
    }

    QTimer m_watch;
    QPointer<QWidget> m_seen;
    int m_ticks = 0;
};

} // namespace

// Run on a real (virtual) display, the desktop bus library keeps one buffer until the process ends.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

int main(int argc, char **argv)
{
    korvane::test::IsolateHome();
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    GuardedApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    SetGuiGuardMode(GuiGuardModeFromEnvironment(GuiGuardMode::Fail));
    SetGuiGuardFailure([](const std::string &report) { ADD_FAILURE() << report; });
    korvane::test::WatchForHangs();
    auto *modals = new UnansweredModals;
    testing::TestEventListeners &listeners = testing::UnitTest::GetInstance()->listeners();
    listeners.Append(modals);
    const int failed = RUN_ALL_TESTS();
    // Its timer goes before the application does.
    delete listeners.Release(modals);
    return failed;
}
