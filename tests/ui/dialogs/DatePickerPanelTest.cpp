/*
 * Drives the date picker panel through its flags, its two linked pickers and its ways of closing.
 * The panel runs without blocking: the call returns it at once, and the chosen date arrives later
 * through the callback, on OK only.
 */
#include "ui/dialogs/KRVDatePickerPanel.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Bit 1 adds 14 and bit 2 adds 224, so 3 gives 238. Bit 4 is ignored, which makes 6 equal to 2.
TEST(KRVDatePickerPanel, FlagsChooseThePickerElements)
{
    const std::pair<quint64, int> cases[] = {{0, 0}, {1, 14}, {2, 224}, {3, 238}, {4, 0}, {6, 224}};
    for (const auto &[flags, elements] : cases)
        EXPECT_EQ(KRVDatePickerPanel::elementFlags(flags), elements) << flags;
}

class DatePickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        trigger = new QPushButton("...", &window);
        // Placed low in the window, since the panel is expected to open directly above the button.
        trigger->setGeometry(20, 250, 30, 24);
        window.resize(400, 300);
        window.show();
    }
    QWidget window;
    QPushButton *trigger = nullptr;
};

TEST_F(DatePickerTest, PickersKeepInStepAndOkHandsOverTheDate)
{
    QList<QDateTime> chosen;
    QPointer<KRVDatePickerPanel> panel = KRVDatePickerPanel::runPanelWithTriggerButton(
        trigger, 3, [&chosen](const QDateTime &d) { chosen << d; });
    // QRect::bottom() is the last row inside the frame, hence the + 1.
    EXPECT_EQ(panel->frameGeometry().bottom() + 1, trigger->mapToGlobal(QPoint(0, 0)).y());
    panel->graphicalDatePicker()->setSelectedDate(QDate(2027, 3, 14));
    EXPECT_EQ(panel->textualDatePicker()->date(), QDate(2027, 3, 14));
    // The time comes from the text picker alone, and OK must hand it over with the date.
    panel->textualDatePicker()->setDateTime(QDateTime(QDate(2027, 4, 1), QTime(6, 30)));
    EXPECT_EQ(panel->graphicalDatePicker()->selectedDate(), QDate(2027, 4, 1));
    panel->okButton()->click();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.front(), QDateTime(QDate(2027, 4, 1), QTime(6, 30)));
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(DatePickerTest, CancelOrAClickElsewhereCallsNothing)
{
    for (const bool deactivate : {false, true}) {
        int calls = 0;
        QPointer<KRVDatePickerPanel> panel = KRVDatePickerPanel::runPanelWithParentWindow(
            &window, 2, [&calls](const QDateTime &) { ++calls; });
        if (deactivate) {
            QEvent away(QEvent::WindowDeactivate);
            QApplication::sendEvent(panel, &away);
        } else {
            panel->cancelButton()->click();
        }
        EXPECT_EQ(calls, 0) << deactivate;
        // Stops the test before a null panel is used; closing must not delete it at once.
        ASSERT_TRUE(panel);
        EXPECT_FALSE(panel->isVisible()) << deactivate;
    }
}

} // namespace
