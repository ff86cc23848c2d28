// The object type designers in the program on the stand-in with the demo schema's ADDRESS_T: a double
// click opens the type's declaration, its body button the body; a new type saved with methods gets a body
// generated from the server's method dictionary, on a current server and on an 8.1 one. With
// KORVANE_SCREENSHOT_DIR set, pictures are saved there.
#include "DesignersOnDemo.h"
#include "SourceDesignerDriving.h"
#include "support/DemoUnits.h"
#include "support/DesignerJobs.h"

#include "Common/ObjectTypeId.h"
#include "access/SQLResult.h"
#include "designers/source/ObjectTypeBodyDesign.h"
#include "designers/source/ObjectTypeDesign.h"
#include "model/oracle/TAdmType_oracle.h"
#include "query/editor/KRVQueryEditor.h"
#include "query/window/QueryView.h"
#include "query/window/QueryWindowInstall.h"
#include "support/GuiThreadWatched.h"
#include "support/PostedCalls.h"

#include <QMessageBox>
#include <QToolButton>

namespace {

// MAP member, static procedure, two overloads of one member and a constructor.
const char *const kShapeType = "CREATE OR REPLACE\nTYPE SHAPE_T AS OBJECT (\n"
                               "  SIDE NUMBER,\n"
                               "  MAP MEMBER FUNCTION AREA RETURN NUMBER,\n"
                               "  STATIC PROCEDURE LOG_IT (MSG IN VARCHAR2),\n"
                               "  MEMBER PROCEDURE STRETCH (F IN NUMBER),\n"
                               "  MEMBER PROCEDURE STRETCH (FX IN NUMBER, FY IN NUMBER),\n"
                               "  CONSTRUCTOR FUNCTION SHAPE_T (S IN NUMBER) RETURN SELF AS RESULT\n"
                               ");";

const char *const kBlockEnd = " AS\n\tBEGIN\n\t\tNULL;\n\tEND;";

class ObjectTypeDesignerOnDemo : public SourceDesignersOnDemo
{
protected:
    ObjectTypeDesign *doubleClick(const QString &name)
    {
        listKind(kTypeIdType);
        selectListed(name);
        DoubleClickCurrentRow(main->majoroutlineview());
        for (ObjectTypeDesign *designer : openTabs<ObjectTypeDesign>())
            if (designer->type() && designer->type()->name() == name)
                return designer;
        return nullptr;
    }
    QMessageBox *sourceAlert() const { return main->window()->findChild<QMessageBox *>("sourceAlert"); }
    // A new object type from the main window, saved with the text.
    ObjectTypeDesign *saveNewType(const QString &text)
    {
        listKind(kTypeIdType);
        if (!main->PerformNamedAction("NewObjectType:", nullptr) || openTabs<ObjectTypeDesign>().size() != 1)
            return nullptr;
        ObjectTypeDesign *declaration = openTabs<ObjectTypeDesign>().first();
        declaration->editorView()->setString(text);
        declaration->saveBtn()->click();
        WaitForDesignerJobs();
        return declaration;
    }
    ObjectTypeBodyDesign *openBody(ObjectTypeDesign *declaration)
    {
        declaration->newTypeBodyBtn()->click();
        // A new body's template reads the type's methods.
        WaitForDesignerJobs();
        return openTabs<ObjectTypeBodyDesign>().value(0);
    }
};

TEST_F(ObjectTypeDesignerOnDemo, ADoubleClickOpensTheDeclarationAndItsBodyComesFromTheBar)
{
    // The type's and its body's source are read off the GUI thread.
    const GuiThreadWatched watched;
    EXPECT_TRUE(DesignerRegistry::shared().holds("ObjectTypeDesign"));
    EXPECT_TRUE(DesignerRegistry::shared().holds("ObjectTypeBodyDesign"));
    ObjectTypeDesign *declaration = doubleClick("ADDRESS_T");
    ASSERT_TRUE(declaration);
    EXPECT_EQ(declaration->tabTitle(), "ADDRESS_T @DEMO (KORVANE_DEMO)");
    const QString source = declaration->editorView()->string();
    EXPECT_TRUE(source.startsWith("CREATE OR REPLACE\nTYPE ADDRESS_T AS OBJECT (")) << source.toStdString();
    EXPECT_TRUE(source.contains("MEMBER FUNCTION LABEL RETURN VARCHAR2")) << source.toStdString();
    EXPECT_FALSE(declaration->isModified());
    EXPECT_EQ(declaration->newTypeBodyBtn()->text(), Localized("edittypebody"));
    EXPECT_TRUE(declaration->newTypeBodyBtn()->isEnabled());
    EXPECT_FALSE(declaration->executeBtn()->isVisibleTo(declaration->bottomBarView()));
    EXPECT_FALSE(declaration->saveAsDebugBtn()->isVisibleTo(declaration->bottomBarView()));
    EXPECT_FALSE(declaration->saveAsBtn()->isVisibleTo(declaration->bottomBarView()));

    ObjectTypeBodyDesign *body = openBody(declaration);
    ASSERT_TRUE(body);
    // Side by side, the two tabs of one type say which is the body.
    EXPECT_EQ(body->tabTitle(), "ADDRESS_T (Body) @DEMO (KORVANE_DEMO)");
    EXPECT_EQ(declaration->tabTitle(), "ADDRESS_T @DEMO (KORVANE_DEMO)");
    const QString loaded = body->editorView()->string();
    EXPECT_TRUE(loaded.startsWith("CREATE OR REPLACE\nTYPE BODY ADDRESS_T AS\n")) << loaded.toStdString();
    EXPECT_TRUE(loaded.contains("SELF.STREET := STREET;")) << "the stored body, not a template";
    EXPECT_FALSE(body->newBtn()->isVisibleTo(body->bottomBarView()));
    EXPECT_FALSE(body->saveAsBtn()->isVisibleTo(body->bottomBarView()));
    EXPECT_EQ(body->typeBtn()->text(), Localized("type"));
    declaration->newTypeBodyBtn()->click();
    EXPECT_EQ(openTabs<ObjectTypeBodyDesign>().size(), 1) << "the open body comes forward";
    saveScreenshot(main->window(), "type-body");

    // Refused before anything is sent: another type's name, a text of another kind.
    for (const auto &[from, to, key] :
         {std::tuple{"TYPE BODY ADDRESS_T", "TYPE BODY OTHER_T", "cannotchangename"},
          std::tuple{"TYPE BODY ADDRESS_T", "PACKAGE BODY ADDRESS_T", "invalidtypebodysql"}}) {
        body->editorView()->setString(QString(loaded).replace(from, to));
        body->saveBtn()->click();
        WaitForDesignerJobs();
        ASSERT_TRUE(sourceAlert()) << key;
        EXPECT_EQ(sourceAlert()->informativeText(), Localized(key));
        delete sourceAlert();
        EXPECT_TRUE(body->isModified());
    }

    // A body that lacks a declared method is stored with the server's error listed.
    QString lacking = loaded;
    lacking.truncate(lacking.indexOf("  CONSTRUCTOR"));
    body->editorView()->setString(lacking + "END;");
    body->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(body->errorList().isEmpty());
    EXPECT_EQ(body->errorList().first().line, 2) << "the body's name, below the CREATE OR REPLACE line";
    EXPECT_TRUE(body->errorList().first().message.startsWith("PLS-00538"))
        << body->errorList().first().message.toStdString();
    EXPECT_FALSE(body->isModified());
    body->editorView()->setString(loaded);
    body->saveBtn()->click();
    WaitForDesignerJobs();
    EXPECT_TRUE(body->errorList().isEmpty());

    // The Type button brings the type's declaration forward.
    body->typeBtn()->click();
    EXPECT_EQ(openTabs<ObjectTypeDesign>().size(), 1);
}

// The bar's body button is enabled only for a type a body can be made for: one with a body or with
// methods; an object type of attributes alone has none the server would take.
TEST_F(ObjectTypeDesignerOnDemo, TheBodyButtonIsEnabledOnlyWhereABodyCanBe)
{
    runAsDemo({"CREATE TYPE PLAIN_T AS OBJECT (X NUMBER, LABEL VARCHAR2(10))"});
    const struct
    {
        const char *type;
        bool enabled;
    } cases[] = {{"PLAIN_T", false}, {"ADDRESS_T", true}};
    for (const auto &c : cases) {
        ObjectTypeDesign *declaration = doubleClick(c.type);
        ASSERT_TRUE(declaration) << c.type;
        WaitForDesignerJobs();
        EXPECT_EQ(declaration->newTypeBodyBtn()->isEnabled(), c.enabled) << c.type;
        const int bodies = int(openTabs<ObjectTypeBodyDesign>().size());
        QTest::mouseClick(declaration->newTypeBodyBtn(), Qt::LeftButton);
        WaitForDesignerJobs();
        EXPECT_EQ(int(openTabs<ObjectTypeBodyDesign>().size()) > bodies, c.enabled)
            << c.type << ": a click opens a body only where one can be";
    }
}

TEST_F(ObjectTypeDesignerOnDemo, ANewTypesBodyIsGeneratedFromItsMethods)
{
    listKind(kTypeIdType);
    ASSERT_TRUE(main->PerformNamedAction("NewObjectType:", nullptr));
    ASSERT_EQ(openTabs<ObjectTypeDesign>().size(), 1);
    ObjectTypeDesign *declaration = openTabs<ObjectTypeDesign>().first();
    EXPECT_EQ(
        declaration->editorView()->string(),
        "CREATE OR REPLACE\nType /*TYPE_NAME*/ AS OBJECT (\n\t/*Attribute and method declarations*/\n);");
    EXPECT_EQ(declaration->tabTitle(), Localized("untitled") + " @DEMO (KORVANE_DEMO)");
    EXPECT_EQ(declaration->newTypeBodyBtn()->text(), Localized("newtypebody"));
    EXPECT_FALSE(declaration->newTypeBodyBtn()->isEnabled()) << "a body needs a saved type";
    declaration->editorView()->setString("CREATE OR REPLACE TYPE DEMO.SHAPE_T AS OBJECT (SIDE NUMBER);");
    declaration->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_TRUE(sourceAlert());
    EXPECT_EQ(sourceAlert()->informativeText(), Localized("cannotchangeschema"));
    delete sourceAlert();

    declaration->editorView()->setString(kShapeType);
    declaration->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(declaration->isModified());
    EXPECT_EQ(declaration->tabTitle(), "SHAPE_T @DEMO (KORVANE_DEMO)");
    EXPECT_EQ(declaration->newTypeBodyBtn()->text(), Localized("newtypebody"));
    ASSERT_TRUE(declaration->newTypeBodyBtn()->isEnabled());

    ObjectTypeBodyDesign *body = openBody(declaration);
    ASSERT_TRUE(body);
    // Both editors read the text as this server's version writes it.
    const int64_t version = main->GetSelectedServer()->sqlConnection()->version;
    for (const KRVQueryEditor *editor : {declaration->editorView(), body->editorView()}) {
        EXPECT_EQ(editor->languageType(), kServerTypeOracle);
        EXPECT_EQ(editor->languageVersion(), version);
    }
    EXPECT_EQ(body->editorView()->string().toStdString(),
              (QString("CREATE OR REPLACE\nTYPE BODY SHAPE_T AS"
                       "\n\n\tMAP MEMBER FUNCTION AREA (SELF IN /*DEMO.*/SHAPE_T)\n\tRETURN NUMBER") +
               kBlockEnd + "\n\n\tSTATIC PROCEDURE LOG_IT (MSG IN VARCHAR2)" + kBlockEnd +
               "\n\n\tMEMBER PROCEDURE STRETCH (SELF IN OUT /*DEMO.*/SHAPE_T,\nF IN NUMBER)" + kBlockEnd +
               "\n\n\tMEMBER PROCEDURE STRETCH (SELF IN OUT /*DEMO.*/SHAPE_T,\nFX IN NUMBER,\nFY IN NUMBER)" +
               kBlockEnd +
               "\n\n\tINSTANTIABLE CONSTRUCTOR FUNCTION SHAPE_T (SELF IN OUT /*DEMO.*/SHAPE_T,\nS IN "
               "NUMBER)\n\tRETURN SELF AS RESULT" +
               kBlockEnd + "\n\nEND;")
                  .toStdString());
    EXPECT_EQ(body->tabTitle(), Localized("untitled") + " @DEMO (KORVANE_DEMO)");
    saveScreenshot(main->window(), "type-body-generated");

    // The generated body saves as it stands and the type's button then edits it.
    body->saveBtn()->click();
    WaitForDesignerJobs();
    EXPECT_FALSE(body->isModified());
    EXPECT_TRUE(body->errorList().isEmpty());
    EXPECT_EQ(body->tabTitle(), "SHAPE_T (Body) @DEMO (KORVANE_DEMO)");
    EXPECT_EQ(declaration->tabTitle(), "SHAPE_T @DEMO (KORVANE_DEMO)");
    declaration->tabDidSelect();
    EXPECT_EQ(declaration->newTypeBodyBtn()->text(), Localized("edittypebody"));
}

// The type saved from the designers is the server's: a block in a query window constructs it, calls its
// members and compares two of its objects by its MAP function.
TEST_F(ObjectTypeDesignerOnDemo, ASavedTypeRunsInABlockOfAQueryWindow)
{
    ObjectTypeDesign *declaration = saveNewType(kShapeType);
    ASSERT_TRUE(declaration);
    ASSERT_FALSE(declaration->isModified());
    ObjectTypeBodyDesign *body = openBody(declaration);
    ASSERT_TRUE(body);
    // The generated blocks filled in: the MAP function first, the constructor last.
    QString text = body->editorView()->string();
    const QString empty = "\t\tNULL;";
    text.replace(text.indexOf(empty), empty.size(), "\t\tRETURN SIDE * SIDE;");
    text.replace(text.lastIndexOf(empty), empty.size(), "\t\tSELF.SIDE := S;\n\t\tRETURN;");
    body->editorView()->setString(text);
    body->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(body->isModified());
    ASSERT_TRUE(body->errorList().isEmpty());

    InstallQueryTabs();
    main->NewQuery(nullptr);
    QueryView *tab = openTabs<QueryView>().value(0);
    ASSERT_TRUE(tab);
    tab->setSQLEditorString("DECLARE\n  A SHAPE_T := SHAPE_T(3);\n  B SHAPE_T := SHAPE_T(4);\nBEGIN\n"
                            "  A.STRETCH(2);\n  SHAPE_T.LOG_IT('x');\n"
                            "  DBMS_OUTPUT.PUT_LINE(A.AREA() || CASE WHEN A < B THEN ' smaller' END);\nEND;");
    tab->runButton()->click();
    RunEventsUntil([tab] { return !tab->isRunningSQL() && !tab->isWorkerBusy(); }, 30000);
    RunPostedCalls(); // the tab's queued updates of the run

    EXPECT_EQ(tab->dbmsOutputText().trimmed(), "9 smaller");
    saveScreenshot(main->window(), "type-in-query-window");
    tab->setSqlEdited(false);
}

class ObjectTypeDesignerOnOldServer : public ObjectTypeDesignerOnDemo
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = ObjectTypeDesignerOnDemo::serverArgs();
        args.insert(args.end(), {"--banner", "Oracle8i Enterprise Edition Release 8.1.7.0.0 - Production"});
        return args;
    }
};

TEST_F(ObjectTypeDesignerOnOldServer, TheOldDictionaryGivesNoConstructorAndNoFlags)
{
    // The 8.1 dictionary knows no user-defined constructor: the type is declared without one.
    QString type = kShapeType;
    type.replace(",\n  CONSTRUCTOR FUNCTION SHAPE_T (S IN NUMBER) RETURN SELF AS RESULT", "");
    ObjectTypeDesign *declaration = saveNewType(type + "\n");
    ASSERT_TRUE(declaration);
    ASSERT_FALSE(declaration->isModified());
    // The editor speaks the old release's dialect.
    EXPECT_EQ(declaration->editorView()->languageVersion(), declaration->sqlConnection()->serverVersion());
    EXPECT_LT(declaration->editorView()->languageVersion(), 90000);
    ObjectTypeBodyDesign *body = openBody(declaration);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->editorView()->string().toStdString(),
              (QString("CREATE OR REPLACE\nTYPE BODY SHAPE_T AS"
                       "\n\n\tMAP MEMBER FUNCTION AREA (SELF IN /*DEMO.*/SHAPE_T)\n\tRETURN NUMBER") +
               kBlockEnd + "\n\n\tSTATIC PROCEDURE LOG_IT (MSG IN VARCHAR2)" + kBlockEnd +
               "\n\n\tMEMBER PROCEDURE STRETCH (SELF IN OUT /*DEMO.*/SHAPE_T,\nF IN NUMBER)" + kBlockEnd +
               "\n\n\tMEMBER PROCEDURE STRETCH (SELF IN OUT /*DEMO.*/SHAPE_T,\nFX IN NUMBER,\nFY IN NUMBER)" +
               kBlockEnd + "\n\nEND;")
                  .toStdString());
}

} // namespace
