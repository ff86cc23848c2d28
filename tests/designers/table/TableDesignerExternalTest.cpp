// An external table in the table designer on the stand-in: a new one's driver, directory, access
// parameters and locations saved and listed by the dictionary, an existing one shown with its
// driver fixed, a location without a file refused before the save, and a value the server
// refuses kept in the edited tab. With
// KORVANE_SCREENSHOT_DIR set, a picture of the external properties page is saved there.
#include "TableDesignerSaving.h"
#include "support/DesignerJobs.h"

#include "designers/table/TableExternalPages.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTableView>

namespace {

// Runs the external-table tests on a server that has two extra directories and one external table,
// EXT_T, stored with the Data Pump driver and the single location a.dmp. The tests open EXT_T or
// build a new table, change it through the page's widgets, and compare the designer's modified
// table, the statements logged during a save and the dictionary's rows. The expected counts and
// values of the loaded table come from the one CREATE statement in beforeStart, so changing that
// statement changes them.
class TableDesignerExternal : public TableDesignerSave
{
protected:
    // Keeps the base arguments and appends a flag and a NAME=path value for each directory, four
    // strings in total. DATA_DIR has to exist because EXT_T names it as its default; LOG_DIR gives
    // the tests a second directory, so a location can differ from the table's default.
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = TableDesignerSave::serverArgs();
        for (const char *directory : {"DATA_DIR=/tmp", "LOG_DIR=/tmp"}) {
            args.push_back("--directory");
            args.push_back(directory);
        }
        return args;
    }
    // The driver and the reject limit differ from those of a new table, which starts with
    // ORACLE_LOADER and falls back to 0. A page that showed defaults in place of the loaded values
    // would therefore be noticed.
    QStringList beforeStart() const override
    {
        return {"CREATE TABLE EXT_T (A NUMBER, B VARCHAR2(20)) ORGANIZATION EXTERNAL (TYPE ORACLE_DATAPUMP "
                "DEFAULT DIRECTORY DATA_DIR ACCESS PARAMETERS (NOLOGFILE) LOCATION ('a.dmp')) REJECT LIMIT "
                "UNLIMITED"};
    }
    // Callers ask for the editor again after opening a cell and check it before use; they do not
    // keep the pointer across endEditing().
    static QWidget *gridEditor(TableExternalPropertiesPage *page)
    {
        return page->locationSpecificationsGrid->cellEditor();
    }
};

// Checks every setting at up to three stages: in modifiedTable() after the widget changes, in the
// single statement sent, and in the dictionary after the save. A failure thus tells a page that
// did not store a value from wrong SQL or a refusal by the server.
TEST_F(TableDesignerExternal, ANewExternalTableSavesItsDriverDirectoryParametersAndLocations)
{
    TableDesign_oracle *designer = newTable("NewExternalTable:");
    ASSERT_TRUE(designer);
    typeAndTab(designer, "A");
    designer->fieldsgrid()->endEditing();
    dismissAlerts();
    // The guessed VARCHAR2 with the length the server asks for.
    designer->fieldsModel()->setData(designer->fieldsModel()->index(0, FieldsGridModel::Length), "10",
                                     Qt::EditRole);
    TableExternalPropertiesPage *page = designer->externalPage();
    ASSERT_TRUE(page && designer->accessParametersPage());
    EXPECT_EQ(page->popupAccessDriverType->currentText(), "ORACLE_LOADER");
    EXPECT_TRUE(page->popupAccessDriverType->isEnabled());
    EXPECT_EQ(designer->modifiedTable()->accessDriverType(), "ORACLE_LOADER");
    designer->selectPage(TABLE_EXTERNAL_PROPERTIES_ID);
    const int data = page->comboDefaultDirectory->findText("DATA_DIR");
    // findText gives -1 for a missing entry, and setting that index would merely clear the combo
    // box, so the test stops here instead.
    ASSERT_GE(data, 0);
    page->comboDefaultDirectory->setCurrentIndex(data);
    // Qt emits textActivated for a user's choice but not for setCurrentIndex, so the signal is
    // sent by hand; without it a handler connected to it would not learn of DATA_DIR.
    emit page->comboDefaultDirectory->textActivated("DATA_DIR");

    // The button is a toggle. The first click stores UNLIMITED and disables the text, the second
    // leaves 0, which is the limit that the statement and the dictionary show later.
    page->rejectUnlimitedButton->click();
    EXPECT_EQ(designer->modifiedTable()->rejectLimit(), "UNLIMITED");
    EXPECT_FALSE(page->txtRejectLimit->isEnabled());
    page->rejectUnlimitedButton->click();
    EXPECT_EQ(designer->modifiedTable()->rejectLimit(), "0");

    // The file first, then the directory chosen: the row keeps its file.
    page->addLocationButton->click();
    ASSERT_TRUE(gridEditor(page));
    EXPECT_EQ(page->locationSpecificationsGrid->currentIndex().column(), LocationsGridModel::Directory);
    page->endEditing();
    QAbstractItemModel *locations = page->locationsModel;
    // The quote in the file name is deliberate: the statement has to carry it doubled, as
    // 'it''s.csv', while the dictionary gives it back single.
    locations->setData(locations->index(0, LocationsGridModel::Location), "it's.csv", Qt::EditRole);
    // Kept to compare after the directory is chosen. The list must then hold another entry, so a
    // location taken from it before an edit no longer stands for the row.
    const auto firstLocation = designer->modifiedTable()->locationList().value(0);
    page->locationSpecificationsGrid->edit(locations->index(0, LocationsGridModel::Directory));
    auto *combo = qobject_cast<QComboBox *>(gridEditor(page));
    ASSERT_TRUE(combo);
    combo->setCurrentIndex(combo->findText("LOG_DIR"));
    page->endEditing();
    EXPECT_EQ(locations->index(0, LocationsGridModel::Directory).data().toString(), "LOG_DIR");
    EXPECT_EQ(locations->index(0, LocationsGridModel::Location).data().toString(), "it's.csv");
    EXPECT_NE(designer->modifiedTable()->locationList().value(0), firstLocation) << "replaced, not changed";
    saveScreenshot(main->window(), "table-external-properties");

    QTest::keyClicks(designer->accessParametersPage()->accessParameters, "FIELDS TERMINATED BY ','");
    // Logging starts just before the save, so the one statement expected below is the save's own.
    // The name answer must also exist before the click, because saving an unnamed table asks for a
    // name.
    startLogging();
    NameBoxAnswer answer(QString("EXT_NEW"));
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    // The text after the assertion is evaluated only when it fails, which is when saveError() is
    // not null.
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    const QStringList sent = sentChanges();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(
        sent.first().endsWith("ORGANIZATION EXTERNAL (TYPE ORACLE_LOADER DEFAULT DIRECTORY \"DATA_DIR\" "
                              "ACCESS PARAMETERS (FIELDS TERMINATED BY ',') LOCATION "
                              "(\"LOG_DIR\":'it''s.csv')) REJECT LIMIT 0"))
        << sent.first().toStdString();
    EXPECT_EQ(
        rows("SELECT TYPE_NAME, DEFAULT_DIRECTORY_NAME, REJECT_LIMIT FROM ALL_EXTERNAL_TABLES WHERE OWNER = "
             "'DEMO' AND TABLE_NAME = 'EXT_NEW'"),
        "ORACLE_LOADER,DATA_DIR,0");
    EXPECT_EQ(rows("SELECT DIRECTORY_NAME, LOCATION FROM ALL_EXTERNAL_LOCATIONS WHERE OWNER = 'DEMO' AND "
                   "TABLE_NAME = 'EXT_NEW'"),
              "LOG_DIR,it's.csv");
    EXPECT_FALSE(designer->isModified());
    // The table now exists on the server, so its driver is fixed just as for a loaded one. The
    // page is fetched again from the designer instead of through the earlier pointer.
    EXPECT_FALSE(designer->externalPage()->popupAccessDriverType->isEnabled());
}

TEST_F(TableDesignerExternal, AnExistingExternalTableShowsItsSettingsWithTheDriverFixed)
{
    TableDesign_oracle *designer = designTable("EXT_T");
    ASSERT_TRUE(designer);
    TableExternalPropertiesPage *page = designer->externalPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->popupAccessDriverType->currentText(), "ORACLE_DATAPUMP");
    EXPECT_FALSE(page->popupAccessDriverType->isEnabled());
    EXPECT_EQ(page->comboDefaultDirectory->currentText(), "DATA_DIR");
    EXPECT_TRUE(page->rejectUnlimitedButton->isChecked());
    EXPECT_FALSE(page->txtRejectLimit->isEnabled());
    EXPECT_EQ(designer->accessParametersPage()->accessParameters->toPlainText(), "NOLOGFILE");
    EXPECT_EQ(page->locationsModel->rowCount(), 1);
    EXPECT_FALSE(designer->isModified());
    // Loading alone must not count as a change: no statements and no modified flag before the
    // first edit.
    EXPECT_EQ(designer->previewStatements(false), QStringList());

    // A location without a file stops the save on its cell.
    page->addLocationButton->click();
    page->endEditing();
    startLogging();
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    QMessageBox *alert = nullptr;
    // Alerts that were closed earlier may still be children of the window, so the visible one is
    // looked for.
    for (QMessageBox *box : main->window()->findChildren<QMessageBox *>("locationCheckAlert"))
        alert = box->isVisible() ? box : alert;
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->informativeText(), Localized("locationmustenter_oracle"));
    // Row 0 is a.dmp and row 1 the location just added, so the current cell is the empty file name
    // that stopped the save. The empty log below shows that the check came before anything was
    // sent.
    EXPECT_EQ(page->locationSpecificationsGrid->currentIndex(),
              page->locationsModel->index(1, LocationsGridModel::Location));
    EXPECT_EQ(designer->selectedPageIdentifier(), TABLE_EXTERNAL_PROPERTIES_ID);
    EXPECT_EQ(sentChanges(), QStringList());
    alert->done(0);
}

// Locations are deleted with the page's button after a confirmation: Cancel keeps them, OK takes the
// selected rows away, the tab shows the table edited, and the save leaves the server the one kept.
TEST_F(TableDesignerExternal, SelectedLocationsAreDeletedAfterTheConfirmationAndTheSaveKeepsTheRest)
{
    TableDesign_oracle *designer = designTable("EXT_T");
    ASSERT_TRUE(designer);
    designer->selectPage(TABLE_EXTERNAL_PROPERTIES_ID);
    TableExternalPropertiesPage *page = designer->externalPage();
    ASSERT_TRUE(page);
    QTableView *grid = page->locationSpecificationsGrid;
    for (const char *file : {"b.dmp", "c.dmp"}) { // typed into the new row's cells
        page->addLocationButton->click();
        auto *directory = qobject_cast<QComboBox *>(gridEditor(page));
        ASSERT_TRUE(directory) << file;
        directory->setCurrentIndex(directory->findText("DATA_DIR"));
        page->endEditing();
        const QModelIndex location =
            page->locationsModel->index(grid->currentIndex().row(), LocationsGridModel::Location);
        grid->setCurrentIndex(location);
        grid->edit(location);
        auto *text = qobject_cast<QLineEdit *>(gridEditor(page));
        ASSERT_TRUE(text) << file;
        QTest::keyClicks(text, file);
        page->endEditing();
    }
    // The rows are now a.dmp, b.dmp and c.dmp. Rows 0 and 2 get deleted, and they do not touch:
    // once row 0 is gone c.dmp sits at row 1, so removing by outdated row numbers would take the
    // wrong file or none.
    ASSERT_EQ(page->locationsModel->rowCount(), 3);
    const auto clickRow = [&](int row, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(
            grid->viewport(), Qt::LeftButton, modifiers,
            grid->visualRect(page->locationsModel->index(row, LocationsGridModel::Location)).center());
    };
    // Presses the button with that text in the visible confirmation; false means that no
    // confirmation was open.
    const auto answer = [&](const QString &button) {
        QMessageBox *ask = nullptr;
        for (QMessageBox *box : main->window()->findChildren<QMessageBox *>("deleteLocationAlert"))
            ask = box->isVisible() ? box : ask;
        if (!ask)
            return false;
        for (QAbstractButton *b : ask->buttons())
            if (b->text() == button)
                b->click();
        return true;
    };
    // Cancel comes first. The second round can select row 2 only if Cancel kept all three rows,
    // and its plain click on row 0 replaces the selection left over from the first round.
    for (const QString &button : {Localized("cancel"), Localized("ok")}) {
        clickRow(0, Qt::NoModifier);
        clickRow(2, Qt::ControlModifier);
        ASSERT_EQ(grid->selectionModel()->selectedRows().size(), 2) << button.toStdString();
        QTest::mouseClick(page->deleteLocationButton, Qt::LeftButton);
        ASSERT_TRUE(answer(button)) << "the confirmation";
    }
    ASSERT_EQ(page->locationsModel->rowCount(), 1);
    EXPECT_EQ(page->locationsModel->index(0, LocationsGridModel::Location).data().toString(), "b.dmp");
    EXPECT_TRUE(designer->isModified());
    EXPECT_TRUE(grid->selectionModel()->selectedRows().isEmpty()) << "two deleted: nothing selected";

    startLogging();
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_EQ(rows("SELECT DIRECTORY_NAME, LOCATION FROM ALL_EXTERNAL_LOCATIONS WHERE OWNER = 'DEMO' AND "
                   "TABLE_NAME = 'EXT_T'"),
              "DATA_DIR,b.dmp");
    EXPECT_FALSE(designer->isModified());
}

// The degree text shows what the statement takes: "3q" stayed on screen while the statement said
// PARALLEL 3.
TEST_F(TableDesignerExternal, TheDegreeTextShowsWhatTheStatementTakes)
{
    TableDesign_oracle *designer = designTable("EXT_T");
    ASSERT_TRUE(designer);
    designer->selectPage(TABLE_EXTERNAL_PROPERTIES_ID);
    TableExternalPropertiesPage *page = designer->externalPage();
    ASSERT_TRUE(page);
    page->externalParallelButton->click();
    ASSERT_TRUE(page->txtExternalParallelDegree->isEnabled());
    QTest::keyClicks(page->txtExternalParallelDegree, "3q");
    EXPECT_EQ(page->txtExternalParallelDegree->text(), QString("3"));
    const QString statements = designer->previewStatements(false).join('\n');
    EXPECT_TRUE(statements.contains("PARALLEL 3")) << statements.toStdString();
}

// Unlike the parallel degree, the limit is not filtered while typing, so the server is the one to
// refuse it. The refusal must leave the typed text in the designer and UNLIMITED in the
// dictionary.
TEST_F(TableDesignerExternal, ARejectLimitTheServerRefusesKeepsTheTabEditedWithItsValues)
{
    TableDesign_oracle *designer = designTable("EXT_T");
    ASSERT_TRUE(designer);
    TableExternalPropertiesPage *page = designer->externalPage();
    ASSERT_TRUE(page);
    page->rejectUnlimitedButton->click();
    QTest::keyClicks(page->txtRejectLimit, "many");
    EXPECT_EQ(designer->modifiedTable()->rejectLimit(), "many") << "taken as typed";
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    KRVScrollableAlert *error = saveError();
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->informativeText().contains("ORA-00922")) << error->informativeText().toStdString();
    error->done(0);
    EXPECT_TRUE(designer->isModified());
    EXPECT_EQ(page->txtRejectLimit->text(), "many");
    EXPECT_FALSE(page->rejectUnlimitedButton->isChecked());
    EXPECT_EQ(
        rows("SELECT REJECT_LIMIT FROM ALL_EXTERNAL_TABLES WHERE OWNER = 'DEMO' AND TABLE_NAME = 'EXT_T'"),
        "UNLIMITED");
}

// An ordinary table's fields grid and an external one's share the name of their layout: the
// external grid keeps its own four columns; the locations grid keeps its layout for the next designer.
TEST_F(TableDesignerExternal, TheFieldsAndLocationsGridsKeepTheirLayouts)
{
    // The modified flag is cleared before the tab is closed, and deferred deletes are sent at
    // once, so the old designer is destroyed before the next one opens and reads its layout.
    const auto close = [](TableDesign *designer) {
        designer->setModifiedFlag(false);
        tabOf(designer)->tabView()->tabControl()->closeTab(tabOf(designer));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    TableDesign_oracle *emp = designTable("EMP");
    ASSERT_TRUE(emp);
    emp->fieldsgrid()->horizontalHeader()->resizeSection(0, 81);
    close(emp);

    TableDesign_oracle *designer = designTable("EXT_T");
    ASSERT_TRUE(designer);
    QHeaderView *fields = designer->fieldsgrid()->horizontalHeader();
    ASSERT_EQ(fields->count(), 4);
    // The width 81 set on EMP's grid arrives here, which shows that the two grids share a layout.
    // The loop then checks that no column of the external grid became hidden or changed its place
    // because of it.
    EXPECT_EQ(fields->sectionSize(0), 81);
    for (int column = 0; column < fields->count(); ++column) {
        EXPECT_FALSE(fields->isSectionHidden(column)) << column;
        EXPECT_EQ(fields->logicalIndex(column), column);
    }
    ASSERT_TRUE(designer->externalPage());
    designer->externalPage()->locationSpecificationsGrid->horizontalHeader()->resizeSection(
        LocationsGridModel::Location, 123);
    close(designer);

    TableDesign_oracle *again = designTable("EXT_T");
    ASSERT_TRUE(again && again->externalPage());
    EXPECT_EQ(again->externalPage()->locationSpecificationsGrid->horizontalHeader()->sectionSize(
                  LocationsGridModel::Location),
              123);
}

} // namespace
