// The Java designer in the program on the stand-in: New Java with a source typed in the Java
// editor saved with compile and AUTHID and listed under its short name, its resolver altered, a
// compile with an AUTHID as two alters, NOFORCE alone saving nothing; a class uploaded from a file
// on a private connection (the shared one keeps its session and its uncommitted row, the temporary
// table is gone, a leftover one is dropped first) and listed under its own name, a class file the
// server refuses, and an unreadable file that runs nothing. With KORVANE_SCREENSHOT_DIR set,
// pictures of the designer are saved there.
#include "DesignersOnDemo.h"
#include "support/DesignerJobs.h"

#include "designers/objects/JavaDesign.h"
#include "model/oracle/TAdmJava.h"
#include "query/editor/KRVQueryEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// The least class file that names its class.
QByteArray classFile(const QByteArray &name)
{
    QByteArray b = QByteArray::fromHex("cafebabe000000340003");
    b += char(1);
    b += char(name.size() >> 8);
    b += char(name.size() & 0xff);
    b += name;
    b += QByteArray::fromHex("070001") + QByteArray::fromHex("002100020000");
    return b;
}

class JavaDesignerOnDemo : public DesignersOnDemo
{
protected:
    // Rows of a temporary table are the session's own: a reconnect loses them, and they hold no lock
    // on the schema that the upload's statements would wait for.
    QStringList beforeStart() const override
    {
        return {"CREATE GLOBAL TEMPORARY TABLE KEEP_ME (N NUMBER) ON COMMIT PRESERVE ROWS"};
    }
    JavaDesign *newJava()
    {
        listKind(70);
        if (!main->PerformNamedAction("NewJava:", nullptr) || openTabs<JavaDesign>().size() != 1)
            return nullptr;
        return openTabs<JavaDesign>().last();
    }
    static void choose(QComboBox *box, const QString &text)
    {
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    static void type(QLineEdit *field, const QString &text)
    {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    // The demo schema's shared connection, which the main window's lists use too.
    SQLConnectionBase *shared()
    {
        if (!main->GetSelectedDatabase())
            listKind(70);
        return main->GetSelectedDatabase()->sharedConnection().get();
    }
    QString scalar(SQLConnectionBase *connection, const QString &sql) const
    {
        auto result = connection->queryString(sql);
        const QVariantList row = result ? result->fetchRowAsArray().toList() : QVariantList();
        return row.isEmpty() ? QString("<none>") : row.first().toString();
    }
    QString uploadTableCount()
    {
        return scalar(
            shared(),
            "SELECT COUNT(*) FROM SYS.ALL_TABLES WHERE TABLE_NAME = 'KORVANE$CREATE$JAVA$LOB$TABLE'");
    }
    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        const QString path = QString::fromStdString(korvane::test::TestHomePath()) + "/" + name;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
};

TEST_F(JavaDesignerOnDemo, ATypedSourceIsCompiledListedAndAlteredAsLittleAsItChanged)
{
    EXPECT_TRUE(DesignerRegistry::shared().holds("JavaDesign"));
    JavaDesign *designer = newJava();
    ASSERT_TRUE(designer);
    EXPECT_EQ(designer->tabTitle(), Localized("untitled") + " @DEMO (KORVANE_DEMO)");
    EXPECT_EQ(designer->popFrom()->currentText(), Localized("loadfromfile"));
    choose(designer->popFrom(), Localized("plainsource"));
    EXPECT_EQ(designer->tabViewFrom()->currentWidget()->objectName(), "tabViewItemPlainSource");
    // The source page's editor speaks Java.
    EXPECT_EQ(designer->editor()->languageType(), 98);
    designer->editor()->scintillaView()->setFocus();
    QTest::keyClicks(designer->editor()->scintillaView(), "public class Hello { }");
    // Its keywords stand out in their own colour.
    auto *view = designer->editor()->scintillaView();
    view->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    const long keyword = view->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 0UL);
    const long name = view->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 13UL);
    EXPECT_NE(view->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, static_cast<unsigned long>(keyword)),
              view->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, static_cast<unsigned long>(name)));
    designer->chkResolve()->click();
    choose(designer->popAuthid(), Localized("definer"));
    EXPECT_EQ(previewText(designer),
              "CREATE OR REPLACE AND COMPILE  JAVA SOURCE  NAMED \"DEMO\".\"<java_name>\"  "
              "AUTHID DEFINER  AS public class Hello { };");
    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    saveScreenshot(main->window(), "java-design");
    {
        NameBoxAnswer answer(QString("Hello"));
        designer->saveBtn()->click();
        WaitForDesignerJobs();
        EXPECT_EQ(answer.label, Localized("javaname") + ":");
    }
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    EXPECT_TRUE(listed().contains("Hello"));
    EXPECT_EQ(designer->tabTitle(), "Hello @DEMO (KORVANE_DEMO)");
    EXPECT_FALSE(designer->isModified());
    EXPECT_EQ(scalar(shared(), "SELECT TEXT FROM SYS.ALL_SOURCE WHERE NAME = 'Hello'"),
              "public class Hello { }");
    // The list's own object from now on: Design on it finds this tab.
    selectListed("Hello");
    main->PerformNamedAction("DesignJava:", nullptr);
    EXPECT_EQ(openTabs<JavaDesign>().size(), 1);

    // Only the resolver: one ALTER, compiled with it.
    type(designer->txtResolver(), "((* DEMO)(* PUBLIC))");
    EXPECT_EQ(designer->getChangeStatus(), 1);
    EXPECT_EQ(designer->getAlterSQLs(),
              QStringList{"ALTER JAVA SOURCE \"DEMO\".\"Hello\" RESOLVER ((* DEMO)(* PUBLIC))  COMPILE "});
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    EXPECT_EQ(scalar(shared(), "SELECT DBMS_JAVA.RESOLVER('Hello', 'DEMO', 'JAVA SOURCE') AS R FROM DUAL"),
              "((* DEMO) (* PUBLIC))");
    EXPECT_EQ(designer->txtResolver()->text(), "((* DEMO) (* PUBLIC))");

    // Compile with an AUTHID: two alters, the compile first.
    designer->chkResolve()->click();
    choose(designer->popAuthid(), Localized("currentuser"));
    EXPECT_EQ(designer->getAlterSQLs(),
              (QStringList{"ALTER JAVA SOURCE \"DEMO\".\"Hello\" COMPILE ",
                           "ALTER JAVA SOURCE \"DEMO\".\"Hello\" AUTHID CURRENT_USER"}));
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    EXPECT_FALSE(designer->isModified());

    // NOFORCE alone: nothing to save, and the edited mark goes.
    designer->chkNoForce()->click();
    EXPECT_TRUE(designer->isModified());
    EXPECT_EQ(designer->getChangeStatus(), 0);
    EXPECT_EQ(previewText(designer), "");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    EXPECT_FALSE(designer->isModified());

    // Save As under the name of a source the schema has is refused before anything runs.
    {
        NameBoxAnswer answer(QString("Hello"));
        designer->saveAsBtn()->click();
        WaitForDesignerJobs();
        EXPECT_EQ(answer.asked, 1);
    }
    auto *refused = main->window()->findChild<QMessageBox *>("javaNameInvalidAlert");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->informativeText(), Localized("javanameinvalid"));
    EXPECT_FALSE(saveError());
    delete refused;
}

TEST_F(JavaDesignerOnDemo, AClassUploadRunsOnAPrivateConnectionAndTakesTheServersName)
{
    // Work left open on the shared connection, as with auto-commit turned off.
    shared()->setAutoCommit(false);
    const QString sid = scalar(shared(), "SELECT SID FROM V$MYSTAT WHERE ROWNUM = 1");
    shared()->queryString("INSERT INTO KEEP_ME VALUES (7)");
    ASSERT_EQ(shared()->getLastErrorMessage(), "");
    // A run that died before its drop left the table behind.
    runAsDemo(
        {"CREATE GLOBAL TEMPORARY TABLE DEMO.KORVANE$CREATE$JAVA$LOB$TABLE (LOB BLOB) ON COMMIT PRESERVE ROWS"});

    JavaDesign *designer = newJava();
    ASSERT_TRUE(designer);
    choose(designer->popType(), Localized("class"));
    EXPECT_EQ(designer->popFrom()->findText(Localized("plainsource")), -1);
    EXPECT_FALSE(designer->saveAsBtn()->isVisible());
    designer->chkResolve()->click();
    const QString path = writeFile("Greeter.class", classFile("com/example/Greeter"));
    type(designer->txtFile(), path);
    const QString preview = previewText(designer);
    EXPECT_TRUE(
        preview.contains("CREATE OR REPLACE AND RESOLVE  JAVA CLASS  SCHEMA \"DEMO\"  USING BLOB SELECT LOB "
                         "FROM \"DEMO\".\"KORVANE$CREATE$JAVA$LOB$TABLE\""))
        << preview.toStdString();
    EXPECT_EQ(preview.count("\n/\n"), 3) << preview.toStdString();
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    EXPECT_EQ(designer->java()->name(), "com/example/Greeter");
    EXPECT_EQ(designer->tabTitle(), "com/example/Greeter @DEMO (KORVANE_DEMO)");
    EXPECT_EQ(uploadTableCount(), "0");
    // The shared connection kept its session and its uncommitted row.
    EXPECT_EQ(scalar(shared(), "SELECT SID FROM V$MYSTAT WHERE ROWNUM = 1"), sid);
    EXPECT_EQ(scalar(shared(), "SELECT COUNT(*) FROM KEEP_ME"), "1");
    shared()->queryString("ROLLBACK");
    EXPECT_EQ(scalar(shared(), "SELECT COUNT(*) FROM KEEP_ME"), "0");
    shared()->setAutoCommit(true);
    // The stand-in's session reads the dictionary as its transaction began: the list is read again
    // now that it ended.
    main->RefreshKind("RefreshJava:");
    EXPECT_TRUE(listed().contains("com/example/Greeter")) << listed().join(",").toStdString();
    // Saved, a class's controls are read-only; so they are when it is opened from the list.
    EXPECT_FALSE(designer->popType()->isEnabled());
    EXPECT_TRUE(designer->txtFile()->isReadOnly());
    designer->performCloseTab();
    selectListed("com/example/Greeter");
    ASSERT_TRUE(main->PerformNamedAction("DesignJava:", nullptr));
    ASSERT_EQ(openTabs<JavaDesign>().size(), 1);
    JavaDesign *opened = openTabs<JavaDesign>().first();
    EXPECT_EQ(opened->popType()->currentText(), Localized("class"));
    EXPECT_FALSE(opened->popType()->isEnabled());
    EXPECT_FALSE(opened->chkResolve()->isEnabled());
}

TEST_F(JavaDesignerOnDemo, AnotherSessionsRowsInALeftoverTableStopTheUploadBeforeItRuns)
{
    // Another session holds rows in the table a dead run left behind.
    auto other = TAdmServer::GetInstanceByServerType(3);
    other->sqlConnection()->setAddressNoCopy(address("demo", "demo"));
    ASSERT_TRUE(other->Activate());
    for (
        const char *statement :
        {"CREATE GLOBAL TEMPORARY TABLE DEMO.KORVANE$CREATE$JAVA$LOB$TABLE (LOB BLOB) ON COMMIT PRESERVE ROWS",
         "INSERT INTO DEMO.KORVANE$CREATE$JAVA$LOB$TABLE VALUES (NULL)"}) {
        other->sqlConnection()->queryString(statement);
        ASSERT_EQ(other->sqlConnection()->getLastErrorMessage(), "") << statement;
    }
    JavaDesign *designer = newJava();
    ASSERT_TRUE(designer);
    choose(designer->popType(), Localized("class"));
    type(designer->txtFile(), writeFile("Greeter.class", classFile("com/example/Greeter")));
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_TRUE(saveError());
    EXPECT_TRUE(saveErrorText().contains("ORA-14452")) << saveErrorText().toStdString();
    dismissSaveError();
    EXPECT_TRUE(designer->isModified());
    EXPECT_EQ(uploadTableCount(), "1");
    EXPECT_EQ(scalar(shared(), "SELECT COUNT(*) FROM SYS.ALL_OBJECTS WHERE OBJECT_TYPE = 'JAVA CLASS'"), "0");
    other->Close();
}

TEST_F(JavaDesignerOnDemo, ARefusedClassStillDropsTheTableAndAnUnreadableFileRunsNothing)
{
    JavaDesign *designer = newJava();
    ASSERT_TRUE(designer);
    choose(designer->popType(), Localized("class"));
    type(designer->txtFile(), writeFile("Broken.class", "not a class file"));
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_TRUE(saveError());
    EXPECT_TRUE(saveErrorText().contains("ORA-29545")) << saveErrorText().toStdString();
    dismissSaveError();
    EXPECT_TRUE(designer->isModified());
    EXPECT_EQ(uploadTableCount(), "0");

    const struct
    {
        const char *name;
        QString path;
    } unreadable[] = {
        {"a folder", QString::fromStdString(korvane::test::TestHomePath())},
        {"a missing path", QString::fromStdString(korvane::test::TestHomePath()) + "/missing.class"},
    };
    for (const auto &c : unreadable) {
        type(designer->txtFile(), c.path);
        designer->saveBtn()->click();
        WaitForDesignerJobs();
        auto *alert = main->window()->findChild<QMessageBox *>("javaFileReadAlert");
        ASSERT_TRUE(alert) << c.name;
        EXPECT_EQ(alert->informativeText(), "Failed to read the specified file") << c.name;
        delete alert;
        EXPECT_FALSE(saveError()) << c.name;
        EXPECT_EQ(uploadTableCount(), "0") << c.name;
    }
}

class JavaDesignerOn817 : public JavaDesignerOnDemo
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = JavaDesignerOnDemo::serverArgs();
        args.push_back("--banner");
        args.push_back("Oracle8i Enterprise Edition Release 8.1.7.0.0 - Production");
        return args;
    }
};

TEST_F(JavaDesignerOn817, TheUploadReadsTheColumnWithoutSelect)
{
    JavaDesign *designer = newJava();
    ASSERT_TRUE(designer);
    choose(designer->popType(), Localized("resource"));
    type(designer->txtFile(), writeFile("app.properties", "greeting=it's\n"));
    {
        NameBoxAnswer answer(QString("app.properties"));
        designer->saveBtn()->click();
        WaitForDesignerJobs();
    }
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    EXPECT_TRUE(designer->getCreateSQLs("r").at(2).contains(" USING BLOB LOB FROM \"DEMO\"."));
    EXPECT_TRUE(listed().contains("app.properties"));
}

// A Java source reopens where the user looks: a double click on its row and the bottom bar's Design
// button each open its designer.
TEST_F(JavaDesignerOnDemo, ASourceReopensByDoubleClickAndTheDesignButton)
{
    runAsDemo({"CREATE OR REPLACE AND COMPILE JAVA SOURCE NAMED \"Greeter\" AS public class Greeter { }"});
    for (const bool byDoubleClick : {true, false}) {
        listKind(70);
        main->PerformNamedAction("RefreshJava:", nullptr);
        const QList<JavaDesign *> tabs = reopenListed<JavaDesign>("Greeter", byDoubleClick);
        ASSERT_EQ(tabs.size(), 1) << (byDoubleClick ? "double click" : "Design button");
        EXPECT_EQ(tabs.first()->tabTitle(), "Greeter @DEMO (KORVANE_DEMO)");
        tabs.first()->performCloseTab();
        QCoreApplication::processEvents();
    }
}

} // namespace
