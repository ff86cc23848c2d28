#include "ui/tabs/TabRules.h"
#include "ui/tabs/KRVTabViewItem.h"

#include <gtest/gtest.h>

namespace {

TEST(TabTargetRule, FollowsStyleCurrentWindowFlagAndAlt)
{
    struct Row
    {
        const char *name;
        int style;
        bool currentWindow;
        bool alt;
        int views;
        bool hasMain;
        bool currentIsMain;
        TabTarget expected;
    };
    const Row rows[] = {
        {"style 3, current window", 3, true, false, 2, true, false, TabTarget::Current},
        {"style 3, main window", 3, false, false, 2, true, false, TabTarget::Main},
        {"style 3 without a main window", 3, false, false, 1, false, false, TabTarget::Current},
        {"style 0 as style 3", 0, false, false, 2, true, false, TabTarget::Main},
        {"style 0, current window", 0, true, false, 2, true, true, TabTarget::Current},
        {"style 3, Alt", 3, true, true, 2, true, false, TabTarget::NewWindow},
        {"style 1, only the main window", 1, true, false, 1, true, true, TabTarget::NewWindow},
        {"style 1, only the main window, flag off", 1, false, false, 1, true, true, TabTarget::NewWindow},
        {"style 1, latest", 1, true, false, 3, true, false, TabTarget::Latest},
        {"style 1, flag off, secondary current", 1, false, false, 3, true, false, TabTarget::Current},
        {"style 1, flag off, main current", 1, false, false, 3, true, true, TabTarget::Latest},
        {"style 1, Alt", 1, false, true, 3, true, false, TabTarget::NewWindow},
        {"style 2", 2, true, false, 3, true, false, TabTarget::NewWindow},
        {"style 2, flag off", 2, false, false, 3, true, true, TabTarget::NewWindow},
        {"unknown style", 7, true, false, 3, true, true, TabTarget::NewWindow},
    };
    for (const Row &row : rows) {
        TabTargetQuestion question;
        question.style = row.style;
        question.openInCurrentWindow = row.currentWindow;
        question.optionKey = row.alt;
        question.registeredViews = row.views;
        question.hasMain = row.hasMain;
        question.currentIsMain = row.currentIsMain;
        EXPECT_EQ(TargetTabControlViewForAddTab(question), row.expected) << row.name;
    }
}

TEST(FileMenuCloseItems, TwoEntriesWithSeveralTabsOneOtherwise)
{
    struct Row
    {
        int tabs;
        QStringList keys;
        QList<QKeySequence> shortcuts;
    };
    const QKeySequence ctrlW(Qt::CTRL | Qt::Key_W);
    const QKeySequence ctrlShiftW(Qt::CTRL | Qt::SHIFT | Qt::Key_W);
    const Row rows[] = {
        {0, {"close"}, {ctrlW}},
        {1, {"close"}, {ctrlW}},
        {2, {"closetab", "close"}, {ctrlW, ctrlShiftW}},
        {7, {"closetab", "close"}, {ctrlW, ctrlShiftW}},
    };
    for (const Row &row : rows) {
        const QList<FileMenuCloseItem> items = FileMenuCloseItems(row.tabs);
        QStringList keys;
        QList<QKeySequence> shortcuts;
        for (const FileMenuCloseItem &item : items) {
            keys << item.key;
            shortcuts << item.shortcut;
            EXPECT_EQ(item.closesTab, item.key == "closetab");
        }
        EXPECT_EQ(keys, row.keys) << row.tabs << " tabs";
        EXPECT_EQ(shortcuts, row.shortcuts) << row.tabs << " tabs";
    }
}

TEST(NewTabWindowFrame, SavedFrameTabViewSizeOrMouse)
{
    struct Row
    {
        const char *name;
        std::optional<QRectF> saved;
        int style;
        QSizeF tabView;
        QPointF mouse;
        QRect screen;
        QRect expected;
    };
    const QRect screen(0, 0, 1920, 1080);
    const Row rows[] = {
        {"no saved frame: 1080 x 720, top a quarter height above the mouse",
         std::nullopt,
         3,
         {},
         {1000, 600},
         screen,
         QRect(460, 420, 1080, 720)},
        {"saved frame opens exactly over it",
         QRectF(200, 150, 900, 600),
         3,
         {},
         {1000, 600},
         screen,
         QRect(200, 150, 900, 600)},
        {"style 0 takes the size of the tab view the tab leaves",
         QRectF(200, 150, 900, 600),
         0,
         {800, 500},
         {1000, 600},
         screen,
         QRect(200, 150, 800, 500)},
        {"style 0 without a tab view keeps the saved size",
         QRectF(200, 150, 900, 600),
         0,
         {},
         {1000, 600},
         screen,
         QRect(200, 150, 900, 600)},
        {"style 3 ignores the tab view",
         std::nullopt,
         3,
         {800, 500},
         {540, 180},
         screen,
         QRect(0, 0, 1080, 720)},
        {"a saved origin off the screen comes back into it",
         QRectF(3000, -400, 900, 600),
         3,
         {},
         {100, 100},
         screen,
         QRect(1020, 0, 900, 600)},
        {"a saved origin on a screen that went away lands on this one",
         QRectF(-2500, 900, 900, 600),
         3,
         {},
         {100, 100},
         screen,
         QRect(0, 480, 900, 600)},
    };
    for (const Row &row : rows) {
        NewTabWindowQuestion question;
        question.saved = row.saved;
        question.style = row.style;
        question.tabViewSize = row.tabView;
        question.mouse = row.mouse;
        question.screen = row.screen;
        EXPECT_EQ(NewTabWindowFrame(question), row.expected) << row.name;
    }
}

TEST(TabDragImageSize, LongerSideIs128)
{
    struct Row
    {
        QSize content;
        QSize expected;
    };
    const Row rows[] = {
        {{800, 400}, {128, 64}},  {{400, 800}, {64, 128}}, {{300, 300}, {128, 128}},
        {{1000, 333}, {128, 43}}, {{0, 400}, {}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(TabDragImageSize(row.content), row.expected)
            << row.content.width() << "x" << row.content.height();
}

} // namespace
