// The object list's bottom bar in the whole program on the demo connection: whatever the width the
// window leaves the object area, the bar's buttons (and the labels under their images) never lie
// over one another or past the bar, as the divider beside the connection tree is dragged.

#include "DemoProgramFixture.h"
#include "mainwindow/KorvaneMainResources.h"
#include "support/RunEventsUntil.h"
#include "ui/tabs/KorvaneMainTabViewItem.h"

#include <QAction>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

namespace {

class BottomBarOnDemo : public DemoProgramWindow
{
};

} // namespace

TEST_F(BottomBarOnDemo, ButtonsNeverOverlapAtAnyWidth)
{
    SelectDemoSchema(main.get());
    KorvaneMainTabViewItem *tab = main->mainTab();
    ASSERT_TRUE(tab);
    QWidget *window = main->window();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QList<BottomBarEntry> row = tab->bottomBarButtonShown();
    QWidget *open = tab->bottomBarButtonWithKey("open");
    ASSERT_TRUE(open) << "the tables' row";
    QWidget *bar = open->parentWidget();
    int rowWidth = 0;
    for (const BottomBarEntry &entry : row)
        if (entry.kind == BottomBarEntry::Button)
            rowWidth += tab->bottomBarButtonWithKey(entry.key)->width();
    // The split between the connection tree and the object area.
    QSplitter *split = nullptr;
    int divider = 0;
    for (QWidget *w = main->connectionTree(); w && !split; w = w->parentWidget()) {
        auto *s = qobject_cast<QSplitter *>(w->parentWidget());
        if (s && s->orientation() == Qt::Horizontal && s->isAncestorOf(bar) && !w->isAncestorOf(bar)) {
            split = s;
            divider = s->indexOf(w) + 1;
        }
    }
    ASSERT_TRUE(split);
    window->resize(1000, window->height());
    QApplication::processEvents();
    // The tree's pane as View > Show Connection Tree shows it.
    QAction *showTree = main->resources()->mainShowConnectionTree;
    if (showTree->isChecked())
        showTree->trigger();
    showTree->trigger();
    ASSERT_TRUE(RunEventsUntil([&] { return split->sizes().value(divider - 1) > 0; }, 3000));
    const auto dragDivider = [split, divider](int dx) {
        QSplitterHandle *handle = split->handle(divider);
        const QPoint grip = handle->rect().center();
        const QPoint to = grip + QPoint(dx, 0);
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), handle->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
    };
    const auto checkTheBar = [&](const std::string &where) {
        QApplication::processEvents();
        QList<QWidget *> shown;
        for (const BottomBarEntry &entry : row) {
            QWidget *button = tab->bottomBarButtonWithKey(entry.key);
            if (entry.kind != BottomBarEntry::Button || !button->isVisible())
                continue;
            EXPECT_TRUE(bar->rect().contains(button->geometry()))
                << where << ": " << entry.key.toStdString() << " past the bar";
            for (QWidget *other : shown) {
                EXPECT_FALSE(button->geometry().intersects(other->geometry()))
                    << where << ": " << entry.key.toStdString() << " over "
                    << other->property("bottomBarKey").toString().toStdString();
            }
            shown << button;
        }
        EXPECT_TRUE(tab->bottomBarButtonWithKey("refresh")->isVisible()) << where;
    };
    bool narrowerThanTheRow = false;
    for (int step = 0; step < 6; ++step) {
        const int before = bar->width();
        const QList<int> sizesBefore = split->sizes();
        dragDivider(100);
        // The splitter moves at once; the bar follows with the layout, however busy the machine.
        RunEventsUntil([&] { return split->sizes() == sizesBefore || bar->width() != before; }, 10000);
        narrowerThanTheRow |= bar->width() < rowWidth;
        checkTheBar("object area " + std::to_string(split->sizes().value(divider)));
    }
    EXPECT_TRUE(narrowerThanTheRow) << "the window never left the bar narrower than its row";
    // Wide again, every button of the row is back.
    dragDivider(-600);
    QApplication::processEvents();
    RunEventsUntil([&] { return open->isVisible(); }, 2000);
    for (const BottomBarEntry &entry : row) {
        if (entry.kind == BottomBarEntry::Button) {
            EXPECT_TRUE(tab->bottomBarButtonWithKey(entry.key)->isVisible()) << entry.key.toStdString();
        }
    }
}
