// The index designer in the program on the stand-in: New Index on a demo table saved with its key
// columns, an option altered in place, new columns dropping and creating the index again (and a
// CREATE that fails after the DROP), Save As refusing a used name, the bitmap join grids, an index
// of a type the designer cannot show, and the statements the designer sends as the server runs
// them. With KORVANE_SCREENSHOT_DIR set, pictures of the designer are saved there.
#include "DesignersOnDemo.h"
#include "designers/common/SQLPreview.h"
#include "support/DesignerJobs.h"

#include "access/SQLResult.h"
#include "designers/common/PhysicalAttributes.h"
#include "designers/objects/IndexDesign.h"
#include "designers/objects/IndexDesignRules.h"
#include "designers/objects/IndexGridModel.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "ui/dialogs/KRVScrollableAlert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>

// Readable failures.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Answers every application-modal message box as it shows, keeping its texts.
class ModalAlertAnswer
{
public:
    ModalAlertAnswer()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box->windowModality() != Qt::ApplicationModal)
                return;
            texts << box->text();
            box->done(0);
        });
        m_poll.start(10);
    }
    QStringList texts;

private:
    QTimer m_poll;
};

// Cancels the name box of Save As whenever it shows, keeping the name it offered.
class NameBoxOffer
{
public:
    NameBoxOffer()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            QWidget *w = QApplication::activeModalWidget();
            auto *field = w ? w->findChild<QLineEdit *>("getinfofield") : nullptr;
            if (!field || field->isHidden())
                return;
            offered << field->text();
            w->findChild<QPushButton *>("GetInfoCancelButton")->click();
        });
        m_poll.start(10);
    }
    QStringList offered;

private:
    QTimer m_poll;
};

class IndexDesignerOnDemo : public DesignersOnDemo
{
protected:
    QStringList beforeStart() const override
    {
        return {"CREATE INDEX EMP_ENAME ON EMP (ENAME)",
                "CREATE TABLE IOT_T (K NUMBER PRIMARY KEY, V VARCHAR2(10)) ORGANIZATION INDEX"};
    }
    IndexDesign *newIndex()
    {
        listKind(55);
        EXPECT_TRUE(main->PerformNamedAction("NewIndex:", nullptr));
        WaitForDesignerJobs(); // the lists the form offers
        const QList<IndexDesign *> tabs = openTabs<IndexDesign>();
        return tabs.isEmpty() ? nullptr : tabs.last();
    }
    IndexDesign *designIndex(const QString &name)
    {
        listKind(55);
        selectListed(name);
        main->PerformNamedAction("DesignIndex:", nullptr);
        WaitForDesignerJobs(); // the index as the server holds it, and the lists
        for (IndexDesign *designer : openTabs<IndexDesign>())
            if (designer->originalIndex() && designer->originalIndex()->name() == name)
                return designer;
        return nullptr;
    }
    std::shared_ptr<SQLConnectionBase> connection() const
    {
        return main->GetSelectedServer()->sqlConnection();
    }
    // One dictionary value of the demo schema's index, or the rows of a query joined by "|".
    QString rows(const QString &query) const
    {
        auto result = connection()->queryString(query);
        QStringList lines;
        for (QVariant row = result ? result->fetchRowAsArray() : QVariant(); row.isValid() && !row.isNull();
             row = result->fetchRowAsArray()) {
            QStringList values;
            for (const QVariant &value : row.toList())
                values << value.toString();
            lines << values.join(' ');
        }
        return lines.join('|');
    }
    QString indexColumns(const QString &name) const
    {
        return rows("SELECT COLUMN_NAME, DESCEND FROM SYS.ALL_IND_COLUMNS WHERE INDEX_OWNER = 'DEMO' AND "
                    "INDEX_NAME = '" +
                    name + "' ORDER BY COLUMN_POSITION");
    }
    QString indexRow(const QString &name, const char *columns) const
    {
        return rows(QString("SELECT %1 FROM SYS.ALL_INDEXES WHERE OWNER = 'DEMO' AND INDEX_NAME = '%2'")
                        .arg(columns, name));
    }
    // Chooses a table as the user does: typed into the table name box, then the box is left.
    static void chooseTable(IndexDesign *designer, const QString &table)
    {
        designer->comboTableName()->setCurrentText(table);
        emit designer->comboTableName()->lineEdit()->editingFinished();
        WaitForDesignerJobs(); // the table's columns
    }
    // Edits a key grid cell through the grid's cell, as its editor hands the value over.
    static void editCell(IndexGridModel *model, int row, const QString &identifier, const QVariant &value)
    {
        ASSERT_GE(model->columnOf(identifier), 0) << identifier.toStdString();
        model->setData(model->index(row, model->columnOf(identifier)), value, Qt::EditRole);
        WaitForDesignerJobs(); // the lists of the row's next cell
    }
    static QString cell(IndexGridModel *model, int row, const QString &identifier)
    {
        return model->index(row, model->columnOf(identifier)).data().toString();
    }
    static void choose(QComboBox *popup, const QString &title)
    {
        const int at = popup->findText(title);
        ASSERT_GE(at, 0) << title.toStdString();
        popup->setCurrentIndex(at);
        emit popup->activated(at);
        WaitForDesignerJobs();
    }
    KRVScrollableAlert *saveError() const
    {
        return main->window()->findChild<KRVScrollableAlert *>("saveErrorAlert");
    }
    QString shownError() const
    {
        KRVScrollableAlert *alert = saveError();
        return alert ? alert->informativeText() +
                           (alert->accessoryTextView() ? alert->accessoryTextView()->toPlainText() : "")
                     : QString();
    }
    void dismissSaveError()
    {
        while (KRVScrollableAlert *alert = saveError()) {
            alert->done(0);
            delete alert;
        }
    }
};

TEST_F(IndexDesignerOnDemo, ANewIndexIsCreatedAlteredInPlaceAndCreatedAgain)
{
    IndexDesign *designer = newIndex();
    ASSERT_TRUE(designer);
    EXPECT_TRUE(DesignerRegistry::shared().holds("IndexDesign"));
    EXPECT_EQ(designer->view()->window(), main->window());
    EXPECT_EQ(designer->tabTitle(), Localized("untitled") + " @DEMO (KORVANE_DEMO)");
    EXPECT_EQ(designer->popType()->currentText(), "Non-unique");
    EXPECT_EQ(designer->comboTableSchema()->currentText(), "DEMO");
    EXPECT_TRUE(designer->comboTableName()->findText("EMP") >= 0);
    chooseTable(designer, "EMP");
    EXPECT_TRUE(designer->columnCellItems().contains("SAL"));
    EXPECT_TRUE(designer->isModified());

    // Two rows: JOB DESC and ENAME, as the grid's cells hand them over.
    IndexGridModel *grid = designer->keyGridModel();
    EXPECT_EQ(grid->columnOf("Order"), 2);
    designer->addButton()->click();
    WaitForDesignerJobs(); // the new row's tables
    designer->addButton()->click();
    WaitForDesignerJobs(); // the new row's tables
    ASSERT_EQ(grid->rowCount(), 2);
    editCell(grid, 0, "Column", "JOB");
    editCell(grid, 0, "Order", 2);
    editCell(grid, 1, "Column", "ENAME");
    EXPECT_EQ(cell(grid, 0, "Order"), "DESC");
    saveScreenshot(main->window(), "index-new-general");
    EXPECT_EQ(previewText(designer).toStdString(),
              "CREATE INDEX DEMO.\"<index_name>\" ON DEMO.EMP (\"JOB\" DESC, ENAME);");
    saveScreenshot(main->window(), "index-new-preview");

    {
        NameBoxAnswer answer(QString("EMP_JOB"));
        designer->saveBtn()->click();
        WaitForDesignerJobs();
        EXPECT_EQ(answer.asked, 1);
        EXPECT_EQ(answer.label, Localized("indexname") + ":");
    }
    ASSERT_FALSE(saveError()) << shownError().toStdString();
    EXPECT_EQ(indexColumns("EMP_JOB"), "SYS_NC00001$ DESC|ENAME ASC");
    listKind(55);
    EXPECT_TRUE(listed().contains("EMP_JOB"));
    EXPECT_EQ(designer->tabTitle(), "EMP_JOB @DEMO (KORVANE_DEMO)");
    EXPECT_EQ(designer->originalIndex()->name(), "EMP_JOB");
    EXPECT_FALSE(designer->isModified());
    EXPECT_EQ(designer->sqlPreview()->type(), 1);
    // After the reload each key column shows once.
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(cell(grid, 1, "Column"), "ENAME");

    // Unchanged: Save runs nothing.
    EXPECT_EQ(previewText(designer).toStdString(), "");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    EXPECT_FALSE(saveError());
    EXPECT_FALSE(designer->isModified());

    // Only the tablespace: the tab is marked and Save alters the index in place.
    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    choose(designer->popTablespace(), "SYSTEM");
    EXPECT_TRUE(designer->isModified());
    EXPECT_EQ(previewText(designer).toStdString(),
              "ALTER INDEX DEMO.EMP_JOB REBUILD TABLESPACE \"SYSTEM\" NOPARALLEL;");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << shownError().toStdString();
    EXPECT_EQ(indexRow("EMP_JOB", "TABLESPACE_NAME"), "SYSTEM");
    EXPECT_FALSE(designer->isModified());
    EXPECT_EQ(designer->popTablespace()->currentText(), "SYSTEM");

    // PCTFREE through the storage sheet: altered in place, and shown again after the reload.
    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    designer->physicalAttributesButton()->click();
    PhysicalAttributes *sheet = designer->physicalAttributesSheet();
    ASSERT_TRUE(sheet->isVisible());
    auto *pctFree = qobject_cast<QLineEdit *>(sheet->control(kPAPctFree));
    pctFree->selectAll();
    QTest::keyClicks(pctFree, "30");
    EXPECT_FALSE(sheet->control(kPAPctUsed)->isEnabled()) << "an index has no PCTUSED";
    saveScreenshot(sheet, "index-physical-attributes");
    sheet->findChild<QPushButton *>("OKButton")->click();
    EXPECT_FALSE(sheet->findChild<QMessageBox *>("physicalAttributesAlert"));
    EXPECT_TRUE(designer->isModified());
    EXPECT_EQ(previewText(designer).toStdString(), "ALTER INDEX DEMO.EMP_JOB REBUILD NOPARALLEL PCTFREE 30;");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << shownError().toStdString();
    EXPECT_EQ(indexRow("EMP_JOB", "PCT_FREE"), "30");
    EXPECT_EQ(sheet->form().pctFree, "30");
    EXPECT_FALSE(designer->isModified());

    // Another key column: the index is dropped and created again, and the tab stays bound.
    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    designer->addButton()->click();
    WaitForDesignerJobs(); // the new row's tables
    editCell(grid, 2, "Column", "SAL");
    EXPECT_EQ(previewText(designer).count("DROP INDEX DEMO.EMP_JOB"), 1)
        << previewText(designer).toStdString();
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << shownError().toStdString();
    EXPECT_EQ(indexColumns("EMP_JOB"), "SYS_NC00001$ DESC|ENAME ASC|SAL ASC");
    EXPECT_EQ(indexRow("EMP_JOB", "TABLESPACE_NAME"), "SYSTEM");
    EXPECT_EQ(designer->originalIndex()->name(), "EMP_JOB");
    EXPECT_EQ(openTabs<IndexDesign>().size(), 1);
    EXPECT_FALSE(designer->isModified());

    // Save As with the name of an index of the schema: refused, and the name box comes again with it.
    {
        NameBoxAnswer used(QString("EMP_ENAME"));
        designer->saveAsBtn()->click();
        WaitForDesignerJobs();
        EXPECT_EQ(used.asked, 1);
    }
    auto *invalid = main->window()->findChild<QMessageBox *>("indexnameinvalid");
    ASSERT_TRUE(invalid);
    EXPECT_EQ(invalid->informativeText(), Localized("indexnameinvalid"));
    NameBoxOffer again;
    for (QAbstractButton *button : invalid->buttons())
        if (button->text() == Localized("ok"))
            button->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(again.offered, QStringList{"EMP_ENAME"}) << "the prompt is offered again with the name";
    EXPECT_EQ(indexColumns("EMP_ENAME"), "ENAME ASC") << "nothing ran";
}

// The key grid's cells as the user opens them with a double click: the column cell offers the
// table's columns, the order cell is a pop-up of the empty order, ASC and DESC.
TEST_F(IndexDesignerOnDemo, TheKeyGridsCellsOfferTheTablesColumnsAndTheOrders)
{
    IndexDesign *designer = newIndex();
    ASSERT_TRUE(designer);
    chooseTable(designer, "EMP");
    QTest::mouseClick(designer->addButton(), Qt::LeftButton);
    WaitForDesignerJobs();
    IndexGrid *grid = designer->tblNormalColumns();
    IndexGridModel *model = designer->keyGridModel();
    const auto openCell = [grid, model](const char *identifier) -> QComboBox * {
        const QPoint at = grid->visualRect(model->index(0, model->columnOf(identifier))).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        // A closed editor lingers hidden until it is deleted.
        for (auto *editor :
             grid->viewport()->findChildren<QComboBox *>(QString(), Qt::FindDirectChildrenOnly))
            if (editor->isVisible())
                return editor;
        return nullptr;
    };
    QComboBox *column = openCell("Column");
    ASSERT_TRUE(column);
    EXPECT_TRUE(column->isEditable());
    EXPECT_GE(column->findText("JOB"), 0);
    EXPECT_GE(column->findText("SAL"), 0);
    QTest::keyClicks(column->lineEdit(), "JOB");
    QTest::keyClick(column->lineEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    WaitForDesignerJobs();

    QComboBox *order = openCell("Order");
    ASSERT_TRUE(order);
    EXPECT_FALSE(order->isEditable());
    QStringList offered;
    for (int i = 0; i < order->count(); ++i)
        offered << order->itemText(i);
    EXPECT_EQ(offered, QStringList({"", "ASC", "DESC"}));
    QTest::keyClick(order, Qt::Key_End);
    QTest::keyClick(order, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(model, 0, "Column"), "JOB");
    EXPECT_EQ(cell(model, 0, "Order"), "DESC");
    EXPECT_EQ(previewText(designer).toStdString(),
              "CREATE INDEX DEMO.\"<index_name>\" ON DEMO.EMP (\"JOB\" DESC);");
}

TEST_F(IndexDesignerOnDemo, ACreateThatFailsAfterTheDropKeepsTheFormAndTheNextSaveCreatesIt)
{
    // A double click on the index in the list opens it; Design Index brings that tab forward.
    listKind(55);
    selectListed("EMP_ENAME");
    ColorOutlineView *list = main->majoroutlineview();
    const QRect row = list->visualRect(list->currentIndex());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    QCoreApplication::processEvents();
    ASSERT_EQ(openTabs<IndexDesign>().size(), 1);
    TabControlViewManager::sharedInstance()->selectMainTab();
    IndexDesign *designer = designIndex("EMP_ENAME");
    ASSERT_TRUE(designer);
    EXPECT_EQ(openTabs<IndexDesign>().size(), 1);
    EXPECT_TRUE(designer->isTabSelected());
    EXPECT_EQ(designer->tabTitle(), "EMP_ENAME @DEMO (KORVANE_DEMO)");
    EXPECT_EQ(designer->popTablespace()->currentText(), "USERS");
    EXPECT_EQ(designer->popLogging()->findText(""), -1) << "an existing index shows a definite logging";
    IndexGridModel *grid = designer->keyGridModel();
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(cell(grid, 0, "Column"), "ENAME");
    // A column the table does not have: the server refuses the CREATE after the DROP ran.
    designer->addButton()->click();
    WaitForDesignerJobs(); // the new row's tables
    editCell(grid, 1, "Column", "NOSUCH");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_TRUE(saveError());
    EXPECT_TRUE(shownError().contains("ORA-00904")) << shownError().toStdString();
    EXPECT_TRUE(shownError().contains(Localized("indexdroppednotcreated")));
    dismissSaveError();
    EXPECT_TRUE(designer->isModified());
    EXPECT_TRUE(designer->indexDropped());
    EXPECT_EQ(indexColumns("EMP_ENAME"), "");
    listKind(55);
    EXPECT_FALSE(listed().contains("EMP_ENAME")) << "the index list was refreshed";
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(cell(grid, 1, "Column"), "NOSUCH");

    // Mended, the next Save creates it without dropping it again.
    editCell(grid, 1, "Column", "JOB");
    EXPECT_FALSE(previewText(designer).contains("DROP"));
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << shownError().toStdString();
    EXPECT_EQ(indexColumns("EMP_ENAME"), "ENAME ASC|JOB ASC");
    EXPECT_FALSE(designer->isModified());
    EXPECT_FALSE(designer->indexDropped());
}

// A domain index takes no segment attributes: its Physical Attributes button goes dim once the user
// picks "Domain" from the keyboard, so nothing can be typed that the statement would drop, and lights
// again for another type.
TEST_F(IndexDesignerOnDemo, ADomainIndexOffersNoPhysicalAttributes)
{
    IndexDesign *designer = newIndex();
    ASSERT_TRUE(designer);
    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    QComboBox *type = designer->popType();
    QPushButton *attributes = designer->physicalAttributesButton();
    const auto pick = [type](const QString &title) {
        QTest::keyClick(type, Qt::Key_Home);
        for (int step = 0; step < type->count() && type->currentText() != title; ++step)
            QTest::keyClick(type, Qt::Key_Down);
        WaitForDesignerJobs();
        return type->currentText();
    };
    EXPECT_TRUE(attributes->isEnabled());
    ASSERT_EQ(pick("Domain"), "Domain");
    ASSERT_TRUE(designer->domainView()->isVisibleTo(designer->view())) << "the type change took";
    EXPECT_FALSE(attributes->isEnabled());
    QTest::mouseClick(attributes, Qt::LeftButton);
    EXPECT_FALSE(designer->physicalAttributesSheet()->isVisible());
    ASSERT_EQ(pick("Unique"), "Unique");
    EXPECT_TRUE(attributes->isEnabled());
}

TEST_F(IndexDesignerOnDemo, TheTypeLaysTheFormOutAndEveryOptionMarksTheTab)
{
    IndexDesign *designer = newIndex();
    ASSERT_TRUE(designer);
    EXPECT_EQ(designer->popType()->count(), 5) << "Domain from 8.1.6";
    choose(designer->popType(), "Domain");
    EXPECT_TRUE(designer->domainView()->isVisibleTo(designer->view()));
    EXPECT_FALSE(designer->normalView()->isVisibleTo(designer->view()));
    for (QWidget *control : std::initializer_list<QWidget *>{
             designer->popTablespace(), designer->popLogging(), designer->popVisibility(),
             designer->btnCompress(), designer->btnReverse(), designer->btnOnline(), designer->btnNoSort()})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    designer->comboDomainColumn()->setCurrentText("ENAME");
    designer->comboIndextypeSchema()->setCurrentText("CTXSYS");
    designer->comboIndextypeName()->setCurrentText("CONTEXT");
    designer->txtIndextypeParameters()->setText("SYNC (ON COMMIT)");
    chooseTable(designer, "EMP");
    designer->comboDomainColumn()->setCurrentText("ENAME");
    EXPECT_EQ(previewText(designer).toStdString(),
              "CREATE INDEX DEMO.\"<index_name>\" ON DEMO.EMP (ENAME) INDEXTYPE IS "
              "CTXSYS.\"CONTEXT\" PARAMETERS ('SYNC (ON COMMIT)');");
    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    saveScreenshot(main->window(), "index-domain");

    choose(designer->popType(), "Cluster");
    EXPECT_TRUE(designer->popTablespace()->isEnabled());
    EXPECT_FALSE(designer->btnOnline()->isEnabled());
    EXPECT_TRUE(designer->btnNoSort()->isEnabled());
    EXPECT_TRUE(designer->comboClusterName()->isVisibleTo(designer->view()));
    EXPECT_FALSE(designer->comboTableName()->isVisibleTo(designer->view()));
    EXPECT_EQ(designer->lblTableName()->text(), Localized("clustername") + ":");
    EXPECT_EQ(designer->comboClusterSchema()->currentText(), "DEMO");
    EXPECT_EQ(designer->modifiedIndex()->tableName(), "") << "no cluster chosen yet, the table is not it";
    saveScreenshot(main->window(), "index-cluster");

    // A cluster index has no key columns: its Save is not stopped for them; the server answers.
    designer->comboClusterName()->setCurrentText("NO_CLUSTER");
    NameBoxAnswer answer(QString("C_IDX"));
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    EXPECT_FALSE(main->window()->findChild<QMessageBox *>("specifyindex"));
    ASSERT_TRUE(saveError());
    EXPECT_TRUE(shownError().contains("ORA-00943")) << shownError().toStdString();
    dismissSaveError();

    // Options an existing index shows: each one marks the tab.
    choose(designer->popType(), "Non-unique");
    designer->setModifiedFlag(false);
    designer->btnUnusable()->click();
    EXPECT_TRUE(designer->isModified()) << "unusable";
    for (QComboBox *popup : {designer->popLogging(), designer->popVisibility()}) {
        designer->setModifiedFlag(false);
        choose(popup, popup->itemText(1));
        EXPECT_TRUE(designer->isModified()) << popup->objectName().toStdString();
    }
    designer->setModifiedFlag(false);
    designer->btnReverse()->click();
    EXPECT_TRUE(designer->isModified()) << "reverse";
    designer->btnCompress()->click();
    EXPECT_TRUE(designer->txtCompress()->isEnabled());
    EXPECT_EQ(designer->modifiedIndex()->compress(), 0);
    designer->btnCompress()->click();
    EXPECT_EQ(designer->modifiedIndex()->compress(), -1);

    // The domain column is the key grid's one row; without it Save is stopped before anything runs.
    ASSERT_EQ(designer->keyGridModel()->rowCount(), 1);
    EXPECT_EQ(cell(designer->keyGridModel(), 0, "Column"), "ENAME");
    designer->tblNormalColumns()->selectRow(0);
    designer->removeButton()->click();
    EXPECT_TRUE(designer->modifiedIndex()->columns.isEmpty());
    {
        NameBoxAnswer name(QString("NO_COLUMNS"));
        designer->saveBtn()->click();
        WaitForDesignerJobs();
    }
    EXPECT_TRUE(main->window()->findChild<QMessageBox *>("specifyindex"));
}

TEST_F(IndexDesignerOnDemo, TheKeyGridReordersByDraggingAndTheBitmapJoinGridsOfferTheSchemasTables)
{
    IndexDesign *designer = newIndex();
    ASSERT_TRUE(designer);
    chooseTable(designer, "EMP");
    IndexGridModel *grid = designer->keyGridModel();
    for (const char *column : {"EMPNO", "ENAME", "JOB"}) {
        designer->addButton()->click();
        WaitForDesignerJobs(); // the new row's tables
        editCell(grid, grid->rowCount() - 1, "Column", column);
    }
    const auto drag = [grid](int row) { return grid->mimeData({grid->index(row, 1)}); };
    // Onto itself and just below itself: nothing moves.
    for (int drop : {0, 1}) {
        std::unique_ptr<QMimeData> data(drag(0));
        EXPECT_FALSE(grid->dropMimeData(data.get(), Qt::MoveAction, drop, 0, {}));
    }
    // Onto a row (not between rows) is no drop.
    std::unique_ptr<QMimeData> onto(drag(0));
    EXPECT_FALSE(grid->canDropMimeData(onto.get(), Qt::MoveAction, -1, -1, grid->index(1, 0)));
    std::unique_ptr<QMimeData> last(drag(0));
    designer->setModifiedFlag(false);
    EXPECT_TRUE(grid->dropMimeData(last.get(), Qt::MoveAction, 3, 0, {}));
    EXPECT_TRUE(designer->isModified());
    EXPECT_EQ(designer->modifiedIndex()->getListFromColumns().toStdString(), "ENAME, \"JOB\", EMPNO");
    // Below the rows, where the view gives no row, is below the last.
    std::unique_ptr<QMimeData> below(drag(0));
    EXPECT_TRUE(grid->dropMimeData(below.get(), Qt::MoveAction, -1, -1, {}));
    EXPECT_EQ(designer->modifiedIndex()->getListFromColumns().toStdString(), "\"JOB\", EMPNO, ENAME");
    std::unique_ptr<QMimeData> back(drag(2));
    EXPECT_TRUE(grid->dropMimeData(back.get(), Qt::MoveAction, 0, 0, {}));
    // Editing after the move keeps the new order.
    editCell(grid, 0, "Order", 1);
    EXPECT_EQ(designer->modifiedIndex()->getListFromColumns().toStdString(), "ENAME ASC, \"JOB\", EMPNO");

    // Bitmap join: schema, table and column per row; a condition row offers the schema's tables.
    choose(designer->popType(), "Bitmap");
    EXPECT_TRUE(designer->btnBitmapJoin()->isVisible());
    designer->btnBitmapJoin()->click();
    EXPECT_EQ(grid->columnOf("JoinTable"), 2);
    EXPECT_EQ(grid->columnOf("Column"), -1);
    EXPECT_GE(designer->innerTabView()->indexOf(designer->tabViewItemBitmapJoin()), 0);
    designer->addButton()->click();
    WaitForDesignerJobs(); // the new row's tables
    editCell(grid, 0, "JoinSchema", "DEMO");
    editCell(grid, 0, "JoinTable", "DEPT");
    EXPECT_TRUE(designer->gridCellItems("JoinColumn", 0).contains("DNAME"));
    editCell(grid, 0, "JoinColumn", "DNAME");
    designer->innerTabView()->setCurrentWidget(designer->tabViewItemBitmapJoin());
    designer->addButton()->click();
    WaitForDesignerJobs(); // the new row's tables
    IndexGridModel *conditions = designer->conditionGridModel();
    ASSERT_EQ(conditions->rowCount(), 1);
    EXPECT_TRUE(designer->gridCellItems("JoinLeftTable", 0).contains("EMP"));
    EXPECT_TRUE(designer->gridCellItems("JoinRightTable", 0).contains("DEPT"));
    editCell(conditions, 0, "JoinLeftTable", "EMP");
    editCell(conditions, 0, "JoinLeftColumn", "DEPTNO");
    editCell(conditions, 0, "JoinRightTable", "DEPT");
    editCell(conditions, 0, "JoinRightColumn", "DEPTNO");
    saveScreenshot(main->window(), "index-bitmap-join");
    EXPECT_EQ(previewText(designer).toStdString(),
              "CREATE BITMAP INDEX DEMO.\"<index_name>\" ON DEMO.EMP (DEMO.DEPT.DNAME) FROM "
              "EMP, DEPT WHERE EMP.DEPTNO = DEPT.DEPTNO;");
    saveScreenshot(main->window(), "index-bitmap-join-preview");
    NameBoxAnswer answer(QString("EMP_DNAME_BJ"));
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << shownError().toStdString();
    EXPECT_EQ(indexRow("EMP_DNAME_BJ", "INDEX_TYPE, JOIN_INDEX"), "BITMAP YES");
    EXPECT_EQ(
        rows("SELECT TABLE_NAME, COLUMN_NAME FROM SYS.ALL_IND_COLUMNS WHERE INDEX_NAME = 'EMP_DNAME_BJ'"),
        "DEPT DNAME");
    EXPECT_EQ(rows("SELECT INNER_TABLE_NAME, INNER_TABLE_COLUMN, OUTER_TABLE_NAME, OUTER_TABLE_COLUMN FROM "
                   "SYS.ALL_JOIN_IND_COLUMNS WHERE INDEX_NAME = 'EMP_DNAME_BJ'"),
              "DEPT DEPTNO EMP DEPTNO");
    // The reload shows each join column once, and an edit changes only the cell edited.
    EXPECT_TRUE(designer->modifiedIndex()->isJoin());
    ASSERT_EQ(grid->rowCount(), 1);
    ASSERT_EQ(conditions->rowCount(), 1);
    EXPECT_EQ(cell(grid, 0, "JoinColumn"), "DNAME");
    EXPECT_TRUE(designer->gridCellItems("JoinColumn", 0).contains("LOC"));
    editCell(grid, 0, "JoinColumn", "LOC");
    EXPECT_EQ(designer->modifiedIndex()->getListFromColumns().toStdString(), "DEMO.DEPT.LOC");
    EXPECT_EQ(designer->modifiedIndex()->joinLeftColumns().size(), 1);
    // Remove with no selected row removes nothing but marks the tab.
    designer->setModifiedFlag(false);
    designer->removeButton()->click();
    EXPECT_EQ(conditions->rowCount(), 1);
    EXPECT_TRUE(designer->isModified());
}

TEST_F(IndexDesignerOnDemo, AnIndexOfATypeTheDesignerCannotShowOpensNoTab)
{
    listKind(55);
    QString iot;
    for (const QString &name : listed())
        if (name.startsWith("SYS_IOT") ||
            rows("SELECT INDEX_TYPE FROM SYS.ALL_INDEXES WHERE INDEX_NAME = '" + name + "'") == "IOT - TOP")
            iot = name;
    ASSERT_FALSE(iot.isEmpty()) << listed().join(',').toStdString();
    ModalAlertAnswer alerts;
    selectListed(iot);
    main->PerformNamedAction("DesignIndex:", nullptr);
    // The index is read on the connection's worker; its type is known when the read came back.
    EXPECT_TRUE(RunEventsUntil(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !alerts.texts.isEmpty() && openTabs<IndexDesign>().isEmpty();
        },
        60000))
        << "the tab to close after its alert";
    EXPECT_EQ(alerts.texts, QStringList{"The type of the index (IOT - TOP) is not supported!"});
    EXPECT_TRUE(openTabs<IndexDesign>().isEmpty());
    EXPECT_EQ(sheets("windowNotAvailable"), 0);
}

} // namespace

namespace {

// Each form of CREATE, ALTER and DROP INDEX the designer sends, in order, with the dictionary row
// of the index afterwards, or the server's refusal.
TEST_F(IndexDesignerOnDemo, TheServerRunsTheIndexFormsTheDesignerSendsAndRefusesAsOracleDoes)
{
    const auto row = [this](const QString &name) {
        return indexRow(name,
                        "INDEX_TYPE, STATUS, TABLESPACE_NAME, COMPRESSION, PREFIX_LENGTH, TRIM(DEGREE), "
                        "LOGGING, VISIBILITY, PCT_FREE, INI_TRANS, NEXT_EXTENT, JOIN_INDEX");
    };
    const struct
    {
        const char *statement;
        const char *error; // the start of the refusal; null: it runs
        const char *name;  // the index whose row is checked
        const char *row;
    } steps[] = {
        {"CREATE BITMAP INDEX DEMO.G1 ON DEMO.EMP (JOB) TABLESPACE \"SYSTEM\" PARALLEL 2 NOLOGGING", nullptr,
         "G1", "BITMAP VALID SYSTEM DISABLED  2 NO VISIBLE 10 2 1048576 NO"},
        {"CREATE UNIQUE INDEX DEMO.G2 ON DEMO.DEPT (DNAME, LOC) COMPRESS 1 ONLINE REVERSE COMPUTE STATISTICS NOSORT "
         "INVISIBLE",
         nullptr, "G2", "NORMAL/REV VALID USERS ENABLED 1 1 YES INVISIBLE 10 2 1048576 NO"},
        {"CREATE INDEX DEMO.G3 ON DEMO.EMP (SAL) UNUSABLE COMPRESS LOGGING", nullptr, "G3",
         "NORMAL UNUSABLE USERS ENABLED 1 1 YES VISIBLE 10 2 1048576 NO"},
        {"ALTER INDEX DEMO.G3 REBUILD NOREVERSE TABLESPACE \"SYSTEM\" NOCOMPRESS NOLOGGING PARALLEL 4 ONLINE "
         "PCTFREE 20",
         nullptr, "G3", "NORMAL VALID SYSTEM DISABLED  4 NO VISIBLE 20 2 1048576 NO"},
        {"ALTER INDEX DEMO.G2 REBUILD NOREVERSE COMPRESS NOPARALLEL", nullptr, "G2",
         "NORMAL VALID USERS ENABLED 1 1 YES INVISIBLE 10 2 1048576 NO"},
        {"ALTER INDEX DEMO.G3 UNUSABLE", nullptr, "G3",
         "NORMAL UNUSABLE SYSTEM DISABLED  4 NO VISIBLE 20 2 1048576 NO"},
        {"ALTER INDEX DEMO.G3 REBUILD", nullptr, "G3",
         "NORMAL VALID SYSTEM DISABLED  4 NO VISIBLE 20 2 1048576 NO"},
        {"ALTER INDEX DEMO.G2 VISIBLE", nullptr, "G2",
         "NORMAL VALID USERS ENABLED 1 1 YES VISIBLE 10 2 1048576 NO"},
        {"ALTER INDEX DEMO.G3 NOPARALLEL", nullptr, "G3",
         "NORMAL VALID SYSTEM DISABLED  1 NO VISIBLE 20 2 1048576 NO"},
        {"ALTER INDEX DEMO.G3 PARALLEL", nullptr, "G3",
         "NORMAL VALID SYSTEM DISABLED  DEFAULT NO VISIBLE 20 2 1048576 NO"},
        {"ALTER INDEX DEMO.G3 INITRANS 5 STORAGE (NEXT 2M MAXEXTENTS 100)", nullptr, "G3",
         "NORMAL VALID SYSTEM DISABLED  DEFAULT NO VISIBLE 20 5 2097152 NO"},
        {"ALTER INDEX DEMO.G3 PCTFREE 5", "ORA-02243", "G3",
         "NORMAL VALID SYSTEM DISABLED  DEFAULT NO VISIBLE 20 5 2097152 NO"},
        {"ALTER INDEX DEMO.NOPE REBUILD TABLESPACE \"SYSTEM\"", "ORA-01418", "NOPE", ""},
        {"CREATE INDEX DEMO.G4 ON DEMO.EMP (SAL)", "ORA-01408", "G4", ""},
        {"CREATE INDEX DEMO.G3 ON DEMO.EMP (JOB, SAL)", "ORA-00955", "G3",
         "NORMAL VALID SYSTEM DISABLED  DEFAULT NO VISIBLE 20 5 2097152 NO"},
        {"CREATE INDEX DEMO.G5 ON DEMO.EMP (JOB) SORTED", "ORA-02158", "G5", ""},
        {"CREATE INDEX DEMO.G5 ON CLUSTER DEMO.C1", "ORA-00943", "G5", ""},
        {"CREATE INDEX DEMO.G5 ON DEMO.EMP (ENAME) INDEXTYPE IS CTXSYS.CONTEXT PARAMETERS ('SYNC')",
         "ORA-29833", "G5", ""},
        {"CREATE BITMAP INDEX DEMO.G6 ON DEMO.EMP (DEMO.DEPT.LOC) FROM DEMO.EMP, DEMO.DEPT WHERE DEMO.EMP.DEPTNO = "
         "DEMO.DEPT.DEPTNO NOLOGGING",
         nullptr, "G6", "BITMAP VALID USERS DISABLED  1 NO VISIBLE 10 2 1048576 YES"},
        {"CREATE INDEX DEMO.G7 ON DEMO.EMP (DEMO.DEPT.LOC) FROM DEMO.EMP, DEMO.DEPT WHERE DEMO.EMP.DEPTNO = "
         "DEMO.DEPT.DEPTNO",
         "ORA-02158", "G7", ""},
        {"DROP INDEX DEMO.G1", nullptr, "G1", ""},
        {"DROP INDEX DEMO.G1", "ORA-01418", "G1", ""},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.statement);
        connection()->queryString(step.statement);
        const QString message = connection()->getLastErrorMessage();
        if (step.error)
            EXPECT_TRUE(message.startsWith(step.error)) << message.toStdString();
        else
            EXPECT_EQ(message, "");
        EXPECT_EQ(row(step.name), step.row);
    }
    EXPECT_EQ(rows("SELECT COLUMN_NAME FROM SYS.ALL_IND_COLUMNS WHERE INDEX_NAME = 'G6'"), "LOC");
    // The designer's lists of clusters and indextypes: the stand-in keeps none.
    for (const QString &statement : {IndexClusterListStatement("DEMO", connection().get()),
                                     IndexIndextypeListStatement("DEMO", connection().get())}) {
        EXPECT_EQ(rows(statement), "");
        EXPECT_EQ(connection()->getLastErrorMessage(), "") << statement.toStdString();
    }
}

} // namespace

namespace {

class IndexDesignerOnRelease9 : public IndexDesignerOnDemo
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = IndexDesignerOnDemo::serverArgs();
        args.insert(args.end(), {"--banner", "Oracle9i Enterprise Edition Release 9.2.0.1.0 - Production"});
        return args;
    }
};

// Release 9: bitmap join indexes without the JOIN_INDEX column, no visibility, compute statistics.
TEST_F(IndexDesignerOnRelease9, ABitmapJoinIndexIsSavedAndReloadedWithItsColumnsAndConditions)
{
    IndexDesign *designer = newIndex();
    ASSERT_TRUE(designer);
    EXPECT_FALSE(designer->popVisibility()->isVisibleTo(designer->view()));
    EXPECT_TRUE(designer->btnComputeStatistics()->isVisibleTo(designer->view()));
    chooseTable(designer, "EMP");
    choose(designer->popType(), "Bitmap");
    designer->btnBitmapJoin()->click();
    IndexGridModel *grid = designer->keyGridModel();
    designer->addButton()->click();
    WaitForDesignerJobs(); // the new row's tables
    // A join column row offers the schema's tables.
    EXPECT_TRUE(designer->gridCellItems("JoinTable", 0).contains("DEPT"));
    editCell(grid, 0, "JoinSchema", "DEMO");
    editCell(grid, 0, "JoinTable", "DEPT");
    editCell(grid, 0, "JoinColumn", "LOC");
    designer->innerTabView()->setCurrentWidget(designer->tabViewItemBitmapJoin());
    designer->addButton()->click();
    WaitForDesignerJobs(); // the new row's tables
    IndexGridModel *conditions = designer->conditionGridModel();
    for (const char *side : {"JoinLeftTable", "JoinRightTable"})
        EXPECT_TRUE(designer->gridCellItems(side, 0).contains("EMP")) << side;
    editCell(conditions, 0, "JoinLeftSchema", "DEMO");
    editCell(conditions, 0, "JoinLeftTable", "EMP");
    editCell(conditions, 0, "JoinLeftColumn", "DEPTNO");
    editCell(conditions, 0, "JoinRightSchema", "DEMO");
    editCell(conditions, 0, "JoinRightTable", "DEPT");
    EXPECT_TRUE(designer->gridCellItems("JoinRightColumn", 0).contains("DEPTNO"));
    editCell(conditions, 0, "JoinRightColumn", "DEPTNO");
    {
        NameBoxAnswer answer(QString("EMP_LOC_BJ"));
        designer->saveBtn()->click();
        WaitForDesignerJobs();
    }
    ASSERT_FALSE(saveError()) << shownError().toStdString();
    EXPECT_EQ(designer->originalIndex()->name(), "EMP_LOC_BJ");
    EXPECT_TRUE(designer->originalIndex()->isJoin());
    EXPECT_TRUE(designer->btnBitmapJoin()->isChecked());
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(cell(grid, 0, "JoinTable"), "DEPT");
    ASSERT_EQ(conditions->rowCount(), 1);
    EXPECT_EQ(cell(conditions, 0, "JoinLeftTable"), "DEPT");
    EXPECT_EQ(cell(conditions, 0, "JoinRightTable"), "EMP");
    EXPECT_FALSE(designer->isModified());
    EXPECT_EQ(previewText(designer), "") << "the index as reloaded is the index as saved";
}

} // namespace

namespace {

template <const char *Banner> class IndexDesignerOnRelease : public IndexDesignerOnDemo
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = IndexDesignerOnDemo::serverArgs();
        args.insert(args.end(), {"--banner", Banner});
        return args;
    }
};
constexpr char kRelease815[] = "Oracle8i Enterprise Edition Release 8.1.5.0.0 - Production";
constexpr char kRelease816[] = "Oracle8i Enterprise Edition Release 8.1.6.0.0 - Production";
using IndexDesignerOnRelease815 = IndexDesignerOnRelease<kRelease815>;
using IndexDesignerOnRelease816 = IndexDesignerOnRelease<kRelease816>;

// 8.1.5 offers no domain index, 8.1.6 does; neither has bitmap join indexes or visibility.
TEST_F(IndexDesignerOnRelease815, TheTypesOfferNoDomain)
{
    IndexDesign *designer = newIndex();
    ASSERT_TRUE(designer);
    EXPECT_EQ(designer->popType()->findText("Domain"), -1);
    EXPECT_EQ(designer->popType()->count(), 4);
    EXPECT_FALSE(designer->btnBitmapJoin()->isVisibleTo(designer->view()));
    EXPECT_TRUE(designer->btnCompress()->isVisibleTo(designer->view()));
}

TEST_F(IndexDesignerOnRelease816, TheTypesOfferDomain)
{
    IndexDesign *designer = newIndex();
    ASSERT_TRUE(designer);
    EXPECT_GE(designer->popType()->findText("Domain"), 0);
    choose(designer->popType(), "Bitmap");
    EXPECT_FALSE(designer->btnBitmapJoin()->isVisibleTo(designer->view()));
    EXPECT_FALSE(designer->popVisibility()->isVisibleTo(designer->view()));
}

} // namespace

namespace {

class IndexDesignerOnBadDay : public IndexDesignerOnDemo
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = IndexDesignerOnDemo::serverArgs();
        args.push_back("--fault-control");
        return args;
    }
    void TearDown() override
    {
        server->setFaults({});
        IndexDesignerOnDemo::TearDown();
    }
};

// The reload after a Save cannot read the index (the fault switch on its own statement): the designer
// says so and keeps the index the Save made, so the next Save sends the user's next change alone, never
// the index dropped and made again from an emptied one.
TEST_F(IndexDesignerOnBadDay, AReloadThatFailsKeepsTheSavedIndexForTheNextSave)
{
    IndexDesign *designer = designIndex("EMP_ENAME");
    ASSERT_TRUE(designer);
    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    choose(designer->popTablespace(), "SYSTEM");
    EXPECT_EQ(previewText(designer).toStdString(),
              "ALTER INDEX DEMO.EMP_ENAME REBUILD TABLESPACE \"SYSTEM\" NOPARALLEL;");
    standin::FaultSwitches cut;
    cut.dropAfterFetches = 0;
    cut.fetchText = "I.INDEX_NAME = 'EMP_ENAME'";
    cut.fetchFailCode = 1555;
    ASSERT_EQ(server->setFaults(cut), 0);
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    EXPECT_GT(server->setFaults({}), 0) << "the reload's read failed";
    auto *told = main->window()->findChild<KRVScrollableAlert *>("indexErrorAlert");
    ASSERT_TRUE(told) << "the failed read is told";
    EXPECT_TRUE(told->informativeText().contains("ORA-01555")) << told->informativeText().toStdString();
    told->done(0);
    delete told;
    ASSERT_FALSE(saveError()) << shownError().toStdString();
    EXPECT_EQ(indexRow("EMP_ENAME", "TABLESPACE_NAME"), "SYSTEM");
    EXPECT_EQ(designer->popTablespace()->currentText(), "SYSTEM");
    EXPECT_EQ(previewText(designer).toStdString(), "") << "what the Save sent is what the server holds";

    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    designer->physicalAttributesButton()->click();
    PhysicalAttributes *sheet = designer->physicalAttributesSheet();
    ASSERT_TRUE(sheet->isVisible());
    auto *pctFree = qobject_cast<QLineEdit *>(sheet->control(kPAPctFree));
    pctFree->selectAll();
    QTest::keyClicks(pctFree, "30");
    sheet->findChild<QPushButton *>("OKButton")->click();
    EXPECT_TRUE(designer->isModified());
    EXPECT_EQ(designer->modifiedIndex()->phyAttrs().pctFree().toStdString(), "30");
    EXPECT_EQ(previewText(designer).toStdString(),
              "ALTER INDEX DEMO.EMP_ENAME REBUILD NOPARALLEL PCTFREE 30;");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << shownError().toStdString();
    EXPECT_EQ(indexRow("EMP_ENAME", "PCT_FREE"), "30");
    EXPECT_EQ(indexColumns("EMP_ENAME"), "ENAME ASC");
    EXPECT_FALSE(designer->isModified());
}

} // namespace
