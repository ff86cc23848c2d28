// The field property window as an opener runs it: a column, a connection, the table's schema and
// name, PrepareShow and a modal run read as 1 (applied) or 0 (cancelled). Its controls by type
// category and what a type change empties, the comment by server version, and the statements Apply
// sends on a scripted connection.
#include "designers/table/FieldProperty.h"
#include "designers/table/FieldPropertyRules.h"
#include "model/TAdmFieldDef.h"
#include "support/RunEventsUntil.h"
#include "support/access/ScriptedSocket.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using korvane::test::ScriptedConnection;
using korvane::test::ScriptedReply;
using korvane::test::ScriptedServer;

namespace {

// The whole bit set is compared, so a control that shows up for the wrong category fails just as a
// missing one does. Categories 4 and 5 give 0, meaning no control that depends on the type.
TEST(FieldPropertyRules, ControlsByCategory)
{
    struct Case
    {
        int category;
        int bits;
    } cases[] = {
        {1, kFieldPropertyUnsigned | kFieldPropertyZerofill | kFieldPropertyAutoInc | kFieldPropertyLength},
        {2, kFieldPropertyUnsigned | kFieldPropertyZerofill | kFieldPropertyLength | kFieldPropertyDecimals},
        {3, kFieldPropertyBinary | kFieldPropertyLength},
        {4, 0},
        {5, 0},
        {6, kFieldPropertyEnumOrSet},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FieldPropertyControlBits(c.category), c.bits) << c.category;
}

// A size survives where the new category has a control for it, in step with the bits above.
// decimal(10,2) goes in as {"10", "2", ""}; category 1 has a length but no decimals, so {"10", "",
// ""} comes out. Category 6 keeps the value list and drops both numbers.
TEST(FieldPropertyRules, ATypeChangeEmptiesWhatTheNewCategoryCannotUse)
{
    struct Case
    {
        const char *what;
        // The three texts are the length, the decimals and the value list, in that order.
        FieldPropertySizes before;
        int category;
        FieldPropertySizes after;
    } cases[] = {
        {"varchar(20) to date", {"20", "0", ""}, 4, {"", "", ""}},
        {"decimal(10,2) to int", {"10", "2", ""}, 1, {"10", "", ""}},
        {"int to decimal keeps both", {"10", "2", ""}, 2, {"10", "2", ""}},
        {"to blob", {"10", "2", "'a'"}, 5, {"", "", ""}},
        {"to enum keeps the list only", {"10", "2", "'a','b'"}, 6, {"", "", "'a','b'"}},
        {"to enum with all empty clears nothing", {"", "", ""}, 6, {"", "", ""}},
        {"to varchar drops the list", {"", "", "'a'"}, 3, {"", "", ""}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FieldPropertySizesForCategory(c.before, c.category), c.after) << c.what;
}

// The window on a scripted Oracle server of the version, with the column NAME varchar(20) of
// SCOTT.EMP as loaded.
class FieldPropertyWindow : public ::testing::Test
{
protected:
    // May be called again within a test: connection, column and window are replaced, while the
    // server stays with what was scripted on it. The earlier window is destroyed, so a reference
    // to it must not be used afterwards.
    void open(int version, const QString &type = "varchar", int length = 20, int decimals = 0)
    {
        server->serverVersion = version;
        connection = std::make_shared<ScriptedConnection>(server, 3);
        ASSERT_TRUE(connection->connect());
        column = TAdmFieldDef::GetInstanceByContext(connection);
        column->setName("NAME");
        column->setOriginalKey("NAME");
        column->setType(type);
        column->setLength(length, false);
        column->setDecimals(int16_t(decimals), false);
        column->setAllowNull(true);
        column->setAllowNullOriginally(true);
        column->setComment("Full name");
        // The column goes in as changed, so the unchanged status seen after opening must have been
        // set by the window.
        column->setChangeStatus(ChangeStatusChanged);
        window = std::make_unique<FieldProperty>();
        window->setFieldDef(*column);
        window->mySQLConnection = connection;
        window->schema = "SCOTT";
        window->table = "EMP";
        window->PrepareShow();
    }
    // Runs the window modally as an opener does, playing the user's part once it shows.
    int run(const std::function<void(FieldProperty &)> &user)
    {
        // The zero timer is queued before exec and fires from exec's own event loop, so the user's
        // part meets an open window. exec blocks until the window closes, which is why the call
        // can't simply follow it. The window is the context object: if it is destroyed first, the
        // call is dropped.
        QTimer::singleShot(0, window.get(), [this, user] { user(*window); });
        return window->exec();
    }
    static void chooseType(FieldProperty &w, const QString &type)
    {
        const int index = w.popType->findText(type);
        ASSERT_GE(index, 0) << type.toStdString();
        w.popType->setCurrentIndex(index);
        // QComboBox sends activated for a user's choice but not for setCurrentIndex, so it is
        // emitted by hand; without it whatever listens for a chosen type would not run.
        emit w.popType->activated(index);
    }
    // Goes through key events, so the field reports a user's edit (textEdited), which setText does
    // not. The old text is selected and deleted first; an empty text therefore just clears the
    // field.
    static void typeInto(QLineEdit *field, const QString &text)
    {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    // Drops the statements that begin with SELECT, so lookups don't disturb the exact lists the
    // tests expect. The others keep their order, which the rename test depends on.
    QStringList sent() const
    {
        QStringList statements;
        for (const QString &s : server->statements())
            if (!s.startsWith(QLatin1String("SELECT")))
                statements << s;
        return statements;
    }

    // Members are destroyed in reverse order, so the window goes before the column, the connection
    // and the server it was opened with. GoogleTest builds a fresh fixture for each test, so no
    // script carries over.
    std::shared_ptr<ScriptedServer> server = std::make_shared<ScriptedServer>();
    std::shared_ptr<ScriptedConnection> connection;
    std::shared_ptr<TAdmFieldDef> column;
    std::unique_ptr<FieldProperty> window;
};

TEST_F(FieldPropertyWindow, ShowsTheColumnWithTheControlsOfItsType)
{
    open(112040);
    FieldProperty &w = *window;
    EXPECT_EQ(w.popType->count(), 15) << "the standard type names";
    EXPECT_EQ(w.txtName->text(), "NAME");
    EXPECT_EQ(w.popType->currentText(), "varchar");
    EXPECT_EQ(w.txtLength->text(), "20");
    EXPECT_EQ(w.txtComment->text(), "Full name");
    EXPECT_TRUE(w.chkAllowNull->isChecked());
    EXPECT_TRUE(w.isSyncedWithGUI());
    EXPECT_EQ(w.originalFielddef()->getChangeStatus(), ChangeStatusUnchanged);
    EXPECT_EQ(w.fielddef()->getChangeStatus(), ChangeStatusUnchanged);
    // varchar: binary and length.
    EXPECT_FALSE(w.chkBinary->isHidden());
    EXPECT_TRUE(w.chkBinary->isEnabled());
    // isHidden looks at the widget's own hidden flag and so gives an answer before the window is
    // shown; isVisible would still be false for every control here.
    EXPECT_FALSE(w.grpLength->isHidden());
    EXPECT_TRUE(w.txtLength->isEnabled());
    for (QWidget *hidden : std::initializer_list<QWidget *>{w.chkUnsigned, w.chkZerofill, w.chkAutoInc,
                                                            w.grpDecimals, w.grpEnumOrSet, w.grpKeyLength})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_FALSE(w.grpComment->isHidden());
    EXPECT_FALSE(w.chkPrimaryKey->isEnabled());
    // Under Xvfb with KORVANE_SCREENSHOT_DIR set, the window as opened is kept as a picture.
    if (const QString folder = qEnvironmentVariable("KORVANE_SCREENSHOT_DIR"); !folder.isEmpty()) {
        w.show();
        QApplication::processEvents();
        QDir().mkpath(folder);
        EXPECT_TRUE(w.grab().save(QDir(folder).filePath("field-property.png")));
    }
}

TEST_F(FieldPropertyWindow, TypeChangesEmptyWhatTheTypeCannotUse)
{
    open(112040);
    FieldProperty &w = *window;
    chooseType(w, "date");
    EXPECT_EQ(w.txtLength->text(), "") << "varchar(20) to date";
    EXPECT_TRUE(w.grpLength->isHidden());
    EXPECT_FALSE(w.isSyncedWithGUI());

    // This open destroys the window that w refers to, so from here on the test goes through the
    // window member.
    open(112040, "decimal", 10, 2);
    chooseType(*window, "int");
    EXPECT_EQ(window->txtLength->text(), "10") << "decimal to int";
    EXPECT_EQ(window->txtDecimals->text(), "");
    EXPECT_FALSE(window->chkAutoInc->isHidden());
    EXPECT_TRUE(window->grpDecimals->isHidden());

    // enum with empty list, length and decimals: nothing is cleared, the list shows.
    open(112040, "varchar", 0, 0);
    window->setAllAvailableFieldTypes({"varchar", "enum"});
    window->PrepareShow();
    typeInto(window->txtLength, "");
    typeInto(window->txtDecimals, "");
    window->txtEnumOrSet->setText("");
    chooseType(*window, "enum");
    EXPECT_EQ(window->popType->count(), 2) << "exactly the given names";
    EXPECT_FALSE(window->grpEnumOrSet->isHidden());
    EXPECT_TRUE(window->txtEnumOrSet->isEnabled());
    EXPECT_EQ(window->txtLength->text(), "");
}

// MODIFY already uses the new name, so the rename has to run first; the other way round it would
// name a column the table doesn't have yet. Both texts are compared whole and in order. Afterwards
// the definition holds the length 40 and counts as unchanged.
TEST_F(FieldPropertyWindow, ApplyAltersTheTableWithTheRenameFirst)
{
    open(112040);
    const int code = run([](FieldProperty &w) {
        typeInto(w.txtName, "FULL_NAME");
        typeInto(w.txtLength, "40");
        QTest::mouseClick(w.btnApply, Qt::LeftButton);
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(sent(), (QStringList{R"(ALTER TABLE "SCOTT"."EMP" RENAME COLUMN "NAME" TO "FULL_NAME")",
                                   R"(ALTER TABLE "SCOTT"."EMP" MODIFY "FULL_NAME" varchar(40))"}));
    EXPECT_EQ(window->fielddef()->getChangeStatus(), ChangeStatusUnchanged);
    EXPECT_EQ(window->fielddef()->getLength(), 40);
}

TEST_F(FieldPropertyWindow, ACommentAloneIsAppliedAsTheTablesColumnComment)
{
    open(112040);
    EXPECT_EQ(run([](FieldProperty &w) {
                  typeInto(w.txtComment, "Given and family name");
                  QTest::mouseClick(w.btnApply, Qt::LeftButton);
              }),
              1);
    EXPECT_EQ(sent(), QStringList{R"(COMMENT ON COLUMN "SCOTT"."EMP"."NAME" IS 'Given and family name')"});
}

// Apply with nothing edited still ends as applied, with 1. The second run reuses the same window:
// the typed 60 is given up by Cancel and the definition stays at 20.
TEST_F(FieldPropertyWindow, ApplyWithoutAnEditRunsNothingAndCancelRunsNothing)
{
    open(112040);
    EXPECT_EQ(run([](FieldProperty &w) { QTest::mouseClick(w.btnApply, Qt::LeftButton); }), 1);
    EXPECT_EQ(sent(), QStringList());
    EXPECT_EQ(run([](FieldProperty &w) {
                  typeInto(w.txtLength, "60");
                  QTest::mouseClick(w.btnCancel, Qt::LeftButton);
              }),
              0);
    EXPECT_EQ(sent(), QStringList());
    EXPECT_EQ(window->fielddef()->getLength(), 20);
}

TEST_F(FieldPropertyWindow, AFailedStatementKeepsTheWindowOpenWithTheServersMessage)
{
    open(112040);
    ScriptedReply refused;
    refused.errorNo = 1441;
    refused.errorMessage = "ORA-01441: cannot decrease column length because some value is too big";
    // The refusal is bound to this exact text, so the window must build precisely this MODIFY for
    // it to come.
    server->script(R"(ALTER TABLE "SCOTT"."EMP" MODIFY "NAME" varchar(5))", refused);
    QString alertText;
    const int code = run([&alertText](FieldProperty &w) {
        typeInto(w.txtLength, "5");
        QTest::mouseClick(w.btnApply, Qt::LeftButton);
        // The statements finish while events are being processed, so the click returns before the
        // outcome is known and the test has to wait for isApplying to fall.
        EXPECT_TRUE(RunEventsUntil([&] { return !w.isApplying(); }, 60000)) << "the statements to run";
        auto *alert = w.findChild<QMessageBox *>("fieldPropertyError");
        ASSERT_TRUE(alert);
        EXPECT_TRUE(w.isVisible());
        alertText = alert->informativeText();
        // The text has been copied out before the alert is closed. The failed Apply left the
        // window open, so it is Cancel that ends the modal run and makes the code 0.
        alert->done(0);
        QTest::mouseClick(w.btnCancel, Qt::LeftButton);
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(alertText.contains("ORA-01441")) << alertText.toStdString();
    EXPECT_EQ(window->fielddef()->getChangeStatus(), ChangeStatusChanged);
}

TEST_F(FieldPropertyWindow, OldServersHideTheCommentAndLeaveItOut)
{
    // 40099 and 40100 are the two sides of the version limit at which the comment field appears.
    open(40099);
    EXPECT_TRUE(window->grpComment->isHidden());
    EXPECT_FALSE(window->txtComment->isEnabled());
    // A disabled field takes no key events, so the text is put in with setText. UpdateFieldDef
    // must pass over it and keep the loaded comment.
    window->txtComment->setText("typed anyway");
    typeInto(window->txtLength, "30");
    window->UpdateFieldDef();
    EXPECT_EQ(window->fielddef()->comment(), "Full name") << "the comment as it was";

    open(40100);
    EXPECT_FALSE(window->grpComment->isHidden());
    typeInto(window->txtComment, "Given and family name");
    window->UpdateFieldDef();
    EXPECT_EQ(window->fielddef()->comment(), "Given and family name");
}

TEST_F(FieldPropertyWindow, ThePrimaryKeyBoxShowsTheColumnAndStaysDisabled)
{
    for (bool inKey : {false, true}) {
        open(112040, "int", 10);
        // The key flag is set after open has run, so the definition is handed over and the window
        // prepared once more.
        column->setModifiers(kFieldModPrimaryKey, inKey);
        window->setFieldDef(*column);
        window->PrepareShow();
        EXPECT_EQ(window->chkPrimaryKey->isChecked(), inKey);
        EXPECT_FALSE(window->chkPrimaryKey->isEnabled());
        chooseType(*window, "varchar");
        EXPECT_FALSE(window->chkPrimaryKey->isEnabled()) << "after a type change";
    }
}

} // namespace
