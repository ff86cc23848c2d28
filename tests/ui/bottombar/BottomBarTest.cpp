/*
 * Checks the bar's slot, grip and image arithmetic as plain functions, then on real widgets, where
 * the same 28 by 22 slots come back as button positions. The drag tests share a fixture that puts
 * a split and a bar in a shown window; they send press, move and release to the bar and read the
 * result from the split's sizes. The last test samples pixels of a grabbed button to find its
 * arrows.
 */
#include "ui/controls/bottombar/BottomBar.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(BottomBar, GeometryRules)
{
    struct SlotCase
    {
        int subviews;
        QRect want;
    } slotCases[] = {{0, QRect(0, 0, 28, 22)}, {1, QRect(28, 0, 28, 22)}, {3, QRect(84, 0, 28, 22)}};
    // A slot starts at 28 times the number of subviews, so 3 subviews give x = 84; the size stays
    // 28 by 22.
    for (const SlotCase &c : slotCases)
        EXPECT_EQ(BottomBarNextButtonRect(c.subviews), c.want) << c.subviews;

    const QRectF bounds(0, 0, 200, 22);
    // The handle takes the last 12 points of the bar, 200 - 12 = 188. Its drawn part is 10 high
    // and centred, (22 - 10) / 2 = 6.
    EXPECT_EQ(BottomBarResizeHandleRect(bounds, true), QRectF(188, 0, 12, 22));
    EXPECT_EQ(BottomBarResizeHandleRectForDrawing(bounds, true), QRectF(189, 6, 6, 10));
    EXPECT_TRUE(BottomBarResizeHandleRect(bounds, false).isNull());
    EXPECT_TRUE(BottomBarResizeHandleRectForDrawing(bounds, false).isNull());

    struct GripCase
    {
        const char *name;
        double dx, minimum, maximum, want;
    } grips[] = {
        {"within", 30, 0, 500, 180},
        {"past the maximum", 400, 0, 500, 500},
        {"past the minimum", -100, 80, 500, 80},
        {"no limits: down to 0", -300, 0, 500, 0},
    };
    // The width is the starting 150 plus dx, held within the limits: 150 + 400 = 550 becomes 500,
    // and 150 - 100 = 50 becomes 80.
    for (const GripCase &c : grips)
        EXPECT_EQ(BottomBarGripWidth(150, c.dx, c.minimum, c.maximum), c.want) << c.name;

    // A 10-point image in a 28-point slot sits at x + 6; halves round away from zero.
    EXPECT_EQ(BottomBarPopUpImageRect(QRectF(0, 0, 28, 22), QSizeF(10, 10)), QRectF(6, 6, 10, 10));
    // In height (22 - 11) / 2 is 5.5, which rounds to 6, so the 11-point image starts at the same
    // y as the 10-point one.
    EXPECT_EQ(BottomBarPopUpImageRect(QRectF(28, 0, 28, 22), QSizeF(11, 11)), QRectF(28 + 6, 6, 11, 11));
}

TEST(BottomBar, NewButtonsTakeTheSlotAfterEverySubview)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *list = new QLabel(QStringLiteral("list"));
    layout->addWidget(list);
    // With a layout the bar places itself right below the list. The null split makes it not
    // resizable. It is declared after the window, so it is destroyed first and the window does not
    // try to delete a stack object.
    BottomBar bar(list, nullptr, &window);
    EXPECT_EQ(layout->indexOf(&bar), 1);
    EXPECT_EQ(bar.height(), 22);
    EXPECT_FALSE(bar.isResizable());

    BottomBarButton *first = bar.addButton();
    // This label fills the slot at 28, so the pop-up goes to 56 and the next button to 84.
    auto *other = new QLabel(&bar); // a view added by other means takes a slot too
    Q_UNUSED(other);
    BottomBarPopUpButton *popUp = bar.addPopUpButton(true);
    BottomBarButton *third = bar.addButton();
    EXPECT_EQ(first->geometry(), QRect(0, 0, 28, 22));
    EXPECT_EQ(popUp->geometry(), QRect(56, 0, 28, 22));
    EXPECT_TRUE(popUp->pullsDown());
    EXPECT_EQ(third->geometry(), QRect(84, 0, 28, 22));
}

TEST(BottomBar, WithoutALayoutTheUpperViewGivesUpTheBarHeight)
{
    QWidget window;
    window.resize(300, 200);
    auto *list = new QWidget(&window);
    list->setGeometry(10, 0, 250, 200);
    BottomBar bar(list, nullptr);
    // The list shrinks by the bar's height, 200 - 22 = 178, and the bar takes over its x and
    // width.
    EXPECT_EQ(list->geometry(), QRect(10, 0, 250, 178));
    EXPECT_EQ(bar.geometry(), QRect(10, 178, 250, 22));
    // Qt sends a resize event at once only to a visible widget, so the window must be shown before
    // the list is resized.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    list->resize(280, 150);
    EXPECT_EQ(bar.geometry(), QRect(10, 150, 280, 22));
}

namespace {

// The split is its own delegate: the bar is given just the QSplitter pointer, and the limits of
// 120 and 300 apply without further setup.
class LimitedSplit : public QSplitter, public BottomBarSplitViewDelegate
{
public:
    using QSplitter::QSplitter;
    std::optional<double> constrainMinCoordinate(QSplitter *, double, int) override { return 120; }
    std::optional<double> constrainMaxCoordinate(QSplitter *, double, int) override { return 300; }
};

// Presses at a point of the bar, drags by dx and releases.
void DragBar(BottomBar &bar, QPoint start, int dx)
{
    QTest::mousePress(&bar, Qt::LeftButton, {}, start);
    const QPointF to(start.x() + dx, start.y());
    // Built by hand so that the left button counts as held during the move. sendEvent() delivers
    // it before returning, so the drag is handled before the release.
    QMouseEvent move(QEvent::MouseMove, to, bar.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&bar, &move);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, to.toPoint());
}

// A shown window with a split of 200 and 400 over a list with its bar.
struct SplitWithBar
{
    explicit SplitWithBar(bool limited)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        split = limited ? new LimitedSplit(Qt::Horizontal) : new QSplitter(Qt::Horizontal);
        split->setHandleWidth(1);
        split->addWidget(new QWidget);
        split->addWidget(new QWidget);
        layout->addWidget(split);
        auto *list = new QWidget;
        layout->addWidget(list);
        bar = new BottomBar(list, split, &window);
        // The 1-point handle and the zero margins leave 601 - 1 = 600 for the two panes, so 200
        // and 400 fit exactly and 600 is the widest the first can get.
        window.resize(601, 300);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        split->setSizes({200, 400});
    }
    // Owns the split, the list and the bar as child widgets, so the two pointers below need no
    // delete.
    QWidget window;
    QSplitter *split = nullptr;
    BottomBar *bar = nullptr;
};

} // namespace

TEST(BottomBar, GripDragStopsAtTheDelegatesLimitsElseAtTheSplitWidth)
{
    struct Case
    {
        const char *name;
        bool delegate;
        int dx;
        int want;
    } cases[] = {
        {"delegate maximum", true, 400, 300},
        {"delegate minimum", true, -400, 120},
        {"within", true, 50, 250},
        {"no delegate: down to 0", false, -400, 0},
        {"no delegate: up to the split width", false, 800, 600},
    };
    for (const Case &c : cases) {
        // A new fixture for each case, so each drag starts from 200: 200 + 50 gives 250, while 200
        // + 400 = 600 stops at the delegate's 300.
        SplitWithBar f(c.delegate);
        ASSERT_TRUE(f.bar->isResizable());
        DragBar(*f.bar, f.bar->resizeHandleRect().center().toPoint(), c.dx);
        EXPECT_EQ(f.split->sizes().value(0), c.want) << c.name;
    }
}

TEST(BottomBar, AClickOutsideTheGripMovesNothing)
{
    SplitWithBar f(false);
    const QList<int> before = f.split->sizes();
    // The point lies far left of the handle at the bar's right end, so the press starts no drag.
    DragBar(*f.bar, QPoint(50, 10), 100);
    EXPECT_EQ(f.split->sizes(), before);
}

TEST(BottomBar, PopUpsDrawTheirArrowsAtTheRight)
{
    struct Case
    {
        bool pullsDown;
        QList<QPoint> dark; // arrow rows: the pull-down's one arrow, the pop-up's pair
        QList<QPoint> light;
    } cases[] = {
        {true, {QPoint(20, 9)}, {QPoint(20, 6), QPoint(20, 14)}},
        {false, {QPoint(20, 9), QPoint(20, 12)}, {QPoint(20, 4), QPoint(20, 17)}},
    };
    for (const Case &c : cases) {
        QWidget host;
        auto *list = new QWidget(&host);
        list->setGeometry(0, 0, 200, 100);
        BottomBar bar(list, nullptr);
        BottomBarPopUpButton *button = bar.addPopUpButton(c.pullsDown);
        // grab() paints the button without showing its window. The sampled points are pixels, so
        // they match the button's coordinates at a device pixel ratio of 1.
        const QImage image = button->grab().toImage();
        // Dark is a grey below 150 and light one above 180; a shade in between fails either check.
        for (const QPoint &p : c.dark)
            EXPECT_LT(qGray(image.pixel(p)), 150) << "pulls down " << c.pullsDown << " at " << p.y();
        for (const QPoint &p : c.light)
            EXPECT_GT(qGray(image.pixel(p)), 180) << "pulls down " << c.pullsDown << " at " << p.y();
    }
}
