// The tablespace designer in the program on the stand-in, for an account with the DBA role: New
// Tablespace saved as TS1 with its file, a name in use asked again, an existing tablespace's files
// dropped, added, resized and renamed in that order, the server's refusal of a rename while online,
// an edit no statement expresses named, the data files page's checks, the default storage sheet and
// the compression it gates, and the release layouts.
// With KORVANE_SCREENSHOT_DIR set, pictures of both pages and the preview are saved there.
#include "DesignersOnDemo.h"
#include "designers/common/SQLPreview.h"
#include "support/DesignerJobs.h"

#include "access/SQLResult.h"
#include "designers/common/PhysicalAttributes.h"
#include "designers/objects/TablespaceDesign.h"
#include "model/oracle/TAdmTablespace.h"
#include "query/editor/KRVQueryEditor.h"
#include "support/GuiThreadWatched.h"
#include "ui/dialogs/KRVScrollableAlert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace {

class TablespaceDesignerOnDemo : public DesignersOnDemo
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = DesignersOnDemo::serverArgs();
        args[1] = "demo:demo:dba";
        return args;
    }
    QStringList beforeStart() const override
    {
        return {
            "CREATE TABLESPACE TS1 DATAFILE '/u01/a.dbf' SIZE 10M, '/u01/b.dbf' SIZE 10M, '/u01/c.dbf' SIZE 10M"};
    }
    TablespaceDesign_oracle *openDesigner(const char *command, const QString &selected = QString())
    {
        listKind(19);
        if (!selected.isEmpty())
            selectListed(selected);
        EXPECT_TRUE(main->PerformNamedAction(command, nullptr));
        // The default folder of new files is read as the tab opens.
        WaitForDesignerJobs();
        const QList<TablespaceDesign_oracle *> tabs = openTabs<TablespaceDesign_oracle>();
        return tabs.isEmpty() ? nullptr : tabs.last();
    }
    QStringList storedFiles(const QString &tablespace) const
    {
        auto connection = main->GetSelectedServer()->sqlConnection();
        auto result =
            connection->queryString("SELECT FILE_NAME || ' ' || CAST(BYTES AS INTEGER) FROM DBA_DATA_FILES "
                                    "WHERE TABLESPACE_NAME = '" +
                                    tablespace + "' ORDER BY FILE_ID");
        QStringList files;
        while (result) {
            const QVariantList row = result->fetchRowAsArray().toList();
            if (row.isEmpty())
                break;
            files << row.first().toString();
        }
        return files;
    }
    KRVScrollableAlert *saveError() const
    {
        return main->window()->findChild<KRVScrollableAlert *>("saveErrorAlert");
    }
    static void showPage(TablespaceDesign_oracle *designer, int page)
    {
        designer->tabViewSegmentedControl()->setCurrentIndex(page);
        QCoreApplication::processEvents();
    }
    // Types a cell of the file grid as the user does: the edit is committed.
    static void typeCell(TablespaceDesign_oracle *designer, int row, int column, const QString &text)
    {
        designer->fileTableView()->item(row, column)->setText(text);
    }
    static void selectFile(TablespaceDesign_oracle *designer, int row)
    {
        designer->fileTableView()->selectRow(row);
        QCoreApplication::processEvents();
    }
    void dismiss(const char *name)
    {
        for (QMessageBox *box : main->window()->findChildren<QMessageBox *>(name))
            box->done(0);
        QCoreApplication::processEvents();
    }
};

TEST_F(TablespaceDesignerOnDemo, ANewTablespaceIsSavedWithItsFileAndANameInUseIsAskedAgain)
{
    TablespaceDesign_oracle *designer = openDesigner("NewTablespace:");
    ASSERT_TRUE(designer);
    EXPECT_EQ(designer->tabTitle(), Localized("untitled") + " @KORVANE_DEMO");
    EXPECT_EQ(designer->filePath(), "/u01/oradata/ORCL/");
    // No file yet: none of its details can be typed.
    for (QWidget *detail :
         std::initializer_list<QWidget *>{designer->pathTextField(), designer->nextSizeTextField(),
                                          designer->maxSizeTextField(), designer->autoextendPopupButton()})
        EXPECT_FALSE(detail->isEnabled()) << detail->objectName().toStdString();
    designer->extentManagementPopupButton()->setCurrentText("LOCAL");
    designer->allocationPopupButton()->setCurrentText("AUTOALLOCATE");
    showPage(designer, 1);
    designer->addFileButton()->click();
    ASSERT_EQ(designer->fileList().size(), 1);
    EXPECT_EQ(designer->fileList()[0]->path(), "/u01/oradata/ORCL/");
    // The proposed folder is typed over.
    QLineEdit *path = designer->pathTextField();
    path->selectAll();
    QTest::keyClicks(path, "/u01/");
    // The name is typed into the cell Add opened; the preview and Save take it as typed.
    auto *nameEditor = designer->fileTableView()->viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(nameEditor);
    QTest::keyClicks(nameEditor, "ts1.dbf");
    typeCell(designer, 0, 1, "100");
    typeCell(designer, 0, 2, "M");
    designer->autoextendPopupButton()->setCurrentIndex(1);
    emit designer->autoextendPopupButton()->activated(1);
    designer->nextSizeTextField()->selectAll();
    QTest::keyClicks(designer->nextSizeTextField(), "10");
    designer->nextSizeComboBox()->setCurrentText("M");
    designer->unlimitedMaxButton()->click();
    EXPECT_FALSE(designer->maxSizeTextField()->isEnabled());
    saveScreenshot(main->window(), "tablespace-new-files");
    EXPECT_EQ(previewText(designer),
              "CREATE TABLESPACE \"<tablespace_name>\" DATAFILE '/u01/ts1.dbf' SIZE 100M "
              "AUTOEXTEND ON NEXT 10M MAXSIZE UNLIMITED EXTENT MANAGEMENT LOCAL AUTOALLOCATE;");
    saveScreenshot(main->window(), "tablespace-new-preview");

    {
        // SYSTEM is in use: the sheet, then the name box again, which is cancelled.
        NameBoxAnswer taken(QString("SYSTEM"));
        designer->saveBtn()->click();
        WaitForDesignerJobs();
        EXPECT_EQ(taken.asked, 1);
        EXPECT_EQ(taken.label, Localized("tablespacename") + ":");
        EXPECT_EQ(sheets("tablespacenameinvalid"), 1);
    }
    {
        NameBoxAnswer cancel(std::nullopt);
        dismiss("tablespacenameinvalid");
        EXPECT_EQ(cancel.asked, 1);
    }
    EXPECT_TRUE(designer->isModified());
    EXPECT_EQ(storedFiles("SYSTEM"), QStringList({"/u01/oradata/ORCL/system01.dbf 734003200"}));

    NameBoxAnswer answer(QString("TS2"));
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_EQ(storedFiles("TS2"), QStringList({"/u01/ts1.dbf 104857600"}));
    EXPECT_TRUE(listed().contains("TS2"));
    EXPECT_EQ(designer->tabTitle(), "TS2 @KORVANE_DEMO");
    EXPECT_FALSE(designer->isModified());
    EXPECT_EQ(designer->tablespace()->name(), "TS2");
    ASSERT_EQ(designer->fileList().size(), 1);
    EXPECT_EQ(designer->fileList()[0]->oldName(), "ts1.dbf");
    EXPECT_EQ(designer->sqlPreview()->type(), 1);
    EXPECT_EQ(previewText(designer), "");
}

// The storage sheet gives a dictionary-managed tablespace its DEFAULT STORAGE; locally managed, the
// button is off and no storage is written.
TEST_F(TablespaceDesignerOnDemo, TheStorageSheetGivesADefaultStorageClause)
{
    TablespaceDesign_oracle *designer = openDesigner("NewTablespace:");
    ASSERT_TRUE(designer);
    QPushButton *storage = designer->btnStorageOption();
    ASSERT_TRUE(storage);
    designer->extentManagementPopupButton()->setCurrentText("DICTIONARY");
    EXPECT_FALSE(storage->isEnabled()) << "default storage is off";
    auto *useStorage = designer->view()->findChild<QCheckBox *>("useStorageOptionButton");
    ASSERT_TRUE(useStorage);
    useStorage->click();
    ASSERT_TRUE(storage->isEnabled());
    designer->setModifiedFlag(false);

    storage->click();
    PhysicalAttributes *sheet = designer->physicalAttributesSheet();
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::ApplicationModal);
    // A tablespace's default storage: the extents only.
    for (PhysicalAttributesControl off :
         {kPAPctUsed, kPAIniTrans, kPAMaxTrans, kPABufferPool, kPAFreelists, kPAFreelistGroups})
        EXPECT_FALSE(sheet->control(off)->isEnabled()) << off;
    QTest::keyClicks(sheet->control(kPAInitial), "64");
    qobject_cast<QComboBox *>(sheet->control(kPAInitialUnit))->setCurrentText("K");
    QTest::keyClicks(sheet->control(kPANext), "1");
    qobject_cast<QComboBox *>(sheet->control(kPANextUnit))->setCurrentText("M");
    sheet->OKButton();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(designer->isModified());

    showPage(designer, 1);
    designer->addFileButton()->click();
    typeCell(designer, 0, 0, "ts5.dbf");
    typeCell(designer, 0, 1, "10");
    typeCell(designer, 0, 2, "M");
    EXPECT_EQ(previewText(designer),
              "CREATE TABLESPACE \"<tablespace_name>\" DATAFILE '/u01/oradata/ORCL/ts5.dbf' "
              "SIZE 10M DEFAULT  STORAGE( INITIAL 64 K NEXT 1 M) EXTENT MANAGEMENT "
              "DICTIONARY;");
    NameBoxAnswer answer(QString("TS5"));
    designer->saveBtn()->click();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    auto connection = main->GetSelectedServer()->sqlConnection();
    auto result = connection->queryString("SELECT INITIAL_EXTENT || ' ' || NEXT_EXTENT FROM DBA_TABLESPACES "
                                          "WHERE TABLESPACE_NAME = 'TS5'");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->fetchRowAsArray().toList().value(0).toString(), "65536 1048576");

    // Locally managed: the button goes off and the clause with it.
    TablespaceDesign_oracle *local = openDesigner("NewTablespace:");
    ASSERT_TRUE(local);
    local->view()->findChild<QCheckBox *>("useStorageOptionButton")->click();
    local->btnStorageOption()->click();
    QTest::keyClicks(local->physicalAttributesSheet()->control(kPAInitial), "64");
    local->physicalAttributesSheet()->OKButton();
    local->extentManagementPopupButton()->setCurrentText("LOCAL");
    EXPECT_FALSE(local->btnStorageOption()->isEnabled());
    EXPECT_FALSE(previewText(local).contains("STORAGE")) << previewText(local).toStdString();
}

// The compression is written only in the DEFAULT clause, so its pop-up takes a choice only while
// Default Storage is ticked on a permanent tablespace: a compression chosen there is never dropped.
TEST_F(TablespaceDesignerOnDemo, CompressionIsChosenOnlyWithDefaultStorage)
{
    TablespaceDesign_oracle *designer = openDesigner("NewTablespace:");
    ASSERT_TRUE(designer);
    showPage(designer, 0);
    QComboBox *compression = designer->tableCompressionPopupButton();
    auto *useStorage = designer->view()->findChild<QCheckBox *>("useStorageOptionButton");
    ASSERT_TRUE(useStorage);
    const auto pick = [](QComboBox *popup, const QString &title) {
        QTest::keyClick(popup, Qt::Key_Home);
        for (int step = 0; step < popup->count() && popup->currentText() != title; ++step)
            QTest::keyClick(popup, Qt::Key_Down);
        return popup->currentText();
    };
    const auto tick = [&] {
        QTest::mouseClick(useStorage, Qt::LeftButton, Qt::NoModifier, QPoint(6, useStorage->height() / 2));
    };
    ASSERT_EQ(designer->typePopupButton()->currentText(), "PERMANENT");
    ASSERT_FALSE(useStorage->isChecked());
    EXPECT_FALSE(compression->isEnabled()) << "permanent without default storage";

    tick();
    ASSERT_TRUE(useStorage->isChecked());
    EXPECT_TRUE(compression->isEnabled());
    ASSERT_EQ(pick(compression, "COMPRESS"), "COMPRESS");
    showPage(designer, 1);
    designer->addFileButton()->click();
    typeCell(designer, 0, 0, "tc.dbf");
    typeCell(designer, 0, 1, "10");
    typeCell(designer, 0, 2, "M");
    EXPECT_TRUE(previewText(designer).contains(" DEFAULT COMPRESS")) << previewText(designer).toStdString();

    showPage(designer, 0);
    ASSERT_EQ(pick(designer->typePopupButton(), "TEMPORARY"), "TEMPORARY");
    EXPECT_FALSE(compression->isEnabled()) << "temporary";
    ASSERT_EQ(pick(designer->typePopupButton(), "PERMANENT"), "PERMANENT");
    EXPECT_TRUE(compression->isEnabled()) << "permanent with default storage";

    tick();
    ASSERT_FALSE(useStorage->isChecked());
    EXPECT_FALSE(compression->isEnabled());
    EXPECT_FALSE(previewText(designer).contains("COMPRESS")) << previewText(designer).toStdString();
}

TEST_F(TablespaceDesignerOnDemo, FileEditsRunDropAddResizeAndARenameWaitsForOffline)
{
    // The data files as the designer opens and after each Save are read off the GUI thread.
    const GuiThreadWatched watched;
    TablespaceDesign_oracle *designer = openDesigner("TablespaceProperties:", "TS1");
    ASSERT_TRUE(designer);
    EXPECT_EQ(designer->tabTitle(), "TS1 @KORVANE_DEMO");
    ASSERT_EQ(designer->fileList().size(), 3);
    EXPECT_EQ(designer->fileList()[0]->size(), 10485760);
    // Unedited: nothing to preview, nothing run.
    EXPECT_EQ(previewText(designer), "");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    EXPECT_FALSE(designer->isModified());
    saveScreenshot(main->window(), "tablespace-general");

    showPage(designer, 1);
    selectFile(designer, 1);
    designer->deleteFileButton()->click(); // b.dbf
    designer->addFileButton()->click();
    typeCell(designer, 2, 0, "d.dbf");
    typeCell(designer, 2, 1, "5");
    typeCell(designer, 2, 2, "M");
    typeCell(designer, 1, 1, "20"); // c.dbf
    typeCell(designer, 1, 2, "M");
    saveScreenshot(main->window(), "tablespace-files");
    EXPECT_EQ(previewText(designer), "ALTER TABLESPACE TS1 DROP DATAFILE '/u01/b.dbf';\n/\n"
                                     "ALTER DATABASE DATAFILE '/u01/c.dbf' RESIZE 20M;\n/\n"
                                     "ALTER TABLESPACE TS1 ADD DATAFILE '/u01/oradata/ORCL/d.dbf' SIZE 5M;");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_EQ(storedFiles("TS1"),
              QStringList({"/u01/a.dbf 10485760", "/u01/c.dbf 20971520", "/u01/oradata/ORCL/d.dbf 5242880"}));
    EXPECT_FALSE(designer->isModified());

    // Online: the first file is resized, the rename of the second refused with the server's text.
    showPage(designer, 1);
    typeCell(designer, 0, 1, "30");
    typeCell(designer, 0, 2, "M");
    typeCell(designer, 1, 0, "z.dbf");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_TRUE(saveError());
    EXPECT_TRUE(saveError()->informativeText().contains("ORA-01511: error in renaming log/data files"))
        << saveError()->informativeText().toStdString();
    delete saveError();
    EXPECT_TRUE(designer->isModified());
    EXPECT_EQ(storedFiles("TS1").first(), "/u01/a.dbf 31457280");

    // Offline first, then the rename in its two-space form.
    showPage(designer, 0);
    designer->offlineButton()->click();
    // The save runs again against the tablespace as loaded: the resize too.
    EXPECT_EQ(previewText(designer),
              "ALTER DATABASE DATAFILE '/u01/a.dbf' RESIZE 30M;\n/\n"
              "ALTER TABLESPACE TS1 RENAME DATAFILE  '/u01/c.dbf' TO  '/u01/z.dbf';\n/\n"
              "ALTER TABLESPACE TS1 OFFLINE;");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_TRUE(saveError());
    delete saveError();
    // The rename is refused while online again; OFFLINE alone goes first.
    typeCell(designer, 1, 0, "c.dbf");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_TRUE(designer->offlineButton()->isChecked());
    typeCell(designer, 1, 0, "z.dbf");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_EQ(storedFiles("TS1").at(1), "/u01/z.dbf 20971520");
}

TEST_F(TablespaceDesignerOnDemo, ABlockSizeChangeRunsNothingAndTheUserIsTold)
{
    // A double click on the listed tablespace opens it; a second brings the same tab forward.
    listKind(19);
    selectListed("TS1");
    main->DoubleClickMajorView(main->majoroutlineview());
    main->DoubleClickMajorView(main->majoroutlineview());
    ASSERT_EQ(openTabs<TablespaceDesign_oracle>().size(), 1);
    TablespaceDesign_oracle *designer = openTabs<TablespaceDesign_oracle>().first();
    EXPECT_EQ(designer->tablespace()->name(), "TS1");
    EXPECT_EQ(designer->blockSizeComboBox()->currentText(), "8192");
    designer->blockSizeComboBox()->setCurrentText("16384");
    EXPECT_TRUE(designer->isModified());
    // The preview shows what Save runs: nothing, and no remark dressed as a statement.
    EXPECT_EQ(previewText(designer), "");
    showPage(designer, 0);
    designer->offlineButton()->click();
    EXPECT_EQ(previewText(designer), "ALTER TABLESPACE TS1 OFFLINE;");
    showPage(designer, 0);
    designer->offlineButton()->click();
    EXPECT_EQ(previewText(designer), "");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    EXPECT_FALSE(saveError());
    EXPECT_EQ(sheets("tablespaceeditsnotsaved"), 1);
    EXPECT_FALSE(designer->isModified());
    EXPECT_EQ(designer->blockSizeComboBox()->currentText(), "8192");

    // A size that is not digits and a unit is refused before anything runs.
    designer->minExtentSizeTextField()->setText("1 OFFLINE");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    EXPECT_EQ(sheets("tablespacesizeinvalid"), 1);
    EXPECT_TRUE(designer->isModified());
}

TEST_F(TablespaceDesignerOnDemo, AFileWithoutANameStopsAddingAndSizesReadTheirLeadingDigits)
{
    TablespaceDesign_oracle *designer = openDesigner("TablespaceProperties:", "TS1");
    ASSERT_TRUE(designer);
    showPage(designer, 1);
    designer->addFileButton()->click();
    ASSERT_EQ(designer->fileList().size(), 4);
    designer->addFileButton()->click();
    EXPECT_EQ(designer->fileList().size(), 4);
    EXPECT_EQ(sheets("filenamemustbeentered"), 1);
    EXPECT_EQ(designer->fileTableView()->currentRow(), 3);
    EXPECT_EQ(designer->fileTableView()->currentColumn(), 0);
    dismiss("filenamemustbeentered");
    typeCell(designer, 3, 1, "12abc");
    EXPECT_EQ(designer->fileList()[3]->size(), 12);
    typeCell(designer, 3, 1, "abc");
    EXPECT_EQ(designer->fileList()[3]->size(), 0);

    // Moving to another row while it has no name asks for it again.
    selectFile(designer, 0);
    EXPECT_EQ(sheets("filenamemustbeentered"), 1);
    EXPECT_EQ(designer->fileTableView()->currentRow(), 3);
    dismiss("filenamemustbeentered");
    typeCell(designer, 3, 0, "e.dbf");

    // OFF disables NEXT, MAXSIZE and unlimited; the empty item enables them and stores unset.
    selectFile(designer, 0);
    EXPECT_EQ(sheets("filenamemustbeentered"), 0);
    designer->autoextendPopupButton()->setCurrentIndex(2);
    emit designer->autoextendPopupButton()->activated(2);
    EXPECT_FALSE(designer->nextSizeTextField()->isEnabled() || designer->maxSizeTextField()->isEnabled() ||
                 designer->unlimitedMaxButton()->isEnabled());
    designer->autoextendPopupButton()->setCurrentIndex(0);
    emit designer->autoextendPopupButton()->activated(0);
    EXPECT_TRUE(designer->nextSizeTextField()->isEnabled() && designer->maxSizeTextField()->isEnabled());
    EXPECT_EQ(designer->fileList()[0]->autoextend(), 0);
}

// The grid as the user types it, on a freshly opened designer: a double click opens a cell, Return
// commits it. The size cell shows the number stored and saved; the unit cell offers the size units.
TEST_F(TablespaceDesignerOnDemo, TheFileGridShowsWhatIsStoredAndOffersTheSizeUnits)
{
    TablespaceDesign_oracle *designer = openDesigner("NewTablespace:");
    ASSERT_TRUE(designer);
    showPage(designer, 1);
    QTableWidget *grid = designer->fileTableView();
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), Localized("size"));
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), Localized("unit"));
    QTest::mouseClick(designer->addFileButton(), Qt::LeftButton);
    auto *nameEditor = grid->viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(nameEditor);
    QTest::keyClicks(nameEditor, "ts9.dbf");
    // Return commits on the next turn of the event loop.
    QTest::keyClick(nameEditor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(designer->fileList()[0]->name(), "ts9.dbf");
    // Opens a cell with a double click and answers its editor.
    const auto openCell = [grid](int column) -> QWidget * {
        const QPoint at = grid->visualItemRect(grid->item(0, column)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        // A closed editor lingers hidden until it is deleted.
        for (QWidget *editor :
             grid->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (editor->isVisible())
                return editor;
        return nullptr;
    };
    auto *sizeEditor = qobject_cast<QLineEdit *>(openCell(1));
    ASSERT_TRUE(sizeEditor);
    sizeEditor->selectAll();
    QTest::keyClicks(sizeEditor, "12abc");
    QTest::keyClick(sizeEditor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(designer->fileList()[0]->size(), 12);
    EXPECT_EQ(grid->item(0, 1)->text(), "12");

    auto *unitEditor = qobject_cast<QComboBox *>(openCell(2));
    ASSERT_TRUE(unitEditor);
    QStringList offered;
    for (int i = 0; i < unitEditor->count(); ++i)
        offered << unitEditor->itemText(i);
    EXPECT_EQ(offered, QStringList({"K", "M", "G", "T"}));
    ASSERT_TRUE(unitEditor->isEditable());
    QTest::keyClicks(unitEditor->lineEdit(), "M");
    QTest::keyClick(unitEditor->lineEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(designer->fileList()[0]->sizeUnit(), "M");
    EXPECT_EQ(grid->item(0, 2)->text(), "M");
    EXPECT_TRUE(previewText(designer).contains("'/u01/oradata/ORCL/ts9.dbf' SIZE 12M;"))
        << previewText(designer).toStdString();
}

// Rows 1 and 3 of five chosen with a click and a Ctrl-click on their row headers, then Delete: the
// former rows 0, 2 and 4 stay, in order, and no row stays chosen.
TEST_F(TablespaceDesignerOnDemo, DeletingChosenRowsKeepsTheOthersInOrder)
{
    TablespaceDesign_oracle *designer = openDesigner("NewTablespace:");
    ASSERT_TRUE(designer);
    showPage(designer, 1);
    QTableWidget *grid = designer->fileTableView();
    for (const char *name : {"f0.dbf", "f1.dbf", "f2.dbf", "f3.dbf", "f4.dbf"}) {
        QTest::mouseClick(designer->addFileButton(), Qt::LeftButton);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(editor);
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    QHeaderView *rows = grid->verticalHeader();
    const auto rowAt = [rows](int row) {
        return QPoint(rows->width() / 2, rows->sectionViewportPosition(row) + 5);
    };
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rowAt(1));
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::ControlModifier, rowAt(3));
    QTest::mouseClick(designer->deleteFileButton(), Qt::LeftButton);
    QStringList names;
    for (const auto &file : designer->fileList())
        names << file->name();
    EXPECT_EQ(names, QStringList({"f0.dbf", "f2.dbf", "f4.dbf"}));
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_TRUE(grid->selectedRanges().isEmpty());
    EXPECT_FALSE(designer->pathTextField()->isEnabled());
}

// The bottom bar's Delete on a fresh tablespace list: off with no row chosen (it had nothing to
// delete), on once the user clicks a row.
TEST_F(TablespaceDesignerOnDemo, DeleteWaitsForAChosenTablespace)
{
    listKind(19);
    ColorOutlineView *list = main->majoroutlineview();
    ASSERT_FALSE(list->selectionModel()->hasSelection()) << "a fresh list chooses nothing";
    auto *remove = qobject_cast<QAbstractButton *>(main->mainTab()->bottomBarButtonWithKey("remove"));
    ASSERT_TRUE(remove);
    EXPECT_FALSE(remove->isEnabled());
    QAbstractItemModel *model = main->objectListModel();
    int row = 0;
    while (row < model->rowCount() && model->index(row, 0).data().toString() != "TS1")
        ++row;
    ASSERT_LT(row, model->rowCount()) << "TS1 is listed";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(model->index(row, 0)).center());
    EXPECT_TRUE(RunEventsUntil([&] { return remove->isEnabled(); }, 5000)) << "a chosen row can be deleted";
}

template <const char *Banner> class TablespaceDesignerOnRelease : public TablespaceDesignerOnDemo
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = TablespaceDesignerOnDemo::serverArgs();
        args.insert(args.end(), {"--banner", Banner});
        return args;
    }
};

const char kRelease92[] = "Oracle9i Enterprise Edition Release 9.2.0.1.0 - Production";
const char kRelease112[] = "Oracle Database 11g Enterprise Edition Release 11.2.0.4.0 - 64bit Production";
using TablespaceDesignerOn92 = TablespaceDesignerOnRelease<kRelease92>;
using TablespaceDesignerOn112 = TablespaceDesignerOnRelease<kRelease112>;

TEST_F(TablespaceDesignerOn92, TemporaryKeepsLoggingAndOfflineAndLaterControlsAreHidden)
{
    TablespaceDesign_oracle *designer = openDesigner("NewTablespace:");
    ASSERT_TRUE(designer);
    QWidget *view = designer->view();
    for (QWidget *hidden :
         std::initializer_list<QWidget *>{designer->fileTypePopupButton(), designer->flashbackPopupButton(),
                                          designer->retentionGuanteeButton(),
                                          designer->tablespaceGroupComboBox(), designer->encryptionBox()})
        EXPECT_FALSE(hidden->isVisibleTo(view)) << hidden->objectName().toStdString();
    EXPECT_EQ(designer->uniformSizeComboBox()->findText("G"), -1);
    EXPECT_EQ(designer->nextSizeComboBox()->findText("T"), -1);
    designer->typePopupButton()->setCurrentText("TEMPORARY");
    EXPECT_TRUE(designer->loggingPopupButton()->isEnabled());
    EXPECT_TRUE(designer->offlineButton()->isEnabled());
    saveScreenshot(main->window(), "tablespace-92-general");
    showPage(designer, 1);
    saveScreenshot(main->window(), "tablespace-92-files");
}

TEST_F(TablespaceDesignerOn112, CompressionOffersCompressForAndEncryptionShows)
{
    TablespaceDesign_oracle *designer = openDesigner("NewTablespace:");
    ASSERT_TRUE(designer);
    QComboBox *compression = designer->tableCompressionPopupButton();
    EXPECT_NE(compression->findText("COMPRESS FOR ALL OPERATIONS"), -1);
    EXPECT_NE(compression->findText("COMPRESS FOR DIRECT_LOAD OPERATIONS"), -1);
    EXPECT_TRUE(designer->encryptionBox()->isVisibleTo(designer->view()));
    designer->typePopupButton()->setCurrentText("TEMPORARY");
    EXPECT_FALSE(designer->loggingPopupButton()->isEnabled());
    EXPECT_FALSE(designer->offlineButton()->isEnabled());
    EXPECT_TRUE(designer->tablespaceGroupComboBox()->isEnabled());
    designer->typePopupButton()->setCurrentText("PERMANENT");
    saveScreenshot(main->window(), "tablespace-112-general");
    showPage(designer, 1);
    saveScreenshot(main->window(), "tablespace-112-files");
}

} // namespace
