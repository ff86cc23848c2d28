// The table designer on a global temporary table, in the program on the stand-in: the statements
// such a table is given are its indexes', triggers' and comment's, so Save of any other edit sends
// nothing, says so and keeps the edit, while a comment still saves; and the external pages, whose
// edits nothing would send, are not offered.
#include "TableDesignerSaving.h"
#include "support/DesignerJobs.h"

#include "designers/table/TableIndexesPage.h"
#include "designers/table/TablePageControls.h"

#include <QPlainTextEdit>

namespace {

// Each case works on a table of its own because the loop leaves its designers open: designTable
// finds a tab by its original table's name, so a kept edit on one table cannot be mistaken for the
// next case's.
class TableDesignerTemporary : public TableDesignerSave
{
protected:
    // Replaces the base fixture's setup without calling it, so ORDERS_T and CODES_T are not
    // created here.
    QStringList beforeStart() const override
    {
        QStringList setup;
        for (const char *name : {"TMP1", "TMP2", "TMP3", "TMP4"})
            setup << QStringLiteral("CREATE GLOBAL TEMPORARY TABLE %1 (A NUMBER) ON COMMIT DELETE ROWS")
                         .arg(name);
        setup << "CREATE INDEX IX_TMP2_A ON TMP2 (A)";
        return setup;
    }
    // Asks the dictionary through rows(), not the designer, so it sees only what reached the
    // schema. Rows are joined with semicolons: an untouched table gives "A", while one that had
    // gained the field would give "A;B_ID".
    QString columnsOf(const char *table)
    {
        return rows(QStringLiteral("SELECT COLUMN_NAME FROM ALL_TAB_COLUMNS WHERE OWNER = 'DEMO' AND "
                                   "TABLE_NAME = '%1' ORDER BY COLUMN_ID")
                        .arg(table));
    }
};

TEST_F(TableDesignerTemporary, AnEditTheTableCannotTakeIsToldAndKeptACommentIsSaved)
{
    using Edit = std::function<void(TableDesign_oracle *)>;
    struct Case
    {
        const char *table;
        const char *what;
        // Returns void because the ASSERT macros need it. A failed ASSERT inside an edit leaves
        // only that edit, and the loop still goes on to Save.
        Edit edit;
        bool save;       // false: Save As
        QString refused; // the statements the sheet names; empty: the save goes through
    };
    const Case cases[] = {
        {"TMP1", "a field added",
         [](TableDesign_oracle *designer) {
             designer->commandButton("addFieldButton")->click();
             // The type is guessed from the typed name, as CUSTOMER_ID gives NUMBER, which is
             // where the NUMBER in the expected statement comes from.
             typeAndTab(designer, "B_ID");
             designer->fieldsgrid()->endEditing();
         },
         true, "ALTER TABLE \"DEMO\".\"TMP1\" ADD \"B_ID\" NUMBER;"},
        {"TMP2", "its index deleted",
         [this](TableDesign_oracle *designer) {
             designer->selectPage(QString::fromLatin1(TABLE_INDEX_ID));
             TableIndexesPage *page = designer->indexesPage();
             ASSERT_EQ(designer->indexdefs().size(), 1);
             ASSERT_EQ(designer->selectedPageIdentifier(), TABLE_INDEX_ID);
             page->indexesgrid->selectionModel()->select(
                 page->model->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
             page->deleteIndexButton->click();
             QMessageBox *ask = sheet("deleteIndexAlert");
             ASSERT_TRUE(ask);
             // press() also waits for the designer's jobs and flushes deferred deletes, so the
             // deletion is settled before the caller counts the indexes.
             press(ask, Localized("ok"));
         },
         true, "DROP INDEX DEMO.IX_TMP2_A;"},
        {"TMP3", "its comment typed and saved as another table",
         [](TableDesign_oracle *designer) { QTest::keyClicks(designer->commentPage()->txtComment, "Copy"); },
         false,
         "CREATE TABLE \"DEMO\".\"<table_name>\" ( \"A\" NUMBER) TABLESPACE \"USERS\" LOGGING NOCOMPRESS "
         "PARALLEL 1 PCTFREE 10 PCTUSED 40 INITRANS 1 MAXTRANS 255 STORAGE( INITIAL 65536 NEXT 1048576 "
         "MINEXTENTS 1 MAXEXTENTS 2147483645 FREELISTS 1 FREELIST GROUPS 1);"},
        {"TMP4", "its comment typed",
         [](TableDesign_oracle *designer) {
             QTest::keyClicks(designer->commentPage()->txtComment, "Scratch");
         },
         true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + ": " + c.what);
        TableDesign_oracle *designer = designTable(c.table);
        ASSERT_TRUE(designer);
        ASSERT_EQ(designer->modifiedTable()->tableTypeID(), 4);
        EXPECT_EQ(designer->pageIdentifiers().join(','), "1,2,3,4,5,6,7,9,preview")
            << "no external pages, whose edits nothing would send";
        c.edit(designer);
        // Taken after the edit, not before: the later comparison shows that a refused Save leaves
        // the edited lists as they were, rather than reloading them from the table.
        const QStringList fieldsBefore = names(designer->fielddefs());
        const qsizetype indexesBefore = designer->indexdefs().size();
        // Started only now, so that whatever opening the designer and making the edit sent is not
        // counted as the Save's.
        startLogging();
        {
            // Polls by timer, so it can answer while a modal box holds up the click below. Should
            // a refused Save As ask for a name after all, the box is answered and the check on its
            // shown texts fails, instead of the test waiting on an open box.
            NameBoxReplies copy({"TMP_COPY"});
            (c.save ? designer->saveBtn() : designer->saveAsBtn())->click();
            WaitForDesignerJobs();
            if (!c.refused.isEmpty()) {
                EXPECT_TRUE(copy.shown.isEmpty()) << "no name is asked for what cannot be sent";
            }
        }
        KRVScrollableAlert *told = saveError();
        if (c.refused.isEmpty()) {
            ASSERT_FALSE(told) << told->informativeText().toStdString();
            // Compares the whole list, so one more schema statement beside the comment fails too.
            // The SELECTs of rows() do not match the log's prefixes and never count.
            EXPECT_EQ(sentChanges(), QStringList{"COMMENT ON TABLE \"DEMO\".\"TMP4\" IS 'Scratch'"});
            EXPECT_EQ(
                rows("SELECT COMMENTS FROM ALL_TAB_COMMENTS WHERE OWNER = 'DEMO' AND TABLE_NAME = 'TMP4'"),
                "Scratch");
            EXPECT_FALSE(designer->isModified());
        } else {
            if (told) {
                EXPECT_EQ(told->informativeText(), Localized("tablekindcannotsend") + "\n\n" + c.refused);
                // saveError() returns the first visible alert in the window, so one left open here
                // would be taken for the next case's; TMP4 expects none.
                told->done(0);
            } else {
                // Not fatal, so the checks below still report whether something was sent or the
                // edit was lost.
                ADD_FAILURE() << "Save told nothing";
            }
            EXPECT_EQ(sentChanges(), QStringList()) << "nothing is sent";
            EXPECT_TRUE(designer->isModified()) << "the edit stays";
            EXPECT_TRUE(designer->isDocumentEdited()) << "the tab stays marked";
            EXPECT_EQ(names(designer->fielddefs()), fieldsBefore);
            EXPECT_EQ(designer->indexdefs().size(), indexesBefore);
            // After a refused Save As the designer still belongs to the table it was opened on,
            // not to a copy.
            EXPECT_EQ(designer->originalTable()->name(), c.table);
        }
        stopLogging();
        EXPECT_EQ(columnsOf(c.table), "A");
        // Checked for every case, though only TMP3 uses Save As: no path may create the copy.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM ALL_TABLES WHERE OWNER = 'DEMO' AND TABLE_NAME = 'TMP_COPY'"),
                  "0");
    }
    // The designer's list has lost the index or marked it by now; the dictionary must still hold
    // it.
    EXPECT_EQ(rows("SELECT INDEX_NAME FROM ALL_INDEXES WHERE OWNER = 'DEMO' AND TABLE_NAME = 'TMP2'"),
              "IX_TMP2_A");
}

// Closing the tab and choosing Save in its question is the same Save: told, nothing sent, and the tab
// stays with its edit instead of closing on a save that did not happen.
TEST_F(TableDesignerTemporary, SaveFromTheCloseQuestionKeepsTheTabAndItsEdit)
{
    TableDesign_oracle *designer = designTable("TMP1");
    ASSERT_TRUE(designer);
    designer->commandButton("addFieldButton")->click();
    typeAndTab(designer, "B_ID");
    designer->fieldsgrid()->endEditing();
    startLogging();
    // The tab has an unsaved edit, so closing it raises the question instead of removing the tab.
    tabOf(designer)->tabView()->tabControl()->closeTab(tabOf(designer));
    QMessageBox *ask = sheet("closeAlert");
    ASSERT_TRUE(ask);
    press(ask, Localized("save"));
    // Lets a tab that did close be destroyed now, so that the count of open tabs below is true.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    KRVScrollableAlert *told = saveError();
    ASSERT_TRUE(told);
    EXPECT_EQ(told->informativeText(), Localized("tablekindcannotsend") + "\n\n" +
                                           "ALTER TABLE \"DEMO\".\"TMP1\" ADD \"B_ID\" NUMBER;");
    told->done(0);
    EXPECT_FALSE(sheet("closeAlert")) << "not asked again";
    EXPECT_EQ(sentChanges(), QStringList());
    // Fatal on purpose: had the tab closed, the designer pointer used in the next lines would no
    // longer be valid.
    ASSERT_EQ(openTabs<TableDesign_oracle>().size(), 1) << "the tab stays";
    EXPECT_TRUE(designer->isModified());
    // The working copy holds both fields while the table itself, read next, still has only A.
    EXPECT_EQ(names(designer->fielddefs()).join(','), "A,B_ID");
    EXPECT_EQ(columnsOf("TMP1"), "A");
}

} // namespace
