#include "ui/controls/KRVBorderlessWindow.h"
#include "ui/controls/KRVSignInCells.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <gtest/gtest.h>

TEST(KRVLoginAvatarButtonCell, BadgeFollowsTheUsedShare)
{
    struct Case
    {
        double used;
        const char *want;
    } cases[] = {{0, ""},
                 {0.89, ""},
                 {double(0.9f) - 1e-9, ""},
                 {0.9, "Warning_Reach90"},
                 {0.95, "Warning_Reach90"},
                 {1, "Warning_Exceed"},
                 {1.01, ""}};
    for (const Case &c : cases)
        EXPECT_EQ(KRVLoginAvatarBadgeImageName(c.used), QString::fromLatin1(c.want)) << c.used;
    EXPECT_EQ(KRVLoginAvatarBadgeRect(32, QSizeF(12, 12)), QRectF(-1, 21, 12, 12));
}

TEST(KRVLoginAvatarButtonCell, DrawsTheBadgeOverTheButton)
{
    struct Case
    {
        double used;
        bool badge;
    } cases[] = {{0.5, false}, {0.95, true}, {1, true}};
    for (const Case &c : cases) {
        QToolButton button;
        button.setAutoRaise(true);
        button.resize(32, 32);
        KRVLoginAvatarButtonCell *cell = KRVLoginAvatarButtonCell::attachedTo(&button);
        EXPECT_EQ(KRVLoginAvatarButtonCell::attachedTo(&button), cell) << "one cell per button";
        cell->setPercentageUsed(c.used);
        const QImage image = button.grab().toImage();
        const QColor corner = image.pixelColor(2, 27); // inside the badge's area
        const bool coloured = corner.saturation() > 100;
        EXPECT_EQ(coloured, c.badge) << c.used;
    }
}

// On the sign-in item of the main toolbar the title stands under the avatar: the badge goes at the image's
// lower-left corner, whole, above the title.
TEST(KRVLoginAvatarButtonCell, OnAToolbarButtonTheBadgeStandsAtTheImagesCorner)
{
    // The toolbar's sign-in button as the main toolbar makes it, with a picture whose pixels show where
    // the image is drawn.
    QToolButton button;
    button.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button.setAutoRaise(true);
    button.setIconSize(QSize(32, 32));
    QPixmap picture(32, 32);
    picture.fill(Qt::red);
    button.setIcon(QIcon(picture));
    button.setText("Sign In");
    button.adjustSize();
    KRVLoginAvatarButtonCell *cell = KRVLoginAvatarButtonCell::attachedTo(&button);
    const QImage plain = button.grab().toImage();
    cell->setPercentageUsed(0.95);
    const QImage badged = button.grab().toImage();
    ASSERT_EQ(plain.size(), badged.size());
    QRect image, badge;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            const QColor before = plain.pixelColor(x, y), after = badged.pixelColor(x, y);
            if (before == QColor(Qt::red))
                image |= QRect(x, y, 1, 1);
            if (std::abs(before.red() - after.red()) + std::abs(before.green() - after.green()) +
                    std::abs(before.blue() - after.blue()) >
                60)
                badge |= QRect(x, y, 1, 1);
        }
    ASSERT_EQ(image.size(), QSize(32, 32)) << "the picture is drawn whole";
    ASSERT_FALSE(badge.isEmpty()) << "a badge is drawn";
    // 1 point left of the image, its lower edge 1 point below the image's: the drawn disc lies inside.
    const QRect expected(image.left() - 1, image.bottom() + 2 - 12, 12, 12);
    EXPECT_TRUE(expected.contains(badge)) << badge.x() << "," << badge.y() << " " << badge.width() << "x"
                                          << badge.height() << " image at " << image.x() << "," << image.y();
    EXPECT_GE(badge.height(), 10) << "not clipped";
}

TEST(KRVSignInCells, SizesAndTextRectangles)
{
    EXPECT_EQ(KRVPopUpCellSize(100.7, 17.4), QSize(116, 17));
    EXPECT_EQ(KRVPopUpCellSize(0, 0), QSize(16, 0));
    struct Case
    {
        const char *name;
        bool secure;
        double fontSize;
        QRectF want;
    } cases[] = {
        {"plain field, 13-point font", false, 13, QRectF(13, 5, 174, 19.5)},
        {"secure field, 13-point font", true, 13, QRectF(13, 5.25, 174, 19.5)},
        {"plain field cuts the font size", false, 13.5, QRectF(13, 5, 174, 19.5)},
        {"secure field keeps it", true, 13.5, QRectF(13, 4.875, 174, 20.25)},
    };
    const QRectF bounds(0, 0, 200, 30);
    for (const Case &c : cases)
        EXPECT_EQ(KRVTextFieldDrawingRect(QRectF(2, 3, 200, 24), bounds, c.fontSize, c.secure), c.want)
            << c.name;
}

TEST(KRVSignInCells, TextButtonIsBlackWhilePressed)
{
    KRVTextButtonCell button(QStringLiteral("Forgot password"));
    button.setUnderlined(true);
    EXPECT_EQ(button.titleColor(), QColor(88, 88, 88));
    button.setDown(true);
    EXPECT_EQ(button.titleColor(), QColor(Qt::black));
    EXPECT_TRUE(button.isUnderlined());

    KRVLightBlueButtonCell light(QStringLiteral("Sign In"));
    light.resize(80, 24);
    light.setEnabled(false);
    EXPECT_EQ(light.grab().toImage().pixel(40, 3), QColor::fromRgbF(0.7f, 0.7f, 0.7f).rgb())
        << "disabled is grey";
    light.setEnabled(true);
    EXPECT_EQ(light.grab().toImage().pixel(40, 3), QColor(96, 180, 249).rgb());
}

TEST(KRVBorderlessWindow, TitleBarCloseButtonAndCommands)
{
    KRVBorderlessWindow window;
    window.setWindowTitle(QStringLiteral("Sign In"));
    window.resize(300, 200);
    auto *title = window.titleBarView()->findChild<QPushButton *>(QStringLiteral("title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QStringLiteral("Sign In"));
    window.setWindowTitle(QStringLiteral("Account"));
    EXPECT_EQ(title->text(), QStringLiteral("Account"));

    struct Case
    {
        const char *action;
        bool enabled;
    } cases[] = {{"performClose:", true}, {"performMiniaturize:", false}, {"performZoom:", false}};
    for (const Case &c : cases)
        EXPECT_EQ(KRVBorderlessWindow::validateMenuItem(QString::fromLatin1(c.action)), c.enabled)
            << c.action;

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.titleBarView()->height(), 50);
    auto *close =
        window.titleBarView()->findChild<KRVBorderlessWindowCloseButton *>(QStringLiteral("closeButton"));
    ASSERT_TRUE(close);
    EXPECT_EQ(close->geometry(), QRect(24, 17, 16, 16));
    EXPECT_EQ(close->imageName(), QStringLiteral("Button_Close"));
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), close->mapToGlobal(QPointF(4, 4)));
    QApplication::sendEvent(close, &enter);
    EXPECT_EQ(close->imageName(), QStringLiteral("btnCloseBlue"));
    QTest::mousePress(close, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(close->imageName(), QStringLiteral("btnCloseGrey"));
    QTest::mouseRelease(close, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_FALSE(window.isVisible()) << "the close button closes at once";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(close, &leave);
    EXPECT_EQ(close->imageName(), QStringLiteral("Button_Close"));
}
