/*
 * Checks gradient colours first as numbers, then as painted pixels, and last the bars built on
 * them. Tables of stops, angles and drags feed evaluate, axisForRect and SplitViewGradientBarDrag
 * directly, so their arithmetic is tested without a window. Painting is judged by reading pixels
 * back from an image or a grabbed widget over a red ground, where red left over means nothing was
 * drawn. The last test sends real mouse events through a bar to a vertical splitter, which ties
 * the drag arithmetic to the sizes of the panes.
 */
#include "ui/controls/MyGradient.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Components of exactly 0 and 1 survive QColor's integer storage unchanged, which lets ExpectColor
// use a tolerance as tight as 1e-6.
const QColor kRed = QColor::fromRgbF(1, 0, 0);
const QColor kBlue = QColor::fromRgbF(0, 0, 1);
const QColor kGreen = QColor::fromRgbF(0, 1, 0);

MyGradientColor Rgba(double r, double g, double b, double a = 1)
{
    return {r, g, b, a};
}

// The name is printed with a failing component, so a failure can be traced to its check.
void ExpectColor(const MyGradientColor &got, const MyGradientColor &want, const char *name)
{
    EXPECT_NEAR(got.red, want.red, 1e-6) << name;
    EXPECT_NEAR(got.green, want.green, 1e-6) << name;
    EXPECT_NEAR(got.blue, want.blue, 1e-6) << name;
    EXPECT_NEAR(got.alpha, want.alpha, 1e-6) << name;
}

} // namespace

TEST(MyGradient, EvaluationFollowsTheStops)
{
    // The table below holds pointers to these gradients, so they are declared before it and live
    // as long as the loop runs.
    const MyGradient none;
    const MyGradient one{{kRed, 0.7}};
    const MyGradient two{{kRed, 0.2}, {kBlue, 0.6}};
    // Equal locations: the first added wins at the location from below, then the colour jumps.
    const MyGradient jump{{kRed, 0}, {kBlue, 0.5}, {kGreen, 0.5}, {kRed, 1}};
    // Added out of order: the list keeps ascending locations.
    const MyGradient unordered{{kBlue, 1}, {kRed, 0}};
    // For two, t = 0.4 is (0.4 - 0.2) / (0.6 - 0.2) = 0.5 of the way, so half red and half blue.
    // For jump, t = 0.25 is half of the stretch from 0 to 0.5 and gives the same mix. Outside the
    // stops the nearest end colour holds.
    struct Case
    {
        const char *name;
        const MyGradient *gradient;
        double t;
        MyGradientColor want;
    } cases[] = {
        {"no stops: opaque white", &none, 0.3, Rgba(1, 1, 1)},
        {"one stop below it", &one, 0, Rgba(1, 0, 0)},
        {"one stop beyond it", &one, 1, Rgba(1, 0, 0)},
        {"below the first stop", &two, 0.1, Rgba(1, 0, 0)},
        {"on the first stop", &two, 0.2, Rgba(1, 0, 0)},
        {"halfway", &two, 0.4, Rgba(0.5, 0, 0.5)},
        {"on the last stop", &two, 0.6, Rgba(0, 0, 1)},
        {"beyond the last stop", &two, 0.9, Rgba(0, 0, 1)},
        {"equal locations from below", &jump, 0.5, Rgba(0, 0, 1)},
        {"just past equal locations", &jump, 0.5000001, Rgba(0, 1, 0)},
        {"quarter before the jump", &jump, 0.25, Rgba(0.5, 0, 0.5)},
        {"sorted on insertion", &unordered, 0.5, Rgba(0.5, 0, 0.5)},
    };
    // The tolerance of 1e-3 is needed just past the jump: t = 0.5000001 is already about 2e-7 of
    // the way from green to red.
    for (const Case &c : cases) {
        const MyGradientColor got = c.gradient->evaluate(c.t);
        EXPECT_NEAR(got.red, c.want.red, 1e-3) << c.name;
        EXPECT_NEAR(got.green, c.want.green, 1e-3) << c.name;
        EXPECT_NEAR(got.blue, c.want.blue, 1e-3) << c.name;
        EXPECT_NEAR(got.alpha, c.want.alpha, 1e-3) << c.name;
    }
}

TEST(MyGradient, EqualLocationsKeepTheOrderTheyWereAdded)
{
    // After the four calls the locations read 0.2, 0.5, 0.5, 0.9. Green, added third, moves to the
    // front, while red stays ahead of blue because it was added first.
    MyGradient gradient;
    gradient.addColor(kRed, 0.5);
    gradient.addColor(kBlue, 0.5);
    gradient.addColor(kGreen, 0.2);
    gradient.addColor(QColor(), 0.9); // no colour: every component 0
    ASSERT_EQ(gradient.stopCount(), 4);
    EXPECT_EQ(gradient.locationAt(0), 0.2);
    ExpectColor(gradient.evaluate(0.5), Rgba(1, 0, 0), "first of two at 0.5");
    // Location 1 lies beyond the last stop at 0.9, so the invalid colour is returned unmixed, with
    // alpha 0 as well.
    ExpectColor(gradient.evaluate(1), Rgba(0, 0, 0, 0), "invalid colour");
}

TEST(MyGradient, AxisOfTheShading)
{
    // The origin is not zero and differs in x and y, so a missing offset or swapped coordinates
    // would show.
    const QRectF rect(10, 20, 100, 100);
    // From 0 to 90 the listed axes start at the top left corner (10, 20). At 180 and 270 they run
    // through the middle instead: 180 starts on the right edge at y = 20 + 50 = 70, and 270 on the
    // bottom edge at x = 10 + 50 = 60.
    struct Case
    {
        double angle;
        QLineF want;
    } cases[] = {
        {0, QLineF(10, 20, 110, 20)},   {90, QLineF(10, 20, 10, 120)},  {45, QLineF(10, 20, 110, 120)},
        {180, QLineF(110, 70, 10, 70)}, {270, QLineF(60, 120, 60, 20)},
    };
    // The end points are compared in order, so an axis on the right line but running backwards
    // fails.
    for (const Case &c : cases) {
        const QLineF got = MyGradient::axisForRect(rect, c.angle);
        EXPECT_NEAR(got.x1(), c.want.x1(), 1e-9) << c.angle;
        EXPECT_NEAR(got.y1(), c.want.y1(), 1e-9) << c.angle;
        EXPECT_NEAR(got.x2(), c.want.x2(), 1e-9) << c.angle;
        EXPECT_NEAR(got.y2(), c.want.y2(), 1e-9) << c.angle;
    }
}

TEST(MyGradient, PaintsAtTheAngleInsideTheShapeOnly)
{
    // Black to white makes the grey value of a pixel a direct reading of how far along the axis it
    // lies.
    const MyGradient gradient{{Qt::black, 0}, {Qt::white, 1}};
    // The path cases tell whether the gradient spans the path's bounds or the whole image. Pixel
    // 21 is about 1.5 / 60 into the ellipse's box, a grey near 6; across all 100 points it would
    // be near 55 and miss the limit of 20.
    struct Case
    {
        const char *name;
        double angle;
        bool inPath;
        QPoint dark, light;
    } cases[] = {
        {"0: left to right", 0, false, QPoint(1, 50), QPoint(98, 50)},
        {"45: corner to corner", 45, false, QPoint(1, 1), QPoint(98, 98)},
        {"90: top to bottom", 90, false, QPoint(50, 1), QPoint(50, 98)},
        {"path at 0", 0, true, QPoint(21, 50), QPoint(78, 50)},
        {"path at 90", 90, true, QPoint(50, 21), QPoint(50, 78)},
    };
    for (const Case &c : cases) {
        QImage image(100, 100, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QPainterPath path;
        path.addEllipse(QRectF(20, 20, 60, 60));
        // The copy lets the test prove that drawing leaves the caller's path as it was.
        const QPainterPath before = path;
        {
            // The inner block ends the painter before the image is read, so that all drawing is
            // finished by then.
            QPainter painter(&image);
            if (c.inPath)
                gradient.drawInBezierPath(painter, path, c.angle);
            else
                gradient.drawInRect(painter, QRectF(0, 0, 100, 100), c.angle);
        }
        EXPECT_LT(qGray(image.pixel(c.dark)), 20) << c.name;
        EXPECT_GT(qGray(image.pixel(c.light)), 230) << c.name;
        if (c.inPath) {
            EXPECT_EQ(path, before) << c.name;
            EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::red)) << c.name << ": outside the path untouched";
        }
    }
}

TEST(MyGradientBar, StylesFillAndAlwaysDrawTheBorder)
{
    struct Case
    {
        int style;
        bool filled;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {4, true}, {5, false}};
    // Pixel (40, 10) is far from the edges, so it changes only with a fill, while (0, 10) lies on
    // the left edge that the mask selects.
    for (const Case &c : cases) {
        QWidget host;
        host.setAutoFillBackground(true);
        QPalette palette = host.palette();
        palette.setColor(QPalette::Window, Qt::red);
        host.setPalette(palette);
        // The host owns the bar as its parent and deletes it at the end of each round.
        auto *bar = new MyGradientBar(&host);
        bar->setGeometry(0, 0, 80, 20);
        bar->setMyGradientBarStyle(c.style);
        bar->setMyBorderMask(1); // the left edge
        host.resize(80, 20);
        const QImage image = host.grab().toImage();
        const QColor middle = image.pixelColor(40, 10);
        EXPECT_EQ(middle != QColor(Qt::red), c.filled) << "style " << c.style;
        EXPECT_NE(image.pixelColor(0, 10), QColor(Qt::red)) << "border of style " << c.style;
    }
}

// The two heights add up to the 300 passed in, before and after each drag. Down by 180 would give
// 280 and 20, so the upper pane stops at 300 - 50 = 250. An upper pane of 10 with a minimum of 50
// would reach only 15, so that drag changes nothing.
TEST(SplitViewGradientBar, DragKeepsBothMinimums)
{
    struct Case
    {
        const char *name;
        SplitPaneHeights start;
        double d, upperMin, lowerMin;
        SplitPaneHeights want;
    } cases[] = {
        {"down within limits", {100, 200}, 30, 50, 50, {130, 170}},
        {"up within limits", {100, 200}, -30, 50, 50, {70, 230}},
        {"down to the lower minimum", {100, 200}, 180, 0, 50, {250, 50}},
        {"up to the upper minimum", {100, 200}, -80, 50, 0, {50, 250}},
        {"no minimums: down to 0", {100, 200}, 250, 0, 0, {300, 0}},
        {"no minimums: up to 0", {100, 200}, -150, 0, 0, {0, 300}},
        {"upper already under its minimum cannot grow", {10, 290}, 5, 50, 0, {10, 290}},
        {"no movement", {100, 200}, 0, 0, 0, {100, 200}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SplitViewGradientBarDrag(c.start, c.d, c.upperMin, c.lowerMin, 300), c.want) << c.name;
}

TEST(SplitViewGradientBar, NegativeMinimumsAreIgnoredAndADragMovesTheDivider)
{
    QSplitter split(Qt::Vertical);
    auto *upper = new QWidget;
    auto *lower = new QWidget;
    split.addWidget(upper);
    split.addWidget(lower);
    // Without a handle the two panes share the full 300 points, so the sizes can be exactly 100
    // and 200.
    split.setHandleWidth(0);
    split.resize(200, 300);
    split.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&split));
    split.setSizes({100, 200});

    // Declared after the splitter, the bar is destroyed first and does not outlive the splitter it
    // was given.
    SplitViewGradientBar bar;
    // A refused value leaves the earlier one in place: 40 survives -5, and the lower minimum,
    // never set before, stays 0.
    bar.setConstrainUpperMinCoordinate(40);
    bar.setConstrainUpperMinCoordinate(-5);
    bar.setConstrainLowerMinCoordinate(-1);
    EXPECT_EQ(bar.constrainUpperMinCoordinate(), 40);
    EXPECT_EQ(bar.constrainLowerMinCoordinate(), 0);
    bar.setSplitView(&split);
    bar.resize(200, 10);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(50, 5));
    // The move is built by hand so that it names the left button as held. From y = 5 to y = 35 is
    // 30 points down, hence 100 + 30 = 130 and 200 - 30 = 170.
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 35), bar.mapToGlobal(QPointF(50, 35)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &move);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(50, 35));
    EXPECT_EQ(split.sizes(), (QList<int>{130, 170}));
}
