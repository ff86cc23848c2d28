// The bars, panels and dialogs of the toolkit as a user sees them: checked here and, with
// KORVANE_SCREENSHOT_DIR set (scripts/tab-screenshots.sh), saved as pictures.
#include "support/RunEventsUntil.h"
#include "ui/controls/KRVBorderlessWindow.h"
#include "ui/controls/KRVPercentageBarBox.h"
#include "ui/controls/KRVSignInCells.h"
#include "ui/controls/MyGradient.h"
#include "ui/controls/SectionWithNoExtraSeparatorTableView.h"
#include "ui/controls/bottombar/BottomBar.h"
#include "ui/dialogs/SortManager.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Without the environment variable this returns at once, so an ordinary run makes all the checks
// but writes no pictures. With it, the folder is created if needed and a picture that cannot be
// saved fails the test. The ASSERT leaves only this helper, so the calling test goes on to its
// next window.
void SaveControlsShot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("KORVANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    ASSERT_TRUE(widget->grab().save(QDir(folder).filePath(name)));
}

// Two sections: "Project Members" with a header and two rows, then three activities.
class ActivitySections : public SectionWithNoExtraSeparatorTableViewDataSource
{
public:
    qint64 numberOfRowsInSection(SectionWithNoExtraSeparatorTableView *, qint64 section) override
    {
        // These counts must match the text arrays in viewForIndexPath, which are indexed by row
        // without a bounds check.
        return section == 0 ? 2 : 3;
    }
    std::optional<qint64> numberOfSectionsInTableView(SectionWithNoExtraSeparatorTableView *) override
    {
        return 2;
    }
    std::optional<bool> hasHeaderViewForSection(SectionWithNoExtraSeparatorTableView *, qint64) override
    {
        // Both sections answer true, so "Activity" gets a header row too. These two headers are
        // part of the seven rows expected at the end of the test.
        return true;
    }
    double heightForRowAtIndexPath(SectionWithNoExtraSeparatorTableView *, const SectionIndexPath &) override
    {
        return 28;
    }
    double heightForHeaderViewForSection(SectionWithNoExtraSeparatorTableView *, qint64) override
    {
        return 24;
    }
    QWidget *viewForHeaderInSection(SectionWithNoExtraSeparatorTableView *, qint64 section) override
    {
        auto *label =
            new QLabel(section == 0 ? QStringLiteral("  Project Members") : QStringLiteral("  Activity"));
        // The font is copied, changed and set back, because a label hands out its font read-only.
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        return label;
    }
    QWidget *viewForIndexPath(SectionWithNoExtraSeparatorTableView *, const SectionIndexPath &path) override
    {
        static const char *const members[] = {"  Ann (owner)", "  Bo"};
        static const char *const activities[] = {"  Ann edited query monthly", "  Bo added connection SALES",
                                                 "  Ann removed query old"};
        // The section picks the array and the row picks the text: section 1, row 2 gives "  Ann
        // removed query old".
        return new QLabel(QString::fromLatin1(path.section == 0 ? members[path.row] : activities[path.row]));
    }
};

} // namespace

// Builds four windows one after the other. Each is shown, waited for, checked and then saved,
// because sizes and layout are settled only once a window is on screen. The windows live on the
// stack and own the widgets placed in them, so they go away with the test.
TEST(ControlsScreenshots, BarsPanelsAndDialogs)
{
    // Gradient bars of the four styles, and a list with its bottom bar and grip over a split.
    QWidget bars;
    bars.resize(420, 330);
    auto *layout = new QVBoxLayout(&bars);
    for (int style = 1; style <= 4; ++style) {
        // The bar is made without a parent; adding it to the layout hands it to the window, which
        // deletes it.
        auto *bar = new MyGradientBar;
        bar->setMyGradientBarStyle(style);
        bar->setMyBorderMask(15);
        bar->setFixedHeight(24);
        layout->addWidget(bar);
    }
    auto *split = new QSplitter(Qt::Horizontal);
    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    // Margins and spacing are removed so that nothing separates the list from the edges of its
    // pane.
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    auto *list = new QListWidget;
    list->addItems({QStringLiteral("EMP"), QStringLiteral("DEPT"), QStringLiteral("BONUS")});
    leftLayout->addWidget(list);
    split->addWidget(left);
    split->addWidget(new QLabel(QStringLiteral("  detail")));
    layout->addWidget(split, 1);
    // The bar is given the list, the splitter and the pane it belongs to, all of them already
    // placed inside one another.
    BottomBar *bottom = new BottomBar(list, split, left);
    // The icons come from the widget style, so the test needs no image files.
    bottom->addButton()->setIcon(bars.style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    bottom->addButton()->setIcon(bars.style()->standardIcon(QStyle::SP_TrashIcon));
    bottom->addPopUpButton(true)->setImage(bars.style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    bars.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bars));
    // The sizes are set after the window shows, when the splitter has its real width. They add up
    // to the window's 420, and the splitter scales them to the space left inside the layout's
    // margins, keeping their ratio.
    split->setSizes({260, 160});
    // The bar becomes resizable only while events run, so the test waits for it with a limit. The
    // wait's own result is not used, which is why the same condition is checked again on the next
    // line.
    RunEventsUntil([&] { return bottom->isResizable(); }, 10000);
    EXPECT_TRUE(bottom->isResizable());
    SaveControlsShot(&bars, QStringLiteral("controls-bars.png"));

    // A borderless panel with the sign-in cells and a four-item percentage bar.
    KRVBorderlessWindow panel;
    panel.setWindowTitle(QStringLiteral("Korvane Cloud"));
    panel.resize(380, 420);
    // The layout belongs to the content view, not to the window itself, so the form stays inside
    // the area the window provides for it.
    auto *form = new QVBoxLayout(panel.contentView());
    auto *email = new KRVTextFieldCell;
    email->setPlaceholderText(QStringLiteral("Korvane ID (Email)"));
    email->setFixedHeight(30);
    auto *password = new KRVSecureTextFieldCell;
    password->setPlaceholderText(QStringLiteral("Password"));
    password->setFixedHeight(30);
    auto *signIn = new KRVBigBlueButtonCell(QStringLiteral("Sign In"));
    signIn->setFixedHeight(32);
    auto *create = new KRVBlueBorderButtonCell(QStringLiteral("Create Korvane ID"));
    create->setFixedHeight(32);
    auto *forgot = new KRVTextButtonCell(QStringLiteral("Forgot password?"));
    forgot->setUnderlined(true);
    auto *quota = new KRVPercentageBarBox;
    // The four shares add up to 0.1 + 0.2 + 0.05 + 0.05 = 0.4, which is the 40 % written into the
    // quota label below. The label is plain text set by hand, so a change to one share needs the
    // text changed as well.
    quota->setItems(QList<KRVPercentageBarColorItem>{
        KRVPercentageBarColorItem::itemWithColor(QColor(26, 131, 252), 0.1, QStringLiteral("Connections"),
                                                 QStringLiteral("12")),
        KRVPercentageBarColorItem::itemWithColor(QColor(96, 180, 249), 0.2, QStringLiteral("Queries"),
                                                 QStringLiteral("40")),
        KRVPercentageBarColorItem::itemWithColor(QColor(245, 166, 35), 0.05, QStringLiteral("Models"),
                                                 QStringLiteral("3")),
        KRVPercentageBarColorItem::itemWithColor(QColor(120, 190, 90), 0.05, QStringLiteral("Virtual Groups"),
                                                 QStringLiteral("1"))});
    quota->quotaLabel()->setText(QStringLiteral("40 % of 100 units used"));
    quota->setMinimumHeight(100);
    auto *avatar = new QToolButton;
    avatar->setText(QStringLiteral("Ann"));
    avatar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    avatar->setFixedSize(32, 32);
    // The avatar is an ordinary tool button; the cell is attached to it and takes the used share
    // as a fraction, here 95 %.
    KRVLoginAvatarButtonCell::attachedTo(avatar)->setPercentageUsed(0.95);
    // The list type is written out because the widgets are of different classes, and a bare braced
    // list would have no common type to deduce.
    for (QWidget *w :
         std::initializer_list<QWidget *>{email, password, signIn, create, forgot, quota, avatar})
        form->addWidget(w);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // One legend entry is expected for each of the four items.
    EXPECT_EQ(quota->legendEntries().size(), 4);
    SaveControlsShot(&panel, QStringLiteral("controls-borderless-panel.png"));

    // The sort dialog with two keys, and a sectioned table.
    SortManager sort;
    // The first list holds the fields on offer and the second the keys already set, each with a
    // flag. EMPNO is offered without being a key. If the dialog cannot be prepared, the test stops
    // here, since its height would mean nothing.
    ASSERT_TRUE(
        sort.prepareForSortKeys({QStringLiteral("EMPNO"), QStringLiteral("ENAME"), QStringLiteral("SAL")},
                                {{QStringLiteral("SAL"), false}, {QStringLiteral("ENAME"), true}}));
    sort.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sort));
    // The height depends on the number of keys: two at 22 each plus 67 make 111.
    EXPECT_EQ(sort.height(), 2 * 22 + 67);
    SaveControlsShot(&sort, QStringLiteral("controls-sort-dialog.png"));

    // The data source is declared before the table, so it is destroyed after it. The table keeps
    // using this object while it is shown.
    ActivitySections sections;
    SectionWithNoExtraSeparatorTableView table;
    table.setDataSource(&sections);
    table.resize(300, 200);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    // Headers count as rows of the flat model: two headers, two members and three activities make
    // seven. Their heights add up to 2 * 24 + 5 * 28 = 188.
    EXPECT_EQ(table.flatModel()->rowCount(), 7);
    SaveControlsShot(&table, QStringLiteral("controls-sectioned-table.png"));
}
