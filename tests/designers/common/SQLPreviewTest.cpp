// The SQL preview page: the script text of the statements per server, and the page choosing the
// Save or Save As statements of its delegate.
#include "designers/common/SQLPreview.h"
#include "designers/common/SQLPreviewDelegate.h"

#include "Common/ServerType.h"
#include "query/editor/KRVQueryEditor.h"
#include "ui/controls/KRVViews.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

TEST(SQLPreviewText, JoinsTheStatementsInTheScriptFormOfTheServer)
{
    struct Case
    {
        const char *name;
        QStringList statements;
        int serverType;
        QString text;
    } cases[] = {
        {"oracle: the first gets its semicolon, the second loses its line end",
         {"CREATE SEQUENCE S1", "COMMENT ON TABLE T IS 'x';\n"},
         kServerTypeOracle,
         "CREATE SEQUENCE S1;\n/\nCOMMENT ON TABLE T IS 'x';"},
        {"oracle: one statement with its semicolon, no slash line",
         {"  ALTER SEQUENCE S1 INCREMENT BY 2;  "},
         kServerTypeOracle,
         "ALTER SEQUENCE S1 INCREMENT BY 2;"},
        {"oracle: white space only becomes a lone semicolon", {" \n\t "}, kServerTypeOracle, ";"},
        {"oracle: three statements", {"A", "B", "C"}, kServerTypeOracle, "A;\n/\nB;\n/\nC;"},
        {"oracle: nothing", {}, kServerTypeOracle, ""},
        {"sql server: GO lines, unchanged", {"A ", "B"}, kServerTypeSQLServer, "A \nGO\nB"},
        {"sql server: nothing", {}, kServerTypeSQLServer, ""},
        {"postgresql: a blank line between", {"A", "B;"}, kServerTypePostgreSQL, "A\n\nB;"},
        {"mysql: nothing", {}, kServerTypeMySQL, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JoinPreviewStatements(c.statements, c.serverType), c.text);
    }
}

// Answers as the test tells it; counts the questions.
struct ScriptedDelegate : SQLPreviewDelegate
{
    std::optional<QStringList> save = QStringList{"CREATE SEQUENCE \"S\""};
    std::optional<QStringList> saveAs = QStringList{"CREATE SEQUENCE \"<sequence_name>\""};
    int asked = 0;
    std::optional<QStringList> SQLsForSaveInSQLPreview(SQLPreview *) override
    {
        ++asked;
        return save;
    }
    std::optional<QStringList> SQLsForSaveAsInSQLPreview(SQLPreview *) override
    {
        ++asked;
        return saveAs;
    }
};

// A delegate that answers neither question.
struct SilentDelegate : SQLPreviewDelegate
{
};

TEST(SQLPreviewPage, ShowsTheChosenStatementsReadOnly)
{
    ScriptedDelegate delegate;
    SQLPreview preview(1, nullptr);
    preview.setDelegate(&delegate);
    KRVTabView pages;
    preview.insertIntoTabView(&pages, 0);
    ASSERT_EQ(pages.numberOfTabViewItems(), 1);
    EXPECT_EQ(pages.widget(0), preview.tabViewItem());

    preview.refresh();
    EXPECT_EQ(preview.editorView()->string(), "CREATE SEQUENCE \"S\";");
    EXPECT_FALSE(preview.editorView()->isEditable());
    EXPECT_FALSE(preview.viewBottom()->isHidden());

    // The pop-up's Save As item shows the Save As statements.
    preview.popOption()->setCurrentIndex(1);
    preview.popOptionChanged();
    EXPECT_EQ(preview.editorView()->string(), "CREATE SEQUENCE \"<sequence_name>\";");

    // A type 0 page hides the pop-up and shows the Save statements, wherever it was left.
    preview.setType(0);
    EXPECT_TRUE(preview.viewBottom()->isHidden());
    EXPECT_EQ(preview.editorView()->string(), "CREATE SEQUENCE \"S\";");

    // The same type again: no new layout, but the text follows the delegate.
    delegate.save = QStringList{"ALTER SEQUENCE \"S\" CYCLE"};
    const int asked = delegate.asked;
    preview.setType(0);
    EXPECT_EQ(delegate.asked, asked + 1);
    EXPECT_EQ(preview.editorView()->string(), "ALTER SEQUENCE \"S\" CYCLE;");

    // Nothing, or an empty list, shows the empty text.
    delegate.save = std::nullopt;
    preview.refresh();
    EXPECT_EQ(preview.editorView()->string(), "");
    delegate.save = QStringList();
    preview.refresh();
    EXPECT_EQ(preview.editorView()->string(), "");

    SilentDelegate silent;
    preview.setType(1);
    preview.setDelegate(&silent);
    preview.refresh();
    EXPECT_EQ(preview.editorView()->string(), "");
    preview.setDelegate(nullptr);
    preview.refresh();
    EXPECT_EQ(preview.editorView()->string(), "");
}

} // namespace
