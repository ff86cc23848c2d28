// A table grid's commands over the stand-in server: Copy As, Set NULL, the width and height dialogs,
// find and replace with its match list, and the date and file pickers; plus the rules they use.

#include "grid/view/GridCommands.h"
#include "RecordingViewer.h"
#include "StandinGridTest.h"
#include "TableGridHost.h"
#include "grid/DatetimePicker.h"
#include "grid/Editor.h"
#include "grid/FormControls.h"
#include "grid/GridFind.h"
#include "grid/GridRules.h"
#include "grid/SQLDataset.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLExecuter.h"
#include "grid/ShowHideColumnsController.h"

#include "access/FileObject.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "access/tabu_table.h"
#include "app/ApplicationFolders.h"
#include "app/CommonWindows.h"
#include "platform/NullValue.h"
#include "standins/StandinServerProcess.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>
#include <QTimeEdit>
#include <QTimeZone>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// With KORVANE_SCREENSHOT_DIR set (run under xvfb-run with QT_QPA_PLATFORM=xcb), a picture of the
// whole screen.
void picture(const QString &name)
{
    const QByteArray dir = qgetenv("KORVANE_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromUtf8(dir) + "/" + name + ".png");
}

// Answers the next modal input box with a text (or cancels it with a null text); offered gets the
// text the box showed.
void answerInputBox(const QString &text, QString *offered = nullptr)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, text, offered] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        auto *dialog = qobject_cast<QDialog *>(modal);
        if (auto *line = modal->findChild<QLineEdit *>()) {
            if (offered)
                *offered = line->text();
            line->setText(text);
        }
        if (dialog)
            text.isNull() ? dialog->reject() : dialog->accept();
        timer->deleteLater();
    });
    timer->start();
}

class GridCommands : public StandinGridTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startServer("commands-", {"--user", "s:s", "--directory", "DATA_DIR=/tmp", "--directory",
                                              "ARCHIVE=/var/tmp"}));
        connection = connect();
        owner.host.resize(900, 500);
        owner.host.show();
    }
    void TearDown() override
    {
        waitWhile([&] { return owner.grid && owner.grid->isThreadRunning(); });
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != &owner.host && w->isVisible())
                w->close();
        for (QMessageBox *box : owner.host.findChildren<QMessageBox *>())
            delete box;
        owner.grid.reset();
        owner.executer.reset();
    }
    // The file picker of a cell, once the server's directories are in (read before the first opens).
    FileSelection *pickFile(int column, int64_t row)
    {
        grid()->setFile(column, row);
        waitWhile([&] { return !grid()->openPicker() && grid()->isProcessing(); });
        return qobject_cast<FileSelection *>(grid()->openPicker());
    }
    void load(const QString &table, int rows)
    {
        owner.open(connection.get(), "S", table, 1, -1);
        owner.executer->GenQuerySql();
        owner.executer->OpenQueryThread();
        waitWhile([&] { return owner.executer->isGettingResult() || owner.grid->state() == kGridBusy; });
        ASSERT_EQ(owner.grid->numberOfRows(), rows);
    }
    // T: ID, NAME, NOTE with four rows.
    void loadNames()
    {
        run("CREATE TABLE T (ID NUMBER PRIMARY KEY, NAME VARCHAR2(20), NOTE VARCHAR2(20))");
        run("INSERT INTO T VALUES (1, 'abab', 'x')");
        run("INSERT INTO T VALUES (2, 'x', NULL)");
        run("INSERT INTO T VALUES (3, 'AB', 'a')");
        run("INSERT INTO T VALUES (12, 'null', 'ab ab')");
        run("COMMIT");
        load("T", 4);
    }
    SQLDatasetView *grid() { return owner.grid.get(); }
    QModelIndex index(int row, int column) { return grid()->tableModel()->index(row, column); }
    void selectRows(const QList<int> &rows)
    {
        QItemSelectionModel *s = grid()->dbgrid()->selectionModel();
        s->clearSelection();
        for (int r : rows)
            s->select(index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        s->setCurrentIndex(index(rows.last(), 0), QItemSelectionModel::NoUpdate);
    }
    void selectColumns(const QList<int> &columns)
    {
        QItemSelectionModel *s = grid()->dbgrid()->selectionModel();
        s->clearSelection();
        for (int c : columns)
            s->select(index(0, c), QItemSelectionModel::Select | QItemSelectionModel::Columns);
    }
    QLineEdit *editCell(int row, int column)
    {
        grid()->dbgrid()->setFocus();
        grid()->dbgrid()->setCurrentIndex(index(row, column));
        grid()->dbgrid()->edit(index(row, column));
        return qobject_cast<QLineEdit *>(grid()->dbgrid()->indexWidget(index(row, column)));
    }
    QString cell(int row, int column)
    {
        return grid()->dataSource().objectValueForTableColumn(column, row).value.toString();
    }

    TableGridHost owner;
};

} // namespace

TEST(GridFindRules, CountsNextPreviousAndListUpdates)
{
    const struct
    {
        const char *text, *find;
        bool matchCase;
        int64_t count;
    } counts[] = {{"abab", "ab", false, 2}, {"AB", "ab", false, 1}, {"AB", "ab", true, 0},
                  {"aaaa", "aa", true, 2},  {"x", "ab", false, 0},  {"", "ab", false, 0},
                  {"ab", "", false, 0}};
    for (const auto &c : counts)
        EXPECT_EQ(CountOccurrences(c.text, c.find, c.matchCase), c.count) << c.text << "/" << c.find;

    const QList<int64_t> rows = {3, 3, 7};
    const struct
    {
        int64_t from, next, previous;
    } steps[] = {{3, 7, 7}, {7, 3, 3}, {5, 3, 7}};
    for (const auto &s : steps) {
        EXPECT_EQ(NextSearchRow(rows, s.from), s.next) << s.from;
        EXPECT_EQ(PreviousSearchRow(rows, s.from), s.previous) << s.from;
    }
    EXPECT_EQ(NextSearchRow({2, 5, 9}, 5), 9);
    EXPECT_EQ(PreviousSearchRow({2, 5, 9}, 5), 2);

    const struct
    {
        const char *name;
        int64_t row;
        int column;
        int64_t count;
        QList<int64_t> rows;
        QList<int> columns;
    } updates[] = {
        {"gains between rows 4 and 6", 5, 1, 1, {4, 5, 6, 6}, {0, 1, 0, 2}},
        {"loses its only match", 4, 0, 0, {6, 6}, {0, 2}},
        {"two occurrences replace one", 6, 2, 2, {4, 6, 6, 6}, {0, 0, 2, 2}},
        {"before every entry", 1, 3, 1, {1, 4, 6, 6}, {3, 0, 0, 2}},
        {"after every entry", 9, 0, 1, {4, 6, 6, 9}, {0, 0, 2, 0}},
        {"same row, column in between", 6, 1, 1, {4, 6, 6, 6}, {0, 0, 1, 2}},
    };
    for (const auto &u : updates) {
        QList<int64_t> r = {4, 6, 6};
        QList<int> c = {0, 0, 2};
        UpdateMatchList(&r, &c, u.row, u.column, u.count);
        EXPECT_EQ(r, u.rows) << u.name;
        EXPECT_EQ(c, u.columns) << u.name;
    }
    QList<int64_t> empty;
    QList<int> none;
    UpdateMatchList(&empty, &none, 3, 1, 2);
    EXPECT_EQ(empty, (QList<int64_t>{3, 3}));
}

TEST(GridPickerRules, PlacementTextAndStart)
{
    const QRect screen(0, 0, 1000, 800);
    const struct
    {
        QPoint anchor;
        QSize size;
        QPoint at;
    } places[] = {
        {{100, 100}, {300, 200}, {100, 100}}, {{900, 100}, {300, 200}, {700, 100}},
        {{100, 700}, {300, 200}, {100, 600}}, {{950, 790}, {300, 200}, {700, 600}},
        {{700, 600}, {300, 200}, {700, 600}},
    };
    for (const auto &p : places)
        EXPECT_EQ(PickerWindowTopLeft(p.anchor, p.size, screen), p.at) << p.anchor.x() << "," << p.anchor.y();
    EXPECT_EQ(PickerWindowTopLeft({1900, 50}, {300, 200}, QRect(1000, 0, 1000, 800)), QPoint(1700, 50));

    const auto field = [](int code, uint32_t api) {
        SQLDatasetField f(api, kServerTypeOracle, false);
        f.setTypeWithUDDTAndAPITypeID(static_cast<UniversalDbDataType>(code), api);
        return f;
    };
    const QDateTime moment(QDate(2024, 3, 5), QTime(7, 8, 9));
    const struct
    {
        const char *name;
        SQLDatasetField f;
        const char *text;
    } texts[] = {
        {"date", field(14, 12), "2024-03-05"},
        {"date and time", field(13, 12), "2024-03-05 07:08:09"},
        {"timestamp", field(10, 187), "2024-03-05 07:08:09.000000"},
        {"timestamp with local time zone", field(10, 232), "2024-03-05 07:08:09.000000"},
        {"time", field(15, 0), "07:08:09"},
        {"text", field(30, 1), ""},
    };
    for (const auto &t : texts)
        EXPECT_EQ(DatetimePickerText(t.f, moment), QString(t.text)) << t.name;
    // With a time zone the moment's own offset is written.
    for (const auto &[offset, text] : {std::pair{2 * 3600, "2024-03-05 07:08:09.000000 +02:00"},
                                       std::pair{-(9 * 3600 + 30 * 60), "2024-03-05 07:08:09.000000 -09:30"}})
        EXPECT_EQ(
            DatetimePickerText(field(11, 188), QDateTime(moment.date(), moment.time(), QTimeZone(offset))),
            QString(text));
    const QDateTime now(QDate(2030, 1, 2), QTime(3, 4, 5));
    EXPECT_EQ(DatetimePickerStart(field(13, 12), QString("2024-03-05 07:08:09"), now), moment);
    EXPECT_EQ(DatetimePickerStart(field(14, 12), QString("2024-03-05"), now),
              QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(DatetimePickerStart(field(15, 0), QString("07:08:09"), now),
              QDateTime(now.date(), QTime(7, 8, 9)));
    for (const QVariant &v : {QVariant(QString()), KNullValue(), QVariant(12), QVariant(QString("[Null]"))})
        EXPECT_EQ(DatetimePickerStart(field(13, 12), v, now), now);
    EXPECT_EQ(GridDialogNumber(QString("85.5")), 85.5f);
    EXPECT_EQ(GridDialogNumber(QString("abc")), 0.0f);
    EXPECT_EQ(GridDialogNumber(std::nullopt), 0.0f);
}

TEST_F(GridCommands, CopyAsStatementsAndValues)
{
    run("CREATE TABLE C (A NUMBER, B VARCHAR2(10), D DATE, BL BLOB)");
    run("INSERT INTO C VALUES (1, NULL, TO_DATE('2024-03-05 07:08:09','YYYY-MM-DD HH24:MI:SS'), HEXTORAW('41'))");
    run("INSERT INTO C VALUES (2, 'it''s', NULL, NULL)");
    run("INSERT INTO C VALUES (3, 'three', NULL, NULL)");
    run("COMMIT");
    load("C", 3);
    grid()->dbgrid()->clearSelection();
    EXPECT_FALSE(::GridCommands::validateCopyAs(*grid()));
    EXPECT_FALSE(::GridCommands::validateMenuItem(*grid(), "CopyAsInsertStatement:"));

    selectRows({0, 1});
    EXPECT_TRUE(::GridCommands::validateCopyAs(*grid()));
    ::GridCommands::copyAs(*grid(), true);
    const QString inserts = QApplication::clipboard()->text();
    const QStringList lines = inserts.split('\n');
    ASSERT_EQ(lines.size(), 2) << inserts.toStdString();
    EXPECT_TRUE(lines[0].startsWith("insert into \"S\".\"C\"")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(";"));
    EXPECT_TRUE(lines[1].endsWith(";"));
    EXPECT_FALSE(inserts.endsWith('\n'));

    ::GridCommands::copyAsValues(*grid(), true, true);
    EXPECT_EQ(QApplication::clipboard()->text(),
              "A\tB\tD\tBL\n1\t\t2024-03-05 07:08:09\t(BLOB)\n2\tit's\t\t(BLOB)");

    // One column and no row: every row's UPDATE; columns B and BL: one line per row.
    selectColumns({1});
    ::GridCommands::copyAs(*grid(), false);
    EXPECT_EQ(QApplication::clipboard()->text().count("update \"S\".\"C\" set"), 3);
    selectColumns({1, 3});
    ::GridCommands::copyAsValues(*grid(), true, false);
    EXPECT_EQ(QApplication::clipboard()->text(), "\t(BLOB)\nit's\t(BLOB)\nthree\t(BLOB)");
    ::GridCommands::copyAsValues(*grid(), false, true);
    EXPECT_EQ(QApplication::clipboard()->text(), "B\tBL");

    // The copied INSERTs re-create the rows on the server.
    selectRows({0, 1});
    ::GridCommands::copyAs(*grid(), true);
    const QString copied = QApplication::clipboard()->text();
    run("DELETE FROM C WHERE A IN (1, 2)");
    for (QString statement : copied.split('\n')) {
        statement.chop(1);
        run(statement);
    }
    run("COMMIT");
    EXPECT_EQ(stored("SELECT COUNT(*) FROM C"), "3");
    EXPECT_EQ(stored("SELECT TO_CHAR(D, 'YYYY-MM-DD HH24:MI:SS') FROM C WHERE A = 1"), "2024-03-05 07:08:09");
    EXPECT_EQ(stored("SELECT B FROM C WHERE A = 2"), "it's");
}

TEST_F(GridCommands, SetNullShowsTheMarkAndReturnKeepsIt)
{
    loadNames();
    EXPECT_EQ(grid()->state(), kGridBrowse);
    ::GridCommands::SetNULL(*grid()); // no cell being edited: nothing
    EXPECT_EQ(grid()->state(), kGridBrowse);
    QLineEdit *editor = editCell(1, 1);
    ASSERT_TRUE(editor);
    ::GridCommands::SetNULL(*grid());
    EXPECT_EQ(editor->text(), "[Null]");
    EXPECT_EQ(editor->selectedText(), "[Null]");
    EXPECT_EQ(grid()->state(), kGridEdit);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(IsNullValue(grid()->getCurrentRow().value("NAME")));
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_EQ(stored("SELECT NVL(NAME, 'was null') FROM T WHERE ID = 2"), "was null");

    grid()->setEditMode(1);
    editor = editCell(2, 1);
    ASSERT_TRUE(editor);
    ::GridCommands::SetNULL(*grid());
    EXPECT_EQ(editor->text(), "NULL");
}

TEST_F(GridCommands, WidthAndHeightDialogsTakePositiveNumbers)
{
    loadNames();
    QHeaderView *header = grid()->dbgrid()->horizontalHeader();
    const int before = header->sectionSize(1);
    const struct
    {
        QString answer;
        int width;
    } answers[] = {{"0", before}, {"-3", before}, {"text", before}, {QString(), before}, {"85.5", 86}};
    for (const auto &a : answers) {
        answerInputBox(a.answer);
        ::GridCommands::setGridColumnWidth(*grid(), {1});
        EXPECT_EQ(header->sectionSize(1), a.width) << a.answer.toStdString();
    }
    answerInputBox("40");
    ::GridCommands::SetAllColumnsWidth(*grid());
    for (int c = 0; c < header->count(); ++c)
        EXPECT_EQ(header->sectionSize(c), 40);
    answerInputBox("31");
    ::GridCommands::SetRowHeight(*grid());
    EXPECT_EQ(grid()->dbgrid()->verticalHeader()->defaultSectionSize(), 31);

    grid()->dbgrid()->clearSelection();
    EXPECT_FALSE(::GridCommands::validateMenuItem(*grid(), "SetColumnWidth:"));
    ::GridCommands::SetColumnWidth(*grid());
    bool alert = false;
    for (QMessageBox *box : owner.host.findChildren<QMessageBox *>())
        alert |= box->isVisible() && box->informativeText() == "No column is selected.";
    EXPECT_TRUE(alert);
}

// The grid keeps a typed width as it was typed; only the header shows it in whole pixels.
TEST_F(GridCommands, ColumnWidthIsKeptAsTyped)
{
    loadNames();
    QHeaderView *header = grid()->dbgrid()->horizontalHeader();
    answerInputBox("85.5");
    ::GridCommands::setGridColumnWidth(*grid(), {1});
    EXPECT_EQ(header->sectionSize(1), 86);
    EXPECT_EQ(grid()->dataSource().fieldWidth().value("NAME"), 85.5);
    // Another column's resizing keeps it, and the next dialog offers it.
    header->resizeSection(2, 120);
    EXPECT_EQ(grid()->dataSource().fieldWidth().value("NAME"), 85.5);
    EXPECT_EQ(grid()->dataSource().fieldWidth().value("NOTE"), 120.0);
    QString offered;
    answerInputBox(QString(), &offered);
    ::GridCommands::setGridColumnWidth(*grid(), {1});
    EXPECT_EQ(offered, "85.50");
    EXPECT_EQ(grid()->dataSource().fieldWidth().value("NAME"), 85.5);
    // Drawn again, the grid still shows it rounded.
    grid()->DrawDBGrid();
    EXPECT_EQ(header->sectionSize(1), 86);
    // Dragged to another width, the column takes the header's.
    header->resizeSection(1, 90);
    EXPECT_EQ(grid()->dataSource().fieldWidth().value("NAME"), 90.0);
}

// Stop breaks the statement the grid's executor is running: the load ends with the server's ORA-01013
// (the error its window shows), the grid is usable again, and the schema's own connection, which ran
// nothing, stays connected.
TEST_F(GridCommands, StopDuringALongStatementEndsWithOra01013)
{
    run("CREATE TABLE N (I NUMBER)");
    for (int i = 0; i < 40; ++i)
        run(QString("INSERT INTO N VALUES (%1)").arg(i));
    run("CREATE TABLE T (ID NUMBER PRIMARY KEY)");
    run("INSERT INTO T VALUES (1)");
    run("COMMIT");
    // The first row waits for a count over 40^6 combinations: minutes, unless broken.
    run("CREATE VIEW SLOW AS SELECT ID FROM T WHERE (SELECT COUNT(*) FROM N A, N B, N C, N D, N E, N F) > 0");
    owner.open(connection.get(), "S", "SLOW", 1, -1);
    owner.executer->GenQuerySql();
    owner.executer->OpenQueryThread();
    RunEventsFor(500); // the reload must come while the count runs at the server
    ASSERT_TRUE(owner.executer->isGettingResult());
    ::GridCommands::ReloadSegmentedPressed(*grid(), 1);
    waitWhile([&] { return owner.executer->isGettingResult() || grid()->state() == kGridBusy; });
    EXPECT_FALSE(owner.executer->isGettingResult()) << "the reload to break the count";
    EXPECT_TRUE(owner.executer->lastErrorMessage().startsWith("ORA-01013"))
        << owner.executer->lastErrorMessage().toStdString();
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_TRUE(connection->isConnected());
    EXPECT_EQ(stored("SELECT COUNT(*) FROM N"), "40");
}

TEST_F(GridCommands, FindCountsStepsAndFollowsEdits)
{
    loadNames();
    grid()->setfindString("ab", false);
    grid()->processDataforFind();
    // "abab" twice, "AB", "ab ab" twice; the NULL note and "x" never.
    EXPECT_EQ(grid()->findNumber(false), 5);
    grid()->setfindString("ab", true);
    grid()->processDataforFind();
    EXPECT_EQ(grid()->findNumber(false), 4);
    EXPECT_EQ(grid()->finder().matchRows(), (QList<int64_t>{0, 0, 3, 3}));

    ASSERT_TRUE(grid()->Find("ab", 0, false));
    EXPECT_EQ(grid()->finder().currentFindRow(), 0);
    ASSERT_TRUE(grid()->Find("ab", 1, false));
    EXPECT_EQ(grid()->finder().currentFindRow(), 0);
    EXPECT_EQ(grid()->finder().currentRange(), (QPair<int64_t, int64_t>{2, 2}));
    ASSERT_TRUE(grid()->Find("ab", 1, false));
    EXPECT_EQ(grid()->finder().currentFindRow(), 2);
    ASSERT_TRUE(grid()->Find("ab", 1, false));
    EXPECT_EQ(grid()->finder().currentFindRow(), 3);
    ASSERT_TRUE(grid()->Find("ab", 1, false));
    EXPECT_EQ(grid()->finder().currentRange(), (QPair<int64_t, int64_t>{3, 2})); // the second "ab" of "ab ab"
    ASSERT_TRUE(grid()->Find("ab", 2, false));
    EXPECT_EQ(grid()->finder().currentRange(), (QPair<int64_t, int64_t>{0, 2})); // back to the first
    ASSERT_TRUE(grid()->Find("ab", 1, false));
    ASSERT_TRUE(grid()->Find("ab", 1, false));
    EXPECT_EQ(grid()->finder().currentFindRow(), 0); // wrapped

    // A changed cell changes its entries only.
    grid()->setfindString("ab", false);
    grid()->processDataforFind();
    grid()->UpdateSearchInfo(QString("cab"), 1, 1);
    EXPECT_EQ(grid()->finder().matchRows(), (QList<int64_t>{0, 0, 1, 2, 3, 3}));
    grid()->UpdateSearchInfo(QString("none"), 1, 0);
    EXPECT_EQ(grid()->findNumber(false), 4);
    EXPECT_EQ(grid()->FindResultNumber("ab", false, true), 4);
    EXPECT_EQ(grid()->FindResultNumber("NO", false, false), 1); // the title NOTE
    EXPECT_TRUE(grid()->FindColumn("NAME", 0, false));
    EXPECT_EQ(grid()->finder().highlightColumnIndex(), 1);
    EXPECT_FALSE(grid()->FindColumn("nothing", 0, false));
    // The text "null" matches, the NULL value never does.
    ASSERT_TRUE(grid()->Find("null", 0, false));
    EXPECT_EQ(grid()->finder().matchRows(), (QList<int64_t>{3}));
    EXPECT_EQ(grid()->finder().currentColIdent(), "NAME");
}

// The find of grids without a find bar starts at the selected row, or the row after it when the grid
// is read-only; it ignores case, so "ab" finds "AB" as well.
TEST_F(GridCommands, PromptedFindStartsByTheGridsKind)
{
    loadNames();
    const QString ab("ab");
    grid()->dbgrid()->setCurrentIndex(index(0, 0));
    grid()->finder().FindPrompt(&ab);
    EXPECT_EQ(grid()->selectedRow(), 0);
    grid()->dbgrid()->clearSelection();
    grid()->setReadOnlyGrid(true);
    grid()->dbgrid()->setCurrentIndex(index(0, 0));
    grid()->finder().FindPrompt(&ab);
    EXPECT_EQ(grid()->selectedRow(), 2) << "AB";
    grid()->finder().FindPrompt(&ab);
    EXPECT_EQ(grid()->selectedRow(), 3);
    grid()->finder().FindPrompt(&ab); // the start lies behind the last row
    EXPECT_EQ(grid()->selectedRow(), 3);
    bool alert = false;
    for (QMessageBox *box : owner.host.findChildren<QMessageBox *>())
        alert |= box->objectName() == "notFound" && box->isVisible();
    EXPECT_TRUE(alert);
}

TEST_F(GridCommands, ReplaceAllQueuesOneUpdatePerRowAndCancelRestores)
{
    loadNames();
    ASSERT_TRUE(grid()->Find("a", 0, false));
    const int64_t matches = grid()->findNumber(false);
    ASSERT_EQ(matches, 6); // "abab" 2, "AB" 1, "a" 1, "ab ab" 2
    ASSERT_TRUE(grid()->Replace("b", "a", 0));
    EXPECT_EQ(grid()->state(), kGridBatchEdit);
    EXPECT_EQ(grid()->findNumber(false), 0);
    const QVariantList &batch = grid()->dataset()->getContentForBatchUpdate();
    ASSERT_EQ(batch.size(), 3);
    for (const QVariant &e : batch)
        EXPECT_TRUE(e.toMap().value("sql").toString().startsWith("update \"S\".\"T\" set "))
            << e.toMap().value("sql").toString().toStdString();
    EXPECT_TRUE(batch[1].toMap().value("sql").toString().contains("\"NAME\"='bB', \"NOTE\"='b'"))
        << batch[1].toMap().value("sql").toString().toStdString();
    grid()->Cancel();
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_EQ(grid()->findNumber(false), matches);
    EXPECT_EQ(cell(0, 1), "abab");

    ASSERT_TRUE(grid()->Find("a", 0, false));
    ASSERT_TRUE(grid()->Replace("b", "a", 0));
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning() || grid()->state() == kGridBusy; });
    EXPECT_EQ(stored("SELECT NAME FROM T WHERE ID = 1"), "bbbb");
    EXPECT_EQ(stored("SELECT NOTE FROM T WHERE ID = 12"), "bb bb");
}

TEST_F(GridCommands, ReplaceInANumberCellStoresADecimal)
{
    loadNames();
    ASSERT_TRUE(grid()->Find("2", 0, true));
    ASSERT_EQ(grid()->finder().currentFindRow(), 1);
    ASSERT_TRUE(grid()->Find("2", 1, true));
    ASSERT_EQ(grid()->finder().currentFindRow(), 3); // the "2" of 12
    ASSERT_EQ(grid()->selectedRow(), 3);
    ASSERT_TRUE(grid()->Replace("5.5", "2", 1));
    EXPECT_EQ(grid()->getCurrentRow().value("ID").toString(), "15.5");
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_EQ(stored("SELECT COUNT(*) FROM T WHERE ID = 15.5"), "1");
    // Text that is no number is refused.
    ASSERT_TRUE(grid()->Find("15", 0, true));
    ASSERT_EQ(grid()->selectedRow(), grid()->finder().currentFindRow());
    EXPECT_FALSE(grid()->Replace("x", "15", 1));
    EXPECT_EQ(grid()->state(), kGridBrowse);
}

TEST_F(GridCommands, DatePickerWritesTheFieldsPattern)
{
    run("CREATE TABLE DT (ID NUMBER PRIMARY KEY, D DATE)");
    run("INSERT INTO DT VALUES (1, TO_DATE('2024-03-05 07:08:09','YYYY-MM-DD HH24:MI:SS'))");
    run("INSERT INTO DT VALUES (2, NULL)");
    run("COMMIT");
    load("DT", 2);
    grid()->setDatetime(1, 0);
    auto *picker = qobject_cast<DatetimePicker *>(grid()->openPicker());
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->datetime(), QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));
    picture("datetime-picker");
    EXPECT_TRUE(grid()->controlWindowOpened());
    EXPECT_FALSE(grid()->shouldEditTableColumn(1, 0));
    // The two pickers follow each other.
    picker->graphDatetimePicker->setSelectedDate(QDate(2025, 1, 2));
    EXPECT_EQ(picker->txtDatetimePicker->date(), QDate(2025, 1, 2));
    picker->txtDatetimePicker->setDateTime(QDateTime(QDate(2026, 6, 7), QTime(8, 9, 10)));
    EXPECT_EQ(picker->graphDatetimePicker->selectedDate(), QDate(2026, 6, 7));
    EXPECT_EQ(picker->graphTimePicker->time(), QTime(8, 9, 10));
    picker->findChild<QPushButton *>("Cancel")->click();
    QApplication::processEvents();
    EXPECT_FALSE(grid()->controlWindowOpened());
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_TRUE(grid()->shouldEditTableColumn(1, 0));

    // The picker's seconds, between the moments before and after it opened.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-999);
    grid()->setDatetime(1, 1); // NULL: opens at the current moment
    picker = qobject_cast<DatetimePicker *>(grid()->openPicker());
    const QDateTime after = QDateTime::currentDateTime();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->datetime() >= before && picker->datetime() <= after)
        << picker->datetime().toString(Qt::ISODate).toStdString() << " not between "
        << before.toString(Qt::ISODate).toStdString() << " and " << after.toString(Qt::ISODate).toStdString();
    picker->setDatetime(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58)));
    picker->findChild<QPushButton *>("OK")->click();
    QApplication::processEvents();
    EXPECT_EQ(grid()->state(), kGridEdit);
    EXPECT_EQ(grid()->getCurrentRow().value("D").toString(), "2023-12-31 23:59:58");
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_EQ(stored("SELECT TO_CHAR(D, 'YYYY-MM-DD HH24:MI:SS') FROM DT WHERE ID = 2"),
              "2023-12-31 23:59:58");
}

TEST_F(GridCommands, FilePickerAsksForTheDirectoriesOnce)
{
    run("CREATE TABLE F (ID NUMBER PRIMARY KEY, B BFILE)");
    run("INSERT INTO F VALUES (1, NULL)");
    run("COMMIT");
    load("F", 1);
    FileSelection *first = pickFile(1, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(grid()->directoryOptions(), (QStringList{"ARCHIVE", "DATA_DIR"}));
    first->findChild<QPushButton *>("Cancel")->click();
    QApplication::processEvents();
    ASSERT_FALSE(grid()->controlWindowOpened());
    // Asked once: without the server the stored list still fills the picker.
    grid()->dataset()->connection()->disconnect();
    grid()->setFile(1, 0);
    auto *picker = qobject_cast<FileSelection *>(grid()->openPicker()); // at once
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->comboDirectory->count(), 2); // the list is not asked again
    EXPECT_EQ(picker->comboDirectory->currentText(), "");
    EXPECT_EQ(picker->txtFileName->text(), "");
    picture("file-picker");
    picker->comboDirectory->setEditText("DIR");
    picker->txtFileName->setText("f.txt");
    picker->findChild<QPushButton *>("OK")->click();
    QApplication::processEvents();
    EXPECT_EQ(grid()->state(), kGridEdit);
    EXPECT_FALSE(grid()->controlWindowOpened());
    const FileObject chosen = grid()->getCurrentRow().value("B").value<FileObject>();
    EXPECT_EQ(chosen.directory(), "DIR");
    EXPECT_EQ(chosen.fileName(), "f.txt");
    EXPECT_EQ(grid()->tableModel()->data(index(0, 1), Qt::DisplayRole).toString(), "[BFILE] (DIR, f.txt)");
}

// A chosen server file knows nothing of the file until the row is saved; the row read back then
// says whether the server finds it.
TEST_F(GridCommands, SavedServerFileShowsWhetherItExists)
{
    QTemporaryFile present("/tmp/korvane-bfile-XXXXXX.txt");
    ASSERT_TRUE(present.open());
    const QString presentName = QFileInfo(present.fileName()).fileName();
    run("CREATE TABLE F (ID NUMBER PRIMARY KEY, B BFILE)");
    run("INSERT INTO F VALUES (1, NULL)");
    run("INSERT INTO F VALUES (2, NULL)");
    run("INSERT INTO F VALUES (3, NULL)");
    run("COMMIT");
    load("F", 3);
    const struct
    {
        const char *name;
        int row;
        QString directory, file, shown;
    } picks[] = {
        {"no such directory", 0, "DIR", "f.txt", "[BFILE] (DIR, f.txt) (NOT EXISTS)"},
        {"no such file", 1, "DATA_DIR", "korvane-no-such-file.txt",
         "[BFILE] (DATA_DIR, korvane-no-such-file.txt) (NOT EXISTS)"},
        {"the file is there", 2, "DATA_DIR", presentName, "[BFILE] (DATA_DIR, " + presentName + ")"},
    };
    for (const auto &p : picks) {
        auto *picker = pickFile(1, p.row);
        ASSERT_TRUE(picker) << p.name;
        picker->comboDirectory->setEditText(p.directory);
        picker->txtFileName->setText(p.file);
        picker->findChild<QPushButton *>("OK")->click();
        QApplication::processEvents();
        EXPECT_EQ(grid()->tableModel()->data(index(p.row, 1), Qt::DisplayRole).toString(),
                  "[BFILE] (" + p.directory + ", " + p.file + ")")
            << p.name;
        grid()->Post();
        waitWhile([&] { return grid()->isThreadRunning(); });
        EXPECT_EQ(grid()->state(), kGridBrowse) << p.name;
        EXPECT_EQ(grid()->tableModel()->data(index(p.row, 1), Qt::DisplayRole).toString(), p.shown) << p.name;
    }
}

// In the form a server-file field takes no typing; its button opens the file picker, and the chosen
// file is saved and read back as a pick in the grid is.
TEST_F(GridCommands, FormServerFileIsChosenWithItsButtonOnly)
{
    run("CREATE TABLE F (ID NUMBER PRIMARY KEY, B BFILE)");
    run("INSERT INTO F VALUES (1, NULL)");
    run("COMMIT");
    load("F", 1);
    grid()->dbgrid()->selectionModel()->setCurrentIndex(index(0, 0), QItemSelectionModel::ClearAndSelect |
                                                                         QItemSelectionModel::Rows);
    grid()->form().SwitchToFormViewWithAnimation(true);
    const auto fileCell = [&] {
        return grid()->form().dbform()->findChild<TextFieldAndButtonCell_formView *>("B");
    };
    ASSERT_TRUE(fileCell());
    fileCell()->textField()->setFocus();
    QTest::keyClicks(fileCell()->textField(), "typed");
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_FALSE(fileCell()->textField()->text().contains("typed"));

    fileCell()->buttonCell()->click();
    waitWhile([&] { return !grid()->openPicker() && grid()->isProcessing(); });
    auto *picker = qobject_cast<FileSelection *>(grid()->openPicker());
    ASSERT_TRUE(picker);
    picker->comboDirectory->setEditText("DATA_DIR");
    picker->txtFileName->setText("korvane-no-such-file.txt");
    picker->findChild<QPushButton *>("OK")->click();
    QApplication::processEvents();
    EXPECT_EQ(grid()->state(), kGridEdit);
    EXPECT_EQ(fileCell()->textField()->text(), "[BFILE] (DATA_DIR, korvane-no-such-file.txt)");
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning() || grid()->state() == kGridBusy; });
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_EQ(grid()->tableModel()->data(index(0, 1), Qt::DisplayRole).toString(),
              "[BFILE] (DATA_DIR, korvane-no-such-file.txt) (NOT EXISTS)");
}

// Save LOB As on a server-file cell writes the file the server reads; a missing file offers no panel.
TEST_F(GridCommands, SaveLobAsWritesAServerFileOnlyWhenItIsThere)
{
    QTemporaryFile present("/tmp/korvane-savelob-XXXXXX.txt");
    ASSERT_TRUE(present.open());
    present.write("file body");
    present.flush();
    const QString presentName = QFileInfo(present.fileName()).fileName();
    run("CREATE TABLE F (ID NUMBER PRIMARY KEY, B BFILE)");
    run("INSERT INTO F VALUES (1, BFILENAME('DATA_DIR', '" + presentName + "'))");
    run("INSERT INTO F VALUES (2, BFILENAME('DATA_DIR', 'korvane-no-such-file.txt'))");
    run("COMMIT");
    load("F", 2);
    const QString path = QDir(QString::fromStdString(korvane::test::TestHomePath())).filePath("bfile.out");
    const auto shownPanel = [&]() -> QFileDialog * {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QFileDialog *>(top); dialog && dialog->isVisible())
                return dialog;
        for (QFileDialog *dialog : owner.host.findChildren<QFileDialog *>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    };
    for (int row : {1, 0}) {
        SCOPED_TRACE(row);
        QFile::remove(path);
        grid()->dbgrid()->selectionModel()->setCurrentIndex(index(row, 1),
                                                            QItemSelectionModel::ClearAndSelect);
        grid()->largeValues().SaveLOBAs();
        QFileDialog *panel = shownPanel();
        if (row == 1) {
            EXPECT_EQ(panel, nullptr) << "a missing file is not saved";
            continue;
        }
        ASSERT_NE(panel, nullptr);
        emit panel->fileSelected(path);
        panel->close();
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), "file body");
    }
    QFile::remove(path);
}

// With server files previewed, the pane gets a server-file cell's file read from the server, and a
// missing file shows as missing in the grid; without the preview nothing is read.
TEST_F(GridCommands, PreviewedServerFilesAreReadForThePane)
{
    QTemporaryFile present("/tmp/korvane-preview-XXXXXX.txt");
    ASSERT_TRUE(present.open());
    present.write("file body");
    present.flush();
    const QString presentName = QFileInfo(present.fileName()).fileName();
    run("CREATE TABLE F (ID NUMBER PRIMARY KEY, B BFILE)");
    run("INSERT INTO F VALUES (1, NULL)");
    run("INSERT INTO F VALUES (2, NULL)");
    run("COMMIT");
    load("F", 2);
    const QString names[] = {presentName, "korvane-no-such-file.txt"};
    for (int row = 0; row < 2; ++row) {
        auto *picker = pickFile(1, row);
        ASSERT_TRUE(picker);
        picker->comboDirectory->setEditText("DATA_DIR");
        picker->txtFileName->setText(names[row]);
        picker->findChild<QPushButton *>("OK")->click();
        QApplication::processEvents();
        grid()->Post();
        waitWhile([&] { return grid()->isThreadRunning(); });
    }
    RecordedValuePane pane(grid(), kEditorHex);
    RecordingViewer *hex = pane.viewer(kEditorHex);
    ASSERT_TRUE(hex);
    const struct
    {
        const char *name;
        bool preview;
        int row;
        int status;
        QByteArray data;
        QString shown;
    } cases[] = {
        {"not previewed", false, 0, 0, {}, "[BFILE] (DATA_DIR, " + presentName + ")"},
        {"previewed", true, 0, 1, "file body", "[BFILE] (DATA_DIR, " + presentName + ")"},
        {"previewed, missing", true, 1, 2, {}, "[BFILE] (DATA_DIR, korvane-no-such-file.txt) (NOT EXISTS)"},
    };
    for (const auto &c : cases) {
        grid()->setPreviewBFile(c.preview);
        grid()->dbgrid()->setCurrentIndex(index(1 - c.row, 0));
        grid()->dbgrid()->setCurrentIndex(index(c.row, 1));
        ASSERT_EQ(hex->shown.userType(), qMetaTypeId<FileObject>()) << c.name;
        const FileObject file = hex->shown.value<FileObject>();
        EXPECT_EQ(file.status(), c.status) << c.name;
        EXPECT_EQ(file.fileData(), c.data) << c.name;
        EXPECT_EQ(grid()->tableModel()->data(index(c.row, 1), Qt::DisplayRole).toString(), c.shown) << c.name;
    }
    grid()->setEditor(nullptr);
}

// Date and time columns draw as plain text cells; their picker comes from the cell's menu.
TEST_F(GridCommands, DateCellsOfferThePickerInTheirMenu)
{
    run("CREATE TABLE D (ID NUMBER PRIMARY KEY, W DATE)");
    run("INSERT INTO D VALUES (1, TO_DATE('2024-03-05', 'YYYY-MM-DD'))");
    run("COMMIT");
    load("D", 1);
    EXPECT_EQ(grid()->tableColumnAt(1)->cell, CustomTableColumn::Cell::Text);
    std::unique_ptr<QMenu> menu(grid()->dbgrid()->menuForEvent(index(0, 1)));
    ASSERT_TRUE(menu);
    QAction *pick = menu->findChild<QAction *>("setDatetime:");
    ASSERT_TRUE(pick);
    pick->trigger();
    EXPECT_TRUE(qobject_cast<DatetimePicker *>(grid()->openPicker()));
    std::unique_ptr<QMenu> idMenu(grid()->dbgrid()->menuForEvent(index(0, 0)));
    EXPECT_FALSE(idMenu && idMenu->findChild<QAction *>("setDatetime:")) << "not on a number";
}

// A row written into the grid's storage: a server file as its fixed 286-byte record (directory and
// name each cut to their field and ended by a zero byte, then the exists flag), a missing value as
// SQL NULL, an empty text as an empty value; read back, the row gives the same values.
TEST_F(GridCommands, RowsAreWrittenIntoStorageInTheirRawForm)
{
    run("CREATE TABLE F (ID VARCHAR2(10), B BFILE)");
    run("INSERT INTO F VALUES ('1', NULL)");
    run("COMMIT");
    load("F", 1);
    const QString longDir(40, 'D'), longName(300, 'n');
    const struct
    {
        const char *what;
        QVariantMap row;
        uint64_t idLength;
        QByteArray dir, name;
        char exists;
    } cases[] = {
        {"file",
         {{"ID", ""}, {"B", QVariant::fromValue(FileObject("DATA_DIR", "a.txt", 0))}},
         0,
         "DATA_DIR",
         "a.txt",
         1},
        {"long names",
         {{"B", QVariant::fromValue(FileObject(longDir, longName, 1))}},
         TABU_NULL_LENGTH,
         QByteArray(29, 'D'),
         QByteArray(254, 'n'),
         1},
        {"known missing",
         {{"ID", "7"}, {"B", QVariant::fromValue(FileObject("ARCHIVE", "gone", 2))}},
         1,
         "ARCHIVE",
         "gone",
         0},
    };
    for (const auto &c : cases) {
        const int64_t at = grid()->numberOfRows();
        grid()->setRowAtIndex(c.row, at); // appended
        ASSERT_EQ(grid()->numberOfRows(), at + 1) << c.what;
        const tabu_row *raw = tabu_table_row(grid()->dataset()->gridData(), static_cast<uint64_t>(at));
        const int id = 0, file = 1; // the columns in field order
        EXPECT_EQ(raw->values[id] == nullptr, c.idLength == TABU_NULL_LENGTH) << c.what;
        EXPECT_EQ(raw->lengths[id], c.idLength) << c.what;
        ASSERT_EQ(raw->lengths[file], 286u) << c.what;
        const QByteArray record(raw->values[file], 286);
        EXPECT_EQ(QByteArray(record.constData()), c.dir) << c.what;
        EXPECT_EQ(QByteArray(record.constData() + 30), c.name) << c.what;
        EXPECT_EQ(record[285], c.exists) << c.what;

        const FileObject back = grid()->getRowAtIndex(at).value("B").value<FileObject>();
        EXPECT_EQ(back.directory().toUtf8(), c.dir) << c.what;
        EXPECT_EQ(back.fileName().toUtf8(), c.name) << c.what;
    }
}

// Columns drawn again (the shown cell's column hidden through the list) or rows loaded again end the
// value pane's editing at once: it lets go of the cell it showed. A redraw keeps the row, so the pane then
// shows the row's cell that takes the current cell's place.
TEST_F(GridCommands, RedrawAndReloadEndTheValuePanesEditing)
{
    loadNames();
    RecordedValuePane pane(grid(), kEditorText);
    RecordingViewer *text = pane.viewer(kEditorText);
    ASSERT_TRUE(text);
    const struct
    {
        const char *what;
        std::function<void()> run;
        QVariant shownAfter;
    } cases[] = {
        {"refresh", [&] { grid()->Refresh(); }, QVariant()}, // checked before the load ends
        {"column hidden",
         [&] {
             ShowHideColumnsController *columns = grid()->constructShowHideColumnsController();
             columns->reloadColumns();
             columns->setShown(1, false);
             EXPECT_EQ(grid()->tableModel()->columnCount(), 2);
             EXPECT_EQ(grid()->selectedRow(), 0);
         },
         QVariant("1")},
    };
    for (const auto &c : cases) {
        grid()->dbgrid()->setCurrentIndex(index(0, 1));
        ASSERT_EQ(text->shown.toString(), "abab") << c.what;
        c.run();
        EXPECT_EQ(text->shown.toString(), c.shownAfter.toString()) << c.what;
        EXPECT_EQ(text->shown.isValid(), c.shownAfter.isValid()) << c.what;
        waitWhile([&] { return owner.executer->isGettingResult() || grid()->state() == kGridBusy; });
    }
    grid()->setEditor(nullptr);
}

// A column hidden or shown again keeps whole selected rows whole and a selected column selected.
TEST_F(GridCommands, HidingAColumnKeepsTheSelectedRowsAndColumns)
{
    loadNames();
    ShowHideColumnsController *columns = grid()->constructShowHideColumnsController();
    columns->reloadColumns();
    selectRows({0, 2});
    grid()->dbgrid()->selectionModel()->select(index(3, 1), QItemSelectionModel::Select);
    columns->setShown(1, false);
    EXPECT_EQ(grid()->dbgrid()->selectedRowIndexes(), QList<int>({0, 2})) << "the hidden cell's row goes";
    EXPECT_TRUE(grid()->dbgrid()->selectionModel()->isRowSelected(2)) << "every shown cell of the row";
    EXPECT_EQ(grid()->selectedRow(), 2);
    columns->setShown(1, true);
    EXPECT_EQ(grid()->dbgrid()->selectedRowIndexes(), QList<int>({0, 2}));
    EXPECT_TRUE(grid()->dbgrid()->selectionModel()->isRowSelected(0)) << "the column shown again included";

    selectColumns({2});
    columns->setShown(1, false);
    EXPECT_EQ(grid()->dbgrid()->selectedTableColumns(), QList<int>({1})) << "NOTE, now the second column";
}

int main(int argc, char **argv)
{
    korvane::test::IsolateHome();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// While the find bar is shown the match count follows a typed cell, saved or cancelled.
TEST_F(GridCommands, FindBarCountFollowsATypedCellAndCancel)
{
    loadNames();
    grid()->SearchBarFind();
    SearchBarController *bar = grid()->GetSearchBarController();
    ASSERT_TRUE(bar && bar->isShown());
    bar->searchField()->setText("ab");
    bar->Find();
    ASSERT_EQ(grid()->findNumber(false), 5);
    auto typeInto = [&](int row, const QString &text, Qt::Key key) {
        grid()->dbgrid()->selectionModel()->setCurrentIndex(
            index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QLineEdit *editor = editCell(row, 1);
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, key);
    };
    // Return saves the row; the count stays with the saved value.
    typeInto(1, "xabx", Qt::Key_Return);
    EXPECT_EQ(grid()->findNumber(false), 6);
    EXPECT_TRUE(bar->staticResult()->text().contains("6")) << bar->staticResult()->text().toStdString();
    waitWhile([&] { return grid()->isThreadRunning() || grid()->state() == kGridBusy; });
    EXPECT_EQ(stored("SELECT NAME FROM T WHERE ID = 2"), "xabx");
    grid()->Cancel(); // nothing is left to take back
    EXPECT_EQ(grid()->findNumber(false), 6);
    // Tab keeps the row in editing; Cancel takes the value and its matches back.
    typeInto(2, "none", Qt::Key_Tab);
    EXPECT_EQ(grid()->state(), kGridEdit);
    EXPECT_EQ(grid()->findNumber(false), 5);
    EXPECT_FALSE(grid()->finder().matchRows().contains(2));
    grid()->Cancel();
    EXPECT_EQ(cell(2, 1), "AB");
    EXPECT_EQ(grid()->findNumber(false), 6);
    EXPECT_TRUE(bar->staticResult()->text().contains("6")) << bar->staticResult()->text().toStdString();
}

// In the form a date field has the picker's button; the picked moment goes the field's edit path.
// Single-line fields grow with a tall preference grid font.
TEST_F(GridCommands, FormDateFieldOpensThePickerAndGrowsWithTheGridFont)
{
    QFont tall = QApplication::font();
    tall.setPointSize(30);
    StorePreferencesDictionary({{"gridFontSyntax", tall.toString()}});
    run("CREATE TABLE DT (ID NUMBER PRIMARY KEY, D DATE)");
    run("INSERT INTO DT VALUES (1, TO_DATE('2024-03-05 07:08:09','YYYY-MM-DD HH24:MI:SS'))");
    run("COMMIT");
    load("DT", 1);
    grid()->form().SwitchToFormViewWithAnimation(true);
    StorePreferencesDictionary({});
    auto *date = grid()->form().dbform()->findChild<TextFieldAndButtonCell_formView *>("D");
    ASSERT_TRUE(date) << "the date field has its picker button";
    EXPECT_EQ(grid()->formControls().value(1), date->textField());
    const int lineHeight = static_cast<int>(DefaultLineHeightForFont(tall));
    ASSERT_GT(lineHeight + 6, 19);
    EXPECT_EQ(date->height(), lineHeight + 6);
    EXPECT_EQ(grid()->formControls().value(0)->height(), lineHeight + 6);

    date->buttonCell()->click();
    auto *picker = qobject_cast<DatetimePicker *>(grid()->openPicker());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->datetime(), QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));
    picker->setDatetime(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58)));
    picker->findChild<QPushButton *>("OK")->click();
    QApplication::processEvents();
    EXPECT_EQ(grid()->state(), kGridEdit);
    EXPECT_EQ(date->textField()->text(), "2023-12-31 23:59:58");
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_EQ(stored("SELECT TO_CHAR(D, 'YYYY-MM-DD HH24:MI:SS') FROM DT WHERE ID = 1"),
              "2023-12-31 23:59:58");
}

// In the form a find hit puts the focus into its column's control with the found characters
// selected, and the value pane shows the cell with the range; a title search focuses the column.
TEST_F(GridCommands, FindInTheFormFocusesTheHitAndTellsTheValuePane)
{
    loadNames();
    RecordedValuePane pane(grid(), kEditorText);
    grid()->form().SwitchToFormViewWithAnimation(true);
    RecordingViewer *text = pane.viewer(kEditorText);
    ASSERT_TRUE(text);
    ASSERT_EQ(pane.editor.getCurrentEditor(), text);
    const QList<QWidget *> &controls = grid()->formControls();
    ASSERT_EQ(controls.size(), 3);

    ASSERT_TRUE(grid()->Find("ab", 0, true));
    ASSERT_TRUE(grid()->Find("ab", 1, true)); // the second "ab" of "abab"
    auto *name = qobject_cast<QLineEdit *>(controls[1]);
    ASSERT_TRUE(name);
    EXPECT_EQ(QApplication::focusWidget(), name);
    EXPECT_EQ(name->text(), "abab");
    EXPECT_EQ(name->selectionStart(), 2);
    EXPECT_EQ(name->selectedText(), "ab");
    EXPECT_EQ(text->shown.toString(), "abab");
    EXPECT_EQ(text->range, (CellRange{2, 2}));

    ASSERT_TRUE(grid()->Find("ab", 1, true)); // "ab ab" in NOTE of the last row
    ASSERT_EQ(grid()->selectedRow(), 3);
    EXPECT_EQ(QApplication::focusWidget(), controls[2]);
    EXPECT_EQ(qobject_cast<QLineEdit *>(controls[2])->selectedText(), "ab");
    EXPECT_EQ(text->shown.toString(), "ab ab");

    // Rebuilding the form keeps the hit's control in focus.
    grid()->initToForm();
    ASSERT_EQ(grid()->formControls().size(), 3);
    EXPECT_EQ(QApplication::focusWidget(), grid()->formControls()[2]);

    ASSERT_TRUE(grid()->FindColumn("NAME", 0, false));
    EXPECT_EQ(QApplication::focusWidget(), grid()->formControls()[1]);
    EXPECT_EQ(text->shown.toString(), "null") << "the selected row's NAME";
    EXPECT_EQ(text->range, (CellRange{0, 0}));
}

// Reloading in form view shows the first row in the form with that row selected, so what is typed
// there is saved into it.
TEST_F(GridCommands, ReloadInTheFormSelectsTheRowItShowsAndSavesWhatIsTyped)
{
    loadNames();
    grid()->form().SwitchToFormViewWithAnimation(true);
    selectRows({2});
    ::GridCommands::ReloadDataButton(*grid());
    waitWhile([&] { return owner.executer->isGettingResult() || grid()->state() == kGridBusy; });
    EXPECT_EQ(grid()->selectedRow(), 0);
    ASSERT_EQ(grid()->formControls().size(), 3);
    auto *name = qobject_cast<QLineEdit *>(grid()->formControls()[1]);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "abab");
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "typed");
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(grid()->state(), kGridEdit);
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_EQ(stored("select NAME from T where ID = 1"), "typed");
}

// Tab and Shift-Tab go round the form's fields, from the last one back to the first and the other
// way, and each field reached shows its value in the value pane as a click would.
TEST_F(GridCommands, TabGoesRoundTheFormsFieldsAndTellsTheValuePane)
{
    loadNames();
    RecordedValuePane pane(grid(), kEditorText);
    grid()->form().SwitchToFormViewWithAnimation(true);
    RecordingViewer *text = pane.viewer(kEditorText);
    ASSERT_TRUE(text);
    const QList<QWidget *> controls = grid()->formControls();
    ASSERT_EQ(controls.size(), 3);
    ASSERT_EQ(QApplication::focusWidget(), controls[0]);
    const struct
    {
        Qt::Key key;
        int to;
        const char *shown; // the selected row's value there
    } steps[] = {
        {Qt::Key_Tab, 1, "abab"},  {Qt::Key_Tab, 2, "x"},        {Qt::Key_Tab, 0, "1"},
        {Qt::Key_Backtab, 2, "x"}, {Qt::Key_Backtab, 1, "abab"},
    };
    for (const auto &step : steps) {
        QWidget *from = QApplication::focusWidget();
        ASSERT_TRUE(from);
        QTest::keyClick(from, step.key, step.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(QApplication::focusWidget(), controls[step.to]) << step.to;
        EXPECT_EQ(text->shown.toString(), step.shown) << step.to;
    }
}

// The read-only flag reaches a showing form: its fields stop taking typed text, the value pane drops
// what it was editing, and clearing the flag gives the typing back.
TEST_F(GridCommands, ReadOnlyFlagReachesTheShowingForm)
{
    loadNames();
    RecordedValuePane pane(grid(), kEditorText);
    grid()->dbgrid()->selectionModel()->setCurrentIndex(index(0, 1), QItemSelectionModel::ClearAndSelect |
                                                                         QItemSelectionModel::Rows);
    grid()->form().SwitchToFormViewWithAnimation(true);
    RecordingViewer *text = pane.viewer(kEditorText);
    ASSERT_TRUE(text);
    auto name = [&] { return qobject_cast<QLineEdit *>(grid()->formControls().value(1)); };
    auto typeIntoName = [&] {
        name()->setFocus();
        name()->end(false);
        QTest::keyClicks(name(), "zz");
    };
    ASSERT_TRUE(name());
    ASSERT_FALSE(name()->isReadOnly());
    text->shown = QStringLiteral("being edited");
    const int messages = text->messages;

    grid()->setReadOnlyGrid(true);
    ASSERT_TRUE(name());
    EXPECT_TRUE(name()->isReadOnly());
    EXPECT_FALSE(text->shown.isValid()) << "the pane's edit is abandoned";
    EXPECT_GT(text->messages, messages);
    typeIntoName();
    EXPECT_EQ(name()->text(), "abab");
    EXPECT_EQ(grid()->state(), kGridBrowse);

    grid()->setReadOnlyGrid(false);
    ASSERT_TRUE(name());
    EXPECT_FALSE(name()->isReadOnly());
    typeIntoName();
    EXPECT_EQ(name()->text(), "ababzz");
    EXPECT_EQ(grid()->state(), kGridEdit);
    grid()->Cancel();
    EXPECT_EQ(stored("SELECT NAME FROM T WHERE ID = 1"), "abab");
}
