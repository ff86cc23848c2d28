// Copy and Paste of the fields grid in the program on the stand-in, through the Edit menu as the
// user reaches it: rows carried into another table's designer with every setting, a key column
// joining the end of that table's key, text from other programs read row by row with its defaults
// kept literals, and clipboard data of other programs refused without harm.
#include "TableDesignerSaving.h"
#include "support/DesignerJobs.h"

#include "designers/table/FieldPropertiesPane.h"
#include "designers/table/TableConstraintsPage.h"
#include "designers/table/TableDesignClipboard.h"
#include "designers/table/TableForeignKeysPage.h"
#include "designers/table/TableIndexesPage.h"
#include "designers/table/TableTriggersPage.h"

#include <QClipboard>
#include <QHeaderView>
#include <QMimeData>
#include <QTest>

namespace {

// The tests work on the tables of beforeStart, drive Copy and Paste through edit, and read the
// outcome from the designer's definitions, its preview text and, after Save, what the server
// holds.
class TableDesignerClipboard : public TableDesignerSave
{
protected:
    QStringList beforeStart() const override
    {
        // PB is the usual target, as its one-column key shows whether a pasted key column joins
        // it. PE holds the defaults that are hard to carry as text: a string, a string with a
        // quote in it, a number and an expression.
        return {
            "CREATE TABLE PA (A NUMBER(6), B VARCHAR2(10) DEFAULT 'x' NOT NULL, C DATE, "
            "CONSTRAINT PK_PA PRIMARY KEY (A, B))",
            "CREATE TABLE PB (ID NUMBER CONSTRAINT PK_PB PRIMARY KEY, NOTE VARCHAR2(20))",
            "CREATE TABLE PC (N NUMBER, CODE VARCHAR2(4), CONSTRAINT UQ_PC UNIQUE (N, CODE), "
            "CONSTRAINT CK_PC CHECK (N > 0))",
            "CREATE TABLE PD (ID NUMBER, A NUMBER, B NUMBER, CONSTRAINT FK_PD_A FOREIGN KEY (A) REFERENCES PB (ID), "
            "CONSTRAINT FK_PD_B FOREIGN KEY (B) REFERENCES PB (ID) ON DELETE CASCADE)",
            "CREATE INDEX IX_PC_CODE ON PC (CODE DESC)",
            "CREATE TABLE PT (ID NUMBER, NOTE VARCHAR2(20))",
            "CREATE TABLE PE (S VARCHAR2(10) DEFAULT 'abc', Q VARCHAR2(10) DEFAULT 'it''s', N NUMBER DEFAULT 5, "
            "D DATE DEFAULT SYSDATE)",
            "CREATE TABLE PF (E VARCHAR2(10))",
            "CREATE TRIGGER TR_PT_NOTE BEFORE INSERT OR UPDATE OF NOTE ON PT FOR EACH ROW WHEN (NEW.ID > 0) "
            "BEGIN :NEW.NOTE := 'b'; END;"};
    }
    // Edit > Copy or Edit > Paste of the main window's menu while the grid (the fields grid when
    // none is named) has the focus.
    void edit(TableDesign *designer, const char *key, QWidget *grid = nullptr)
    {
        // The menu commands depend on which grid has the focus, so the window is made active first
        // and the pending events are run before the menu is asked for.
        QApplication::setActiveWindow(main->window());
        (grid ? grid : designer->fieldsgrid())->setFocus();
        QCoreApplication::processEvents();
        bool append = true;
        QMenu *menu = designer->editMenu(&append);
        ASSERT_TRUE(menu);
        // The item is found by its localized text, so the key and not the English word is passed
        // in. A missing item fails the test but ends just this helper; the caller runs on.
        for (QAction *item : menu->actions())
            if (item->text() == Localized(QString::fromLatin1(key))) {
                item->trigger();
                QCoreApplication::processEvents();
                return;
            }
        FAIL() << "no Edit item " << key;
    }
    static void selectRows(TableDesign *designer, const QList<int> &rows)
    {
        // Select adds to what is already selected, so the old selection has to go first, and rows
        // that are not neighbours can be given. The Rows flag widens column 0 to the whole row,
        // which selectedRows needs to report it.
        designer->fieldsgrid()->clearSelection();
        for (int r : rows)
            designer->fieldsgrid()->selectionModel()->select(designer->fieldsModel()->index(r, 0),
                                                             QItemSelectionModel::Select |
                                                                 QItemSelectionModel::Rows);
    }
    static QList<int> selectedRows(TableDesign *designer, QAbstractItemView *grid = nullptr)
    {
        QList<int> out;
        // The selection model reports a row here when its full width is selected, so a few columns
        // picked by their headers give an empty list. The sort makes the result independent of the
        // order of selection.
        for (const QModelIndex &index :
             (grid ? grid : designer->fieldsgrid())->selectionModel()->selectedRows())
            out << index.row();
        std::sort(out.begin(), out.end());
        return out;
    }
    static void putText(const QString &text) { QGuiApplication::clipboard()->setText(text); }
};

TEST_F(TableDesignerClipboard, CopiedFieldsPasteIntoAnotherTableAsNewFieldsAndAKeyColumnJoinsTheEnd)
{
    TableDesign_oracle *from = designTable("PA");
    ASSERT_TRUE(from);
    ASSERT_EQ(names(from->fielddefs()).join(','), "A,B,C");
    selectRows(from, {1, 2});
    edit(from, "copy");
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    // A row becomes one line of tab-separated values. The first is the place in the key, 2 for B
    // and 0 for C; the sixth is 0 for B, which is NOT NULL, and 1 for C, which may be null.
    EXPECT_EQ(data->text(), "2\tB\tVARCHAR2\t10\t0\t0\t'x'\t0\t\tBYTE\n0\tC\tDATE\t0\t0\t1\t\t0\t");
    EXPECT_TRUE(data->hasFormat(kTableDesignFieldCopyType));

    TableDesign_oracle *to = designTable("PB");
    ASSERT_TRUE(to);
    edit(to, "paste");
    ASSERT_EQ(names(to->fielddefs()).join(','), "ID,NOTE,B,C");
    EXPECT_EQ(selectedRows(to), QList<int>({2, 3}));
    for (int r : {2, 3}) {
        // Pasted rows count as new, status 12, and have no old name, so Save adds them instead of
        // altering a column. The rows loaded from the server keep -1 and their own name as the old
        // name.
        EXPECT_EQ(to->fielddefs()[r]->getChangeStatus(), 12);
        EXPECT_EQ(to->fielddefs()[r]->oldname(), "");
    }
    EXPECT_EQ(to->fielddefs()[2]->primaryKeyOrder(), 2) << "after ID, whatever it was in PA";
    EXPECT_EQ(to->fielddefs()[3]->primaryKeyOrder(), 0);
    EXPECT_TRUE(to->isModified());
    // The loaded rows of the source are as they were.
    EXPECT_EQ(from->fielddefs()[1]->getChangeStatus(), -1);
    EXPECT_EQ(from->fielddefs()[1]->oldname(), "B");

    const QString preview = previewText(to);
    EXPECT_TRUE(preview.contains("ADD (\"B\" VARCHAR2(10 BYTE) DEFAULT 'x' NOT NULL") ||
                preview.contains("\"B\" VARCHAR2(10 BYTE) DEFAULT 'x' NOT NULL"))
        << preview.toStdString();
    EXPECT_TRUE(preview.contains("PRIMARY KEY(\"ID\",\"B\")")) << preview.toStdString();
    // C had no default, so none appears on the way through the clipboard.
    EXPECT_TRUE(preview.contains("\"C\" DATE")) << preview.toStdString();
    EXPECT_FALSE(preview.contains("\"C\" DATE DEFAULT")) << preview.toStdString();
    // isNull asks for more than empty: the clipboard must hand back a field that has no default,
    // not one with an empty text as its default.
    EXPECT_TRUE(to->fielddefs()[3]->getDefaultValue().isNull());
    // Save works through designer jobs, so its outcome can be read once they have been waited for.
    // The error sheet is checked first, because the lists prove nothing about a save that was
    // refused.
    to->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_EQ(names(to->fielddefs()).join(','), "ID,NOTE,B,C");
    EXPECT_EQ(to->fielddefs()[2]->primaryKeyOrder(), 2);
}

TEST_F(TableDesignerClipboard, ACopiedTextFieldWithoutADefaultPastesWithoutOne)
{
    TableDesign_oracle *from = designTable("PF");
    ASSERT_TRUE(from);
    selectRows(from, {0});
    edit(from, "copy");
    // The private format has to be present, as it is the route tested here; the text beside it
    // would be read differently.
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(kTableDesignFieldCopyType));

    TableDesign_oracle *to = designTable("PB");
    ASSERT_TRUE(to);
    edit(to, "paste");
    ASSERT_EQ(names(to->fielddefs()).join(','), "ID,NOTE,E");
    const QString preview = previewText(to);
    EXPECT_TRUE(preview.contains("\"E\" VARCHAR2(10 BYTE)")) << preview.toStdString();
    // No column of PB has a default either, so the word can be looked for in the whole preview.
    EXPECT_FALSE(preview.contains("DEFAULT")) << preview.toStdString();
    to->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    ASSERT_EQ(names(to->fielddefs()).join(','), "ID,NOTE,E");
    EXPECT_EQ(to->fielddefs()[2]->getDefaultValue().trimmed(), "") << "as the server holds it";
}

TEST_F(TableDesignerClipboard, TextPastesLineByLineUntilOneLacksValuesAndItsDefaultStaysALiteral)
{
    TableDesign_oracle *designer = designTable("PB");
    ASSERT_TRUE(designer);
    // The lines have ten, eight and nine values. Nine are enough and eight are not, so reading
    // stops at SHORT, and NEVER stays out although its own line is complete.
    putText("0\tNOTE2\tVARCHAR2\t40\t0\t1\t1); DROP TABLE X; --\t0\t\tBYTE\n"
            "0\tSHORT\tNUMBER\t5\t0\t1\t\t0\n"
            "0\tNEVER\tNUMBER\t5\t0\t1\t\t0\t\n");
    edit(designer, "paste");
    ASSERT_EQ(names(designer->fielddefs()).join(','), "ID,NOTE,NOTE2");
    EXPECT_EQ(selectedRows(designer), QList<int>({2}));
    // The pane below the grid shows the pasted field, ready for its default and comment.
    ASSERT_TRUE(designer->fieldPane()->defaultValue()->isVisible());
    // The default is bare text in the pane, gets its quotes when the statement is built, and comes
    // back from the server with them, so the parenthesis, semicolon and dashes remain part of one
    // literal.
    EXPECT_EQ(designer->fieldPane()->defaultValue()->currentText(), "1); DROP TABLE X; --");
    const QString preview = previewText(designer);
    EXPECT_TRUE(preview.contains("DEFAULT '1); DROP TABLE X; --'")) << preview.toStdString();
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_EQ(names(designer->fielddefs()).join(','), "ID,NOTE,NOTE2");
    EXPECT_EQ(designer->fielddefs()[2]->getDefaultValue(), "'1); DROP TABLE X; --'");
}

TEST_F(TableDesignerClipboard, CopiedFieldsGoneThroughAnotherProgramKeepTheirDefaults)
{
    TableDesign_oracle *from = designTable("PE");
    ASSERT_TRUE(from);
    ASSERT_EQ(names(from->fielddefs()).join(','), "S,Q,N,D");
    selectRows(from, {0, 1, 2, 3});
    edit(from, "copy");
    // The clipboard owns this object and putText replaces it, so data must not be used after that
    // call.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    // Only the text comes back, as from an editor the rows were pasted into and copied out of.
    putText(data->text());

    TableDesign_oracle *to = designTable("PB");
    ASSERT_TRUE(to);
    edit(to, "paste");
    ASSERT_EQ(names(to->fielddefs()).join(','), "ID,NOTE,S,Q,N,D");
    to->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    ASSERT_EQ(names(to->fielddefs()).join(','), "ID,NOTE,S,Q,N,D");
    // The defaults come through as they were: text that already has quotes is not quoted again,
    // and 5 and SYSDATE do not turn into strings. The offset 2 below skips ID and NOTE, which the
    // target had before.
    const char *saved[] = {"'abc'", "'it''s'", "5", "SYSDATE"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(to->fielddefs()[2 + i]->getDefaultValue().trimmed(), saved[i])
            << to->fielddefs()[2 + i]->name().toStdString();
}

TEST_F(TableDesignerClipboard, AClickOnAColumnsHeaderSelectsItForACopyOfColumns)
{
    TableDesign_oracle *designer = designTable("PA");
    ASSERT_TRUE(designer);
    // A row is selected beforehand to show that a plain click on a header replaces that selection.
    selectRows(designer, {0});
    QHeaderView *header = designer->fieldsgrid()->horizontalHeader();
    // The click lands in the middle of the section. The position is taken in the viewport, where
    // the header receives its mouse events, so it also holds for a scrolled header.
    const auto click = [header](int column, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers,
                          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                                 header->height() / 2));
    };
    click(FieldsGridModel::Name, Qt::NoModifier);
    click(FieldsGridModel::Type, Qt::ControlModifier);
    EXPECT_TRUE(selectedRows(designer).isEmpty());
    edit(designer, "copy");
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    // A copy of columns covers all three rows although no row is selected. It carries text alone,
    // since name and type are not enough to rebuild a field with its settings.
    EXPECT_EQ(data->text(), "A\tNUMBER\nB\tVARCHAR2\nC\tDATE");
    EXPECT_FALSE(data->hasFormat(kTableDesignFieldCopyType));

    // Ctrl on a selected column takes it out; a plain click takes one column alone.
    click(FieldsGridModel::Name, Qt::ControlModifier);
    edit(designer, "copy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "NUMBER\nVARCHAR2\nDATE");
    click(FieldsGridModel::Name, Qt::NoModifier);
    edit(designer, "copy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "A\nB\nC");
    EXPECT_FALSE(designer->isModified());
}

// A half-filled current row is not left behind by a paste: the check of every row names it first, and
// nothing is pasted until it is complete.
TEST_F(TableDesignerClipboard, APasteOverAHalfFilledRowNamesItAndPastesNothing)
{
    TableDesign_oracle *designer = designTable("PB");
    ASSERT_TRUE(designer);
    // The button adds an empty row, seen below as the blank after the last comma. endEditing
    // closes an open cell editor before the Edit menu is used.
    designer->commandButton("addFieldButton")->click();
    designer->fieldsgrid()->endEditing();
    ASSERT_EQ(names(designer->fielddefs()).join(','), "ID,NOTE,");
    // A complete line of nine values, so that the half-filled row is the one reason left for
    // pasting nothing.
    putText("0\tT\tNUMBER\t0\t0\t1\t\t0\t");
    edit(designer, "paste");
    QMessageBox *refused = sheet("fieldCheckAlert");
    ASSERT_TRUE(refused) << "the empty row named";
    press(refused, Localized("ok"));
    EXPECT_EQ(names(designer->fielddefs()).join(','), "ID,NOTE,");
}

TEST_F(TableDesignerClipboard, CopyWithNothingSelectedEmptiesTheClipboardAndForeignDataPastesNothing)
{
    TableDesign_oracle *designer = designTable("PB");
    ASSERT_TRUE(designer);
    // Text is put in first, so an empty clipboard afterwards is the work of Copy.
    putText("left from before");
    designer->fieldsgrid()->clearSelection();
    edit(designer, "copy");
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(!data || data->formats().isEmpty()) << data->formats().join(',').toStdString();

    // In turn: bytes that are no JSON, the fields' class with no items, the class of another
    // page's items, and braces opened 100000 deep without an end. None of them may add a field or
    // mark the table as modified.
    const QByteArray payloads[] = {
        QByteArray("\xde\xad\xbe\xef", 4),
        "{\"format\":\"korvane.tabledesign.items\",\"version\":1,\"class\":\"TAdmFieldDef_oracle\",\"items\":[]}",
        "{\"format\":\"korvane.tabledesign.items\",\"version\":1,\"class\":\"TAdmIndex_oracle\","
        "\"items\":[{\"name\":\"I\"}]}",
        QByteArray(100000, '{'),
    };
    for (const QByteArray &payload : payloads) {
        // setMimeData takes ownership, so a new object is made for each payload and none is
        // deleted here.
        auto *foreign = new QMimeData;
        foreign->setData(kTableDesignFieldCopyType, payload);
        // The private data wins over the text beside it, even when it holds nothing.
        foreign->setText("0\tT\tNUMBER\t0\t0\t1\t\t0\t");
        QGuiApplication::clipboard()->setMimeData(foreign);
        edit(designer, "paste");
        EXPECT_EQ(names(designer->fielddefs()).join(','), "ID,NOTE") << payload.left(40).toStdString();
    }
    EXPECT_FALSE(designer->isModified());

    // On another page Copy leaves the clipboard alone and Paste adds nothing.
    designer->selectPage("5");
    putText("0\tT\tNUMBER\t0\t0\t1\t\t0\t");
    // The commands are called on the designer itself here, without the menu. The text holds a line
    // that would add a field if the fields page were shown.
    designer->copy();
    designer->paste();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "0\tT\tNUMBER\t0\t0\t1\t\t0\t");
    EXPECT_EQ(names(designer->fielddefs()).join(','), "ID,NOTE");
}

TEST_F(TableDesignerClipboard, ConstraintsCopyAndPasteAsNewOnesAndTheirColumnsCopyAsText)
{
    TableDesign_oracle *designer = designTable("PC");
    ASSERT_TRUE(designer && designer->uniquesPage() && designer->checksPage());
    designer->selectPage("6");
    FieldsGrid *uniques = designer->uniquesPage()->grid;
    uniques->selectRow(0);
    edit(designer, "copy", uniques);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "UQ_PC\tN, CODE\t1");
    edit(designer, "paste", uniques);
    // Pasted into its own table the constraint keeps its name, so two entries are called UQ_PC for
    // now; status 12 and the empty old name tell the new one from the loaded one.
    ASSERT_EQ(designer->uniquedefs().size(), 2);
    EXPECT_EQ(selectedRows(designer, uniques), QList<int>({1}));
    const TAdmConstraintDefPtr pasted = designer->uniquedefs()[1];
    EXPECT_EQ(pasted->status, 12);
    EXPECT_EQ(pasted->oldname, "");
    EXPECT_EQ(pasted->constraintSymbol, "UQ_PC");
    EXPECT_EQ(UniqueColumnsText(*pasted), QString("N, CODE"));
    EXPECT_EQ(designer->uniquedefs()[0]->status, -1);
    FieldsGrid *checks = designer->checksPage()->grid;
    designer->selectPage("7");
    // The second line has two values where the first has three, so CK_SHORT is left out. A line
    // does not say what kind of constraint it is: the page it is pasted on makes it a check.
    putText("CK_SMALL\tN < 100\t1\nCK_SHORT\tN < 5\n");
    edit(designer, "paste", checks);
    ASSERT_EQ(designer->checkdefs().size(), 2);
    EXPECT_EQ(designer->checkdefs()[1]->checkExpression, "N < 100");
    EXPECT_EQ(designer->checkdefs()[1]->type, TAdmConstraintDef::TypeCheck);
    EXPECT_TRUE(designer->checkdefs()[1]->enable);

    // Two columns and no row selected: those columns of every row.
    checks->clearSelection();
    checks->selectionModel()->select(QItemSelection(checks->model()->index(0, ConstraintsGridModel::Name),
                                                    checks->model()->index(1, ConstraintsGridModel::Name)),
                                     QItemSelectionModel::Select | QItemSelectionModel::Columns);
    // Select adds this column to the first one. The expression is not selected and so is missing
    // from the text.
    checks->selectionModel()->select(QItemSelection(checks->model()->index(0, ConstraintsGridModel::Enable),
                                                    checks->model()->index(1, ConstraintsGridModel::Enable)),
                                     QItemSelectionModel::Select | QItemSelectionModel::Columns);
    edit(designer, "copy", checks);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "CK_PC\t1\nCK_SMALL\t1");
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(kTableDesignCheckCopyType));

    const QString preview = previewText(designer);
    EXPECT_TRUE(preview.contains("ADD CONSTRAINT \"CK_SMALL\" CHECK (N < 100)")) << preview.toStdString();
    EXPECT_TRUE(preview.contains("ADD CONSTRAINT \"UQ_PC\" UNIQUE (\"N\",\"CODE\")"))
        << preview.toStdString();
}

TEST_F(TableDesignerClipboard, TwoLoadedForeignKeysPasteIntoTheSameDesignerAsNewKeys)
{
    TableDesign_oracle *designer = designTable("PD");
    ASSERT_TRUE(designer && designer->foreignKeysPage());
    ASSERT_EQ(designer->foreignkeydefs().size(), 2);
    designer->selectPage("3");
    FieldsGrid *grid = designer->foreignKeysPage()->foreignkeysgrid;
    grid->selectAll();
    edit(designer, "copy", grid);
    // The lines differ in the value before the last: 1 for FK_PD_B, which has ON DELETE CASCADE,
    // and 0 for FK_PD_A, which has no such clause.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "FK_PD_A\tDEMO\tPB\tPK_PB\tID\tA\t0\t1\nFK_PD_B\tDEMO\tPB\tPK_PB\tID\tB\t1\t1");
    edit(designer, "paste", grid);
    ASSERT_EQ(designer->foreignkeydefs().size(), 4);
    EXPECT_EQ(selectedRows(designer, grid), QList<int>({2, 3}));
    // Rows 2 and 3 are the copies of 0 and 1, in the same order. Their row values match, name
    // included, so status and old name are what tells a copy from its source.
    for (int r : {0, 1}) {
        const TAdmForeignKeyDefPtr loaded = designer->foreignkeydefs()[r];
        const TAdmForeignKeyDefPtr pasted = designer->foreignkeydefs()[r + 2];
        EXPECT_EQ(loaded->status, -1);
        EXPECT_EQ(loaded->oldname, loaded->name());
        EXPECT_EQ(pasted->status, 12);
        EXPECT_EQ(pasted->oldname, "");
        EXPECT_EQ(ForeignKeyRowValues(*pasted), ForeignKeyRowValues(*loaded));
    }
    EXPECT_TRUE(designer->isModified());

    // The text alone builds the same keys, under new names, and Save creates them.
    putText("FK_PD_A2\tDEMO\tPB\tPK_PB\tID\tA\t0\t1\nFK_PD_B2\tDEMO\tPB\tPK_PB\tID\tB\t1\t1\n");
    designer->foreignKeysPage()->foreignkeysgrid->clearSelection();
    // The pasted keys are removed because their names repeat those of the loaded ones, which the
    // server would not accept on Save. The last goes first, so that row 2 keeps its number, and
    // each deletion waits for the answer to its alert.
    grid->selectRow(3);
    designer->DeleteForeignKey();
    press(sheet("deleteForeignKeyAlert"), Localized("ok"));
    grid->selectRow(2);
    designer->DeleteForeignKey();
    press(sheet("deleteForeignKeyAlert"), Localized("ok"));
    ASSERT_EQ(designer->foreignkeydefs().size(), 2);
    edit(designer, "paste", grid);
    ASSERT_EQ(designer->foreignkeydefs().size(), 4);
    const QString preview = previewText(designer);
    EXPECT_TRUE(preview.contains(
        "ADD CONSTRAINT \"FK_PD_B2\" FOREIGN KEY (\"B\") REFERENCES \"DEMO\".\"PB\" (\"ID\") ON "
        "DELETE CASCADE"))
        << preview.toStdString();
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    QStringList names;
    for (const TAdmForeignKeyDefPtr &key : designer->foreignkeydefs())
        names << key->name();
    names.sort();
    EXPECT_EQ(names.join(','), "FK_PD_A,FK_PD_A2,FK_PD_B,FK_PD_B2");
}

TEST_F(TableDesignerClipboard, IndexesPasteIntoAnotherTableSkippingKindsThePageDoesNotEdit)
{
    TableDesign_oracle *from = designTable("PC");
    ASSERT_TRUE(from && from->indexesPage());
    from->selectPage("2");
    FieldsGrid *fromGrid = from->indexesPage()->indexesgrid;
    // Looked up by name, as the unique constraint of PC can bring an index of its own into the
    // list. A result of -1 stops the test before a row is selected.
    int row = -1;
    for (int r = 0; r < from->indexdefs().size(); ++r)
        if (from->indexdefs()[r]->name() == "IX_PC_CODE")
            row = r;
    ASSERT_GE(row, 0);
    fromGrid->selectRow(row);
    edit(from, "copy", fromGrid);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "IX_PC_CODE\tCODE DESC\t1\t1\tDEMO");

    TableDesign_oracle *to = designTable("PB");
    ASSERT_TRUE(to && to->indexesPage());
    to->selectPage("2");
    FieldsGrid *grid = to->indexesPage()->indexesgrid;
    // How many indexes PB already has is not assumed; the checks below count from this number.
    const qsizetype before = to->indexdefs().size();
    // The middle line has type 6, which this page does not edit. It is passed over and reading
    // goes on, unlike a line with too few values, which ends the paste.
    putText(
        "IX_PB_NOTE\tNOTE DESC\t1\t1\tDEMO\nIX_DOMAIN\tNOTE\t6\t1\tDEMO\nUX_PB_NOTE\tNOTE, ID\t2\t1\tDEMO\n");
    edit(to, "paste", grid);
    ASSERT_EQ(to->indexdefs().size(), before + 2) << "the domain index is skipped, the next line pasted";
    EXPECT_EQ(to->indexdefs()[before]->name(), "IX_PB_NOTE");
    EXPECT_EQ(to->indexdefs()[before + 1]->name(), "UX_PB_NOTE");
    EXPECT_EQ(to->indexdefs()[before + 1]->type, 2);

    // The copied index comes with every setting, on this table.
    // (The first designer's tab is behind: its own command, as its Edit menu would send it.)
    QGuiApplication::clipboard()->clear();
    // IX_PC_CODE is still selected in the first designer. The clipboard was cleared just before,
    // so what is pasted next has to come from this copy.
    from->copy();
    edit(to, "paste", grid);
    ASSERT_EQ(to->indexdefs().size(), before + 3);
    auto pasted = std::dynamic_pointer_cast<TAdmIndex_oracle>(to->indexdefs().last());
    ASSERT_TRUE(pasted);
    // The copy belongs to the table it is pasted into; if it still named PC, its statement would
    // create the index on the old table.
    EXPECT_EQ(pasted->tableName(), "PB");
    EXPECT_EQ(pasted->status, 12);
    EXPECT_EQ(pasted->oldname, "");
    // Index names are unique within an Oracle schema, and IX_PC_CODE is taken by the index on PC.
    pasted->setName("IX_PB_CODE");
    const QString preview = previewText(to);
    EXPECT_FALSE(preview.contains("ON \"DEMO\".\"PC\"")) << preview.toStdString();

    // The Name and IndexType columns, no row selected: every index as its name and type number.
    to->selectPage("2");
    grid->clearSelection();
    for (int column : {int(IndexesGridModel::Name), int(IndexesGridModel::IndexType)})
        grid->selectionModel()->select(
            QItemSelection(grid->model()->index(0, column),
                           grid->model()->index(grid->model()->rowCount() - 1, column)),
            QItemSelectionModel::Select | QItemSelectionModel::Columns);
    edit(to, "copy", grid);
    QStringList expected;
    // Built from the list itself, since it also holds indexes that this test did not paste.
    for (const TAdmIndexPtr &index : to->indexdefs())
        expected << index->name() + "\t" + QString::number(index->type);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected.join('\n'));
}

TEST_F(TableDesignerClipboard, ATriggerCopiedFromAnotherTableIsCreatedOnThisOne)
{
    TableDesign_oracle *from = designTable("PT");
    ASSERT_TRUE(from && from->triggersPage());
    ASSERT_EQ(from->triggerdefs().size(), 1)
        << rows("SELECT TRIGGER_NAME, TABLE_NAME FROM ALL_TRIGGERS").toStdString();
    from->selectPage("4");
    FieldsGrid *fromGrid = from->triggersPage()->triggersgrid;
    fromGrid->selectRow(0);
    edit(from, "copy", fromGrid);
    // A trigger is one line too, among its values the update column, the names for the old and new
    // row, the condition and the schema, with the body last.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "TR_PT_NOTE\t0\t0\t1\t1\t0\tNOTE\t1\tOLD\tNEW\tNEW.ID > 0\tDEMO\tBEGIN :NEW.NOTE := 'b'; END;");

    TableDesign_oracle *to = designTable("PC");
    ASSERT_TRUE(to && to->triggersPage());
    to->selectPage("4");
    FieldsGrid *grid = to->triggersPage()->triggersgrid;
    // Through the text, under a new name: the private data would carry the same.
    QString text = QGuiApplication::clipboard()->text();
    // PC has CODE where PT has NOTE, so the update column and the body both change. The tabs
    // around NOTE limit that match to a whole value, which leaves the same word inside other
    // values alone.
    text.replace("TR_PT_NOTE\t", "TR_PC_CODE\t")
        .replace("\tNOTE\t", "\tCODE\t")
        .replace(":NEW.NOTE", ":NEW.CODE");
    putText(text);
    edit(to, "paste", grid);
    ASSERT_EQ(to->triggerdefs().size(), 1);
    EXPECT_EQ(to->triggerdefs()[0]->status, 12);
    EXPECT_TRUE(to->triggerdefs()[0]->before());
    to->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    // Asked of the server, with columns joined by commas and rows by semicolons: the new trigger
    // is on PC and the one it was copied from is still on PT.
    EXPECT_EQ(
        rows(
            "SELECT TRIGGER_NAME, TABLE_NAME FROM ALL_TRIGGERS WHERE OWNER = 'DEMO' AND TABLE_NAME IN ('PT', "
            "'PC') ORDER BY TRIGGER_NAME"),
        "TR_PC_CODE,PC;TR_PT_NOTE,PT");

    // The private data: the trigger with every setting, a new one of this table.
    from->copy();
    to->selectPage("4");
    edit(to, "paste", grid);
    ASSERT_EQ(to->triggerdefs().size(), 2);
    const TAdmTriggerPtr pasted = to->triggerdefs()[1];
    EXPECT_EQ(pasted->name(), "TR_PT_NOTE");
    EXPECT_EQ(pasted->status, 12);
    EXPECT_EQ(pasted->oldName, "");
    const QString preview = previewText(to);
    // The private data carries the trigger as it was, update column NOTE included; the table it
    // stands on becomes PC.
    EXPECT_TRUE(preview.contains(
        "CREATE TRIGGER \"DEMO\".\"TR_PT_NOTE\" BEFORE INSERT OR UPDATE OF \"NOTE\" ON \"DEMO\".\"PC\""))
        << preview.toStdString();
}

} // namespace
