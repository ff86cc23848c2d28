// The form view's controls driven with real key and mouse events, offscreen.

#include "grid/FormControls.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class RecordingController : public FormControlDelegate
{
public:
    explicit RecordingController(bool takesTab) : m_takesTab(takesTab) {}
    bool didClickControl(QWidget *control) override
    {
        clicked = control;
        return true;
    }
    bool pressTabForControl(QWidget *control) override
    {
        if (m_takesTab)
            tabbed = control;
        return m_takesTab;
    }
    bool pressShiftAndTabForControl(QWidget *control) override
    {
        if (m_takesTab)
            backtabbed = control;
        return m_takesTab;
    }
    void Cancel() override { ++cancels; }

    QWidget *clicked = nullptr, *tabbed = nullptr, *backtabbed = nullptr;
    int cancels = 0;

private:
    bool m_takesTab;
};

} // namespace

TEST(FormControls, TabLeavesATextViewWhenTheControllerTakesIt)
{
    RecordingController controller(true);
    SelectableTextView text;
    text.setDelegate(&controller);
    text.show();
    QTest::keyClicks(&text, "ab");
    QTest::keyClick(&text, Qt::Key_Tab);
    QTest::keyClick(&text, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(text.toPlainText(), "ab");
    EXPECT_EQ(controller.tabbed, &text);
    EXPECT_EQ(controller.backtabbed, &text);
    QTest::mouseClick(text.viewport(), Qt::LeftButton);
    EXPECT_EQ(controller.clicked, &text);

    RecordingController silent(false);
    SelectableTextView typed;
    typed.setDelegate(&silent);
    typed.show();
    QTest::keyClick(&typed, Qt::Key_Tab);
    EXPECT_EQ(typed.toPlainText(), "\t");
}

TEST(FormControls, EscapeCancelsAndButtonOpensPicker)
{
    RecordingController controller(true);
    CustomView view;
    view.setDataSource(&controller);
    view.show();
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_EQ(controller.cancels, 1);

    TextFieldAndButtonCell_formView cell("2026-01-01");
    cell.resize(200, 24);
    cell.show();
    QSignalSpy picker(&cell, &TextFieldAndButtonCell_formView::buttonClicked);
    QTest::mouseClick(cell.textField(), Qt::LeftButton);
    EXPECT_EQ(picker.count(), 0);
    QTest::mouseClick(cell.buttonCell(), Qt::LeftButton);
    EXPECT_EQ(picker.count(), 1);
    EXPECT_EQ(cell.buttonCell()->text(), QString(QChar(0x2026)));

    SelectableImageView image;
    image.setDelegate(&controller);
    image.show();
    QTest::mouseClick(&image, Qt::RightButton);
    EXPECT_TRUE(image.hasFocus() || !image.isActiveWindow());
    EXPECT_EQ(controller.clicked, &image);
}

TEST(FormControls, FormViewKeepsItsNavigationBarOnTop)
{
    auto *bar = new QWidget;
    DBFormView form(bar);
    form.show();
    form.resize(300, 200);
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 300, 24));
    EXPECT_EQ(form.dbFormContainer()->geometry(), QRect(0, 24, 300, 176));
    form.resize(300, 20);
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 300, 24));
    EXPECT_EQ(form.dbFormContainer()->height(), 0);
    form.setRecordsNavigationView(nullptr);
    EXPECT_EQ(form.dbFormContainer()->geometry(), QRect(0, 0, 300, 20));
}
