// The designers' sheets as the user meets them: opened by their button on a designer tab of the main
// window, closed with Return or with Escape. Once a sheet is gone the window has the keys again, so
// its shortcuts (here the View menu's Ctrl+2) work at once; before, they did nothing until a click,
// though the window had been active before.

#include "DesignersOnDemo.h"
#include "designers/common/PhysicalAttributes.h"
#include "designers/objects/IndexDesign.h"
#include "designers/objects/JavaDesign.h"
#include "designers/objects/MaterializedViewLogDesign.h"
#include "designers/objects/TablespaceDesign.h"
#include "support/DesignerJobs.h"
#include "support/WhenModal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

namespace {

class DesignerSheets : public DesignersOnDemo
{
protected:
    template <class T> T *newDesigner(int kind, const char *command)
    {
        listKind(kind);
        EXPECT_TRUE(main->PerformNamedAction(command, nullptr));
        WaitForDesignerJobs(); // the lists the form offers
        const QList<T *> tabs = openTabs<T>();
        return tabs.isEmpty() ? nullptr : tabs.last();
    }
    // The View menu's item of that shortcut.
    QAction *viewItem(const QKeySequence &keys)
    {
        QMenu *view = MainMenuTitled(*main, "menuview");
        for (QAction *item : view ? view->actions() : QList<QAction *>())
            if (item->shortcut() == keys)
                return item;
        return nullptr;
    }
};

TEST_F(DesignerSheets, ClosedWithReturnOrEscapeTheyLeaveTheWindowItsShortcuts)
{
    struct Row
    {
        const char *sheet;
        // Opens the designer and answers the button that shows the sheet.
        std::function<QAbstractButton *()> designer;
        QList<Qt::Key> closingKeys;
    } rows[] = {
        // One sheet kept by the designer and opened again.
        {"PhysicalAttributes",
         [this]() -> QAbstractButton * {
             auto *index = newDesigner<IndexDesign>(55, "NewIndex:");
             return index ? index->physicalAttributesButton() : nullptr;
         },
         {Qt::Key_Return, Qt::Key_Escape}},
        {"PhysicalAttributes",
         [this]() -> QAbstractButton * {
             auto *log = newDesigner<MaterializedViewLogDesign>(57, "NewMaterializedViewLog:");
             return log ? log->physicalAttributesButton() : nullptr;
         },
         {Qt::Key_Return, Qt::Key_Escape}},
        // Application-modal, not a sheet, and not waited for.
        {"PhysicalAttributes",
         [this]() -> QAbstractButton * {
             auto *tablespace = newDesigner<TablespaceDesign_oracle>(19, "NewTablespace:");
             if (!tablespace)
                 return nullptr;
             tablespace->extentManagementPopupButton()->setCurrentText("DICTIONARY");
             tablespace->view()->findChild<QCheckBox *>("useStorageOptionButton")->click();
             return tablespace->btnStorageOption();
         },
         {Qt::Key_Return, Qt::Key_Escape}},
        // A file panel: Return without a file chosen does not close it.
        {"chooseFilePanel",
         [this]() -> QAbstractButton * {
             auto *java = newDesigner<JavaDesign>(70, "NewJava:");
             return java ? java->chooseFile() : nullptr;
         },
         {Qt::Key_Escape}},
    };
    QAction *views = viewItem(QKeySequence(Qt::CTRL | Qt::Key_2));
    ASSERT_TRUE(views) << "the View menu's Views item";
    int listedViews = 0;
    QObject::connect(views, &QAction::triggered, views, [&] { ++listedViews; });
    QApplication::setActiveWindow(main->window());
    for (const Row &row : rows) {
        SCOPED_TRACE(row.sheet);
        for (const Qt::Key key : row.closingKeys) {
            SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Escape");
            QAbstractButton *button = row.designer();
            ASSERT_TRUE(button && button->isEnabled());
            ASSERT_TRUE(RunEventsUntil([&] { return main->window()->isActiveWindow(); }, 5000))
                << "the window has the keys as the sheet opens";
            bool closed = false;
            WhenModal(row.sheet, [&](QWidget *sheet) {
                QWidget *focus = QApplication::focusWidget();
                QTest::keyClick(focus && sheet->isAncestorOf(focus) ? focus : sheet, key);
                closed = !sheet->isVisible();
            });
            QTest::mouseClick(button, Qt::LeftButton);
            ASSERT_TRUE(RunEventsUntil([&] { return closed && !QApplication::activeModalWidget(); }, 20000))
                << "the sheet shown and closed by its key";
            EXPECT_TRUE(RunEventsUntil([&] { return main->window()->isActiveWindow(); }, 5000))
                << "the window has the keys again";
            const int before = listedViews;
            QTest::keyClick(main->window(), Qt::Key_2, Qt::ControlModifier);
            EXPECT_EQ(listedViews, before + 1) << "Ctrl+2 lists the views";
        }
    }
}

} // namespace
