// The About panel's rising footer, scrolling credits and links, driven tick by tick on real
// (offscreen) widgets, and the splash window.

#include "mainwindow/AboutBox.h"

#include "ScreenshotIfAsked.h"
#include <QDialog>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Ticks a timer's target until the timer stops; answers the number of ticks.
int TickUntilStopped(const QTimer &timer, const std::function<void()> &tick, int most = 10000)
{
    int ticks = 0;
    while (timer.isActive() && ticks < most) {
        tick();
        ++ticks;
    }
    return ticks;
}

} // namespace

TEST(AboutPanel, TheFooterRisesForTheCreditsAndSinksBackAfterOneRun)
{
    AboutBox *about = AboutBox::sharedInstance();
    about->showPanel();
    ASSERT_TRUE(about->isShown());
    const QRect upper = about->upperFrameRect(), lower = about->lowerFrameRect();
    ASSERT_LT(upper.y(), lower.y());
    EXPECT_EQ(about->noticeView()->geometry(), lower);
    EXPECT_GE(about->scrollingTextView()->y(), about->panel()->height()) << "the credits start out of sight";
    EXPECT_TRUE(about->scrollingDelay().isActive());
    EXPECT_EQ(about->scrollingDelay().interval(), 5000);
    EXPECT_TRUE(about->scrollingDelay().isSingleShot());
    const int socialY = about->socialNetworkView()->y();

    about->showScrollingTextView();
    EXPECT_FALSE(about->scrollingDelay().isActive());
    ASSERT_TRUE(about->footerTimer().isActive());
    EXPECT_EQ(about->footerTimer().interval(), 30);
    const int rising = TickUntilStopped(about->footerTimer(), [&] { about->_moveFooterUp(); });
    EXPECT_EQ(rising, lower.y() - upper.y() + 1) << "a point per tick, then one tick that ends it";
    EXPECT_EQ(about->noticeView()->y(), upper.y());
    EXPECT_EQ(about->socialNetworkView()->y(), socialY - (lower.y() - upper.y())) << "the links move along";
    EXPECT_EQ(about->scrollingTextView()->geometry(), lower);
    ASSERT_TRUE(about->scrollingTextView()->isScrolling());
    EXPECT_TRUE(about->scrollingTextView()->text().contains(kAboutCredits));
    {
        // The line scrolls in from the right edge: the spaces before the credits are wider than the
        // view, by less than one space.
        ScrollingTextView *view = about->scrollingTextView();
        const QString line = view->shownText();
        const qsizetype spaces = line.indexOf(kAboutCredits);
        ASSERT_GT(spaces, 0);
        ASSERT_EQ(line.left(spaces).trimmed(), QString());
        const QFontMetricsF metrics(view->font());
        EXPECT_GT(metrics.horizontalAdvance(line.left(spaces)), view->width());
        EXPECT_LE(metrics.horizontalAdvance(line.left(spaces - 1)), view->width());
        EXPECT_TRUE(line.endsWith(line.left(spaces))) << "as many spaces after";
    }
    about->scrollingTextView()->scroll();
    SaveScreenshotIfAsked(about->panel(), "about-panel");

    // The credits' run ends by calling the footer down.
    ScrollingTextView *credits = about->scrollingTextView();
    int ticks = 0;
    while (credits->isScrolling() && ticks++ < 100000)
        credits->scroll();
    EXPECT_FALSE(credits->isScrolling());
    ASSERT_TRUE(about->footerTimer().isActive()) << "the footer sinks back";
    TickUntilStopped(about->footerTimer(), [&] { about->_moveFooterDown(); });
    EXPECT_EQ(about->noticeView()->y(), lower.y());
    EXPECT_EQ(about->socialNetworkView()->y(), socialY);
    EXPECT_GE(credits->y(), about->panel()->height());

    about->closePanel();
    EXPECT_FALSE(about->isShown());
    EXPECT_FALSE(about->scrollingDelay().isActive());
    EXPECT_FALSE(about->footerTimer().isActive());
}

TEST(AboutPanel, AShortCreditsLineStillScrollsAcrossTheWholeView)
{
    ScrollingTextView view;
    view.resize(200, 20);
    view.setText("Hi");
    int calls = 0;
    view.setCallBack([&] { ++calls; });
    view.start();
    EXPECT_GT(view.maxScrollPosition(), 200) << "padded on both sides past the visible width";
    int ticks = 0;
    while (view.isScrolling() && ticks < 100000) {
        view.scroll();
        ++ticks;
    }
    EXPECT_EQ(ticks, int(std::ceil(view.maxScrollPosition())) + 2) << "to the end, the jump back, the stop";
    EXPECT_EQ(view.currentScrollPosition(), 0);
    EXPECT_EQ(calls, 1);
}

// Opened again, the panel scrolls the same credits line: the padding is the run's, never added to the
// text, however often the credits start.
TEST(AboutPanel, EveryOpeningAndEveryStartPadsTheCreditsOnce)
{
    AboutBox *about = AboutBox::sharedInstance();
    ScrollingTextView *credits = nullptr;
    QString firstLine;
    double firstEnd = 0;
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        about->showPanel();
        about->showScrollingTextView();
        TickUntilStopped(about->footerTimer(), [&] { about->_moveFooterUp(); });
        credits = about->scrollingTextView();
        ASSERT_TRUE(credits->isScrolling());
        const QString line = credits->shownText();
        const double end = credits->maxScrollPosition();
        EXPECT_EQ(credits->text(), kAboutCredits);
        EXPECT_EQ(line.trimmed(), kAboutCredits);
        credits->start(); // again, without a new text
        EXPECT_EQ(credits->shownText(), line);
        EXPECT_EQ(credits->maxScrollPosition(), end);
        EXPECT_EQ(credits->text(), kAboutCredits);
        if (opening == 1) {
            firstLine = line;
            firstEnd = end;
        } else {
            EXPECT_EQ(line, firstLine) << "the second opening scrolls the line of the first";
            EXPECT_EQ(end, firstEnd);
        }
        about->closePanel();
    }
}

TEST(AboutPanel, AClickOnTheTextsClosesItAndLinksOpenTheirWebAddresses)
{
    AboutBox *about = AboutBox::sharedInstance();
    QList<QUrl> opened;
    about->openUrl = [&](const QUrl &url) { opened << url; };
    about->showPanel();
    QTest::mouseClick(about->noticeView(), Qt::LeftButton);
    EXPECT_FALSE(about->isShown());
    EXPECT_FALSE(about->scrollingDelay().isActive());

    about->showPanel();
    auto *website = about->panel()->findChild<QPushButton *>("websitelink");
    ASSERT_TRUE(website);
    EXPECT_EQ(website->cursor().shape(), Qt::PointingHandCursor);
    website->click();
    about->openLink("no such link key");
    ASSERT_EQ(opened.size(), 1) << "a key without a web address opens nothing";
    EXPECT_EQ(opened.first().scheme(), "https");
    about->closePanel();
}

TEST(SplashWindow, IsBorderlessTransparentAndCentred)
{
    ASplashScreenWindow splash(QSize(300, 200));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::NoDropShadowWindowHint);
    EXPECT_TRUE(splash.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(splash.size(), QSize(300, 200));
    const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
    EXPECT_LE((splash.geometry().center() - centre).manhattanLength(), 2) << "placed at the screen's centre";
}
