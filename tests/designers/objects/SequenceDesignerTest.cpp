// The sequence designer in the program on the stand-in: New Sequence on the demo schema, Save As,
// Design bringing the open tab forward, altering, a refusal by the server and the close question;
// the designers not built yet answering "windownotavailable" while Design Table opens the table
// designer; a materialized view's rows opening
// on a double click. With KORVANE_SCREENSHOT_DIR set, pictures of the designer are saved there.
#include "DesignersOnDemo.h"
#include "designers/common/SQLPreview.h"
#include "designers/table/TableDesign.h"
#include "mainwindow/TableDesignOpener.h"
#include "support/DesignerJobs.h"

#include "access/SQLResult.h"
#include "mainwindow/InstancePolicy.h"
#include "model/TAdmMaterializedView.h"
#include "model/TAdmTable.h"
#include "model/oracle/TAdmOracleObject.h"
#include "platform/UserDefaults.h"
#include "query/editor/KRVQueryEditor.h"
#include "tests/grid/GridLookups.h"
#include "ui/dialogs/KRVScrollableAlert.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>

namespace {

class SequenceDesignerOnDemo : public DesignersOnDemo
{
protected:
    QStringList beforeStart() const override
    {
        return {"CREATE SEQUENCE S2 INCREMENT BY 1 MAXVALUE 1000 CACHE 20", "CREATE SEQUENCE S3 NOCACHE",
                "CREATE INDEX EMP_ENAME ON EMP (ENAME)", "CREATE PACKAGE PKG AS PROCEDURE RUN; END PKG;",
                "CREATE MATERIALIZED VIEW MV_EMP AS SELECT EMPNO, ENAME FROM EMP"};
    }
    SequenceDesign_oracle *designSequence(const QString &name)
    {
        listKind(22);
        selectListed(name);
        main->PerformMajorAction(1501, nullptr); // the Design Sequence item
        for (SequenceDesign_oracle *designer : openTabs<SequenceDesign_oracle>())
            if (designer->originalSequence() && designer->originalSequence()->name() == name)
                return designer;
        return nullptr;
    }
    // The server's sequence row, as text: INCREMENT_BY MAX_VALUE CACHE_SIZE.
    QString storedSequence(const QString &name) const
    {
        auto connection = main->GetSelectedServer()->sqlConnection();
        auto result = connection->queryString(
            "SELECT INCREMENT_BY, MAX_VALUE, CACHE_SIZE FROM SYS.ALL_SEQUENCES WHERE SEQUENCE_OWNER = 'DEMO' AND "
            "SEQUENCE_NAME = '" +
            name + "'");
        const QVariantList row = result ? result->fetchRowAsArray().toList() : QVariantList();
        QStringList values;
        for (const QVariant &value : row)
            values << value.toString();
        return values.join(' ');
    }
    // Types into a field of the general page, as the user does with that page shown.
    static void type(ObjectDesignerTab *designer, QLineEdit *field, const QString &text)
    {
        designer->tabViewSegmentedControl()->setCurrentIndex(0);
        field->selectAll();
        QTest::keyClicks(field, text);
    }
};

TEST_F(SequenceDesignerOnDemo, TheProgramsInstallCallsInstallTheHostAndTheTableDesignOpener)
{
    EXPECT_EQ(OracleDesignerHostInstance(), &DesignerRegistry::shared());
    EXPECT_TRUE(HasTableDesignOpener());
    EXPECT_TRUE(DesignerRegistry::shared().holds("SequenceDesign"));
    EXPECT_TRUE(DesignerRegistry::shared().holds("TableDesign"));
    EXPECT_EQ(InstancePolicyClassNamed("TableDesign"), &TableDesign::staticMetaObject);
    EXPECT_EQ(InstancePolicyClassNamed("SequenceDesign"), &SequenceDesign::staticMetaObject);
}

TEST_F(SequenceDesignerOnDemo, ANewSequenceIsSavedAsS1AndDesignBringsItsTabForward)
{
    listKind(22);
    ASSERT_TRUE(main->PerformNamedAction("NewSequence:", nullptr));
    ASSERT_EQ(openTabs<SequenceDesign_oracle>().size(), 1);
    SequenceDesign_oracle *designer = openTabs<SequenceDesign_oracle>().first();
    EXPECT_EQ(designer->view()->window(), main->window());
    EXPECT_EQ(designer->tabTitle(), Localized("untitled") + " @DEMO (KORVANE_DEMO)");
    EXPECT_TRUE(designer->txtStartingValue()->isEnabled());
    saveScreenshot(main->window(), "sequence-new-general");
    EXPECT_EQ(designer->sqlPreview()->type(), 0);
    EXPECT_EQ(previewText(designer),
              "CREATE SEQUENCE \"DEMO\".\"<sequence_name>\" NOMAXVALUE NOMINVALUE NOCYCLE NOORDER;");
    EXPECT_TRUE(designer->sqlPreview()->viewBottom()->isHidden());
    saveScreenshot(main->window(), "sequence-new-preview");

    // A cancelled name box saves nothing and leaves the tab as it was.
    {
        NameBoxAnswer cancel(std::nullopt);
        designer->saveAsBtn()->click();
        WaitForDesignerJobs();
        EXPECT_EQ(cancel.asked, 1);
    }
    EXPECT_FALSE(listed().contains("S1"));

    NameBoxAnswer answer(QString("S1"));
    designer->saveAsBtn()->click();
    WaitForDesignerJobs();
    EXPECT_EQ(answer.asked, 1);
    EXPECT_EQ(answer.title, Localized("saveas"));
    EXPECT_EQ(answer.label, Localized("sequencename") + ":");
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_EQ(storedSequence("S1"), "1 9999999999999999999999999999 20");
    EXPECT_TRUE(listed().contains("S1"));
    EXPECT_EQ(designer->tabTitle(), "S1 @DEMO (KORVANE_DEMO)");
    EXPECT_FALSE(designer->isModified());
    EXPECT_FALSE(designer->txtStartingValue()->isEnabled());
    EXPECT_EQ(designer->lblStartingValue()->text(), Localized("currentvalue") + ": ");
    EXPECT_EQ(designer->sqlPreview()->type(), 1);

    // Design on S1 finds this designer, bound to the listed instance.
    TabControlViewManager::sharedInstance()->selectMainTab();
    EXPECT_EQ(designSequence("S1"), designer);
    EXPECT_EQ(openTabs<SequenceDesign_oracle>().size(), 1);
    EXPECT_TRUE(designer->isTabSelected());

    // With several instances allowed a second one opens.
    QVariantMap preferences = UserDefaults::standard().value("preferences").toMap();
    preferences.insert("AllowMultipleInstances", true);
    UserDefaults::standard().setValue("preferences", preferences);
    designSequence("S1");
    EXPECT_EQ(openTabs<SequenceDesign_oracle>().size(), 2);
    preferences.insert("AllowMultipleInstances", false);
    UserDefaults::standard().setValue("preferences", preferences);
}

// An empty name at Save As names nothing: the box asks again saying why, and Cancel keeps the tab
// and its edits, with nothing sent; the preview's placeholder never becomes a sequence.
TEST_F(SequenceDesignerOnDemo, SaveAsWithAnEmptyNameAsksAgainAndCreatesNothing)
{
    listKind(22);
    ASSERT_TRUE(main->PerformNamedAction("NewSequence:", nullptr));
    ASSERT_EQ(openTabs<SequenceDesign_oracle>().size(), 1);
    SequenceDesign_oracle *designer = openTabs<SequenceDesign_oracle>().first();
    type(designer, designer->txtIncrement(), "5");
    {
        NameBoxAnswers answers({QString(""), std::nullopt});
        designer->saveAsBtn()->click();
        WaitForDesignerJobs();
        EXPECT_EQ(answers.remarks, QStringList({"", Localized("nameisempty")}));
        EXPECT_TRUE(answers.alerts.isEmpty()) << answers.alerts.join(',').toStdString();
    }
    EXPECT_FALSE(saveError());
    EXPECT_EQ(storedSequence("<sequence_name>"), "");
    ASSERT_EQ(openTabs<SequenceDesign_oracle>().size(), 1) << "the tab stays";
    EXPECT_TRUE(designer->isModified());
    EXPECT_EQ(designer->txtIncrement()->text(), "5");

    // Asked again, a name saves the kept edits under it.
    {
        NameBoxAnswers answers({QString(""), QString("S9")});
        designer->saveAsBtn()->click();
        WaitForDesignerJobs();
        EXPECT_EQ(answers.remarks.size(), 2);
    }
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    EXPECT_EQ(storedSequence("S9").section(' ', 0, 0), "5");
    EXPECT_EQ(designer->tabTitle(), "S9 @DEMO (KORVANE_DEMO)");
}

TEST_F(SequenceDesignerOnDemo, AChangedIncrementAltersOnlyThatAndARefusalKeepsTheEdits)
{
    // A clean designer left of the edited one, for the batch close below.
    SequenceDesign_oracle *clean = designSequence("S3");
    ASSERT_TRUE(clean);
    EXPECT_TRUE(clean->chkNoCache()->isChecked());
    EXPECT_FALSE(clean->txtCacheSize()->isEnabled());
    SequenceDesign_oracle *designer = designSequence("S2");
    ASSERT_TRUE(designer);
    EXPECT_EQ(designer->txtIncrement()->text(), "1");
    EXPECT_EQ(designer->txtMaxValue()->text(), "1000");
    EXPECT_EQ(designer->txtCacheSize()->text(), "20");
    EXPECT_FALSE(designer->isModified());

    // A Save As cancelled at the name box leaves the sequence as loaded as it was.
    {
        NameBoxAnswer cancel(std::nullopt);
        designer->saveAsBtn()->click();
        WaitForDesignerJobs();
        EXPECT_EQ(cancel.asked, 1);
    }
    EXPECT_EQ(designer->originalSequence()->maxValue(), "1000");

    // Save unchanged: nothing to run, the mark stays clear.
    EXPECT_EQ(previewText(designer), "");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    EXPECT_FALSE(saveError());
    EXPECT_FALSE(designer->isModified());

    type(designer, designer->txtIncrement(), "5");
    EXPECT_TRUE(designer->isModified());
    EXPECT_TRUE(designer->isDocumentEdited());
    saveScreenshot(main->window(), "sequence-form");
    EXPECT_EQ(previewText(designer), "ALTER SEQUENCE \"DEMO\".\"S2\" INCREMENT BY 5;");
    saveScreenshot(main->window(), "sequence-alter-preview");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_EQ(storedSequence("S2"), "5 1000 20");
    EXPECT_FALSE(designer->isModified());
    EXPECT_EQ(designer->originalSequence()->incrementBy(), "5");

    // The server refuses an increment of 0: its text is shown, the tab stays edited.
    type(designer, designer->txtIncrement(), "0");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_TRUE(saveError());
    const QString shown =
        saveError()->informativeText() +
        (saveError()->accessoryTextView() ? saveError()->accessoryTextView()->toPlainText() : "");
    EXPECT_TRUE(shown.contains("ORA-04002")) << shown.toStdString();
    EXPECT_EQ(saveError()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(designer->isModified());
    EXPECT_EQ(designer->txtIncrement()->text(), "0");
    EXPECT_EQ(storedSequence("S2"), "5 1000 20");
    saveScreenshot(main->window(), "sequence-refused");
    dismissSaveError();

    // Closing asks; a failed save there keeps the tab and stops a batch close of the others.
    TabControlViewManager::sharedInstance()->closeTabs({tabOf(designer), tabOf(clean)});
    QCoreApplication::processEvents();
    auto *question = main->window()->findChild<QMessageBox *>("closeAlert");
    ASSERT_TRUE(question);
    EXPECT_EQ(question->informativeText(), LocalizedWithArguments("wanttosavedesign", {"S2"}));
    for (QAbstractButton *button : question->buttons())
        if (button->text() == Localized("save"))
            button->click();
    WaitForDesignerJobs();
    EXPECT_TRUE(saveError()) << "the save failed again";
    EXPECT_EQ(openTabs<SequenceDesign_oracle>().size(), 2) << "no tab closed";
    EXPECT_TRUE(designer->isModified());
    dismissSaveError();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // "donotsave" closes it.
    designer->performCloseTab();
    QCoreApplication::processEvents();
    question = main->window()->findChild<QMessageBox *>("closeAlert");
    ASSERT_TRUE(question);
    for (QAbstractButton *button : question->buttons())
        if (button->text() == Localized("donotsave"))
            button->click();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openTabs<SequenceDesign_oracle>().size(), 1);
}

// No Cache cleared on a NOCACHE sequence with the size left empty caches with the server's default size;
// the choice is kept, not undone by a statement without a CACHE clause.
TEST_F(SequenceDesignerOnDemo, ClearingNoCacheWithoutASizeCachesTheDefaultSize)
{
    SequenceDesign_oracle *designer = designSequence("S3");
    ASSERT_TRUE(designer);
    ASSERT_TRUE(designer->chkNoCache()->isChecked());
    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    QTest::keyClick(designer->chkNoCache(), Qt::Key_Space);
    EXPECT_FALSE(designer->chkNoCache()->isChecked());
    EXPECT_TRUE(designer->txtCacheSize()->isEnabled());
    EXPECT_EQ(designer->txtCacheSize()->text(), "");
    EXPECT_EQ(previewText(designer), "ALTER SEQUENCE \"DEMO\".\"S3\" CACHE 20;");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_TRUE(storedSequence("S3").endsWith(" 20")) << storedSequence("S3").toStdString();
    EXPECT_FALSE(designer->chkNoCache()->isChecked()) << "the reload shows what the server holds";
    EXPECT_EQ(designer->txtCacheSize()->text(), "20");
}

// A number field shows what the statement takes: a letter typed among the digits never stays on
// screen while the statement drops the clause (a maximum typed as 1e5 saved no maximum at all).
TEST_F(SequenceDesignerOnDemo, ANumberFieldShowsWhatTheStatementTakes)
{
    struct Case
    {
        QLineEdit *(SequenceDesign_oracle::*field)() const;
        QString typed;
        QString shown;
        QString clause;
    };
    const QList<Case> cases = {
        {&SequenceDesign_oracle::txtMaxValue, "1e5", "15", "MAXVALUE 15"},
        {&SequenceDesign_oracle::txtMinValue, "-3x", "-3", "MINVALUE -3"},
        {&SequenceDesign_oracle::txtIncrement, "2 0", "20", "INCREMENT BY 20"},
        {&SequenceDesign_oracle::txtStartingValue, "7.5", "75", "START WITH 75"},
        {&SequenceDesign_oracle::txtCacheSize, "12abc", "12", "CACHE 12"},
    };
    listKind(22);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ASSERT_TRUE(main->PerformNamedAction("NewSequence:", nullptr));
        SequenceDesign_oracle *designer = openTabs<SequenceDesign_oracle>().last();
        QLineEdit *field = (designer->*c.field)();
        type(designer, field, c.typed);
        EXPECT_EQ(field->text(), c.shown);
        EXPECT_TRUE(previewText(designer).contains(" " + c.clause + " "))
            << previewText(designer).toStdString();
    }
}

TEST_F(SequenceDesignerOnDemo, DesignersNotBuiltYetSayTheWindowIsNotAvailable)
{
    listKind(51);
    selectListed("PKG");
    main->PerformNamedAction("DesignPackage:", nullptr);
    EXPECT_EQ(sheets("windowNotAvailable"), 1) << "package";
    // The table designer is built: Design Table opens it.
    listKind(1);
    selectListed("EMP");
    main->PerformNamedAction("DesignTable:", nullptr);
    EXPECT_EQ(sheets("windowNotAvailable"), 1) << "table from the main window";
    ASSERT_EQ(openTabs<TableDesign_oracle>().size(), 1);
    TableDesign_oracle *designer = openTabs<TableDesign_oracle>().first();
    EXPECT_EQ(designer->originalTable()->name(), "EMP");
    // A tab does not close under a sheet: the earlier answers are put away first.
    for (QMessageBox *sheet : main->window()->findChildren<QMessageBox *>("windowNotAvailable"))
        sheet->hide();
    designer->performCloseTab();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(openTabs<TableDesign_oracle>().isEmpty());

    // The table data window's Design Table item is enabled and opens it too.
    designTableFromDataWindow();
    EXPECT_EQ(sheets("windowNotAvailable"), 1) << "table from the data window";
    EXPECT_EQ(openTabs<TableDesign_oracle>().size(), 1);
}

TEST_F(SequenceDesignerOnDemo, ADoubleClickOnAMaterializedViewOpensItsRows)
{
    listKind(56);
    ASSERT_TRUE(listed().contains("MV_EMP")) << listed().join(',').toStdString();
    TableView *data = doubleClickListed("MV_EMP");
    ASSERT_TRUE(data) << "a data tab opened";
    EXPECT_TRUE(std::dynamic_pointer_cast<TAdmMaterializedView>(data->table()));
    ASSERT_TRUE(data->datasetView());
    EXPECT_EQ(GridRowCount(data->datasetView()), 6);
    EXPECT_TRUE(openTabs<ObjectDesignerTab>().isEmpty()) << "no designer";
    EXPECT_EQ(sheets("windowNotAvailable"), 0);
}

} // namespace

namespace {

// Each form of CREATE and ALTER SEQUENCE the designer sends, in order, with the row the dictionary
// shows afterwards (MIN MAX INCREMENT CYCLE ORDER CACHE LAST), or the server's refusal.
TEST_F(SequenceDesignerOnDemo, TheServerRunsTheFormsTheDesignerSendsAndRefusesAsOracleDoes)
{
    const auto connection = main->GetSelectedServer()->sqlConnection();
    const auto row = [&](const QString &name) {
        auto result = connection->queryString(
            "SELECT MIN_VALUE, MAX_VALUE, INCREMENT_BY, CYCLE_FLAG, ORDER_FLAG, CACHE_SIZE, LAST_NUMBER FROM "
            "SYS.ALL_SEQUENCES WHERE SEQUENCE_OWNER = 'DEMO' AND SEQUENCE_NAME = '" +
            name + "'");
        QStringList values;
        for (const QVariant &value : result ? result->fetchRowAsArray().toList() : QVariantList())
            values << value.toString();
        return values.join(' ');
    };
    const struct
    {
        const char *statement;
        const char *error; // the start of the refusal; null: it runs
        const char *name;  // the sequence whose row is checked
        const char *row;
    } steps[] = {
        {"CREATE SEQUENCE \"DEMO\".\"N1\" NOMAXVALUE NOMINVALUE NOCYCLE NOORDER", nullptr, "N1",
         "1 9999999999999999999999999999 1 N N 20 1"},
        {"CREATE SEQUENCE \"DEMO\".\"N2\" INCREMENT BY -2 START WITH 100 MAXVALUE 100 MINVALUE -50 CYCLE CACHE 10 "
         "ORDER",
         nullptr, "N2", "-50 100 -2 Y Y 10 100"},
        {"CREATE SEQUENCE \"DEMO\".\"N3\" NOMAXVALUE NOMINVALUE NOCYCLE NOCACHE NOORDER", nullptr, "N3",
         "1 9999999999999999999999999999 1 N N 0 1"},
        {"ALTER SEQUENCE \"DEMO\".\"N1\" INCREMENT BY 5", nullptr, "N1",
         "1 9999999999999999999999999999 5 N N 20 1"},
        {"ALTER SEQUENCE \"DEMO\".\"N1\" MAXVALUE 1000 MINVALUE -3 CYCLE CACHE 5 ORDER", nullptr, "N1",
         "-3 1000 5 Y Y 5 1"},
        {"ALTER SEQUENCE \"DEMO\".\"N1\" NOMAXVALUE NOMINVALUE NOCYCLE NOCACHE NOORDER", nullptr, "N1",
         "1 9999999999999999999999999999 5 N N 0 1"},
        {"ALTER SEQUENCE \"DEMO\".\"N3\" CACHE 30", nullptr, "N3",
         "1 9999999999999999999999999999 1 N N 30 1"},
        {"ALTER SEQUENCE \"DEMO\".\"N1\" INCREMENT BY 0", "ORA-04002", "N1",
         "1 9999999999999999999999999999 5 N N 0 1"},
        {"CREATE SEQUENCE \"DEMO\".\"N4\" MAXVALUE 10 NOMINVALUE CYCLE NOORDER", "ORA-04013", "N4", ""},
        {"CREATE SEQUENCE \"DEMO\".\"N4\" MAXVALUE 10 NOMINVALUE CYCLE CACHE 5 NOORDER", nullptr, "N4",
         "1 10 1 Y N 5 1"},
        {"ALTER SEQUENCE \"DEMO\".\"N2\" MAXVALUE 50", "ORA-04009", "N2", "-50 100 -2 Y Y 10 100"},
        {"ALTER SEQUENCE \"DEMO\".\"N1\" MINVALUE 5", "ORA-04007", "N1",
         "1 9999999999999999999999999999 5 N N 0 1"},
        {"ALTER SEQUENCE \"DEMO\".\"N1\" CACHE 1", "ORA-04010", "N1",
         "1 9999999999999999999999999999 5 N N 0 1"},
        {"CREATE SEQUENCE \"DEMO\".\"N1\" NOMAXVALUE NOMINVALUE NOCYCLE NOORDER", "ORA-00955", "N1",
         "1 9999999999999999999999999999 5 N N 0 1"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.statement);
        connection->queryString(step.statement);
        const QString message = connection->getLastErrorMessage();
        if (step.error)
            EXPECT_TRUE(message.startsWith(step.error)) << message.toStdString();
        else
            EXPECT_EQ(message, "");
        EXPECT_EQ(row(step.name), step.row);
    }
}

} // namespace
