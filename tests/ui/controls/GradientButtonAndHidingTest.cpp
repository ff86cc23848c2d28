#include "ui/controls/KRVGradientButton.h"
#include "ui/controls/MyGradient.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

TEST(KRVGradientButton, StateChoosesTheSlotFallingBackToSlotZero)
{
    const MyGradient off, on, mixed;
    struct Case
    {
        const char *name;
        std::array<const MyGradient *, 3> gradients;
        int state;
        const MyGradient *want;
    } cases[] = {
        {"off", {&off, &on, &mixed}, 0, &off},
        {"on", {&off, &on, &mixed}, 1, &on},
        {"mixed", {&off, &on, &mixed}, -1, &mixed},
        {"on without its slot", {&off, nullptr, nullptr}, 1, &off},
        {"mixed without its slot", {&off, &on, nullptr}, -1, &off},
        {"any other state", {&off, &on, &mixed}, 7, &off},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KRVGradientButtonGradient(c.gradients, c.state), c.want) << c.name;
}

TEST(KRVGradientButton, EdgeMaskDrawsItsLines)
{
    const QRectF b(0, 0, 40, 20);
    struct Case
    {
        qint64 mask;
        QList<QLineF> want;
    } cases[] = {
        {0, {}},
        {5, {QLineF(40, 0, 40, 20), QLineF(0, 0, 0, 20)}},
        {10, {QLineF(0, 20, 40, 20), QLineF(0, 0, 40, 0)}},
        {15, {QLineF(40, 0, 40, 20), QLineF(0, 0, 0, 20), QLineF(0, 20, 40, 20), QLineF(0, 0, 40, 0)}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KRVGradientButtonEdgeLines(b, c.mask), c.want) << c.mask;
}

TEST(KRVGradientButton, InactiveWindowUsesTheOtherGradients)
{
    const MyGradient active{{Qt::red, 0}};
    const MyGradient inactive{{Qt::blue, 0}};
    KRVGradientButton button;
    button.setGradient(&active, 0);
    button.setNonMainWindowGradient(&inactive, 0);
    button.setGradient(&inactive, 5); // not a state: ignored
    button.setCheckable(true);
    button.setChecked(true);
    button.resize(40, 20);
    EXPECT_EQ(button.currentGradient(), &inactive) << "not shown: its window is not active";
    button.show();
    QApplication::setActiveWindow(&button);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&button));
    EXPECT_EQ(button.currentGradient(), &active) << "only slot 0 set: every state paints it";
    EXPECT_EQ(button.grab().toImage().pixelColor(20, 10), QColor(Qt::red));
    button.setMixedState(true);
    EXPECT_EQ(button.state(), -1);
}

TEST(TransparentScroller, TakesNoWidthYetScrolls)
{
    QScrollArea area;
    area.setFrameShape(QFrame::NoFrame);
    area.setVerticalScrollBar(new TransparentScroller(Qt::Vertical));
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *content = new QLabel(QStringLiteral("tall"));
    content->setFixedSize(200, 2000);
    area.setWidget(content);
    area.resize(200, 300);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    EXPECT_EQ(area.viewport()->width(), 200);
    QWheelEvent wheel(QPointF(50, 50), area.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area.viewport(), &wheel);
    EXPECT_GT(area.verticalScrollBar()->value(), 0);
}

TEST(CustomHidingInterface, HidingMovesFarLeftOnce)
{
    QWidget parent;
    auto *button = new QPushButton(&parent);
    button->move(10, 7);
    EXPECT_FALSE(isProgramaticallyHidden(button));
    setProgramaticallyHidden(button, true);
    EXPECT_EQ(button->pos(), QPoint(-1048566, 7));
    EXPECT_TRUE(isProgramaticallyHidden(button));
    EXPECT_FALSE(button->isEnabled());
    setProgramaticallyHidden(button, true); // twice moves once
    EXPECT_EQ(button->x(), -1048566);
    setProgramaticallyHidden(button, false);
    EXPECT_EQ(button->pos(), QPoint(10, 7));
    EXPECT_TRUE(button->isEnabled());

    // Placed at a negative x by its layout: reports hidden and stays put.
    auto *plain = new QWidget(&parent);
    plain->move(-4, 0);
    EXPECT_TRUE(isProgramaticallyHidden(plain));
    setProgramaticallyHidden(plain, true);
    EXPECT_EQ(plain->x(), -4);
}
