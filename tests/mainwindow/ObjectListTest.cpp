// Browsing a schema in the main window against the stand-in server: opening the connection from
// the tree, the schema's tables in the object list, detail columns, sorting, the search field,
// the selection mirrored into the tree, and connection colours stored with the saved connection.
// With KORVANE_SCREENSHOT_DIR set, pictures of the window are saved there.

#include "MainWindowFixture.h"
#include "access/SQLConnectionBase.h"
#include "app/ApplicationFolders.h"
#include "app/PlistManager.h"
#include "mainwindow/ConnectionTreeDataSource.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/CustomizeColumns.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/TableDataOpener.h"
#include "mainwindow/connectiontree/ConnectionTreeNode.h"
#include "mainwindow/connectiontree/ObjectNames.h"
#include "mainwindow/objectlist/ObjectListModel.h"
#include "model/TAdmSchema.h"
#include "platform/Localized.h"
#include "support/RunEventsUntil.h"
#include "support/WhenModal.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/controls/MyColorPickerView.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QColorDialog>
#include <QDrag>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyleHints>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

namespace {

class ObjectList : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        runAsScott({"CREATE TABLE EMP (EMPNO NUMBER(4) PRIMARY KEY, ENAME VARCHAR2(10))",
                    "CREATE TABLE DEPT (DEPTNO NUMBER(2) PRIMARY KEY)",
                    "CREATE TABLE BONUS (ENAME VARCHAR2(10))"});
        saveConnection("KORVANE_DEMO", "scott");
        main = started<KorvaneMain>();
        tree = main->connectionTreeModel();
    }
    void TearDown() override
    {
        main.reset();
        MainWindow::TearDown();
    }
    // Double-clicks the connection row and answers the password prompt.
    TAdmServerPtr openFromTree()
    {
        const QModelIndex row = tree->index(0, 0);
        main->connectionTree()->setCurrentIndex(row);
        main->connectionTree()->doItemsLayout();
        PasswordPromptAnswer answer(QString("tiger"));
        // As the window system delivers a double click: press, release, double click, release.
        QWidget *viewport = main->connectionTree()->viewport();
        const QPoint at = main->connectionTree()->visualRect(row).center();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
        RunEventsUntil(
            [&] {
                return answer.asked == 1 && main->GetSelectedServer() && main->GetSelectedServer()->Active();
            },
            20000);

        EXPECT_EQ(answer.asked, 1) << "the password is asked";
        return selectedOpenServer(*main);
    }
    QModelIndex child(const QModelIndex &parent, const QString &text) const
    {
        return ChildNamed(tree, parent, text);
    }
    void selectSchema()
    {
        const QModelIndex schema = child(tree->index(0, 0), "SCOTT");
        ASSERT_TRUE(schema.isValid());
        main->connectionTree()->setCurrentIndex(schema);
        RunPostedCalls(); // the selection's queued updates
    }
    QStringList listed(int column = 0) const
    {
        QStringList names;
        ObjectListModel *model = main->objectListModel();
        for (int r = 0; r < model->rowCount(); ++r)
            names << model->index(r, column).data().toString();
        return names;
    }
    // The centre of the listed row of that name, on the list's viewport.
    QPoint rowCentre(const QString &name) const
    {
        ColorOutlineView *list = main->majoroutlineview();
        list->doItemsLayout();
        const int row = int(listed().indexOf(name));
        EXPECT_GE(row, 0) << name.toStdString();
        return list->visualRect(main->objectListModel()->index(row, 0)).center();
    }
    void screenshot(const char *name) const { saveScreenshot(main->window(), name); }

    std::unique_ptr<KorvaneMain> main;
    ConnectionTreeModel *tree = nullptr;
};

} // namespace

TEST_F(ObjectList, SelectingTheOpenedSchemaListsItsTablesAndMakesItCurrent)
{
    QAbstractItemModelTester tester(main->objectListModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    const TAdmServerPtr server = openFromTree();
    ASSERT_TRUE(server && server->Active()) << "the password was asked and the connection opened";
    SQLConnectionBase *connection = server->sqlConnection().get();
    connection->queryString("ALTER SESSION SET CURRENT_SCHEMA = HR");
    ASSERT_EQ(connection->getLastErrorMessage(), "");

    selectSchema();
    EXPECT_EQ(listed(), QStringList({"BONUS", "DEPT", "EMP"})) << "tables in their default order";
    connection->queryString("SELECT COUNT(*) FROM DEPT");
    EXPECT_EQ(connection->getLastErrorMessage(), "") << "SCOTT is the session's schema again";

    // With the tree filter on, selecting the schema leaves the session alone.
    connection->queryString("ALTER SESSION SET CURRENT_SCHEMA = HR");
    main->treeDataSource().useConnectionTreeFilter = true;
    main->connectionTree()->setCurrentIndex(tree->index(0, 0));
    selectSchema();
    connection->queryString("SELECT COUNT(*) FROM DEPT");
    EXPECT_NE(connection->getLastErrorMessage(), "");
    main->treeDataSource().useConnectionTreeFilter = false;
    screenshot("objectlist-list");
}

TEST_F(ObjectList, DetailColumnsSortByHeaderClicksAndTheSearchFieldNarrows)
{
    ASSERT_TRUE(openFromTree());
    selectSchema();
    KorvaneMainResources *resources = main->resources();
    resources->mainViewDetailItem->trigger();
    ASSERT_TRUE(main->selectedDetailView());
    ObjectListModel *model = main->objectListModel();
    ASSERT_GE(model->columnCount(), 3);
    EXPECT_EQ(model->columns().at(0).identifier, "name");
    EXPECT_EQ(model->columns().size(), 8) << "tables show eight columns until chosen";
    QStringList identifiers;
    for (const ObjectListModel::Column &column : model->columns())
        identifiers << column.identifier;
    EXPECT_EQ(identifiers, QStringList({"name", "status", "rows", "logging", "tablelock", "rowmovement",
                                        "compression", "comment"}));
    EXPECT_EQ(model->index(0, model->columnOf("rows")).data(Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(main->sortByMenu()->actions().first()->text(),
              model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString());
    // Opening the menu validates it; the column items the window adds stay choosable.
    emit main->sortByMenu()->aboutToShow();
    EXPECT_TRUE(main->sortByMenu()->actions().first()->isEnabled());

    // The name column takes its preferred width, also after a refresh of the list.
    QHeaderView *header = main->majoroutlineview()->header();
    EXPECT_EQ(header->sectionSize(0), 200);
    main->RefreshTable(nullptr);
    ASSERT_TRUE(RunEventsUntil([&] { return model->rowCount() == 3; }, 5000)) << "the refreshed tables";
    EXPECT_EQ(header->sectionSize(0), 200) << "after Refresh";

    // Detail again changes nothing (no column rebuild).
    header->resizeSection(1, 177);
    resources->mainViewDetailItem->trigger();
    EXPECT_TRUE(resources->mainViewDetailItem->isChecked());
    EXPECT_EQ(header->sectionSize(1), 177);

    // Clicking "name": ascending, descending, then the default order again.
    const auto click = [&] {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(0) + 20, header->height() / 2));
    };
    click();
    EXPECT_EQ(main->sortIndicatorColumn(), "name");
    EXPECT_EQ(listed(), QStringList({"BONUS", "DEPT", "EMP"}));
    click();
    EXPECT_TRUE(main->sortIndicatorDescending());
    EXPECT_EQ(listed(), QStringList({"EMP", "DEPT", "BONUS"}));
    screenshot("objectlist-detail-descending");
    click();
    EXPECT_EQ(main->sortIndicatorColumn(), "");
    EXPECT_EQ(listed(), QStringList({"BONUS", "DEPT", "EMP"}));

    // The search field narrows the list; Return opens the match, Down wraps to row 0.
    auto *search = main->mainTab()->outletSearchField();
    search->setText("e");
    EXPECT_EQ(listed(), QStringList({"DEPT", "EMP"}));
    main->goToNextFilteredObject();
    main->goToNextFilteredObject();
    EXPECT_EQ(main->majoroutlineview()->selectedRow(), 1);
    main->goToNextFilteredObject();
    EXPECT_EQ(main->majoroutlineview()->selectedRow(), 0) << "next wraps";
    main->goToPreviousFilteredObject();
    EXPECT_EQ(main->majoroutlineview()->selectedRow(), 1) << "previous wraps";
    QStringList opened;
    SetTableDataOpener([&](const std::shared_ptr<TAdmObject> &object, const bool *, bool) {
        opened << NameOf(object.get());
        return true;
    });
    QTest::keyClick(search, Qt::Key_Return);
    SetTableDataOpener(nullptr);
    EXPECT_EQ(opened, QStringList{"EMP"}) << "Return opens the selected match";
    search->clear();
    EXPECT_EQ(listed().size(), 3);

    // Closing the window stores the table key's launch state; the next start opens in detail.
    main->windowWillClose();
    const QVariantMap table = GetDetailViewsSettingsByServerType(kServerTypeOracle)
                                  .toMap()
                                  .value("korvanemain tabledetailview")
                                  .toMap();
    EXPECT_EQ(table.value("visibleatlaunch"), 1);
    EXPECT_EQ(table.value("fieldwidth").toMap().value(model->columns().at(1).identifier), 177);
    EXPECT_EQ(table.value("fieldwidth").toMap().value("name"), 200) << "the next start's name column";
}

// The user's drag of the header section at visual place `from` onto the place `to` (its left half; one past
// the last place drops beyond the last column).
static void DragHeaderSection(QHeaderView *header, int from, int to)
{
    QWidget *viewport = header->viewport();
    const int y = header->height() / 2;
    const auto centre = [&](int visual) {
        return header->sectionViewportPosition(header->logicalIndex(visual)) +
               header->sectionSize(header->logicalIndex(visual)) / 2;
    };
    const int last = header->count() - 1;
    const int targetX = to > last ? header->sectionViewportPosition(header->logicalIndex(last)) +
                                        header->sectionSize(header->logicalIndex(last)) - 2
                                  : header->sectionViewportPosition(header->logicalIndex(to)) + 3;
    const QPoint start(centre(from), y);
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        QMouseEvent move(QEvent::MouseMove, QPointF(start.x() + (targetX - start.x()) * i / steps, y),
                         viewport->mapToGlobal(QPointF(start.x() + (targetX - start.x()) * i / steps, y)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(targetX, y));
    QCoreApplication::processEvents();
}

TEST_F(ObjectList, AMovedDetailColumnIsStoredAndTheNameColumnStaysFirst)
{
    ASSERT_TRUE(openFromTree());
    selectSchema();
    KorvaneMainResources *resources = main->resources();
    if (!resources->mainViewDetailItem->isChecked())
        resources->mainViewDetailItem->trigger();
    QHeaderView *header = main->majoroutlineview()->header();
    const auto shown = [&] {
        QStringList identifiers;
        for (const ObjectListModel::Column &column : main->objectListModel()->columns())
            identifiers << column.identifier;
        return identifiers;
    };
    const auto stored = [] {
        return GetDetailViewsSettingsByServerType(kServerTypeOracle)
            .toMap()
            .value("korvanemain tabledetailview")
            .toMap()
            .value("selectedfield")
            .toStringList();
    };
    const QStringList before = shown();
    ASSERT_GE(before.size(), 4);
    QStringList moved = before;
    moved.move(2, 1);
    QStringList movedLast = moved;
    movedLast.move(1, movedLast.size() - 1);
    struct Row
    {
        const char *name;
        int from, to;
        QStringList after;
    } rows[] = {
        {"the third column to the second place", 2, 1, moved},
        {"onto the name column's place", 1, 0, moved},
        {"the name column itself", 0, 2, moved},
        {"past the end of the last column", 1, int(before.size()), movedLast},
    };
    for (const Row &row : rows) {
        DragHeaderSection(header, row.from, row.to);
        EXPECT_EQ(shown(), row.after) << row.name;
        EXPECT_EQ(stored(), row.after) << row.name;
        EXPECT_EQ(header->logicalIndex(0), 0) << row.name;
    }
    // Sort By offers the columns in their new order, by their headers.
    QStringList items, headers;
    for (QAction *item : main->sortByMenu()->actions()) {
        if (item->data().toInt() == 10006)
            break;
        if (!item->isSeparator())
            items << item->text();
    }
    ObjectListModel *model = main->objectListModel();
    for (int c = 0; c < model->columnCount(); ++c)
        headers << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(items, headers);
}

TEST_F(ObjectList, TheColumnDialogOpensOnTheListsPageAndChangesItsColumns)
{
    ASSERT_TRUE(openFromTree());
    selectSchema();
    KorvaneMainResources *resources = main->resources();
    resources->mainViewDetailItem->trigger();
    const auto shown = [&] {
        QStringList identifiers;
        for (const ObjectListModel::Column &column : main->objectListModel()->columns())
            identifiers << column.identifier;
        return identifiers;
    };
    const auto press = [](CustomizeColumns *dialog, const QString &text) {
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
            if (button->text().remove(u'&') == text) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no button " << text.toStdString();
    };
    const auto untick = [](CustomizeColumns *dialog, const QString &identifier) {
        QTableView *list = dialog->findChild<QTableView *>();
        ASSERT_TRUE(list);
        const int row = int(dialog->currentProxy()->tableRows().indexOf(identifier));
        ASSERT_GE(row, 0) << identifier.toStdString();
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.rect = list->visualRect(list->model()->index(row, 0));
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    };
    struct Row
    {
        const char *name;
        const char *toolbarItem;
        std::function<void(CustomizeColumns *)> act;
        int before, after; // -1: every column of the kind
        const char *gone;
    } rows[] = {
        {"routines show nine until the dialog stores its eight, even cancelled", "Function",
         [&](CustomizeColumns *d) { press(d, Localized("cancel")); }, 9, 8, nullptr},
        {"the queries' Default chooses four of all", "Query",
         [&](CustomizeColumns *d) {
             press(d, Localized("default"));
             press(d, Localized("ok"));
         },
         -1, 4, nullptr},
        {"a column unticked on the tables' page goes", "Table",
         [&](CustomizeColumns *d) {
             untick(d, "status");
             press(d, Localized("ok"));
         },
         8, 7, "status"},
    };
    for (const Row &row : rows) {
        QAction *item = main->mainToolbar().toolbarItemWithIdentifier(row.toolbarItem);
        ASSERT_TRUE(item) << row.name;
        QTest::mouseClick(main->toolbar()->widgetForAction(item), Qt::LeftButton);
        RunPostedCalls();
        const qsizetype before = shown().size();
        qsizetype all = -1; // the rows of the dialog's page: every column of the kind
        WhenModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<CustomizeColumns *>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            all = dialog->currentProxy()->tableRows().size();
            row.act(dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        resources->mainViewCustomizeColumnsItem->trigger();
        ASSERT_GT(all, 0) << row.name << ": the dialog showed";
        EXPECT_EQ(before, row.before < 0 ? all : row.before) << row.name;
        EXPECT_EQ(shown().size(), row.after) << row.name << ": " << shown().join(',').toStdString();
        EXPECT_EQ(shown().value(0), "name") << row.name;
        if (row.gone) {
            EXPECT_FALSE(shown().contains(row.gone)) << row.name;
        }
    }
}

// A column dragged by the mouse to another place of the list stands there, and the moved row is the
// list's selection after the drop (upwards and downwards), as the page is shown to the user.
TEST_F(ObjectList, AColumnDraggedInTheColumnDialogStaysSelectedWhereItWasDropped)
{
    ASSERT_TRUE(openFromTree());
    selectSchema();
    KorvaneMainResources *resources = main->resources();
    resources->mainViewDetailItem->trigger();
    struct Row
    {
        int from, to; // the row dragged and the row it is let go on (its upper edge)
        int landsAt;  // where the row stands after the drop
    } rows[] = {{3, 1, 1}, {1, 4, 3}};
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.from) + " to " + std::to_string(row.to));
        QStringList before, after;
        QList<int> selected;
        bool dropped = false;
        bool inDrag = false;
        WhenModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<CustomizeColumns *>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
            QTableView *list = dialog->findChild<QTableView *>();
            ASSERT_TRUE(list);
            before = dialog->currentProxy()->tableRows();
            // Through the window, so that the application knows the button is down while the drag runs.
            QWindow *window = dialog->windowHandle();
            const auto at = [&](int r, bool upperEdge) {
                const QRect cell = list->visualRect(list->model()->index(r, 1));
                return list->viewport()->mapTo(dialog, upperEdge ? QPoint(cell.center().x(), cell.top() + 1)
                                                                 : cell.center());
            };
            const QPoint from = at(row.from, false);
            const QPoint to = at(row.to, true);
            // A click selects the row; the view drags the selected rows.
            QTest::mouseClick(window, Qt::LeftButton, {}, from);
            QTest::mousePress(window, Qt::LeftButton, {}, from);
            // The first move makes the press a drag, the next one past the drag distance starts it.
            QTest::mouseMove(window, from + QPoint(0, 1));
            // The test platform ends a drag at once and delivers no drop: the data the mouse's drag
            // carries is dropped on the list where the mouse would let go, as the view's drop does.
            std::unique_ptr<QMimeData> carried;
            QTimer::singleShot(0, list, [&] {
                if (const QDrag *drag = list->findChild<QDrag *>(); drag && drag->mimeData()) {
                    carried = std::make_unique<QMimeData>();
                    for (const QString &format : drag->mimeData()->formats())
                        carried->setData(format, drag->mimeData()->data(format));
                }
                QTest::mouseRelease(window, Qt::LeftButton, {}, from);
                dropped = true;
            });
            QTest::mouseMove(window, from + QPoint(0, QApplication::startDragDistance() + 4));
            RunEventsUntil([&] { return dropped; }, 10000);
            inDrag = carried != nullptr;
            if (carried) {
                const int on = list->indexAt(list->viewport()->mapFrom(dialog, to)).row();
                EXPECT_TRUE(list->model()->dropMimeData(carried.get(), Qt::MoveAction, on, 0, QModelIndex()));
            }
            QCoreApplication::processEvents();
            after = dialog->currentProxy()->tableRows();
            for (const QModelIndex &index : list->selectionModel()->selectedRows())
                selected << index.row();
            dialog->reject();
        });
        resources->mainViewCustomizeColumnsItem->trigger();
        ASSERT_TRUE(dropped) << "the dialog showed";
        EXPECT_TRUE(inDrag) << "the mouse began a drag of the row";
        ASSERT_GT(before.size(), 4);
        QStringList moved = before;
        moved.move(row.from, row.landsAt);
        EXPECT_EQ(after.join(',').toStdString(), moved.join(',').toStdString());
        EXPECT_EQ(selected, QList<int>{row.landsAt}) << "the moved row is selected";
    }
}

TEST_F(ObjectList, SelectingATableSelectsTheSchemasTablesRow)
{
    ASSERT_TRUE(openFromTree());
    selectSchema();
    const QModelIndex schema = child(tree->index(0, 0), "SCOTT");
    main->connectionTree()->expand(schema);
    RunPostedCalls(); // the expansion's queued updates
    main->majoroutlineview()->selectRowAlone(1);
    const ConnectionTreeItem selected = tree->itemForIndex(main->connectionTree()->currentIndex());
    ASSERT_EQ(selected.kind, ConnectionTreeItem::Node);
    EXPECT_EQ(selected.node->type(), 1);
    EXPECT_EQ(main->objectListModel()->rowCount(), 3) << "the Tables row lists the same tables";
}

TEST_F(ObjectList, WithTheSchemaCollapsedSelectingATableLeavesTheTreeSelectionAlone)
{
    ASSERT_TRUE(openFromTree());
    selectSchema();
    const QModelIndex schema = child(tree->index(0, 0), "SCOTT");
    main->connectionTree()->collapse(schema);
    RunPostedCalls(); // the collapse's queued updates
    main->majoroutlineview()->selectRowAlone(1);
    const ConnectionTreeItem selected = tree->itemForIndex(main->connectionTree()->currentIndex());
    EXPECT_EQ(selected.kind, ConnectionTreeItem::Schema) << "the hidden Tables row is not selected";
    EXPECT_EQ(main->objectListModel()->rowCount(), 3);
    EXPECT_EQ(main->majoroutlineview()->selectedRow(), 1);
}

TEST_F(ObjectList, AColourFromThePickerIsStoredTintsTheRowsAndClearRemovesIt)
{
    const TAdmServerPtr server = openFromTree();
    ASSERT_TRUE(server);
    QMenu *menu = main->resources()->GetEntityMenuByContext(server->sqlConnection(), 38, server.get());
    ASSERT_TRUE(menu);
    MyColorPickerView *picker = main->colorPicker();
    bool inMenu = false;
    for (QAction *action : menu->actions())
        inMenu = inMenu || action->data().toInt() == 30003;
    EXPECT_TRUE(inMenu);
    picker->clickAt(picker->rectForColorCellID(3).center()); // red
    EXPECT_EQ(server->color().name(QColor::HexArgb), "#ffff6666");
    const auto stored = [&] {
        const QVariantMap all = GetAllServersSettingsByServerTypeAndUUID(3, QString());
        return GetServerFromAllServers("KORVANE_DEMO", false, all, QString()).toMap();
    };
    EXPECT_EQ(stored().value("color").toByteArray(), "#ffff6666");
    EXPECT_EQ(tree->rowCount(tree->index(0, 0)), 2) << "the repainted connection lists its rows once";
    const QColor row = main->connectionColorForRow(0);
    EXPECT_EQ(qRound(row.alphaF() * 100), 50) << "the connection's row at half";
    EXPECT_EQ(main->connectionColorForRow(1).alpha(), 64) << "rows below at a quarter";

    screenshot("objectlist-colour");
    // The menu opened again outlines the stored colour.
    main->resources()->GetEntityMenuByContext(server->sqlConnection(), 38, server.get());
    EXPECT_EQ(picker->selectedColorCellID(), 3);

    picker->clickAt(picker->rectForColorCellID(1).center()); // clear
    EXPECT_FALSE(server->color().isValid());
    EXPECT_FALSE(stored().contains("color"));
    EXPECT_FALSE(main->connectionColorForRow(0).isValid());

    // The next start reads the colour back.
    picker->clickAt(picker->rectForColorCellID(7).center()); // blue
    server->Close();
    TAdmServer::servers().clear();
    TAdmServer::loadServerFromPlist();
    const TAdmServerPtr reloaded = TAdmServer::findServer("KORVANE_DEMO", 3, QString());
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(NSEqualColors(PickerColor::fromQColor(reloaded->color()), picker->colorForColorCellID(7)));
}

TEST_F(ObjectList, AnOtherColourRecoloursTheConnectionOnlyWhileTheTreeOrTheListHasTheFocus)
{
    const TAdmServerPtr server = openFromTree();
    ASSERT_TRUE(server);
    MyColorPickerView *picker = main->colorPicker();
    const qint64 other = picker->colorCellIDAtIndex(picker->numberOfColorCells() - 1);
    ASSERT_TRUE(picker->hasOther);
    const auto stored = [&] {
        const QVariantMap all = GetAllServersSettingsByServerTypeAndUUID(3, QString());
        return GetServerFromAllServers("KORVANE_DEMO", false, all, QString())
            .toMap()
            .value("color")
            .toByteArray();
    };
    struct Row
    {
        const char *focus;
        QWidget *widget;
        QColor chosen;
        QByteArray after;
    } rows[] = {
        {"tree", main->connectionTree(), QColor(10, 20, 30), "#ff0a141e"},
        {"neither", nullptr, QColor(40, 50, 60), "#ff0a141e"},
        // A second choice from the list recolours again.
        {"object list", main->majoroutlineview(), QColor(70, 80, 90), "#ff46505a"},
    };
    for (const Row &row : rows) {
        if (row.widget)
            row.widget->setFocus();
        else if (QWidget *focus = main->window()->focusWidget())
            focus->clearFocus();
        QWidget *focused = main->window()->focusWidget();
        ASSERT_EQ(focused, row.widget) << row.focus;
        picker->clickAt(picker->rectForColorCellID(other).center());
        QColorDialog *dialog = nullptr;
        ASSERT_TRUE(RunEventsUntil(
            [&] {
                dialog = main->window()->findChild<QColorDialog *>();
                return dialog && dialog->isVisible();
            },
            10000))
            << "the colour panel opens after the menu closed (" << row.focus << ")";
        EXPECT_EQ(main->window()->focusWidget(), focused) << row.focus;
        // Watched from before it closes: a closed panel deletes itself, maybe in the next events.
        QPointer<QColorDialog> closed(dialog);
        dialog->setCurrentColor(row.chosen);
        dialog->accept();
        QCoreApplication::processEvents();
        EXPECT_EQ(server->color().name(QColor::HexArgb).toLatin1(), row.after) << row.focus;
        EXPECT_EQ(stored(), row.after) << row.focus;
        // The next one must be the new one.
        RunEventsUntil([&] { return closed.isNull(); }, 10000);
        delete closed.data();
    }
}

TEST_F(ObjectList, SavingTheOrderWritesEachListedConnectionsAndLeavesOthersTheirOwn)
{
    const auto mine = [] {
        return GetAllServersSettingsByServerTypeAndUUID(3, QString()).value("MyConnections").toMap();
    };
    // A stored connection the window does not list.
    QVariantMap all = GetAllServersSettingsByServerTypeAndUUID(3, QString());
    QVariantMap local = all.value("MyConnections").toMap();
    local.insert("UNLISTED", QVariantMap{{"connectionname", "UNLISTED"}, {"order", 9}});
    all.insert("MyConnections", local);
    SetAllServersSettingsByServerTypeAndUserInfo(3, all, QString(), QString());
    const TAdmServerPtr listed = TAdmServer::findServer("KORVANE_DEMO", 3, QString());
    ASSERT_TRUE(listed);
    listed->order = 4;

    main->SaveServerOrder();
    EXPECT_EQ(mine().value("KORVANE_DEMO").toMap().value("order").toInt(), 4);
    EXPECT_EQ(mine().value("UNLISTED").toMap().value("order").toInt(), 9);
    EXPECT_EQ(mine().value("KORVANE_DEMO").toMap().value("username"), "scott") << "the other settings stay";
}

TEST_F(ObjectList, TheHostKeyQuestionDefaultsToNoAndDeleteChoosesTheRowsAction)
{
    struct Row
    {
        const char *name;
        std::function<void(QMessageBox *)> answer;
        int expected;
    };
    const Row rows[] = {
        {"Return", [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); }, 0},
        {"Escape", [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); }, 0},
        {"yes", [](QMessageBox *box) { box->buttons().first()->click(); }, 1},
    };
    for (const Row &row : rows) {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                poll.stop();
                EXPECT_EQ(box->textFormat(), Qt::PlainText);
                row.answer(box);
            }
        });
        poll.start(10);
        QVariantList list{"The host key of 127.0.0.1 is unknown. Connect anyway?"};
        main->sshAlertOnMainThread(list);
        EXPECT_EQ(list.value(1).toInt(), row.expected) << row.name;
    }

    // Delete on a connection runs its removal, which asks first; cancelled, the connection stays.
    QStringList asked;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            asked << box->objectName();
            for (QAbstractButton *button : box->buttons())
                if (button->text() == Localized("cancel"))
                    button->click();
        }
    });
    poll.start(10);
    main->connectionTree()->setCurrentIndex(tree->index(0, 0));
    QTest::keyClick(main->connectionTree(), Qt::Key_Delete);
    EXPECT_EQ(asked, QStringList({"rusureremoveconn"}));
    EXPECT_EQ(tree->index(0, 0).data().toString(), "KORVANE_DEMO");
}

TEST_F(ObjectList, EscapeClearsTheListsSelection)
{
    ASSERT_TRUE(openFromTree());
    selectSchema();
    ColorOutlineView *list = main->majoroutlineview();
    const QString nothingSelected = main->statusString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre("EMP"));
    ASSERT_EQ(list->selectedRow(), listed().indexOf("EMP"));
    RunEventsUntil([&] { return main->statusString() != nothingSelected; }, 5000);
    ASSERT_NE(main->statusString(), nothingSelected) << "the status bar counts the selected row";

    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_EQ(list->selectedRow(), -1);
    EXPECT_TRUE(list->selectionModel()->selectedRows().isEmpty());
    RunEventsUntil([&] { return main->statusString() == nothingSelected; }, 5000);
    EXPECT_EQ(main->statusString(), nothingSelected);
}

// A slow press on the selected row that becomes a drag renames nothing, in the connection tree and in
// the object list: the drag cancels the rename the press was about to begin.
TEST_F(ObjectList, DraggingTheSelectedRowOpensNoNameEditor)
{
    const qint64 slow = QApplication::styleHints()->mouseDoubleClickInterval() + 1001;
    const auto dragSelectedRow = [slow](ColorOutlineView *view, const QPoint &at) {
        // The view's clock: the pause between clicks passes without the test sleeping through it.
        qint64 clock = 1000000;
        view->setClock([&clock] { return clock; });
        const auto restoreClock = qScopeGuard([view] { view->setClock(nullptr); });
        QWidget *viewport = view->viewport();
        const auto editor = [viewport]() -> QLineEdit * {
            for (QLineEdit *line : viewport->findChildren<QLineEdit *>())
                if (line->isVisible())
                    return line;
            return nullptr;
        };
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        ASSERT_GE(view->selectedRow(), 0);
        clock += slow;
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        ASSERT_TRUE(view->renamePending()) << "a slow press on the selected row";
        // The first move makes the press a drag, the next one past the drag distance starts it. The
        // test platform's drag ends at once; its drag object goes with the next events.
        const QPoint away = at + QPoint(0, QApplication::startDragDistance() + 4);
        QTest::mouseMove(viewport, at + QPoint(0, 1));
        QTest::mouseMove(viewport, away);
        EXPECT_TRUE(view->findChild<QDrag *>()) << "the move began a drag";
        EXPECT_FALSE(view->renamePending()) << "the drag cancelled the rename";
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, away);
        EXPECT_FALSE(view->renamePending());
        // Past the moment the rename would have begun.
        const int interval = QApplication::styleHints()->mouseDoubleClickInterval();
        EXPECT_FALSE(RunEventsUntil([&] { return editor() != nullptr; }, interval + 500));
    };
    {
        SCOPED_TRACE("the connection tree");
        main->connectionTree()->doItemsLayout();
        dragSelectedRow(main->connectionTree(),
                        main->connectionTree()->visualRect(tree->index(0, 0)).center());
    }
    ASSERT_TRUE(openFromTree());
    selectSchema();
    {
        SCOPED_TRACE("the object list");
        dragSelectedRow(main->majoroutlineview(), rowCentre("EMP"));
    }
}

TEST_F(ObjectList, ASlowSecondClickRenamesTheSelectedRowAndADoubleClickStillOpensIt)
{
    ASSERT_TRUE(openFromTree());
    selectSchema();
    ColorOutlineView *list = main->majoroutlineview();
    // The view's clock: the pause between clicks passes without the test sleeping through it.
    qint64 clock = 1000000;
    list->setClock([&] { return clock; });
    const qint64 slow = QApplication::styleHints()->mouseDoubleClickInterval() + 1001;
    QWidget *viewport = list->viewport();
    // The name editor open on the list.
    const auto editor = [&]() -> QLineEdit * {
        for (QLineEdit *line : viewport->findChildren<QLineEdit *>())
            if (line->isVisible())
                return line;
        return nullptr;
    };

    QTest::mouseClick(viewport, Qt::LeftButton, {}, rowCentre("EMP"));
    ASSERT_EQ(list->selectedRow(), listed().indexOf("EMP"));
    clock += slow;
    QTest::mouseClick(viewport, Qt::LeftButton, {}, rowCentre("EMP"));
    RunEventsUntil([&] { return editor() != nullptr; }, 5000);
    ASSERT_TRUE(editor()) << "the slow second click renames";
    EXPECT_EQ(editor()->text(), "EMP");
    QTest::keyClick(editor(), Qt::Key_Escape);
    ASSERT_FALSE(editor());

    // A double click that comes slowly after the last click opens the table and renames nothing.
    QStringList opened;
    SetTableDataOpener([&](const std::shared_ptr<TAdmObject> &object, const bool *, bool) {
        opened << NameOf(object.get());
        return true;
    });
    const auto noOpener = qScopeGuard([] { SetTableDataOpener(nullptr); });
    clock += slow;
    QTest::mouseClick(viewport, Qt::LeftButton, {}, rowCentre("EMP"));
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, rowCentre("EMP"));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, rowCentre("EMP"));
    EXPECT_EQ(opened, QStringList{"EMP"});
    EXPECT_FALSE(list->renamePending());
    EXPECT_FALSE(editor());
}
