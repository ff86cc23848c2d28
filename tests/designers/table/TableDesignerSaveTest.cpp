// The table designer's Save and Save As in the program on the stand-in: the name prompt and its
// refusals, the CREATE TABLE of a new table and the tab bound to it afterwards, the ALTER script of
// a changed table equal to what the preview shows, and a statement refused half-way.
#include "TableDesignerSaving.h"
#include "designers/common/SQLPreview.h"
#include "designers/table/FieldPropertiesPane.h"
#include "support/DesignerJobs.h"
#include "support/GuiThreadWatched.h"
#include "support/PostedCalls.h"

namespace {

TEST_F(TableDesignerSave, SaveOfANewTableAsksItsNameRefusesEmptyAndTakenNamesThenCreatesIt)
{
    TableDesign_oracle *designer = newTable();
    ASSERT_TRUE(designer);
    typeAndTab(designer, "CUSTOMER_ID");
    tab(designer, 5);
    typeAndTab(designer, "NOTE");
    designer->fieldsgrid()->endEditing();
    QAbstractItemModel *model = designer->fieldsModel();
    model->setData(model->index(0, FieldsGridModel::PrimaryKey), Qt::Checked, Qt::CheckStateRole);
    model->setData(model->index(1, FieldsGridModel::Length), "200", Qt::EditRole);
    const QString create =
        "CREATE TABLE \"DEMO\".\"<table_name>\" ( \"CUSTOMER_ID\" NUMBER NOT NULL, \"NOTE\" "
        "VARCHAR2(200), PRIMARY KEY(\"CUSTOMER_ID\"));";
    EXPECT_EQ(previewText(designer), create);
    saveScreenshot(main->window(), "table-new-preview");

    // Cancelled: nothing happens.
    {
        NameBoxReplies none({});
        PasswordPromptAnswer cancel(std::nullopt, "getinfofield");
        designer->saveBtn()->click();
        WaitForDesignerJobs();
        EXPECT_EQ(cancel.asked, 1);
    }
    EXPECT_FALSE(sheet("tableNameAlert"));
    EXPECT_TRUE(designer->modifiedTable()->name().isEmpty());

    // An empty name, then a taken one: the sheet, and the prompt again showing what was typed.
    {
        NameBoxReplies empty({""});
        designer->saveBtn()->click();
        WaitForDesignerJobs();
        EXPECT_EQ(empty.shown, QStringList{""});
        EXPECT_EQ(empty.label, Localized("tablename") + ":");
    }
    QMessageBox *refused = sheet("tableNameAlert");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->informativeText(), Localized("tablenameinvalid"));
    {
        NameBoxReplies taken({"EMP"});
        press(refused, Localized("ok"));
        EXPECT_EQ(taken.shown, QStringList{""});
    }
    refused = sheet("tableNameAlert");
    ASSERT_TRUE(refused) << "EMP exists";
    startLogging();
    {
        NameBoxReplies fresh({"CUSTOMERS_T"});
        press(refused, Localized("ok"));
        EXPECT_EQ(fresh.shown, QStringList{"EMP"});
    }
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_EQ(JoinPreviewStatements(sentChanges(), 3),
              QString(create).replace("<table_name>", "CUSTOMERS_T"));

    // The tab is bound to the table as the server now has it.
    EXPECT_TRUE(listed().contains("CUSTOMERS_T"));
    EXPECT_EQ(designer->tabTitle(), "CUSTOMERS_T (Design) @DEMO (KORVANE_DEMO)");
    EXPECT_FALSE(designer->isModified());
    EXPECT_EQ(designer->sqlPreview()->type(), 1);
    EXPECT_FALSE(designer->CanReorderField());
    EXPECT_FALSE(designer->fieldsModel()->flags(designer->fieldsModel()->index(0, 0)) & Qt::ItemIsDragEnabled)
        << "fields no longer drag";
    EXPECT_EQ(designer->fieldsgrid()->toolTip(), "");
    EXPECT_EQ(names(designer->fielddefs()).join(','), "CUSTOMER_ID,NOTE");
    EXPECT_EQ(designer->fielddefs().first()->getChangeStatus(), -1);
    EXPECT_EQ(designer->fielddefs().first()->primaryKeyOrder(), 1);
    EXPECT_EQ(designer->originalTable(), designer->holder()->FindTable("CUSTOMERS_T"));
    EXPECT_EQ(previewText(designer), "") << "nothing left to change";
    // Design brings the same tab forward.
    selectListed("CUSTOMERS_T");
    main->PerformNamedAction("DesignTable:", nullptr);
    EXPECT_EQ(openTabs<TableDesign_oracle>().size(), 1);
}

// Move Up and Move Down order a new table's fields only: on a saved table the fields page's
// buttons and its Edit > Fields items are off, and a new table's go off once it is saved.
TEST_F(TableDesignerSave, MoveUpAndDownAreOffOnASavedTable)
{
    // The menu as it opens, and its item of that name.
    const auto menuItem = [](TableDesign *designer, const char *name) -> QAction * {
        QMenu *edit = designer->editMenu(nullptr);
        QMenu *fields = edit ? edit->findChild<QMenu *>("tableDesignFieldsMenu") : nullptr;
        if (!fields)
            return nullptr;
        fields->popup(QPoint());
        QCoreApplication::processEvents();
        fields->hide();
        return fields->findChild<QAction *>(name);
    };
    const auto offered = [&](TableDesign *designer) {
        QStringList on;
        for (const char *name : {"addFieldButton", "moveUpButton", "moveDownButton"}) {
            QAction *item = menuItem(designer, name);
            if (designer->commandButton(name)->isEnabled())
                on << QStringLiteral("button ") + name;
            if (item && item->isEnabled())
                on << QStringLiteral("item ") + name;
        }
        return on.join(", ");
    };
    const QString all = "button addFieldButton, item addFieldButton, button moveUpButton, item moveUpButton, "
                        "button moveDownButton, item moveDownButton";
    const QString addOnly = "button addFieldButton, item addFieldButton";

    TableDesign_oracle *saved = designTable("ORDERS_T");
    ASSERT_TRUE(saved);
    EXPECT_EQ(offered(saved), addOnly);
    const QStringList order = names(saved->fielddefs());
    selectRow(saved, 1);
    QTest::mouseClick(saved->commandButton("moveUpButton"), Qt::LeftButton);
    menuItem(saved, "moveDownButton")->trigger();
    EXPECT_EQ(names(saved->fielddefs()), order);
    EXPECT_FALSE(saved->isModified());
    tabOf(saved)->tabView()->tabControl()->closeTab(tabOf(saved));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    TableDesign_oracle *designer = newTableWithThreeFields();
    ASSERT_TRUE(designer);
    designer->commandButton("deleteFieldButton")->click(); // the empty row Tab added
    EXPECT_EQ(offered(designer), all);
    selectRow(designer, 2);
    menuItem(designer, "moveUpButton")->trigger();
    EXPECT_EQ(names(designer->fielddefs()).join(','), "A_ID,C_ID,B_ID");
    {
        NameBoxReplies name({"MOVED_T"});
        designer->saveBtn()->click();
        WaitForDesignerJobs();
    }
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_EQ(rows("SELECT COLUMN_NAME FROM ALL_TAB_COLUMNS WHERE OWNER = 'DEMO' AND TABLE_NAME = 'MOVED_T' "
                   "ORDER BY COLUMN_ID"),
              "A_ID;C_ID;B_ID");
    EXPECT_EQ(offered(designer), addOnly);
}

// The type list shows every type whole, however narrow its column; the key cell is an image-only
// toggle 25 wide, blank when off, and a click on it puts the field into the key that Save writes.
TEST_F(TableDesignerSave, TheTypeListShowsWholeNamesAndTheKeyCellIsAClickedImage)
{
    TableDesign_oracle *designer = designTable("ORDERS_T");
    ASSERT_TRUE(designer);
    FieldsGrid *grid = designer->fieldsgrid();
    QAbstractItemModel *model = designer->fieldsModel();
    const int customer = row(designer, "CUSTOMER");
    const auto click = [&](int r, int column, bool twice) {
        const QPoint at = grid->visualRect(model->index(r, column)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    };

    click(customer, FieldsGridModel::Type, true);
    auto *combo = qobject_cast<QComboBox *>(grid->cellEditor());
    ASSERT_TRUE(combo);
    combo->showPopup();
    QCoreApplication::processEvents();
    QAbstractItemView *list = combo->view();
    ASSERT_TRUE(list->isVisible());
    EXPECT_LT(grid->columnWidth(FieldsGridModel::Type), list->width()) << "wider than its column";
    int longest = 0;
    for (int i = 0; i < combo->count(); ++i)
        longest = std::max(longest, list->fontMetrics().horizontalAdvance(combo->itemText(i)));
    EXPECT_GT(list->viewport()->width(), longest) << "no type is cut short";
    saveScreenshot(list->window(), "table-type-list");
    combo->hidePopup();
    QTest::keyClick(combo, Qt::Key_Escape);
    QCoreApplication::processEvents();

    EXPECT_EQ(grid->columnWidth(FieldsGridModel::PrimaryKey), 25);
    // Off, the cell shows nothing but its background: no check box.
    grid->clearSelection();
    const QImage off = grid->viewport()
                           ->grab(grid->visualRect(model->index(customer, FieldsGridModel::PrimaryKey)))
                           .toImage();
    const QRgb background = off.pixel(0, 0);
    int marked = 0;
    for (int y = 0; y < off.height(); ++y)
        for (int x = 0; x < off.width(); ++x)
            marked += off.pixel(x, y) != background;
    EXPECT_LE(marked, off.width()) << "at most the grid line";

    click(customer, FieldsGridModel::PrimaryKey, false);
    EXPECT_EQ(designer->fielddefs()[customer]->primaryKeyOrder(), 2);
    EXPECT_TRUE(designer->isModified());
    saveScreenshot(main->window(), "table-key-column");
    startLogging();
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_EQ(
        rows("SELECT COLUMN_NAME FROM ALL_CONS_COLUMNS WHERE OWNER = 'DEMO' AND TABLE_NAME = 'ORDERS_T' "
             "AND CONSTRAINT_NAME = 'PK_ORDERS_T' ORDER BY POSITION"),
        "ORDER_ID;CUSTOMER");
}

TEST_F(TableDesignerSave, SaveOfAChangedTableRunsWhatThePreviewShowsAndKeepsTheRows)
{
    // The save, its connect and the reload after it run off the GUI thread.
    const GuiThreadWatched watched;
    TableDesign_oracle *designer = designTable("ORDERS_T");
    ASSERT_TRUE(designer);
    QAbstractItemModel *model = designer->fieldsModel();
    // Rename and widen CUSTOMER, make it part of the key, drop OLD_NOTE, add PRICE.
    const int customer = row(designer, "CUSTOMER");
    ASSERT_GE(customer, 0);
    model->setData(model->index(customer, FieldsGridModel::Name), "CUSTOMER_NAME", Qt::EditRole);
    model->setData(model->index(customer, FieldsGridModel::Length), "40", Qt::EditRole);
    model->setData(model->index(customer, FieldsGridModel::PrimaryKey), Qt::Checked, Qt::CheckStateRole);
    selectRow(designer, row(designer, "OLD_NOTE"));
    designer->commandButton("deleteFieldButton")->click();
    QMessageBox *ask = sheet("deleteFieldAlert");
    ASSERT_TRUE(ask);
    press(ask, Localized("ok"));
    designer->commandButton("addFieldButton")->click();
    typeAndTab(designer, "UNIT_PRICE");
    designer->fieldsgrid()->endEditing();
    EXPECT_TRUE(designer->isModified());

    const QString preview = previewText(designer);
    EXPECT_EQ(preview,
              "ALTER TABLE \"DEMO\".\"ORDERS_T\" DROP PRIMARY KEY;\n/\n"
              "ALTER TABLE \"DEMO\".\"ORDERS_T\" DROP (\"OLD_NOTE\");\n/\n"
              "ALTER TABLE \"DEMO\".\"ORDERS_T\" RENAME COLUMN \"CUSTOMER\" TO \"CUSTOMER_NAME\";\n/\n"
              "ALTER TABLE \"DEMO\".\"ORDERS_T\" MODIFY \"CUSTOMER_NAME\" VARCHAR2(40 BYTE) NOT NULL ADD "
              "\"UNIT_PRICE\" NUMBER;\n/\n"
              "ALTER TABLE \"DEMO\".\"ORDERS_T\" ADD CONSTRAINT \"PK_ORDERS_T\" "
              "PRIMARY KEY(\"ORDER_ID\",\"CUSTOMER_NAME\");");
    startLogging();
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_EQ(JoinPreviewStatements(sentChanges(), 3), preview) << "Save runs what the preview shows";
    EXPECT_FALSE(designer->isModified());
    EXPECT_EQ(previewText(designer), "");
    EXPECT_EQ(rows("SELECT ORDER_ID, CUSTOMER_NAME, QTY, UNIT_PRICE FROM ORDERS_T ORDER BY ORDER_ID"),
              "1,Ann,3,NULL;2,Bob,5,NULL");
    EXPECT_EQ(names(designer->fielddefs()).join(','), "ORDER_ID,CUSTOMER_NAME,QTY,UNIT_PRICE");
    EXPECT_EQ(designer->fielddefs()[1]->primaryKeyOrder(), 2);
    EXPECT_EQ(designer->fielddefs()[1]->getLength(), 40);
}

// The server takes a VARCHAR2, NVARCHAR2 or RAW column only with its size: a field of such a type left
// without a length is told at its Length cell when Save or the preview is asked for, and nothing is sent
// until it has one.
TEST_F(TableDesignerSave, AFieldThatNeedsALengthIsToldBeforeSaveAndThePreview)
{
    TableDesign_oracle *designer = designTable("EMP");
    ASSERT_TRUE(designer);
    QAbstractItemModel *model = designer->fieldsModel();
    const struct
    {
        const char *name;
        const char *type; // empty: the one its name guesses
        const char *statement;
    } cases[] = {
        {"XCOL", "", "ALTER TABLE \"DEMO\".\"EMP\" ADD \"XCOL\" VARCHAR2(10);"},
        {"YCOL", "NVARCHAR2", "ALTER TABLE \"DEMO\".\"EMP\" ADD \"YCOL\" NVARCHAR2(10);"},
        {"ZCOL", "RAW", "ALTER TABLE \"DEMO\".\"EMP\" ADD \"ZCOL\" RAW(10);"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        designer->commandButton("addFieldButton")->click();
        typeAndTab(designer, c.name);
        designer->fieldsgrid()->endEditing();
        const int added = row(designer, c.name);
        ASSERT_GE(added, 0);
        if (*c.type)
            model->setData(model->index(added, FieldsGridModel::Type), c.type, Qt::EditRole);
        EXPECT_EQ(designer->fielddefs()[added]->getLength(), 0);
        selectRow(designer, 0);

        startLogging();
        designer->saveBtn()->click();
        WaitForDesignerJobs();
        QMessageBox *told = sheet("rowCheckAlert");
        ASSERT_TRUE(told);
        EXPECT_EQ(told->informativeText(), Localized("fieldlengthmustenter"));
        EXPECT_FALSE(saveError());
        EXPECT_TRUE(sentChanges().isEmpty()) << sentChanges().join('\n').toStdString();
        press(told, Localized("ok"));
        QCoreApplication::processEvents();
        EXPECT_EQ(at(designer), model->index(added, FieldsGridModel::Length)) << "the length to fill in";
        EXPECT_TRUE(editing(designer));
        designer->fieldsgrid()->endEditing();

        // The preview is not shown with it either.
        previewText(designer);
        told = sheet("rowCheckAlert");
        ASSERT_TRUE(told);
        EXPECT_EQ(designer->selectedPageIdentifier(), QLatin1String(TABLE_FIELD_ID));
        press(told, Localized("ok"));
        QCoreApplication::processEvents();

        // Given one, the field is added as the preview shows it.
        typeAndTab(designer, "10");
        designer->fieldsgrid()->endEditing();
        EXPECT_EQ(previewText(designer), c.statement);
        designer->saveBtn()->click();
        WaitForDesignerJobs();
        ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
        EXPECT_EQ(JoinPreviewStatements(sentChanges(), 3), c.statement);
        stopLogging();
        EXPECT_FALSE(designer->isModified());
        designer->selectPage(QString::fromLatin1(TABLE_FIELD_ID));
        QCoreApplication::processEvents();
    }

    // Two new columns go in one statement, an ADD clause each, which the server takes.
    designer->commandButton("addFieldButton")->click();
    typeAndTab(designer, "W_NOTE");
    designer->fieldsgrid()->endEditing();
    model->setData(model->index(row(designer, "W_NOTE"), FieldsGridModel::Length), "20", Qt::EditRole);
    designer->commandButton("addFieldButton")->click();
    typeAndTab(designer, "W_ID");
    designer->fieldsgrid()->endEditing();
    const QString both = previewText(designer);
    EXPECT_EQ(both, "ALTER TABLE \"DEMO\".\"EMP\" ADD \"W_NOTE\" VARCHAR2(20) ADD \"W_ID\" NUMBER;");
    startLogging();
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_EQ(JoinPreviewStatements(sentChanges(), 3), both);
    EXPECT_TRUE(designer->originalTable()->FindField("W_NOTE") &&
                designer->originalTable()->FindField("W_ID"));
}

TEST_F(TableDesignerSave, ARefusedStatementKeepsWhatRanAndTheNextSaveSendsOnlyWhatIsMissing)
{
    TableDesign_oracle *designer = designTable("ORDERS_T");
    ASSERT_TRUE(designer);
    QAbstractItemModel *model = designer->fieldsModel();
    model->setData(model->index(row(designer, "QTY"), FieldsGridModel::Name), "QUANTITY", Qt::EditRole);
    designer->commandButton("addFieldButton")->click();
    typeAndTab(designer, "SHIPPED");
    designer->fieldsgrid()->endEditing();
    const int shipped = row(designer, "SHIPPED");
    model->setData(model->index(shipped, FieldsGridModel::Type), "DATE", Qt::EditRole);
    model->setData(model->index(shipped, FieldsGridModel::NotNull), Qt::Checked, Qt::CheckStateRole);

    startLogging();
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    KRVScrollableAlert *refused = saveError();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->informativeText(),
              "ORA-01758: table must be empty to add mandatory (NOT NULL) column");
    EXPECT_EQ(sentChanges().size(), 2);
    refused->done(0);
    EXPECT_TRUE(designer->isModified()) << "the edits stay";
    EXPECT_EQ(designer->tabTitle(), "ORDERS_T (Design) @DEMO (KORVANE_DEMO)");
    EXPECT_TRUE(designer->originalTable()->FindField("QUANTITY")) << "the rename ran";
    EXPECT_EQ(names(designer->fielddefs()).join(','), "ORDER_ID,CUSTOMER,QUANTITY,OLD_NOTE,SHIPPED");

    // Made nullable, the field is all that is still missing.
    model->setData(model->index(shipped, FieldsGridModel::NotNull), Qt::Unchecked, Qt::CheckStateRole);
    const QString preview = previewText(designer);
    EXPECT_EQ(preview, "ALTER TABLE \"DEMO\".\"ORDERS_T\" ADD \"SHIPPED\" DATE;");
    stopLogging();
    startLogging();
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_EQ(JoinPreviewStatements(sentChanges(), 3), preview);
    EXPECT_FALSE(designer->isModified());
    EXPECT_EQ(rows("SELECT ORDER_ID, QUANTITY, SHIPPED FROM ORDERS_T ORDER BY ORDER_ID"),
              "1,3,NULL;2,5,NULL");
}

TEST_F(TableDesignerSave, ClosingAnEditedTabAsksAndItsSaveAltersTheTableOrKeepsTheTab)
{
    TableDesign_oracle *designer = designTable("ORDERS_T");
    ASSERT_TRUE(designer);
    QAbstractItemModel *model = designer->fieldsModel();
    model->setData(model->index(row(designer, "OLD_NOTE"), FieldsGridModel::Name), "NOTE", Qt::EditRole);
    tabOf(designer)->tabView()->tabControl()->closeTab(tabOf(designer));
    QMessageBox *ask = sheet("closeAlert");
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->informativeText(), LocalizedWithArguments("wanttosavedesign", {"ORDERS_T"}));
    press(ask, Localized("save"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(openTabs<TableDesign_oracle>().isEmpty()) << "saved, the tab closes";
    EXPECT_EQ(rows("SELECT NOTE FROM ORDERS_T ORDER BY ORDER_ID"), "a;NULL");

    // A new table's save asks its name; cancelled, the tab stays.
    TableDesign_oracle *fresh = newTable();
    ASSERT_TRUE(fresh);
    typeAndTab(fresh, "CUSTOMER_ID");
    fresh->fieldsgrid()->endEditing();
    tabOf(fresh)->tabView()->tabControl()->closeTab(tabOf(fresh));
    ask = sheet("closeAlert");
    ASSERT_TRUE(ask);
    {
        PasswordPromptAnswer cancel(std::nullopt, "getinfofield");
        press(ask, Localized("save"));
        EXPECT_EQ(cancel.asked, 1);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openTabs<TableDesign_oracle>().size(), 1);
    EXPECT_TRUE(fresh->isModified());
    EXPECT_FALSE(sheet("closeAlert")) << "not asked again";
    fresh->setModifiedFlag(false);
    tabOf(fresh)->tabView()->tabControl()->closeTab(tabOf(fresh));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A save the server refuses shows its error and keeps the tab, without a second question over it.
    TableDesign_oracle *refused = designTable("ORDERS_T");
    ASSERT_TRUE(refused);
    refused->commandButton("addFieldButton")->click();
    typeAndTab(refused, "SHIPPED");
    refused->fieldsgrid()->endEditing();
    QAbstractItemModel *fields = refused->fieldsModel();
    const int shipped = row(refused, "SHIPPED");
    fields->setData(fields->index(shipped, FieldsGridModel::Type), "DATE", Qt::EditRole);
    fields->setData(fields->index(shipped, FieldsGridModel::NotNull), Qt::Checked, Qt::CheckStateRole);
    tabOf(refused)->tabView()->tabControl()->closeTab(tabOf(refused));
    ask = sheet("closeAlert");
    ASSERT_TRUE(ask);
    press(ask, Localized("save"));
    ASSERT_TRUE(saveError());
    EXPECT_EQ(saveError()->informativeText(),
              "ORA-01758: table must be empty to add mandatory (NOT NULL) column");
    EXPECT_FALSE(sheet("closeAlert"));
    EXPECT_EQ(openTabs<TableDesign_oracle>().size(), 1);
    EXPECT_TRUE(refused->isModified());
    EXPECT_EQ(
        rows("SELECT COUNT(*) FROM ALL_TAB_COLUMNS WHERE OWNER = 'DEMO' AND TABLE_NAME = 'ORDERS_T' AND "
             "COLUMN_NAME = 'SHIPPED'"),
        "0");
}

// A table dropped from the object list while its designer is open leaves the designer as it stands:
// its edits stay, and its Save tells the server's refusal rather than a saved table. Another table's
// designer keeps what was typed into it and saves it.
TEST_F(TableDesignerSave, ATableDroppedFromTheListLeavesItsDesignerAndAnotherOnesEdits)
{
    TableDesign_oracle *orders = designTable("ORDERS_T");
    ASSERT_TRUE(orders);
    QAbstractItemModel *ordersFields = orders->fieldsModel();
    ordersFields->setData(ordersFields->index(row(orders, "QTY"), FieldsGridModel::Name), "QUANTITY",
                          Qt::EditRole);
    TableDesign_oracle *codes = designTable("CODES_T");
    ASSERT_TRUE(codes);
    QAbstractItemModel *codesFields = codes->fieldsModel();
    codesFields->setData(codesFields->index(row(codes, "RANK"), FieldsGridModel::Name), "RANK_NO",
                         Qt::EditRole);
    ASSERT_TRUE(orders->isModified());
    ASSERT_TRUE(codes->isModified());

    listKind(1);
    selectListed("ORDERS_T");
    {
        ConfirmationAnswer answer("deleteConfirmation");
        auto *remove = qobject_cast<QAbstractButton *>(main->mainTab()->bottomBarButtonWithKey("remove"));
        ASSERT_TRUE(remove && remove->isEnabled());
        remove->click();
        QCoreApplication::processEvents();
        ASSERT_EQ(answer.confirmations.size(), 1);
        EXPECT_TRUE(answer.alerts.isEmpty()) << answer.alerts.join('|').toStdString();
    }
    ASSERT_EQ(rows("SELECT COUNT(*) FROM USER_TABLES WHERE TABLE_NAME = 'ORDERS_T'"), "0") << "dropped";
    EXPECT_FALSE(listed().contains("ORDERS_T"));
    const QList<TableDesign_oracle *> open = openTabs<TableDesign_oracle>();
    ASSERT_EQ(open.size(), 2) << "both designers stay";
    EXPECT_TRUE(orders->isModified());
    EXPECT_EQ(names(orders->fielddefs()).join(','), "ORDER_ID,CUSTOMER,QUANTITY,OLD_NOTE");
    EXPECT_TRUE(codes->isModified());
    EXPECT_EQ(names(codes->fielddefs()).join(','), "CODE,RANK_NO");

    orders->saveBtn()->click();
    WaitForDesignerJobs();
    KRVScrollableAlert *refused = saveError();
    ASSERT_TRUE(refused) << "the save of the dropped table is refused, not reported as done";
    EXPECT_TRUE(refused->informativeText().contains("ORA-00942")) << refused->informativeText().toStdString();
    refused->done(0);
    EXPECT_TRUE(orders->isModified()) << "the edits stay";
    EXPECT_EQ(names(orders->fielddefs()).join(','), "ORDER_ID,CUSTOMER,QUANTITY,OLD_NOTE");

    codes->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_FALSE(codes->isModified());
    EXPECT_EQ(rows("SELECT COUNT(RANK_NO) FROM CODES_T"), "0") << "the renamed column is on the server";
}

TEST_F(TableDesignerSave, ClosedAfterASaveTheDesignerLeavesTheSharedTablesUniquesAndChecks)
{
    TableDesign_oracle *designer = designTable("CODES_T");
    ASSERT_TRUE(designer);
    QAbstractItemModel *model = designer->fieldsModel();
    model->setData(model->index(row(designer, "RANK"), FieldsGridModel::Length), "5", Qt::EditRole);
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    const std::shared_ptr<TAdmTable> shared = designer->holder()->FindTable("CODES_T");
    ASSERT_EQ(designer->originalTable(), shared) << "bound to the schema's own table";
    ASSERT_EQ(shared->GetUniqueDefs().size(), 1);
    ASSERT_EQ(shared->GetCheckDefs().size(), 1);
    tabOf(designer)->tabView()->tabControl()->closeTab(tabOf(designer));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(openTabs<TableDesign_oracle>().isEmpty());
    EXPECT_EQ(shared->GetUniqueDefs().size(), 1);
    EXPECT_EQ(shared->GetCheckDefs().size(), 1);
}

TEST_F(TableDesignerSave, SaveAsProposesNoNameQuotesTheTypedOneAndAFailedCreateAsksAgain)
{
    TableDesign_oracle *designer = designTable("CODES_T");
    ASSERT_TRUE(designer);
    EXPECT_TRUE(previewText(designer).isEmpty());
    designer->sqlPreview()->popOption()->setCurrentIndex(1);
    emit designer->sqlPreview()->popOption()->activated(1);
    EXPECT_TRUE(previewText(designer).startsWith("CREATE TABLE \"DEMO\".\"<table_name>\""))
        << "Save As always previews the placeholder: " << previewText(designer).toStdString();
    designer->selectPage("1");
    // The name check takes the typed name as a value, whatever it holds.
    EXPECT_EQ(designer->getCheckTableExistSQL("x' OR '1'='1"),
              "SELECT * FROM SYS.ALL_TABLES WHERE OWNER = 'DEMO' AND TABLE_NAME = 'x'' OR ''1''=''1'");

    // The copy keeps the constraint names, which the schema already uses: CREATE TABLE fails, and the
    // tab is a new table again, asking its name at the next Save.
    startLogging();
    {
        NameBoxReplies copy({"CODES\"COPY"});
        designer->saveAsBtn()->click();
        WaitForDesignerJobs();
        EXPECT_EQ(copy.shown, QStringList{""}) << "Save As proposes no name";
    }
    ASSERT_EQ(sentChanges().size(), 1);
    EXPECT_TRUE(sentChanges().first().startsWith("CREATE TABLE \"DEMO\".\"CODES\"\"COPY\" ("))
        << sentChanges().first().toStdString();
    KRVScrollableAlert *refused = saveError();
    ASSERT_TRUE(refused) << sentChanges().join("\n").toStdString();
    EXPECT_TRUE(refused->informativeText().startsWith("ORA-02264"))
        << refused->informativeText().toStdString();
    refused->done(0);
    EXPECT_TRUE(designer->modifiedTable()->name().isEmpty());
    EXPECT_EQ(designer->sqlPreview()->type(), 0);
    EXPECT_EQ(designer->originalTable()->name(), "CODES_T") << "the table it was opened on stays";
    {
        PasswordPromptAnswer cancel(std::nullopt, "getinfofield");
        designer->saveBtn()->click();
        WaitForDesignerJobs();
        EXPECT_EQ(cancel.asked, 1) << "Save asks a name again";
    }
}

// As the user does it, from the running event loop with the keyboard, another designer tab open: a
// taken name, Return on the refusal, then a free name with Return. The refusal's sheet must outlive
// its own key press while the second prompt and the save run inside it.
TEST_F(TableDesignerSave, ATakenNameThenAFreeOneWithReturnSavesWithAnotherDesignerOpen)
{
    TableDesign_oracle *saved = designTable("ORDERS_T");
    ASSERT_TRUE(saved);
    TableDesign_oracle *designer = newTable();
    ASSERT_TRUE(designer);
    ASSERT_NE(designer, saved);
    typeAndTab(designer, "CUSTOMER_ID");
    designer->fieldsgrid()->endEditing();
    dismissAlerts();
    // A list reload answers the window's events once it has run for a slice: the save's reload does.
    main->RefreshTable(nullptr);
    QTest::qWait(50); // the reload runs on for its first slice

    QStringList names = {"ORDERS_T", "FRESH_T"};
    int refusals = 0;
    bool freedWhilePressed = false;
    bool done = false;
    QEventLoop loop;
    // Each look is a fresh timer: a timer whose own handler runs a nested loop never fires again in it.
    std::function<void()> look = [&] {
        if (done)
            return;
        QTimer::singleShot(10, &loop, look);
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto *field = modal->findChild<QLineEdit *>("getinfofield"); field && field->isVisible()) {
            if (names.isEmpty())
                return;
            field->setText(names.takeFirst());
            QTest::keyClick(field, Qt::Key_Return);
        } else if (modal->objectName() == "tableNameAlert" && modal->isVisible()) {
            ++refusals;
            // The sheet must not be freed under its own key press.
            bool pressing = true;
            QObject::connect(modal, &QObject::destroyed, &loop, [&pressing, &freedWhilePressed] {
                freedWhilePressed = freedWhilePressed || pressing;
            });
            QTest::keyClick(modal, Qt::Key_Return);
            pressing = false;
        }
    };
    QTimer::singleShot(0, &loop, [&] {
        QTimer::singleShot(10, &loop, look);
        QTest::mouseClick(designer->saveBtn(), Qt::LeftButton);
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer finished;
    QObject::connect(&finished, &QTimer::timeout, &loop, [&] {
        if (names.isEmpty() && !QApplication::activeModalWidget() &&
            designer->modifiedTable()->name() == "FRESH_T")
            loop.quit();
    });
    finished.start(20);
    deadline.start(60000);
    loop.exec();
    done = true;
    WaitForDesignerJobs();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    EXPECT_EQ(refusals, 1);
    EXPECT_FALSE(freedWhilePressed);
    EXPECT_TRUE(names.isEmpty()) << "the prompt came back after the refusal";
    EXPECT_EQ(designer->modifiedTable()->name(), "FRESH_T");
    EXPECT_EQ(designer->tabTitle(), "FRESH_T (Design) @DEMO (KORVANE_DEMO)");
    EXPECT_FALSE(designer->isModified());
    EXPECT_EQ(openTabs<TableDesign_oracle>().size(), 2);
    EXPECT_EQ(rows("SELECT TABLE_NAME FROM SYS.ALL_TABLES WHERE OWNER = 'DEMO' AND TABLE_NAME = 'FRESH_T'"),
              "FRESH_T");
}

} // namespace

namespace {

// Closes every modal box as it comes, keeping its name and informative text.
class BoxesShown
{
public:
    BoxesShown()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                boxes << box->objectName() + ": " + box->informativeText();
                static int taken = 0;
                SaveScreenIfAsked(QStringLiteral("table-designer-save-box-%1").arg(++taken), box);
                box->done(0);
            }
        });
        m_poll.start(10);
    }
    QStringList boxes;

private:
    QTimer m_poll;
};

// Save with the server gone: one box for the one failure (the session ended, which the main window tells),
// nothing sent and no list read again; a second Save says so in its own sheet; once the server is back
// the same Save alters the table.
TEST_F(TableDesignerSave, ASaveOnADroppedServerShowsOneBoxAndSavesOnceTheServerIsBack)
{
    // The save, its connect and the reload after it run off the GUI thread.
    const GuiThreadWatched watched;
    TableDesign_oracle *designer = designTable("DEPT");
    ASSERT_TRUE(designer);
    const int dname = row(designer, "DNAME");
    ASSERT_GE(dname, 0);
    QAbstractItemModel *model = designer->fieldsModel();
    model->setData(model->index(dname, FieldsGridModel::Length), "20", Qt::EditRole);
    const int port = server->port();
    server->kill();
    {
        BoxesShown shown;
        designer->saveBtn()->click();
        WaitForDesignerJobs();
        EXPECT_TRUE(RunEventsUntil([&] { return !shown.boxes.isEmpty(); }, 20000)) << "the failure told";
        RunPostedCalls(3); // the model's boxes come queued: a second one would be shown by now
        ASSERT_EQ(shown.boxes.size(), 1) << shown.boxes.join("\n").toStdString();
        EXPECT_TRUE(shown.boxes.first().contains("ORA-12541")) << shown.boxes.first().toStdString();
    }
    EXPECT_TRUE(designer->isModified()) << "the edit is kept";
    // Again while the server is away: the connection is closed now, and the save's own sheet says why.
    {
        BoxesShown shown;
        designer->saveBtn()->click();
        WaitForDesignerJobs();
        EXPECT_TRUE(RunEventsUntil([&] { return !shown.boxes.isEmpty(); }, 20000)) << "the failure told";
        RunPostedCalls(3);
        EXPECT_EQ(shown.boxes, QStringList{"saveErrorAlert: ORA-12541: TNS:no listener"});
    }

    ASSERT_TRUE(server->start(port));
    {
        BoxesShown shown;
        designer->saveBtn()->click();
        WaitForDesignerJobs();
        RunPostedCalls(3); // a box would be shown by now
        EXPECT_EQ(shown.boxes, QStringList());
    }
    EXPECT_FALSE(designer->isModified());
    auto reader = TAdmServer::GetInstanceByServerType(3);
    reader->sqlConnection()->setAddressNoCopy(address("demo", "demo"));
    ASSERT_TRUE(reader->Activate());
    std::unique_ptr<SQLResult> length = reader->sqlConnection()->queryString(
        "SELECT DATA_LENGTH FROM ALL_TAB_COLUMNS WHERE TABLE_NAME = 'DEPT' AND COLUMN_NAME = 'DNAME'");
    ASSERT_TRUE(length) << reader->sqlConnection()->getLastErrorMessage().toStdString();
    EXPECT_EQ(length->fetchRowAsArray().toList().value(0).toInt(), 20);
    length->fetchIsOver();
    reader->Close();

    // Lost once more after the save that opened the session again: one box again.
    model->setData(model->index(dname, FieldsGridModel::Length), "30", Qt::EditRole);
    server->kill();
    {
        BoxesShown shown;
        designer->saveBtn()->click();
        WaitForDesignerJobs();
        EXPECT_TRUE(RunEventsUntil([&] { return !shown.boxes.isEmpty(); }, 20000)) << "the failure told";
        RunPostedCalls(3);
        EXPECT_EQ(shown.boxes.size(), 1) << shown.boxes.join("\n").toStdString();

        EXPECT_TRUE(shown.boxes.value(0).contains("ORA-12541")) << shown.boxes.value(0).toStdString();
    }
    EXPECT_TRUE(designer->isModified());
}

} // namespace

// On a 12c server: a table with an identity column.
class TableDesignerIdentity : public TableDesignerSave
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = TableDesignerSave::serverArgs();
        args.insert(
            args.end(),
            {"--banner", "Oracle Database 12c Enterprise Edition Release 12.2.0.1.0 - 64bit Production"});
        return args;
    }
    QStringList beforeStart() const override
    {
        return {
            "CREATE TABLE IDT (ID NUMBER GENERATED BY DEFAULT ON NULL AS IDENTITY (START WITH 10 CACHE 5), "
            "N VARCHAR2(10))",
            "INSERT INTO IDT (N) VALUES ('a')", "COMMIT"};
    }
};

// The identity column's default shows its clause and takes no edit; the table's statements keep it.
TEST_F(TableDesignerIdentity, TheDefaultShowsTheIdentityClauseAndSaveAsWritesIt)
{
    TableDesign_oracle *designer = designTable("IDT");
    ASSERT_TRUE(designer);
    FieldPropertiesPane *pane = designer->fieldPane();
    ASSERT_TRUE(pane);
    const QString clause = "GENERATED BY DEFAULT ON NULL AS IDENTITY (START WITH 11 INCREMENT BY 1 MAXVALUE "
                           "9999999999999999999999999999 MINVALUE 1 NOCYCLE CACHE 5 NOORDER)";
    selectRow(designer, row(designer, "ID"));
    EXPECT_EQ(pane->defaultValue()->currentText(), clause);
    EXPECT_FALSE(pane->defaultValue()->isEnabled());
    EXPECT_TRUE(pane->defaultValue()->lineEdit()->isReadOnly());
    saveScreenshot(main->window(), "table-designer-identity-default");
    selectRow(designer, row(designer, "N"));
    EXPECT_TRUE(pane->defaultValue()->isEnabled());
    EXPECT_EQ(pane->defaultValue()->currentText(), "");

    // A change of another column leaves the identity as it is; a copy is made with it.
    QAbstractItemModel *model = designer->fieldsModel();
    model->setData(model->index(row(designer, "N"), FieldsGridModel::Length), "20", Qt::EditRole);
    EXPECT_EQ(previewText(designer), "ALTER TABLE \"DEMO\".\"IDT\" MODIFY \"N\" VARCHAR2(20 BYTE);");
    const QString copy = designer->previewStatements(true).join("\n");
    EXPECT_TRUE(copy.contains("\"ID\" NUMBER " + clause + ",")) << copy.toStdString();
    EXPECT_FALSE(copy.contains("ISEQ$$")) << copy.toStdString();
}

namespace {

class TableDesignerSaveOnBadDay : public TableDesignerSave
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = TableDesignerSave::serverArgs();
        args.push_back("--fault-control");
        return args;
    }
    void TearDown() override
    {
        server->setFaults({});
        TableDesignerSave::TearDown();
    }
};

// The reload after a Save cannot read the table's columns (the fault switch on its own statement): the
// designer keeps the table it knew, so the next Save sends the user's next change alone, never a table
// made again from nothing (a second primary key).
TEST_F(TableDesignerSaveOnBadDay, AReloadThatFailsKeepsTheLastKnownTableForTheNextSave)
{
    TableDesign_oracle *designer = designTable("ORDERS_T");
    ASSERT_TRUE(designer);
    QAbstractItemModel *model = designer->fieldsModel();
    model->setData(model->index(row(designer, "CUSTOMER"), FieldsGridModel::Length), "30", Qt::EditRole);
    standin::FaultSwitches cut;
    cut.dropAfterFetches = 0;
    cut.fetchText = "C.TABLE_NAME = 'ORDERS_T'";
    cut.fetchFailCode = 1555;
    ASSERT_EQ(server->setFaults(cut), 0);
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    EXPECT_GT(server->setFaults({}), 0) << "the reload's read failed";
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_EQ(names(designer->fielddefs()).join(','), "ORDER_ID,CUSTOMER,QTY,OLD_NOTE");

    model->setData(model->index(row(designer, "QTY"), FieldsGridModel::Length), "7", Qt::EditRole);
    const QString preview = previewText(designer);
    EXPECT_EQ(preview, "ALTER TABLE \"DEMO\".\"ORDERS_T\" MODIFY \"QTY\" NUMBER(7,0);");
    startLogging();
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_FALSE(sentChanges().join('\n').contains("PRIMARY KEY")) << sentChanges().join('\n').toStdString();
    EXPECT_EQ(rows("SELECT CONSTRAINT_NAME FROM ALL_CONSTRAINTS WHERE TABLE_NAME = 'ORDERS_T'"),
              "PK_ORDERS_T");
    EXPECT_EQ(rows("SELECT DATA_LENGTH FROM ALL_TAB_COLUMNS WHERE TABLE_NAME = 'ORDERS_T' AND COLUMN_NAME = "
                   "'CUSTOMER'"),
              "30");
}

// The server killed while it holds the Save's statement (its delay switch on that statement): one box
// for the one failure, nothing read again on the lost session, the edit kept; once the server is back
// the same Save sends the change alone.
TEST_F(TableDesignerSaveOnBadDay, AServerLostUnderTheSavesStatementShowsOneBoxAndTheNextSaveSendsTheChange)
{
    TableDesign_oracle *designer = designTable("ORDERS_T");
    ASSERT_TRUE(designer);
    QAbstractItemModel *model = designer->fieldsModel();
    model->setData(model->index(row(designer, "CUSTOMER"), FieldsGridModel::Length), "30", Qt::EditRole);
    const QString preview = previewText(designer);
    standin::StatementDelay held;
    held.milliseconds = 60000;
    held.text = "ALTER TABLE";
    ASSERT_EQ(server->setFaults({}, held), 0);
    const int port = server->port();
    {
        BoxesShown shown;
        designer->saveBtn()->click();
        int struck = 0;
        std::vector<int> seen;
        ASSERT_TRUE(RunEventsUntil(
            [&] {
                seen.push_back(server->setFaults({}, held));
                return (struck += std::max(seen.back(), 0)) > 0;
            },
            20000))
            << "the statement is held " << ::testing::PrintToString(seen);
        server->kill();
        WaitForDesignerJobs();
        EXPECT_TRUE(RunEventsUntil([&] { return !shown.boxes.isEmpty(); }, 20000)) << "the failure told";
        RunPostedCalls(3); // the model's boxes come queued: a second one would be shown by now
        EXPECT_EQ(shown.boxes.size(), 1) << shown.boxes.join("\n").toStdString();
    }
    EXPECT_TRUE(designer->isModified()) << "the edit is kept";
    EXPECT_EQ(names(designer->fielddefs()).join(','), "ORDER_ID,CUSTOMER,QTY,OLD_NOTE");
    ASSERT_TRUE(server->start(port));
    EXPECT_EQ(previewText(designer), preview) << "the Save to come is the change alone";
    startLogging();
    {
        BoxesShown shown;
        designer->saveBtn()->click();
        WaitForDesignerJobs();
        RunPostedCalls(3);
        EXPECT_EQ(shown.boxes, QStringList());
    }
    EXPECT_FALSE(sentChanges().join('\n').contains("PRIMARY KEY")) << sentChanges().join('\n').toStdString();
    EXPECT_FALSE(designer->isModified());
    EXPECT_EQ(rows("SELECT DATA_LENGTH FROM ALL_TAB_COLUMNS WHERE TABLE_NAME = 'ORDERS_T' AND COLUMN_NAME = "
                   "'CUSTOMER'"),
              "30");
}

} // namespace
