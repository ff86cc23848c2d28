// The field property window on the stand-in: a column of a test table is changed in the window as an
// opener runs it, and the table reads back as changed.
#include "OracleStandinFixture.h"

#include "designers/table/FieldProperty.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "support/RunEventsUntil.h"
#include "support/SlowServer.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Each test creates EMP, reads a column through the model, hands it to a real property window and
// reads the column again to see what the database now holds. The window is modal, so its user is
// played by a zero timer queued before exec, which fires once exec's loop turns. The apply ends
// the window with 1, and that code is what the tests check first. The second test drives its
// window by hand, because it has to act between the click on Apply and the end of the apply.
class FieldPropertyOnStandin : public OracleServerOnStandin
{
protected:
    // SCOTT.EMP's column of the name as the readers read it now.
    TAdmFieldDefPtr readColumn(const QString &name)
    {
        // Walks down from the schemas again on each call, so a change shows only in a newly read
        // column, not in a pointer kept from before. Null means a step failed or the column is
        // absent.
        server->GetSchemas(true);
        auto schema = std::dynamic_pointer_cast<TAdmSchema_oracle>(server->FindDatabase("SCOTT"));
        if (!schema || !schema->Activate() || !schema->RealGetTables(false, true))
            return nullptr;
        auto table = std::dynamic_pointer_cast<TAdmTable_oracle>(schema->FindTable("EMP"));
        if (!table)
            return nullptr;
        table->GetFieldsInfo();
        return table->FindField(name);
    }
    // Returns exec's code: 1 once applied, 0 when the server refused the change.
    int applyInWindow(const TAdmFieldDef &column, const std::function<void(FieldProperty &)> &user)
    {
        FieldProperty window;
        window.setFieldDef(column);
        window.mySQLConnection = server->sqlConnection();
        window.schema = "SCOTT";
        window.table = "EMP";
        window.setAllAvailableFieldTypes({"VARCHAR2", "varchar", "NUMBER", "DATE"});
        window.PrepareShow();
        // Has to be queued before exec, which blocks until the window closes. The window may close
        // inside the wait below, but exec cannot return before this lambda does, so the references
        // stay valid.
        QTimer::singleShot(0, &window, [&window, user] {
            user(window);
            QTest::mouseClick(window.btnApply, Qt::LeftButton);
            EXPECT_TRUE(RunEventsUntil([&window] { return !window.isApplying(); }, 60000))
                << "the statements to run";
            // A refused statement leaves the window open over the server's message.
            if (auto *alert = window.findChild<QMessageBox *>("fieldPropertyError")) {
                ADD_FAILURE() << alert->informativeText().toStdString();
                // Both must be closed, or exec would never return and the test would hang.
                alert->done(0);
                window.done(0);
            }
        });
        return window.exec();
    }
    static void typeInto(QLineEdit *field, const QString &text)
    {
        // Clears the field first: 40 typed over 20 gives 40, not 2040.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    // Each test opens it before calling the helpers, which use it unchecked.
    std::shared_ptr<TAdmServer_oracle> server;
};

TEST_F(FieldPropertyOnStandin, ALengthChangeAndARenameReadBack)
{
    server = open(kBanner112);
    ASSERT_TRUE(server && server->Activate());
    ASSERT_EQ(runStatement(*server, "CREATE TABLE EMP (ID NUMBER(8), NAME VARCHAR2(20))"), "");
    ASSERT_EQ(runStatement(*server, "INSERT INTO EMP VALUES (1, 'Scott')"), "");

    TAdmFieldDefPtr name = readColumn("NAME");
    ASSERT_TRUE(name);
    ASSERT_EQ(name->getLength(), 20);
    // Character types show their length as varchar does.
    const int lengthChange = applyInWindow(*name, [](FieldProperty &w) {
        w.popType->setCurrentIndex(w.popType->findText("varchar"));
        // setCurrentIndex does not emit activated, which a user's choice would, so it is emitted
        // by hand.
        emit w.popType->activated(w.popType->currentIndex());
        typeInto(w.txtLength, "40");
    });
    EXPECT_EQ(lengthChange, 1);
    // Read again so that the rename starts from length 40; the last length check then shows that
    // the rename kept it.
    name = readColumn("NAME");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->getLength(), 40);

    const int rename = applyInWindow(*name, [](FieldProperty &w) { typeInto(w.txtName, "FULL_NAME"); });
    EXPECT_EQ(rename, 1);
    EXPECT_FALSE(readColumn("NAME"));
    TAdmFieldDefPtr renamed = readColumn("FULL_NAME");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->getLength(), 40);
    EXPECT_EQ(runStatement(*server, "SELECT FULL_NAME FROM EMP WHERE ID = 1"), "")
        << "the row kept its value";
}

// On a slow server the window's statements run on the connection's worker: the window keeps
// answering meanwhile, and a close asked during the apply (Escape, Cancel) waits for it, so the
// table holds the whole change.
TEST_F(FieldPropertyOnStandin, TheWindowAnswersWhileItAppliesAndACloseWaitsForIt)
{
    server = open(kBanner112, "", {"--fault-control"});
    ASSERT_TRUE(server && server->Activate());
    ASSERT_EQ(runStatement(*server, "CREATE TABLE EMP (ID NUMBER(8), NAME VARCHAR2(20))"), "");
    TAdmFieldDefPtr name = readColumn("NAME");
    ASSERT_TRUE(name);
    // Set after the table is created and read, so the 1.5 second wait falls on the change.
    SlowStatements(*process(), "MODIFY", 1500);
    FieldProperty window;
    window.setFieldDef(*name);
    window.mySQLConnection = server->sqlConnection();
    window.schema = "SCOTT";
    window.table = "EMP";
    window.setAllAvailableFieldTypes({"VARCHAR2", "varchar", "NUMBER", "DATE"});
    window.PrepareShow();
    int turns = 0;
    bool stayed = false;
    QTimer::singleShot(0, &window, [&] {
        window.popType->setCurrentIndex(window.popType->findText("varchar"));
        emit window.popType->activated(window.popType->currentIndex());
        typeInto(window.txtLength, "40");
        // Counts from before the click. It lives only in this lambda, so its count is copied out
        // for the checks after exec.
        LoopTurnsWhile applying([&] { return window.isApplying(); });
        QTest::mouseClick(window.btnApply, Qt::LeftButton);
        EXPECT_TRUE(window.isApplying()) << "Apply came back before the server answered";
        QTest::keyClick(&window, Qt::Key_Escape);
        QTest::mouseClick(window.btnCancel, Qt::LeftButton);
        // Taken before events run on, since the apply's end closes the window too.
        stayed = window.isVisible();
        EXPECT_TRUE(RunEventsUntil([&] { return !window.isApplying(); }, 60000)) << "the apply to end";
        turns = applying.turns();
    });
    // A close by Escape would have given 0.
    EXPECT_EQ(window.exec(), 1) << "the apply's end closed the window as applied";
    EXPECT_TRUE(stayed) << "the window stayed while its statements ran";
    EXPECT_GE(turns, 3) << "the loop turned while the server was slow";
    EXPECT_EQ(SlowStatements(*process(), "", 0), 1) << "the change was the slow statement";
    name = readColumn("NAME");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->getLength(), 40);
}

} // namespace
