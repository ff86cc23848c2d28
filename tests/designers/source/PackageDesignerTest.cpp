// The package designers in the program on the stand-in with the demo schema's EMP_PKG: a double
// click opens the package interface, the Package button its body, Save lists the server's errors, New
// Package writes the template and a new body is generated from the units, Execute runs a chosen
// unit with typed values. With KORVANE_SCREENSHOT_DIR set, pictures are saved there.
#include "DesignersOnDemo.h"
#include "SourceDesignerDriving.h"
#include "support/DemoUnits.h"
#include "support/DesignerJobs.h"

#include "Common/ObjectTypeId.h"
#include "access/SQLResult.h"
#include "designers/source/PackageBodyDesign.h"
#include "designers/source/PackageDesign.h"
#include "designers/source/PackageInputWindow.h"
#include "designers/source/StoredProcedureView_oracle.h"
#include "designers/source/TriggerDesign.h"
#include "model/oracle/TAdmOracleSource.h"
#include "query/editor/KRVQueryEditor.h"
#include "support/GuiThreadWatched.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace {

class PackageDesignerOnDemo : public SourceDesignersOnDemo
{
protected:
    QStringList beforeStart() const override
    {
        // A function with a BOOLEAN parameter, as the server lists it among the arguments.
        return DemoUnitStatements()
               << "CREATE OR REPLACE PACKAGE FLAGS AS FUNCTION PICK (B IN BOOLEAN) RETURN NUMBER; END;"
               << "CREATE OR REPLACE PACKAGE BODY FLAGS AS FUNCTION PICK (B IN BOOLEAN) RETURN NUMBER IS BEGIN "
                  "IF B THEN RETURN 1; END IF; RETURN 0; END; END;";
    }
    void selectPackage(const QString &name)
    {
        listKind(kTypeIdPackage);
        selectListed(name);
    }
    PackageDesign *doubleClick(const QString &name)
    {
        selectPackage(name);
        DoubleClickCurrentRow(main->majoroutlineview());
        for (PackageDesign *designer : openTabs<PackageDesign>())
            if (designer->package() && designer->package()->name() == name)
                return designer;
        return nullptr;
    }
    QString firstValue(const QString &query) const
    {
        auto result = main->GetSelectedServer()->sqlConnection()->queryString(query);
        return result ? result->fetchRowAsArray().toList().value(0).toString() : QString();
    }
    QString status(const QString &name, const QString &type) const
    {
        return firstValue("SELECT STATUS FROM SYS.ALL_OBJECTS WHERE OWNER = 'DEMO' AND OBJECT_NAME = '" +
                          name + "' AND OBJECT_TYPE = '" + type + "'");
    }
    // The server's record of whether the unit carries the debugger's information: "TRUE" or "FALSE".
    QString compiledDebug(const QString &name, const QString &type) const
    {
        return firstValue("SELECT PARAM_VALUE FROM SYS.ALL_STORED_SETTINGS WHERE OWNER = 'DEMO' AND "
                          "OBJECT_NAME = '" +
                          name + "' AND OBJECT_TYPE = '" + type + "' AND PARAM_NAME = 'plsql_debug'");
    }
    KRVScrollableAlert *saveError() const
    {
        return main->window()->findChild<KRVScrollableAlert *>("saveErrorAlert");
    }
    QMessageBox *sourceAlert() const { return main->window()->findChild<QMessageBox *>("sourceAlert"); }
};

// Chooses the unit in the input window once it shows, notes its pop-up entries and types the values.
void answerUnit(const QString &unit, QStringList values, QStringList *entries = nullptr,
                QStringList *labels = nullptr)
{
    WhenModal("paramInputWindow", [unit, values, entries, labels](QWidget *modal) {
        auto *window = static_cast<PackageInputWindow *>(modal);
        QComboBox *popUp = window->procedurePopUp();
        if (entries)
            for (int i = 0; i < popUp->count(); ++i)
                *entries << popUp->itemText(i);
        if (unit.isEmpty()) {
            window->findChild<QPushButton *>("paramInputCancelButton")->click();
            return;
        }
        popUp->setCurrentText(unit);
        emit popUp->textActivated(unit);
        if (labels)
            for (QLabel *label : window->textLabelArray())
                *labels << label->text();
        for (int i = 0; i < values.size(); ++i)
            window->textFieldArray().at(i)->setText(values[i]);
        saveScreenshot(window, "package-input-window");
        window->findChild<QPushButton *>("paramInputOkButton")->click();
    });
}

// The sheet that refuses a body renamed in its text opens over the editor with the completion list the
// typing opened closed first: the list stayed painted above the sheet.
TEST_F(PackageDesignerOnDemo, ARefusedRenamesSheetClosesTheEditorsCompletionList)
{
    PackageDesign *spec = doubleClick("EMP_PKG");
    ASSERT_TRUE(spec);
    spec->packageBtn()->click();
    ASSERT_EQ(openTabs<PackageBodyDesign>().size(), 1);
    PackageBodyDesign *body = openTabs<PackageBodyDesign>().first();
    KRVQueryEditor *editor = body->editorView();
    __KRVQueryEditorScintillaView *view = editor->scintillaView();
    const auto listOpen = [view] {
        return view->getGeneralProperty(QsciScintillaBase::SCI_AUTOCACTIVE) != 0;
    };
    editor->setString(editor->string().replace("PACKAGE BODY EMP_PKG", "PACKAGE BODY OTHER_PKG"));
    // The list opens at the caret, which must lie on the screen.
    main->window()->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    view->setFocus();
    view->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClicks(view, "ASC");
    ASSERT_TRUE(RunEventsUntil(listOpen, 10000)) << "typing opens the list";

    QTest::mouseClick(body->saveBtn(), Qt::LeftButton);
    WaitForDesignerJobs();
    ASSERT_TRUE(sourceAlert() && sourceAlert()->isVisible());
    EXPECT_EQ(sourceAlert()->informativeText(), Localized("cannotchangename"));
    EXPECT_FALSE(listOpen()) << "the list over the sheet";
    delete sourceAlert();
}

TEST_F(PackageDesignerOnDemo, ADoubleClickOpensTheSpecificationAndItsBodyAndSaveListsTheErrors)
{
    // The units' source as they open and after Save is read off the GUI thread.
    const GuiThreadWatched watched;
    EXPECT_TRUE(DesignerRegistry::shared().holds("PackageDesign"));
    EXPECT_TRUE(DesignerRegistry::shared().holds("PackageBodyDesign"));
    PackageDesign *spec = doubleClick("EMP_PKG");
    ASSERT_TRUE(spec);
    EXPECT_EQ(spec->tabTitle(), "EMP_PKG @DEMO (KORVANE_DEMO)");
    EXPECT_TRUE(spec->editorView()->string().startsWith("CREATE OR REPLACE\nPACKAGE EMP_PKG AS\n"))
        << spec->editorView()->string().toStdString();
    EXPECT_FALSE(spec->isModified());
    EXPECT_EQ(spec->packageBtn()->text(), Localized("editpackagebody"));
    EXPECT_TRUE(spec->packageBtn()->isEnabled());
    EXPECT_TRUE(spec->executeBtn()->isVisibleTo(spec->bottomBarView()));
    EXPECT_EQ(previewText(spec), "") << "nothing edited, nothing to run";
    spec->tabViewSegmentedControl()->setCurrentIndex(0);
    EXPECT_EQ(doubleClick("EMP_PKG"), spec);

    spec->packageBtn()->click();
    ASSERT_EQ(openTabs<PackageBodyDesign>().size(), 1);
    PackageBodyDesign *body = openTabs<PackageBodyDesign>().first();
    // The two tabs of the package tell the body from the interface.
    EXPECT_EQ(body->tabTitle(), "EMP_PKG (Body) @DEMO (KORVANE_DEMO)");
    EXPECT_NE(body->tabTitle(), spec->tabTitle());
    const QString loaded = body->editorView()->string();
    EXPECT_TRUE(loaded.startsWith("CREATE OR REPLACE\nPACKAGE BODY EMP_PKG AS\n")) << loaded.toStdString();
    EXPECT_FALSE(body->newBtn()->isVisibleTo(body->bottomBarView()));
    spec->packageBtn()->click();
    EXPECT_EQ(openTabs<PackageBodyDesign>().size(), 1) << "the open body comes forward";

    // A syntax error on stored line 3 of the body is listed at line 4.
    body->editorView()->setString(QString(loaded).replace("G_HIRED NUMBER := 0;", "G_HIRED NUMBER := ;"));
    EXPECT_TRUE(body->isModified());
    body->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_EQ(status("EMP_PKG", "PACKAGE BODY"), "INVALID");
    ASSERT_FALSE(body->errorList().isEmpty());
    EXPECT_EQ(body->errorList().first().line, 3);
    EXPECT_TRUE(body->errorList().first().message.startsWith("PLS-"))
        << body->errorList().first().message.toStdString();
    EXPECT_TRUE(body->isErrorTableShown());
    EXPECT_FALSE(body->isModified());
    saveScreenshot(main->window(), "package-body-errors");

    // A body under another package's name is refused before anything is sent.
    body->editorView()->setString(QString(loaded).replace("PACKAGE BODY EMP_PKG", "PACKAGE BODY OTHER_PKG"));
    body->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_TRUE(sourceAlert());
    EXPECT_EQ(sourceAlert()->informativeText(), Localized("cannotchangename"));
    delete sourceAlert();

    // The fix empties the list.
    body->editorView()->setString(loaded);
    body->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_TRUE(body->errorList().isEmpty());
    EXPECT_EQ(status("EMP_PKG", "PACKAGE BODY"), "VALID");

    // The Package button of the body brings the interface forward; closing leaves both lists.
    body->packageBtn()->click();
    EXPECT_EQ(openTabs<PackageDesign>().size(), 1);
    TAdmServer *server = main->GetSelectedServer().get();
    std::shared_ptr<TAdmObjectSpace> schema = body->holder();
    ASSERT_TRUE(schema);
    EXPECT_TRUE(server->allWindows().contains(body));
    EXPECT_TRUE(schema->allWindows().contains(body));
    body->performCloseTab();
    EXPECT_FALSE(server->allWindows().contains(body));
    EXPECT_FALSE(schema->allWindows().contains(body));
}

// Save for Debugging stores the text and then compiles it with the debugger's information: the body
// alone from the body's tab, interface and body from the interface's; Save alone never does, nor does a
// save the server compiled with errors.
TEST_F(PackageDesignerOnDemo, SaveForDebuggingCompilesTheSavedUnitForTheDebugger)
{
    // The compile for debugging after the save runs off the GUI thread.
    const GuiThreadWatched watched;
    PackageDesign *spec = doubleClick("EMP_PKG");
    ASSERT_TRUE(spec);
    EXPECT_EQ(spec->saveAsDebugBtn()->text(), Localized("saveasdebug"));
    spec->packageBtn()->click();
    ASSERT_EQ(openTabs<PackageBodyDesign>().size(), 1);
    PackageBodyDesign *body = openTabs<PackageBodyDesign>().first();
    EXPECT_TRUE(body->saveAsDebugBtn()->isVisibleTo(body->bottomBarView()));
    const QString loaded = body->editorView()->string();
    EXPECT_EQ(compiledDebug("EMP_PKG", "PACKAGE BODY"), "FALSE");

    body->editorView()->setString(QString(loaded).replace("G_HIRED NUMBER := 0;", "G_HIRED NUMBER := ;"));
    body->saveAsDebugBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_FALSE(body->errorList().isEmpty());
    EXPECT_EQ(compiledDebug("EMP_PKG", "PACKAGE BODY"), "FALSE");

    body->editorView()->setString(loaded);
    body->saveBtn()->click();
    WaitForDesignerJobs();
    EXPECT_TRUE(body->errorList().isEmpty());
    EXPECT_EQ(compiledDebug("EMP_PKG", "PACKAGE BODY"), "FALSE") << "Save alone";

    body->editorView()->setString(loaded + " ");
    body->saveAsDebugBtn()->click();
    WaitForDesignerJobs();
    EXPECT_FALSE(body->isModified());
    EXPECT_EQ(compiledDebug("EMP_PKG", "PACKAGE BODY"), "TRUE");
    EXPECT_EQ(compiledDebug("EMP_PKG", "PACKAGE"), "FALSE") << "the body alone";
    EXPECT_EQ(status("EMP_PKG", "PACKAGE BODY"), "VALID");
    EXPECT_EQ(body->originalPackageBody()->compiledDebug(), "TRUE");

    spec->editorView()->setString(spec->editorView()->string() + " ");
    spec->saveAsDebugBtn()->click();
    WaitForDesignerJobs();
    EXPECT_FALSE(spec->isModified());
    EXPECT_EQ(compiledDebug("EMP_PKG", "PACKAGE"), "TRUE");
    EXPECT_EQ(compiledDebug("EMP_PKG", "PACKAGE BODY"), "TRUE");
    EXPECT_EQ(spec->package()->bodyCompiledDebug(), "TRUE") << "Debug asks nothing now";
    EXPECT_EQ(spec->packageBtn()->text(), Localized("editpackagebody"));
}

TEST_F(PackageDesignerOnDemo, NewPackageWritesTheTemplateAndItsNewBodyIsGeneratedFromItsUnits)
{
    listKind(kTypeIdPackage);
    ASSERT_TRUE(main->PerformNamedAction("NewPackage:", nullptr));
    ASSERT_EQ(openTabs<PackageDesign>().size(), 1);
    PackageDesign *spec = openTabs<PackageDesign>().first();
    EXPECT_EQ(spec->editorView()->string(),
              "CREATE OR REPLACE\nPACKAGE /*PACKAGE_NAME*/ AS\n\t/*Package declarations*/\nEND;");
    EXPECT_EQ(spec->tabTitle(), Localized("untitled") + " @DEMO (KORVANE_DEMO)");
    EXPECT_EQ(spec->packageBtn()->text(), Localized("newpackagebody"));
    EXPECT_FALSE(spec->packageBtn()->isEnabled()) << "a body needs a saved package";

    // An interface's text with a schema or of a body is refused.
    for (const auto &[text, key] :
         {std::pair{"CREATE OR REPLACE PACKAGE DEMO.P AS END;", "cannotchangeschema"},
          std::pair{"CREATE OR REPLACE PACKAGE BODY P AS END;", "invalidpackagesql"}}) {
        spec->editorView()->setString(text);
        spec->saveBtn()->click();
        WaitForDesignerJobs();
        ASSERT_TRUE(sourceAlert()) << text;
        EXPECT_EQ(sourceAlert()->informativeText(), Localized(key));
        delete sourceAlert();
    }

    spec->editorView()->setString("CREATE OR REPLACE\nPACKAGE CALC_PKG AS\n"
                                  "  PROCEDURE PUT_X (AMOUNT IN NUMBER, LABEL OUT VARCHAR2);\n"
                                  "  FUNCTION TWICE (N IN NUMBER) RETURN NUMBER;\nEND;");
    spec->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_EQ(spec->tabTitle(), "CALC_PKG @DEMO (KORVANE_DEMO)");
    EXPECT_EQ(status("CALC_PKG", "PACKAGE"), "VALID");
    EXPECT_TRUE(listed().contains("CALC_PKG")) << listed().join(',').toStdString();
    EXPECT_EQ(spec->packageBtn()->text(), Localized("newpackagebody"));
    EXPECT_TRUE(spec->packageBtn()->isEnabled());
    saveScreenshot(main->window(), "package-interface");

    // Without a body nothing runs.
    spec->executeBtn()->click();
    ASSERT_TRUE(sourceAlert());
    EXPECT_EQ(sourceAlert()->informativeText(), Localized("nopackagebody"));
    delete sourceAlert();

    spec->packageBtn()->click();
    ASSERT_EQ(openTabs<PackageBodyDesign>().size(), 1);
    PackageBodyDesign *body = openTabs<PackageBodyDesign>().first();
    EXPECT_EQ(body->tabTitle(), Localized("untitled") + " @DEMO (KORVANE_DEMO)");
    EXPECT_EQ(body->editorView()->string().toStdString(),
              "CREATE OR REPLACE\nPACKAGE BODY CALC_PKG AS\n\n"
              "\tPROCEDURE PUT_X (AMOUNT IN NUMBER,\nLABEL OUT VARCHAR2) AS\n"
              "\tBEGIN\n\t\tNULL;\n\tEND;\n\n"
              "\tFUNCTION TWICE (N IN NUMBER)\n\tRETURN NUMBER AS\n"
              "\tBEGIN\n\t\tNULL;\n\tEND;\n\nEND;");
    saveScreenshot(main->window(), "package-generated-body");
    body->editorView()->setString(
        QString(body->editorView()->string())
            .replace("\tBEGIN\n\t\tNULL;\n\tEND;\n\nEND;", "\tBEGIN\n\t\tRETURN N * 2;\n\tEND;\n\nEND;"));
    body->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveError()->informativeText().toStdString();
    EXPECT_EQ(body->tabTitle(), "CALC_PKG (Body) @DEMO (KORVANE_DEMO)");
    EXPECT_EQ(status("CALC_PKG", "PACKAGE BODY"), "VALID");
    EXPECT_FALSE(body->originalPackageBody()->isNewDesignItem());

    // Back in the interface's tab, its Package button edits the body that now exists.
    KRVTabViewItem *specTab = tabOf(spec);
    ASSERT_TRUE(specTab);
    specTab->tabView()->selectTabViewItem(specTab);
    QCoreApplication::processEvents();
    EXPECT_EQ(spec->packageBtn()->text(), Localized("editpackagebody"));
    spec->packageBtn()->click();
    EXPECT_EQ(openTabs<PackageBodyDesign>().size(), 1);
}

TEST_F(PackageDesignerOnDemo, ExecuteOffersEveryOverloadAndRunsTheChosenUnit)
{
    auto connection = main->GetSelectedServer()->sqlConnection();
    auto total = connection->queryString("SELECT SUM(SAL) FROM EMP WHERE DEPTNO = 30");
    ASSERT_TRUE(total);
    const QString payroll = total->fetchRowAsArray().toList().value(0).toString();

    // Execute Package on the object list opens the designer and runs there.
    selectPackage("EMP_PKG");
    QStringList entries, labels;
    answerUnit("PAYROLL(NUMBER)", {"30"}, &entries, &labels);
    ASSERT_TRUE(main->PerformNamedAction("ExecutePackage:", nullptr));
    WaitForDesignerJobs();
    EXPECT_EQ(entries,
              (QStringList{"HIRE(NUMBER,VARCHAR2,NUMBER)", "HIRE(VARCHAR2,NUMBER)", "PAYROLL(NUMBER)"}));
    EXPECT_EQ(labels, QStringList{"P_DEPTNO"});
    ASSERT_EQ(openTabs<PackageDesign>().size(), 1);
    PackageDesign *spec = openTabs<PackageDesign>().first();
    EXPECT_EQ(spec->selectedProc(), "PAYROLL(NUMBER)");
    ASSERT_TRUE(spec->resultTextView());
    EXPECT_EQ(spec->resultTextView()->toPlainText(), "Returned value = " + payroll + "\n");
    saveScreenshot(main->window(), "package-result");

    // Again from the list: the open tab runs; a value with a quote is text, and the server's
    // error is the result.
    answerUnit("HIRE(VARCHAR2,NUMBER)", {"O'Brien", "no number"});
    ASSERT_TRUE(main->PerformNamedAction("ExecutePackage:", nullptr));
    WaitForDesignerJobs();
    EXPECT_EQ(openTabs<PackageDesign>().size(), 1);
    EXPECT_TRUE(spec->resultTextView()->toPlainText().startsWith("ORA-"))
        << spec->resultTextView()->toPlainText().toStdString();
    answerUnit("HIRE(VARCHAR2,NUMBER)", {"O'Brien", "30"});
    spec->executeBtn()->click();
    WaitForDesignerJobs();
    EXPECT_EQ(spec->resultTextView()->toPlainText(), "");
    auto hired = connection->queryString("SELECT COUNT(*) FROM EMP WHERE ENAME = 'O''Brien'");
    ASSERT_TRUE(hired);
    EXPECT_EQ(hired->fetchRowAsArray().toList().value(0).toInt(), 1);

    // The body runs through the same window; cancelled, nothing runs.
    spec->packageBtn()->click();
    ASSERT_EQ(openTabs<PackageBodyDesign>().size(), 1);
    PackageBodyDesign *body = openTabs<PackageBodyDesign>().first();
    answerUnit("PAYROLL(NUMBER)", {"30"});
    body->executeBtn()->click();
    WaitForDesignerJobs();
    ASSERT_TRUE(body->resultTextView());
    EXPECT_TRUE(body->resultTextView()->toPlainText().startsWith("Returned value = "))
        << body->resultTextView()->toPlainText().toStdString();
    answerUnit("", {});
    body->executeBtn()->click();
    WaitForDesignerJobs();
    EXPECT_EQ(body->resultTextView()->toPlainText(), "");

    // Debug Package offers to compile the body for debugging, and Cancel goes on without compiling;
    // edited, nothing runs or is debugged, and nothing is asked before the designer says so.
    bool asked = false;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&asked] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != QLatin1String("compiledebugpackage"))
            return;
        asked = true;
        for (QAbstractButton *button : static_cast<QMessageBox *>(modal)->buttons())
            if (button->text() == Localized("cancel"))
                button->click();
    });
    answer.start();
    answerUnit("", {});
    main->PerformNamedAction("DebugPackage:", nullptr);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(sourceAlert());
    EXPECT_EQ(spec->package()->bodyCompiledDebug(), "FALSE");

    asked = false;
    spec->editorView()->setString(spec->editorView()->string() + " ");
    spec->executeBtn()->click();
    ASSERT_TRUE(sourceAlert());
    EXPECT_EQ(sourceAlert()->informativeText(), Localized("msgSavePackageFirst"));
    delete sourceAlert();
    main->PerformNamedAction("DebugPackage:", nullptr);
    EXPECT_FALSE(asked);
    EXPECT_FALSE(main->window()->findChild<QMessageBox *>("windowNotAvailable"));
    ASSERT_TRUE(sourceAlert());
    EXPECT_EQ(sourceAlert()->text(), Localized("debug"));
    EXPECT_EQ(sourceAlert()->informativeText(), Localized("msgSavePackageFirst"));
    EXPECT_EQ(spec->package()->bodyCompiledDebug(), "FALSE");
}

TEST_F(PackageDesignerOnDemo, ABooleanValueRunsAsALiteral)
{
    PackageDesign *spec = doubleClick("FLAGS");
    ASSERT_TRUE(spec);
    for (const auto &[typed, shown] :
         {std::pair{"TRUE", "Returned value = 1\n"}, std::pair{"false", "Returned value = 0\n"}}) {
        answerUnit("PICK(BOOLEAN)", {typed});
        spec->executeBtn()->click();
        WaitForDesignerJobs();
        ASSERT_TRUE(spec->resultTextView());
        EXPECT_EQ(spec->resultTextView()->toPlainText(), shown) << typed;
    }
}

// Recovery records as the autosave controller keeps them: a never-saved body comes back as a new
// body of its package; a record of a connection that is gone opens nothing.
TEST_F(PackageDesignerOnDemo, RecoveryRecordsReopenANewBodyAndNothingForAGoneConnection)
{
    selectPackage("EMP_PKG");
    const QString path = QDir::temp().filePath("korvane-package-recovery.sql");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("CREATE OR REPLACE PACKAGE BODY EMP_PKG AS -- é recovered\nEND;");
    file.close();
    QVariantMap record{
        {"projectUUID", ""}, {"connection", "KORVANE_DEMO"}, {"servertype", "oracle"}, {"schema", "DEMO"},
        {"name", ""},        {"type", "PackageBodyDesign"},  {"interface", "EMP_PKG"}};
    QObject *reopened =
        PackageBodyDesign::recoveryWithPath(path, record, AutosaveRecoveryHost::defaultHost());
    auto *body = qobject_cast<PackageBodyDesign *>(reopened);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->editorView()->string(), "CREATE OR REPLACE PACKAGE BODY EMP_PKG AS -- é recovered\nEND;");
    EXPECT_EQ(body->tabTitle(), Localized("untitled") + " @DEMO (KORVANE_DEMO)");
    EXPECT_TRUE(body->isModified());
    EXPECT_EQ(body->autosaveInfo().value("interface"), "EMP_PKG");
    EXPECT_EQ(body->autosaveInfo().value("name"), "");

    const struct
    {
        const char *key, *value;
    } gone[] = {
        {"connection", "NO_SUCH_CONNECTION"}, {"schema", "NO_SUCH_SCHEMA"}, {"interface", "NO_SUCH_PKG"}};
    for (const auto &g : gone) {
        QVariantMap other = record;
        other[g.key] = g.value;
        EXPECT_FALSE(PackageBodyDesign::recoveryWithPath(path, other, AutosaveRecoveryHost::defaultHost()))
            << g.key;
    }
    QVariantMap spec = record;
    spec["type"] = "PackageDesign";
    spec["name"] = "NO_SUCH_PKG";
    EXPECT_FALSE(PackageDesign::recoveryWithPath(path, spec, AutosaveRecoveryHost::defaultHost()));
    file.remove();
}

// Routine, package and package body tabs store what their text names: they offer no Save As, in
// the bottom bar or the File menu. The trigger designer, which asks a name, keeps its Save As.
TEST_F(PackageDesignerOnDemo, OnlyTheTriggerDesignerOffersSaveAs)
{
    const auto offered = [](OracleSourceDesign *designer) {
        bool inMenu = false;
        for (QAction *item : designer->fileMenu()->actions())
            inMenu = inMenu || item->text().startsWith(Localized("saveas"));
        EXPECT_EQ(designer->saveAsBtn()->isVisibleTo(designer->bottomBarView()), inMenu)
            << designer->tabTitle().toStdString();
        return inMenu;
    };
    const auto opened = [this](int listed, const char *name) -> OracleSourceDesign * {
        listKind(listed);
        selectListed(name);
        DoubleClickCurrentRow(main->majoroutlineview());
        for (OracleSourceDesign *designer : openTabs<OracleSourceDesign>())
            if (designer->tabTitle().startsWith(QString(name) + " @"))
                return designer;
        return nullptr;
    };
    OracleSourceDesign *routine = opened(6, "RAISE_SALARY");
    ASSERT_TRUE(routine);
    EXPECT_FALSE(offered(routine));
    PackageDesign *spec = doubleClick("EMP_PKG");
    ASSERT_TRUE(spec);
    EXPECT_FALSE(offered(spec));
    spec->packageBtn()->click();
    ASSERT_EQ(openTabs<PackageBodyDesign>().size(), 1);
    EXPECT_FALSE(offered(openTabs<PackageBodyDesign>().first()));
    OracleSourceDesign *trigger = opened(kTypeIdTrigger, "EMP_BIU");
    ASSERT_TRUE(trigger);
    EXPECT_TRUE(offered(trigger));
}

} // namespace
