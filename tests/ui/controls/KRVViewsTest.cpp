// The small views of the toolkit: the image view that acts as a button, the colour view, the grey
// split divider and the button underlined under the pointer.

#include "ui/controls/KRVViews.h"

#include <QEnterEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(KRVImageView, AClickSendsTheActionAndARightClickOnlyShowsTheMenu)
{
    // With no image set the view keeps the arrow cursor; that starting state is what the pointing
    // hand is compared with after setImage.
    KRVImageView view;
    view.resize(40, 40);
    QSignalSpy clicked(&view, &KRVImageView::clicked);
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
    // Pixel (20, 20) lies outside this 8 by 8 source, so the colour check on it can pass only if
    // the pixmap has been enlarged towards the 40 by 40 view.
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    view.setImage(image);
    EXPECT_EQ(view.cursor().shape(), Qt::PointingHandCursor) << "an image makes it a button";
    EXPECT_EQ(view.pixmap().toImage().pixelColor(20, 20), QColor(Qt::red)) << "scaled to the view";

    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicked.count(), 0) << "no menu: nothing";
    QMenu menu;
    menu.addAction("Change Picture");
    view.setRightClickMenu(&menu);
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(clicked.count(), 0);
    // The popup is closed before the left click, so the click is tested with no menu open.
    menu.close();
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicked.count(), 1);

    // The image is still set here, so the setter has to bring the arrow back itself and not merely
    // affect the next setImage.
    view.setShouldChangeCursor(false);
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
}

TEST(KRVColorView, FillsOnlyWithAColourSet)
{
    // The white parent gives a known colour behind the view. Grabbing the window renders the child
    // too, so one pixel tells whether the view painted over it.
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::white);
    window.setPalette(palette);
    window.resize(20, 20);
    KRVColorView view(&window);
    view.resize(20, 20);
    QSignalSpy changed(&view, &KRVColorView::backgroundColorChanged);
    EXPECT_EQ(window.grab().toImage().pixelColor(10, 10), QColor(Qt::white)) << "no colour: the parent shows";
    view.setBackgroundColor(QColor(10, 120, 200));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(window.grab().toImage().pixelColor(10, 10), QColor(10, 120, 200));
}

TEST(KRVSplitView, TheDividerIsOneLightGreyPoint)
{
    KRVSplitView split;
    split.addWidget(new QWidget);
    split.addWidget(new QWidget);
    // At 101 points wide, a divider of 1 leaves 100 for the two panes.
    split.resize(101, 30);
    split.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&split));
    // QSplitter keeps handle 0 hidden; the divider between the first and second widgets is handle
    // 1.
    QSplitterHandle *handle = split.handle(1);
    ASSERT_TRUE(handle);
    EXPECT_EQ(split.handleWidth(), 1);
    EXPECT_EQ(handle->grab().toImage().pixelColor(0, 10), QColor(215, 215, 215));
    split.setDividerThickness(3);
    EXPECT_EQ(split.handleWidth(), 3);
}

TEST(HoverUnderlinedButton, TheTitleIsUnderlinedOnlyUnderThePointer)
{
    HoverUnderlinedButton button;
    button.setText("Forgot password?");
    EXPECT_TRUE(button.isFlat());
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(button.font().underline());
    // Enter and leave are sent straight to the button, so the result does not hang on where the
    // real pointer is.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.font().underline());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.font().underline());
}
