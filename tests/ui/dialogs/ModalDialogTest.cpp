/*
 * Exercises modal dialogs that answer with a number: a base controller, an alert that moves long
 * detail into a scroll view, and a delete confirmation guarded by a check box. runModal blocks, so
 * each test that calls it first queues a zero timer, which fires inside the dialog's own event
 * loop and plays the user. Layout tests call show instead and carry on without blocking.
 */
#include "ui/dialogs/KRVDeleteConfirm.h"
#include "ui/dialogs/KRVModalWindowController.h"
#include "ui/dialogs/KRVScrollableAlert.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

namespace {

// A dialog whose "save" stops the run after recording what the user did.
class SavingDialog : public KRVModalWindowController
{
public:
    void save()
    {
        // The action is recorded before accept, which ends the run. runModal answers this recorded
        // value, and it stays 0 when the dialog is closed or rejected without one.
        setUserAction(1);
        accept();
    }
};

TEST(KRVModalWindowController, AnswersTheUserActionOfTheRun)
{
    struct Case
    {
        const char *name;
        std::function<void(SavingDialog &)> end;
        qint64 answer;
    } cases[] = {
        {"saved", [](SavingDialog &d) { d.save(); }, 1},
        {"title-bar close", [](SavingDialog &d) { d.close(); }, 0},
        {"rejected", [](SavingDialog &d) { d.reject(); }, 0},
    };
    for (const Case &c : cases) {
        SavingDialog dialog;
        // The dialog is the timer's context object, so the timer cannot fire after the dialog is
        // gone.
        QTimer::singleShot(0, &dialog, [&] { c.end(dialog); });
        EXPECT_EQ(dialog.runModal(), c.answer) << c.name;
    }
}

TEST(KRVScrollableAlert, AccessoryHeightIsWholePointsUpToTheCap)
{
    // Fractions are cut, not rounded: 199.99 gives 199. From 200 upwards the height stays 200.
    const std::pair<qreal, int> cases[] = {{0, 0},        {15.9, 15}, {150.5, 150},
                                           {199.99, 199}, {200, 200}, {812.3, 200}};
    for (const auto &[fitted, height] : cases)
        EXPECT_EQ(KRVScrollableAlert::accessoryHeight(fitted), height) << fitted;
}

TEST(KRVScrollableAlert, LongDetailMovesIntoTheScrollView)
{
    // The limit is 500 units inclusive; the 501st moves the whole detail, not just the excess,
    // into the scroll view and leaves the informative text empty. Null detail makes no scroll
    // view.
    struct Case
    {
        QString detail;
        bool scrolls;
    } cases[] = {
        {QString(500, u'x'), false},
        {QString(501, u'x'), true},
        // UTF-16 units count: 250 characters outside the basic plane are 500 units.
        {QString::fromUtf8("\U0001F600").repeated(250), false},
        {QString::fromUtf8("\U0001F600").repeated(250) + u'x', true},
        {QString(), false},
    };
    for (const Case &c : cases) {
        auto alert = KRVScrollableAlert::alertWithMessageText("Error", "OK", {}, {}, c.detail);
        EXPECT_EQ(alert->informativeText(), c.scrolls ? QString() : c.detail) << c.detail.size();
        ASSERT_EQ(alert->accessoryTextView() != nullptr, c.scrolls) << c.detail.size();
        if (c.scrolls) {
            EXPECT_EQ(alert->accessoryTextView()->toPlainText(), c.detail);
            EXPECT_TRUE(alert->accessoryTextView()->isReadOnly());
            EXPECT_EQ(alert->accessoryTextView()->width(), 300);
        }
    }
}

TEST(KRVScrollableAlert, ScrollViewIsAsTallAsItsTextUpTo200)
{
    // Narrow letters keep 501 characters to a few lines.
    auto shortText = KRVScrollableAlert::alertWithMessageText("Error", "OK", {}, {}, QString(501, u'i'));
    QTextEdit *view = shortText->accessoryTextView();
    ASSERT_NE(view, nullptr);
    // Cut to whole points in the same way as the view's height, so the two can be compared
    // exactly.
    const int fitted = static_cast<int>(view->document()->size().height());
    EXPECT_LT(fitted, 200);
    EXPECT_EQ(view->height(), fitted);
    shortText->show();
    // Measured again after showing, because a change of width would wrap the text differently and
    // make the fixed height wrong.
    EXPECT_EQ(static_cast<int>(view->document()->size().height()), fitted)
        << "the text keeps its width when shown";
    shortText->hide();

    auto manyLines = KRVScrollableAlert::alertWithMessageText("Error", "OK", {}, {},
                                                              QString("ORA-00942 at line\n").repeated(40));
    ASSERT_NE(manyLines->accessoryTextView(), nullptr);
    EXPECT_EQ(manyLines->accessoryTextView()->height(), 200);
    // Shown before the scroll bar is checked, since isVisible() is false while the window is
    // hidden.
    manyLines->show();
    EXPECT_TRUE(manyLines->accessoryTextView()->verticalScrollBar()->isVisible());
    // The scroll view sits between the texts and the buttons.
    const auto *buttons = manyLines->findChild<QDialogButtonBox *>();
    EXPECT_LT(manyLines->accessoryTextView()->geometry().bottom(), buttons->geometry().top());
    manyLines->hide();
}

TEST(KRVScrollableAlert, ReportsThePressedButtonByItsTag)
{
    // The tags follow the order of the titles passed in: first button 1, second 0, third -1.
    const std::pair<const char *, int> cases[] = {{"Retry", 1}, {"Cancel", 0}, {"Details", -1}};
    for (const auto &[title, tag] : cases) {
        auto alert =
            KRVScrollableAlert::alertWithMessageText("Error", "Retry", "Cancel", "Details", "ORA-01017");
        // The title is copied by an init capture because C++17 lambdas cannot capture a structured
        // binding directly.
        QTimer::singleShot(0, alert.get(), [&alert, title = title] {
            for (QAbstractButton *button : alert->buttons())
                if (button->text() == title)
                    button->click();
        });
        EXPECT_EQ(alert->runModal(), tag) << title;
    }
}

// Null message and first button title are replaced by some text, so the alert can still be read
// and closed. Null second and third titles add no button.
TEST(KRVScrollableAlert, NullTitlesFallBackAndAddNoButtons)
{
    auto alert = KRVScrollableAlert::alertWithMessageText({}, {}, {}, {}, {});
    ASSERT_EQ(alert->buttons().size(), 1);
    EXPECT_FALSE(alert->text().isEmpty());
    EXPECT_FALSE(alert->buttons().front()->text().isEmpty());
    EXPECT_EQ(alert->accessoryTextView(), nullptr);
}

// With KORVANE_SCREENSHOT_DIR set (under Xvfb), the alert of a long server error is kept as a picture.
TEST(KRVScrollableAlert, ScreenshotOfALongErrorReport)
{
    const QString folder = qEnvironmentVariable("KORVANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "no screenshot folder";
    QString detail;
    // Thirty lines are well past 500 characters, so the scroll view is used. The tags in each line
    // show in the picture whether the detail is taken as plain text.
    for (int line = 1; line <= 30; ++line)
        detail += QString("ORA-06512: at \"SCOTT.PAYROLL\", line %1 <b>not bold</b>\n").arg(line * 7);
    auto alert = KRVScrollableAlert::alertWithMessageText("Error", "OK", {}, {}, detail);
    alert->show();
    QApplication::processEvents();
    QDir().mkpath(folder);
    ASSERT_TRUE(alert->grab().save(QDir(folder).filePath("scrollable-alert.png")));
}

} // namespace

namespace {

TEST(KRVDeleteConfirm, ConfirmingButtonFollowsTheCheckBox)
{
    // The second text labels the check box, the third is the confirming button, and the null title
    // leaves out a further button. The tags in the detail must come back unchanged.
    auto alert = KRVDeleteConfirm::alertWithMessageText("Delete 3 tables?", "I understand", "Delete",
                                                        "Cancel", {}, "<b>EMP</b>, DEPT, BONUS");
    QPushButton *confirming = alert->defaultButton();
    ASSERT_NE(confirming, nullptr);
    EXPECT_EQ(confirming->text(), "Delete");
    EXPECT_EQ(alert->informativeText(), "<b>EMP</b>, DEPT, BONUS");
    // Ticks and then unticks, so the button is seen to go both ways from its disabled start.
    const std::pair<bool, bool> steps[] = {{true, true}, {false, false}};
    EXPECT_FALSE(confirming->isEnabled());
    for (const auto &[ticked, enabled] : steps) {
        alert->checkBox()->setChecked(ticked);
        EXPECT_EQ(confirming->isEnabled(), enabled) << ticked;
    }
    // Another sender changes nothing.
    alert->checkBox()->blockSignals(true);
    alert->checkBox()->setChecked(true);
    // With its signals blocked, the box was ticked without the alert noticing. A call naming the
    // button as sender must not make the alert read the box.
    alert->action_suppressionButtonClicked(confirming);
    EXPECT_FALSE(confirming->isEnabled());

    // The check box as sender makes the alert read the tick and enable the button. This has to
    // come before the run, since click() does nothing on a disabled button and runModal would then
    // not end.
    alert->action_suppressionButtonClicked(alert->checkBox());
    QTimer::singleShot(0, confirming, &QPushButton::click);
    EXPECT_EQ(alert->runModal(), 1);
}

} // namespace
