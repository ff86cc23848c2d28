// The routine designer's edits survive a killed program: a child process edits RAISE_SALARY on the
// demo connection as a new user has it (no save folder, no saved password), autosaving every few
// milliseconds, and is killed; a fresh process recovers the designer with the last text and the
// edited mark, and opens nothing once the routine is gone.

#include "tests/designers/common/DesignerAutosaveKill.h"

namespace {

class RoutineAutosaveKill : public DesignerAutosaveKill
{
protected:
    RoutineAutosaveKill() : DesignerAutosaveKill(KORVANE_ROUTINE_AUTOSAVE_CHILD) {}
};

TEST_F(RoutineAutosaveKill, TheNextStartReopensTheEditedDesignerWithItsText)
{
    auto server = open(kBanner112);
    ASSERT_TRUE(server);
    ASSERT_TRUE(server->Activate());
    server->sqlConnection()->queryString(
        "CREATE OR REPLACE PROCEDURE RAISE_SALARY (P IN NUMBER) IS BEGIN NULL; END;");
    ASSERT_EQ(server->sqlConnection()->getLastErrorMessage(), "");
    const QString port = QString::number(process()->port());

    const QString output =
        KillChildOnceItPrinted(KORVANE_ROUTINE_AUTOSAVE_CHILD, {"edit", port, "-"}, "autosaved 1\n");
    const QStringList autosaved = linesStarting(output.split('\n', Qt::SkipEmptyParts), "autosaved");
    ASSERT_FALSE(autosaved.isEmpty()) << output.toStdString();
    const int last = autosaved.last().section(' ', 1, 1).toInt();

    QStringList recovered = runChild({"recover", port, "-"});
    const QStringList designers = linesStarting(recovered, "recovered");
    ASSERT_EQ(designers.size(), 1) << recovered.join('|').toStdString();
    const int text = designers.first().section(' ', 1, 1).toInt();
    EXPECT_TRUE(text == last || text == last + 1) << text << " after " << last;
    EXPECT_TRUE(
        designers.first().endsWith("edited 1 name RAISE_SALARY type StoredProcedureView_oracle interface -"))
        << designers.first().toStdString();
    EXPECT_EQ(linesStarting(recovered, "asked"), QStringList{"asked 1"});
    EXPECT_EQ(linesStarting(recovered, "entries"), QStringList{"entries 1"})
        << "the reopened designer keeps it";

    // The routine dropped: recovery answers nothing; the entry and its file stay, as every recovery
    // that cannot open keeps them, so the text is not lost.
    server->sqlConnection()->queryString("DROP PROCEDURE RAISE_SALARY");
    ASSERT_EQ(server->sqlConnection()->getLastErrorMessage(), "");
    recovered = runChild({"recover", port, "-"});
    EXPECT_TRUE(linesStarting(recovered, "recovered").isEmpty()) << recovered.join('|').toStdString();
    EXPECT_EQ(linesStarting(recovered, "entries"), QStringList{"entries 1"});
}

// Both package designers edited and killed: the next start reopens the interface with its last
// text and the body with its edit, the body's record naming its package.
TEST_F(RoutineAutosaveKill, TheNextStartReopensBothPackageDesignersWithTheirTexts)
{
    auto server = open(kBanner112);
    ASSERT_TRUE(server);
    ASSERT_TRUE(server->Activate());
    for (const char *statement :
         {"CREATE OR REPLACE PACKAGE EMP_PKG AS PROCEDURE P; END;",
          "CREATE OR REPLACE PACKAGE BODY EMP_PKG AS PROCEDURE P IS BEGIN NULL; END; END;"}) {
        server->sqlConnection()->queryString(statement);
        ASSERT_EQ(server->sqlConnection()->getLastErrorMessage(), "");
    }
    const QString port = QString::number(process()->port());
    // What earlier edits left in the registry stays there.
    const int before =
        linesStarting(runChild({"recover", port, "-"}), "entries").value(0).section(' ', 1).toInt();
    const QString output =
        KillChildOnceItPrinted(KORVANE_ROUTINE_AUTOSAVE_CHILD, {"edit-package", port, "-"}, "autosaved 1\n");
    const QStringList autosaved = linesStarting(output.split('\n', Qt::SkipEmptyParts), "autosaved");
    ASSERT_FALSE(autosaved.isEmpty()) << output.toStdString();
    const int last = autosaved.last().section(' ', 1, 1).toInt();

    QStringList recovered = runChild({"recover", port, "-"});
    QStringList designers = linesStarting(recovered, "recovered");
    designers.sort();
    ASSERT_EQ(designers.size(), 2) << recovered.join('|').toStdString();
    const QString spec = designers.filter(" type PackageDesign ").value(0);
    const int text = spec.section(' ', 1, 1).toInt();
    EXPECT_TRUE(text == last || text == last + 1) << spec.toStdString() << " after " << last;
    EXPECT_TRUE(spec.endsWith("edited 1 name EMP_PKG type PackageDesign interface -")) << spec.toStdString();
    EXPECT_EQ(designers.filter(" type PackageBodyDesign ").value(0),
              "recovered body edited 1 name EMP_PKG type PackageBodyDesign interface EMP_PKG");
    const QStringList entries{QStringLiteral("entries %1").arg(before + 2)};
    EXPECT_EQ(linesStarting(recovered, "entries"), entries);

    // The package dropped: neither reopens, and the entries stay.
    server->sqlConnection()->queryString("DROP PACKAGE EMP_PKG");
    ASSERT_EQ(server->sqlConnection()->getLastErrorMessage(), "");
    recovered = runChild({"recover", port, "-"});
    EXPECT_TRUE(linesStarting(recovered, "recovered").isEmpty()) << recovered.join('|').toStdString();
    EXPECT_EQ(linesStarting(recovered, "entries"), entries);
}

} // namespace
