#include "mainwindow/MainWindowRules.h"
#include "mainwindow/ConnectionDialogHook.h"
#include "ui/tabs/KorvaneMainTabViewItem.h"

#include <QStringList>
#include <gtest/gtest.h>

TEST(MainSplitFrames, SavedWidthsPlaceThePanes)
{
    struct Row
    {
        const char *name;
        MainSplitInput in;
        MainSplitFrames expected;
    };
    const auto input = [](bool tree, std::optional<int> left, bool activity,
                          std::optional<int> activityWidth) {
        MainSplitInput in;
        in.width = 1200;
        in.height = 700;
        in.divider = 0;
        in.treeShown = tree;
        in.leftWidth = 240;
        in.connviewwidth = left;
        in.activityShown = activity;
        in.activitylogviewWidth = activityWidth;
        return in;
    };
    const Row rows[] = {
        {"no saved width keeps the pane's own",
         input(true, std::nullopt, false, std::nullopt),
         {QRect(0, 0, 240, 700), QRect(240, 0, 960, 700), QRect()}},
        {"saved tree width",
         input(true, 300, false, 250),
         {QRect(0, 0, 300, 700), QRect(300, 0, 900, 700), QRect()}},
        {"hidden tree: the main area spans the split",
         input(false, 300, false, std::nullopt),
         {QRect(), QRect(0, 0, 1200, 700), QRect()}},
        {"activity width only while the activity pane is shown",
         input(false, 300, true, 250),
         {QRect(), QRect(0, 0, 950, 700), QRect(950, 0, 250, 700)}},
        {"a tree wider than the split is clamped",
         input(true, 5000, false, std::nullopt),
         {QRect(0, 0, 1200, 700), QRect(1200, 0, 0, 700), QRect()}},
        {"a negative width is clamped",
         input(true, -40, true, 9999),
         {QRect(0, 0, 0, 700), QRect(0, 0, 0, 700), QRect(0, 0, 1200, 700)}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(MainSplitFramesFromSettings(row.in), row.expected) << row.name;

    MainSplitInput withDivider = input(true, 200, true, 100);
    withDivider.divider = 5;
    const MainSplitFrames frames = MainSplitFramesFromSettings(withDivider);
    EXPECT_EQ(frames.main, QRect(205, 0, 895, 700));
    EXPECT_EQ(frames.activity, QRect(1105, 0, 100, 700));
}

TEST(ToolbarMigration, ModelGoesTwoBeforeTheEndOnce)
{
    struct Row
    {
        const char *name;
        QVariant modelInToolbar;
        QVariant configuration;
        bool runs;
        std::optional<QStringList> items;
    };
    const auto config = [](const QStringList &items) {
        return QVariant(QVariantMap{{"TB Item Identifiers", items}, {"TB Display Mode", 1}});
    };
    const Row rows[] = {
        {"inserted two places before the end",
         {},
         config({"A", "B", "C", "D"}),
         true,
         QStringList{"A", "B", "Model", "C", "D"}},
        {"at the start for two entries", {}, config({"A", "B"}), true, QStringList{"Model", "A", "B"}},
        {"at the start for an empty list", {}, config({}), true, QStringList{"Model"}},
        {"present: unchanged", {}, config({"A", "Model", "B"}), true, std::nullopt},
        {"no configuration: only the marker", {}, {}, true, std::nullopt},
        {"stored as the text 1: done", QStringLiteral("1"), config({"A", "B", "C"}), false, std::nullopt},
        {"integer 1: done", 1, config({"A", "B", "C"}), false, std::nullopt},
        {"another value runs", QStringLiteral("yes"), config({"A", "B", "C"}), true,
         QStringList{"A", "Model", "B", "C"}},
    };
    for (const Row &row : rows) {
        const ToolbarMigration m = MigrateModelToolbarItem(row.modelInToolbar, row.configuration);
        EXPECT_EQ(m.runs, row.runs) << row.name;
        ASSERT_EQ(m.configuration.has_value(), row.items.has_value()) << row.name;
        if (row.items) {
            EXPECT_EQ(m.configuration->value("TB Item Identifiers").toStringList(), *row.items) << row.name;
            EXPECT_EQ(m.configuration->value("TB Display Mode").toInt(), 1)
                << row.name << ": other keys kept";
        }
    }
}

TEST(WindowFrame, RestoredFrameIsClampedIntoTheScreen)
{
    const QRect screen(0, 0, 1280, 800);
    const QSize minimum(910, 480);
    struct Row
    {
        const char *name;
        QRect saved, expected;
    };
    const Row rows[] = {
        {"inside stays", QRect(100, 50, 1000, 600), QRect(100, 50, 1000, 600)},
        {"off to the right comes back", QRect(3000, 50, 1000, 600), QRect(280, 50, 1000, 600)},
        {"above the screen comes down", QRect(100, -400, 1000, 600), QRect(100, 0, 1000, 600)},
        {"larger than the screen shrinks", QRect(0, 0, 4000, 3000), QRect(0, 0, 1280, 800)},
        {"below the minimum grows", QRect(10, 10, 200, 100), QRect(10, 10, 910, 480)},
    };
    for (const Row &row : rows)
        EXPECT_EQ(ClampWindowFrame(row.saved, screen, minimum), row.expected) << row.name;
}

namespace {

QStringList Keys(const QList<BottomBarEntry> &row)
{
    QStringList keys;
    for (const BottomBarEntry &e : row)
        keys << (e.kind == BottomBarEntry::Button ? e.key : e.kind == BottomBarEntry::Flexible ? "~" : "_");
    return keys;
}

} // namespace

TEST(BottomBar, RowByObjectKind)
{
    struct Row
    {
        const char *name;
        int type;
        bool controller;
        int serverType;
        QStringList keys;
    };
    const Row rows[] = {
        {"Oracle tables: add with arrow",
         1,
         true,
         3,
         {"addWithArrow", "remove", "edit", "~", "open", "import", "export", "_", "refresh", "more info"}},
        {"tables without a connection: plain add",
         1,
         true,
         0,
         {"add", "remove", "edit", "~", "open", "import", "export", "_", "refresh", "more info"}},
        {"views", 4, true, 3, {"add", "remove", "edit", "~", "open", "export", "_", "refresh", "more info"}},
        {"functions", 6, true, 3, {"add", "remove", "edit", "~", "execute", "_", "refresh", "more info"}},
        {"types", 23, true, 3, {"addWithArrow", "remove", "edit", "~", "refresh", "more info"}},
        {"sequences", 22, true, 3, {"add", "remove", "edit", "~", "refresh", "more info"}},
        {"recycle bin", 73, true, 3, {"flashback", "purge", "~", "refresh", "more info"}},
        {"an id without a row", 999, true, 3, {}},
        {"without a controller", 73, false, 0, {"add", "remove", "edit", "~", "refresh", "more info"}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Keys(BottomBarRowForType(row.type, row.controller, row.serverType)), row.keys) << row.name;
}

TEST(BottomBar, RightGroupKeepsToTheRightEdgeAndFlexibleSpaceSpreads)
{
    const QList<BottomBarEntry> row =
        BottomBarRowForType(4, true, 3); // add remove edit ~ open export _ refresh info
    const QList<int> widths{40, 40, 40, 40, 40, 50, 50};
    for (int W : {600, 900}) {
        const QList<int> x = BottomBarButtonPositions(row, widths, W);
        ASSERT_EQ(x.size(), 7);
        EXPECT_EQ(x[6], W - 50) << "the last button's right edge at W";
        EXPECT_EQ(x[5], W - 100);
        EXPECT_EQ((QList<int>{x[0], x[1], x[2]}), (QList<int>{0, 40, 80}));
        // S = 24 + 300; the flexible space takes W - S.
        EXPECT_EQ(x[3], 120 + (W - 324)) << "W " << W;
        EXPECT_EQ(x[4], x[3] + 40);
    }
    const QList<BottomBarEntry> recycle = BottomBarRowForType(73, true, 3);
    const QList<int> x = BottomBarButtonPositions(recycle, {60, 50, 40, 40}, 500);
    EXPECT_EQ(x, (QList<int>{0, 60, 420, 460}));
}

// Narrower than its row, the bar drops buttons, never lays one over another: the right group keeps
// to the right edge while it fits, the left group keeps its first buttons.
TEST(BottomBar, ANarrowBarDropsButtonsRatherThanOverlapThem)
{
    const QList<BottomBarEntry> tables = BottomBarRowForType(1, true, 3); // 8 buttons, S = 24 + 8 x 50
    const QList<int> widths(8, 50);
    for (int W = 0; W <= 600; W += 7) {
        const QList<int> x = BottomBarButtonPositions(tables, widths, W);
        ASSERT_EQ(x.size(), 8);
        int end = 0;
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (x[i] == kBottomBarButtonDropped)
                continue;
            EXPECT_GE(x[i], end) << "W " << W << ": button " << i << " over the one before";
            end = x[i] + widths[i];
            EXPECT_LE(end, W) << "W " << W << ": button " << i << " past the bar";
        }
    }
    const struct
    {
        int W;
        QList<int> x;
    } cases[] = {
        // The row's own width: nothing dropped, no room to spread.
        {424, {0, 50, 100, 150, 200, 250, 324, 374}},
        // Narrower: the fixed space goes first, then the left buttons from the end.
        {400, {0, 50, 100, 150, 200, 250, 300, 350}},
        {380, {0, 50, 100, 150, 200, -1, 280, 330}},
        {120, {-1, -1, -1, -1, -1, -1, 20, 70}},
        {60, {-1, -1, -1, -1, -1, -1, -1, 10}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BottomBarButtonPositions(tables, widths, c.W), c.x) << "W " << c.W;
}

TEST(ConnectionDialogTitle, EndsWithTheServerType)
{
    const struct
    {
        int serverType;
        const char *suffix;
    } rows[] = {{1, " - MySQL"},
                {2, " - PostgreSQL"},
                {3, " - Oracle"},
                {4, " - SQLite"},
                {5, " - SQL Server"},
                {6, " - MariaDB"},
                {0, ""},
                {7, ""},
                {-1, ""}};
    for (const auto &row : rows)
        EXPECT_EQ(ServerTypeTitleSuffix(row.serverType), row.suffix) << row.serverType;
}
