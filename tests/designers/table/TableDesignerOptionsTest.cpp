// The table designer's options and comment pages in the program on the stand-in: what an existing
// heap or index-organized table shows, the parallel, tablespace, physical attributes and comment
// edits reaching the statements Save runs, and the table as the server has it afterwards. With
// KORVANE_SCREENSHOT_DIR set, pictures of the options page and the sheet are saved there.
#include "TableDesignerSaving.h"
#include "support/DesignerJobs.h"

#include "designers/common/PhysicalAttributes.h"
#include "designers/table/TableOptionsPage.h"

#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QStatusBar>

namespace {

// Tests open a designer tab with designTable or newTable, work the widgets of its options or
// comment page, and compare the pending statements from preview() with the exact SQL expected. The
// saving ones then click Save, wait for the designer's jobs, check that no save error is up and
// query the dictionary views. An empty preview stands for nothing to change, which is asserted on
// freshly opened tables and again after a save. The expected values follow from the two tables
// created in beforeStart, so a clause changed there has to be changed in the tests too.
class TableDesignerOptions : public TableDesignerSave
{
protected:
    // HEAP_T starts with a degree of 2 and outside USERS, so unticking Parallel and choosing USERS
    // are both real changes. IOT_T has the key (A, B) followed by C and D, which fixes the columns
    // offered for INCLUDING.
    QStringList beforeStart() const override
    {
        return {
            "CREATE TABLE HEAP_T (ID NUMBER(8) PRIMARY KEY, NOTE VARCHAR2(20)) TABLESPACE \"SYSAUX\" "
            "LOGGING NOCACHE PARALLEL 2",
            "CREATE TABLE IOT_T (A NUMBER, B NUMBER, C NUMBER, D NUMBER, CONSTRAINT PK_IOT PRIMARY KEY (A, B)) "
            "ORGANIZATION INDEX INCLUDING \"C\" OVERFLOW"};
    }
    static QStringList items(QComboBox *combo)
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }
    // Chooses an item as the user does.
    static void choose(QComboBox *combo, const QString &title)
    {
        const int index = combo->findText(title);
        // The assertion leaves only this helper, before index -1 could clear the combo; the
        // calling test runs on.
        ASSERT_GE(index, 0) << title.toStdString();
        combo->setCurrentIndex(index);
        // setCurrentIndex does not raise activated, which Qt keeps for choices made by the user,
        // so it is emitted by hand for slots connected to it.
        emit combo->activated(index);
    }
    static void retype(QLineEdit *field, const QString &text)
    {
        // Deleting the selection first lets an empty text clear the field, since keyClicks with ""
        // sends nothing. Real key events also pass through the field's validator, which setText
        // would bypass.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }
    // The statements the preview shows for Save, one per entry.
    static QStringList preview(TableDesign *designer) { return designer->previewStatements(false); }
};

// The window's status bar counts the items of a page with a list and is empty on the others.
TEST_F(TableDesignerOptions, TheWindowsStatusBarCountsOnlyPagesWithAList)
{
    TableDesign_oracle *designer = designTable("HEAP_T");
    ASSERT_TRUE(designer);
    // The labels are looked up on every call, so each check reads the texts of that moment.
    const auto bar = [this] {
        QStringList texts;
        for (QLabel *label :
             static_cast<QMainWindow *>(main->window())->statusBar()->findChildren<QLabel *>())
            texts << label->text();
        return texts;
    };
    designer->selectPage("1");
    QCoreApplication::processEvents();
    // HEAP_T has the columns ID and NOTE, hence 2. The list's contains compares whole strings, so
    // a label must hold exactly this text.
    EXPECT_TRUE(bar().contains("2 " + Localized("fields").toLower())) << bar().join('|').toStdString();
    for (const char *page : {"5", "9", "preview"}) {
        designer->selectPage(page);
        QCoreApplication::processEvents();
        EXPECT_FALSE(bar().contains("2 " + Localized("fields").toLower()))
            << page << ": " << bar().join('|').toStdString();
    }
}

TEST_F(TableDesignerOptions, AHeapTablesParallelTablespaceAndPctFreeReachTheServer)
{
    TableDesign_oracle *designer = designTable("HEAP_T");
    ASSERT_TRUE(designer);
    TableOptionsPage *page = designer->optionsPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(items(page->popupLogging), (QStringList{"LOGGING", "NOLOGGING"}));
    EXPECT_EQ(page->popupLogging->currentText(), "LOGGING");
    EXPECT_EQ(items(page->popupCache), (QStringList{"CACHE", "NOCACHE"}));
    EXPECT_EQ(page->popupCache->currentText(), "NOCACHE");
    EXPECT_EQ(page->popupTablespace->currentText(), "SYSAUX");
    EXPECT_TRUE(page->tableParallelButton->isChecked());
    EXPECT_EQ(page->txtTableDegree->text(), "2");
    // Loading the table into the page must not count as an edit.
    EXPECT_EQ(preview(designer), QStringList());
    designer->selectPage(TABLE_OPTION_ID);
    saveScreenshot(main->window(), "table-options-heap");

    const QString head = "ALTER TABLE \"DEMO\".\"HEAP_T\" ";
    // The box is ticked because of PARALLEL 2, so this click unticks it. The table has a degree to
    // give up, hence NOPARALLEL and not an empty preview.
    page->tableParallelButton->click();
    EXPECT_FALSE(page->txtTableDegree->isEnabled());
    EXPECT_EQ(preview(designer), QStringList{head + "NOPARALLEL"});
    EXPECT_TRUE(designer->isModified());
    // Ticked again before typing, because a disabled field takes no keys. With the degree emptied
    // the clause is a bare PARALLEL, and the 4 typed next lands in an empty field.
    page->tableParallelButton->click();
    retype(page->txtTableDegree, "");
    EXPECT_EQ(preview(designer), QStringList{head + "PARALLEL"});
    QTest::keyClicks(page->txtTableDegree, "4");
    EXPECT_EQ(preview(designer), QStringList{head + "PARALLEL 4"});

    choose(page->popupTablespace, "USERS");
    page->btnNormalPhysicalAttributes->click();
    PhysicalAttributes *sheet = page->normalPA();
    // The sheet opens without blocking the click, so the test can go on to fill it in.
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    retype(qobject_cast<QLineEdit *>(sheet->control(kPAPctFree)), "20");
    saveScreenshot(sheet, "table-physical-attributes");
    sheet->findChild<QPushButton *>("OKButton")->click();
    EXPECT_FALSE(sheet->isVisible());
    // The tablespace change goes out as a MOVE statement of its own and comes first; the degree
    // and PCTFREE from the sheet share the second ALTER.
    EXPECT_EQ(preview(designer),
              (QStringList{head + "MOVE TABLESPACE \"USERS\"", head + "PARALLEL 4 PCTFREE 20"}));

    designer->saveBtn()->click();
    // Save finishes through designer jobs, so the error, the modified state and the server are
    // read only after these have ended.
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_FALSE(designer->isModified());
    // DEGREE is a blank-padded text column, so it is trimmed before the comparison.
    EXPECT_EQ(
        rows(
            "SELECT TABLESPACE_NAME, TRIM(DEGREE), PCT_FREE FROM ALL_TABLES WHERE OWNER = 'DEMO' AND TABLE_NAME = 'HEAP_T'"),
        "USERS,4,20");
    // The reload shows what the server now holds, and asks for nothing more.
    page = designer->optionsPage();
    EXPECT_EQ(page->popupTablespace->currentText(), "USERS");
    EXPECT_EQ(page->txtTableDegree->text(), "4");
    EXPECT_EQ(page->normalPA()->form().pctFree, "20");
    // Oracle takes FREELIST GROUPS only when a segment is created, so the control is locked for an
    // existing table.
    EXPECT_FALSE(page->normalPA()->control(kPAFreelistGroups)->isEnabled());
    EXPECT_EQ(preview(designer), QStringList());
}

// A number text of the options page shows what the statement takes: "4x" stayed on screen while the
// statement said PARALLEL 4.
TEST_F(TableDesignerOptions, TheNumberTextsShowWhatTheStatementTakes)
{
    // The widgets are named by member pointers because the page they belong to exists only once
    // the loop has opened the table.
    struct Case
    {
        const char *table;
        // The box to click before the field can be typed in. It is null for HEAP_T, whose degree
        // field is already enabled by its PARALLEL 2.
        QCheckBox *TableOptionsPage::*box;
        QLineEdit *TableOptionsPage::*field;
        QString typed;
        QString shown;
        QString clause;
    };
    // The letter is dropped and the digit kept: "4x" shows as "4" and gives PARALLEL 4. COMPRESS 1
    // suits IOT_T because the prefix must be shorter than its two-column key.
    const QList<Case> cases = {
        {"HEAP_T", nullptr, &TableOptionsPage::txtTableDegree, "4x", "4", "PARALLEL 4"},
        {"IOT_T", &TableOptionsPage::keyCompressButton, &TableOptionsPage::txtKeyCompress, "1z", "1",
         "COMPRESS 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        TableDesign_oracle *designer = designTable(c.table);
        ASSERT_TRUE(designer);
        designer->selectPage(TABLE_OPTION_ID);
        TableOptionsPage *page = designer->optionsPage();
        if (c.box)
            (page->*c.box)->click();
        QLineEdit *field = page->*c.field;
        ASSERT_TRUE(field->isEnabled());
        retype(field, c.typed);
        EXPECT_EQ(field->text(), c.shown);
        const QString statements = preview(designer).join('\n');
        EXPECT_TRUE(statements.contains(c.clause)) << statements.toStdString();
    }
}

TEST_F(TableDesignerOptions, ANewTableOffersNotGivenAndACancelledSheetLeavesTheTabUnedited)
{
    TableDesign_oracle *designer = newTable();
    ASSERT_TRUE(designer);
    TableOptionsPage *page = designer->optionsPage();
    ASSERT_TRUE(page);
    for (QComboBox *popup :
         {page->popupTablespace, page->popupLogging, page->popupTableCompression, page->popupCache})
        EXPECT_EQ(popup->itemText(0), "") << popup->objectName().toStdString();
    EXPECT_TRUE(items(page->popupTablespace).contains("USERS"));
    page->btnNormalPhysicalAttributes->click();
    PhysicalAttributes *sheet = page->normalPA();
    ASSERT_TRUE(sheet->isVisible());
    retype(qobject_cast<QLineEdit *>(sheet->control(kPAPctFree)), "30");
    sheet->findChild<QPushButton *>("CloseButton")->click();
    // What is typed in the sheet reaches the designer only through OK, so after closing, the form
    // holds "" again and not "30".
    EXPECT_FALSE(designer->isModified());
    EXPECT_EQ(sheet->form().pctFree, "");
}

// A new table has no degree of its own: Parallel ticked without a degree asks for the server's default
// degree, unticked asks for nothing (NOPARALLEL is a change against a table that had one).
TEST_F(TableDesignerOptions, ANewTablesParallelBoxWritesItsClauseAfterTheColumns)
{
    TableDesign_oracle *designer = newTable();
    ASSERT_TRUE(designer);
    // One named column is enough for the preview to contain a CREATE TABLE.
    typeAndTab(designer, "ID");
    designer->fieldsgrid()->endEditing();
    dismissAlerts();
    designer->selectPage(TABLE_OPTION_ID);
    TableOptionsPage *page = designer->optionsPage();
    ASSERT_TRUE(page);
    // Returns what follows the last closing parenthesis, so a statement ending in ") PARALLEL 4"
    // gives " PARALLEL 4". The marker text keeps a missing statement from passing as an empty
    // tail.
    const auto tail = [&] {
        for (const QString &statement : preview(designer))
            if (statement.startsWith("CREATE TABLE"))
                return statement.mid(statement.lastIndexOf(')') + 1);
        return QStringLiteral("(no CREATE TABLE)");
    };
    EXPECT_EQ(tail(), "");
    struct Row
    {
        const char *what;
        std::function<void()> act;
        bool ticked;
        QString tail;
    };
    // The order matters, as each row starts from the state the one before left: ticked with no
    // degree, then unticked, then ticked again with 4 typed into the still empty field.
    const Row rows[] = {
        {"ticked, no degree",
         [&] {
             // Space toggles the box, so it is pressed only if the box is off.
             if (!page->tableParallelButton->isChecked())
                 QTest::keyClick(page->tableParallelButton, Qt::Key_Space);
             retype(page->txtTableDegree, "");
         },
         true, " PARALLEL"},
        {"unticked", [&] { QTest::keyClick(page->tableParallelButton, Qt::Key_Space); }, false, ""},
        {"ticked, degree 4",
         [&] {
             QTest::keyClick(page->tableParallelButton, Qt::Key_Space);
             QTest::keyClicks(page->txtTableDegree, "4");
         },
         true, " PARALLEL 4"},
    };
    for (const Row &row : rows) {
        row.act();
        EXPECT_EQ(page->tableParallelButton->isChecked(), row.ticked) << row.what;
        EXPECT_EQ(tail(), row.tail) << row.what;
    }
}

TEST_F(TableDesignerOptions, AnIndexOrganizedTableOffersTheColumnsFromTheLastKeyColumnOn)
{
    TableDesign_oracle *designer = designTable("IOT_T");
    ASSERT_TRUE(designer);
    TableOptionsPage *page = designer->optionsPage();
    ASSERT_TRUE(page && page->lastIndexColumnComboBox);
    // The list starts at B, the last column of the key (A, B), so A is not offered.
    EXPECT_EQ(items(page->lastIndexColumnComboBox), (QStringList{"B", "C", "D"}));
    EXPECT_EQ(page->lastIndexColumnComboBox->currentText(), "C");
    EXPECT_TRUE(page->overflowButton->isChecked());
    EXPECT_FALSE(page->overflowButton->isEnabled());
    // The options page is not selected yet, so isVisible would be false for all its widgets;
    // isHidden tells which ones were hidden on purpose.
    EXPECT_TRUE(page->popupTableCompression->isHidden());
    EXPECT_TRUE(page->rowMovementButton->isHidden());
    designer->selectPage(TABLE_OPTION_ID);
    saveScreenshot(main->window(), "table-options-index-organized");
    EXPECT_EQ(preview(designer), QStringList());
}

TEST_F(TableDesignerOptions, ANewIndexOrganizedTableSavesItsOverflowWithTheIncludingColumn)
{
    TableDesign_oracle *designer = newTable("NewIndexOrganizedTable:");
    ASSERT_TRUE(designer);
    for (const char *name : {"A", "B", "C", "D"}) {
        typeAndTab(designer, name);
        tab(designer, 5);
    }
    dismissAlerts();
    designer->fieldsgrid()->endEditing();
    QAbstractItemModel *model = designer->fieldsModel();
    // Tabbing past the last field adds a row, so extra rows are removed from the end until A to D
    // remain at rows 0 to 3, the indexes used below.
    while (model->rowCount() > 4) {
        selectRow(designer, model->rowCount() - 1);
        designer->DeleteField();
        dismissAlerts();
        designer->fieldsgrid()->endEditing();
        if (auto *ask = sheet("deleteFieldAlert"))
            press(ask, Localized("ok"));
    }
    // A and B form the key, so the INCLUDING list must again begin at B.
    for (int r : {0, 1})
        model->setData(model->index(r, FieldsGridModel::PrimaryKey), Qt::Checked, Qt::CheckStateRole);
    // The guessed VARCHAR2s with the length the server asks for.
    for (int r = 0; r < 4; ++r)
        model->setData(model->index(r, FieldsGridModel::Length), "10", Qt::EditRole);
    designer->selectPage(TABLE_OPTION_ID);
    TableOptionsPage *page = designer->optionsPage();
    ASSERT_TRUE(page && page->overflowButton);
    EXPECT_EQ(items(page->lastIndexColumnComboBox), (QStringList{"B", "C", "D"}));
    page->overflowButton->click();
    EXPECT_TRUE(page->lastIndexColumnComboBox->isEnabled());
    // Qt raises this signal only for a user's choice, so it is emitted by hand with the chosen
    // text.
    emit page->lastIndexColumnComboBox->textActivated("C");

    // Logging starts before the click so that sentChanges() holds the statements of this save.
    startLogging();
    // The new table has no name yet, so the answer to the name box must be in place before Save is
    // clicked, and stays in scope until the jobs are done.
    NameBoxAnswer answer(QString("IOT_NEW"));
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    const QStringList sent = sentChanges();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_TRUE(sent.first().contains("ORGANIZATION INDEX INCLUDING \"C\" OVERFLOW"))
        << sent.first().toStdString();
    EXPECT_EQ(rows("SELECT IOT_TYPE FROM ALL_TABLES WHERE OWNER = 'DEMO' AND TABLE_NAME = 'IOT_NEW'"), "IOT");
}

TEST_F(TableDesignerOptions, TheCommentPageWritesTheTableComment)
{
    TableDesign_oracle *designer = designTable("HEAP_T");
    ASSERT_TRUE(designer && designer->commentPage());
    // The apostrophe is the point of the text: it is doubled inside the SQL literal, yet the
    // server and the reloaded page must hold it once.
    QTest::keyClicks(designer->commentPage()->txtComment, "It's ours");
    EXPECT_TRUE(designer->isModified());
    EXPECT_EQ(preview(designer), QStringList{"COMMENT ON TABLE \"DEMO\".\"HEAP_T\" IS 'It''s ours'"});
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_EQ(rows("SELECT COMMENTS FROM ALL_TAB_COMMENTS WHERE OWNER = 'DEMO' AND TABLE_NAME = 'HEAP_T'"),
              "It's ours");
    EXPECT_EQ(designer->commentPage()->txtComment->toPlainText(), "It's ours");
    EXPECT_FALSE(designer->isModified());
}

} // namespace
