// The designers' sheets as the user meets them: opened by their button on a designer tab of the main
// window, closed with Return or with Escape. Once a sheet is gone the window has the keys again, so
// its shortcuts work at once; before, they did nothing until a click, though the window had been
// active before.

#include "DesignersOnDemo.h"
#include "designers/common/PhysicalAttributes.h"
#include "designers/objects/IndexDesign.h"
#include "designers/objects/JavaDesign.h"
#include "designers/objects/MaterializedViewLogDesign.h"
#include "designers/objects/TablespaceDesign.h"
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
    static int tabCount() { return int(TabControlViewManager::sharedInstance()->allTabs().size()); }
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
    for (const Row &row : rows) {
        SCOPED_TRACE(row.sheet);
        for (const Qt::Key key : row.closingKeys) {
            SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Escape");
            QAbstractButton *button = row.designer();
            ASSERT_TRUE(button && button->isEnabled());
            QApplication::setActiveWindow(main->window());
            ASSERT_TRUE(RunEventsUntil([&] { return main->window()->isActiveWindow(); }, 5000));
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
            // The designer's File > New: one more tab.
            const int before = tabCount();
            QTest::keyClick(main->window(), Qt::Key_N, Qt::ControlModifier);
            EXPECT_TRUE(RunEventsUntil([&] { return tabCount() == before + 1; }, 10000)) << "Ctrl+N works";
            WaitForDesignerJobs();
        }
    }
}

} // namespace
