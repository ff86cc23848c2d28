/*
 * Drives the input boxes, progress windows and error window without a user, finding widgets by
 * object name and clicking them. A modal call does not return until its window is answered, so the
 * answering code is handed to WhenModal first and runs while the window is up. Work that comes
 * from other threads needs the main thread to keep handling events, which SpinUntil does until a
 * condition holds or the time is up. Progress windows go away some time after their end is asked
 * for, so QPointer guards are used to see when they are gone.
 */
#include "app/CommonWindows.h"
#include "app/GetInfo.h"
#include "app/ShowError.h"
#include "platform/MainThread.h"
#include "support/RunEventsUntil.h"
#include "support/WhenModal.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Presses the named button. ASSERT_NE returns from this helper only, so with a missing button the
// failure is recorded, the caller carries on and the window stays unanswered by this call.
void Click(QWidget *window, const char *button)
{
    QPushButton *b = window->findChild<QPushButton *>(button);
    ASSERT_NE(b, nullptr) << button;
    b->click();
}

// Handles events on the calling thread while it waits. A plain sleep would hold up the queued work
// that the condition depends on.
bool SpinUntil(const std::function<bool()> &done, int ms = 5000)
{
    return RunEventsUntil(done, ms);
}

TEST(CommonWindows, InputBoxAnswersTheTextOnOkAndNothingOnCancel)
{
    struct Row
    {
        const char *name;
        const char *button;
        // No value means cancelled, which stays distinct from an empty text confirmed with OK.
        std::optional<QString> expected;
    } rows[] = {
        {"ok", "GetInfoOKButton", QString("typed name")},
        {"cancel after typing", "GetInfoCancelButton", std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        WhenModal([&](QWidget *w) {
            EXPECT_EQ(w->windowTitle(), QString("New Table"));
            EXPECT_EQ(w->findChild<QLineEdit *>("getinfofield")->text(), QString("initial"));
            // isVisibleTo(w) tells whether the widget would show once w is shown, so the check
            // does not depend on how far the window has got in appearing.
            EXPECT_FALSE(w->findChild<QPushButton *>("openFilePanel")->isVisibleTo(w));
            EXPECT_FALSE(w->findChild<QLineEdit *>("getpasswordfield")->isVisibleTo(w));
            w->findChild<QLineEdit *>("getinfofield")->setText("typed name");
            Click(w, row.button);
        });
        EXPECT_EQ(InputBox("New Table", "Name:", "initial"), row.expected);
    }
}

TEST(CommonWindows, InputBoxVariantsShowTheirExtras)
{
    WhenModal([](QWidget *w) {
        EXPECT_EQ(w->findChild<QLabel *>("getinforemark")->text(), QString("a remark"));
        EXPECT_TRUE(w->findChild<QLabel *>("getinforemark")->isVisibleTo(w));
        Click(w, "GetInfoOKButton");
    });
    // The field is left untouched here, so OK has to answer the initial value.
    EXPECT_EQ(InputBoxWithRemark("t", "l", "v", "a remark"), std::optional<QString>("v"));

    WhenModal([](QWidget *w) {
        EXPECT_TRUE(w->findChild<QPushButton *>("openFilePanel")->isVisibleTo(w));
        Click(w, "GetInfoOKButton");
    });
    EXPECT_EQ(InputBoxWithOpenFileButton("t", "l", "/tmp/x"), std::optional<QString>("/tmp/x"));
}

TEST(CommonWindows, PasswordBoxFromAWorkerThreadRunsOnTheMainThread)
{
    struct Row
    {
        const char *button;
        std::optional<QString> expected;
    } rows[] = {{"GetInfoOKButton", QString("s3cret")}, {"GetInfoCancelButton", std::nullopt}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.button);
        WhenModal([&](QWidget *w) {
            // The box was asked for on a worker thread, but Qt widgets may only be used on the
            // main thread, so the call has to be carried over.
            EXPECT_EQ(QThread::currentThread(), qApp->thread());
            EXPECT_FALSE(w->findChild<QLineEdit *>("getinfofield")->isVisibleTo(w));
            w->findChild<QLineEdit *>("getpasswordfield")->setText("s3cret");
            Click(w, row.button);
        });
        // Starts with a text that neither row expects, so an answer that was never written cannot
        // pass for a cancel.
        std::optional<QString> answer = QString("not answered");
        std::atomic<bool> done{false};
        std::thread worker([&] {
            answer = InputPasswordBox("SSH", "Password:");
            done = true;
        });
        // Joining at once would deadlock: the worker waits for a window that this thread has to
        // show. The answer is read only after the join, so it needs no lock.
        EXPECT_TRUE(SpinUntil([&] { return done.load(); }));
        worker.join();
        EXPECT_EQ(answer, row.expected);
    }
}

TEST(CommonWindows, ModalProgressEndedBeforeItAppearsStillCloses)
{
    GetInfo *progress = BeginModalProgressShowing("Dump", "Working", 10);
    QPointer<GetInfo> guard(progress);
    QPointer<QDialog> window(progress->wndProgress);
    EXPECT_EQ(progress->barProgress->maximum(), 10);
    EXPECT_FALSE(window->isVisible());
    EndModalProgressShowing(progress);
    // The modal run starts on the main queue, after the end was asked for; it must still end.
    EXPECT_TRUE(SpinUntil([&] { return guard.isNull(); }, 8000));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(CommonWindows, ModalProgressEndedWhileShownLetsTheProgramQuit)
{
    GetInfo *progress = BeginModalProgressShowing("Dump", "Working", 10);
    QPointer<GetInfo> guard(progress);
    bool ended = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Runs inside the modal run once the window is up, as a worker's end would arrive.
        if (!ended && guard && guard->wndProgress->isVisible()) {
            // Set before the worker starts, so a later tick of the timer cannot end the same
            // progress twice.
            ended = true;
            std::thread worker([progress] { EndModalProgressShowing(progress); });
            // The join blocks the main thread inside the timer's handler, so
            // EndModalProgressShowing has to return without waiting for the main thread.
            worker.join();
        }
    });
    poll.start();
    EXPECT_TRUE(SpinUntil([&] { return guard.isNull(); }, 8000));
    // Shows that the end came through the timer while the window was visible, and not by some
    // other way out.
    EXPECT_TRUE(ended);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The application waits for its background tasks on quit: none may be left checking the window.
    EXPECT_TRUE(WaitForDispatchedWork(4000));
}

TEST(CommonWindows, ModelessProgressEndedFromAWorker)
{
    GetInfo *progress = BeginProgressShowing("Dump", "Tables", 3);
    QPointer<QDialog> window(progress->wndProgress);
    // Unlike the modal variant above, this window is up as soon as the call returns, before any
    // events are handled.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(progress->lblProgress->text(), QString("Tables"));
    std::thread worker([progress] { EndProgressShowing(progress); });
    worker.join();
    EXPECT_TRUE(SpinUntil([&] { return window.isNull(); }));
}

TEST(CommonWindows, ErrorWindowShowsTheTextAndTogglesDetails)
{
    WhenModal([](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), QString("error")) << "no strings table in a test: the key itself";
        auto *text = w->findChild<QPlainTextEdit *>("errorTextView");
        EXPECT_EQ(text->toPlainText(), QString("ORA-00942: table or view does not exist"));
        EXPECT_TRUE(text->isReadOnly());
        QWidget *drawer = w->findChild<QWidget *>("errorDrawer");
        QPushButton *details = w->findChild<QPushButton *>("errorDetailsButton");
        // The window has no headline: the text is all it says, so it opens shown.
        EXPECT_TRUE(text->isVisible());
        EXPECT_EQ(details->text(), QString("hidedetail"));
        details->click();
        // isHidden() reads the drawer's own state, so it reflects the button's toggle and not
        // whether the surrounding window is on screen.
        EXPECT_TRUE(drawer->isHidden());
        EXPECT_EQ(details->text(), QString("showdetail"));
        details->click();
        EXPECT_FALSE(drawer->isHidden());
        EXPECT_EQ(details->text(), QString("hidedetail"));
        Click(w, "errorOKButton");
    });
    showErrorWindow("ORA-00942: table or view does not exist");
}

TEST(CommonWindows, HelpWithoutHelpBookAndEncodingPopUp)
{
    EXPECT_EQ(GotoHelpPage("export.html", "top"), -43);

    QFileDialog panel;
    QComboBox *popUp = installStringEncodingPopUpMenuForOpenPanel(&panel, 4);
    ASSERT_NE(popUp, nullptr);
    // An index of -1 would mean that nothing is selected.
    ASSERT_GE(popUp->currentIndex(), 0);
    EXPECT_EQ(popUp->currentText(), QString("utf-8"));
    // Going from 4 to the selected entry and back to 4 shows that the entry carries the number as
    // well as its label.
    EXPECT_EQ(getStringEncodingForPopUpMenu(popUp), StringEncoding(4));
    EXPECT_GT(DefaultLineHeightForFont(QApplication::font()), 0.0f);
}

} // namespace
