// The table designer in the program on the stand-in: New Table from the main window with its
// first field in edit, typing names and types through the grid's editors, Tab walking and adding
// rows only when every row is complete, Escape, the field commands and the key; Design Table from
// the main window and from the table data window; the page sets of external and index-organized
// tables. With KORVANE_SCREENSHOT_DIR set, a picture of the fields page is saved there.
#include "TableDesignerOnDemo.h"

#include "designers/common/SQLPreview.h"
#include "designers/table/FieldPropertiesPane.h"
#include "mainwindow/AddressOpener.h"
#include "mainwindow/KorvaneMainResources.h"
#include "model/TAdmPrimaryKeyDef.h"
#include "ui/dialogs/ExtEditTextField.h"
#include "ui/dialogs/OnlineDocument.h"

#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabstrip/TBXKorvaneTabStyle.h"
#include "ui/tabstrip/TBXTabBarControl.h"
#include "ui/tabstrip/TBXTabCell.h"

#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QTableView>
#include <cmath>

namespace {

TEST_F(TableDesignerOnDemo, NewTableOpensUntitledWithItsFirstFieldsNameInEdit)
{
    TableDesign_oracle *designer = newTable();
    ASSERT_TRUE(designer);
    EXPECT_EQ(designer->view()->window(), main->window());
    EXPECT_EQ(designer->tabTitle(), Localized("untitled") + " @DEMO (KORVANE_DEMO)");
    EXPECT_FALSE(designer->isModified());
    EXPECT_EQ(designer->pageIdentifiers().join(','), "1,2,3,4,5,6,7,9,preview");
    ASSERT_EQ(designer->fielddefs().size(), 1);
    EXPECT_EQ(designer->modifiedTable()->GetFieldDefs(), designer->fielddefs()) << "the same objects";
    EXPECT_EQ(designer->fielddefs().first()->getChangeStatus(), 12);
    EXPECT_TRUE(designer->fielddefs().first()->isAllowNull());
    EXPECT_TRUE(editing(designer));
    EXPECT_EQ(at(designer), designer->fieldsModel()->index(0, FieldsGridModel::Name));
    EXPECT_EQ(designer->statusString(), "1 field");
    EXPECT_TRUE(designer->CanReorderField());
}

TEST_F(TableDesignerOnDemo, NamesGuessTheirTypeAndTabAddsRowsOnlyWhenEveryRowIsComplete)
{
    TableDesign_oracle *designer = newTable();
    ASSERT_TRUE(designer);
    const char *guessed[][2] = {{"CUSTOMER_ID", "NUMBER"},
                                {"ORDER_DATE", "DATE"},
                                {"UNIT_PRICE", "NUMBER"},
                                {"NOTE", "VARCHAR2"},
                                {"PAGE_COUNT", "VARCHAR2"}};
    for (int row = 0; row < 5; ++row) {
        typeAndTab(designer, guessed[row][0]);
        EXPECT_TRUE(editing(designer)) << row;
        EXPECT_EQ(at(designer), designer->fieldsModel()->index(row, FieldsGridModel::Type)) << row;
        // Name, Type, Length and Scale, the Not Null box and the key: Tab in the last adds a row.
        tab(designer, 5);
        ASSERT_EQ(designer->fielddefs().size(), row + 2) << row;
        EXPECT_EQ(at(designer), designer->fieldsModel()->index(row + 1, FieldsGridModel::Name)) << row;
    }
    designer->fieldsgrid()->endEditing();
    EXPECT_EQ(types(designer->fielddefs()).join(','), "NUMBER,DATE,NUMBER,VARCHAR2,VARCHAR2,")
        << "a name left empty guesses nothing";
    EXPECT_EQ(names(designer->modifiedTable()->GetFieldDefs()).join(','),
              "CUSTOMER_ID,ORDER_DATE,UNIT_PRICE,NOTE,PAGE_COUNT,");
    EXPECT_TRUE(designer->isModified());
    EXPECT_EQ(designer->statusString(), "6 fields");
    saveScreenshot(main->window(), "table-new-fields");

    // The sixth row has no name: Tab through it to its end refuses the new row and edits the name.
    designer->fieldsgrid()->setCurrentIndex(designer->fieldsModel()->index(5, FieldsGridModel::PrimaryKey));
    designer->fieldsgrid()->setFocus();
    tab(designer);
    EXPECT_EQ(designer->fielddefs().size(), 6);
    ASSERT_TRUE(fieldCheckAlert());
    EXPECT_EQ(fieldCheckAlert()->informativeText(), Localized("fieldnamemustenter"));
    EXPECT_EQ(at(designer), designer->fieldsModel()->index(5, FieldsGridModel::Name));
    EXPECT_TRUE(designer->errorFound());
    dismissAlerts();
    EXPECT_FALSE(designer->errorFound());
    EXPECT_TRUE(editing(designer)) << "the name to fill in is in edit";
    EXPECT_EQ(at(designer), designer->fieldsModel()->index(5, FieldsGridModel::Name));

    // A name without a type: the check edits the Type cell.
    QWidget *editor = cellEditor(designer);
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, "X");
    QTest::keyClick(editor, Qt::Key_Tab);
    QCoreApplication::processEvents();
    // The guessed type erased in its cell.
    auto *typeText = qobject_cast<QLineEdit *>(cellEditor(designer));
    ASSERT_TRUE(typeText);
    EXPECT_EQ(typeText->text(), "VARCHAR2");
    typeText->selectAll();
    QTest::keyClick(typeText, Qt::Key_Backspace);
    designer->commandButton("addFieldButton")->click();
    EXPECT_EQ(designer->fielddefs().size(), 6);
    ASSERT_TRUE(fieldCheckAlert());
    dismissAlerts();
    EXPECT_TRUE(editing(designer));
    EXPECT_EQ(at(designer), designer->fieldsModel()->index(5, FieldsGridModel::Type));
}

// "5x" stayed on screen while the field stored 0 and the statement said NUMBER: the cells take only
// digits (a scale a leading minus too).
TEST_F(TableDesignerOnDemo, LengthAndScaleCellsTakeOnlyTheNumberTheyShow)
{
    TableDesign_oracle *designer = newTable();
    ASSERT_TRUE(designer);
    typeAndTab(designer, "A_ID");
    designer->fieldsgrid()->endEditing();
    // What is typed into the cell, and the number the field then holds and the cell shows: a
    // letter never reaches the cell, so no part of the text is dropped unseen.
    struct Case
    {
        int column;
        const char *typed;
        int stored;
    };
    const Case cases[] = {
        {FieldsGridModel::Length, "5x", 5}, {FieldsGridModel::Length, "12abc", 12},
        {FieldsGridModel::Length, "x7", 7}, {FieldsGridModel::Length, "", 0},
        {FieldsGridModel::Scale, "-2", -2}, {FieldsGridModel::Scale, "2a", 2},
        {FieldsGridModel::Length, "-3", 3},
    };
    QAbstractItemModel *model = designer->fieldsModel();
    for (const Case &c : cases) {
        const QModelIndex cell = model->index(0, c.column);
        QWidget *viewport = designer->fieldsgrid()->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, designer->fieldsgrid()->visualRect(cell).center());
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, designer->fieldsgrid()->visualRect(cell).center());
        QCoreApplication::processEvents();
        ASSERT_TRUE(editing(designer)) << c.typed;
        auto *line = qobject_cast<QLineEdit *>(cellEditor(designer));
        ASSERT_TRUE(line) << c.typed;
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, c.typed);
        EXPECT_EQ(line->text(), c.stored || *c.typed ? QString::number(c.stored) : QString()) << c.typed;
        QTest::keyClick(line, Qt::Key_Tab);
        QCoreApplication::processEvents();
        designer->fieldsgrid()->endEditing();
        const TAdmFieldDefPtr field = designer->fielddefs().first();
        const int stored = c.column == FieldsGridModel::Length ? field->getLength() : field->getDecimals();
        EXPECT_EQ(stored, c.stored) << c.typed;
        EXPECT_EQ(model->data(cell, Qt::DisplayRole).toString(), QString::number(c.stored)) << c.typed;
    }
}

TEST_F(TableDesignerOnDemo, EscapeRestoresTheCellAndKeepsTheKeyboardInTheGrid)
{
    TableDesign_oracle *designer = newTable();
    ASSERT_TRUE(designer);
    typeAndTab(designer, "NOTE");
    QWidget *editor = cellEditor(designer);
    ASSERT_TRUE(editor);
    auto *combo = qobject_cast<QComboBox *>(designer->fieldsgrid()->cellEditor());
    ASSERT_TRUE(combo) << "the Type cell edits in the type combo";
    EXPECT_TRUE(combo->findText("VARCHAR2") >= 0);
    EXPECT_EQ(combo->itemText(combo->count() - 1), "(USER-DEFINED)");
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "BLOB");
    QTest::keyClick(combo->lineEdit(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(editing(designer));
    EXPECT_EQ(designer->fielddefs().first()->type(), "VARCHAR2");
    EXPECT_FALSE(designer->fieldsgrid()->cellEditor());
    EXPECT_TRUE(designer->fieldsgrid()->hasFocus() || !main->window()->isActiveWindow());
}

TEST_F(TableDesignerOnDemo, FieldCommandsInsertDeleteMoveAndKey)
{
    TableDesign_oracle *designer = newTableWithThreeFields();
    ASSERT_TRUE(designer);
    // The fourth row is new and empty: deleting it asks nothing.
    ASSERT_EQ(designer->fielddefs().size(), 4);
    designer->commandButton("deleteFieldButton")->click();
    EXPECT_FALSE(main->window()->findChild<QMessageBox *>("deleteFieldAlert"));
    EXPECT_EQ(names(designer->fielddefs()).join(','), "A_ID,B_ID,C_ID");
    // The new last row is selected, not put into edit.
    EXPECT_EQ(at(designer), designer->fieldsModel()->index(2, FieldsGridModel::Name));
    EXPECT_EQ(designer->fieldsgrid()->selectionModel()->selectedRows().size(), 1);
    EXPECT_FALSE(editing(designer));
    EXPECT_EQ(names(designer->modifiedTable()->GetFieldDefs()).join(','), "A_ID,B_ID,C_ID");

    // The key, in the order the fields join it; the third key field shows a 3.
    QAbstractItemModel *model = designer->fieldsModel();
    for (int row : {2, 0, 1})
        model->setData(model->index(row, FieldsGridModel::PrimaryKey), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(designer->fielddefs()[2]->primaryKeyOrder(), 1);
    EXPECT_EQ(designer->fielddefs()[0]->primaryKeyOrder(), 2);
    EXPECT_EQ(designer->fielddefs()[1]->primaryKeyOrder(), 3);
    EXPECT_FALSE(designer->fielddefs()[1]->isAllowNull()) << "the toggle makes a key field NOT NULL";
    EXPECT_FALSE(model->flags(model->index(1, FieldsGridModel::NotNull)) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(model->data(model->index(1, FieldsGridModel::PrimaryKey), Qt::DecorationRole)
                  .value<QIcon>()
                  .pixmap(16)
                  .toImage(),
              FieldsGridModel::keyIcon(3).pixmap(16).toImage());
    EXPECT_NE(FieldsGridModel::keyIcon(3).pixmap(16).toImage(),
              FieldsGridModel::keyIcon(2).pixmap(16).toImage());

    // Insert before the second row, then Move Down and Move Up in both lists.
    selectRow(designer, 1);
    designer->commandButton("insertFieldButton")->click();
    ASSERT_EQ(designer->fielddefs().size(), 4);
    EXPECT_TRUE(designer->fielddefs()[1]->name().isEmpty());
    EXPECT_EQ(at(designer), designer->fieldsModel()->index(1, FieldsGridModel::Name));
    typeAndTab(designer, "NOTE");
    designer->fieldsgrid()->endEditing();
    selectRow(designer, 1);
    designer->commandButton("moveDownButton")->click();
    EXPECT_EQ(names(designer->fielddefs()).join(','), "A_ID,B_ID,NOTE,C_ID");
    EXPECT_EQ(names(designer->modifiedTable()->GetFieldDefs()).join(','), "A_ID,B_ID,NOTE,C_ID");
    EXPECT_EQ(at(designer).row(), 2) << "the selection follows the field";
    designer->commandButton("moveUpButton")->click();
    designer->commandButton("moveUpButton")->click();
    EXPECT_EQ(names(designer->fielddefs()).join(','), "NOTE,A_ID,B_ID,C_ID");
    designer->commandButton("moveUpButton")->click();
    EXPECT_EQ(names(designer->fielddefs()).join(','), "NOTE,A_ID,B_ID,C_ID") << "the first row stays";

    // Deleting a key field asks first, then renumbers the key after it.
    selectRow(designer, 3); // C_ID, key position 1
    designer->commandButton("deleteFieldButton")->click();
    auto *ask = main->window()->findChild<QMessageBox *>("deleteFieldAlert");
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->informativeText(), Localized("rusuredelfield"));
    for (QAbstractButton *button : ask->buttons())
        if (button->text() == Localized("ok"))
            button->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(names(designer->fielddefs()).join(','), "NOTE,A_ID,B_ID");
    EXPECT_EQ(names(designer->modifiedTable()->GetFieldDefs()).join(','), "NOTE,A_ID,B_ID")
        << "a new field leaves no trace";
    EXPECT_EQ(designer->fielddefs()[1]->primaryKeyOrder(), 1);
    EXPECT_EQ(designer->fielddefs()[2]->primaryKeyOrder(), 2);
    ASSERT_TRUE(designer->modifiedTable()->primaryKeyDef());
    EXPECT_EQ(designer->modifiedTable()->primaryKeyDef()->numberOfColumns(), 2);
    EXPECT_EQ(designer->modifiedTable()->primaryKeyDef()->columnNameAtIndex(0), "A_ID");

    // The Primary Key command leaves NULL alone; Allow Null toggles it.
    selectRow(designer, 0);
    designer->commandButton("primaryKeyButton")->click();
    EXPECT_EQ(designer->fielddefs()[0]->primaryKeyOrder(), 3);
    EXPECT_TRUE(designer->fielddefs()[0]->isAllowNull());
    designer->commandButton("allowNullButton")->click();
    EXPECT_FALSE(designer->fielddefs()[0]->isAllowNull());
    EXPECT_EQ(designer->statusString(), "3 fields");
}

// The key toggled from the keyboard reloads the grid: the cell and the row stay where they were,
// so the next Tab goes on along the row instead of walking from the first cell.
TEST_F(TableDesignerOnDemo, TheKeyToggledWithTheKeyboardKeepsTheCellAndTheRow)
{
    TableDesign_oracle *designer = newTable();
    ASSERT_TRUE(designer);
    typeAndTab(designer, "DEPTNO");
    for (int i = 0; i < 8 && at(designer).column() != FieldsGridModel::PrimaryKey; ++i)
        tab(designer);
    ASSERT_EQ(at(designer), designer->fieldsModel()->index(0, FieldsGridModel::PrimaryKey));
    QTest::keyClick(designer->fieldsgrid(), Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_EQ(designer->fielddefs()[0]->primaryKeyOrder(), 1);
    EXPECT_EQ(at(designer), designer->fieldsModel()->index(0, FieldsGridModel::PrimaryKey));
    EXPECT_EQ(designer->fieldsgrid()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(designer->fieldPane()->shownRows().join(','), "default,comment") << "the pane stays";

    tab(designer);
    typeAndTab(designer, "DNAME");
    tab(designer);
    EXPECT_EQ(at(designer), designer->fieldsModel()->index(1, FieldsGridModel::Length));
    QWidget *length = cellEditor(designer);
    ASSERT_TRUE(length);
    QTest::keyClicks(length, "20");
    QTest::keyClick(length, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(names(designer->fielddefs()).join(','), "DEPTNO,DNAME");
    EXPECT_EQ(types(designer->fielddefs()).join(','), "NUMBER,VARCHAR2");
    ASSERT_EQ(designer->fielddefs().size(), 2);
    EXPECT_EQ(designer->fielddefs()[1]->getLength(), 20);
}

// Help > Online Documentation with the designer in front asks it for the help of the page it
// shows. The program's strings hold no page of the designer: the command says which address it
// was given, not a web one, and opens the general page.
QStringList g_infoLines;
void keepInfoLines(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtInfoMsg)
        g_infoLines << text;
}

TEST_F(TableDesignerOnDemo, OnlineDocumentationAsksTheDesignerForTheHelpOfTheShownPage)
{
    TableDesign_oracle *designer = newTable();
    ASSERT_TRUE(designer);
    typeAndTab(designer, "ID"); // the preview opens on complete fields
    designer->fieldsgrid()->endEditing();
    QStringList opened;
    const auto saved = AddressOpener();
    AddressOpener() = [&opened](const QUrl &url) {
        opened << url.toString();
        return true;
    };
    const QtMessageHandler previous = qInstallMessageHandler(keepInfoLines);
    const auto restore = qScopeGuard([saved, previous] {
        AddressOpener() = saved;
        qInstallMessageHandler(previous);
    });
    QAction *help = nullptr;
    for (QAction *action : main->resources()->helpMenu()->actions())
        if (action->text() == Localized("onlinedocumentation"))
            help = action;
    ASSERT_TRUE(help);
    main->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main->window()));
    const SQLContext *connection = designer->sqlConnection().get();
    const QString general = OnlineDocument::urlOfDocument(connection, "TABLEDESIGN", "GENERAL");
    const struct
    {
        const char *page;
        const char *subname;
    } cases[] = {{"1", "FIELD"}, {"2", "INDEX"}, {"3", "FK"}, {"preview", "SQL"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        designer->selectPage(c.page);
        ASSERT_EQ(designer->selectedPageIdentifier(), c.page);
        opened.clear();
        g_infoLines.clear();
        help->trigger();
        const QString asked = OnlineDocument::urlOfDocument(connection, "TABLEDESIGN", c.subname);
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_NE(asked, general);
        EXPECT_EQ(g_infoLines, QStringList{"no http url: '" + asked + "' and opened default"});
        EXPECT_EQ(opened, QStringList{Localized("DEFAULT_ORA")});
    }
}

// A tab shows the table's name as it is: an underscore is drawn (not cut off below the title's
// line), and the tab list's item shows an ampersand instead of taking it as its shortcut mark.
TEST_F(TableDesignerOnDemo, TabTitlesShowUnderscoresAndAmpersandsOfNames)
{
    runAsDemo({"CREATE TABLE NUT_T1 (A NUMBER)", "CREATE TABLE \"A&B\" (A NUMBER)"});
    main->RefreshTable(nullptr);
    main->window()->resize(1000, 600);
    main->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main->window()));
    for (const char *name : {"NUT_T1", "A&B"}) {
        listKind(1);
        selectListed(name);
        main->PerformNamedAction("DesignTable:", nullptr);
    }
    ASSERT_EQ(openTabs<TableDesign_oracle>().size(), 2);
    TBXTabBarControl *strip =
        tabOf(openTabs<TableDesign_oracle>().first())->tabView()->tabControl()->tabBar();
    const auto cellTitled = [strip](const QString &start) -> TBXTabCell * {
        for (TBXTabCell *cell : strip->cells())
            if (cell->title().startsWith(start))
                return cell;
        return nullptr;
    };
    TBXTabCell *nut = cellTitled("NUT_T1 (Design) @DEMO");
    ASSERT_TRUE(nut);
    saveScreenshot(main->window(), "table-tab-titles");
    // The strip's own picture of the tab has ink where the underscore goes.
    const QRectF title = strip->style()->titleRectForTabCell(*nut);
    const QFontMetricsF metrics(TBXKorvaneTabStyle::titleFont());
    const double from = title.left() + metrics.horizontalAdvance("NUT") - nut->frame.left();
    const double to = from + metrics.horizontalAdvance("_");
    const QImage picture = strip->grab(nut->frame.toAlignedRect()).toImage();
    int ink = 0;
    for (int x = int(std::ceil(from)) + 1; x < int(to) - 1; ++x)
        for (int y = 0; y < picture.height(); ++y)
            ink += qGray(picture.pixel(x, y)) < 160 ? 1 : 0;
    EXPECT_GT(ink, 0) << "the underscore of NUT_T1 shows";

    QMenu *list = strip->scrollListMenu();
    ASSERT_TRUE(list);
    QStringList shown;
    for (QAction *action : list->actions())
        shown << action->iconText();
    EXPECT_TRUE(shown.contains(cellTitled("A&B (Design) @DEMO")->title())) << shown.join('|').toStdString();
}

TEST_F(TableDesignerOnDemo, DesignTableOpensTheTableFromTheMainWindowAndTheDataWindow)
{
    listKind(1);
    selectListed("EMP");
    main->PerformNamedAction("DesignTable:", nullptr);
    ASSERT_EQ(openTabs<TableDesign_oracle>().size(), 1);
    TableDesign_oracle *designer = openTabs<TableDesign_oracle>().first();
    EXPECT_EQ(designer->tabTitle(), "EMP (Design) @DEMO (KORVANE_DEMO)");
    EXPECT_EQ(designer->sqlPreview()->type(), 1);
    EXPECT_FALSE(designer->CanReorderField());
    ASSERT_FALSE(designer->fielddefs().isEmpty());
    EXPECT_EQ(designer->fielddefs().first()->name(), "EMPNO");
    EXPECT_EQ(designer->fielddefs().first()->primaryKeyOrder(), 1);
    EXPECT_EQ(designer->fielddefs().first()->getChangeStatus(), -1);
    EXPECT_EQ(designer->statusString(), QStringLiteral("%1 fields").arg(designer->fielddefs().size()));
    EXPECT_FALSE(designer->isModified());
    saveScreenshot(main->window(), "table-design-emp");
    // Not the table as loaded: the working copy.
    EXPECT_NE(designer->fielddefs().first(), designer->originalTable()->GetFieldDefs().first());

    // Design again brings the same tab forward.
    main->PerformNamedAction("DesignTable:", nullptr);
    EXPECT_EQ(openTabs<TableDesign_oracle>().size(), 1);

    // A rename marks the field changed and the tab edited; Move Up does nothing on a saved table.
    QAbstractItemModel *model = designer->fieldsModel();
    model->setData(model->index(1, FieldsGridModel::Name), "EMP_NAME", Qt::EditRole);
    EXPECT_EQ(designer->fielddefs()[1]->getChangeStatus(), 13);
    EXPECT_TRUE(designer->isModified());
    const QStringList before = names(designer->fielddefs());
    selectRow(designer, 1);
    designer->commandButton("moveUpButton")->click();
    EXPECT_EQ(names(designer->fielddefs()), before);
    // Deleting a loaded field keeps it, marked, in the working copy.
    designer->commandButton("deleteFieldButton")->click();
    auto *ask = main->window()->findChild<QMessageBox *>("deleteFieldAlert");
    ASSERT_TRUE(ask);
    ask->defaultButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(designer->fielddefs().size(), before.size() - 1);
    EXPECT_EQ(designer->modifiedTable()->GetFieldDefs().size(), before.size());
    int deleted = 0;
    for (const TAdmFieldDefPtr &field : designer->modifiedTable()->GetFieldDefs())
        if (field->name() == "EMP_NAME")
            deleted = field->getChangeStatus();
    EXPECT_EQ(deleted, 9);

    // The table data window's Design Table opens the same designer class.
    designer->setModifiedFlag(false);
    tabOf(designer)->tabView()->tabControl()->closeTab(tabOf(designer));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(openTabs<TableDesign_oracle>().isEmpty());
    designTableFromDataWindow();
    ASSERT_EQ(openTabs<TableDesign_oracle>().size(), 1);
    EXPECT_EQ(openTabs<TableDesign_oracle>().first()->originalTable()->name(), "EMP");
    // The table's two tabs side by side in the strip tell its data from its design.
    TBXTabBarControl *strip =
        tabOf(openTabs<TableDesign_oracle>().first())->tabView()->tabControl()->tabBar();
    QStringList titles;
    for (const TBXTabCell *cell : strip->cells())
        titles << cell->title();
    EXPECT_TRUE(titles.contains("EMP @DEMO (KORVANE_DEMO)")) << titles.join('|').toStdString();
    EXPECT_TRUE(titles.contains("EMP (Design) @DEMO (KORVANE_DEMO)")) << titles.join('|').toStdString();
}

TEST_F(TableDesignerOnDemo, ExternalAndIndexOrganizedTablesOpenWithTheirPages)
{
    const struct
    {
        const char *action;
        const char *pages;
        int columns;
    } cases[] = {
        {"NewExternalTable:", "1,10,11,preview", 4},
        {"NewIndexOrganizedTable:", "1,2,3,4,5,6,7,9,preview", 6},
    };
    for (const auto &c : cases) {
        TableDesign_oracle *designer = newTable(c.action);
        ASSERT_TRUE(designer) << c.action;
        EXPECT_EQ(designer->pageIdentifiers().join(','), c.pages) << c.action;
        EXPECT_EQ(designer->fieldsModel()->columnCount(), c.columns) << c.action;
        EXPECT_EQ(designer->tabViewSegmentedControl()->count(), designer->pageIdentifiers().size())
            << c.action;
        // The status bar counts fields only on the fields page.
        EXPECT_EQ(designer->statusString(), "1 field") << c.action;
        // The preview opens only on a design whose fields are complete.
        designer->selectPage("preview");
        EXPECT_EQ(designer->selectedPageIdentifier(), "1") << c.action;
        dismissAlerts();
        designer->fieldsModel()->setData(designer->fieldsModel()->index(0, FieldsGridModel::Name), "ID",
                                         Qt::EditRole);
        designer->selectPage("preview");
        EXPECT_EQ(designer->selectedPageIdentifier(), "preview") << c.action;
        EXPECT_EQ(designer->statusString(), "") << c.action;
        designer->setModifiedFlag(false);
        tabOf(designer)->tabView()->tabControl()->closeTab(tabOf(designer));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TableDesignerOnDemo, ThePaneShowsTheSelectedFieldsPropertiesAndWritesItsEdits)
{
    listKind(1);
    selectListed("EMP");
    main->PerformNamedAction("DesignTable:", nullptr);
    ASSERT_EQ(openTabs<TableDesign_oracle>().size(), 1);
    TableDesign_oracle *designer = openTabs<TableDesign_oracle>().first();
    FieldPropertiesPane *pane = designer->fieldPane();
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->shownRows().join(','), "") << "no row selected";
    selectRow(designer, 0);
    EXPECT_EQ(pane->shownRows().join(','), "default,comment") << "EMPNO NUMBER";
    selectRow(designer, 1);
    EXPECT_EQ(pane->shownRows().join(','), "default,comment,sizeunit") << "ENAME VARCHAR2";
    designer->fieldsgrid()->clearSelection();
    EXPECT_EQ(pane->shownRows().join(','), "");

    // The comment and a typed default of ENAME: the field is marked, the tab edited, and the
    // default stays a literal, quoted once.
    selectRow(designer, 1);
    QTest::keyClicks(pane->comment(), "Staff's name");
    QTest::keyClicks(pane->defaultValue()->lineEdit(), "it's");
    const TAdmFieldDefPtr ename = designer->fielddefs()[1];
    EXPECT_EQ(ename->comment(), "Staff's name");
    EXPECT_EQ(ename->getChangeStatus(), 13);
    EXPECT_TRUE(designer->isModified());
    const QString preview = previewText(designer);
    EXPECT_TRUE(preview.contains("MODIFY \"ENAME\" VARCHAR2(10 BYTE) DEFAULT 'it''s'"))
        << preview.toStdString();
    EXPECT_TRUE(preview.contains("COMMENT ON COLUMN \"DEMO\".\"EMP\".\"ENAME\" IS 'Staff''s name'"))
        << preview.toStdString();
    designer->selectPage("1");

    // The NULL default: shown grey and read-only; the empty item keeps it.
    selectRow(designer, 1);
    QComboBox *defaults = pane->defaultValue();
    defaults->setCurrentIndex(1);
    emit defaults->activated(1);
    EXPECT_TRUE(ename->isDefaultNull());
    EXPECT_TRUE(ename->getDefaultValue().isNull());
    EXPECT_TRUE(defaults->lineEdit()->isReadOnly());
    selectRow(designer, 0);
    selectRow(designer, 1);
    EXPECT_EQ(defaults->currentText(), "(NULL)") << "shown again for the field";
    defaults->setCurrentIndex(0);
    emit defaults->activated(0);
    EXPECT_TRUE(ename->isDefaultNull());
    EXPECT_EQ(defaults->currentText(), "(NULL)");

    // The rows of the time and user-defined types, on a new field.
    designer->commandButton("addFieldButton")->click();
    typeAndTab(designer, "SHIFT_START");
    designer->fieldsgrid()->endEditing();
    const int row = int(designer->fielddefs().size()) - 1;
    QAbstractItemModel *model = designer->fieldsModel();
    const struct
    {
        const char *type, *rows, *intervalLabel;
    } types[] = {
        {"TIMESTAMP", "default,comment,fractional", ""},
        {"INTERVAL DAY TO SECOND", "default,comment,interval,fractional", "dayprecision"},
        {"INTERVAL YEAR TO MONTH", "default,comment,interval", "yearprecision"},
        {"(USER-DEFINED)", "default,comment,usertype", ""},
    };
    for (const auto &t : types) {
        model->setData(model->index(row, FieldsGridModel::Type), t.type, Qt::EditRole);
        selectRow(designer, row);
        EXPECT_EQ(pane->shownRows().join(','), t.rows) << t.type;
        if (*t.intervalLabel) {
            EXPECT_EQ(pane->intervalLabel()->text(), Localized(t.intervalLabel) + ":") << t.type;
        }
        // The grid layout: the rows shown stack in order, their labels share one left edge and their
        // first controls another, right of every label.
        const std::pair<const char *, QWidget *> rows[] = {
            {"defaultvaluelabel", pane->defaultValue()},
            {"lblFieldComment", pane->comment()},
            {"labelIntervalPrecision", pane->intervalPrecision()},
            {"labelFractionalSecond", pane->fractionalSecond()},
            {"labelTypeSchema", pane->typeSchema()}};
        int labelsRight = 0, lastBottom = -1;
        QList<int> labelLefts, controlLefts;
        for (const auto &[labelName, control] : rows) {
            auto *label = pane->findChild<QLabel *>(labelName);
            if (!label || label->isHidden())
                continue;
            labelLefts << label->x();
            controlLefts << control->x();
            labelsRight = std::max(labelsRight, label->x() + label->sizeHint().width());
            const int top = std::min(label->y(), control->y());
            EXPECT_GE(top, lastBottom) << t.type << " " << labelName;
            lastBottom = std::max(label->y() + label->height(), control->y() + control->height());
        }
        EXPECT_EQ(QSet<int>(labelLefts.begin(), labelLefts.end()).size(), 1) << t.type;
        EXPECT_EQ(QSet<int>(controlLefts.begin(), controlLefts.end()).size(), 1) << t.type;
        EXPECT_GE(controlLefts.value(0), labelsRight) << t.type;
    }
    EXPECT_TRUE(pane->typeSchema()->findText("DEMO") >= 0) << "the connection's schemas";
    model->setData(model->index(row, FieldsGridModel::Type), "INTERVAL DAY TO SECOND", Qt::EditRole);
    selectRow(designer, row);
    pane->intervalPrecision()->selectAll();
    QTest::keyClicks(pane->intervalPrecision(), "4");
    pane->fractionalSecond()->selectAll();
    QTest::keyClicks(pane->fractionalSecond(), "3");
    EXPECT_EQ(designer->fielddefs()[row]->dayPrecision(), 4);
    EXPECT_EQ(designer->fielddefs()[row]->fractionalSecondPrecision(), 3);
    saveScreenshot(main->window(), "table-fields-pane");

    // Deleted, the field leaves the pane with the grid.
    designer->commandButton("deleteFieldButton")->click();
    auto *ask = main->window()->findChild<QMessageBox *>("deleteFieldAlert");
    ASSERT_TRUE(ask);
    ask->defaultButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(int(designer->fielddefs().size()), row);
    EXPECT_EQ(pane->shownRows().join(','), "");
    EXPECT_FALSE(pane->field());
}

TEST_F(TableDesignerOnDemo, ANewTablesFieldsAreDraggedIntoANewOrder)
{
    TableDesign_oracle *designer = newTableWithThreeFields();
    ASSERT_TRUE(designer);
    designer->commandButton("deleteFieldButton")->click();
    designer->setModifiedFlag(false);
    QAbstractItemModel *model = designer->fieldsModel();
    EXPECT_TRUE(model->flags(model->index(0, FieldsGridModel::Name)) & Qt::ItemIsDragEnabled);
    EXPECT_FALSE(model->flags(model->index(0, FieldsGridModel::Name)) & Qt::ItemIsDropEnabled)
        << "between rows";
    EXPECT_EQ(designer->fieldsgrid()->toolTip(), "Drag fields into the order you prefer.");
    // As the grid drops: the dragged row's data, then the drop position.
    const auto drag = [&](int from, int to) {
        std::unique_ptr<QMimeData> data(model->mimeData({model->index(from, 0), model->index(from, 1)}));
        return data && model->canDropMimeData(data.get(), Qt::MoveAction, to, 0, {}) &&
               model->dropMimeData(data.get(), Qt::MoveAction, to, 0, {});
    };
    EXPECT_FALSE(drag(1, 1));
    EXPECT_FALSE(drag(1, 2)) << "right below itself";
    EXPECT_FALSE(designer->isModified());
    EXPECT_TRUE(drag(0, 3));
    EXPECT_EQ(names(designer->fielddefs()).join(','), "B_ID,C_ID,A_ID");
    EXPECT_EQ(names(designer->modifiedTable()->GetFieldDefs()).join(','), "B_ID,C_ID,A_ID");
    EXPECT_TRUE(designer->isModified());
    EXPECT_EQ(designer->fielddefs()[2]->getChangeStatus(), 12) << "a new field stays new";
    EXPECT_TRUE(drag(2, 0));
    EXPECT_EQ(names(designer->fielddefs()).join(','), "A_ID,B_ID,C_ID");
    EXPECT_EQ(names(designer->modifiedTable()->GetFieldDefs()).join(','), "A_ID,B_ID,C_ID");
    EXPECT_FALSE(model->mimeData({model->index(0, 0), model->index(1, 0)})) << "one row at a time";

    // A saved table keeps its order.
    listKind(1);
    selectListed("EMP");
    main->PerformNamedAction("DesignTable:", nullptr);
    TableDesign_oracle *emp = openTabs<TableDesign_oracle>().last();
    ASSERT_EQ(emp->originalTable()->name(), "EMP");
    EXPECT_FALSE(emp->fieldsModel()->flags(emp->fieldsModel()->index(0, 0)) & Qt::ItemIsDragEnabled);
    EXPECT_FALSE(emp->reorderField(0, 3));
    EXPECT_EQ(emp->fieldsgrid()->toolTip(), "");
}

TEST_F(TableDesignerOnDemo, TheMenusOfTheTabOpenTheTableAndRunTheFieldCommandsOnTheFieldsPage)
{
    listKind(1);
    selectListed("EMP");
    main->PerformNamedAction("DesignTable:", nullptr);
    ASSERT_EQ(openTabs<TableDesign_oracle>().size(), 1);
    TableDesign_oracle *designer = openTabs<TableDesign_oracle>().first();
    QMenu *file = designer->fileMenu();
    ASSERT_TRUE(file);
    QStringList titles;
    for (QAction *item : file->actions())
        titles << (item->isSeparator() ? "-" : item->text());
    // The main window places its own close items at the end.
    EXPECT_TRUE(titles.join('|').startsWith(QStringList({Localized("new"), Localized("opentable"), "-",
                                                         Localized("save"), Localized("saveas") + "…"})
                                                .join('|')))
        << titles.join('|').toStdString();
    EXPECT_EQ(designer->fileMenu(), file);
    EXPECT_EQ(file->actions().value(1)->text(), Localized("opentable")) << "added once";

    // The tab in front installed both menus; the Edit menu got the default items then, once.
    bool appendDefaults = true;
    QMenu *edit = designer->editMenu(&appendDefaults);
    ASSERT_TRUE(edit);
    EXPECT_FALSE(appendDefaults);
    EXPECT_GT(edit->actions().size(), 1);
    auto *fields = edit->findChild<QMenu *>("tableDesignFieldsMenu");
    ASSERT_TRUE(fields);
    QAction *add = fields->findChild<QAction *>("addFieldButton");
    ASSERT_TRUE(add);
    designer->validateEditMenu();
    EXPECT_TRUE(add->isEnabled()) << "on the fields page";
    designer->selectPage("9");
    designer->validateEditMenu();
    EXPECT_FALSE(add->isEnabled()) << "on another page";
    designer->selectPage("1");
    designer->validateEditMenu();
    const qsizetype before = designer->fielddefs().size();
    add->trigger();
    EXPECT_EQ(designer->fielddefs().size(), before + 1);
    dismissAlerts();

    // Open Table shows the rows of the table as loaded.
    file->actions().value(1)->trigger();
    ASSERT_EQ(openTabs<TableView>().size(), 1);
}

// A table never saved has no data to open: the tab says so and nothing opens.
TEST_F(TableDesignerOnDemo, OpenTableOnANewTableAsksToSaveItFirst)
{
    TableDesign_oracle *designer = newTable();
    ASSERT_TRUE(designer);
    QMenu *file = designer->fileMenu();
    ASSERT_TRUE(file);
    QAction *open = file->actions().value(1);
    ASSERT_EQ(open->text(), Localized("opentable"));
    ASSERT_TRUE(open->isEnabled());
    open->trigger();
    auto *alert = main->window()->findChild<QMessageBox *>("saveTableFirstAlert");
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->informativeText(), Localized("msgSaveTableFirst"));
    EXPECT_NE(alert->informativeText(), "msgSaveTableFirst") << "the text is in the strings table";
    EXPECT_TRUE(openTabs<TableView>().isEmpty());
    alert->done(0);
}

// Each grid keeps the widths and the order its columns were given, under its own name.
TEST_F(TableDesignerOnDemo, EachGridKeepsItsColumnLayoutForTheNextDesigner)
{
    const char *grids[] = {"fieldsgrid",      "indexesgrid", "foreignkeysgrid",
                           "constraintsgrid", "checksgrid",  "triggersgrid"};
    const auto header = [](TableDesign *designer, const char *name) -> QHeaderView * {
        auto *grid = designer->view()->findChild<QTableView *>(name);
        return grid ? grid->horizontalHeader() : nullptr;
    };
    const auto designEmp = [this] {
        listKind(1);
        selectListed("EMP");
        main->PerformNamedAction("DesignTable:", nullptr);
        const QList<TableDesign_oracle *> tabs = openTabs<TableDesign_oracle>();
        return tabs.size() == 1 ? tabs.first() : nullptr;
    };
    TableDesign_oracle *designer = designEmp();
    ASSERT_TRUE(designer);
    int width = 71;
    for (const char *name : grids) {
        QHeaderView *columns = header(designer, name);
        ASSERT_TRUE(columns) << name;
        ASSERT_GE(columns->count(), 2) << name;
        columns->resizeSection(0, width++);
    }
    // The fields grid's second column moved to the front.
    header(designer, "fieldsgrid")->moveSection(1, 0);
    designer->setModifiedFlag(false);
    tabOf(designer)->tabView()->tabControl()->closeTab(tabOf(designer));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(openTabs<TableDesign_oracle>().isEmpty());

    TableDesign_oracle *again = designEmp();
    ASSERT_TRUE(again);
    width = 71;
    for (const char *name : grids)
        EXPECT_EQ(header(again, name)->sectionSize(0), width++) << name;
    EXPECT_EQ(header(again, "fieldsgrid")->logicalIndex(0), 1);
    EXPECT_EQ(header(again, "indexesgrid")->logicalIndex(0), 0) << "each grid under its own name";
}

} // namespace
