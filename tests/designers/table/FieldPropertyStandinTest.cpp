// The field property window on the stand-in: a column of a test table is changed in the window as an
// opener runs it, and the table reads back as changed.
#include "OracleStandinFixture.h"

#include "designers/table/FieldProperty.h"
#include "model/oracle/TAdmTable_oracle.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class FieldPropertyOnStandin : public OracleServerOnStandin
{
protected:
    // SCOTT.EMP's column of the name as the readers read it now.
    TAdmFieldDefPtr readColumn(const QString &name)
    {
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
    int applyInWindow(const TAdmFieldDef &column, const std::function<void(FieldProperty &)> &user)
    {
        FieldProperty window;
        window.setFieldDef(column);
        window.mySQLConnection = server->sqlConnection();
        window.schema = "SCOTT";
        window.table = "EMP";
        window.setAllAvailableFieldTypes({"VARCHAR2", "varchar", "NUMBER", "DATE"});
        window.PrepareShow();
        QTimer::singleShot(0, &window, [&window, user] {
            user(window);
            QTest::mouseClick(window.btnApply, Qt::LeftButton);
            // A refused statement leaves the window open over the server's message.
            if (auto *alert = window.findChild<QMessageBox *>("fieldPropertyError")) {
                ADD_FAILURE() << alert->informativeText().toStdString();
                alert->done(0);
                window.done(0);
            }
        });
        return window.exec();
    }
    static void typeInto(QLineEdit *field, const QString &text)
    {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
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
        emit w.popType->activated(w.popType->currentIndex());
        typeInto(w.txtLength, "40");
    });
    EXPECT_EQ(lengthChange, 1);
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

} // namespace
