// The procedure and function designer in the program on the stand-in with the demo schema's units:
// a double click opens a routine's source, Save lists the server's compilation errors under the
// editor, New writes the parameter window's template, Execute asks for the IN values and shows the
// output. With KORVANE_SCREENSHOT_DIR set, pictures of the designer are saved there.
#include "DesignersOnDemo.h"
#include "SourceDesignerDriving.h"
#include "designers/common/SQLPreview.h"
#include "support/DemoUnits.h"
#include "support/DesignerJobs.h"

#include "access/SQLResult.h"
#include "designers/source/ParameterWindow.h"
#include "designers/source/StoredProcedureView_oracle.h"
#include "model/TAdmStoredProc.h"
#include "query/editor/KRVQueryEditor.h"
#include "support/GuiThreadWatched.h"
#include "support/SlowServer.h"
#include "ui/dialogs/KRVScrollableAlert.h"

#include <Qsci/qsciscintillabase.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class RoutineDesignerOnDemo : public SourceDesignersOnDemo
{
protected:
    QStringList beforeStart() const override
    {
        QStringList statements = DemoUnitStatements();
        statements << "CREATE OR REPLACE PROCEDURE TOUCH_NOTHING IS BEGIN NULL; END;";
        return statements;
    }
    // A double click on the routine in the object list of routines.
    StoredProcedureView_oracle *doubleClick(const QString &name)
    {
        listKind(6);
        selectListed(name);
        DoubleClickCurrentRow(main->majoroutlineview());
        for (StoredProcedureView_oracle *designer : openTabs<StoredProcedureView_oracle>())
            if (designer->originalFunction() && designer->originalFunction()->name() == name)
                return designer;
        return nullptr;
    }
    QString status(const QString &name) const
    {
        auto connection = main->GetSelectedServer()->sqlConnection();
        auto result = connection->queryString(
            "SELECT STATUS FROM SYS.ALL_OBJECTS WHERE OWNER = 'DEMO' AND OBJECT_NAME = '" + name + "'");
        return result ? result->fetchRowAsArray().toList().value(0).toString() : QString();
    }
    KRVScrollableAlert *saveError() const
    {
        return main->window()->findChild<KRVScrollableAlert *>("saveErrorAlert");
    }
    QMessageBox *sourceAlert() const { return main->window()->findChild<QMessageBox *>("sourceAlert"); }
    static void typeAtLine(StoredProcedureView_oracle *designer, int line, const QString &text)
    {
        designer->editorView()->goToLine(line);
        designer->editorView()->scintillaView()->setFocus();
        QTest::keyClicks(designer->editorView()->scintillaView(), text);
    }
};

TEST_F(RoutineDesignerOnDemo, ADoubleClickOpensTheSourceAndSaveListsTheServersErrors)
{
    // The routine's source as it opens and after Save is read off the GUI thread.
    const GuiThreadWatched watched;
    EXPECT_TRUE(DesignerRegistry::shared().holds("StoredProcedureView_oracle"));
    EXPECT_TRUE(TAdmStoredProc::hasDesignerOpener());
    StoredProcedureView_oracle *designer = doubleClick("RAISE_SALARY");
    ASSERT_TRUE(designer);
    EXPECT_EQ(designer->tabTitle(), "RAISE_SALARY @DEMO (KORVANE_DEMO)");
    // The bar runs the routine; debugging starts from the main window's Debug command.
    EXPECT_TRUE(designer->executeBtn()->isVisibleTo(designer->bottomBarView()));
    EXPECT_FALSE(designer->bottomBarView()
                     ->findChild<QToolButton *>("debugBtn")
                     ->isVisibleTo(designer->bottomBarView()));
    const QString loaded = designer->editorView()->string();
    EXPECT_TRUE(
        loaded.startsWith("CREATE OR REPLACE\nPROCEDURE RAISE_SALARY (\n  P_EMPNO   IN     NUMBER,\n"))
        << loaded.toStdString();
    EXPECT_FALSE(designer->isModified());
    EXPECT_FALSE(designer->errorTableView()->isVisibleTo(designer->view())) << "no errors, no list";
    EXPECT_TRUE(designer->executeBtn()->isVisibleTo(designer->bottomBarView()));

    // A second double click brings the same tab forward.
    EXPECT_EQ(doubleClick("RAISE_SALARY"), designer);
    EXPECT_EQ(openTabs<StoredProcedureView_oracle>().size(), 1);

    // Saving unchanged sends nothing; the preview shows nothing either.
    EXPECT_EQ(previewText(designer), "");
    EXPECT_TRUE(designer->sqlPreview()->viewBottom()->isHidden()) << "no Save As choice";
    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    EXPECT_FALSE(saveError());
    EXPECT_EQ(status("RAISE_SALARY"), "VALID");

    // A syntax error at stored line 3 (editor line 3 counted from 0).
    typeAtLine(designer, 3, "+ ");
    EXPECT_TRUE(designer->isModified());
    EXPECT_TRUE(designer->isDocumentEdited());
    EXPECT_EQ(previewText(designer), designer->editorView()->string().trimmed());
    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_EQ(status("RAISE_SALARY"), "INVALID");
    ASSERT_FALSE(designer->errorList().isEmpty());
    const FunctionError error = designer->errorList().first();
    EXPECT_EQ(error.line, 4) << error.message.toStdString();
    EXPECT_EQ(error.type, "ERROR");
    EXPECT_TRUE(error.message.startsWith("PLS-")) << error.message.toStdString();
    EXPECT_TRUE(designer->isErrorTableShown());
    EXPECT_TRUE(designer->errorTableView()->isVisibleTo(designer->view()));
    EXPECT_FALSE(designer->isModified());
    EXPECT_FALSE(designer->originalFunction()->valid());
    EXPECT_EQ(designer->errorTableView()->model()->index(0, 1).data().toLongLong(), 4);
    saveScreenshot(main->window(), "routine-compile-errors");
    // An INVALID routine runs nothing.
    designer->executeBtn()->click();
    WaitForDesignerJobs();
    ASSERT_TRUE(sourceAlert());
    EXPECT_EQ(sourceAlert()->informativeText(), Localized("procinvalid"));
    delete sourceAlert();

    // A double click on the error puts the caret at its line and position.
    QTableView *errors = designer->errorTableView();
    errors->selectRow(0);
    const QRect cell = errors->visualRect(errors->model()->index(0, 3));
    QTest::mouseClick(errors->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(errors->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    const QString text = designer->editorView()->string();
    const qsizetype expected = *ErrorCaretOffset(text, error.line, error.position);
    EXPECT_EQ(designer->editorView()->scintillaView()->selectedRange().location, expected);

    // Opened again, the stored routine's errors are listed at once.
    const qsizetype listed = designer->errorList().size();
    designer->performCloseTab();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(openTabs<StoredProcedureView_oracle>().isEmpty());
    designer = doubleClick("RAISE_SALARY");
    ASSERT_TRUE(designer);
    EXPECT_EQ(designer->errorList().size(), listed);
    EXPECT_TRUE(designer->isErrorTableShown());
    EXPECT_FALSE(designer->isModified());

    // Typing takes the list away; the fix saves VALID and the list stays empty.
    designer->setSourceText(loaded);
    typeAtLine(designer, 1, " ");
    EXPECT_FALSE(designer->isErrorTableShown());
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_TRUE(designer->errorList().isEmpty());
    EXPECT_EQ(status("RAISE_SALARY"), "VALID");
    EXPECT_TRUE(designer->originalFunction()->valid());
    EXPECT_FALSE(designer->isModified());
}

using RoutineDesignerOnFaultyDemo = OnSlowServer<RoutineDesignerOnDemo>;

// The server's compilation errors are listed whole or not at all: a read the server cut is told with its
// error, where the rows before the cut passed for the routine's errors.
TEST_F(RoutineDesignerOnFaultyDemo, ACutReadOfTheCompilationErrorsIsToldAndListsNone)
{
    StoredProcedureView_oracle *designer = doubleClick("RAISE_SALARY");
    ASSERT_TRUE(designer);
    WaitForDesignerJobs();
    typeAtLine(designer, 3, "+ ");
    standin::FaultSwitches cut;
    cut.dropAfterFetches = 0;
    cut.fetchText = "SYS.ALL_ERRORS";
    cut.fetchFailCode = 1555;
    ASSERT_EQ(server->setFaults(cut), 0);
    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    EXPECT_EQ(server->setFaults({}), 1) << "the read of the errors was cut";
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_EQ(status("RAISE_SALARY"), "INVALID") << "saved with its errors";
    EXPECT_TRUE(designer->errorList().isEmpty());
    const auto *told = main->window()->findChild<KRVScrollableAlert *>("compileErrorsReadAlert");
    ASSERT_TRUE(told) << "the cut is told";
    EXPECT_TRUE(told->informativeText().contains("ORA-01555")) << told->informativeText().toStdString();
}

TEST_F(RoutineDesignerOnDemo, TheCheckRefusesASchemaAndTheServerRefusalKeepsTheTabOpen)
{
    StoredProcedureView_oracle *designer = doubleClick("DEPT_HEADCOUNT");
    ASSERT_TRUE(designer);
    const QString loaded = designer->editorView()->string();
    designer->editorView()->setString(
        QString(loaded).replace("FUNCTION DEPT_HEADCOUNT", "FUNCTION DEMO.DEPT_HEADCOUNT"));
    EXPECT_TRUE(designer->isModified());
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_TRUE(sourceAlert());
    EXPECT_EQ(sourceAlert()->informativeText(), Localized("cannotchangeschema"));
    delete sourceAlert();

    // A name the server refuses (the function holds it): closing and choosing Save keeps the tab
    // with the error shown and the text typed.
    designer->editorView()->setString("CREATE OR REPLACE PROCEDURE DEPT_HEADCOUNT IS BEGIN NULL; END;");
    const QString typed = designer->editorView()->string();
    tabOf(designer)->tabView()->tabControl()->closeTab(tabOf(designer));
    QCoreApplication::processEvents();
    auto *question = main->window()->findChild<QMessageBox *>("closeAlert");
    ASSERT_TRUE(question);
    EXPECT_EQ(question->informativeText().toStdString(),
              LocalizedWithArguments("wanttosavedesign", {"DEPT_HEADCOUNT"}).toStdString())
        << "the question names the routine, not a record";
    for (QAbstractButton *button : question->buttons())
        if (button->text() == Localized("save"))
            button->click();
    WaitForDesignerJobs();
    ASSERT_TRUE(saveError());
    const QString shown =
        saveError()->informativeText() +
        (saveError()->accessoryTextView() ? saveError()->accessoryTextView()->toPlainText() : "");
    EXPECT_TRUE(shown.contains("ORA-00955")) << shown.toStdString();
    EXPECT_EQ(openTabs<StoredProcedureView_oracle>().size(), 1);
    EXPECT_TRUE(designer->isModified());
    EXPECT_EQ(designer->editorView()->string(), typed);
}

// A click in the margin marks the line and records it with the connection, for the debugger; a
// second click takes both away, and a routine opened again shows what is recorded.
TEST_F(RoutineDesignerOnDemo, MarginClicksRecordBreakPointsThatTheReloadShows)
{
    StoredProcedureView_oracle *designer = doubleClick("RAISE_SALARY");
    ASSERT_TRUE(designer);
    const auto click = [](StoredProcedureView_oracle *d, long line) { ClickBreakPointMargin(d, line); };
    const auto marked = [](StoredProcedureView_oracle *d, long line) {
        return (d->editorView()->scintillaView()->SendScintilla(QsciScintillaBase::SCI_MARKERGET,
                                                                static_cast<unsigned long>(line)) &
                0x2) != 0;
    };
    click(designer, 9);
    EXPECT_TRUE(marked(designer, 9));
    EXPECT_EQ(designer->recordedBreakPoints(), QList<int64_t>{9});
    click(designer, 12);
    click(designer, 9);
    EXPECT_FALSE(marked(designer, 9));
    EXPECT_EQ(designer->recordedBreakPoints(), QList<int64_t>{12});
    EXPECT_FALSE(designer->isModified()) << "a breakpoint is no edit";
    // A column of the error list made wider keeps its width in the next designer.
    designer->errorTableView()->horizontalHeader()->resizeSection(0, 77);

    designer->performCloseTab();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(openTabs<StoredProcedureView_oracle>().isEmpty());
    StoredProcedureView_oracle *again = doubleClick("RAISE_SALARY");
    ASSERT_TRUE(again);
    EXPECT_TRUE(marked(again, 12));
    EXPECT_FALSE(marked(again, 9));
    EXPECT_EQ(again->errorTableView()->horizontalHeader()->sectionSize(0), 77);
}

// A line typed above a breakpoint moves its marker down; saved, the connection records the
// breakpoint where the marker went, on the same statement, and the reloaded editor marks that line
// alone. A tab opened afterwards shows it there too.
TEST_F(RoutineDesignerOnDemo, ABreakPointStaysOnItsStatementWhenALineIsInsertedAboveAndSaved)
{
    StoredProcedureView_oracle *designer = doubleClick("RAISE_SALARY");
    ASSERT_TRUE(designer);
    const auto lineText = [](StoredProcedureView_oracle *d, int line) {
        return d->editorView()->string().split('\n').value(line).trimmed();
    };
    const auto markedLines = [](StoredProcedureView_oracle *d) {
        QList<int64_t> lines;
        for (int64_t line = 0; line < d->editorView()->numberOfLines(); ++line)
            if (d->editorView()->scintillaView()->SendScintilla(QsciScintillaBase::SCI_MARKERGET,
                                                                static_cast<unsigned long>(line)) &
                0x1e)
                lines << line;
        return lines;
    };
    const QString statement = "P_NEW_SAL := ROUND(V_SAL * (1 + P_PERCENT / 100), 2);";
    ASSERT_EQ(lineText(designer, 14), statement);
    QsciScintillaBase *view = designer->editorView()->scintillaView();
    designer->editorView()->breakPointMarginClicked(
        intptr_t(view->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 14UL)));
    ASSERT_EQ(designer->recordedBreakPoints(), QList<int64_t>{14});

    typeAtLine(designer, 9, "V_SAL := V_SAL;");
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(lineText(designer, 15), statement);
    EXPECT_EQ(markedLines(designer), QList<int64_t>{15}) << "the marker moved with its line";
    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    ASSERT_FALSE(designer->isModified());
    EXPECT_EQ(lineText(designer, 15), statement) << "the reloaded source";
    EXPECT_EQ(designer->recordedBreakPoints(), QList<int64_t>{15});
    EXPECT_EQ(markedLines(designer), QList<int64_t>{15});

    designer->performCloseTab();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    StoredProcedureView_oracle *again = doubleClick("RAISE_SALARY");
    ASSERT_TRUE(again);
    EXPECT_EQ(markedLines(again), QList<int64_t>{15});
}

// The designer's Edit items: its find commands work on the Definition page only, and the find bar
// shown stays while the error list is taken away by the first edit.
TEST_F(RoutineDesignerOnDemo, FindWorksOnTheDefinitionPageAndSurvivesTheErrorList)
{
    StoredProcedureView_oracle *designer = doubleClick("RAISE_SALARY");
    ASSERT_TRUE(designer);
    // The main window asked for the menu when the tab showed and appended its default items then.
    bool append = true;
    QMenu *edit = designer->editMenu(&append);
    ASSERT_TRUE(edit);
    EXPECT_FALSE(append);
    QStringList items;
    for (QAction *action : edit->actions())
        items << action->text();
    EXPECT_TRUE(items.contains(Localized("zoomin"))) << items.join(',').toStdString();

    designer->tabViewSegmentedControl()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    designer->Find();
    EXPECT_FALSE(designer->editorView()->showFindBar()) << "not on the preview page";
    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    QCoreApplication::processEvents();

    // A failed compilation shows the list; the find bar shown then stays through the first edit.
    typeAtLine(designer, 3, "+ ");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_TRUE(designer->isErrorTableShown());
    designer->editorView()->setSelectedRange(KorvaneRange{0, 6});
    designer->UseSelectionToFind();
    EXPECT_TRUE(designer->editorView()->showFindBar());
    typeAtLine(designer, 1, " ");
    EXPECT_FALSE(designer->isErrorTableShown());
    EXPECT_TRUE(designer->editorView()->showFindBar());
}

TEST_F(RoutineDesignerOnDemo, NewFunctionWritesTheTemplateAndSaveCreatesIt)
{
    listKind(6);
    WhenModal("parameterWindow", [](QWidget *modal) {
        auto *window = static_cast<ParameterWindow *>(modal);
        window->nameTextField()->setText("GET_RATE");
        window->setKind("FUNCTION");
        QList<FunctionParameter> &list = window->model()->parameters();
        FunctionParameter a, b;
        a.name = QString("A");
        a.type = "NUMBER";
        b.name = QString("B");
        b.type = "VARCHAR2";
        b.mode = 2;
        b.defaultValue = "x";
        list.insert(0, b);
        list.insert(0, a);
        list.last().type = "DATE";
        window->model()->reload();
        // The type cell offers the schema's types, the PL/SQL BOOLEAN among them.
        QTableView *grid = window->parameterTableView();
        grid->edit(window->model()->index(0, 1));
        auto *types = grid->viewport()->findChild<QComboBox *>();
        EXPECT_TRUE(types);
        QStringList offered;
        for (int i = 0; types && i < types->count(); ++i)
            offered << types->itemText(i);
        for (const char *type : {"BOOLEAN", "CLOB", "NVARCHAR2", "TIMESTAMP WITH TIME ZONE", "VARCHAR2"})
            EXPECT_TRUE(offered.contains(type)) << type << " in " << offered.join(',').toStdString();
        grid->setCurrentIndex({});
        saveScreenshot(window, "routine-parameter-window");
        window->findChild<QPushButton *>("okButton")->click();
    });
    ASSERT_TRUE(main->PerformNamedAction("NewStoredProc:", nullptr));
    ASSERT_EQ(openTabs<StoredProcedureView_oracle>().size(), 1);
    StoredProcedureView_oracle *designer = openTabs<StoredProcedureView_oracle>().first();
    EXPECT_EQ(designer->editorView()->string(), "CREATE OR REPLACE\n"
                                                "FUNCTION \"GET_RATE\"\n"
                                                "(\"A\" IN NUMBER,\n"
                                                "\"B\" IN OUT VARCHAR2 Default 'x') RETURN DATE AS\n"
                                                "BEGIN\n"
                                                "  NULL;\n"
                                                "END;");
    EXPECT_FALSE(designer->isModified());
    EXPECT_EQ(designer->tabTitle(), Localized("untitled") + " @DEMO (KORVANE_DEMO)");
    EXPECT_EQ(designer->originalFunction()->procedureType(), "FUNCTION");

    // A new routine always saves, even untouched; the server creates it and the list shows it.
    designer->editorView()->setString("CREATE OR REPLACE\nFUNCTION GET_RATE (A IN NUMBER) RETURN NUMBER AS\n"
                                      "BEGIN\n  RETURN A * 2;\nEND;");
    // A breakpoint set before the first save is recorded by it.
    ClickBreakPointMargin(designer, 3);
    EXPECT_TRUE(designer->recordedBreakPoints().isEmpty()) << "nothing of it is on the server yet";
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_TRUE(listed().contains("GET_RATE")) << listed().join(',').toStdString();
    EXPECT_EQ(designer->tabTitle(), "GET_RATE @DEMO (KORVANE_DEMO)");
    EXPECT_EQ(status("GET_RATE"), "VALID");
    EXPECT_FALSE(designer->isModified());
    EXPECT_EQ(designer->recordedBreakPoints(), QList<int64_t>{3});

    // Renamed in the text: a routine of the new name is stored and the tab shows it.
    designer->editorView()->setString(
        QString(designer->editorView()->string()).replace("GET_RATE", "GET_RATE2"));
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_EQ(designer->tabTitle(), "GET_RATE2 @DEMO (KORVANE_DEMO)");
    EXPECT_TRUE(listed().contains("GET_RATE"));
    EXPECT_TRUE(listed().contains("GET_RATE2"));

    // New in the tab opens a further designer with its parameter window.
    WhenModal("parameterWindow", [](QWidget *modal) {
        static_cast<ParameterWindow *>(modal)->nameTextField()->setText("P2");
        modal->findChild<QPushButton *>("okButton")->click();
    });
    designer->newBtn()->click();
    ASSERT_EQ(openTabs<StoredProcedureView_oracle>().size(), 2);
    EXPECT_EQ(openTabs<StoredProcedureView_oracle>().last()->editorView()->string(),
              "CREATE OR REPLACE\nPROCEDURE \"P2\" AS\nBEGIN\n  NULL;\nEND;");
}

TEST_F(RoutineDesignerOnDemo, CancellingTheParameterWindowWritesTheShortTemplate)
{
    listKind(6);
    WhenModal("parameterWindow", [](QWidget *modal) {
        auto *window = static_cast<ParameterWindow *>(modal);
        window->nameTextField()->setText("GET_RATE");
        window->setKind("FUNCTION");
        window->findChild<QPushButton *>("cancelButton")->click();
    });
    ASSERT_TRUE(main->PerformNamedAction("NewStoredProc:", nullptr));
    ASSERT_EQ(openTabs<StoredProcedureView_oracle>().size(), 1);
    EXPECT_EQ(openTabs<StoredProcedureView_oracle>().first()->editorView()->string(),
              "CREATE OR REPLACE\nFUNCTION \"GET_RATE\" AS\nBEGIN\n  NULL;\nEND;");
}

// Types the values into the input window once it shows, or cancels it for none.
void answerInput(QStringList values, int *asked = nullptr, QStringList *labels = nullptr)
{
    WhenModal("paramInputWindow", [values, asked, labels](QWidget *window) {
        if (asked)
            ++*asked;
        if (labels)
            for (QLabel *label : window->findChildren<QLabel *>())
                *labels << label->text();
        for (int i = 0; i < values.size(); ++i)
            window->findChild<QLineEdit *>(QStringLiteral("paramField%1").arg(i))->setText(values[i]);
        window->findChild<QPushButton *>(values.isEmpty() ? "paramInputCancelButton" : "paramInputOkButton")
            ->click();
    });
}

TEST_F(RoutineDesignerOnDemo, ExecuteAsksForTheInValuesAndShowsTheOutput)
{
    StoredProcedureView_oracle *designer = doubleClick("DEPT_HEADCOUNT");
    ASSERT_TRUE(designer);
    int asked = 0;
    QStringList labels;
    answerInput({"30"}, &asked, &labels);
    designer->executeBtn()->click();
    WaitForDesignerJobs();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(labels, QStringList{"P_DEPTNO"});
    ASSERT_TRUE(designer->resultTextView());
    EXPECT_EQ(designer->resultTextView()->toPlainText(), "Returned value = 3\n");
    EXPECT_EQ(designer->pageTabView()->currentWidget()->findChild<QPlainTextEdit *>("resultTextView"),
              designer->resultTextView());
    saveScreenshot(main->window(), "routine-result");

    // A value the server cannot take shows its error; the next run shows only its own result.
    answerInput({"thirty"});
    designer->executeBtn()->click();
    WaitForDesignerJobs();
    EXPECT_TRUE(designer->resultTextView()->toPlainText().startsWith("ORA-"))
        << designer->resultTextView()->toPlainText().toStdString();
    answerInput({});
    designer->executeBtn()->click();
    WaitForDesignerJobs();
    EXPECT_EQ(designer->resultTextView()->toPlainText(), "");

    // Edited: nothing runs until saved.
    typeAtLine(designer, 1, " ");
    designer->executeBtn()->click();
    WaitForDesignerJobs();
    ASSERT_TRUE(sourceAlert());
    EXPECT_EQ(sourceAlert()->informativeText(), Localized("msgSaveProcFirst"));
}

TEST_F(RoutineDesignerOnDemo, ValuesArePassedAsTextAndRoutinesWithoutInputsAskOnlyFromTheMainWindow)
{
    // RAISE_SALARY's IN OUT is asked and printed; a hostile text is a value, EMP stays.
    StoredProcedureView_oracle *designer = doubleClick("RAISE_SALARY");
    ASSERT_TRUE(designer);
    answerInput({"7839", "'); DROP TABLE EMP; --"});
    designer->executeBtn()->click();
    WaitForDesignerJobs();
    ASSERT_TRUE(designer->resultTextView());
    EXPECT_TRUE(designer->resultTextView()->toPlainText().startsWith("ORA-"))
        << designer->resultTextView()->toPlainText().toStdString();
    auto connection = main->GetSelectedServer()->sqlConnection();
    connection->queryString("SELECT COUNT(*) FROM EMP");
    EXPECT_EQ(connection->getLastErrorMessage(), "");
    answerInput({"7839", "10"});
    designer->executeBtn()->click();
    WaitForDesignerJobs();
    EXPECT_TRUE(designer->resultTextView()->toPlainText().contains("P_PERCENT = 11\n"))
        << designer->resultTextView()->toPlainText().toStdString();
    EXPECT_TRUE(designer->resultTextView()->toPlainText().contains("P_NEW_SAL = 5550\n"));

    // Without IN parameters: the main window's Execute asks first, the tab's button runs at once.
    listKind(6);
    selectListed("TOUCH_NOTHING");
    int confirmed = 0;
    WhenModal("executeConfirm", [&confirmed](QWidget *box) {
        ++confirmed;
        for (QAbstractButton *button : static_cast<QMessageBox *>(box)->buttons())
            if (button->text() == Localized("ok"))
                button->click();
    });
    main->PerformNamedAction("ExecuteStoredProc:", nullptr);
    WaitForDesignerJobs();
    EXPECT_EQ(confirmed, 1);
    StoredProcedureView_oracle *touch = nullptr;
    for (StoredProcedureView_oracle *open : openTabs<StoredProcedureView_oracle>())
        if (open->originalFunction()->name() == "TOUCH_NOTHING")
            touch = open;
    ASSERT_TRUE(touch);
    ASSERT_TRUE(touch->resultTextView());
    EXPECT_EQ(touch->resultTextView()->toPlainText(), "");
    touch->executeBtn()->click();
    WaitForDesignerJobs();
    EXPECT_EQ(confirmed, 1);
}

} // namespace
