// The foreign-key value picker of a table data window opened fresh: the window reads the table's
// foreign keys itself, the picker opens from the cell's context menu, and a double click on a
// listed row, Return or OK puts the referenced value into the cell; Escape and Cancel leave it.

#include "TableWindowFixture.h"
#include "grid/DatetimePicker.h"
#include "grid/ForeignKeyPickerWindow.h"
#include "grid/RowSelectionAuxController.h"
#include "grid/SQLDataset.h"
#include "grid/ShowHideColumnsController.h"
#include "ui/controls/TableCells.h"

#include <QContextMenuEvent>
#include <QDateTimeEdit>
#include <QListWidget>
#include <QPaintEvent>
#include <QProxyStyle>
#include <QRegion>
#include <QTimer>
#include <algorithm>

namespace {

class TableWindowPicker : public TableWindow
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = TableWindow::serverArgs();
        args.push_back("--fault-control");
        return args;
    }
    QStringList moreTables() const override
    {
        return {"CREATE TABLE DEPT (DEPTNO NUMBER(2) PRIMARY KEY, DNAME VARCHAR2(14))",
                "INSERT INTO DEPT VALUES (10, 'ACCOUNTING')",
                "INSERT INTO DEPT VALUES (20, 'RESEARCH')",
                "INSERT INTO DEPT VALUES (30, 'SALES')",
                "CREATE TABLE STAFF (ID NUMBER PRIMARY KEY, NAME VARCHAR2(10), "
                "DEPTNO NUMBER(2) REFERENCES DEPT(DEPTNO))",
                "INSERT INTO STAFF VALUES (1, 'ANN', 10)",
                "INSERT INTO STAFF VALUES (2, 'BOB', 20)",
                "INSERT INTO STAFF VALUES (3, 'CY', 20)"};
    }
    static int columnOf(SQLDatasetView *grid, const QString &name)
    {
        for (int c = 0; c < grid->tableModel()->columnCount(); ++c)
            if (grid->tableModel()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == name)
                return c;
        return -1;
    }
    // Opens the picker of a cell as the user does: the row selected, then the "…" button of the cell
    // or the cell's context menu item.
    static RecordValueSelectionController *openPicker(SQLDatasetView *grid, int row, int column,
                                                      bool byButton = true)
    {
        const QModelIndex cell = grid->tableModel()->index(row, column);
        if (byButton) {
            // The click on the cell selects its row and opens its editor; the button's click then
            // opens the picker all the same.
            QTest::mouseClick(grid->dbgrid()->viewport(), Qt::LeftButton, {},
                              grid->dbgrid()->visualRect(cell).center());
            EXPECT_TRUE(grid->dbgrid()->indexWidget(cell)) << "the cell's editor";
            auto *cells = qobject_cast<CustomTableCell *>(grid->dbgrid()->itemDelegate());
            if (!cells)
                return nullptr;
            const QRect button =
                TextFieldButtonRect(grid->dbgrid()->visualRect(cell), cells->pickerButtonWidth());
            QTest::mouseClick(grid->dbgrid()->viewport(), Qt::LeftButton, {}, button.center());
        } else {
            grid->dbgrid()->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
            std::unique_ptr<QMenu> menu(grid->dbgrid()->menuForEvent(cell));
            QAction *pick = menu ? menu->findChild<QAction *>("chooseForeignValue:") : nullptr;
            if (!pick || !pick->isEnabled())
                return nullptr;
            pick->trigger();
        }
        RecordValueSelectionController *picker =
            grid->foreignKeyPickerForColumn(grid->tableColumnAt(column)->identifier);
        if (!picker)
            return nullptr;
        EXPECT_TRUE(RunEventsUntil(
            [&] {
                return !picker->listingExecuter()->isGettingResult() &&
                       picker->listingGrid()->state() != kGridBusy &&
                       picker->listingGrid()->numberOfRows() > 0;
            },
            20000))
            << "the listing to load";
        QApplication::processEvents();
        return picker;
    }
};

// A table of timestamps, with and without a time zone.
class TableWindowStamps : public TableWindowPicker
{
protected:
    QStringList moreTables() const override
    {
        return {"CREATE TABLE STAMPS (ID NUMBER PRIMARY KEY, TS TIMESTAMP, TZ TIMESTAMP WITH TIME ZONE)",
                "INSERT INTO STAMPS VALUES (1, NULL, NULL)"};
    }
};

// The regions a widget was painted in.
class PaintedRegions : public QObject
{
public:
    explicit PaintedRegions(QWidget *widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

// The rectangles of the push buttons a widget's style drew ("…" buttons of the cells), while it is
// the widget's style.
class PushButtonsDrawn : public QProxyStyle
{
public:
    explicit PushButtonsDrawn(QWidget *widget) : m_widget(widget) { widget->setStyle(this); }
    ~PushButtonsDrawn() override { m_widget->setStyle(nullptr); }
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element == CE_PushButton)
            rects << option->rect;
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    mutable QList<QRect> rects;

private:
    QWidget *m_widget;
};

// A table with a server-file column.
class TableWindowFiles : public TableWindowPicker
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = TableWindowPicker::serverArgs();
        for (const char *directory : {"DATA_DIR=/tmp", "ARCHIVE=/var/tmp"})
            args.insert(args.end(), {"--directory", directory});
        return args;
    }
    QStringList moreTables() const override
    {
        return {"CREATE TABLE FILES (ID NUMBER PRIMARY KEY, B BFILE)",
                "INSERT INTO FILES VALUES (1, BFILENAME('DATA_DIR', 'one.txt'))",
                "INSERT INTO FILES VALUES (2, NULL)"};
    }
};

} // namespace

// The server-file cell of the selected row carries the "…" button; its click opens the file picker on
// the cell's value, and the chosen file is saved. Another row's cell has no button: a click there
// only selects the row.
TEST_F(TableWindowFiles, TheServerFileCellsButtonOpensTheFilePicker)
{
    TableView *window = openByDoubleClick("FILES");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    const int file = columnOf(grid, "B");
    ASSERT_GE(file, 0);
    CustomTableView *view = grid->dbgrid();
    auto *cells = qobject_cast<CustomTableCell *>(view->itemDelegate());
    ASSERT_TRUE(cells);
    const auto buttonOf = [&](int row) {
        return TextFieldButtonRect(view->visualRect(view->model()->index(row, file)),
                                   cells->pickerButtonWidth())
            .center();
    };
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, buttonOf(1));
    QApplication::processEvents();
    ASSERT_EQ(grid->selectedRow(), 1);
    EXPECT_FALSE(grid->openPicker()) << "the row was not selected: its cell had no button";
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : view, Qt::Key_Escape);

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(0, 0)).center());
    QApplication::processEvents();
    ASSERT_EQ(grid->selectedRow(), 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, buttonOf(0));
    ASSERT_TRUE(RunEventsUntil([&] { return qobject_cast<FileSelection *>(grid->openPicker()); }, 10000))
        << "the button opens the file picker";
    auto *picker = qobject_cast<FileSelection *>(grid->openPicker());
    EXPECT_EQ(picker->comboDirectory->currentText(), "DATA_DIR");
    EXPECT_EQ(picker->txtFileName->text(), "one.txt");
    picker->comboDirectory->setEditText("ARCHIVE");
    picker->txtFileName->setText("two.txt");
    QTest::mouseClick(picker->findChild<QPushButton *>("OK"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(grid->state(), kGridEdit);
    ASSERT_TRUE(saveFromTheMenu(window));
    EXPECT_TRUE(grid->tableModel()->index(0, file).data().toString().startsWith("[BFILE] (ARCHIVE, two.txt)"))
        << "the row read back holds the chosen file";
}

// The "…" button follows the selected row: a move to another row from another cell draws the
// foreign-key cells of both rows again, the old one without its button and the new one with it.
TEST_F(TableWindowPicker, TheButtonFollowsTheSelectedRow)
{
    TableView *window = openByDoubleClick("STAFF");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    ASSERT_TRUE(RunEventsUntil([&] { return grid->foreignKeyPickerForColumn("DEPTNO") != nullptr; }, 20000));
    const int name = columnOf(grid, "NAME"), deptno = columnOf(grid, "DEPTNO");
    CustomTableView *view = grid->dbgrid();
    const auto rect = [&](int row, int column) {
        return view->visualRect(view->model()->index(row, column));
    };
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect(0, name).center());
    QApplication::processEvents();
    ASSERT_EQ(grid->selectedRow(), 0);
    PaintedRegions paints(view->viewport());
    QTest::keyClick(view, Qt::Key_Escape);
    QApplication::processEvents();
    paints.painted = QRegion();
    QTest::keyClick(view, Qt::Key_Down);
    ASSERT_EQ(grid->selectedRow(), 1);
    EXPECT_TRUE(RunEventsUntil(
        [&] {
            return paints.painted.contains(rect(0, deptno).center()) &&
                   paints.painted.contains(rect(1, deptno).center());
        },
        5000))
        << "both rows' foreign-key cells drawn again";
}

// The "…" button belongs to a row selected alone: with two rows selected by their row headers
// neither row draws it and a click where it stood only edits the cell; one row selected again
// brings it back, and its click opens the picker.
TEST_F(TableWindowPicker, TwoSelectedRowsShowNoButton)
{
    TableView *window = openByDoubleClick("STAFF");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    ASSERT_TRUE(RunEventsUntil([&] { return grid->foreignKeyPickerForColumn("DEPTNO") != nullptr; }, 20000));
    const int deptno = columnOf(grid, "DEPTNO");
    CustomTableView *view = grid->dbgrid();
    auto *cells = qobject_cast<CustomTableCell *>(view->itemDelegate());
    ASSERT_TRUE(cells);
    RSAuxTableView *header = grid->rowHeaderController()->rowHeader();
    const auto clickHeader = [&](int row, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers,
                          header->visualRect(header->model()->index(row, 0)).center());
        QApplication::processEvents();
    };
    const auto buttonOf = [&](int row) {
        return TextFieldButtonRect(view->visualRect(view->model()->index(row, deptno)),
                                   cells->pickerButtonWidth());
    };
    PushButtonsDrawn drawn(view);
    const auto buttonsDrawn = [&] {
        drawn.rects.clear();
        view->viewport()->repaint();
        return drawn.rects;
    };

    clickHeader(0, Qt::NoModifier);
    ASSERT_EQ(view->selectedRowIndexes(), QList<int>{0});
    EXPECT_EQ(buttonsDrawn(), QList<QRect>{buttonOf(0)});
    clickHeader(1, Qt::ControlModifier);
    ASSERT_EQ(view->selectedRowIndexes(), (QList<int>{0, 1}));
    EXPECT_EQ(buttonsDrawn(), QList<QRect>()) << "two selected rows: no button in either";
    for (int row : {1, 0}) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, buttonOf(row).center());
        QApplication::processEvents();
        EXPECT_FALSE(grid->foreignKeyPickerForColumn("DEPTNO")->panel()->isVisible()) << row;
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : view, Qt::Key_Escape);
        clickHeader(0, Qt::NoModifier);
        clickHeader(1, Qt::ControlModifier);
    }

    clickHeader(1, Qt::NoModifier);
    ASSERT_EQ(view->selectedRowIndexes(), QList<int>{1});
    EXPECT_EQ(buttonsDrawn(), QList<QRect>{buttonOf(1)});
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, buttonOf(1).center());
    EXPECT_TRUE(RunEventsUntil(
        [&] { return grid->foreignKeyPickerForColumn("DEPTNO")->panel()->isVisible(); }, 10000))
        << "one selected row: its button opens the picker";
}

TEST_F(TableWindowPicker, AListedRowIsChosenByDoubleClickReturnOrOkAndLeftByEscapeOrCancel)
{
    TableView *window = openByDoubleClick("STAFF");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    const int deptno = columnOf(grid, "DEPTNO");
    ASSERT_GE(deptno, 0);
    EXPECT_TRUE(RunEventsUntil([&] { return grid->foreignKeyPickerForColumn("DEPTNO") != nullptr; }, 20000))
        << "the window reads the table's foreign key itself";

    enum class Way { DoubleClick, Return, Ok, Escape, Cancel };
    const struct
    {
        const char *name;
        Way way;
        bool byButton; // opened by the cell's button, else by its context menu
        int targetRow;
        int listedRow; // DEPT in its stored order: 10, 20, 30
        const char *expected;
    } cases[] = {
        {"a double click", Way::DoubleClick, true, 0, 2, "30"},
        {"Return", Way::Return, false, 1, 0, "10"},
        {"OK", Way::Ok, true, 2, 2, "30"},
        {"Escape", Way::Escape, false, 0, 1, "30"},
        {"Cancel", Way::Cancel, true, 1, 2, "10"},
    };
    for (const auto &c : cases) {
        RecordValueSelectionController *picker = openPicker(grid, c.targetRow, deptno, c.byButton);
        ASSERT_NE(picker, nullptr) << c.name;
        ASSERT_TRUE(picker->panel()->isVisible()) << c.name;
        ASSERT_EQ(picker->listingGrid()->numberOfRows(), 3) << c.name;
        CustomTableView *listing = picker->listingGrid()->dbgrid();
        const QPoint at = listing->visualRect(listing->model()->index(c.listedRow, 0)).center();
        if (c.way == Way::DoubleClick) {
            // As the window system delivers it: a click, then the double click, each to the widget
            // under the pointer (a cell editor the click opened would take the double click).
            QTest::mouseClick(listing->viewport(), Qt::LeftButton, {}, at);
            QWidget *under = listing->viewport()->childAt(at);
            QTest::mouseDClick(under ? under : listing->viewport(), Qt::LeftButton, {},
                               under ? under->mapFrom(listing->viewport(), at) : at);
        } else {
            QTest::mouseClick(listing->viewport(), Qt::LeftButton, {}, at);
            ASSERT_EQ(picker->listingGrid()->selectedRow(), c.listedRow) << c.name;
            if (c.way == Way::Return)
                QTest::keyClick(listing, Qt::Key_Return);
            else if (c.way == Way::Escape)
                QTest::keyClick(listing, Qt::Key_Escape);
            else
                QTest::mouseClick(c.way == Way::Ok ? picker->okButton() : picker->cancelButton(),
                                  Qt::LeftButton);
        }
        EXPECT_FALSE(picker->panel()->isVisible()) << c.name;
        EXPECT_FALSE(grid->controlWindowOpened()) << c.name;
        EXPECT_EQ(grid->getRowAtIndex(c.targetRow).value("DEPTNO").toString(), c.expected) << c.name;
        EXPECT_EQ(grid->tableModel()->index(c.targetRow, deptno).data().toString(), c.expected) << c.name;
        const bool chose = c.way == Way::DoubleClick || c.way == Way::Return || c.way == Way::Ok;
        EXPECT_EQ(grid->state(), chose ? kGridEdit : kGridBrowse) << c.name;
        if (chose) {
            QTest::keyClick(grid->dbgrid(), Qt::Key_Return); // the grid saves the row
            EXPECT_TRUE(RunEventsUntil([&] { return grid->state() == kGridBrowse; }, 20000)) << c.name;
            EXPECT_EQ(queryAsScott(QString("SELECT DEPTNO FROM STAFF WHERE ID = %1").arg(c.targetRow + 1)),
                      c.expected)
                << c.name << ": saved";
        }
    }
}

// The options button shows the listing's column list: the columns checked there are listed, filtered
// and searched, and the window keeps them for the next opening. The prompted find ignores case as its
// prompt says; a text it lacks is told in an alert, which the picker waits behind; another window
// taking the keyboard ends the pick.
TEST_F(TableWindowPicker, TheColumnListChoosesWhatIsListedAndSearchedAndTheFindIgnoresCase)
{
    TableView *window = openByDoubleClick("STAFF");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    ASSERT_TRUE(RunEventsUntil([&] { return grid->foreignKeyPickerForColumn("DEPTNO") != nullptr; }, 20000));
    RecordValueSelectionController *picker = openPicker(grid, 0, columnOf(grid, "DEPTNO"));
    ASSERT_NE(picker, nullptr);
    SQLDatasetView *listed = picker->listingGrid();
    CustomTableView *listing = listed->dbgrid();
    EXPECT_EQ(listed->tableModel()->columnCount(), 1) << "the referenced column alone at first";

    QTest::mouseClick(picker->optionButton(), Qt::LeftButton);
    ShowHideColumnsController *columns = listed->showHideColumnsController();
    ASSERT_TRUE(columns && columns->isShowControl());
    QListWidget *list = columns->colgrid();
    EXPECT_TRUE(list->isVisible());
    const QList<QListWidgetItem *> dname = list->findItems("DNAME", Qt::MatchExactly);
    ASSERT_EQ(dname.size(), 1);
    EXPECT_EQ(dname[0]->checkState(), Qt::Unchecked);
    list->setCurrentItem(dname[0]);
    QTest::keyClick(list, Qt::Key_Space); // the check box, as the keyboard sets it
    EXPECT_EQ(dname[0]->checkState(), Qt::Checked);
    EXPECT_EQ(listed->tableModel()->columnCount(), 2);
    // Paths are kept in the settings' quoted form.
    const QVariantMap kept{{"native_fields", QStringList{"DEPTNO"}},
                           {"foreign_fields", QStringList{"`SCOTT`.`DEPT`.`DEPTNO`"}},
                           {"show_fields", QStringList{"`SCOTT`.`DEPT`.`DEPTNO`", "`SCOTT`.`DEPT`.`DNAME`"}}};
    EXPECT_EQ(window->storedForeignKeys(), QVariantList{kept});
    QTest::mouseClick(picker->optionButton(), Qt::LeftButton);
    EXPECT_FALSE(columns->isShowControl());

    // The filter searches the columns shown.
    const auto listingDone = [&] {
        EXPECT_TRUE(RunEventsUntil(
            [&] { return !picker->listingExecuter()->isGettingResult() && listed->state() != kGridBusy; },
            20000));
        QApplication::processEvents();
    };
    QTest::keyClicks(picker->filterField(), "SAL"); // LIKE, as the server compares
    QTest::keyClick(picker->filterField(), Qt::Key_Return);
    listingDone();
    EXPECT_EQ(listed->numberOfRows(), 1);
    EXPECT_TRUE(picker->panel()->isVisible()) << "Return in the filter field filters";
    picker->filterField()->clear();
    QTest::keyClick(picker->filterField(), Qt::Key_Return);
    listingDone();
    ASSERT_EQ(listed->numberOfRows(), 3);

    // Find is in the listing's context menu, in the main Edit menu while the picker has the keyboard,
    // and on its shortcut there.
    enum class Way { ContextMenu, EditMenu, Shortcut };
    const struct
    {
        const char *typed;
        Way way;
        int found; // the listing row found from behind the first row, -1 for none
    } cases[] = {{"sales", Way::ContextMenu, 2},   {"SALES", Way::EditMenu, 2},
                 {"Research", Way::Shortcut, 1},   {"acc", Way::ContextMenu, 0},
                 {"marketing", Way::EditMenu, -1}, {"ales", Way::Shortcut, 2}};
    for (const auto &c : cases) {
        QTest::mouseClick(listing->viewport(), Qt::LeftButton, {},
                          listing->visualRect(listing->model()->index(0, 1)).center());
        ASSERT_EQ(listed->selectedRow(), 0) << c.typed;
        QApplication::setActiveWindow(picker->panel());
        QApplication::processEvents();
        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *field = w->isVisible() ? w->findChild<QLineEdit *>() : nullptr;
                    field && w->inherits("QDialog")) {
                    field->setText(c.typed);
                    QTest::keyClick(field, Qt::Key_Return);
                    return;
                }
        });
        if (c.way == Way::ContextMenu) {
            std::unique_ptr<QMenu> menu(listing->menuForEvent(QModelIndex()));
            ASSERT_TRUE(menu) << c.typed;
            menu->findChild<QAction *>("Find:")->trigger();
        } else if (c.way == Way::EditMenu) {
            QMenu *edit = MainMenuTitled(*main, "editmenu");
            ASSERT_TRUE(edit) << c.typed;
            QAction *find = nullptr;
            for (QAction *a : edit->actions())
                if (a->objectName() == "Find:" && a->text() == Localized("find") + QChar(0x2026))
                    find = a;
            ASSERT_TRUE(find) << c.typed << ": the picker's Find in the Edit menu";
            find->trigger();
        } else {
            QTest::keyClick(listing, Qt::Key_F, Qt::ControlModifier);
        }
        QApplication::processEvents();
        QMessageBox *alert = nullptr;
        for (QMessageBox *box : picker->panel()->findChildren<QMessageBox *>("notFound"))
            if (box->isVisible())
                alert = box;
        EXPECT_TRUE(picker->panel()->isVisible()) << c.typed;
        if (c.found >= 0) {
            EXPECT_EQ(alert, nullptr) << c.typed << ": found, no alert";
            EXPECT_EQ(listed->selectedRow(), c.found) << c.typed;
        } else {
            ASSERT_NE(alert, nullptr) << c.typed << ": the alert";
            EXPECT_EQ(listed->selectedRow(), 0) << c.typed << ": the selection stays";
            // The alert takes the keyboard; the picker waits behind it and comes back after it.
            QApplication::setActiveWindow(alert);
            QApplication::processEvents();
            EXPECT_TRUE(picker->panel()->isVisible()) << c.typed << ": the picker waits for its alert";
            QAbstractButton *ok = alert->buttons().value(0);
            ASSERT_TRUE(ok) << c.typed;
            QTest::mouseClick(ok, Qt::LeftButton);
            EXPECT_FALSE(alert->isVisible()) << c.typed;
            EXPECT_TRUE(picker->panel()->isVisible()) << c.typed;
            EXPECT_TRUE(grid->controlWindowOpened()) << c.typed;
        }
    }
    // Another window taking the keyboard ends the pick.
    QApplication::setActiveWindow(picker->panel());
    QApplication::setActiveWindow(main->window());
    EXPECT_TRUE(RunEventsUntil([&] { return !picker->panel()->isVisible(); }, 5000)) << "a click elsewhere";
    EXPECT_FALSE(grid->controlWindowOpened());

    // The next opening lists the columns kept.
    closeWindow(window);
    EXPECT_EQ(GetServerPrefsUserDefaultValue(3, "KORVANE_DEMO", false, "", "", "", "SCOTT", "STAFF", 2,
                                             "foreignkeys"),
              QVariant(QVariantList{kept}));
    window = openByDoubleClick("STAFF");
    ASSERT_NE(window, nullptr);
    picker = openPicker(window->datasetView(), 0, columnOf(window->datasetView(), "DEPTNO"));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->listingGrid()->tableModel()->columnCount(), 2);

    // With the referenced column taken out of the listing, a choice still writes its value.
    QTest::mouseClick(picker->optionButton(), Qt::LeftButton);
    list = picker->listingGrid()->showHideColumnsController()->colgrid();
    const QList<QListWidgetItem *> key = list->findItems("DEPTNO", Qt::MatchExactly);
    ASSERT_EQ(key.size(), 1);
    list->setCurrentItem(key[0]);
    QTest::keyClick(list, Qt::Key_Space);
    ASSERT_EQ(picker->listingGrid()->tableModel()->columnCount(), 1);
    listing = picker->listingGrid()->dbgrid();
    const QPoint sales = listing->visualRect(listing->model()->index(2, 0)).center();
    QTest::mouseClick(listing->viewport(), Qt::LeftButton, {}, sales);
    QTest::mouseDClick(listing->viewport(), Qt::LeftButton, {}, sales);
    EXPECT_FALSE(picker->panel()->isVisible());
    EXPECT_EQ(window->datasetView()->getRowAtIndex(0).value("DEPTNO").toString(), "30");
}

// A listing the server refuses is told in an alert over the picker, which waits and changes no cell.
TEST_F(TableWindowPicker, AListingTheServerRefusesIsToldAndChangesNothing)
{
    TableView *window = openByDoubleClick("STAFF");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    ASSERT_TRUE(RunEventsUntil([&] { return grid->foreignKeyPickerForColumn("DEPTNO") != nullptr; }, 20000));
    RecordValueSelectionController *picker = openPicker(grid, 0, columnOf(grid, "DEPTNO"));
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(server->setFaults({1, 20000}, {}, "listing refused"), 0);
    QTest::keyClick(picker->filterField(), Qt::Key_Return);
    EXPECT_TRUE(RunEventsUntil(
        [&] {
            return !picker->listingExecuter()->isGettingResult() &&
                   picker->listingGrid()->state() != kGridBusy;
        },
        20000));
    QApplication::processEvents();
    EXPECT_EQ(server->setFaults({}), 1) << "the listing was refused";
    QMessageBox *alert = nullptr;
    for (QMessageBox *box : picker->panel()->findChildren<QMessageBox *>())
        if (box->isVisible())
            alert = box;
    ASSERT_NE(alert, nullptr) << "the refusal is told";
    bool told = false;
    for (QLabel *label : alert->findChildren<QLabel *>())
        told = told || label->text().contains("ORA-20000: listing refused");
    EXPECT_TRUE(told);
    EXPECT_TRUE(picker->panel()->isVisible());
    QTest::mouseClick(alert->buttons().value(0), Qt::LeftButton);
    QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(picker->panel()->isVisible());
    EXPECT_EQ(grid->getRowAtIndex(0).value("DEPTNO").toString(), "10");
    EXPECT_EQ(grid->state(), kGridBrowse);
}

// A moment picked from a timestamp cell's context menu saves: the text written is one the column's
// save format reads, its time zone too.
TEST_F(TableWindowStamps, AMomentPickedIntoATimestampIsSaved)
{
    TableView *window = openByDoubleClick("STAMPS");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    ASSERT_EQ(grid->numberOfRows(), 1);
    const QDateTime picked(QDate(2026, 5, 4), QTime(3, 2, 1));
    for (const char *column : {"TS", "TZ"}) {
        const int shown = columnOf(grid, column);
        ASSERT_GE(shown, 0) << column;
        const QModelIndex cell = grid->tableModel()->index(0, shown);
        grid->dbgrid()->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
        std::unique_ptr<QMenu> menu(grid->dbgrid()->menuForEvent(cell));
        QAction *pick = menu ? menu->findChild<QAction *>("setDatetime:") : nullptr;
        ASSERT_TRUE(pick && pick->isEnabled()) << column;
        pick->trigger();
        auto *picker = qobject_cast<DatetimePicker *>(grid->openPicker());
        ASSERT_TRUE(picker) << column;
        picker->txtDatetimePicker->setDateTime(picked);
        QTest::mouseClick(picker->findChild<QPushButton *>("OK"), Qt::LeftButton);
        EXPECT_EQ(grid->state(), kGridEdit) << column;
        QTest::keyClick(grid->dbgrid(), Qt::Key_Return); // the grid saves the row
        EXPECT_TRUE(
            RunEventsUntil([&] { return grid->state() == kGridBrowse && !grid->isThreadRunning(); }, 20000))
            << column << ": saved";
        EXPECT_EQ(grid->dataset()->getEditedCellInGrid().size(), 0) << column << ": nothing left edited";
        EXPECT_EQ(
            queryAsScott(QString("SELECT TO_CHAR(%1, 'YYYY-MM-DD HH24:MI:SS') FROM STAMPS").arg(column)),
            "2026-05-04 03:02:01")
            << column;
    }
}

// A date and time cell of the selected row draws the "…" button, whose click opens the picker; while
// the cell is being typed in, its editor's context menu opens the picker too, on the text typed, and
// the moment chosen there is saved.
TEST_F(TableWindowStamps, TheDateCellsButtonAndItsEditorsMenuOpenThePicker)
{
    TableView *window = openByDoubleClick("STAMPS");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    ASSERT_EQ(grid->numberOfRows(), 1);
    CustomTableView *view = grid->dbgrid();
    auto *cells = qobject_cast<CustomTableCell *>(view->itemDelegate());
    ASSERT_TRUE(cells);
    const int ts = columnOf(grid, "TS");
    ASSERT_GE(ts, 0);
    const QModelIndex cell = grid->tableModel()->index(0, ts);
    const QPoint button = TextFieldButtonRect(view->visualRect(cell), cells->pickerButtonWidth()).center();
    {
        PushButtonsDrawn drawn(view);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(grid->tableModel()->index(0, 0)).center());
        ASSERT_EQ(grid->selectedRow(), 0);
        view->viewport()->repaint();
        EXPECT_TRUE(std::any_of(drawn.rects.cbegin(), drawn.rects.cend(), [&](const QRect &r) {
            return r.contains(button);
        })) << "the selected row's date cell draws its button";
    }
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, button);
    auto *picker = qobject_cast<DatetimePicker *>(grid->openPicker());
    ASSERT_TRUE(picker) << "the button opens the picker";
    QTest::mouseClick(picker->findChild<QPushButton *>("Cancel"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(grid->openPicker());
    EXPECT_EQ(grid->state(), kGridBrowse) << "Cancel leaves the row as it was";

    QLineEdit *editor = clickAndTypeIntoCell(grid, 0, ts, "2026-01-02 03:04:05");
    ASSERT_TRUE(editor) << "the cell's editor opened";
    // The menu pops up: the item is chosen in it once it shows.
    bool offered = false;
    QTimer chooser;
    chooser.setInterval(10);
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        chooser.stop();
        QAction *pick = menu->findChild<QAction *>("setDatetime:");
        offered = pick != nullptr;
        if (pick)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(pick).center());
        else
            menu->close();
    });
    chooser.start();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, editor->rect().center(),
                                editor->mapToGlobal(editor->rect().center()));
    QApplication::sendEvent(editor, &menuEvent);
    RunEventsUntil([&] { return !chooser.isActive() && (!offered || grid->openPicker()); }, 5000);
    ASSERT_TRUE(offered) << "the editor's menu offers the picker";
    picker = qobject_cast<DatetimePicker *>(grid->openPicker());
    ASSERT_TRUE(picker) << "the menu opens the picker";
    EXPECT_EQ(picker->txtDatetimePicker->dateTime(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)))
        << "the picker opens on the text typed";
    picker->txtDatetimePicker->setDateTime(QDateTime(QDate(2026, 7, 8), QTime(9, 10, 11)));
    QTest::mouseClick(picker->findChild<QPushButton *>("OK"), Qt::LeftButton);
    EXPECT_EQ(grid->state(), kGridEdit);
    ASSERT_TRUE(saveFromTheMenu(window));
    EXPECT_EQ(queryAsScott("SELECT TO_CHAR(TS, 'YYYY-MM-DD HH24:MI:SS') FROM STAMPS"), "2026-07-08 09:10:11");
}

// A value chosen while the cell's editor was open goes on being edited there: the editor holds the
// chosen value, and Return in it saves the row.
TEST_F(TableWindowPicker, EditingGoesOnInTheCellAfterAChoice)
{
    TableView *window = openByDoubleClick("STAFF");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    ASSERT_TRUE(RunEventsUntil([&] { return grid->foreignKeyPickerForColumn("DEPTNO") != nullptr; }, 20000));
    const int deptno = columnOf(grid, "DEPTNO");
    RecordValueSelectionController *picker = openPicker(grid, 1, deptno);
    ASSERT_NE(picker, nullptr);
    CustomTableView *listing = picker->listingGrid()->dbgrid();
    QTest::mouseClick(listing->viewport(), Qt::LeftButton, {},
                      listing->visualRect(listing->model()->index(2, 0)).center());
    QTest::keyClick(listing, Qt::Key_Return);
    ASSERT_FALSE(picker->panel()->isVisible());
    const QModelIndex cell = grid->tableModel()->index(1, deptno);
    auto *editor = qobject_cast<QLineEdit *>(grid->dbgrid()->indexWidget(cell));
    ASSERT_TRUE(editor) << "the cell's editor is open again";
    EXPECT_EQ(editor->text(), "30");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(
        RunEventsUntil([&] { return grid->state() == kGridBrowse && !grid->isThreadRunning(); }, 20000))
        << "the save";
    EXPECT_EQ(queryAsScott("SELECT DEPTNO FROM STAFF WHERE ID = 2"), "30");
}
