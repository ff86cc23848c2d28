// The library's questions as the user meets them: a sheet while the asking thread waits, answered
// here through the centre's question answerer; the messages of a batch; the progress window.

#include "cloud/QCXCenter.h"
#include "cloud/sync/korvanesync.h"
#include "platform/Localized.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

QString L(const char *key)
{
    return Localized(QString::fromLatin1(key));
}

// With KORVANE_SCREENSHOT_DIR set, a picture of the window is saved there.
void SavePicture(const QString &name, QWidget *window)
{
    const QString dir = qEnvironmentVariable("KORVANE_SCREENSHOT_DIR");
    if (!dir.isEmpty() && window)
        window->grab().save(dir + "/cloud-" + name + ".png");
}

struct Seen
{
    int sheets = 0;
    QStringList buttons;
    QString title, text;
    Qt::WindowModality modality = Qt::NonModal;
    QWidget *parent = nullptr;
};

class Questions : public ::testing::Test
{
protected:
    void SetUp() override { center = QCXCenter::defaultCenter(); }
    void TearDown() override
    {
        center->setQuestionAnswerer(nullptr);
        center->setBatchOperation(false);
        center->setErrorPopingHandler(nullptr);
    }
    // Answers every sheet by clicking the button of that text (none: closes it unanswered).
    void answerWith(const QString &click, const QString &picture = QString())
    {
        center->setQuestionAnswerer([this, click, picture](QMessageBox *sheet) {
            ++seen.sheets;
            seen.buttons.clear();
            for (QAbstractButton *button : sheet->buttons())
                seen.buttons << button->text();
            seen.title = sheet->windowTitle();
            seen.text = sheet->text();
            seen.modality = sheet->windowModality();
            seen.parent = sheet->parentWidget();
            if (!picture.isEmpty()) {
                sheet->adjustSize();
                SavePicture(picture, sheet);
            }
            for (QAbstractButton *button : sheet->buttons())
                if (button->text() == click) {
                    button->click();
                    return;
                }
            sheet->reject();
        });
    }
    // Asks on a library thread, turning the main event loop until the thread has its answer.
    void askOnLibraryThread(const std::function<void()> &ask)
    {
        std::atomic<bool> answered{false};
        std::thread library([&] {
            ask();
            answered = true;
        });
        const bool done = QTest::qWaitFor([&] { return answered.load(); }, 5000);
        library.join();
        ASSERT_TRUE(done);
    }
    QCXCenter *center = nullptr;
    Seen seen;
};

TEST_F(Questions, EachOfferedActionHasItsButtonAndTheClickedOneIsRecorded)
{
    const QString serverKeep = L("keepserverversion"), localKeep = L("keeplocalversion");
    const struct
    {
        const char *name;
        int32_t type;
        std::vector<int32_t> actions;
        QStringList buttons;
        QString click;
        int32_t answer;
    } cases[] = {
        {"information with give-up", 0, {0}, {L("ok")}, L("ok"), 0},
        {"information closed without ok", 0, {0}, {L("ok")}, QString(), -1},
        {"information without give-up", 1, {3}, {L("ok")}, L("ok"), -1},
        {"conflict: the server's version", 2, {1, 2, 4}, {serverKeep, localKeep, L("cancel")}, serverKeep, 0},
        {"conflict: the local version", 2, {1, 2, 4}, {serverKeep, localKeep, L("cancel")}, localKeep, 1},
        {"conflict: cancelled", 2, {1, 2, 4}, {serverKeep, localKeep, L("cancel")}, L("cancel"), 2},
        {"give-up is the cancel button", 2, {3, 0}, {L("replace"), L("abort")}, L("abort"), 1},
        {"delete is its own button", 0, {0, 5}, {L("delete"), L("abort")}, L("delete"), 1},
        {"plans", 3, {6, 7, 4}, {L("Upgrade"), L("Manage Plan"), L("cancel")}, L("Manage Plan"), 1},
        {"an unknown action has no button", 2, {9, 1, 4}, {serverKeep, L("cancel")}, serverKeep, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        seen = {};
        answerWith(c.click);
        struct_qcx_ask *ask = qcx_ask_new(c.type, "The query changed here and in the cloud.", nullptr,
                                          c.actions.data(), static_cast<int32_t>(c.actions.size()));
        askOnLibraryThread([&] { center->showAlertAskUserAction(ask); });
        EXPECT_EQ(seen.sheets, 1);
        QStringList shown = seen.buttons, offered = c.buttons;
        shown.sort();
        offered.sort();
        EXPECT_EQ(shown, offered) << "the button box places them by role";
        EXPECT_EQ(seen.title, L("korvanecloud"));
        EXPECT_EQ(seen.text, "The query changed here and in the cloud.");
        EXPECT_EQ(qcx_ask_user_action_answer(ask), c.answer);
        qcx_ask_free(ask);
    }
}

TEST_F(Questions, TheSheetIsOnTheHandlersWindowAndNamedAfterItsObject)
{
    struct Handler : QCXErrorPopingHandler
    {
        QWidget window;
        QWidget *windowToPopQCXCenterError() override { return &window; }
    } handler;
    handler.window.resize(500, 300);
    center->setErrorPopingHandler(&handler);
    struct_qcx_obj_record named{};
    named.name = qcx_string_new();
    qcx_string_set(named.name, "Sales report");
    struct_qcx_obj obj{4, &named};
    const int32_t actions[] = {1, 2, 4};
    struct_qcx_ask *ask =
        qcx_ask_new(2, "Sales report was changed on this computer and in Korvane Cloud.", &obj, actions, 3);
    answerWith(L("keeplocalversion"), "conflict-sheet");
    askOnLibraryThread([&] { center->showAlertAskUserAction(ask); });
    EXPECT_EQ(seen.title, "Sales report");
    EXPECT_EQ(seen.parent, &handler.window);
    EXPECT_EQ(seen.modality, Qt::WindowModal);
    EXPECT_EQ(qcx_ask_user_action_answer(ask), 1);
    qcx_ask_free(ask);
    qcx_string_free(named.name);
}

TEST_F(Questions, ABatchCollectsItsMessagesForOneSheetAtItsEnd)
{
    const struct
    {
        int messages;
        QString ending;
    } cases[] = {{5, "m5\n\n"}, {6, "m5\n\n\t... and 1 more error."}, {7, "m5\n\n\t... and 2 more errors."}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.messages);
        seen = {};
        answerWith(L("ok"));
        center->setBatchOperation(true);
        const int32_t giveUp[] = {0};
        for (int i = 1; i <= c.messages; ++i) {
            struct_qcx_ask *ask =
                qcx_ask_new(0, QString("m%1").arg(i).toUtf8().constData(), nullptr, giveUp, 1);
            center->showAlertAskUserAction(ask); // on this thread: it must not wait for a sheet
            EXPECT_EQ(qcx_ask_user_action_answer(ask), 0);
            qcx_ask_free(ask);
        }
        EXPECT_EQ(seen.sheets, 0);
        askOnLibraryThread([&] { center->showAlertCached(); });
        EXPECT_EQ(seen.sheets, 1);
        const QString prefix = L("korvanecloud") + ": ";
        EXPECT_TRUE(seen.text.startsWith(prefix + "m1\n\n" + prefix + "m2\n\n")) << seen.text.toStdString();
        EXPECT_TRUE(seen.text.endsWith(c.ending)) << seen.text.toStdString();
        EXPECT_EQ(seen.text.count(prefix), 5);
        askOnLibraryThread([&] { center->showAlertCached(); });
        EXPECT_EQ(seen.sheets, 1) << "the cache was emptied";
    }
}

TEST_F(Questions, AQuestionFromTheSerialQueueWhileTheMainThreadWaitsForItIsAnswered)
{
    answerWith(L("keeplocalversion"));
    const int32_t actions[] = {1, 2};
    struct_qcx_ask *ask = qcx_ask_new(2, "both changed", nullptr, actions, 2);
    center->operationQueue().addOperation([&] { center->showAlertAskUserAction(ask); });
    center->operationQueue().waitUntilAllOperationsAreFinished();
    EXPECT_EQ(qcx_ask_user_action_answer(ask), 1);
    qcx_ask_free(ask);
}

TEST_F(Questions, TheProgressWindowStaysUntilTheWorkEndsAndASecondShowOnlyRetitles)
{
    // Ends without a show first: the count stays at none, so the next window still closes.
    center->progressBarEndAndAbortModal();
    center->progressBarEndAndAbortModal();
    // Work that ends before its window is up still closes it.
    for (int i = 0; i < 20; ++i)
        center->progressBarWithTitle("quick", [] {});
    EXPECT_FALSE(QTest::qWaitFor(
        [&] { return center->progressWindow() && center->progressWindow()->isVisible(); }, 50));

    QString firstTitle, secondTitle;
    int windows = 0;
    QSize barSize;
    std::atomic<bool> workEnded{false}, innerEnded{false}, innerReturnedEarly{false}, stayedModal{false};
    center->progressBarWithTitle(L("syncing"), [&] {
        runOnMainQueue([&] {
            QDialog *window = center->progressWindow();
            ASSERT_TRUE(window);
            firstTitle = window->windowTitle();
            barSize = window->findChild<QProgressBar *>()->size();
            SavePicture("progress-window", window);
            // Escape and the close button do not end it while the work runs: it keeps the program.
            const QPointer<QDialog> kept(window);
            QTest::keyClick(window, Qt::Key_Escape);
            QCloseEvent closeButton;
            if (kept && kept->windowHandle())
                QCoreApplication::sendEvent(kept->windowHandle(), &closeButton);
            stayedModal = kept && center->progressWindow() == kept && kept->isVisible() &&
                          QApplication::activeModalWidget() == kept;
            // A second operation while the window is up: its show only retitles the window, and
            // it still returns only once its own block has ended.
            QMetaObject::invokeMethod(
                qApp,
                [&] {
                    center->progressBarWithTitle("second", [&] {
                        runOnMainQueue([&] {
                            for (QWidget *w : QApplication::topLevelWidgets())
                                windows += w->objectName() == "QCXProgressWindow" && w->isVisible();
                            if (QDialog *up = center->progressWindow())
                                secondTitle = up->windowTitle();
                        });
                        innerEnded = true;
                    });
                    innerReturnedEarly = !innerEnded;
                },
                Qt::QueuedConnection);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        workEnded = true;
    });
    EXPECT_TRUE(innerEnded);
    EXPECT_FALSE(innerReturnedEarly) << "the retitling show returned before its block ended";
    EXPECT_TRUE(workEnded) << "returns only when the block has ended";
    EXPECT_EQ(firstTitle, L("syncing"));
    EXPECT_EQ(secondTitle, "second");
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(barSize, QSize(260, 22));
    EXPECT_TRUE(stayedModal) << "Escape or the close button ended the window while its work ran";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !center->progressWindow(); }, 2000)) << "the window goes";
}

} // namespace
