/*
 * Checks a tool bar view at two levels: the pure row layout with plain numbers, then the whole
 * widget mirroring a real QToolBar. Tests that need a window build one first and construct the
 * view over it, so the view is destroyed while the window still exists. Changes then go in through
 * the QToolBar, its actions, the view's size or the saved defaults, and the results are read back
 * from the view's buttons and its overflow menu. Spaces keep a place in the button list as null
 * pointers, so indexes follow the tool bar's actions.
 */
#include "ui/controls/ToolbarView.h"
#include "app/ApplicationFolders.h"
#include "ui/controls/PullDownButton.h"
#include "ui/controls/ToolbarButton.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

using Kind = ToolbarRowEntry::Kind;

ToolbarRowEntry B(int width)
{
    return {Kind::Button, width};
}
const ToolbarRowEntry Space{Kind::Space, 0};
const ToolbarRowEntry Flexible{Kind::FlexibleSpace, 0};

// A window with a tool bar of named actions, some spaces between them.
struct ToolbarWindow
{
    ToolbarWindow()
    {
        toolbar = window.addToolBar(QStringLiteral("Main"));
        toolbar->setObjectName(QStringLiteral("DataWindowToolbar"));
        toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // Each action's text and object name are the same word, so a test can compare identifiers
        // and labels with one string. With the space, the bar starts with four entries: Save,
        // Refresh, flexible space, Export.
        for (const char *name : {"Save", "Refresh"})
            add(name);
        AddToolbarSpace(toolbar, true);
        add("Export");
    }
    QAction *add(const char *name)
    {
        QAction *action = toolbar->addAction(QString::fromLatin1(name));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    }
    QMainWindow window;
    QToolBar *toolbar = nullptr;
};

QStringList Shown(const ToolbarView &view)
{
    QStringList shown;
    // Null entries are spaces and must be skipped before use. isHidden() asks about the button's
    // own state, so the answer does not depend on whether the view itself has been shown.
    for (ToolbarButton *button : view.buttons())
        if (button && !button->isHidden())
            shown << button->text();
    return shown;
}

QStringList MenuShown(const ToolbarView &view)
{
    QStringList shown;
    // The menu may hold entries that are not visible, so only visible ones count as overflowed.
    for (QAction *entry : view.overflowButton()->pullDownMenu()->actions())
        if (entry->isVisible())
            shown << entry->text();
    return shown;
}

} // namespace

TEST(ToolbarLayout, PlacesButtonsSpacesAndOverflowAsATable)
{
    // Each row gives the entries, the width, whether the overflow button is showing beforehand,
    // and the expected positions, visibility and new overflow state. First row: 300 - 180 leaves
    // 120 for the flexible space, less one is 119, so the last button starts at 120 + 119 = 239.
    // With two flexible spaces, 350 - 150 = 200 gives 99 each. An entry that does not fit leaves x
    // where it was, which is why later ones repeat 100, and a 10 wide button stays hidden there
    // although it would fit.
    struct Case
    {
        const char *name;
        QList<ToolbarRowEntry> entries;
        int width;
        bool overflowShown;
        QList<int> x;
        QList<bool> visible;
        bool overflow;
    } cases[] = {
        {"flexible space takes its share less one",
         {B(60), B(60), Flexible, B(60)},
         300,
         false,
         {0, 60, 120, 239},
         {true, true, true, true},
         false},
        {"two flexible spaces share equally",
         {B(50), Flexible, B(50), Flexible, B(50)},
         350,
         false,
         {0, 50, 149, 199, 298},
         {true, true, true, true, true},
         false},
        {"a fixed space is 48", {B(40), Space, B(40)}, 300, false, {0, 40, 88}, {true, true, true}, false},
        {"a flexible space never goes below 0",
         {B(200), Flexible, B(200)},
         300,
         false,
         {0, 200, 200},
         {true, true, false},
         true},
        {"everything after the first misfit overflows",
         {B(100), B(150), B(10)},
         200,
         false,
         {0, 100, 100},
         {true, false, false},
         true},
        {"no room with the overflow shown: end 24 before the edge",
         {B(100), B(80)},
         180,
         true,
         {0, 100},
         {true, false},
         true},
        {"the same row fits once the overflow button is gone",
         {B(100), B(80)},
         180,
         false,
         {0, 100},
         {true, true},
         false},
    };
    for (const Case &c : cases) {
        // The earlier overflow state is an input because it changes the usable width. At 180 with
        // the button showing, the end is 156 and 100 + 80 does not fit; without it, 180 fits
        // exactly.
        const ToolbarRowLayout layout = LayoutToolbarRow(c.entries, c.width, c.overflowShown);
        EXPECT_EQ(layout.x, c.x) << c.name;
        EXPECT_EQ(layout.visible, c.visible) << c.name;
        EXPECT_EQ(layout.overflowShown, c.overflow) << c.name;
    }
    // A flexible space adds nothing to the minimum width, while a fixed one adds its full 48.
    EXPECT_EQ(LayoutToolbarRow({B(60), Space, Flexible, B(30)}, 500, false).minimumWidth, 60 + 48 + 30);
}

TEST(ToolbarView, HeightsFollowTheDisplayModeAndTheHiddenFlag)
{
    ToolbarView view;
    struct Case
    {
        quint64 mode;
        int height;
        Qt::ToolButtonStyle style;
    } cases[] = {
        {ToolbarView::IconAndLabel, 44, Qt::ToolButtonTextUnderIcon},
        {ToolbarView::IconOnly, 24, Qt::ToolButtonIconOnly},
        {ToolbarView::LabelOnly, 16, Qt::ToolButtonTextOnly},
        {9, 0, Qt::ToolButtonTextUnderIcon},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(view.toolbarHeight(c.mode), c.height) << c.mode;
        EXPECT_EQ(ToolbarView::toolbarImagePosition(c.mode), c.style) << c.mode;
        view.setDisplayMode(c.mode);
        view.updateFrame();
        // The frame is 6 higher than the buttons, even for the unknown mode 9, whose height is 0.
        EXPECT_EQ(view.height(), c.height + 6) << c.mode;
    }
    // The default mode answers 0 once and is icon and label from then on.
    EXPECT_EQ(view.toolbarHeight(ToolbarView::DefaultMode), 0);
    EXPECT_EQ(view.displayMode(), ToolbarView::IconAndLabel);

    view.setToolbarHidden(true);
    view.updateFrame();
    // A hidden bar is still 16 high. Toggling brings back 44 + 6 = 50 without a separate
    // updateFrame call.
    EXPECT_EQ(view.height(), 16);
    view.toggleToolbarView();
    EXPECT_EQ(view.height(), 50);
}

TEST(ToolbarView, MirrorsTheWindowsToolbarAndOverflowsWhatDoesNotFit)
{
    ToolbarWindow f;
    ToolbarView view(&f.window);
    view.resize(1000, view.height());
    view.show();
    ASSERT_EQ(view.buttons().size(), 4);
    EXPECT_EQ(view.buttons()[2], nullptr); // the flexible space
    EXPECT_EQ(Shown(view), QStringList({"Save", "Refresh", "Export"}));
    EXPECT_TRUE(view.overflowButton()->isHidden());
    EXPECT_EQ(view.buttons()[0]->toolbarButtonIdentifier(), "Save");

    const int saveWidth = view.buttons()[0]->width();
    // Five more than the first button's width leaves no room for Refresh, so it and Export move to
    // the menu. The flexible space between them gives no visible menu entry.
    view.resize(saveWidth + 5, view.height());
    EXPECT_EQ(Shown(view), QStringList({"Save"}));
    EXPECT_EQ(MenuShown(view), QStringList({"Refresh", "Export"}));
    EXPECT_FALSE(view.overflowButton()->isHidden());

    view.resize(1000, view.height());
    EXPECT_EQ(Shown(view), QStringList({"Save", "Refresh", "Export"}));
    EXPECT_TRUE(MenuShown(view).isEmpty());
    EXPECT_TRUE(view.overflowButton()->isHidden());
}

TEST(ToolbarView, ButtonsTriggerTheirActionsAndFollowEnabledAndSelection)
{
    ToolbarWindow f;
    ToolbarView view(&f.window);
    view.resize(1000, view.height());
    QAction *save = f.toolbar->actions().first();
    QSignalSpy triggered(save, &QAction::triggered);
    view.buttons()[0]->click();
    EXPECT_EQ(triggered.count(), 1);

    save->setEnabled(false);
    EXPECT_FALSE(view.buttons()[0]->isEnabled());
    save->setEnabled(true);
    EXPECT_TRUE(view.buttons()[0]->isEnabled());

    // The selected item is named by a dynamic property on the tool bar, so the test calls
    // refreshButton before reading the checked states. The enabled state above is followed without
    // such a call.
    f.toolbar->setProperty("selectedItemIdentifier", QStringLiteral("Refresh"));
    view.refreshButton();
    EXPECT_FALSE(view.buttons()[0]->isChecked());
    EXPECT_TRUE(view.buttons()[1]->isChecked());
}

TEST(ToolbarView, RebuildsOnAddedActionsAndItsSavedConfiguration)
{
    ToolbarWindow f;
    ToolbarView view(&f.window);
    view.resize(1000, view.height());
    f.add("Import");
    // Pending events are run before counting, so a rebuild put off to the event loop has happened
    // by then.
    QCoreApplication::processEvents();
    EXPECT_EQ(view.buttons().size(), 5);

    // Kept only to compare addresses: a rebuild makes new buttons, so this pointer must not be
    // used to reach the old one afterwards.
    ToolbarButton *before = view.buttons()[0];
    // The key must match the tool bar's object name exactly. The longer key with a suffix leaves
    // the buttons alone, while the exact key replaces them before the call returns.
    SetUserDefaultValue(QStringLiteral("NSToolbar Configuration DataWindowToolbar_toolbarcopy"), 1);
    EXPECT_EQ(view.buttons()[0], before);
    SetUserDefaultValue(QStringLiteral("NSToolbar Configuration DataWindowToolbar"), 1);
    EXPECT_NE(view.buttons()[0], before);
}

TEST(ToolbarView, ButtonSizesAndTheNilImage)
{
    ToolbarWindow f;
    f.toolbar->actions().first()->setText(QStringLiteral("A"));
    ToolbarView view(&f.window);
    // A label narrower than the bar is high: H + 10 wide.
    EXPECT_EQ(view.buttons()[0]->size(), QSize(54, 44));
    // The label's width depends on the fonts installed, so the expected width is measured rather
    // than written down; 54 stays the lower limit.
    const int textWidth = int(ToolbarButton::widthOfString("Refresh", ToolbarButton::buttonFont()));
    EXPECT_EQ(view.buttons()[1]->width(), std::max(textWidth, 54));
    EXPECT_EQ(view.buttons()[0]->iconSize(), QSize(24, 24));
    EXPECT_FALSE(view.buttons()[0]->icon().isNull()); // no image of its own: the "nil" image

    view.setDisplayMode(ToolbarView::IconOnly);
    view.buttonPrepare();
    EXPECT_EQ(view.buttons()[0]->size(), QSize(44, 24));
}

TEST(ToolbarView, LabelOnlyCustomViewSwitchesTheBarToIconAndLabel)
{
    ToolbarWindow f;
    auto *box = new QCheckBox(QStringLiteral("Auto"));
    QAction *custom = f.toolbar->addWidget(box);
    custom->setObjectName(QStringLiteral("AutoCommit"));
    custom->setText(QStringLiteral("Auto commit"));
    // Set before the view is built, because the view takes its first display mode from the tool
    // bar's style.
    f.toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    {
        // The inner scope ends the view while the window lives on, so the checks after it can see
        // where the check box went.
        ToolbarView view(&f.window);
        ASSERT_EQ(view.displayMode(), ToolbarView::LabelOnly);
        ToolbarButton *button = view.buttons().last();
        EXPECT_EQ(box->parentWidget(), button);
        EXPECT_TRUE(box->isHidden());
        // In label-only mode the box is hidden inside its button, so a click cannot reach it; the
        // click switches the mode instead. The button is looked up again afterwards, as the switch
        // may have replaced it.
        button->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(view.displayMode(), ToolbarView::IconAndLabel);
        box->setChecked(true);
        view.refreshButton();
        EXPECT_TRUE(view.buttons().last()->isChecked());
    }
    // The view gives the custom view back to the tool bar when it goes, laid out there again.
    EXPECT_EQ(box->parentWidget(), f.toolbar);
    EXPECT_EQ(f.toolbar->widgetForAction(custom), box);
}
