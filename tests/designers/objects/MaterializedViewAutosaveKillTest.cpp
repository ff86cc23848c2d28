// An edited materialized view survives a killed program: a child process edits a view of SCOTT on
// a connection as a new user has it (no save folder, no saved password), autosaving every few
// milliseconds, and is killed; a fresh process lists the entry under the designer's kind name and
// reopens the designer, edited, with the last text written byte for byte. A record without a name
// reopens a new view; once the view is gone nothing opens and the entry stays.

#include "platform/Localized.h"
#include "tests/designers/common/DesignerAutosaveKill.h"

namespace {

class MaterializedViewAutosaveKill : public DesignerAutosaveKill
{
protected:
    MaterializedViewAutosaveKill() : DesignerAutosaveKill(KORVANE_MVIEW_AUTOSAVE_CHILD) {}
    // Kills the child editing that view once it autosaved; the last text number it reported.
    int editAndKill(const QString &port, const QString &view)
    {
        const QString output =
            KillChildOnceItPrinted(KORVANE_MVIEW_AUTOSAVE_CHILD, {"edit", port, "-", view}, "autosaved 1\n");
        const QStringList autosaved = linesStarting(output.split('\n', Qt::SkipEmptyParts), "autosaved");
        EXPECT_FALSE(autosaved.isEmpty()) << output.toStdString();
        return autosaved.isEmpty() ? -2 : autosaved.last().section(' ', 1, 1).toInt();
    }
};

TEST_F(MaterializedViewAutosaveKill, TheNextStartOffersAndReopensTheEditedViewWithItsText)
{
    auto server = open(kBanner112);
    ASSERT_TRUE(server);
    ASSERT_TRUE(server->Activate());
    for (const char *statement : {"CREATE TABLE SALES (ID NUMBER PRIMARY KEY, AMOUNT NUMBER)",
                                  "CREATE MATERIALIZED VIEW SALES_MV AS SELECT * FROM SALES"}) {
        server->sqlConnection()->queryString(statement);
        ASSERT_EQ(server->sqlConnection()->getLastErrorMessage(), "") << statement;
    }
    const QString port = QString::number(process()->port());
    const int last = editAndKill(port, "SALES_MV");

    QStringList recovered = runChild({"recover", port, "-"});
    EXPECT_EQ(linesStarting(recovered, "listed"), QStringList{"listed " + Localized("materializedview")});
    QStringList designers = linesStarting(recovered, "recovered");
    ASSERT_EQ(designers.size(), 1) << recovered.join('|').toStdString();
    const int text = designers.first().section(' ', 1, 1).toInt();
    EXPECT_TRUE(text == last || text == last + 1) << text << " after " << last;
    EXPECT_TRUE(designers.first().endsWith("edited 1 name SALES_MV type MaterializedViewDesign"))
        << designers.first().toStdString();
    EXPECT_EQ(linesStarting(recovered, "entries"), QStringList{"entries 1"})
        << "the reopened designer keeps it";

    // The view dropped: nothing opens, and the entry and its file stay so the text is not lost.
    server->sqlConnection()->queryString("DROP MATERIALIZED VIEW SALES_MV");
    ASSERT_EQ(server->sqlConnection()->getLastErrorMessage(), "");
    recovered = runChild({"recover", port, "-"});
    EXPECT_TRUE(linesStarting(recovered, "recovered").isEmpty()) << recovered.join('|').toStdString();
    EXPECT_EQ(linesStarting(recovered, "entries"), QStringList{"entries 1"});
}

TEST_F(MaterializedViewAutosaveKill, ARecordWithoutANameReopensANewView)
{
    auto server = open(kBanner112);
    ASSERT_TRUE(server);
    const QString port = QString::number(process()->port());
    const int before =
        linesStarting(runChild({"recover", port, "-"}), "entries").value(0).section(' ', 1).toInt();
    const int last = editAndKill(port, "-");

    const QStringList recovered = runChild({"recover", port, "-"});
    const QStringList designers = linesStarting(recovered, "recovered");
    ASSERT_EQ(designers.size(), 1) << recovered.join('|').toStdString();
    const int text = designers.first().section(' ', 1, 1).toInt();
    EXPECT_TRUE(text == last || text == last + 1) << text << " after " << last;
    EXPECT_TRUE(designers.first().endsWith("edited 1 name  type MaterializedViewDesign"))
        << designers.first().toStdString();
    EXPECT_EQ(linesStarting(recovered, "entries"), QStringList{QStringLiteral("entries %1").arg(before + 1)});
}

} // namespace
