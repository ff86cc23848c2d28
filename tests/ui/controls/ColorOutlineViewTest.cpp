#include "ui/controls/ColorOutlineView.h"

#include "support/RunEventsUntil.h"
#include "support/TypedKeys.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QStandardItemModel>
#include <QStyleHints>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A flat list of rows with the given texts in a shown, focused view with a settable clock.
struct ListFixture
{
    explicit ListFixture(const QStringList &texts)
    {
        for (const QString &text : texts)
            model.appendRow(new QStandardItem(text));
        view.setModel(&model);
        view.setClock([this] { return clock; });
        view.resize(300, 400);
        view.show();
        view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
        view.setFocus();
    }
    // Each character as the keyboard sends it: a capital or '_' after a Shift press of its own.
    void type(const QString &text, qint64 advanceMs = 100)
    {
        TypeAsTheKeyboardSends(&view, text, [&] { clock += advanceMs; });
    }
    QPoint centreOfRow(int row) const { return view.visualRect(view.indexForRow(row)).center(); }

    QStandardItemModel model;
    ColorOutlineView view;
    qint64 clock = 1'000'000;
};

} // namespace

TEST(TypeSelect, MatcherPrefersExactTextThenPrefix)
{
    struct Row
    {
        const char *name;
        QStringList texts;
        QString search;
        int expected;
    };
    const Row rows[] = {
        {"exact wins over an earlier prefix", {"tab", "ta", "tb"}, "ta", 1},
        {"prefix when no exact", {"orders", "tables", "tail"}, "ta", 1},
        {"row text compared lower-cased", {"TAx"}, "ta", 0},
        {"upper-case search matches nothing", {"tax"}, "T", -1},
        {"nothing", {"a", "b"}, "z", -1},
    };
    for (const Row &row : rows)
        EXPECT_EQ(TypeSelectMatch(row.texts, row.search), row.expected) << row.name;
}

TEST(TypeSelect, RunResetsAfterASecondOrAt256Characters)
{
    TypeSelectRun run;
    EXPECT_EQ(run.append("t", 1000), "t");
    EXPECT_EQ(run.append("a", 1900), "ta");
    EXPECT_EQ(run.append("b", 3000), "b") << "more than 1 s since the last key";
    run.append(QString(255, u'x'), 3100);
    EXPECT_EQ(run.append("y", 3200), "y") << "256 characters start a new run";
}

TEST(ColorOutlineView, TypingSelectsExactThenPrefixAndAPauseStartsAgain)
{
    ListFixture f({"orders", "tab", "ta", "tail", "zone", "zo_bc", "zo_b"});
    f.type("ta");
    EXPECT_EQ(f.view.selectedRow(), 2);
    f.clock += 1500;
    f.type("z");
    EXPECT_EQ(f.view.selectedRow(), 4);
    f.type("o");
    EXPECT_EQ(f.view.selectedRow(), 4) << "zo is a prefix of zone";
    f.type("_");
    EXPECT_EQ(f.view.selectedRow(), 5) << "the Shift press alone leaves the run at zo";
    f.type("B");
    EXPECT_EQ(f.view.selectedRow(), 5) << "an upper-case letter matches no row text";
    // Arrow keys extend the run, match nothing and move the selection as usual.
    QTest::keyClick(&f.view, Qt::Key_Up);
    EXPECT_EQ(f.view.selectedRow(), 4);
}

TEST(ColorOutlineView, ReturnEscapeAndDeleteGoToTheirOwners)
{
    ListFixture f({"a", "b"});
    int doubleActions = 0, deselects = 0, deletes = 0;
    f.view.setDoubleAction([&] { ++doubleActions; });
    f.view.colorDataSource().DeselectMajoroutlineview = [&] { ++deselects; };
    f.view.colorDataSource().DeleteOutlineView = [&](ColorOutlineView *) { ++deletes; };

    QTest::keyClick(&f.view, Qt::Key_Escape);
    QTest::keyClick(&f.view, Qt::Key_Backspace);
    EXPECT_EQ(deselects + deletes, 0) << "no selected row";
    f.view.selectRowAlone(1);
    QTest::keyClick(&f.view, Qt::Key_Return);
    QTest::keyClick(&f.view, Qt::Key_Escape);
    QTest::keyClick(&f.view, Qt::Key_Delete);
    QTest::keyClick(&f.view, Qt::Key_Backspace);
    QTest::keyClick(&f.view, Qt::Key_Backspace, Qt::ShiftModifier);
    EXPECT_EQ(doubleActions, 1);
    EXPECT_EQ(deselects, 1);
    EXPECT_EQ(deletes, 2) << "Shift+Delete does nothing";
    EXPECT_EQ(f.view.selectedRow(), 1) << "not even the inherited handling";
}

TEST(ColorOutlineView, SelectionVetoAsksFirstAndLastRowOnly)
{
    ListFixture f({"a", "b", "c", "d", "e", "f"});
    QList<int> asked;
    bool answer = true;
    f.view.colorDelegate().shouldSelectRow = [&](ColorOutlineView *, int row, bool) {
        asked << row;
        return answer;
    };
    QItemSelection rows(f.view.indexForRow(2), f.view.indexForRow(5));
    f.view.selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(asked, (QList<int>{2, 5}));
    EXPECT_EQ(f.view.selectionModel()->selectedIndexes().size(), 4);

    answer = false;
    f.view.selectionModel()->setCurrentIndex(f.view.indexForRow(3), QItemSelectionModel::NoUpdate);
    asked.clear();
    f.view.selectRowAlone(0);
    EXPECT_EQ(asked, (QList<int>{0}));
    EXPECT_EQ(f.view.selectedRow(), 2) << "a refused change leaves the selection as it was";
    EXPECT_EQ(f.view.currentIndex().row(), 3) << "and the current row too";
}

TEST(ColorOutlineView, SelectingARowMakesItCurrentBeforeTheSelectionIsAnnounced)
{
    ListFixture f({"a", "b", "c"});
    f.view.selectRowAlone(0);
    QList<int> currentWhenAnnounced;
    QObject::connect(f.view.selectionModel(), &QItemSelectionModel::selectionChanged, &f.view,
                     [&] { currentWhenAnnounced << f.view.currentIndex().row(); });
    for (int row : {2, 1})
        f.view.selectRowAlone(row);
    EXPECT_EQ(currentWhenAnnounced, (QList<int>{2, 1}));
    EXPECT_EQ(f.view.selectedRow(), 1);
}

TEST(ColorOutlineView, SlowSecondClickOnTheSelectedRowAsksToEdit)
{
    ListFixture f({"a", "b", "c"});
    int edits = 0;
    f.view.colorDelegate().shouldEditTableColumn = [](ColorOutlineView *, int, const QModelIndex &) {
        return true;
    };
    f.view.colorDelegate().editTableColumn = [&](ColorOutlineView *, int, const QModelIndex &item) {
        EXPECT_FALSE(item.isValid());
        ++edits;
    };
    const int interval = QApplication::styleHints()->mouseDoubleClickInterval();
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, f.centreOfRow(1));
    f.clock += interval + 500;
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, f.centreOfRow(1), interval + 100);
    EXPECT_EQ(edits, 0) << "within the double-click interval + 1 s";
    f.clock += 2000;
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, f.centreOfRow(1), interval + 100);
    EXPECT_TRUE(RunEventsUntil([&] { return !f.view.renamePending(); }, 30000)) << "the pending rename";
    EXPECT_EQ(edits, 1);

    // A double click on the selected row opens it; its first click starts no rename.
    int opened = 0;
    f.view.setDoubleAction([&] { ++opened; });
    f.clock += 2000;
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, f.centreOfRow(1), interval + 100);
    QTest::mouseDClick(f.view.viewport(), Qt::LeftButton, {}, f.centreOfRow(1));
    EXPECT_TRUE(RunEventsUntil([&] { return !f.view.renamePending(); }, 30000)) << "the pending rename";
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(edits, 1) << "a double click renames nothing";
    f.clock += 2000;
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, f.centreOfRow(2), interval + 100);
    EXPECT_EQ(edits, 1) << "a click on another row only selects it";

    // The click that focuses the list never edits.
    f.view.clearFocus();
    f.clock += 2000;
    f.view.setFocus();
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, f.centreOfRow(2), interval + 100);
    EXPECT_EQ(edits, 1);
}

TEST(ColorOutlineView, ContextClickOnEmptySpaceClearsTheSelectionAndAsksForRowMinusOne)
{
    ListFixture f({"a", "b"});
    f.view.selectRowAlone(0);
    int askedRow = 99;
    QMenu rowMenu;
    f.view.colorDelegate().menuForRow = [&](ColorOutlineView *, int row) {
        askedRow = row;
        return &rowMenu;
    };
    QContextMenuEvent below(QContextMenuEvent::Mouse, QPoint(10, 380),
                            f.view.viewport()->mapToGlobal(QPoint(10, 380)));
    QApplication::sendEvent(f.view.viewport(), &below);
    rowMenu.close();
    EXPECT_EQ(askedRow, -1);
    EXPECT_EQ(f.view.selectedRow(), -1);

    QContextMenuEvent onRow(QContextMenuEvent::Mouse, f.centreOfRow(1),
                            f.view.viewport()->mapToGlobal(f.centreOfRow(1)));
    QApplication::sendEvent(f.view.viewport(), &onRow);
    rowMenu.close();
    EXPECT_EQ(askedRow, 1);
    EXPECT_EQ(f.view.selectedRow(), 1) << "an unselected row is selected alone";
}

TEST(ColorOutlineView, CustomSelectAllReplacesTheInheritedOne)
{
    ListFixture f({"a", "b", "c"});
    int custom = 0;
    f.view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    f.view.colorDelegate().shouldUseCustomSelectAll = [](ColorOutlineView *) { return true; };
    f.view.colorDelegate().customSelectAll = [&](ColorOutlineView *) { ++custom; };
    f.view.selectAll();
    EXPECT_EQ(custom, 1);
    EXPECT_FALSE(f.view.selectionModel()->hasSelection());
    f.view.colorDelegate().shouldUseCustomSelectAll = [](ColorOutlineView *) { return false; };
    f.view.selectAll();
    EXPECT_EQ(f.view.selectionModel()->selectedRows().size(), 3);
}

TEST(ConnectionOutlineView, ColourBandAndMarkerGeometry)
{
    const QRectF row(0, 40, 300, 20);
    EXPECT_EQ(ConnectionRowColorRect(row, 2, 16), QRectF(32, 40, 268, 20));
    EXPECT_EQ(ConnectionRowMarkerRect(row, 2, 16), QRectF(25, 45, 10, 10));
    EXPECT_EQ(ConnectionRowColorRect(QRectF(0, 0, 20, 20), 2, 16).width(), 0) << "never below 0";
}

// The triangle and the cell are the tree view's own: each level's cell starts one 16-point step
// further in, its triangle in the step before it.
TEST(ConnectionOutlineView, EachLevelsCellStartsOneStepFurtherIn)
{
    QStandardItemModel model;
    auto *connection = new QStandardItem("demo");
    auto *schema = new QStandardItem("SCOTT");
    schema->appendRow(new QStandardItem("Tables"));
    connection->appendRow(schema);
    model.appendRow(connection);
    ConnectionOutlineView view;
    view.setModel(&model);
    view.expandAll();
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QModelIndex index = model.index(0, 0);
    for (int level = 0; level < 3; ++level, index = model.index(0, 0, index))
        EXPECT_EQ(view.visualRect(index).left(), (level + 1) * 16) << "level " << level;
}

// A selected coloured row shows its colour as a circle left of the row, over the selection.
TEST(ConnectionOutlineView, ASelectedColouredRowShowsItsMarkerOverTheSelection)
{
    QStandardItemModel model;
    auto *connection = new QStandardItem("demo");
    connection->appendRow(new QStandardItem("SCOTT"));
    model.appendRow(connection);
    ConnectionOutlineView view;
    view.setModel(&model);
    view.expandAll();
    view.colorDelegate().colorForRow = [](ColorOutlineView *, int row) {
        return row == 1 ? QColor(Qt::red) : QColor();
    };
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QModelIndex schema = model.index(0, 0, model.index(0, 0));
    view.setCurrentIndex(schema);
    view.selectionModel()->select(schema, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    const QRect row = view.visualRect(schema);
    const QRectF marker = ConnectionRowMarkerRect(
        QRectF(0, row.top(), view.viewport()->width(), row.height()), 1, view.indentation());
    const QImage shot = view.viewport()->grab().toImage();
    const QColor centre = shot.pixelColor(marker.center().toPoint() * shot.devicePixelRatio());
    EXPECT_GT(centre.red(), 150) << centre.name().toStdString();
    EXPECT_LT(centre.green(), 100) << centre.name().toStdString();
}

namespace {

// Names holding ":" are refused, as the connection tree refuses them.
class RenamingModel : public QStandardItemModel
{
public:
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role == Qt::EditRole && value.toString().contains(':'))
            return false;
        return QStandardItemModel::setData(index, value, role);
    }
};

} // namespace

// A name edited in place and ended with Return, Tab or Escape: Return and Tab commit what the model
// takes and run no row action; Escape keeps the old name; Tab opens no editor on a row the delegate
// does not let the user rename.
TEST(ColorOutlineView, RenameInPlaceEndsAsItsKeySays)
{
    struct Case
    {
        Qt::Key key;
        const char *typed;
        const char *shown;
    } cases[] = {
        {Qt::Key_Return, "north", "north"}, {Qt::Key_Return, "a:b", "sales"},
        {Qt::Key_Return, "sales", "sales"}, {Qt::Key_Tab, "north", "north"},
        {Qt::Key_Tab, "a:b", "sales"},      {Qt::Key_Tab, "sales", "sales"},
        {Qt::Key_Escape, "north", "sales"}, {Qt::Key_Escape, "a:b", "sales"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QTest::toString(c.key) + std::string(" ") + c.typed);
        RenamingModel model;
        for (const char *name : {"sales", "locked", "hr"})
            model.appendRow(new QStandardItem(name));
        ColorOutlineView view;
        view.setModel(&model);
        int actions = 0;
        view.setDoubleAction([&] { ++actions; });
        view.colorDelegate().shouldEditTableColumn = [](ColorOutlineView *, int, const QModelIndex &item) {
            return item.data().toString() != "locked";
        };
        view.resize(300, 400);
        view.show();
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        const auto openEditor = [&view]() -> QLineEdit * {
            for (QLineEdit *editor : view.viewport()->findChildren<QLineEdit *>())
                if (editor->isVisible())
                    return editor;
            return nullptr;
        };
        view.selectRowAlone(0);
        view.edit(view.indexForRow(0));
        QLineEdit *editor = openEditor();
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, c.typed);
        QTest::keyClick(editor, c.key);
        RunEventsUntil([&] { return !openEditor(); }, 10000); // the key ends the edit
        EXPECT_EQ(model.item(0)->text(), c.shown);
        EXPECT_EQ(actions, 0) << "the row's action ran over the rename";
        if (c.key == Qt::Key_Return) {
            EXPECT_TRUE(view.hasFocus()) << "Return leaves the focus on the list";
        }
        EXPECT_FALSE(openEditor()) << "an editor opened on a row that may not be renamed";
    }
}

// The schedule list's Delete and Backspace ask to remove the selected row, and only with one
// selected; other keys move the selection as in any table.
// The texture lies over the background only at an opacity above 0; at 0 the view draws as the
// plain outline view does.
TEST(TextureColorOutlineView, TheTextureLiesOverTheBackgroundOnlyAboveOpacityZero)
{
    QStandardItemModel model;
    model.appendRow(new QStandardItem("orders"));
    const auto drawn = [&](ColorOutlineView &view) {
        view.setModel(&model);
        view.resize(160, 120);
        return view.viewport()->grab().toImage();
    };
    ColorOutlineView plain;
    const QImage reference = drawn(plain);
    for (const double alpha : {0.0, 0.5}) {
        TextureColorOutlineView textured;
        textured.setSeamlessTextureAlpha(alpha);
        EXPECT_EQ(drawn(textured) == reference, alpha == 0.0) << alpha;
    }
}

TEST(ScheduleTableView, DeleteKeysAskToRemoveTheSelectedRow)
{
    QStandardItemModel model(3, 1);
    ScheduleTableView view;
    view.setModel(&model);
    int removes = 0;
    view.setRemoveButton([&](ScheduleTableView *asking) {
        EXPECT_EQ(asking, &view);
        ++removes;
    });
    view.show();
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(removes, 0) << "nothing selected";
    view.selectRow(1);
    const struct
    {
        Qt::Key key;
        int removes;
    } keys[] = {{Qt::Key_Delete, 1}, {Qt::Key_Backspace, 2}, {Qt::Key_Down, 2}};
    for (const auto &k : keys) {
        QTest::keyClick(&view, k.key);
        EXPECT_EQ(removes, k.removes) << k.key;
    }
    EXPECT_EQ(view.currentIndex().row(), 2) << "Down moved the selection";
}
