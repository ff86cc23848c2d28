// The designers' sheets and the modal windows that are waited for, as the user meets them: opened by
// their menu item or button in the main window, closed with Return or with Escape. Once one is gone
// the window has the keys again, so its shortcuts (here the View menu's Ctrl+2) work at once; before,
// they did nothing until a click, though the window had been active before.

#include "DesignersOnDemo.h"
#include "designers/common/PhysicalAttributes.h"
#include "designers/objects/IndexDesign.h"
#include "designers/objects/JavaDesign.h"
#include "designers/objects/MaterializedViewLogDesign.h"
#include "designers/objects/TablespaceDesign.h"
#include "designers/source/SourceDesigners.h"
#include "grid/CustomTableView.h"
#include "grid/SQLDatasetView.h"
#include "mainwindow/TransferWizardOpener.h"
#include "support/DesignerJobs.h"
#include "support/WhenModal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScopeGuard>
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
    // The item of that main menu whose text begins with the localized key's text.
    QAction *menuItem(const char *menu, const QString &text)
    {
        QMenu *found = MainMenuTitled(*main, menu);
        if (found)
            emit found->aboutToShow();
        for (QAction *item : found ? found->actions() : QList<QAction *>())
            if (item->text().startsWith(text))
                return item;
        return nullptr;
    }
    // Counts the View menu's Views item each time its shortcut triggers it.
    int *countViewsShortcut()
    {
        QAction *views = viewItem(QKeySequence(Qt::CTRL | Qt::Key_2));
        EXPECT_TRUE(views) << "the View menu's Views item";
        if (views)
            QObject::connect(views, &QAction::triggered, views, [this] { ++m_listedViews; });
        return &m_listedViews;
    }
    // Closes the next modal window with the key once it shows, and answers whether it closed.
    static void closeNextModalWith(Qt::Key key, const char *name, bool *closed)
    {
        WhenModal(name, [key, closed](QWidget *modal) {
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus && modal->isAncestorOf(focus) ? focus : modal, key);
            *closed = !modal->isVisible();
        });
    }
    // Once the modal window is gone, the window has the keys and Ctrl+2 reaches its View menu.
    void expectTheWindowsShortcutsWork()
    {
        EXPECT_TRUE(RunEventsUntil([&] { return main->window()->isActiveWindow(); }, 5000))
            << "the window has the keys again";
        const int before = m_listedViews;
        QTest::keyClick(main->window(), Qt::Key_2, Qt::ControlModifier);
        // Qt's test keyboard lets Ctrl go with the Ctrl modifier still set, so the application would
        // go on thinking it held (the next test's setCurrentIndex would toggle its row off); the
        // window system reports the real state, so only the test has to let go of it.
        QTest::keyRelease(main->window(), Qt::Key_Control);
        EXPECT_EQ(QGuiApplication::keyboardModifiers(), Qt::NoModifier);
        EXPECT_EQ(m_listedViews, before + 1) << "Ctrl+2 lists the views";
    }

private:
    int m_listedViews = 0;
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
    countViewsShortcut();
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
            closeNextModalWith(key, row.sheet, &closed);
            QTest::mouseClick(button, Qt::LeftButton);
            ASSERT_TRUE(RunEventsUntil([&] { return closed && !QApplication::activeModalWidget(); }, 20000))
                << "the sheet shown and closed by its key";
            expectTheWindowsShortcutsWork();
        }
    }
}

// The windows the program waits for (an alert of the main window's menu, a designer's window, the
// grid's question) end as a sheet ends: the window they were over has the keys again.
TEST_F(DesignerSheets, WaitedForWindowsClosedWithReturnOrEscapeLeaveTheWindowItsShortcuts)
{
    InstallSourceDesigners();
    SetTransferWizardOpener([](const TransferWizardRequest &) { return true; });
    const auto uninstall = qScopeGuard([] { SetTransferWizardOpener(nullptr); });
    struct Row
    {
        const char *window;
        const char *name; // of the modal window; null: whichever shows
        // Opens the window by the user's route; returns once it is closed.
        std::function<void()> open;
    } rows[] = {
        // Tools ▸ SQL*Plus with no connection selected says to select one first.
        {"the main menu's alert", nullptr,
         [this] {
             main->connectionTree()->clearSelection();
             main->connectionTree()->setCurrentIndex({});
             QAction *console = menuItem("tools", QStringLiteral("SQL*Plus"));
             ASSERT_TRUE(console && console->isEnabled());
             console->trigger();
         }},
        // View ▸ Customize Columns (of the detail presentation): the detail columns of the listed kind.
        {"the main menu's dialog", nullptr,
         [this] {
             listKind(1);
             QAction *detail = menuItem("menuview", Localized("detail"));
             ASSERT_TRUE(detail);
             if (!detail->isChecked())
                 detail->trigger();
             QAction *customize = menuItem("menuview", Localized("customizecolumns"));
             ASSERT_TRUE(customize && customize->isEnabled());
             customize->trigger();
         }},
        // A new function asks for its name and parameters first.
        {"a designer's window", "parameterWindow",
         [this] {
             listKind(6);
             auto *add = qobject_cast<QAbstractButton *>(main->mainTab()->bottomBarButtonWithKey("add"));
             ASSERT_TRUE(add && add->isEnabled() && add->isVisible());
             QTest::mouseClick(add, Qt::LeftButton);
         }},
        // Export with a row selected asks how much to export.
        {"the grid's question", "exportAmount",
         [this] {
             listKind(1);
             TableView *data = doubleClickListed("EMP");
             ASSERT_TRUE(data);
             CustomTableView *grid = data->datasetView()->dbgrid();
             grid->selectionModel()->select(grid->model()->index(0, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
             ASSERT_FALSE(grid->selectedRowIndexes().isEmpty());
             QTest::mouseClick(data->exportButton(), Qt::LeftButton);
         }},
    };
    countViewsShortcut();
    QApplication::setActiveWindow(main->window());
    for (const Row &row : rows) {
        SCOPED_TRACE(row.window);
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Escape");
            // The user works in the window (each case on its own, whatever the one before left).
            main->window()->activateWindow();
            ASSERT_TRUE(RunEventsUntil([&] { return main->window()->isActiveWindow(); }, 5000))
                << "the window has the keys as the window opens";
            bool closed = false;
            closeNextModalWith(key, row.name, &closed);
            row.open();
            ASSERT_TRUE(RunEventsUntil([&] { return closed && !QApplication::activeModalWidget(); }, 20000))
                << "the window shown and closed by its key";
            expectTheWindowsShortcutsWork();
        }
    }
}

} // namespace
